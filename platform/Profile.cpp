// Profile files: a line-preserving parser and writer with the Windows profile semantics.
#include "platform/Profile.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstdint>
#include <cstdlib>

#include "platform/AtomicFile.h"

namespace {

// Only spaces and tabs count as blanks, so Trim and SameName leave other whitespace, such as form
// feeds or non-breaking spaces, in place.
bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

// ASCII-only folding: bytes outside A–Z, including every byte of a multi-byte UTF-8 character,
// must match exactly.
char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// Names match after trimming both sides and folding ASCII case, so " Colors " names the same
// section or key as "colors".
bool SameName(std::string_view a, std::string_view b) {
  a = Trim(a);
  b = Trim(b);
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (Lower(a[i]) != Lower(b[i])) return false;
  }
  return true;
}

// A line break inside a value or name would add lines of its own to the file.
std::string OneLine(std::string_view s) {
  std::string out(s);
  for (char& c : out) {
    if (c == '\r' || c == '\n') c = ' ';
  }
  return out;
}

// Makes each missing ancestor first by recursing on the text before the last slash. For "/a/b/c"
// it recurses to "/a/b", then "/a"; the slash at index 0 stops the recursion, so "" is never
// tried.
bool MakeDirectories(const std::string& dir) {
  if (dir.empty()) return true;
  struct stat st;
  // An existing path counts only when it is a directory. A file of that name makes every deeper
  // mkdir impossible, so false is returned at once.
  if (::stat(dir.c_str(), &st) == 0) return S_ISDIR(st.st_mode);
  auto slash = dir.find_last_of('/');
  if (slash != std::string::npos && slash > 0 && !MakeDirectories(dir.substr(0, slash))) {
    return false;
  }
  // EEXIST is accepted as success as well, since the directory may appear between the stat and the
  // mkdir.
  return ::mkdir(dir.c_str(), 0777) == 0 || errno == EEXIST;
}

}  // namespace

// A UTF-8 byte order mark is stripped and remembered so Serialize can put it back. Every other
// byte ends up in some line's text or eol, which is why an untouched file serializes to its exact
// input.
ProfileFile ProfileFile::Parse(std::string_view bytes) {
  ProfileFile file;
  if (bytes.substr(0, 3) == "\xEF\xBB\xBF") {
    file.bom_ = true;
    bytes.remove_prefix(3);
  }
  std::size_t pos = 0;
  while (pos < bytes.size()) {
    Line line;
    std::size_t end = pos;
    while (end < bytes.size() && bytes[end] != '\n' && bytes[end] != '\r') ++end;
    // Lines end at "\r\n", "\n" or a lone "\r", whichever comes first, so files from any platform
    // split the same way.
    line.text = std::string(bytes.substr(pos, end - pos));
    if (end < bytes.size()) {
      // "\r\n" is taken as one ending rather than two. For "a\r\nb" this gives line "a" with eol
      // "\r\n", then line "b" with an empty eol because nothing follows it.
      if (bytes[end] == '\r' && end + 1 < bytes.size() && bytes[end + 1] == '\n') {
        line.eol = "\r\n";
      } else {
        line.eol = std::string(1, bytes[end]);
      }
    }
    pos = end + line.eol.size();

    std::string_view t = Trim(line.text);
    // The section name runs to the last ']' on the line: "[a] x" names "a", and "[a]b]" names
    // "a]b". A '[' with no ']' anywhere is not a header.
    std::size_t close = t.rfind(']');
    if (!t.empty() && t.front() == '[' && close != std::string_view::npos) {
      line.kind = Line::Section;
      line.name = std::string(Trim(t.substr(1, close - 1)));
    } else if (auto eq = t.find('='); eq != std::string_view::npos) {
      // The key is everything before the first '=', so "a=b=c" is key "a" with value "b=c". Lines
      // with neither a header nor '=' stay Other and are only carried through.
      line.kind = Line::Entry;
      line.name = std::string(Trim(t.substr(0, eq)));
    }
    file.lines_.push_back(std::move(line));
  }
  return file;
}

std::string ProfileFile::Serialize() const {
  std::string out;
  if (bom_) out += "\xEF\xBB\xBF";
  for (const Line& line : lines_) {
    out += line.text;
    out += line.eol;
  }
  return out;
}

// New lines copy the first line ending already in the file, so a CRLF file stays CRLF. "\n" is
// used for an empty file or a single unterminated line.
std::string ProfileFile::NewLineEnd() const {
  for (const Line& line : lines_) {
    if (!line.eol.empty()) return line.eol;
  }
  return "\n";
}

// A section runs up to the next header or the end of the file. Comments and blank lines in between
// belong to it, so deleting the section removes them too.
std::size_t ProfileFile::SectionEnd(std::size_t header) const {
  std::size_t i = header + 1;
  while (i < lines_.size() && lines_[i].kind != Line::Section) ++i;
  return i;
}

// Only the first section of a name is found. Get, Set, Keys and DeleteKey never look into later
// sections with the same name.
bool ProfileFile::FindSection(std::string_view section, std::size_t& header, std::size_t& end) const {
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    if (lines_[i].kind == Line::Section && SameName(lines_[i].name, section)) {
      header = i;
      end = SectionEnd(i);
      return true;
    }
  }
  return false;
}

bool ProfileFile::HasSection(std::string_view section) const {
  std::size_t header, end;
  return FindSection(section, header, end);
}

std::optional<std::string> ProfileFile::Get(std::string_view section, std::string_view key) const {
  std::size_t header, end;
  if (!FindSection(section, header, end)) return std::nullopt;
  for (std::size_t i = header + 1; i < end; ++i) {
    const Line& line = lines_[i];
    if (line.kind != Line::Entry || !SameName(line.name, key)) continue;
    // Entry lines always contain '=', so find never gives npos here; the value starts just after
    // the first '='.
    std::string_view value = Trim(std::string_view(line.text).substr(line.text.find('=') + 1));
    // Quotes are removed only when the same character opens and closes the value. "\"a b\"" gives
    // a b, while "\"a'" and a lone quote are kept as they are.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front()) {
      value = value.substr(1, value.size() - 2);
    }
    return std::string(value);
  }
  return std::nullopt;
}

std::vector<std::string> ProfileFile::Keys(std::string_view section) const {
  std::vector<std::string> keys;
  std::size_t header, end;
  if (!FindSection(section, header, end)) return keys;
  for (std::size_t i = header + 1; i < end; ++i) {
    // Duplicate keys are listed as often as they occur, each with the spelling and case stored in
    // the file.
    if (lines_[i].kind == Line::Entry) keys.push_back(lines_[i].name);
  }
  return keys;
}

void ProfileFile::Set(std::string_view section, std::string_view key, std::string_view value) {
  std::string eol = NewLineEnd();
  std::size_t header, end;
  if (!FindSection(section, header, end)) {
    // A missing section is appended at the end of the file. If the last line has no ending, it
    // gets one first, so the new header does not run onto it.
    if (!lines_.empty() && lines_.back().eol.empty()) lines_.back().eol = eol;
    Line head;
    head.kind = Line::Section;
    head.name = OneLine(Trim(section));
    head.text = "[" + head.name + "]";
    head.eol = eol;
    lines_.push_back(head);
    header = lines_.size() - 1;
    end = lines_.size();
  }
  for (std::size_t i = header + 1; i < end; ++i) {
    Line& line = lines_[i];
    if (line.kind == Line::Entry && SameName(line.name, key)) {
      // An existing key's line is rebuilt from its stored name, so the name keeps its original
      // case. Spacing around '=' and quotes are not kept. CR and LF in the value become spaces so
      // one entry stays one line.
      line.text = line.name + "=" + OneLine(value);
      return;
    }
  }
  // A new key goes after the section's last entry, so that blank lines and comments that
  // separate it from the next section stay where they are.
  std::size_t at = header + 1;
  // The insertion point is after the last entry, or right after the header when the section has
  // none. For "[s]\na=1\n\n[t]", Set("s","b","2") inserts at index 2, giving
  // "[s]\na=1\nb=2\n\n[t]".
  for (std::size_t i = header + 1; i < end; ++i) {
    if (lines_[i].kind == Line::Entry) at = i + 1;
  }
  // The line before the insertion point is the header or the last entry. If it was the file's
  // unterminated last line, it gets an ending so the new entry starts on a line of its own.
  if (lines_[at - 1].eol.empty()) lines_[at - 1].eol = eol;
  Line entry;
  entry.kind = Line::Entry;
  entry.name = OneLine(Trim(key));
  entry.text = entry.name + "=" + OneLine(value);
  entry.eol = eol;
  lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(at), entry);
}

bool ProfileFile::DeleteKey(std::string_view section, std::string_view key) {
  std::size_t header, end;
  if (!FindSection(section, header, end)) return false;
  bool removed = false;
  // Walking backwards means an erase never shifts lines still to be visited. Every duplicate of
  // the key in that first section is removed.
  for (std::size_t i = end; i-- > header + 1;) {
    if (lines_[i].kind == Line::Entry && SameName(lines_[i].name, key)) {
      lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(i));
      removed = true;
    }
  }
  return removed;
}

bool ProfileFile::DeleteSection(std::string_view section) {
  bool removed = false;
  std::size_t header, end;
  // FindSection is repeated until no match is left, so every section of that name goes, each from
  // its header up to the next header.
  while (FindSection(section, header, end)) {
    lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(header),
                 lines_.begin() + static_cast<std::ptrdiff_t>(end));
    removed = true;
  }
  return removed;
}

std::string GetSettingsDirectory() {
  // Empty environment variables count as unset. When HOME is missing, the password database is
  // asked, and "." is the last resort, which makes the path relative.
  if (const char* dir = std::getenv("TESSARY_CONFIG_DIR"); dir && *dir) return dir;
  if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg) {
    return std::string(xdg) + "/tessary";
  }
  const char* home = std::getenv("HOME");
  if (!home || !*home) {
    if (const passwd* pw = ::getpwuid(::getuid())) home = pw->pw_dir;
  }
  return std::string(home ? home : ".") + "/.config/tessary";
}

std::string ResolveProfilePath(std::string_view fileName) {
  std::string name(fileName);
  // Backslashes become slashes, so a Windows-style "sub\a.ini" counts as having a directory. It is
  // then used as given, relative to the current directory; only a bare name goes into the settings
  // directory.
  for (char& c : name) {
    if (c == '\\') c = '/';
  }
  if (name.find('/') != std::string::npos) return name;
  return GetSettingsDirectory() + "/" + name;
}

namespace {

ProfileFile LoadProfile(const std::string& path, std::string& original) {
  // original is cleared first and the read's result is not checked. StoreProfile later compares
  // the new bytes against whatever was read here.
  original.clear();
  ReadWholeFile(path, original);
  return ProfileFile::Parse(original);
}

bool StoreProfile(const std::string& path, const ProfileFile& file, const std::string& original) {
  std::string bytes = file.Serialize();
  // Unchanged bytes are not rewritten. Deleting a missing key, or setting a value it already has,
  // leaves the file untouched and still answers true.
  if (bytes == original) return true;
  auto slash = path.find_last_of('/');
  if (slash != std::string::npos && slash > 0 && !MakeDirectories(path.substr(0, slash))) {
    return false;
  }
  return WriteFileAtomically(path, bytes).ok;
}

}  // namespace

std::string ProfileFile::GetString(std::string_view section, std::string_view key, std::string_view def,
                                   std::size_t size) const {
  // size counts as a C buffer that includes its terminator: size 5 keeps at most 4 characters, and
  // size 0 keeps none.
  if (size == 0) return std::string();
  std::string value;
  if (auto found = Get(section, key)) {
    value = *found;
  } else {
    while (!def.empty() && IsBlank(def.back())) def.remove_suffix(1);
    // Only the default is trimmed here; a found value was already trimmed by Get. A default of
    // "abc  " gives "abc".
    value = std::string(def);
  }
  if (value.size() > size - 1) value.resize(size - 1);
  return value;
}

int ProfileFile::GetInt(std::string_view section, std::string_view key, int def) const {
  auto found = Get(section, key);
  if (!found || found->empty()) return def;
  std::string_view s = *found;
  bool negative = false;
  // One sign is allowed. Digits are read until the first non-digit, so "12abc" gives 12, while
  // "abc" or "-" gives 0 rather than def.
  if (s.front() == '-' || s.front() == '+') {
    negative = s.front() == '-';
    s.remove_prefix(1);
  }
  uint32_t v = 0;  // wraps at 32 bits, as the stored numbers always have
  for (char c : s) {
    if (c < '0' || c > '9') break;
    v = v * 10u + static_cast<uint32_t>(c - '0');
  }
  // A negative number is made by negating the unsigned total: "-7" gives v = 7, then 0u - 7, which
  // becomes -7 as an int.
  if (negative) v = 0u - v;
  return static_cast<int>(v);
}

ProfileFile ReadPrivateProfile(std::string_view fileName) {
  std::string original;
  return LoadProfile(ResolveProfilePath(fileName), original);
}

bool UpdatePrivateProfile(std::string_view fileName, const std::function<void(ProfileFile&)>& edit) {
  std::string path = ResolveProfilePath(fileName);
  std::string original;
  ProfileFile file = LoadProfile(path, original);
  // The file is read once before edit and written at most once after it, however many changes edit
  // makes.
  edit(file);
  return StoreProfile(path, file, original);
}

std::string GetPrivateProfileString(std::string_view section, std::string_view key, std::string_view def,
                                    std::size_t size, std::string_view fileName) {
  // Each call reads and parses the file again; ReadPrivateProfile serves many reads from one load.
  return ReadPrivateProfile(fileName).GetString(section, key, def, size);
}

int GetPrivateProfileInt(std::string_view section, std::string_view key, int def, std::string_view fileName) {
  return ReadPrivateProfile(fileName).GetInt(section, key, def);
}

bool WritePrivateProfileString(std::string_view section, std::string_view key, std::string_view value,
                               std::string_view fileName) {
  std::string path = ResolveProfilePath(fileName);
  std::string original;
  ProfileFile file = LoadProfile(path, original);
  file.Set(section, key, value);
  return StoreProfile(path, file, original);
}

bool DeletePrivateProfileKey(std::string_view section, std::string_view key, std::string_view fileName) {
  std::string path = ResolveProfilePath(fileName);
  std::string original;
  ProfileFile file = LoadProfile(path, original);
  // The answer says whether the file holds the wanted state, not whether a key existed: nothing
  // removed means nothing written, which answers true.
  file.DeleteKey(section, key);
  return StoreProfile(path, file, original);
}

bool DeletePrivateProfileSection(std::string_view section, std::string_view fileName) {
  std::string path = ResolveProfilePath(fileName);
  std::string original;
  ProfileFile file = LoadProfile(path, original);
  file.DeleteSection(section);
  return StoreProfile(path, file, original);
}

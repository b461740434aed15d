// Profile (ini) files with the semantics of the Windows profile functions: section and key names
// compared without case, defaults for missing keys, every write reaching the file at once
// (atomically), deleting a key or a whole section. Lines the reader does not understand are
// kept as they are when the file is rewritten.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// One parsed profile file. Built from bytes in memory (the entry point for tests and fuzzers);
// Serialize gives the bytes back, unchanged where nothing was written.
class ProfileFile {
public:
  static ProfileFile Parse(std::string_view bytes);
  std::string Serialize() const;

  // The value of the first key of the first section of that name; none when the section or key
  // is missing or the line has no '='. Surrounding blanks are trimmed; one pair of matching
  // quotes around the whole value is removed.
  std::optional<std::string> Get(std::string_view section, std::string_view key) const;
  // Replaces the value of an existing key, else appends the key to its section (made at the
  // end of the file when missing).
  void Set(std::string_view section, std::string_view key, std::string_view value);
  // True when a key was removed (every line of that key in the first section of that name).
  bool DeleteKey(std::string_view section, std::string_view key);
  // True when the section was removed with all its lines (every section of that name).
  bool DeleteSection(std::string_view section);
  bool HasSection(std::string_view section) const;
  // Key names of the first section of that name, in file order (lines with '=' only).
  std::vector<std::string> Keys(std::string_view section) const;

  // GetPrivateProfileString and GetPrivateProfileInt on this file (see below).
  std::string GetString(std::string_view section, std::string_view key, std::string_view def, std::size_t size) const;
  int GetInt(std::string_view section, std::string_view key, int def) const;

private:
  struct Line {
    enum Kind { Other, Section, Entry } kind = Other;
    std::string text;  // the line as it was, without its line end
    std::string name;  // section or key name, trimmed
    std::string eol;   // "\r\n", "\n", "\r" or empty on a last line without one
  };
  // The index range [begin, end) of the lines of the first section named so (header excluded).
  bool FindSection(std::string_view section, std::size_t& header, std::size_t& end) const;
  std::size_t SectionEnd(std::size_t header) const;
  std::string NewLineEnd() const;

  std::vector<Line> lines_;
  bool bom_ = false;
};

// The file a profile name refers to: a name without a directory lives in the settings
// directory ($TESSARY_CONFIG_DIR, else $XDG_CONFIG_HOME/tessary, else ~/.config/tessary).
std::string ResolveProfilePath(std::string_view fileName);
std::string GetSettingsDirectory();

// The text of [section] key, or def (trailing blanks removed) when missing; the answer is cut
// to size - 1 characters (size 0 gives an empty text).
std::string GetPrivateProfileString(std::string_view section, std::string_view key, std::string_view def,
                                    std::size_t size, std::string_view fileName);
// The value read as a signed decimal number after leading blanks ("12abc" gives 12, "abc" 0);
// def when the key is missing or empty.
int GetPrivateProfileInt(std::string_view section, std::string_view key, int def, std::string_view fileName);
// Writes [section] key = value at once; false when the file could not be written.
bool WritePrivateProfileString(std::string_view section, std::string_view key, std::string_view value,
                               std::string_view fileName);
bool DeletePrivateProfileKey(std::string_view section, std::string_view key, std::string_view fileName);
bool DeletePrivateProfileSection(std::string_view section, std::string_view fileName);

// Many reads or writes at once: the file read once and, after edit, written once (only when
// its bytes changed). Answers whether the file is as edit left it.
ProfileFile ReadPrivateProfile(std::string_view fileName);
bool UpdatePrivateProfile(std::string_view fileName, const std::function<void(ProfileFile&)>& edit);

// The string table, read once from its file and kept for the life of the program.
#include "platform/StringTable.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>
#include <optional>
#include <vector>

#include "platform/AtomicFile.h"
#include "platform/SystemPaths.h"

namespace {

constexpr std::size_t kSharedBufferSize = 300;
constexpr const char* kMissingEntry = "Error string resource not found";

// Program-wide: the loaded table, where it comes from, and the buffer every look-up fills.
struct StringTableState {
  // Empty until the first look-up or a load from bytes; resetting it makes the next look-up read
  // the file again.
  std::optional<std::map<int, std::string>> table;
  // Empty means DefaultTablePath chooses it on the next read.
  std::string path;
  char buffer[kSharedBufferSize] = {};
};

StringTableState& State() {
  static StringTableState state;
  return state;
}

// A backslash takes the next character: n, t and r become control characters, and any other (such
// as a second backslash) stands for itself. A backslash that ends the text is kept as it is.
std::string Unescape(std::string_view s) {
  std::string out;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '\\' && i + 1 < s.size()) {
      char n = s[++i];
      if (n == 'n')
        out.push_back('\n');
      else if (n == 't')
        out.push_back('\t');
      else if (n == 'r')
        out.push_back('\r');
      else
        out.push_back(n);
    } else {
      out.push_back(s[i]);
    }
  }
  return out;
}

// Skips blank lines, '#' lines, lines with no tab or with the tab first, and ids that are not
// wholly a decimal number. emplace keeps the first of duplicate ids. For example, "7<TAB>A\tB"
// maps 7 to A, a tab, then B, while "12x<TAB>A" is skipped.
std::map<int, std::string> ParseTable(std::string_view bytes) {
  std::map<int, std::string> table;
  std::size_t pos = 0;
  while (pos < bytes.size()) {
    std::size_t end = bytes.find('\n', pos);
    if (end == std::string_view::npos) end = bytes.size();
    std::string_view line = bytes.substr(pos, end - pos);
    pos = end + 1;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty() || line.front() == '#') continue;
    std::size_t tab = line.find('\t');
    if (tab == std::string_view::npos || tab == 0) continue;
    std::string idText(line.substr(0, tab));
    char* stop = nullptr;
    long id = std::strtol(idText.c_str(), &stop, 10);
    if (!stop || *stop != '\0') continue;
    table.emplace(static_cast<int>(id), Unescape(line.substr(tab + 1)));
  }
  return table;
}

// Answers the first candidate that reads. When none reads, it answers the first candidate, which
// the later read then fails on.
std::string DefaultTablePath() {
  std::vector<std::string> candidates;
  if (const char* dir = std::getenv("TESSARY_RESOURCE_DIR"); dir && *dir) {
    candidates.push_back(std::string(dir) + "/strings.txt");
  }
  std::string programDir = GetProgramDirectory();
  candidates.push_back(programDir + "/resources/strings.txt");
  candidates.push_back(programDir + "/strings.txt");
  candidates.push_back(programDir + "/../resources/strings.txt");
  for (const std::string& c : candidates) {
    std::string bytes;
    if (ReadWholeFile(c, bytes)) return c;
  }
  return candidates.front();
}

const std::map<int, std::string>& Table() {
  StringTableState& state = State();
  // The read's result is not checked: whatever bytes it leaves are parsed and kept until a reset
  // or a new path, so the file is read at most once per reset.
  if (!state.table) {
    if (state.path.empty()) state.path = DefaultTablePath();
    std::string bytes;
    ReadWholeFile(state.path, bytes);
    state.table = ParseTable(bytes);
  }
  return *state.table;
}

}  // namespace

void SetStringTablePath(const std::string& path) {
  State().path = path;
  State().table.reset();
}

// The path is left as it is, so only ResetStringTable or SetStringTablePath brings back reading
// from the file.
void LoadStringTableFromBytes(std::string_view bytes) { State().table = ParseTable(bytes); }

void ResetStringTable() {
  State().table.reset();
  State().path.clear();
}

bool FindResourceString(int id, std::string& text) {
  const auto& table = Table();
  auto it = table.find(id);
  if (it == table.end()) return false;
  text = it->second;
  return true;
}

const char* LoadResourceString(int id) {
  std::string text;
  if (!FindResourceString(id, text)) text = kMissingEntry;
  char* buffer = State().buffer;
  // Texts longer than 299 characters are cut so that the terminator still fits.
  std::size_t n = std::min(text.size(), kSharedBufferSize - 1);
  std::memcpy(buffer, text.data(), n);
  buffer[n] = '\0';
  return buffer;
}

// The shared state of the running source import.
#include "codegen/import/ImportState.h"

#include <algorithm>
#include <cctype>
#include <ostream>

#include "codegen/source/SourceAccess.h"

// Resets only what belongs to one file. The specification line, log, noWarnings, currentAccess and
// windowOpen keep their values, so it can run between files of one run. Each capture is emptied by
// giving it an empty string.
void ImportState::BeginFile() {
  lexer = nullptr;
  rest = 0;
  sectionState = 0;
  baseKind = 0;
  currentClass = nullptr;
  firstClass = nullptr;
  firstFileCreated = false;
  firstFilePending = false;
  fileRefused = false;
  firstClassRefreshed = false;
  firstClassEnded = false;
  initializersSeen = 0;
  headerText.clear();
  staticItems.clear();
  instanceItems.clear();
  basesNamed.clear();
  fileNames = FileNames{};
  methodsByName.Clear();
  for (std::ostringstream& capture : captures) capture.str(std::string());
}

namespace {

// Bytes at or above 0x80 count as name characters, so multi-byte UTF-8 identifiers are read as one
// word.
bool IsNameChar(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '$' || static_cast<unsigned char>(c) >= 0x80;
}

// Skips white space and comments from i.
std::size_t SkipBlank(const std::string& text, std::size_t i) {
  while (i < text.size()) {
    if (std::isspace(static_cast<unsigned char>(text[i]))) {
      ++i;
    } else if (text.compare(i, 2, "//") == 0 || text.compare(i, 2, "/*") == 0) {
      std::size_t end = JavaCommentEnd(text, i);
      // A comment that never closes gives npos, which moves i to the end of the text and ends the
      // scan.
      i = end == std::string::npos ? text.size() : end;
    } else {
      break;
    }
  }
  return i;
}

// Returns i unchanged when text[i] is not a name character, so callers needing progress take at
// least i + 1.
std::size_t WordEnd(const std::string& text, std::size_t i) {
  while (i < text.size() && IsNameChar(text[i])) ++i;
  return i;
}

}  // namespace

void ReadImportDeclarations(const std::string& text) {
  ImportState::FileNames& names = GetImportState().fileNames;
  names = ImportState::FileNames{};
  // A byte order mark may open the file.
  std::size_t i = SkipBlank(text, text.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0);
  // Stray semicolons and package annotations are skipped. The loop stops at the first word that is
  // neither "package" nor "import".
  while (i < text.size()) {
    if (text[i] == ';') {
      i = SkipBlank(text, i + 1);
      continue;
    }
    if (text[i] == '@') {
      // A package's annotations (package-info.java): the name and any arguments.
      i = WordEnd(text, SkipBlank(text, i + 1));
      while (true) {
        std::size_t next = SkipBlank(text, i);
        if (next < text.size() && text[next] == '.') {
          i = WordEnd(text, SkipBlank(text, next + 1));
          continue;
        }
        i = next;
        break;
      }
      // depth counts nested parentheses, and the loop stops on the ')' that returns it to zero;
      // ++i then steps past it. For example, "@A(x = (1))" ends just after the last ')'.
      if (i < text.size() && text[i] == '(') {
        int depth = 0;
        for (; i < text.size(); ++i) {
          if (text[i] == '"' || text[i] == '\'') {
            // A literal's brackets are no brackets.
            const char quote = text[i];
            for (++i; i < text.size() && text[i] != quote; ++i)
              if (text[i] == '\\') ++i;
            continue;
          }
          if (text[i] == '(') ++depth;
          if (text[i] == ')' && --depth == 0) break;
        }
        ++i;
      }
      i = SkipBlank(text, i);
      continue;
    }
    std::size_t end = WordEnd(text, i);
    std::string word = text.substr(i, end - i);
    if (word != "package" && word != "import") break;
    // The name up to the semicolon, without blanks and comments.
    std::string name;
    bool isStatic = false;
    i = SkipBlank(text, end);
    while (i < text.size() && text[i] != ';') {
      // Each part is a whole word or one single character such as '.' or '*'. With blanks and
      // comments dropped, "java . util . *" becomes "java.util.*".
      std::size_t stop = std::max(WordEnd(text, i), i + 1);
      std::string part = text.substr(i, stop - i);
      // "static" is dropped only as the first part of an import, so a name like "a.static" stays
      // whole.
      if (word == "import" && name.empty() && part == "static")
        isStatic = true;
      else
        name += part;
      i = SkipBlank(text, stop);
    }
    if (word == "package") {
      names.package = name;
    } else if (!isStatic && !name.empty()) {
      // "java.util.*" is stored as the on-demand package "java.util". A name of just ".*" is not,
      // because the size must exceed 2.
      if (name.size() > 2 && name.compare(name.size() - 2, 2, ".*") == 0)
        names.onDemand.push_back(name.substr(0, name.size() - 2));
      else
        names.singleTypes.push_back(name);
    }
    // Steps past the ';', or past the end when no semicolon was found.
    i = SkipBlank(text, i + 1);
  }
}

ImportState& GetImportState() {
  static ImportState state;
  return state;
}

// Replaces every field with its default, including the log pointer, windowOpen and the captures.
void ResetImportState() { GetImportState() = ImportState{}; }

void LogImport(const std::string& text) {
  ImportState& state = GetImportState();
  // With no log set, the text is dropped. Each write is flushed at once.
  if (state.log) {
    *state.log << text;
    state.log->flush();
  }
}

void LogImportWarning(const std::string& text) {
  LogImport(text);
  // The flag is cleared even when there is no log.
  GetImportState().noWarnings = false;
}

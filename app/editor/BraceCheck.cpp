// A small Java scanner that skips literals and comments while it counts curly braces.
#include "app/editor/BraceCheck.h"

#include <cstddef>

namespace {

// Index just past a quoted literal that starts at i (the quote); a string or character
// literal also ends at the end of its line, so that a missing quote does not hide the rest.
std::size_t SkipQuoted(std::string_view text, std::size_t i, char quote) {
  std::size_t n = text.size();
  ++i;
  while (i < n) {
    char c = text[i];
    if (c == '\\') {
      i += 2;
      continue;
    }
    if (c == quote) return i + 1;
    if (c == '\n' || c == '\r') return i;
    ++i;
  }
  return n;
}

// Index just past a text block that starts at i (the first of three quotes).
std::size_t SkipTextBlock(std::string_view text, std::size_t i) {
  std::size_t n = text.size();
  i += 3;
  while (i < n) {
    if (text[i] == '\\') {
      i += 2;
      continue;
    }
    if (text.compare(i, 3, "\"\"\"") == 0) return i + 3;
    ++i;
  }
  return n;
}

}  // namespace

bool CurlyBracesMatch(std::string_view text) {
  long depth = 0;
  std::size_t n = text.size();
  std::size_t i = 0;
  while (i < n) {
    char c = text[i];
    if (c == '/' && i + 1 < n && text[i + 1] == '/') {
      std::size_t end = text.find_first_of("\r\n", i);
      i = end == std::string_view::npos ? n : end;
    } else if (c == '/' && i + 1 < n && text[i + 1] == '*') {
      std::size_t end = text.find("*/", i + 2);
      i = end == std::string_view::npos ? n : end + 2;
    } else if (c == '"' && text.compare(i, 3, "\"\"\"") == 0) {
      i = SkipTextBlock(text, i);
    } else if (c == '"' || c == '\'') {
      i = SkipQuoted(text, i, c);
    } else {
      if (c == '{') {
        ++depth;
      } else if (c == '}') {
        if (depth == 0) return false;
        --depth;
      }
      ++i;
    }
  }
  return depth == 0;
}

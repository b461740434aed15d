// Comment blocks and package spellings.
#include "codegen/java/JavaText.h"

#include <cstring>
#include <ostream>

namespace {
void StartLine(std::ostream& out, int indent) {
  for (int i = 0; i < indent; ++i) out << ' ';
  out << " * ";
}
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\v' || c == '\f'; }
}  // namespace

void WriteCommentBlock(std::ostream& out, const char* text, int indent, bool withDelimiters) {
  if (withDelimiters) {
    for (int i = 0; i < indent; ++i) out << ' ';
    out << "/**\n";
  }
  StartLine(out, indent);
  int column = indent;
  char previous = 0;
  for (const char* p = text ? text : ""; *p; ++p) {
    char c = *p;
    if (c == '\r') {
      previous = c;  // a CR stands between two LFs, so CR LF pairs keep their empty lines
      continue;
    }
    if (c == '\n') {
      if (previous != '\n') {
        out << '\n';
        StartLine(out, indent);
        column = indent;
      }
    } else if (IsBlank(c) && column > 80) {
      out << '\n';
      StartLine(out, indent);
      column = indent;
    } else {
      out << c;
      ++column;
    }
    previous = c;
  }
  out << '\n';
  if (withDelimiters) {
    for (int i = 0; i < indent; ++i) out << ' ';
    out << " */\n";
  }
}

std::string PathToPackage(const std::string& path) {
  std::string s = path;
  for (char& c : s)
    if (c == '\\' || c == '/') c = '.';
  return s;
}

std::string PackageToPath(const std::string& package) {
  std::string s = package;
  for (char& c : s)
    if (c == '.' || c == '/') c = '\\';
  return s;
}

void CopyPathAsPackage(char* out, const char* path) {
  std::string s = PathToPackage(path ? path : "");
  std::memcpy(out, s.c_str(), s.size() + 1);
}

void CopyPackageAsPath(char* out, const char* package) {
  std::string s = PackageToPath(package ? package : "");
  std::memcpy(out, s.c_str(), s.size() + 1);
}

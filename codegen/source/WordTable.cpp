// The lexer's word table, searched in this order (longer spellings before their prefixes).
#include "codegen/source/WordTable.h"

#include <cstring>

namespace {
// A word's position here is the index a Reserved token carries. Inserting or reordering words
// shifts the meaning of every stored index.
const char* const kWords[kWordCount] = {
    "#include", "#define", "#ifdef", "#ifndef", "#if", "#endif", "#line", "#undef",
    "#pragma", "...", "@@", "->*", ".", "->", ";", ",",
    "::", ":", "#", "[", "]", "(", ")", "{",
    "}", "||", "&&", "+=", "-=", "*=", "/=", "%=",
    "&=", "|=", "^=", "++", "--", ">>>", "<<=", ">>=",
    "+", "-", "*", "/", "%", "&", "|", "^",
    "<<", ">>", "<=", ">=", "<", ">", "==", "!=",
    "!", "=", "~", "?", "\\", "abstract", "boolean", "break",
    "byte", "byvalue", "case", "catch", "char", "class", "const", "continue",
    "default", "do", "double", "else", "extends", "false", "final", "finally",
    "float", "for", "goto", "if", "implements", "import", "instanceof", "interface",
    "int", "long", "native", "new", "null", "package", "private", "protected",
    "public", "return", "short", "static", "super", "switch", "synchronized", "this",
    "threadsafe", "throws", "throw", "transient", "true", "try", "void", "while"};
}  // namespace

const char* WordSpelling(int index) {
  // An index outside the table returns an empty spelling instead of reading past the array.
  if (index < 0 || index >= kWordCount) return "";
  return kWords[index];
}

// The search scans linearly and needs an exact, case-sensitive match of the whole string. A null
// or unknown spelling gives -1. For example, FindWord("->") returns 13, not the 11 of "->*",
// because strcmp compares whole strings.
int FindWord(const char* spelling) {
  if (!spelling) return -1;
  for (int i = 0; i < kWordCount; ++i)
    if (std::strcmp(kWords[i], spelling) == 0) return i;
  return -1;
}

// Comment blocks and package spellings.
#include "codegen/java/JavaText.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <iterator>
#include <memory>
#include <vector>

#include <ostream>
#include "codegen/source/SourceAccess.h"
#include "codegen/source/Token.h"
#include "codegen/source/WordTable.h"
#include "model/classmodel/Feature.h"

namespace {
void StartLine(std::string& out, int indent) {
  out.append(static_cast<std::size_t>(indent > 0 ? indent : 0), ' ');
  out += " * ";
}
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\v' || c == '\f'; }
}  // namespace

void WriteCommentBlock(std::ostream& out, const char* text, int indent, bool withDelimiters) {
  // Built whole and written once: every class and member comment of a regeneration passes here.
  const std::size_t margin = static_cast<std::size_t>(indent > 0 ? indent : 0);
  std::string block;
  block.reserve(64 + (text ? std::strlen(text) * 9 / 8 : 0));
  if (withDelimiters) {
    block.append(margin, ' ');
    block += "/**\n";
  }
  StartLine(block, indent);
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
        block += '\n';
        StartLine(block, indent);
        column = indent;
      }
    } else if (IsBlank(c) && column > 80) {
      block += '\n';
      StartLine(block, indent);
      column = indent;
    } else if (c == '*' && p[1] == '/') {
      // "*/" would end the comment early: the slash is written as its HTML character reference.
      block += "*&#47;";
      ++p;
      column += 6;
      c = '/';
    } else {
      block += c;
      ++column;
    }
    previous = c;
  }
  block += '\n';
  if (withDelimiters) {
    block.append(margin, ' ');
    block += " */\n";
  }
  out.write(block.data(), static_cast<std::streamsize>(block.size()));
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

// ---- comments kept as written ------------------------------------------------------------------

namespace {
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

// The end of the comment starting at i (a "//" or "/*"), or npos when none starts there or a
// block comment is not closed.
std::size_t CommentEnd(const std::string& text, std::size_t i) {
  if (text.compare(i, 2, "//") != 0 && text.compare(i, 2, "/*") != 0) return std::string::npos;
  return JavaCommentEnd(text, i);
}
}  // namespace

bool IsCommentText(const std::string& text) {
  std::size_t i = 0;
  bool any = false;
  while (i < text.size()) {
    if (IsSpace(text[i])) {
      ++i;
      continue;
    }
    std::size_t end = CommentEnd(text, i);
    if (end == std::string::npos) return false;
    any = true;
    i = end;
  }
  return any;
}

bool EndsInLineComment(const std::string& text) {
  std::size_t i = 0;
  bool lineComment = false;
  while (i < text.size()) {
    char c = text[i];
    if (IsSpace(c)) {
      if (c == '\n') lineComment = false;
      ++i;
      continue;
    }
    if (c == '/' && i + 1 < text.size() && (text[i + 1] == '/' || text[i + 1] == '*')) {
      std::size_t end = CommentEnd(text, i);
      lineComment = text[i + 1] == '/';
      i = end == std::string::npos ? text.size() : end;
      continue;
    }
    lineComment = false;
    if (c == '"' || c == '\'') {
      for (++i; i < text.size() && text[i] != c; ++i)
        if (text[i] == '\\') ++i;
    }
    ++i;
  }
  return lineComment;
}

void WriteDescription(std::ostream& out, const char* text, int indent) {
  std::string description = text ? text : "";
  if (IsCommentText(description)) {
    // The developer's own comments, as they were written.
    std::size_t start = 0;
    while (start < description.size() && IsSpace(description[start])) ++start;
    for (int i = 0; i < indent; ++i) out << ' ';
    out << description.substr(start) << '\n';
    return;
  }
  WriteCommentBlock(out, text, indent, true);
}

std::size_t AnnotationPrefixLength(const std::string& text) { return LeadingAnnotationsLength(text); }

std::string DefaultReturnStatement(const std::string& type) {
  std::string rest = type.substr(std::min(type.size(), LeadingAnnotationsLength(type)));
  auto trim = [](std::string& t) {
    std::size_t b = t.find_first_not_of(" \t\r\n"), e = t.find_last_not_of(" \t\r\n");
    t = b == std::string::npos ? std::string() : t.substr(b, e - b + 1);
  };
  trim(rest);
  // A generic method's type starts with its type parameters: the return type follows them.
  if (!rest.empty() && rest[0] == '<') {
    int depth = 0;
    std::size_t i = 0;
    for (; i < rest.size(); ++i) {
      if (rest[i] == '<') ++depth;
      if (rest[i] == '>' && --depth == 0) break;
    }
    rest = i < rest.size() ? rest.substr(i + 1) : std::string();
    trim(rest);
  }
  if (rest.empty() || rest == "void") return std::string();
  if (rest == "boolean") return "return false;";
  static const char* const numeric[] = {"byte", "short", "int", "long", "char", "float", "double"};
  for (const char* n : numeric)
    if (rest == n) return "return 0;";
  return "return null;";
}

// ---- class headers as written -----------------------------------------------------------------

namespace {

int WordOf(const Token* t) {
  const Reserved* r = AsReserved(t);
  return r ? r->GetIndex() : -1;
}

std::string TrimSource(const std::string& text) {
  std::size_t b = 0, e = text.size();
  while (b < e && IsSpace(text[b])) ++b;
  while (e > b && IsSpace(text[e - 1])) --e;
  std::string out = text.substr(b, e - b);
  if (EndsInLineComment(out)) out += '\n';
  return out;
}

// The pieces of a header's text between the commas at bracket depth 0, each with the comments
// around it (a comment after a comma goes with the type after it).
std::vector<std::string> SplitTypes(const std::string& text) {
  std::vector<std::string> out;
  std::string piece;
  int depth = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    std::size_t end = CommentEnd(text, i);
    if (end != std::string::npos) {
      piece += text.substr(i, end - i);
      i = end - 1;
      continue;
    }
    if (c == '<' || c == '(') ++depth;
    if (c == '>' || c == ')') --depth;
    if (c == ',' && depth == 0) {
      out.push_back(TrimSource(piece));
      piece.clear();
      continue;
    }
    piece += c;
  }
  if (!TrimSource(piece).empty()) out.push_back(TrimSource(piece));
  return out;
}

bool HasCommentIn(const std::string& gap) {
  return gap.find("//") != std::string::npos || gap.find("/*") != std::string::npos;
}

}  // namespace

bool ParseClassHeader(const std::string& header, ClassHeaderText& out) {
  auto lexer = SourceAccess::FromText(header, nullptr);
  lexer->SetIgnoreMarkers(true);
  struct Item {
    std::unique_ptr<Token> token;
    std::size_t begin, end;
  };
  std::vector<Item> items;
  while (std::unique_ptr<Token> token = lexer->NextToken())
    items.push_back({std::move(token), lexer->LastTokenStart(), lexer->ReadCount()});
  CClass::SourceDeclaration& source = out.source;
  std::size_t i = 0;
  uint16_t access = kAccessPackage;
  // Modifiers up to "class" or "interface": those the model holds set it, the others are kept.
  for (; i < items.size(); ++i) {
    int w = WordOf(items[i].token.get());
    if (w == kWordClass || w == kWordInterface) break;
    if (w == kWordPublic)
      access = kAccessPublic;
    else if (w == kWordProtected)
      access = kAccessProtected;
    else if (w == kWordPrivate)
      access = kAccessPrivate;
    else if (w == kWordAbstract)
      out.modifierKind = kModifierAbstract;
    else if (w == kWordFinal)
      out.modifierKind = kModifierFinal;
    else {
      // Kept as written: non-sealed stays one word, an annotation's "@" stays on its name.
      std::string word = header.substr(items[i].begin, items[i].end - items[i].begin);
      bool glued = w == kWordMinus || (i > 0 && (WordOf(items[i - 1].token.get()) == kWordMinus ||
                                                 header.compare(items[i - 1].begin, 1, "@") == 0));
      if (!source.modifiers.empty() && !glued) source.modifiers += ' ';
      source.modifiers += TrimSource(word);
    }
    // A comment among the modifiers stays with them.
    if (i + 1 < items.size()) {
      std::string gap = header.substr(items[i].end, items[i + 1].begin - items[i].end);
      if (gap.find("//") != std::string::npos || gap.find("/*") != std::string::npos) {
        if (!source.modifiers.empty()) source.modifiers += ' ';
        source.modifiers += TrimSource(gap);
      }
    }
  }
  out.access = access;
  if (i + 1 >= items.size()) return false;
  i += 2;  // the keyword and the name
  // Comments after the name (and after its type parameters) stay there.
  auto keepCommentsAfter = [&](std::size_t k) {
    if (k + 1 >= items.size()) return;
    std::string gap = header.substr(items[k].end, items[k + 1].begin - items[k].end);
    if (!HasCommentIn(gap)) return;
    if (!source.afterName.empty() && !EndsInLineComment(source.afterName)) source.afterName += ' ';
    source.afterName += TrimSource(gap);
  };
  keepCommentsAfter(i - 1);
  // Type parameters: "<" to the ">" that closes it.
  if (i < items.size() && WordOf(items[i].token.get()) == kWordLess) {
    int depth = 0;
    std::size_t j = i;
    for (; j < items.size(); ++j) {
      int w = WordOf(items[j].token.get());
      if (w == kWordLess) ++depth;
      if (w == kWordGreater) --depth;
      if (w == kWordShiftRight) depth -= 2;
      if (w == kWordUnsignedShiftRight) depth -= 3;
      if (depth <= 0) break;
    }
    if (j < items.size()) {
      // The last ">" of the closing word closes the parameters.
      out.templateParameters = header.substr(items[i].end, items[j].end - 1 - items[i].end);
      out.hasTemplateParameters = true;
      keepCommentsAfter(j);
      i = j + 1;
    }
  }
  // The clauses: extends, implements, permits, each up to the next clause or the "{".
  while (i < items.size()) {
    const Token* t = items[i].token.get();
    int w = WordOf(t);
    auto* id = dynamic_cast<const Identifier*>(t);
    bool permits = id != nullptr && std::strcmp(id->GetText(), "permits") == 0;
    if (w == kWordLeftBrace) break;  // the body starts
    if (w != kWordExtends && w != kWordImplements && !permits) {
      ++i;
      continue;
    }
    std::size_t j = i + 1;
    for (; j < items.size(); ++j) {
      int v = WordOf(items[j].token.get());
      auto* next = dynamic_cast<const Identifier*>(items[j].token.get());
      if (v == kWordImplements || v == kWordLeftBrace || (next && std::strcmp(next->GetText(), "permits") == 0)) break;
    }
    // From the keyword's end: a comment right after it goes with the first type.
    std::string text =
        TrimSource(header.substr(items[i].end, (j < items.size() ? items[j].begin : header.size()) - items[i].end));
    if (permits)
      source.permits = text;
    else if (w == kWordExtends)
      source.extends = SplitTypes(text);
    else
      source.implements = SplitTypes(text);
    i = j;
  }
  return true;
}

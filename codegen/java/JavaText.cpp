// Comment blocks and package spellings.
#include "codegen/java/JavaText.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <iterator>
#include <memory>
#include <sstream>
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

std::string SafeTypedText(const std::string& text, TypedTextTarget target) {
  std::string out;
  out.reserve(text.size() + 16);
  if (target == TypedTextTarget::StringLiteral) {
    for (char c : text) {
      switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;  // "\\u" is no Unicode escape: its backslash is escaped
        case '\r': out += "\\r"; break;
        case '\n': out += "\\n"; break;
        case '\0': out += "\\000"; break;  // three digits, so that a digit after it stays itself
        default: out += c;
      }
    }
    return out;
  }
  const bool oneLine = target == TypedTextTarget::CommentLine;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    const char next = i + 1 < text.size() ? text[i + 1] : '\0';
    if (c == '/' && i > 0 && text[i - 1] == '*')
      out += "&#47;";  // "*/" would end the comment early
    else if (c == '\\' && next == 'u')
      out += "&#92;";  // no backslash before "u" at all: javac needs none to count pairs for
    else if (c == '&' && next == '#')
      out += "&#38;";  // every "&#" written is one of these, so reading them back is exact
    else if (c == '\0')
      out += "&#0;";
    else if (oneLine && c == '\r')
      out += "&#13;";
    else if (oneLine && c == '\n')
      out += "&#10;";
    else
      out += c;
  }
  return out;
}

std::string TypedTextFromComment(const std::string& written) {
  static const struct {
    const char* reference;
    char c;
  } kReferences[] = {{"&#47;", '/'}, {"&#92;", '\\'}, {"&#38;", '&'}, {"&#0;", '\0'}, {"&#13;", '\r'}, {"&#10;", '\n'}};
  std::string out;
  out.reserve(written.size());
  for (std::size_t i = 0; i < written.size();) {
    bool matched = false;
    if (written[i] == '&')
      for (const auto& r : kReferences) {
        const std::size_t n = std::strlen(r.reference);
        if (written.compare(i, n, r.reference) == 0) {
          out += r.c;
          i += n;
          matched = true;
          break;
        }
      }
    if (!matched) out += written[i++];
  }
  return out;
}

void WriteCommentBlock(std::ostream& out, const char* text, int indent, bool withDelimiters) {
  WriteCommentBlock(out, std::string(text ? text : ""), indent, withDelimiters);
}

void WriteCommentBlock(std::ostream& out, const std::string& typed, int indent, bool withDelimiters) {
  // Built whole and written once: every class and member comment of a regeneration passes here.
  const std::string text = SafeTypedText(typed, TypedTextTarget::CommentText);
  const std::size_t margin = static_cast<std::size_t>(indent > 0 ? indent : 0);
  std::string block;
  block.reserve(64 + text.size() * 9 / 8);
  if (withDelimiters) {
    block.append(margin, ' ');
    block += "/**\n";
  }
  StartLine(block, indent);
  int column = indent;
  char previous = 0;
  for (char c : text) {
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
// A backslash that javac takes for the start of a Unicode escape ("\\u" after an even run of
// backslashes) without the four hex digits that finish one: javac refuses the file, comment or not.
bool HasBrokenUnicodeEscape(const std::string& text) {
  for (std::size_t i = text.find("\\u"); i != std::string::npos; i = text.find("\\u", i + 1)) {
    std::size_t before = 0;
    while (before < i && text[i - 1 - before] == '\\') ++before;
    std::size_t length = 0;
    if (before % 2 == 0 && JavaCharAt(text, i, &length) == '\\' && length == 1) return true;
  }
  return false;
}

// A line comment holding "-[" name "]-": the writer's reader takes it for a section marker.
bool HoldsMarker(const std::string& comment) {
  for (std::size_t at = comment.find("-["); at != std::string::npos; at = comment.find("-[", at + 1)) {
    std::size_t end = at + 2;
    while (end < comment.size() && (std::isalnum(static_cast<unsigned char>(comment[end])) || comment[end] == '_'))
      ++end;
    if (comment.compare(end, 2, "]-") == 0) return true;
  }
  return false;
}

// Comments and white space only, every block comment closed; whether javac accepts the
// backslashes in them is not asked.
bool IsCommentLayout(const std::string& text) {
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
}  // namespace

bool IsCommentText(const std::string& text) {
  if (HasBrokenUnicodeEscape(text) || !IsCommentLayout(text)) return false;
  // A line comment that reads as a section marker would split the file at the next regeneration.
  for (std::size_t i = 0; i < text.size();) {
    std::size_t end = IsSpace(text[i]) ? std::string::npos : CommentEnd(text, i);
    if (end == std::string::npos) {
      ++i;
      continue;
    }
    if (text.compare(i, 2, "//") == 0 && HoldsMarker(text.substr(i, end - i))) return false;
    i = end;
  }
  return true;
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

std::string DamagedDescriptionComment(const std::string& description, int indent) {
  if (description.find("\\u") == std::string::npos) return std::string();
  std::ostringstream now;
  WriteDescription(now, description.c_str(), indent);
  std::string before;
  if (IsCommentLayout(description)) {
    // The developer's comments went out as they were written.
    std::size_t start = 0;
    while (start < description.size() && IsSpace(description[start])) ++start;
    before = std::string(static_cast<std::size_t>(indent > 0 ? indent : 0), ' ') + description.substr(start) + '\n';
  } else {
    // A comment block with "*/" written "*&#47;", the rest as typed.
    const std::string block = now.str();
    for (std::size_t i = 0; i < block.size();) {
      if (block.compare(i, 5, "&#92;") == 0) {
        before += '\\';
        i += 5;
      } else if (block.compare(i, 5, "&#38;") == 0) {
        before += '&';
        i += 5;
      } else {
        before += block[i++];
      }
    }
  }
  return before == now.str() ? std::string() : before;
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
// A piece whose brackets do not pair ("Number>", what a damaged header left after the type
// parameters) is no type and is dropped, so that the next write repairs the header.
std::vector<std::string> SplitTypes(const std::string& text) {
  std::vector<std::string> out;
  std::string piece;
  int depth = 0;
  bool broken = false;
  auto take = [&] {
    if (!broken && depth == 0 && !TrimSource(piece).empty()) out.push_back(TrimSource(piece));
    piece.clear();
    broken = false;
  };
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    std::size_t end = CommentEnd(text, i);
    if (end != std::string::npos) {
      piece += text.substr(i, end - i);
      i = end - 1;
      continue;
    }
    if (c == '<' || c == '(') ++depth;
    if ((c == '>' || c == ')') && --depth < 0) {
      broken = true;
      depth = 0;
    }
    if (c == ',' && depth == 0) {
      take();
      continue;
    }
    piece += c;
  }
  take();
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
  auto textOf = [&](std::size_t k) { return header.substr(items[k].begin, items[k].end - items[k].begin); };
  auto isText = [&](std::size_t k, const char* text) { return k < items.size() && textOf(k) == text; };
  auto glued = [&](std::size_t k) { return k > 0 && k < items.size() && items[k - 1].end == items[k].begin; };
  // The keyword: the last "class" or "interface" outside parentheses (an annotation may name
  // X.class) before the body. Text that a comment closed too early left standing before the
  // declaration may hold the word too.
  std::size_t keyword = items.size();
  {
    int depth = 0;
    for (std::size_t k = 0; k < items.size(); ++k) {
      int w = WordOf(items[k].token.get());
      if (w == kWordLeftParen) ++depth;
      if (w == kWordRightParen && depth > 0) --depth;
      if (depth > 0) continue;
      if (w == kWordLeftBrace) break;
      if ((w == kWordClass || w == kWordInterface) && !(k > 0 && WordOf(items[k - 1].token.get()) == kWordDot))
        keyword = k;
    }
  }
  if (keyword >= items.size()) return false;
  // The modifier that starts at k: its end, or k when there is none. The model sets access and
  // abstract or final; the others (static, strictfp, sealed, non-sealed, annotations) are kept.
  auto modifierEnd = [&](std::size_t k) -> std::size_t {
    int w = WordOf(items[k].token.get());
    if (w == kWordPublic || w == kWordProtected || w == kWordPrivate || w == kWordAbstract || w == kWordFinal ||
        w == kWordStatic || isText(k, "strictfp") || isText(k, "sealed"))
      return k + 1;
    if (isText(k, "non") && isText(k + 1, "-") && isText(k + 2, "sealed") && glued(k + 1) && glued(k + 2)) return k + 3;
    if (!isText(k, "@")) return k;
    if (k + 1 == keyword && WordOf(items[keyword].token.get()) == kWordInterface) return k + 1;  // @interface
    std::size_t j = k + 1;
    if (j >= keyword || dynamic_cast<const Identifier*>(items[j].token.get()) == nullptr) return k;
    for (++j; j + 1 < keyword && WordOf(items[j].token.get()) == kWordDot &&
              dynamic_cast<const Identifier*>(items[j + 1].token.get()) != nullptr;)
      j += 2;
    if (j < keyword && WordOf(items[j].token.get()) == kWordLeftParen) {
      int depth = 0;
      for (; j < keyword; ++j) {
        int v = WordOf(items[j].token.get());
        if (v == kWordLeftParen) ++depth;
        if (v == kWordRightParen && --depth == 0) break;
      }
      if (j >= keyword) return k;
      ++j;
    }
    return j;
  };
  uint16_t access = kAccessPackage;
  // Only the modifiers that stand together right before the keyword are the declaration's:
  // anything else drops what came before it.
  for (std::size_t i = 0; i < keyword;) {
    std::size_t end = modifierEnd(i);
    if (end == i) {
      access = kAccessPackage;
      out.modifierKind = kModifierNormal;
      source.modifiers.clear();
      ++i;
      continue;
    }
    int w = WordOf(items[i].token.get());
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
      if (!source.modifiers.empty()) source.modifiers += ' ';
      source.modifiers += TrimSource(header.substr(items[i].begin, items[end - 1].end - items[i].begin));
    }
    // A comment among the modifiers stays with them.
    {
      std::string gap = header.substr(items[end - 1].end, items[end].begin - items[end - 1].end);
      if (HasCommentIn(gap)) {
        if (!source.modifiers.empty()) source.modifiers += ' ';
        source.modifiers += TrimSource(gap);
      }
    }
    i = end;
  }
  out.access = access;
  if (keyword + 1 >= items.size()) return false;
  // The name as javac reads it: a character that the tokenizer takes apart from the rest ("$")
  // does not end it.
  std::size_t nameEnd = items[keyword + 1].begin;
  while (nameEnd < header.size()) {
    unsigned char c = static_cast<unsigned char>(header[nameEnd]);
    if (!(std::isalnum(c) || c == '_' || c == '$' || c >= 0x80)) break;
    ++nameEnd;
  }
  std::size_t i = keyword + 1;
  while (i < items.size() && items[i].begin < nameEnd) ++i;
  if (i == keyword + 1) return false;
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

// Java's declaration rules: identifiers, types and parameters read as javac reads them, and the
// modifiers a class or member may have where it stands.
#include "model/classmodel/JavaRules.h"

#include <algorithm>
#include <cctype>
#include <iterator>
#include <set>
#include <sstream>
#include <vector>

#include "model/classmodel/CClass.h"
#include "model/classmodel/CardinalityAnchor.h"
#include "model/classmodel/ClassModelHooks.h"
#include "model/classmodel/Data.h"
#include "model/classmodel/Feature.h"
#include "model/classmodel/Function.h"
#include "model/classmodel/Relationship.h"
#include "model/util/FileUtil.h"
#include "platform/StringTable.h"

namespace {
// Every entry is refused as an identifier of any use by IsJavaIdentifier, since the match is on
// the whole name: "classes" passes and "class" does not. The literals true, false, null and the
// single "_" are listed with the keywords so they are refused too.
const char* const kJavaKeywords[] = {
    "abstract",  "assert",   "boolean",  "break",    "byte",    "case",         "catch",     "char",       "class",
    "const",     "continue", "default",  "do",       "double",  "else",         "enum",      "extends",    "final",
    "finally",   "float",    "for",      "goto",     "if",      "implements",   "import",    "instanceof", "int",
    "interface", "long",     "native",   "new",      "package", "private",      "protected", "public",     "return",
    "short",     "static",   "strictfp", "super",    "switch",  "synchronized", "this",      "throw",      "throws",
    "transient", "try",      "void",     "volatile", "while",   "true",         "false",     "null",       "_"};
// Java takes these as identifiers, but not as the name of a class or interface.
const char* const kRestrictedTypeNames[] = {"var", "yield", "record", "sealed", "permits"};

#include "model/classmodel/JavaIdentifierTable.inc"

// The code point that starts at text[i], i moved past it; false for bytes that are no UTF-8 (a
// stray continuation byte, a sequence cut short, an overlong form, a surrogate, beyond U+10FFFF).
bool NextCodePoint(const std::string& text, std::size_t& i, char32_t& out) {
  // Precondition: i < text.size(); every caller loops on that. The lead byte sets how many
  // continuation bytes follow: 0xxxxxxx none, 110xxxxx one, 1110xxxx two, 11110xxx three. Any
  // other lead, such as a continuation byte 10xxxxxx, gives -1.
  const unsigned char lead = static_cast<unsigned char>(text[i]);
  int extra = lead < 0x80 ? 0 : (lead & 0xE0) == 0xC0 ? 1 : (lead & 0xF0) == 0xE0 ? 2 : (lead & 0xF8) == 0xF0 ? 3 : -1;
  // The sequence needs extra bytes after i. For example, a three-byte lead at i = size - 2 leaves
  // size - i = 2 <= 2, so it is refused as cut short rather than read past the end.
  if (extra < 0 || text.size() - i <= static_cast<std::size_t>(extra)) return false;
  // 0x3F >> extra keeps the lead's payload bits: 0x1F for two-byte forms, 0x0F for three, 0x07 for
  // four.
  char32_t c = extra == 0 ? lead : lead & (0x3F >> extra);
  for (int k = 1; k <= extra; ++k) {
    const unsigned char next = static_cast<unsigned char>(text[i + k]);
    if ((next & 0xC0) != 0x80) return false;
    // Each continuation byte adds six bits. For C3 A9, the lead gives 0xC3 & 0x1F = 3, then (3 <<
    // 6) | 0x29 = 0xE9.
    c = (c << 6) | (next & 0x3F);
  }
  // kLeast is the smallest value each length may carry, so an overlong form such as C0 80 (value 0
  // in two bytes) is refused.
  static const char32_t kLeast[] = {0, 0x80, 0x800, 0x10000};
  if (c < kLeast[extra] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return false;
  // i moves only on success, so on false the caller's index still points at the offending byte.
  i += static_cast<std::size_t>(extra) + 1;
  out = c;
  return true;
}

// Where c stands in a Java identifier: 0 nowhere, 1 after the first character, 2 anywhere.
int IdentifierRole(char32_t c) {
  // kJavaIdentifierRanges must be sorted by first with no overlaps, since the binary search below
  // depends on it.
  const JavaIdentifierRange* end = std::end(kJavaIdentifierRanges);
  // upper_bound finds the first range whose first exceeds c; the range before it is the last one
  // that could hold c.
  const JavaIdentifierRange* range = std::upper_bound(
      std::begin(kJavaIdentifierRanges), end, c, [](char32_t v, const JavaIdentifierRange& r) { return v < r.first; });
  // Below every range, or past the end of the nearest range, c has no place in an identifier. The
  // range's start flag then separates characters allowed anywhere (2) from those allowed only
  // after the first (1).
  if (range == std::begin(kJavaIdentifierRanges) || c > (--range)->last) return 0;
  return range->start ? 2 : 1;
}
}  // namespace

bool IsJavaIdentifier(const std::string& name, JavaNameUse use) {
  // An empty name is refused; the loop below would otherwise accept it.
  if (name.empty()) return false;
  // Judged by code point as javac reads the file: letters of every script, digits, connectors
  // such as '_', currency symbols; a dash, a no-break space or a superscript digit is none of them.
  for (std::size_t i = 0; i < name.size();) {
    // Taken before NextCodePoint moves i, so only the first code point, whatever its byte length,
    // needs role 2.
    const bool first = i == 0;
    char32_t c = 0;
    // Malformed UTF-8 anywhere refuses the whole name.
    if (!NextCodePoint(name, i, c)) return false;
    if (IdentifierRole(c) < (first ? 2 : 1)) return false;
  }
  // The keyword scan runs only after every code point is accepted, so it compares whole names.
  for (const char* word : kJavaKeywords)
    if (name == word) return false;
  // Restricted words are refused only where the name would name a type: "var" passes as a field or
  // method name.
  if (use == JavaNameUse::Type)
    for (const char* word : kRestrictedTypeNames)
      if (name == word) return false;
  return true;
}

bool IsJavaLangTypeName(const std::string& name) {
  // The set is built once, on the first call, from the whitespace-separated words below. Lookups
  // are exact and case-sensitive.
  static const std::set<std::string> names = [] {
    std::istringstream words(
        "Appendable ArithmeticException ArrayIndexOutOfBoundsException ArrayStoreException AssertionError "
        "AutoCloseable Boolean Byte CharSequence Character Class ClassCastException ClassLoader "
        "ClassNotFoundException ClassValue CloneNotSupportedException Cloneable Comparable Deprecated Double Enum "
        "Error Exception Float FunctionalInterface IllegalAccessException IllegalArgumentException "
        "IllegalStateException IndexOutOfBoundsException InheritableThreadLocal InstantiationException Integer "
        "InterruptedException Iterable LinkageError Long Math Module ModuleLayer NegativeArraySizeException "
        "NoSuchFieldException NoSuchMethodException NullPointerException Number NumberFormatException Object "
        "OutOfMemoryError Override Package Process ProcessBuilder ProcessHandle Readable Record "
        "ReflectiveOperationException Runnable Runtime RuntimeException SafeVarargs SecurityException "
        "SecurityManager Short StackOverflowError StackTraceElement StackWalker StrictMath String StringBuffer "
        "StringBuilder StringIndexOutOfBoundsException SuppressWarnings System Thread ThreadDeath ThreadGroup "
        "ThreadLocal Throwable TypeNotPresentException UnsupportedOperationException VirtualMachineError Void");
    std::set<std::string> set;
    for (std::string word; words >> word;) set.insert(word);
    return set;
  }();
  return names.count(name) != 0;
}

bool IsJavaPackageName(const std::string& package) {
  std::string part;
  // The loop runs to i == size, so the last part is checked after the final character, just as
  // each separator triggers a check of the part before it.
  for (std::size_t i = 0; i <= package.size(); ++i) {
    // '.', '/' and '\\' all separate parts, so a folder path such as "a/b" reads like "a.b".
    if (i < package.size() && package[i] != '.' && package[i] != '/' && package[i] != '\\') {
      part += package[i];
      continue;
    }
    // Each part must be an identifier. The one exception is the empty package, the default one,
    // whose single part is empty. "a..b" or a trailing dot gives an empty part and is refused.
    if (!IsJavaIdentifier(part) && !(package.empty() && part.empty())) return false;
    part.clear();
  }
  // Even when well formed, "java" and its subpackages are refused, as is a package whose first
  // part is named like a java.lang type.
  return !IsJavaPlatformPackage(package) && !IsObscuredPackage(package);
}

bool IsObscuredPackage(const std::string& package) {
  // With no separator, find_first_of returns npos and substr keeps the whole text. "Math/geo"
  // checks "Math" and is obscured.
  return IsJavaLangTypeName(package.substr(0, package.find_first_of("./\\")));
}

bool IsJavaPlatformPackage(const std::string& package) {
  // Only "java" itself or "java" followed by a separator counts. "javax" and "javafx" fail on
  // package[4], and a text shorter than four characters never equals "java".
  return package.compare(0, 4, "java") == 0 &&
         (package.size() == 4 || package[4] == '.' || package[4] == '/' || package[4] == '\\');
}

namespace JavaRules {
namespace {

// A piece of declaration text: a word (identifier or keyword), a sign, or the end.
struct Piece {
  // Split always ends the list with one End piece, so readers can stop on it instead of checking
  // the size.
  enum Kind { Word, Sign, End } kind;
  std::string text;
};

// Includes '\f', which IsBlank and Trimmed below do not count as blank.
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f'; }

// The text in pieces as javac reads them; false on anything a declaration cannot hold (a
// backslash, which javac would read as a Unicode escape, a character Java ignores or refuses).
// An annotation's arguments are one piece "()" however they run.
bool Split(const std::string& text, std::vector<Piece>& out) {
  // out is emptied first, so on false the caller holds only the pieces read before the refusal.
  out.clear();
  for (std::size_t i = 0; i < text.size();) {
    const char c = text[i];
    if (IsSpace(c)) {
      ++i;
      continue;
    }
    // An unterminated block comment refuses the text.
    if (text.compare(i, 2, "/*") == 0) {
      const std::size_t end = text.find("*/", i + 2);
      if (end == std::string::npos) return false;
      i = end + 2;
      continue;
    }
    if (text.compare(i, 2, "//") == 0) {
      // Only the comment is skipped; the newline is left for the space test on the next pass.
      i = text.find('\n', i);
      if (i == std::string::npos) i = text.size();
      continue;
    }
    // Checked before the one-character signs, so varargs is one piece and not three '.' signs.
    if (text.compare(i, 3, "...") == 0) {
      out.push_back({Piece::Sign, "..."});
      i += 3;
      continue;
    }
    // The whole parenthesised span, up to its matching ')', becomes one "()" piece, and its
    // content is never checked. Quoted text is skipped, so in @A(x = "(") the quoted '(' does not
    // raise depth.
    if (c == '(') {
      int depth = 0;
      char quote = 0;
      for (; i < text.size(); ++i) {
        const char d = text[i];
        if (quote != 0) {
          // A backslash inside quotes skips the next character, so an escaped quote does not end
          // the literal.
          if (d == '\\')
            ++i;
          else if (d == quote)
            quote = 0;
        } else if (d == '"' || d == '\'') {
          quote = d;
        } else if (d == '(') {
          ++depth;
        } else if (d == ')' && --depth == 0) {
          break;
        }
      }
      // No matching ')' before the end refuses the text.
      if (i >= text.size()) return false;
      ++i;
      out.push_back({Piece::Sign, "()"});
      continue;
    }
    // Each of these characters is its own piece, so ">>" closing two type argument lists reads as
    // two '>' signs.
    if (std::string("<>,.[]?@&=").find(c) != std::string::npos) {
      out.push_back({Piece::Sign, std::string(1, c)});
      ++i;
      continue;
    }
    // Anything that is not a space, comment, sign or parenthesis must start a word.
    const std::size_t begin = i;
    for (bool first = true; i < text.size(); first = false) {
      std::size_t next = i;
      char32_t code = 0;
      if (!NextCodePoint(text, next, code)) return false;
      const int role = IdentifierRole(code);
      // The word ends at the first character that has no place in an identifier.
      if (role == 0) break;
      // A word may not begin with a character allowed only after the first.
      if (first && role < 2) return false;
      i = next;
    }
    // A character that neither starts a word nor is a sign, such as a backslash, consumes nothing
    // and refuses the whole text.
    if (i == begin) return false;
    out.push_back({Piece::Word, text.substr(begin, i - begin)});
  }
  // The End piece is added even for blank text, so front() is always valid for callers.
  out.push_back({Piece::End, std::string()});
  return true;
}

bool IsPrimitive(const std::string& word) {
  // "void" is not listed; IsType and IsResultType accept it only as the whole text.
  static const char* const kPrimitives[] = {"boolean", "byte", "char", "short", "int", "long", "float", "double"};
  return std::any_of(std::begin(kPrimitives), std::end(kPrimitives), [&](const char* p) { return word == p; });
}

// A recursive reading of the Java type grammar over the pieces.
class Reader {
public:
  // Only a reference to pieces is held, so the vector must outlive the reader. at_ starts at the
  // first piece.
  explicit Reader(const std::vector<Piece>& pieces) : pieces_(pieces) {}

  bool AtEnd() const { return Peek().kind == Piece::End; }
  bool IsSign(const char* sign) const { return Peek().kind == Piece::Sign && Peek().text == sign; }
  bool IsWord(const char* word) const { return Peek().kind == Piece::Word && Peek().text == word; }
  bool Take(const char* sign) {
    // A keyword is matched as a word and a sign as a sign, so Take("extends") and Take("<") share
    // this one path.
    if (!IsSign(sign) && !IsWord(sign)) return false;
    ++at_;
    return true;
  }
  bool Name(std::string* name = nullptr, JavaNameUse use = JavaNameUse::Member) {
    // A word is a name only if IsJavaIdentifier accepts it for the use given, so "int" or "class"
    // never passes here.
    if (Peek().kind != Piece::Word || !IsJavaIdentifier(Peek().text, use)) return false;
    if (name != nullptr) *name = Peek().text;
    ++at_;
    return true;
  }
  // Reads any number of @Name, @a.b.Name or @Name(...). With no '@' it consumes nothing and
  // succeeds.
  bool Annotations() {
    while (Take("@")) {
      if (!Name()) return false;
      while (Take("."))
        if (!Name()) return false;
      Take("()");
    }
    return true;
  }
  bool Dims() {
    for (;;) {
      const std::size_t mark = at_;
      // Annotations may stand before each pair of brackets, as in "int @A []".
      if (!Annotations()) return false;
      if (!Take("[")) {
        // With no '[' after them, the reader rewinds to before the annotations. If an annotation
        // was read there, the dimensions fail, because a stray annotation after the type may not
        // stand alone.
        at_ = mark;
        return !IsSign("@");
      }
      // '[' must be closed at once: "int[3]" is refused.
      if (!Take("]")) return false;
    }
  }
  bool Type() {
    if (!Annotations()) return false;
    // A primitive takes no type arguments and no qualification; only dimensions may follow.
    if (Peek().kind == Piece::Word && IsPrimitive(Peek().text)) {
      ++at_;
    } else {
      // javac takes none of the restricted words (var, record, sealed...) as a type's name.
      if (!TypeName() || !TypeArguments()) return false;
      // Each dotted segment may carry its own annotations and arguments. For example,
      // "java.util.List<String>[]" reads java, util, then List with <String>, then the [] of Dims.
      while (Take(".")) {
        if (!Annotations() || !TypeName() || !TypeArguments()) return false;
      }
    }
    return Dims();
  }
  bool TypeParameters() {
    // Callers may use this to test for '<': a false return having consumed nothing is how
    // IsTypeParametersOnly's alternative fails.
    if (!Take("<")) return false;
    do {
      if (!Annotations() || !TypeName()) return false;
      // A bound list is joined by '&', as in <T extends Number & Comparable<T>>.
      if (Take("extends")) {
        do {
          if (!Type()) return false;
        } while (Take("&"));
      }
    } while (Take(","));
    return Take(">");
  }

private:
  // Past the end this keeps returning the final End piece, so reading never leaves the vector.
  const Piece& Peek() const { return pieces_[std::min(at_, pieces_.size() - 1)]; }
  bool TypeName() { return Name(nullptr, JavaNameUse::Type); }
  bool TypeArguments() {
    // Type arguments are optional: with no '<' this succeeds having read nothing.
    if (!Take("<")) return true;
    do {
      if (!Annotations()) return false;
      // A wildcard's bound is optional, so a bare "?" is accepted.
      if (Take("?")) {
        if ((Take("extends") || Take("super")) && !ReferenceType()) return false;
      } else if (!ReferenceType()) {
        return false;
      }
    } while (Take(","));
    return Take(">");
  }

  // A type argument or bound: a primitive type only as an array's element.
  bool ReferenceType() {
    // This looks ahead past the annotations to see whether a primitive follows, then rewinds so
    // Type reads those annotations itself.
    const std::size_t start = at_;
    if (!Annotations()) return false;
    const bool primitive = Peek().kind == Piece::Word && IsPrimitive(Peek().text);
    at_ = start;
    if (!Type()) return false;
    // A primitive is accepted only if the last piece read is "]". List<int[]> passes and List<int>
    // does not.
    return !primitive || pieces_[at_ - 1].text == "]";
  }

  const std::vector<Piece>& pieces_;
  std::size_t at_ = 0;
};

bool IsBlank(const std::string& text) { return text.find_first_not_of(" \t\r\n") == std::string::npos; }

std::string Trimmed(const std::string& text) {
  const std::size_t begin = text.find_first_not_of(" \t\r\n"), end = text.find_last_not_of(" \t\r\n");
  // An all-blank text has begin == npos and gives the empty string.
  return begin == std::string::npos ? std::string() : text.substr(begin, end - begin + 1);
}

constexpr const char* kNoType = "no type";  // what a constructor keeps as its type

// A default method of an interface keeps the word in its type text, as the import reads it.
bool OpensWithDefault(const std::string& type) {
  std::vector<Piece> pieces;
  // Only a leading word counts: "default int" opens with it, "int" does not. A text that Split
  // refuses is taken as not opening with it.
  return Split(type, pieces) && pieces.front().kind == Piece::Word && pieces.front().text == "default";
}
std::string WithoutDefault(const std::string& type) {
  const std::size_t at = type.find("default");
  // Keeps the text after the first "default" (seven characters), so " default int" gives " int".
  return OpensWithDefault(type) ? type.substr(at + 7) : type;
}

}  // namespace

// The parameter texts between the commas outside brackets and annotation arguments.
std::vector<std::string> SplitParameters(const std::string& text) {
  // Starting from one empty part, a blank text gives a single (blank) part, not none. Parts keep
  // their spaces.
  std::vector<std::string> parts(1);
  int depth = 0;
  for (char c : text) {
    if (c == '<' || c == '(' || c == '[') ++depth;
    // depth never goes below zero, so a stray closer does not stop later commas from splitting.
    // For example, "Map<K, V> m, int n" splits only at the second comma.
    if ((c == '>' || c == ')' || c == ']') && depth > 0) --depth;
    if (c == ',' && depth == 0) {
      parts.emplace_back();
      continue;
    }
    parts.back() += c;
  }
  return parts;
}

bool IsType(const std::string& text, bool allowVoid) {
  std::vector<Piece> pieces;
  if (!Split(text, pieces)) return false;
  Reader reader(pieces);
  // With allowVoid, "void" passes only as the whole text; "void[]" is refused.
  if (allowVoid && reader.Take("void")) return reader.AtEnd();
  return reader.Type() && reader.AtEnd();
}

bool IsResultType(const std::string& text) {
  std::vector<Piece> pieces;
  if (!Split(text, pieces)) return false;
  Reader reader(pieces);
  // A generic method's type text may open with its type parameters, as in "<T> List<T>".
  if (reader.IsSign("<") && !reader.TypeParameters()) return false;
  if (reader.Take("void")) return reader.AtEnd();
  return reader.Type() && reader.AtEnd();
}

bool IsTypeParametersOnly(const std::string& text) {
  std::vector<Piece> pieces;
  if (!Split(text, pieces)) return false;
  Reader reader(pieces);
  // A blank or comment-only text passes; otherwise it must be exactly one <...> list.
  return reader.AtEnd() || (reader.TypeParameters() && reader.AtEnd());
}

bool IsTypeParameterList(const std::string& text) {
  // The list comes without its angle brackets, which are added here. A blank list is refused.
  if (IsBlank(text) || !IsTypeParametersOnly("<" + text + ">")) return false;
  // A type variable named like a class the files name (String) would hide that class in the class.
  for (const std::string& entry : SplitParameters(text)) {
    const std::string variable = Trimmed(entry);
    // The variable is the first word of each trimmed entry. "String extends Object" checks
    // "String" and is refused. SplitParameters keeps commas inside a bound's <...> from splitting
    // the entry.
    if (HidesJavaPackage(variable.substr(0, variable.find_first_of(" \t\r\n")))) return false;
  }
  return true;
}

// The arguments are checked as those of a placeholder type named T: "String, List<Integer>" is
// read as "T<String, List<Integer>>".
bool IsTypeArgumentList(const std::string& text) { return !IsBlank(text) && IsType("T<" + text + ">"); }

bool IsExceptionList(const std::string& text) {
  // A blank list means the method throws nothing.
  if (IsBlank(text)) return true;
  for (const std::string& part : SplitParameters(text)) {
    std::vector<Piece> pieces;
    // Each comma part must open with a non-primitive word, so a leading annotation or "int" is
    // refused.
    if (!Split(part, pieces) || pieces.front().kind != Piece::Word || IsPrimitive(pieces.front().text)) return false;
    // Generic and array types cannot be thrown, so any '<' or '[' refuses the part before the type
    // grammar runs.
    if (part.find_first_of("<[") != std::string::npos || !IsType(part)) return false;
  }
  return true;
}

std::string CheckParameters(const std::string& text) {
  // The empty string means accepted; any other result is the message to show.
  if (IsBlank(text)) return std::string();
  const std::vector<std::string> parts = SplitParameters(text);
  std::set<std::string> names;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    // The message quotes the part as entered, trimmed.
    const std::string refused = kParameterNotJava + ("\"" + Trimmed(parts[i]) + "\"");
    std::vector<Piece> pieces;
    if (!Split(parts[i], pieces)) return refused;
    Reader reader(pieces);
    // Annotations and final, in any order, before the type.
    for (;;) {
      if (reader.IsSign("@")) {
        if (!reader.Annotations()) return refused;
      } else if (!reader.Take("final")) {
        break;
      }
    }
    if (!reader.Type()) return refused;
    const bool varargs = reader.Take("...");
    std::string name;
    if (!reader.Name(&name)) return refused;
    // Dimensions after the name ("int a[]") are allowed only without varargs; "int... a[]" is then
    // refused by the end check.
    if (!varargs && !reader.Dims()) return refused;
    if (!reader.AtEnd()) return refused;
    // Varargs is accepted only in the last part. Earlier parts must parse before this is reported.
    if (varargs && i + 1 < parts.size()) return kParameterVarargs;
    // Repeated names are reported once parsing succeeds: "int a, long a" returns kParameterTwice
    // followed by "a".
    if (!names.insert(name).second) return kParameterTwice + name;
  }
  return std::string();
}

InterfaceMethodForm InterfaceFormOf(bool isStatic, uint16_t access, const std::string& type) {
  const bool isPrivate = access == kAccessPrivate;
  // A method in an interface has a body when it is static, private or default; any other is
  // abstract.
  const bool hasBody = isStatic || isPrivate || OpensWithDefault(type);
  // Every access other than private becomes public. A protected non-static method typed "int"
  // comes out public and abstract.
  return {isPrivate ? kAccessPrivate : kAccessPublic, hasBody ? kModifierNormal : kModifierAbstract};
}

void ApplyInterfaceForm(Function& method) {
  const InterfaceMethodForm form = InterfaceFormOf(method.IsStatic(), method.GetAccess(), method.GetType());
  // Both values are written back to the method; SetModifierKind records a change of modifier kind.
  method.SetAccess(form.access);
  method.SetModifierKind(form.modifierKind);
}

void ApplyInterfaceForm(MemberDeclaration& member) {
  if (member.kind == MemberDeclaration::Kind::Method) {
    const InterfaceMethodForm form = InterfaceFormOf(member.isStatic, member.access, member.type);
    member.access = form.access;
    member.modifierKind = form.modifierKind;
    return;
  }
  // Other members become public, and fields also become static. Constructors and initializers are
  // refused by CheckMember before this runs.
  member.access = kAccessPublic;
  if (member.kind == MemberDeclaration::Kind::Field) member.isStatic = true;
}

MemberDeclaration DeclarationOf(const Function& method) {
  using Kind = MemberDeclaration::Kind;
  MemberDeclaration member;
  const std::string name = method.GetName() != nullptr ? method.GetName() : "";
  // A static method named "static init" stands for a static initializer block. The constructor
  // test comes first, so a constructor never counts as one.
  member.kind = method.GetKind() == kKindConstructor         ? Kind::Constructor
                : method.IsStatic() && name == "static init" ? Kind::Initializer
                                                             : Kind::Method;
  member.access = method.GetAccess();
  member.isStatic = method.IsStatic();
  member.modifierKind = method.GetModifierKind();
  // Bit 1 of the Java modifiers is synchronized and bit 2 native.
  member.isSynchronized = (method.GetJavaModifiers() & 1) != 0;
  member.isNative = (method.GetJavaModifiers() & 2) != 0;
  // A constructor's type text holds its type parameters, if any.
  member.type = member.kind == Kind::Constructor ? method.Feature::GetType() : method.GetType();
  member.parameters = method.GetParameters();
  member.exceptions = method.GetText() != nullptr ? method.GetText() : "";
  member.name = name;
  // Only methods have their names checked; a constructor or initializer name such as "static init"
  // need not be an identifier.
  member.checkName = member.kind == Kind::Method;
  return member;
}

MemberDeclaration DeclarationOf(const Data& field) {
  MemberDeclaration member;
  member.kind = MemberDeclaration::Kind::Field;
  member.access = field.GetAccess();
  member.isStatic = field.IsStatic();
  // A const field is declared final.
  member.modifierKind = field.IsConst() ? kModifierFinal : kModifierNormal;
  member.type = field.GetType();
  // A value of spaces alone counts as none.
  member.hasInitialValue = !IsBlank(field.GetInitialValue());
  member.name = field.GetName() != nullptr ? field.GetName() : "";
  member.checkName = true;
  return member;
}

std::string CheckMember(const CClass* owner, const MemberDeclaration& entered) {
  using Kind = MemberDeclaration::Kind;
  // A null owner is checked as a class, not an interface.
  const bool inInterface = owner != nullptr && owner->IsInterface();
  // Interface rules change only this copy, so the caller's declaration keeps what was entered.
  MemberDeclaration member = entered;
  if (inInterface) {
    if (member.kind == Kind::Constructor) return kInterfaceConstructor;
    if (member.kind == Kind::Initializer) return kInterfaceInitializer;
    // final, synchronized and native are refused on interface methods before their form is
    // applied.
    if (member.kind == Kind::Method &&
        (member.modifierKind == kModifierFinal || member.isSynchronized || member.isNative))
      return kInterfaceMethod;
    // After this, a method entered as protected in an interface is checked as public and abstract
    // (or public with a body).
    ApplyInterfaceForm(member);
  }
  if (member.checkName && !IsJavaIdentifier(member.name)) return kNameNotJava;
  switch (member.kind) {
    case Kind::Field:
      if (member.checkType && !IsType(member.type)) return kTypeNotJava;
      // Every field of an interface is checked as final. Fields return here, so exceptions and
      // parameters are never checked for them.
      return CheckFieldValue(owner, member.isStatic, member.modifierKind == kModifierFinal || inInterface,
                             member.hasInitialValue);
    case Kind::Initializer:
      return std::string();
    case Kind::Constructor:
      // A constructor's type text may only be blank, "no type", or type parameters such as "<T>".
      if (member.checkType && !IsBlank(member.type) && Trimmed(member.type) != kNoType &&
          !IsTypeParametersOnly(member.type))
        return kConstructorType;
      break;
    case Kind::Method:
      if (member.modifierKind == kModifierAbstract) {
        // An abstract method cannot be static, private, synchronized or native.
        if (member.isStatic || member.access == kAccessPrivate || member.isSynchronized || member.isNative)
          return kAbstractMethod;
        // The final-class test is skipped in interfaces.
        if (owner != nullptr && !inInterface && owner->GetModifierKind() == kModifierFinal)
          return kFinalClassAbstractMethod;
      }
      // An interface method's "default" is removed first so the rest is read as a result type.
      if (member.checkType && !IsResultType(inInterface ? WithoutDefault(member.type) : member.type))
        return kReturnTypeNotJava;
      break;
  }
  // Exceptions are checked before parameters, so a bad throws list is reported even when the
  // parameters are also wrong.
  if (member.checkExceptions && !IsExceptionList(member.exceptions)) return kExceptionsNotJava;
  return member.checkParameters ? CheckParameters(member.parameters) : std::string();
}

namespace {
// The icons of cls's class on the diagrams in memory (cls first): each has the links of its own
// diagram, and the class's file is written with all of them.
std::vector<const CClass*> IconsOfClass(const CClass& cls) {
  // cls comes first, then the icons that the context lists for it.
  std::vector<const CClass*> icons{&cls};
  for (const CClass* c : GetClassModelContext().GetIconsOfClass(cls)) icons.push_back(c);
  return icons;
}
}  // namespace

std::string CheckClassHeader(const CClass& cls, uint16_t access, int modifierKind, bool isInterface) {
  // A top-level class or interface may be neither protected nor private; this is tested before
  // everything else.
  if (access == kAccessProtected || access == kAccessPrivate) return kTopLevelAccess;
  // For an interface only final is refused, and the abstract-method rule below never applies.
  if (isInterface) return modifierKind == kModifierFinal ? kInterfaceNotFinal : std::string();
  // A final class is refused if any of its icons has a subclass; the message names the first
  // subclass found.
  if (modifierKind == kModifierFinal) {
    // The class on the other diagrams in memory counts too: its subclasses there extend the file.
    for (const CClass* c : IconsOfClass(cls))
      if (const std::vector<CClass*> subclasses = c->GetSubclasses(); !subclasses.empty())
        return kFinalHasSubclass + subclasses.front()->GetNameText();
  }
  // A class that is not abstract, final ones included, may not hold abstract methods.
  if (modifierKind != kModifierAbstract && cls.HasAbstractMethod()) return kAbstractMethodsNeedAbstractClass;
  return std::string();
}

std::string CheckBase(const CClass& sub, const CClass* base, const BaseClassRef* ignoring) {
  // The string table's texts of the refusals the class dialog and the drawn links have always given.
  constexpr int kStringAlreadyInherits = 22;
  constexpr int kStringCyclicInheritance = 23;
  constexpr int kStringOneSuperclass = 25;
  // The CClass verdict decides every case but Allowed. Only on Allowed is base dereferenced below.
  switch (sub.CheckNewBase(base, ignoring)) {
    case CClass::BaseVerdict::Itself:
      return "A class can not extend or inherit from itself";
    case CClass::BaseVerdict::AlreadyDirect:
      return LoadResourceString(kStringAlreadyInherits);
    case CClass::BaseVerdict::Cyclic:
      return LoadResourceString(kStringCyclicInheritance);
    case CClass::BaseVerdict::SecondClass:
      // Java gives a class one superclass; interfaces it implements as many as it likes.
      return LoadResourceString(kStringOneSuperclass);
    case CClass::BaseVerdict::InterfaceExtendsClass:
      return kInterfaceExtendsClass;
    case CClass::BaseVerdict::NoBase:
      return std::string();
    case CClass::BaseVerdict::Allowed:
      break;
  }
  // Only a final class base is refused; an interface is never checked for final.
  if (!base->IsInterface() && base->GetModifierKind() == kModifierFinal) return kExtendsFinal;
  return std::string();
}

// ----- Class names

bool HidesJavaPackage(const std::string& className) {
  // Four names are refused as class names. A class named java or javax would stand where those
  // package names are read, and one named String or Object would be taken for the java.lang class
  // in its own package.
  return className == "java" || className == "javax" || className == "String" || className == "Object";
}

// ----- Final data members

namespace {
bool HasMethod(const CClass& owner, const Function* leaving, bool (*kind)(const Function&)) {
  // A class without a methods array has no such method.
  const FunctionArray* methods = owner.GetMethods();
  if (methods == nullptr) return false;
  return std::any_of(methods->begin(), methods->end(),
                     [&](const Function* m) { return m != nullptr && m != leaving && kind(*m); });
}
}  // namespace

// Only the kind code decides, not the name.
bool IsConstructor(const Function& method) { return method.GetKind() == kKindConstructor; }

bool IsStaticInitializer(const Function& method) {
  // Matches DeclarationOf's rule for an initializer, except that a constructor is never counted.
  return !IsConstructor(method) && method.IsStatic() && method.GetName() != nullptr &&
         std::string(method.GetName()) == "static init";
}

std::string CheckFieldValue(const CClass* owner, bool isStatic, bool isFinal, bool hasInitialValue) {
  // Checks run in this order: any initial value passes; an interface field without one is refused;
  // a non-final field passes; a blank final needs a method to assign it.
  if (hasInitialValue) return std::string();
  if (owner != nullptr && owner->IsInterface()) return kInterfaceFieldValue;
  if (!isFinal) return std::string();
  // A blank final is left to the developer's constructor or initializer body; with none, javac
  // sees it never assigned.
  if (isStatic)
    return owner != nullptr && HasMethod(*owner, nullptr, IsStaticInitializer) ? std::string()
                                                                               : kBlankStaticFinalField;
  return owner != nullptr && HasMethod(*owner, nullptr, IsConstructor) ? std::string() : kBlankFinalField;
}

std::string SetterNameOf(const std::string& fieldName) {
  std::string capitalized = fieldName;
  // Only the first byte is raised, through unsigned char to keep toupper in range. "count" gives
  // "setCount" and an empty name gives "set".
  if (!capitalized.empty()) capitalized[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(capitalized[0])));
  return "set" + capitalized;
}

std::string CheckFinalFieldSetter(const CClass& owner, const std::string& fieldName) {
  const std::string setter = SetterNameOf(fieldName);
  const auto isSetter = [&](const Function& m) {
    // Matches the name alone, whatever the parameters; constructors are never taken for setters.
    return !IsConstructor(m) && m.GetName() != nullptr && setter == m.GetName();
  };
  const FunctionArray* methods = owner.GetMethods();
  if (methods == nullptr) return std::string();
  const bool found =
      std::any_of(methods->begin(), methods->end(), [&](const Function* m) { return m != nullptr && isSetter(*m); });
  // The message names the setter found.
  return found ? kFinalFieldSetter + setter : std::string();
}

std::string CheckRemovingMethod(const CClass& owner, const Function& method) {
  const bool constructor = IsConstructor(method);
  // Only removing a constructor or static initializer can leave a blank final unassigned.
  if (!constructor && !IsStaticInitializer(method)) return std::string();
  // If another member of the same kind remains, removal is accepted.
  if (HasMethod(owner, &method, constructor ? IsConstructor : IsStaticInitializer)) return std::string();
  const DataArray* fields = owner.GetDataMembers();
  if (fields == nullptr) return std::string();
  for (const Data* field : *fields) {
    // Removing a constructor looks at instance fields, and removing an initializer at static ones
    // (IsStatic() == constructor skips the other kind). Only const fields with a blank initial
    // value count.
    if (field == nullptr || !field->IsConst() || field->IsStatic() == constructor || !IsBlank(field->GetInitialValue()))
      continue;
    // The first such field is named. For example, removing the only constructor of a class with a
    // blank "final int n" returns kLastConstructor followed by "n".
    return (constructor ? kLastConstructor : kLastStaticInitializer) +
           std::string(field->GetName() != nullptr ? field->GetName() : "");
  }
  return std::string();
}

// ---- Which classes a class may name ------------------------------------------------------------

std::string CheckClassUse(const std::string& userPackage, const std::string& usedPackage, uint16_t usedAccess) {
  // A class of the default package can be neither imported nor named by a qualified name.
  if (usedPackage.empty()) return userPackage.empty() ? std::string() : kUsesDefaultPackage;
  // Within one package any access is allowed. Across packages the used class must be public:
  // package-access class in "a.c" used from "a.b" is refused.
  if (usedAccess != kAccessPublic && usedPackage != userPackage) return kUsesHiddenClass;
  return std::string();
}

std::string JavaPackageOf(const CClass& cls) {
  return JavaPackageName(cls.GetPackage(), GetClassModelContext().GetProjectDirectory());
}

uint16_t AccessOfClass(const CClass& cls) {
  // A class on a diagram that does not manage code takes the access of the first code-managed icon
  // of it, falling back to its own.
  if (!cls.IsCodeManaged())
    for (const CClass* twin : GetClassModelContext().GetIconsOfClass(cls))
      if (twin->IsCodeManaged()) return twin->GetAccess();
  return cls.GetAccess();
}

// A code-managed class, or one with a package set, places its class in a package; other same-named
// icons are left out of the counts below.
bool SaysWhereItsClassIs(const CClass& cls) { return cls.IsCodeManaged() || !cls.GetPackage().empty(); }

std::set<std::string> PackagesOfClassesNamed(const std::vector<CClass*>& classes, const std::string& name,
                                             const std::string& projectDir) {
  std::set<std::string> packages;
  for (const CClass* c : classes)
    if (c != nullptr && c->GetNameText() == name && SaysWhereItsClassIs(*c))
      packages.insert(JavaPackageName(c->GetPackage(), projectDir));
  return packages;
}

bool NamedWithItsPackage(const CClass& user, const CClass& named) {
  const std::string package = JavaPackageOf(named);
  // A class of the default package cannot be written with its package, so it never is.
  if (package.empty()) return false;
  // A class named like the user but in another package must be qualified, or the user's own name
  // would hide it.
  if (user.GetNameText() == named.GetNameText() && JavaPackageOf(user) != package) return true;
  ClassModelContext& context = GetClassModelContext();
  const std::set<std::string> packages =
      PackagesOfClassesNamed(context.GetClassesInMemory(), named.GetNameText(), context.GetProjectDirectory());
  // The name also needs its package when classes of several packages share it, or when the one
  // package known for the name is not this class's.
  return packages.size() > 1 || (packages.size() == 1 && *packages.begin() != package);
}

std::string CheckClassUse(const CClass& user, const CClass& used) {
  // A class may always name itself.
  if (&user == &used) return std::string();
  const std::string rule = CheckClassUse(JavaPackageOf(user), JavaPackageOf(used), AccessOfClass(used));
  // An accepted use stays empty; a refusal gets the two class names appended.
  return rule.empty() ? rule : WithClassUse(rule, user, used);
}

std::string WithClassUse(const std::string& rule, const CClass& user, const CClass& used) {
  // For example: rule text, then " (Order uses Customer)".
  return rule + " (" + user.GetNameText() + " uses " + used.GetNameText() + ")";
}

namespace {
void AddOnce(std::vector<CClass*>& classes, CClass* cls) {
  // Nulls are dropped and first-seen order is kept; the linear search keeps the list free of
  // repeats.
  if (cls != nullptr && std::find(classes.begin(), classes.end(), cls) == classes.end()) classes.push_back(cls);
}

// Abstract classes and interfaces pass their association imports on to their subclasses, as
// ClassesRepeatingImportsOf follows.
bool PassesImportsOn(const CClass& cls) { return cls.IsInterface() || cls.GetModifierKind() == kModifierAbstract; }

// The association ends attached to cls whose import cls's own file writes (holding == true: the
// class at the end, which cls navigates to), or whose import the class at the other end writes
// for cls (holding == false: the class that navigates to cls).
std::vector<CClass*> NavigationPartners(const CClass& cls, bool holding) {
  std::vector<CClass*> partners;
  for (Icon* icon : cls.GetAttachedIcons()) {
    // The class id is tested before the cast, so only association chains are cast.
    auto* association = icon != nullptr && icon->GetClassId() == AssociationChain::kClassId
                            ? dynamic_cast<AssociationChain*>(icon)
                            : nullptr;
    if (association == nullptr) continue;
    for (Icon* child : association->GetChildren()) {
      auto* end = dynamic_cast<CardinalityAnchor*>(child);
      // Ends that are not navigable write no import.
      if (end == nullptr || end->GetNavigability() == kNavNone) continue;
      // The end's two classes: holder is the side that navigates, named the side reached.
      CClass* holder = association->GetClassAt(end, false);
      CClass* named = association->GetClassAt(end, true);
      // Self-associations, or ends with a class missing, are skipped.
      if (holder == nullptr || named == nullptr || holder == named) continue;
      if (holding && holder == &cls) AddOnce(partners, named);
      if (!holding && named == &cls) AddOnce(partners, holder);
    }
  }
  return partners;
}
}  // namespace

std::vector<CClass*> ClassesRepeatingImportsOf(const CClass& holder) {
  // Starts from holder itself, so the result is never empty.
  std::vector<CClass*> classes{const_cast<CClass*>(&holder)};
  // Breadth first; each class once, so a damaged cycle of links ends the walk.
  for (std::size_t i = 0; i < classes.size(); ++i)
    if (PassesImportsOn(*classes[i]))
      for (CClass* sub : classes[i]->GetSubclasses()) AddOnce(classes, sub);
  return classes;
}

std::vector<CClass*> ClassesUsingThroughLinks(const CClass& cls) {
  std::vector<CClass*> users;
  // Direct subclasses name cls through their extends or implements clause.
  for (CClass* sub : cls.GetSubclasses()) AddOnce(users, sub);
  for (CClass* holder : NavigationPartners(cls, false))
    for (CClass* repeating : ClassesRepeatingImportsOf(*holder)) AddOnce(users, repeating);
  // cls is removed last, since a self-link or subclass chain can bring it back.
  std::erase(users, &cls);
  return users;
}

std::vector<CClass*> ClassesUsedThroughLinks(const CClass& cls) {
  std::vector<CClass*> used;
  // Direct bases are used through their links.
  for (CClass* base : cls.GetBaseClasses()) AddOnce(used, base);
  // The association imports of cls and of the abstract and interface bases whose imports it repeats.
  std::vector<const CClass*> writers{&cls};
  // writers grows while it is walked: each abstract or interface base of a writer is added once,
  // so the imports of every such ancestor are gathered.
  for (std::size_t i = 0; i < writers.size(); ++i) {
    for (CClass* named : NavigationPartners(*writers[i], true)) AddOnce(used, named);
    for (CClass* base : writers[i]->GetBaseClasses())
      if (PassesImportsOn(*base) && std::find(writers.begin(), writers.end(), base) == writers.end())
        writers.push_back(base);
  }
  // cls is removed from the result even if it was reached as a base or partner.
  std::erase(used, const_cast<CClass*>(&cls));
  return used;
}

std::string CheckRoleUse(const CClass& holder, const CClass& named) {
  // The holder and every subclass that repeats its imports must each be able to name the class;
  // the first refusal is returned.
  for (CClass* writer : ClassesRepeatingImportsOf(holder))
    if (std::string rule = CheckClassUse(*writer, named); !rule.empty()) return rule;
  return std::string();
}

std::string CheckBaseUse(const CClass& sub, const CClass& base) {
  // sub must first be able to name base itself.
  if (std::string rule = CheckClassUse(sub, base); !rule.empty()) return rule;
  // Only an abstract or interface base passes its imports down, so only then are its link targets
  // checked from sub.
  if (!PassesImportsOn(base)) return std::string();
  const std::vector<CClass*> ownBases = base.GetBaseClasses();
  for (CClass* named : ClassesUsedThroughLinks(base))
    if (std::find(ownBases.begin(), ownBases.end(), named) == ownBases.end())
      if (std::string rule = CheckRoleUse(sub, *named); !rule.empty()) return rule;
  return std::string();
}

// ---- A method and the methods it overrides or hides ---------------------------------------------

namespace {

// Pieces joined with one space between two words only: the same type however it was spaced.
std::string Joined(const std::vector<Piece>& pieces, std::size_t begin, std::size_t end) {
  std::string text;
  // Stops at End or at end, whichever comes first, so end may be the piece count.
  for (std::size_t i = begin; i < end && pieces[i].kind != Piece::End; ++i) {
    // A space goes only between two words. "java.util . List< String >" and
    // "java.util.List<String>" give the same text, and "final int" keeps its space.
    if (i > begin && pieces[i].kind == Piece::Word && pieces[i - 1].kind == Piece::Word) text += ' ';
    // Varargs is written as an array, so "String..." and "String[]" compare equal.
    text += pieces[i].text == "..." ? "[]" : pieces[i].text;
  }
  return text;
}

std::string SimpleName(const std::string& type) {
  // "java.util.List<String>" gives "List" and "Map.Entry" gives "Entry".
  const std::string raw = type.substr(0, type.find('<'));
  const std::size_t dot = raw.rfind('.');
  return dot == std::string::npos ? raw : raw.substr(dot + 1);
}

// The classes above (up) or below cls through the model's links, each once, cls's twins among
// classes counted with it.
class Hierarchy {
public:
  // When sub and base are given, Next treats a link from sub up to base as already made.
  explicit Hierarchy(const std::vector<CClass*>& classes, const CClass* sub = nullptr, const CClass* base = nullptr)
      : classes_(classes), pendingSub_(sub), pendingBase_(base) {}

  std::vector<const CClass*> Walk(const CClass& cls, bool up) const {
    // Breadth first; each class is added once, so a cycle of links ends the walk.
    std::vector<const CClass*> seen{&cls};
    AddTwins(seen, cls);
    // own counts cls and its twins, which are removed from the front at the end.
    const std::size_t own = seen.size();
    for (std::size_t i = 0; i < seen.size(); ++i)
      for (const CClass* next : Next(*seen[i], up))
        if (next != nullptr && !Holds(seen, *next)) {
          seen.push_back(next);
          // Each class reached brings its own twins, whose links are then followed as well.
          AddTwins(seen, *next);
        }
    // cls and its twins hold the method; the rule is between it and the others.
    seen.erase(seen.begin(), seen.begin() + static_cast<std::ptrdiff_t>(own));
    return seen;
  }
  bool Extends(const CClass& sub, const CClass& base) const {
    // A class extends itself, as it does in Java's subtype rule.
    if (IsSameClass(sub, base)) return true;
    for (const CClass* above : Walk(sub, true))
      if (IsSameClass(*above, base)) return true;
    return false;
  }
  const std::vector<CClass*>& Classes() const { return classes_; }
  const CClass* Named(const std::string& name, const std::vector<const CClass*>& near) const {
    // The classes near the method are searched first, so a name there wins over an equal name
    // elsewhere in the model.
    for (const CClass* c : near)
      if (c->GetNameText() == name) return c;
    for (const CClass* c : classes_)
      if (c != nullptr && c->GetNameText() == name) return c;
    return nullptr;
  }

private:
  // The links of cls, with the one about to be made.
  std::vector<const CClass*> Next(const CClass& cls, bool up) const {
    // The links are copied so the pending link can be added without touching the class.
    const std::vector<CClass*> linked = up ? cls.GetBaseClasses() : cls.GetSubclasses();
    std::vector<const CClass*> next(linked.begin(), linked.end());
    // Going up from the pending sub adds the pending base; going down from the pending base adds
    // the pending sub.
    if (pendingSub_ != nullptr && IsSameClass(cls, up ? *pendingSub_ : *pendingBase_))
      next.push_back(up ? pendingBase_ : pendingSub_);
    return next;
  }
  static bool Holds(const std::vector<const CClass*>& list, const CClass& cls) {
    return std::find(list.begin(), list.end(), &cls) != list.end();
  }
  void AddTwins(std::vector<const CClass*>& list, const CClass& cls) const {
    for (const CClass* c : IconsOfClassAmong(cls, classes_))
      if (!Holds(list, *c)) list.push_back(c);
  }
  const std::vector<CClass*>& classes_;
  const CClass* pendingSub_;
  const CClass* pendingBase_;
};

int AccessRank(uint16_t access) {
  // The ranks order access from widest to narrowest. An override may not rank lower: protected (2)
  // overriding public (3) is refused. Private and anything unknown rank 0.
  switch (access) {
    case kAccessPublic:
      return 3;
    case kAccessProtected:
      return 2;
    case kAccessPackage:
      return 1;
    default:
      return 0;
  }
}

// Whether name is a type parameter of one of the classes.
bool IsTypeVariable(const std::string& name, const std::vector<const CClass*>& classes) {
  for (const CClass* c : classes)
    for (const std::string& parameter : SplitParameters(c->GetTemplateParameters())) {
      std::vector<Piece> pieces;
      // The first word of each template parameter entry is the variable's name, so "T extends
      // Number" gives T.
      if (Split(parameter, pieces) && pieces.front().kind == Piece::Word && pieces.front().text == name) return true;
    }
  return false;
}

// The model class that a simple type name in from's file names: from itself, a class of its own
// package, or the one class of that name; none when classes of several other packages have it.
const CClass* ClassSeenFrom(const CClass& from, const std::string& name, const std::vector<CClass*>& classes) {
  // Lookup order: the class itself, then a class of its own package, then the one class of its
  // name in a single other package.
  if (from.GetNameText() == name) return &from;
  const std::string own = JavaPackageOf(from);
  for (const CClass* c : classes)
    if (c != nullptr && c->GetNameText() == name && SaysWhereItsClassIs(*c) && JavaPackageOf(*c) == own) return c;
  const std::set<std::string> packages =
      PackagesOfClassesNamed(classes, name, GetClassModelContext().GetProjectDirectory());
  // With no candidate package, or several, the name is taken as unresolved.
  if (packages.size() != 1) return nullptr;
  for (const CClass* c : classes)
    if (c != nullptr && c->GetNameText() == name && SaysWhereItsClassIs(*c) && JavaPackageOf(*c) == *packages.begin())
      return c;
  return nullptr;
}

// Whether Java takes the override's result type (in sub's file) for the overridden one's (in
// base's file).
bool ResultTypesAgree(const std::string& overriding, const std::string& overridden, const Hierarchy& hierarchy,
                      const std::vector<const CClass*>& near, const CClass& sub, const CClass& base) {
  std::vector<Piece> a, b;
  // A generic method's type or a text that is no type is more than this rule can read.
  if (!Split(WithoutDefault(overriding), a) || !Split(WithoutDefault(overridden), b)) return true;
  // A generic method's result type opens with '<', and then this check gives up.
  if (a.front().kind != Piece::Word || b.front().kind != Piece::Word) return true;
  std::string ta = Joined(a, 0, a.size()), tb = Joined(b, 0, b.size());
  // Equal texts can still differ when each is a simple name resolved in its own file's package.
  if (ta == tb) {
    // One simple name may name a class of each file's own package: then two classes.
    if (ta.find_first_of(".<[") != std::string::npos) return true;
    const CClass* ca = ClassSeenFrom(sub, ta, hierarchy.Classes());
    const CClass* cb = ClassSeenFrom(base, tb, hierarchy.Classes());
    // If either name is unresolved, the types are taken to agree. Otherwise the sub side's class
    // must extend the base side's.
    return ca == nullptr || cb == nullptr || hierarchy.Extends(*ca, *cb);
  }
  auto dims = [](std::string& t) {
    int n = 0;
    while (t.size() > 2 && t.compare(t.size() - 2, 2, "[]") == 0) t.resize(t.size() - 2), ++n;
    return n;
  };
  const int da = dims(ta), db = dims(tb);
  const auto primitive = [](const std::string& t) { return t == "void" || IsPrimitive(t); };
  const CClass* ma = hierarchy.Named(SimpleName(ta), near);
  const CClass* mb = hierarchy.Named(SimpleName(tb), near);
  // With different array depths, the side with no brackets is refused if it is primitive, void or
  // a model class. For example, "int[]" against "int" is refused, while a library type such as
  // Object against "Foo[]" is left to javac.
  if (da != db) {
    // An array is no model class and no primitive, nor is either of them an array.
    if ((da == 0 && (primitive(ta) || ma != nullptr)) || (db == 0 && (primitive(tb) || mb != nullptr))) return false;
    return true;
  }
  // Equal depths with different texts where either side is primitive or void cannot agree: "long"
  // against "int", or "void" against "int".
  if (primitive(ta) || primitive(tb)) return false;
  // Two types this model does not hold (library classes) are left to javac, as is a type variable;
  // a model class extends no library class but Object.
  if (ma == nullptr && mb == nullptr) return true;
  // Any reference type may replace Object.
  if (tb == "Object" || tb == "java.lang.Object") return true;
  if (IsTypeVariable(SimpleName(ta), near) || IsTypeVariable(SimpleName(tb), near)) return true;
  // A model class against a library class other than Object is refused. Two model classes agree
  // only along the hierarchy: "Dog" overriding "Animal" passes when Dog extends Animal, and the
  // reverse is refused.
  return ma != nullptr && mb != nullptr && hierarchy.Extends(*ma, *mb);
}

std::string Describe(const CClass& cls, const MethodShape& method) {
  // Gives text such as "Shape.area(double, int)", with parameter types only, for the messages.
  std::string text = cls.GetNameText() + "." + method.name + "(";
  const std::vector<std::string> types = ParameterTypesOf(method.parameters);
  for (std::size_t i = 0; i < types.size(); ++i) text += (i > 0 ? ", " : "") + types[i];
  return text + ")";
}

// The rule overriding (a method of sub) breaks with overridden (a method of base above it).
std::string CheckPair(const CClass& sub, const MethodShape& overriding, const CClass& base,
                      const MethodShape& overridden, const Hierarchy& hierarchy,
                      const std::vector<const CClass*>& near) {
  // Only methods of the same name can override one another.
  if (overriding.name != overridden.name) return std::string();
  const bool baseInterface = base.IsInterface();
  // Private methods are not inherited, nor are an interface's static ones, nor package methods
  // outside their package.
  if (overridden.access == kAccessPrivate || (baseInterface && overridden.isStatic)) return std::string();
  // A package-access method of a class cannot be overridden from another package. An interface's
  // methods are taken as public.
  if (!baseInterface && overridden.access == kAccessPackage && JavaPackageOf(sub) != JavaPackageOf(base))
    return std::string();
  // Parameter types must match exactly as joined texts, so a simple name and its qualified name
  // are taken as different methods.
  if (ParameterTypesOf(overriding.parameters) != ParameterTypesOf(overridden.parameters)) return std::string();
  const char* rule = nullptr;
  // An interface's methods are public unless private.
  const uint16_t subAccess = sub.IsInterface() && overriding.access != kAccessPrivate
                                 ? static_cast<uint16_t>(kAccessPublic)
                                 : overriding.access;
  const uint16_t baseAccess = baseInterface ? static_cast<uint16_t>(kAccessPublic) : overridden.access;
  // Only the first broken rule is reported, in this order: static against instance, final, weaker
  // access, result type.
  if (overriding.isStatic != overridden.isStatic)
    rule = kOverrideStatic;
  else if (overridden.isFinal && !baseInterface)
    rule = kOverrideFinal;
  else if (AccessRank(subAccess) < AccessRank(baseAccess))
    rule = kOverrideWeakerAccess;
  else if (!ResultTypesAgree(overriding.type, overridden.type, hierarchy, near, sub, base))
    rule = kOverrideReturnType;
  if (rule == nullptr) return std::string();
  // The message names the overriding method first.
  return std::string(rule) + ": " + Describe(sub, overriding) + " and " + Describe(base, overridden);
}

std::vector<MethodShape> ShapesOf(const CClass& cls) {
  std::vector<MethodShape> shapes;
  // Constructors, static initializers and unnamed methods are left out through ShapeOf.
  if (const FunctionArray* methods = cls.GetMethods())
    for (const Function* m : *methods)
      if (MethodShape shape; m != nullptr && ShapeOf(*m, shape)) shapes.push_back(shape);
  return shapes;
}

std::vector<const CClass*> Joined(std::vector<const CClass*> a, const std::vector<const CClass*>& b) {
  // a is taken by value, so the caller's vector is unchanged.
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

}  // namespace

bool ShapeOf(const Function& method, MethodShape& out) {
  // Only ordinary named methods can override or be overridden.
  if (IsConstructor(method) || IsStaticInitializer(method) || method.GetName() == nullptr) return false;
  out.name = method.GetName();
  out.parameters = method.GetParameters();
  out.type = method.GetType();
  out.access = method.GetAccess();
  out.isStatic = method.IsStatic();
  out.isFinal = method.GetModifierKind() == kModifierFinal;
  return true;
}

std::vector<std::string> ParameterTypesOf(const std::string& parameters) {
  std::vector<std::string> types;
  // Blank parameters give no types rather than one empty type.
  if (IsBlank(parameters)) return types;
  for (const std::string& part : SplitParameters(parameters)) {
    std::vector<Piece> pieces;
    if (!Split(part, pieces)) {
      // A part that cannot be split is kept as its trimmed text so comparisons can still proceed.
      types.push_back(Trimmed(part));
      continue;
    }
    std::size_t begin = 0;
    // Annotations and final say nothing of the type.
    for (;;) {
      if (pieces[begin].kind == Piece::Word && pieces[begin].text == "final") {
        ++begin;
      } else if (pieces[begin].text == "@") {
        // This skips '@' and the name after it, then each ".name", then an optional "()".
        begin += 2;
        while (begin + 1 < pieces.size() && pieces[begin].text == ".") begin += 2;
        if (begin < pieces.size() && pieces[begin].text == "()") ++begin;
      } else {
        break;
      }
      // The index is kept at or before End so the tests above never read past the vector.
      begin = std::min(begin, pieces.size() - 1);
    }
    // The name is the last word; brackets after it belong to the type.
    std::size_t name = pieces.size() - 1;
    while (name > begin && pieces[name - 1].kind != Piece::Word) --name;
    // With no word after the leading modifiers, everything from begin is taken as the type.
    if (name == begin) {
      types.push_back(Joined(pieces, begin, pieces.size()));
      continue;
    }
    --name;
    // The type is the pieces before the name plus the brackets after it. "int a[]" gives "int[]",
    // and "String... args" gives "String[]".
    types.push_back(Joined(pieces, begin, name) + Joined(pieces, name + 1, pieces.size()));
  }
  return types;
}

std::string CheckOverrides(const CClass& owner, const MethodShape& method, const std::vector<CClass*>& classes) {
  const Hierarchy hierarchy(classes);
  // Twins of owner are dropped by Walk, so neither list holds owner's own icons.
  const std::vector<const CClass*> above = hierarchy.Walk(owner, true), below = hierarchy.Walk(owner, false);
  // near holds owner, its ancestors and its descendants, where result-type names are looked up
  // first.
  const std::vector<const CClass*> near = Joined(Joined({&owner}, above), below);
  for (const CClass* base : above)
    for (const MethodShape& other : ShapesOf(*base))
      if (std::string rule = CheckPair(owner, method, *base, other, hierarchy, near); !rule.empty()) return rule;
  for (const CClass* sub : below)
    for (const MethodShape& other : ShapesOf(*sub))
      if (std::string rule = CheckPair(*sub, other, owner, method, hierarchy, near); !rule.empty()) return rule;
  return std::string();
}

std::string CheckBaseOverrides(const CClass& sub, const CClass& base, const std::vector<CClass*>& classes) {
  // Covariant result types may lean on the link about to be made; the walks from either side do not.
  const Hierarchy hierarchy(classes, &sub, &base), walls(classes);
  std::vector<const CClass*> below = walls.Walk(sub, false), above = walls.Walk(base, true);
  // sub and base are put at the front, since Walk leaves them out.
  below.insert(below.begin(), &sub);
  above.insert(above.begin(), &base);
  const std::vector<const CClass*> near = Joined(above, below);
  // Every method at or below sub is paired with every method at or above base. Sub's existing
  // ancestors are not part of this check.
  for (const CClass* lower : below)
    for (const MethodShape& method : ShapesOf(*lower))
      for (const CClass* upper : above)
        for (const MethodShape& other : ShapesOf(*upper))
          if (std::string rule = CheckPair(*lower, method, *upper, other, hierarchy, near); !rule.empty())
            return rule;
  return std::string();
}

}  // namespace JavaRules

// ---- Abstract methods a concrete class inherits ---------------------------------------------------

namespace JavaRules {
namespace {
// A method's signature as Java matches an override: its name and its parameters' types.
std::string SignatureKey(const std::string& name, const std::string& parameters) {
  // Ends with a comma after each type: "add(int a, String... b)" gives "add(int,String[],)", so
  // varargs and arrays share a key.
  std::string key = name + "(";
  for (const std::string& type : ParameterTypesOf(parameters)) key += type + ",";
  return key + ")";
}

// Whether the method, as its class's file has it, has no body: abstract in a class; in an
// interface one without static, private or default.
bool WrittenAbstract(const CClass& owner, const Function& m) {
  // Constructors and static methods always have bodies, so IsStatic is false in the call below.
  if (m.GetKind() == kKindConstructor || m.IsStatic()) return false;
  // In an interface the written form decides: a method is abstract unless private or default.
  if (owner.IsInterface()) return InterfaceFormOf(m.IsStatic(), m.GetAccess(), m.GetType()).modifierKind == kModifierAbstract;
  return m.GetModifierKind() == kModifierAbstract;
}

std::string KeyOf(const Function& m) {
  return SignatureKey(m.GetName() != nullptr ? m.GetName() : "", m.GetParameters() != nullptr ? m.GetParameters() : "");
}

// cls and every class it extends or implements, through the links of the diagram (extra: one base
// more, as a link being drawn would add).
std::vector<const CClass*> WithAncestors(const CClass& cls, const CClass* extra) {
  // cls comes first, then extra, then every base of every icon of each class, each once.
  std::vector<const CClass*> all{&cls};
  if (extra != nullptr) all.push_back(extra);
  // all grows while it is walked, so bases of bases, and of extra, are reached too.
  for (std::size_t i = 0; i < all.size(); ++i)
    for (const CClass* icon : IconsOfClass(*all[i]))
      for (CClass* base : icon->GetBaseClasses())
        if (std::find(all.begin(), all.end(), base) == all.end()) all.push_back(base);
  return all;
}

bool IsConcreteClass(const CClass& cls) {
  // Abstract classes and interfaces may leave abstract methods unimplemented.
  return !cls.IsInterface() && cls.GetModifierKind() != kModifierAbstract;
}

}  // namespace

std::string UnimplementedMethod(const CClass& cls, const CClass* extraBase) {
  const std::vector<const CClass*> all = WithAncestors(cls, extraBase);
  std::set<std::string> bodies;
  for (const CClass* c : all)
    if (const FunctionArray* methods = c->GetMethods())
      for (const Function* m : *methods)
        if (m != nullptr && !WrittenAbstract(*c, *m)) bodies.insert(KeyOf(*m));
  for (const CClass* c : all) {
    // cls's own abstract methods are left to CheckClassHeader.
    if (c == &cls) continue;
    if (const FunctionArray* methods = c->GetMethods())
      for (const Function* m : *methods)
        if (m != nullptr && WrittenAbstract(*c, *m) && bodies.count(KeyOf(*m)) == 0)
          return c->GetNameText() + "." + (m->GetName() != nullptr ? m->GetName() : "");
  }
  return std::string();
}

std::string CheckImplementsAbstract(const CClass& sub, const CClass& base) {
  // Only a concrete class must implement what it inherits.
  if (!IsConcreteClass(sub)) return std::string();
  // base is added as the link about to be made, so its abstract methods and its ancestors' count.
  const std::string missing = UnimplementedMethod(sub, &base);
  if (missing.empty()) return std::string();
  return std::string(kInheritsAbstractMethod) + sub.GetNameText() + " would not implement " + missing;
}

std::string CheckNewAbstractMethod(const CClass& owner, const std::string& name, const std::string& parameters) {
  const std::string key = SignatureKey(name, parameters);
  const std::vector<const CClass*> ownerIcons = IconsOfClass(owner);
  // below grows while walked: the owner's icons, then every subclass of every icon, each once.
  std::vector<const CClass*> below = ownerIcons;
  for (std::size_t i = 0; i < below.size(); ++i)
    for (const CClass* icon : IconsOfClass(*below[i]))
      for (CClass* sub : icon->GetSubclasses())
        if (std::find(below.begin(), below.end(), sub) == below.end()) below.push_back(sub);
  for (const CClass* sub : below) {
    // Owner's icons are skipped, as are abstract classes and interfaces below.
    if (std::find(ownerIcons.begin(), ownerIcons.end(), sub) != ownerIcons.end() || !IsConcreteClass(*sub)) continue;
    bool implemented = false;
    for (const CClass* c : WithAncestors(*sub, nullptr)) {
      // The owner's icons are skipped, so the new abstract method never counts as its own
      // implementation.
      if (std::find(ownerIcons.begin(), ownerIcons.end(), c) != ownerIcons.end()) continue;
      if (const FunctionArray* methods = c->GetMethods())
        for (const Function* m : *methods)
          if (m != nullptr && !WrittenAbstract(*c, *m) && KeyOf(*m) == key) implemented = true;
    }
    // The first concrete subclass without one is named.
    if (!implemented) return std::string(kSubclassLacksMethod) + sub->GetNameText();
  }
  return std::string();
}

}  // namespace JavaRules

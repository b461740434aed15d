// The grammar compiler: reads the description language and builds linked token specifications.
#include "codegen/grammar/GrammarSource.h"

#include <cctype>
#include <map>
#include <memory>

#include "codegen/grammar/GrammarIds.h"
#include "codegen/grammar/TokenSpec.h"
#include "codegen/source/WordTable.h"

using namespace grammar_ids;

namespace {

// Compiles grammar description text into linked TokenSpec trees. Scanner turns the text into
// words, numbers, quoted words and single punctuation marks, skipping blanks and # comments.
// Compiler reads one production at a time into a Production record with its Element list and stops
// at the first error. Build then gives every production an id, checks the ids, and turns each
// production into a sequence, choice or repeat spec whose parts are new leaf, word or reference
// specs. Names resolve to ids only in Build, so a production may be used before it is defined. A
// failed compile returns the error text and no specs. The first id handed to productions without
// one; ids given explicitly are skipped, so if 12100 is taken the first unnumbered production gets
// 12101.
constexpr int kFirstAutoId = 12100;

// A Next at the end of the input returns the default End kind with empty text and the current
// line.
struct Lexeme {
  enum Kind { Word, Number, Quoted, Punct, End } kind = End;
  std::string text;
  int line = 0;
};

class Scanner {
public:
  explicit Scanner(const std::string& s) : s_(s) {}

  // Blanks and comments may alternate any number of times, so the loop repeats until neither is in
  // front; newlines inside blanks advance the line count.
  Lexeme Next() {
    for (;;) {
      while (pos_ < s_.size() && std::isspace(static_cast<unsigned char>(s_[pos_]))) {
        if (s_[pos_] == '\n') ++line_;
        ++pos_;
      }
      if (pos_ < s_.size() && s_[pos_] == '#') {
        while (pos_ < s_.size() && s_[pos_] != '\n') ++pos_;
        continue;
      }
      break;
    }
    Lexeme l;
    l.line = line_;
    if (pos_ >= s_.size()) return l;
    char c = s_[pos_];
    // A word starts with a letter or underscore and goes on through letters, digits and
    // underscores; a number is digits only, so "12a" scans as the number 12 followed by the word
    // a.
    if (std::isalpha(static_cast<unsigned char>(c)) || c == '_') {
      size_t start = pos_;
      while (pos_ < s_.size() && (std::isalnum(static_cast<unsigned char>(s_[pos_])) || s_[pos_] == '_')) ++pos_;
      l.kind = Lexeme::Word;
      l.text = s_.substr(start, pos_ - start);
    } else if (std::isdigit(static_cast<unsigned char>(c))) {
      size_t start = pos_;
      while (pos_ < s_.size() && std::isdigit(static_cast<unsigned char>(s_[pos_]))) ++pos_;
      l.kind = Lexeme::Number;
      l.text = s_.substr(start, pos_ - start);
    } else if (c == '"') {
      // An unterminated quote runs to the end of the input; the closing quote is skipped only when
      // one was found.
      size_t start = ++pos_;
      // A word is quoted whole; the closing quote is the last quote before a blank or end.
      while (pos_ < s_.size() &&
             !(s_[pos_] == '"' && (pos_ + 1 >= s_.size() || std::isspace(static_cast<unsigned char>(s_[pos_ + 1])) ||
                                   s_[pos_ + 1] == '?' || s_[pos_ + 1] == ';')))
        ++pos_;
      l.kind = Lexeme::Quoted;
      l.text = s_.substr(start, pos_ - start);
      if (pos_ < s_.size()) ++pos_;
    } else {
      // Every other character is a one-character punctuation lexeme, so "=", ";", "|" and "?" each
      // come alone.
      l.kind = Lexeme::Punct;
      l.text = std::string(1, c);
      ++pos_;
    }
    return l;
  }

private:
  // Only a reference is kept: the source string must outlive the Scanner.
  const std::string& s_;
  size_t pos_ = 0;
  int line_ = 1;
};

// One element of a production as written, before it becomes a TokenSpec; line is kept to report an
// undefined reference where it was used.
struct Element {
  enum Kind { Ref, Word, Leaf } kind = Ref;
  std::string name;  // Ref
  int id = 0;        // Word: 272, Leaf: type id
  int value = 0;     // Word: index
  bool optional = false;
  int line = 0;
};

// kind is the keyword "seq", "choice" or "repeat"; id stays 0 until Build hands one out when none
// was given.
struct Production {
  std::string name;
  int id = 0;
  std::string kind;
  std::vector<Element> elements;  // seq elements, choice alternatives, repeat item
  bool hasSeparator = false;
  Element separator;
  int line = 0;
};

// ANY maps to the any-token production id 12000, not to a leaf type, so it builds a plain
// TokenSpec that takes any one token.
bool LeafKind(const std::string& word, int& id) {
  static const std::map<std::string, int> kinds = {{"IDENT", kIdentifierType},
                                                   {"STRING", kStringType},
                                                   {"INTEGER", kIntegerType},
                                                   {"REAL", kRealType},
                                                   {"ANY", kAnyToken}};
  auto it = kinds.find(word);
  if (it == kinds.end()) return false;
  id = it->second;
  return true;
}

class Compiler {
public:
  explicit Compiler(const std::string& source) : scanner_(source) {}

  // Builds only when every production parsed; the error text carries the line of the first
  // failure.
  CompiledGrammar Run() {
    CompiledGrammar out;
    Advance();
    while (cur_.kind != Lexeme::End && error_.empty()) ParseProduction();
    if (error_.empty()) Build(out);
    out.error = error_;
    return out;
  }

private:
  void Advance() { cur_ = scanner_.Next(); }
  // Only the first error is kept, with the line of the lexeme in front at that moment.
  void Fail(const std::string& what) {
    if (error_.empty()) error_ = "line " + std::to_string(cur_.line) + ": " + what;
  }
  bool IsPunct(const char* p) const { return cur_.kind == Lexeme::Punct && cur_.text == p; }

  // Reads "Name [id] = kind elements ;". A choice needs "|" before every alternative after the
  // first; a repetition takes one item and then at most one "sep" element.
  void ParseProduction() {
    Production prod;
    prod.line = cur_.line;
    if (cur_.kind != Lexeme::Word) return Fail("a production name expected");
    prod.name = cur_.text;
    Advance();
    if (cur_.kind == Lexeme::Number) {
      // Digits only; anything past the id range is a bad id, however long the number.
      long id = 0;
      for (char c : cur_.text) {
        id = id * 10 + (c - '0');
        if (id > 65535) break;
      }
      if (id <= 0 || id > 65535) return Fail("bad production id");
      prod.id = static_cast<int>(id);
      Advance();
    }
    if (!IsPunct("=")) return Fail("\"=\" expected after " + prod.name);
    Advance();
    if (cur_.kind != Lexeme::Word || (cur_.text != "seq" && cur_.text != "choice" && cur_.text != "repeat"))
      return Fail("seq, choice or repeat expected");
    prod.kind = cur_.text;
    Advance();
    while (error_.empty() && !IsPunct(";")) {
      if (cur_.kind == Lexeme::End) return Fail("\";\" expected");
      if (prod.kind == "choice" && !prod.elements.empty()) {
        if (!IsPunct("|")) return Fail("\"|\" expected between alternatives");
        Advance();
      }
      if (prod.kind == "repeat" && !prod.elements.empty()) {
        if (cur_.kind != Lexeme::Word || cur_.text != "sep" || prod.hasSeparator)
          return Fail("a repetition takes one item and one separator");
        Advance();
        prod.hasSeparator = true;
        prod.separator = ParseElement();
        continue;
      }
      prod.elements.push_back(ParseElement());
    }
    // Consumes the closing ";", or steps past the lexeme that failed; Run stops either way once
    // the error is set.
    Advance();
    if (!error_.empty()) return;
    if (prod.elements.empty()) return Fail(prod.name + " has no elements");
    if (prod.kind != "seq")
      for (const Element& e : prod.elements)
        if (e.optional) return Fail("only elements of a sequence can be optional");
    // byName_ maps each name to its index in productions_; a second definition of a name fails
    // rather than replacing the first.
    if (byName_.count(prod.name) != 0) return Fail(prod.name + " is defined twice");
    byName_[prod.name] = productions_.size();
    productions_.push_back(std::move(prod));
  }

  // A quoted word must be in the lexer's word table: it becomes a reserved-word element of type
  // 272 whose value is the word's index.
  Element ParseElement() {
    Element e;
    e.line = cur_.line;
    if (cur_.kind == Lexeme::Quoted) {
      int index = FindWord(cur_.text.c_str());
      if (index < 0) Fail("\"" + cur_.text + "\" is not in the word table");
      e.kind = Element::Word;
      e.id = kReservedType;
      e.value = index;
    } else if (cur_.kind == Lexeme::Word) {
      if (LeafKind(cur_.text, e.id)) {
        e.kind = Element::Leaf;
      } else {
        e.kind = Element::Ref;
        e.name = cur_.text;
      }
    } else {
      // The lexeme is not consumed, and the error that is now set stops the production loop.
      Fail("an element expected");
      return e;
    }
    Advance();
    if (IsPunct("?")) {
      e.optional = true;
      Advance();
    }
    return e;
  }

  // Each element occurrence gets its own new TokenSpec, so no part is shared between productions.
  // A reference carries the target production's id with the reference flag set. An undefined name
  // records the error and returns a placeholder, so every production's parts stay complete for
  // freeing.
  TokenSpec* MakeElement(const Element& e) {
    if (e.kind == Element::Word)
      return new TokenSpec(static_cast<uint16_t>(e.id), static_cast<uint32_t>(e.value), e.optional, false);
    if (e.kind == Element::Leaf) return new TokenSpec(static_cast<uint16_t>(e.id), 0, e.optional, false);
    auto it = byName_.find(e.name);
    if (it == byName_.end()) {
      if (error_.empty()) error_ = "line " + std::to_string(e.line) + ": " + e.name + " is not defined";
      return new TokenSpec(0, 0, false, false);
    }
    return new TokenSpec(static_cast<uint16_t>(productions_[it->second].id), 0, e.optional, true);
  }

  // First pass: used maps each explicit id to the name of the last production that gave it. Second
  // pass: a production whose id maps to another name fails. For "A 12010" and "B 12010",
  // used[12010] is "B", so A's line reports "id 12010 is used twice". Auto ids skip every explicit
  // id and are recorded as they are handed out.
  void Build(CompiledGrammar& out) {
    std::map<int, std::string> used;
    int next = kFirstAutoId;
    for (Production& prod : productions_)
      if (prod.id != 0) used[prod.id] = prod.name;
    for (Production& prod : productions_) {
      if (prod.id == 0) {
        while (used.count(next) != 0) ++next;
        prod.id = next++;
      } else if (used[prod.id] != prod.name) {
        error_ = "line " + std::to_string(prod.line) + ": id " + std::to_string(prod.id) + " is used twice";
        return;
      }
      used[prod.id] = prod.name;
      // Composite tokens carry their production id as type, so an id of 272 or from 15000 to 15010
      // would pass for a leaf's; the readers reject such ids too.
      if (prod.id == kReservedType || (prod.id >= 15000 && prod.id <= kSpecType)) {
        error_ = "line " + std::to_string(prod.line) + ": " + prod.name + " has a token type id";
        return;
      }
    }
    // Every production has at least one element; a repetition has exactly one, so parts[0] is its
    // item.
    for (const Production& prod : productions_) {
      auto id = static_cast<uint16_t>(prod.id);
      std::vector<TokenSpec*> parts;
      for (const Element& e : prod.elements) parts.push_back(MakeElement(e));
      TokenSpec* spec = nullptr;
      if (prod.kind == "seq") {
        spec = new TokenSequenceSpec(id, std::move(parts));
      } else if (prod.kind == "choice") {
        spec = new TokenChoiceSpec(id, std::move(parts));
      } else {
        TokenSpec* separator = prod.hasSeparator ? MakeElement(prod.separator) : nullptr;
        spec = new RepeatTokensSpec(id, parts[0], separator);
      }
      out.specs.push_back(spec);
      out.names.emplace_back(prod.name, prod.id);
    }
    // Here the only errors left are undefined references from MakeElement; names is cleared too,
    // so a failed compile hands back only the error.
    if (!error_.empty()) {
      // Free what was built: each spec with the parts only it holds.
      for (TokenSpec* spec : out.specs) {
        std::vector<TokenSpec*> parts;
        spec->CollectParts(parts);
        for (TokenSpec* part : parts) delete part;
        delete spec;
      }
      out.specs.clear();
      out.names.clear();
    }
  }

  Scanner scanner_;
  Lexeme cur_;
  std::string error_;
  std::vector<Production> productions_;
  std::map<std::string, size_t> byName_;
};

}  // namespace

// The Compiler is a temporary and its Scanner refers to source, which lives until the call
// returns.
CompiledGrammar CompileGrammar(const std::string& source) { return Compiler(source).Run(); }

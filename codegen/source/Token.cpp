// The leaf tokens: their source forms and how they match one another.
#include "codegen/source/Token.h"

#include <ostream>

#include "codegen/source/WordTable.h"

// A leaf has no children, so Accept calls Visit once and ignores its result; only composite tokens
// act on a non-zero return.
void Token::Accept(Beaver& visitor) { visitor.Visit(this); }

void Token::Dump(std::ostream& out) const { out << "Abstract token\n"; }

void Identifier::Dump(std::ostream& out) const { out << text_; }

bool Identifier::Matches(const Token* other) const {
  // A null or non-Identifier other makes the dynamic_cast yield null, so the match is false. Any
  // class derived from Identifier with equal text also matches.
  auto* id = dynamic_cast<const Identifier*>(other);
  return id && id->text_ == text_;
}

void Literal::Dump(std::ostream& out) const { out << text_; }

// The flag only changes the form: a character literal with text A is written as 'A', an integer as
// its bare text.
void LiteralInteger::Dump(std::ostream& out) const {
  if (character_)
    out << '\'' << Text() << '\'';
  else
    out << Text();
}

bool LiteralInteger::Matches(const Token* other) const {
  // Only the values are compared, not the text or the character flag. So "0x10" and "16" match,
  // and the character 'A' matches the integer 65 when both carry the value 65.
  auto* lit = dynamic_cast<const LiteralInteger*>(other);
  return lit && lit->value_ == value_;
}

bool LiteralReal::Matches(const Token* other) const {
  // The doubles are compared with ==, so a NaN value never matches, not even itself.
  auto* lit = dynamic_cast<const LiteralReal*>(other);
  return lit && lit->value_ == value_;
}

void LiteralString::Dump(std::ostream& out) const { out << '"' << Text() << '"'; }

bool LiteralString::Matches(const Token* other) const {
  auto* lit = dynamic_cast<const LiteralString*>(other);
  // A marker and a plain string with the same text do not match.
  return lit && lit->marker_ == marker_ && lit->Text() == Text();
}

// An index outside the word table dumps as an empty spelling.
void Reserved::Dump(std::ostream& out) const { out << WordSpelling(index_); }

bool Reserved::Matches(const Token* other) const {
  // AsReserved checks the exact type and returns null for a null other, so no cast through the
  // hierarchy is needed.
  const Reserved* word = AsReserved(other);
  return word && word->index_ == index_;
}

// Token: the tokens the lexer hands out (reserved words, identifiers, literals) and the
// Beaver visitor interface over token trees; composite tokens derive from Token elsewhere.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <string>
#include <typeinfo>
#include <utility>

#include "codegen/source/TokenPool.h"

class Token;

// Visitor of token trees. A non-zero result of Visit asks a composite token to visit its
// children next.
class Beaver {
public:
  virtual int Visit(Token* token) = 0;
  virtual ~Beaver() = default;
};

class Token {
public:
  static constexpr int kType = 15000;

  Token() = default;
  Token(const Token&) = delete;
  Token& operator=(const Token&) = delete;
  virtual ~Token() = default;

  // Every token, of whatever class, lives in the token pool.
  static void* operator new(std::size_t bytes) { return token_pool::Allocate(bytes); }
  static void operator delete(void* p, std::size_t bytes) noexcept { token_pool::Release(p, bytes); }

  // Set once the token has been handed to the grammar action, so it never runs twice.
  void MarkReduced() { reduced_ = -1; }
  bool IsReduced() const { return reduced_ != 0; }
  // Where the grammar engine keeps the token's start key (see StartSet) once worked out; a
  // token's kind never changes. kNoKey until then.
  static constexpr int16_t kNoKey = -2;
  int StartKey() const { return startKey_; }
  void SetStartKey(int key) const { startKey_ = static_cast<int16_t>(key); }
  // Calls the visitor with this token; composite tokens go on to their children.
  virtual void Accept(Beaver& visitor);
  // True for the grammar's composite tokens: visitors ask it of every token of a tree, so it is
  // a plain virtual call rather than a cast.
  virtual bool IsComposite() const { return false; }
  virtual int GetType() const { return kType; }
  virtual const char* GetClassName() const { return "Token"; }
  // Writes the token's source form.
  virtual void Dump(std::ostream& out) const;
  // Equality of two tokens as the pattern search and the grammar see it.
  virtual bool Matches(const Token* other) const = 0;

private:
  int16_t reduced_ = 0;
  mutable int16_t startKey_ = kNoKey;
};

class Identifier : public Token {
public:
  static constexpr int kType = 15001;

  explicit Identifier(std::string text) : text_(std::move(text)) {}

  int GetType() const override { return kType; }
  const char* GetClassName() const override { return "Identifier"; }
  void Dump(std::ostream& out) const override;
  // True for an Identifier with the same text (case-sensitive).
  bool Matches(const Token* other) const override;
  virtual const char* GetText() const { return text_.c_str(); }
  const std::string& Text() const { return text_; }

private:
  std::string text_;
};

class Literal : public Token {
public:
  static constexpr int kType = 15002;

  explicit Literal(std::string text) : text_(std::move(text)) {}

  int GetType() const override { return kType; }
  const char* GetClassName() const override { return "Literal"; }
  void Dump(std::ostream& out) const override;
  bool Matches(const Token*) const override { return false; }
  // The literal as written in the source (a string's text without its quotes).
  virtual const char* GetText() const { return text_.c_str(); }
  const std::string& Text() const { return text_; }

private:
  std::string text_;
};

class LiteralNumeric : public Literal {
public:
  static constexpr int kType = 15004;

  using Literal::Literal;

  int GetType() const override { return kType; }
  const char* GetClassName() const override { return "LiteralNumeric"; }
};

// An integer literal, or a character literal (character flag set) with its value.
class LiteralInteger : public LiteralNumeric {
public:
  static constexpr int kType = 15003;

  LiteralInteger(int32_t value, std::string text, bool isCharacter = false)
      : LiteralNumeric(std::move(text)), value_(value), character_(isCharacter ? 1 : 0) {}

  int GetType() const override { return kType; }
  const char* GetClassName() const override { return "LiteralInteger"; }
  // The text, between single quotes for a character literal.
  void Dump(std::ostream& out) const override;
  // True for a LiteralInteger with the same value.
  bool Matches(const Token* other) const override;
  virtual int32_t GetValue() const { return value_; }
  bool IsCharacter() const { return character_ != 0; }

private:
  int32_t value_;
  uint8_t character_;
};

class LiteralReal : public LiteralNumeric {
public:
  static constexpr int kType = 15005;

  LiteralReal(double value, std::string text) : LiteralNumeric(std::move(text)), value_(value) {}

  int GetType() const override { return kType; }
  const char* GetClassName() const override { return "LiteralReal"; }
  // True for a LiteralReal with an equal value.
  bool Matches(const Token* other) const override;
  virtual double GetValue() const { return value_; }

private:
  double value_;
};

// A string literal, or (marker flag set) a section marker "// -[name]-" carrying its name.
class LiteralString : public Literal {
public:
  static constexpr int kType = 15006;

  LiteralString(std::string text, bool isMarker) : Literal(std::move(text)), marker_(isMarker ? 1 : 0) {}

  int GetType() const override { return kType; }
  const char* GetClassName() const override { return "LiteralString"; }
  // The text between double quotes.
  void Dump(std::ostream& out) const override;
  // True for a LiteralString with the same text and the same marker flag.
  bool Matches(const Token* other) const override;
  virtual bool IsMarker() const { return marker_ != 0; }
  const char* GetText() const override { return Literal::GetText(); }

private:
  int marker_;
};

// A word of the lexer's word table (see WordTable.h), carried by its index.
class Reserved final : public Token {
public:
  static constexpr int kType = 272;

  explicit Reserved(int index) : index_(index) {}

  int GetType() const override { return kType; }
  const char* GetClassName() const override { return "Reserved"; }
  // The word's spelling.
  void Dump(std::ostream& out) const override;
  // True for a Reserved with the same index.
  bool Matches(const Token* other) const override;
  virtual int GetIndex() const { return index_; }

private:
  int index_;
};

// The token as a Reserved, or null: Reserved is final, so its exact type says it without a cast
// through the hierarchy (asked of every token of a declaration).
inline const Reserved* AsReserved(const Token* t) {
  return t != nullptr && typeid(*t) == typeid(Reserved) ? static_cast<const Reserved*>(t) : nullptr;
}

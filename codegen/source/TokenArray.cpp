// TokenArray and TokenizeText.
#include "codegen/source/TokenArray.h"

#include "codegen/source/SourceAccess.h"
#include "codegen/source/Token.h"

// The array starts with a single null slot, the terminator. On an empty array At(0) therefore
// returns the address of that null.
TokenArray::TokenArray() : slots_(1, nullptr) {}

TokenArray::~TokenArray() { Clear(); }

Token* TokenArray::Add(std::unique_ptr<Token> token) {
  if (!token) return nullptr;
  // The slot is pushed before the token is released. If the growth throws, the unique_ptr still
  // owns the token. Then the old terminator takes the token, for example [a,b,null] becomes
  // [a,b,c,null].
  slots_.push_back(nullptr);  // may throw: the token is still held by the caller's pointer
  slots_[slots_.size() - 2] = token.release();
  ++count_;
  return slots_[slots_.size() - 2];
}

Token** TokenArray::At(int i) {
  // Here i == count_ is allowed, because that slot is the ending null.
  if (i < 0 || i > count_) return nullptr;
  return &slots_[static_cast<size_t>(i)];
}

Token* TokenArray::Get(int i) const {
  if (i < 0 || i >= count_) return nullptr;
  return slots_[static_cast<size_t>(i)];
}

void TokenArray::Clear() {
  for (int i = 0; i < count_; ++i) delete slots_[static_cast<size_t>(i)];
  // After Clear the array is back to its starting state: one null slot and a count of 0.
  slots_.assign(1, nullptr);
  count_ = 0;
}

std::unique_ptr<TokenArray> TokenizeText(std::string_view text) {
  auto tokens = std::make_unique<TokenArray>();
  // The lexer gets no output, and NextToken returning null ends the loop.
  auto lexer = SourceAccess::FromText(std::string(text), nullptr);
  while (auto token = lexer->NextToken()) tokens->Add(std::move(token));
  return tokens;
}

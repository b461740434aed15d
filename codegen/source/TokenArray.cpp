// TokenArray and TokenizeText.
#include "codegen/source/TokenArray.h"

#include "codegen/source/SourceAccess.h"
#include "codegen/source/Token.h"

TokenArray::TokenArray() : slots_(1, nullptr) {}

TokenArray::~TokenArray() { Clear(); }

Token* TokenArray::Add(Token* token) {
  if (!token) return nullptr;
  slots_.back() = token;
  slots_.push_back(nullptr);
  ++count_;
  return token;
}

Token** TokenArray::At(int i) {
  if (i < 0 || i > count_) return nullptr;
  return &slots_[static_cast<size_t>(i)];
}

Token* TokenArray::Get(int i) const {
  if (i < 0 || i >= count_) return nullptr;
  return slots_[static_cast<size_t>(i)];
}

void TokenArray::Clear() {
  for (int i = 0; i < count_; ++i) delete slots_[static_cast<size_t>(i)];
  slots_.assign(1, nullptr);
  count_ = 0;
}

std::unique_ptr<TokenArray> TokenizeText(std::string_view text) {
  auto tokens = std::make_unique<TokenArray>();
  auto lexer = SourceAccess::FromText(std::string(text), nullptr);
  while (Token* token = lexer->NextToken()) tokens->Add(token);
  return tokens;
}

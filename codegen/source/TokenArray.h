// TokenArray: a short owned token sequence (a prototype, a marker pattern), kept with a null
// after the last token; TokenizeText turns a text into one.
#pragma once

#include <memory>
#include <string_view>
#include <vector>

class Token;

class TokenArray {
public:
  TokenArray();
  ~TokenArray();
  TokenArray(const TokenArray&) = delete;
  TokenArray& operator=(const TokenArray&) = delete;

  // Takes the token and returns it; null is refused (null returned, array unchanged).
  // The array grows as needed, so a long prototype is never cut short.
  Token* Add(std::unique_ptr<Token> token);
  // The address of slot i for 0 <= i <= Count() (slot Count() holds the ending null), else null.
  Token** At(int i);
  // Token i, or null at and past the end.
  Token* Get(int i) const;
  int Count() const { return count_; }
  // Deletes every token held.
  void Clear();

private:
  std::vector<Token*> slots_;  // count_ tokens followed by one null
  int count_ = 0;
};

// Every token of the text, read with a lexer without output (comments drop out).
std::unique_ptr<TokenArray> TokenizeText(std::string_view text);

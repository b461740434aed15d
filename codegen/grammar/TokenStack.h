// The token stack of one parse, the user keyword table, and where the stack's tokens come from.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class Token;
class SourceAccess;

// The tokens read so far and the composite tokens they were reduced to. Position p holds the
// token the matcher sees at p; the stack owns every token on it. It grows as needed.
class TokenStack {
public:
  static constexpr int kInitialCapacity = 4000;
  static constexpr int kInitialSlots = 16;

  TokenStack();
  ~TokenStack();
  TokenStack(const TokenStack&) = delete;
  TokenStack& operator=(const TokenStack&) = delete;

  // The token at position p, reading the next one from the source when p is just above the top;
  // null at end of input.
  Token* LookAt(int p) {
    if (p >= 0 && p <= top_) {
      if (Token* t = slots_[static_cast<size_t>(p)]) return t;
    }
    return LookAtSlow(p);
  }
  // As LookAt, without a report: null where LookAt would complain.
  Token* Peek(int p) {
    if (p >= 0 && p <= top_) return slots_[static_cast<size_t>(p)];
    return p == top_ + 1 ? LookAtSlow(p) : nullptr;
  }
  void Push(Token* token);
  // Replaces the count tokens from position p by the composite c (they are now its children);
  // the first reduction of c runs the grammar action.
  void Reduce(Token* c, int p, int count);

  int GetTop() const { return top_; }
  int32_t GetEpoch() const { return epoch_; }
  void AdvanceEpoch() { ++epoch_; }
  // True when t lies on the stack at p: a match that consumed input. A token that matched
  // nothing (a sequence of missing optional elements) is not on the stack.
  bool Occupies(const Token* t, int p) const { return p >= 0 && p <= top_ && slots_[static_cast<size_t>(p)] == t; }
  // Takes the token at p off the stack without deleting it (for the caller of a parse that
  // keeps the result); the slot becomes null.
  Token* Release(int p);

private:
  Token* LookAtSlow(int p);

  std::vector<Token*> slots_;
  int top_ = -1;
  int32_t epoch_ = 0;
  bool atEnd_ = false;
};

// Identifiers that the user declared as keywords. The system declares none, so every lookup
// fails and identifiers stay identifiers.
class NameTable {
public:
  static constexpr int kSlots = 3000;

  struct Entry {
    virtual ~Entry() = default;
    // True when the token is this entry's, with its value.
    virtual bool IsMine(const Token* token, int& value) const = 0;
  };

  NameTable() = default;
  ~NameTable();
  NameTable(const NameTable&) = delete;
  NameTable& operator=(const NameTable&) = delete;

  bool Find(const Token* token, int& value) const;
  // Takes the entry; false when every slot is taken.
  bool Add(Entry* entry);

private:
  std::vector<Entry*> entries_;
};

// The source of the stack's tokens: the lexer of the parse, or (tests, other readers) a function
// that hands out tokens and null at the end.
using TokenFeed = std::function<std::unique_ptr<Token>()>;

// One parse's token source, token stack and keyword table, current while the session lives;
// those of an enclosing session come back when it ends. The session owns the stack and the
// table; the lexer stays its caller's.
class ParseSession {
public:
  explicit ParseSession(SourceAccess* lexer);
  explicit ParseSession(TokenFeed feed);
  ~ParseSession();
  ParseSession(const ParseSession&) = delete;
  ParseSession& operator=(const ParseSession&) = delete;

  TokenStack& Stack() { return *stack_; }

private:
  struct Saved;
  std::unique_ptr<Saved> saved_;
  std::unique_ptr<TokenStack> stack_;
  std::unique_ptr<NameTable> names_;
};

namespace grammar_detail {
// The current session's stack, read at every step of the matcher, hence inline.
inline TokenStack* currentStack = nullptr;
}  // namespace grammar_detail

// Those of the current session (null outside a parse).
inline TokenStack* CurrentTokenStack() { return grammar_detail::currentStack; }
SourceAccess* CurrentLexer();
// The next token for the stack; identifiers are offered to the keyword table.
std::unique_ptr<Token> ReadToken();

// The brace-depth counter that the grammar actions keep and the any-token production reads.
uint16_t GetBraceDepth();
void SetBraceDepth(uint16_t depth);

// Back to the start: no parse session, no source, brace depth 0.
void ResetParseSession();

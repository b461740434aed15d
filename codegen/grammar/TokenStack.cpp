// The token stack, the user keyword table and the token source of the running parse.
#include "codegen/grammar/TokenStack.h"

#include <cstdio>

#include "codegen/grammar/CompositeToken.h"
#include "codegen/seams/GrammarReport.h"
#include "codegen/grammar/GrammarTable.h"
#include "codegen/source/SourceAccess.h"
#include "codegen/source/Token.h"

namespace {

struct ParseSource {
  TokenStack* stack = nullptr;
  NameTable* names = nullptr;
  SourceAccess* lexer = nullptr;
  TokenFeed feed;
  uint16_t braceDepth = 0;
};

// At namespace scope: the matcher asks for it at every step, and a function's static would
// test its guard each time.
ParseSource gSource;

ParseSource& Source() { return gSource; }

}  // namespace

// ---- TokenStack -------------------------------------------------------------------------------

// The slots start small and double as a deep parse needs them: a file's parse should not cost
// many times the file's size before it holds a token.
TokenStack::TokenStack() { slots_.assign(kInitialSlots, nullptr); }

TokenStack::~TokenStack() {
  for (int i = 0; i <= top_; ++i) delete slots_[static_cast<size_t>(i)];
}

Token* TokenStack::LookAtSlow(int p) {
  if (p < 0) return nullptr;
  if (p > top_ + 1) {
    GrammarReport(5, "LookAt too far ahead");
    return nullptr;
  }
  if (p <= top_ && slots_[static_cast<size_t>(p)] != nullptr) return slots_[static_cast<size_t>(p)];
  if (p != top_ + 1) {
    char text[80];
    std::snprintf(text, sizeof text, "bad LookAt request TS %d SP %d", top_, p);
    GrammarReport(5, text);
    return nullptr;
  }
  if (atEnd_) return nullptr;
  std::unique_ptr<Token> t = ReadToken();
  if (t == nullptr) {
    atEnd_ = true;
    return nullptr;
  }
  Push(t.get());  // the stack holds its tokens from here on
  return t.release();
}

void TokenStack::Push(Token* token) {
  if (token == nullptr) return;
  // Grows instead of dropping tokens: a dropped token would make the parse silently wrong.
  size_t next = static_cast<size_t>(top_ + 1);
  if (next >= slots_.size()) slots_.resize(slots_.size() * 2, nullptr);
  slots_[next] = token;
  top_ = static_cast<int>(next);
}

void TokenStack::Reduce(Token* c, int p, int count) {
  if (!c->IsReduced()) {
    c->MarkReduced();
    ++epoch_;
    if (GrammarTable* table = CurrentGrammarTable()) {
      table->DoAction(c, top_ - p - count + 1);
      // The stack below only moves pointers: the children it drops need not be alive.
      if (table->DropsChildrenAfterAction(c))
        if (c->IsComposite()) static_cast<CompositeToken*>(c)->DeleteChildren();
    }
  }
  if (count <= 0) return;
  if (p + count - 1 >= top_) {
    for (int i = 0; i < count && top_ >= 0; ++i) slots_[static_cast<size_t>(top_--)] = nullptr;
    ++top_;
    if (top_ != p) {
      GrammarReport(5, "ts != l");
      top_ = p;
    }
    slots_[static_cast<size_t>(p)] = c;
    return;
  }
  if (count == 1) {
    slots_[static_cast<size_t>(p)] = c;
    return;
  }
  int rest = top_ - (p + count - 1);
  for (int i = 0; i < rest; ++i) {
    size_t from = static_cast<size_t>(p + count + i);
    slots_[static_cast<size_t>(p + 1 + i)] = slots_[from];
    slots_[from] = nullptr;
  }
  int newTop = top_ - (count - 1);
  for (int i = newTop + 1; i <= top_; ++i) slots_[static_cast<size_t>(i)] = nullptr;
  top_ = newTop;
  slots_[static_cast<size_t>(p)] = c;
}

Token* TokenStack::Release(int p) {
  if (p < 0 || p > top_) return nullptr;
  Token* t = slots_[static_cast<size_t>(p)];
  slots_[static_cast<size_t>(p)] = nullptr;
  return t;
}

// ---- NameTable --------------------------------------------------------------------------------

NameTable::~NameTable() {
  for (Entry* entry : entries_) delete entry;
}

bool NameTable::Find(const Token* token, int& value) const {
  for (const Entry* entry : entries_)
    if (entry->IsMine(token, value)) return true;
  return false;
}

bool NameTable::Add(Entry* entry) {
  if (static_cast<int>(entries_.size()) >= kSlots) {
    delete entry;
    return false;
  }
  entries_.push_back(entry);
  return true;
}

// ---- The parse's token source -----------------------------------------------------------------

struct ParseSession::Saved {
  ParseSource source;
};

ParseSession::ParseSession(SourceAccess* lexer)
    : saved_(std::make_unique<Saved>(Saved{Source()})),
      stack_(std::make_unique<TokenStack>()),
      names_(std::make_unique<NameTable>()) {
  ParseSource& s = Source();
  s.stack = stack_.get();
  s.names = names_.get();
  s.lexer = lexer;
  s.feed = nullptr;
  grammar_detail::currentStack = s.stack;
}

ParseSession::ParseSession(TokenFeed feed) : ParseSession(static_cast<SourceAccess*>(nullptr)) {
  Source().feed = std::move(feed);
}

ParseSession::~ParseSession() {
  // The brace depth belongs to the grammar actions, not to the session.
  uint16_t depth = Source().braceDepth;
  Source() = std::move(saved_->source);
  Source().braceDepth = depth;
  grammar_detail::currentStack = Source().stack;
}

SourceAccess* CurrentLexer() { return Source().lexer; }

std::unique_ptr<Token> ReadToken() {
  std::unique_ptr<Token> t;
  if (Source().feed)
    t = Source().feed();
  else if (Source().lexer != nullptr)
    t = Source().lexer->NextToken();
  if (t == nullptr || t->GetType() != Identifier::kType || Source().names == nullptr) return t;
  int value = 0;
  if (!Source().names->Find(t.get(), value)) return t;
  return std::make_unique<NewKeyword>(value, static_cast<Identifier*>(t.get())->Text());
}

uint16_t GetBraceDepth() { return Source().braceDepth; }

void SetBraceDepth(uint16_t depth) { Source().braceDepth = depth; }

void ResetParseSession() {
  gSource = ParseSource{};
  grammar_detail::currentStack = nullptr;
}

// Composite tokens: visiting their children, diagnostics, ownership.
#include "codegen/grammar/CompositeToken.h"

#include <algorithm>
#include <ostream>

#include "codegen/seams/GrammarReport.h"

void CompositeToken::DumpName(std::ostream& out) const { out << "Id: " << productionId_; }

void CompositeToken::Dump(std::ostream& out) const { DumpName(out); }

TokenList::TokenList(int productionId, const std::vector<Token*>& children)
    : TokenList(productionId, children.data(), static_cast<int>(children.size())) {}

// With a count of zero or less the token keeps no list: children_ stays null and count_ stays 0,
// so begin() equals end() and no pool memory is taken. Otherwise the pointers are copied into a
// pool block of count pointers; for example, 3 children take 3 * sizeof(Token*) bytes, and the
// token then owns those children.
TokenList::TokenList(int productionId, Token* const* children, int count) : CompositeToken(productionId) {
  if (count <= 0) return;
  children_ = static_cast<Token**>(token_pool::Allocate(sizeof(Token*) * static_cast<size_t>(count)));
  std::copy(children, children + count, children_);
  count_ = count;
}

TokenList::~TokenList() { DeleteChildren(); }

void TokenList::DeleteChildren() {
  for (int i = 0; i < count_; ++i) delete children_[i];
  // Release is given the same size that Allocate was given, so count_ is cleared only after the
  // block is freed.
  if (children_ != nullptr) token_pool::Release(children_, sizeof(Token*) * static_cast<size_t>(count_));
  children_ = nullptr;
  count_ = 0;
}

Token* TokenList::GetChild(int i) const {
  if (i < 0 || i >= GetCount()) return nullptr;
  return children_[i];
}

void TokenList::DumpChildren(std::ostream& out) const {
  DumpName(out);
  for (Token* child : *this) {
    if (child == nullptr) continue;
    child->Dump(out);
    out << ' ';
  }
}

void TokenSequence::Accept(Beaver& visitor) {
  // A zero from Visit skips the children, and null slots left by missing optional elements are
  // passed over.
  if (visitor.Visit(this) == 0) return;
  for (Token* child : *this)
    if (child != nullptr) child->Accept(visitor);
}

void TokenSequence::Dump(std::ostream& out) const {
  out << "Seq ";
  DumpChildren(out);
}

TokenChoice::~TokenChoice() { delete child_; }

void TokenChoice::DeleteChildren() {
  delete child_;
  child_ = nullptr;
}

void TokenChoice::Accept(Beaver& visitor) {
  if (visitor.Visit(this) != 0 && child_ != nullptr) child_->Accept(visitor);
}

void TokenChoice::Dump(std::ostream& out) const {
  out << "TokChoice: ";
  DumpName(out);
  if (child_ != nullptr) child_->Dump(out);
}

void RepeatTokens::Accept(Beaver& visitor) {
  if (visitor.Visit(this) == 0) return;
  for (Token* child : *this) {
    if (child == nullptr) {
      // A null item in a repetition is reported at level 5 and skipped, whereas a sequence skips
      // its null slots without a report.
      GrammarReport(5, "NLRP");
      continue;
    }
    child->Accept(visitor);
  }
}

void RepeatTokens::Dump(std::ostream& out) const {
  out << "RepTok: ";
  DumpChildren(out);
}

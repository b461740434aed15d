// Composite tokens: visiting their children, diagnostics, ownership.
#include "codegen/grammar/CompositeToken.h"

#include <ostream>

#include "codegen/grammar/GrammarReport.h"

void CompositeToken::DumpName(std::ostream& out) const { out << "Id: " << productionId_; }

void CompositeToken::Dump(std::ostream& out) const { DumpName(out); }

TokenSequence::TokenSequence(int productionId, std::vector<Token*> children)
    : CompositeToken(productionId), children_(std::move(children)) {}

TokenSequence::~TokenSequence() {
  for (Token* child : children_) delete child;
}

Token* TokenSequence::GetChild(int i) const {
  if (i < 0 || i >= GetCount()) return nullptr;
  return children_[static_cast<size_t>(i)];
}

void TokenSequence::Accept(Beaver& visitor) {
  if (visitor.Visit(this) == 0) return;
  for (Token* child : children_)
    if (child != nullptr) child->Accept(visitor);
}

void TokenSequence::Dump(std::ostream& out) const {
  out << "Seq ";
  DumpName(out);
  for (Token* child : children_) {
    if (child == nullptr) continue;
    child->Dump(out);
    out << ' ';
  }
}

TokenChoice::~TokenChoice() { delete child_; }

void TokenChoice::Accept(Beaver& visitor) {
  if (visitor.Visit(this) != 0 && child_ != nullptr) child_->Accept(visitor);
}

void TokenChoice::Dump(std::ostream& out) const {
  out << "TokChoice: ";
  DumpName(out);
  if (child_ != nullptr) child_->Dump(out);
}

RepeatTokens::RepeatTokens(int productionId, std::vector<Token*> children)
    : CompositeToken(productionId), children_(std::move(children)) {}

RepeatTokens::~RepeatTokens() {
  for (Token* child : children_) delete child;
}

Token* RepeatTokens::GetChild(int i) const {
  if (i < 0 || i >= GetCount()) return nullptr;
  return children_[static_cast<size_t>(i)];
}

void RepeatTokens::Accept(Beaver& visitor) {
  if (visitor.Visit(this) == 0) return;
  for (Token* child : children_) {
    if (child == nullptr) {
      GrammarReport(5, "NLRP");
      continue;
    }
    child->Accept(visitor);
  }
}

void RepeatTokens::Dump(std::ostream& out) const {
  out << "RepTok: ";
  DumpName(out);
  for (Token* child : children_) {
    if (child == nullptr) continue;
    child->Dump(out);
    out << ' ';
  }
}

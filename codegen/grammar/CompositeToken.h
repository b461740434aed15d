// Composite tokens: what the grammar engine reduces matched tokens into. Each owns its
// children and deletes them with itself.
#pragma once

#include <string>
#include <vector>

#include "codegen/source/Token.h"

class CompositeToken : public Token {
public:
  explicit CompositeToken(int productionId) : productionId_(productionId) {}

  int GetType() const override { return productionId_; }
  const char* GetClassName() const override { return "CompositeToken"; }
  // The production's name ("Id: %d").
  void Dump(std::ostream& out) const override;
  // Composite tokens are never equal to anything.
  bool Matches(const Token*) const override { return false; }
  virtual int GetProductionId() const { return productionId_; }

protected:
  void DumpName(std::ostream& out) const;

private:
  int productionId_;
};

// A composite token that owns a list of children (a sequence's slots or a repetition's items).
class TokenList : public CompositeToken {
public:
  TokenList(int productionId, std::vector<Token*> children);
  ~TokenList() override;

  virtual Token* const* GetChildren() const { return children_.data(); }
  int GetCount() const { return static_cast<int>(children_.size()); }
  // Child i, or null when it is missing or i is out of range.
  Token* GetChild(int i) const;

protected:
  void DumpChildren(std::ostream& out) const;

  std::vector<Token*> children_;
};

class TokenSequence : public TokenList {
public:
  // One slot per element of the sequence; a missing optional element leaves its slot null.
  TokenSequence(int productionId, std::vector<Token*> children) : TokenList(productionId, std::move(children)) {}

  const char* GetClassName() const override { return "TokenSequence"; }
  void Accept(Beaver& visitor) override;
  void Dump(std::ostream& out) const override;
};

class TokenChoice : public CompositeToken {
public:
  TokenChoice(int productionId, Token* child) : CompositeToken(productionId), child_(child) {}
  ~TokenChoice() override;

  const char* GetClassName() const override { return "TokenChoice"; }
  void Accept(Beaver& visitor) override;
  void Dump(std::ostream& out) const override;
  virtual Token* GetChild() const { return child_; }

private:
  Token* child_;
};

class RepeatTokens : public TokenList {
public:
  RepeatTokens(int productionId, std::vector<Token*> children) : TokenList(productionId, std::move(children)) {}

  const char* GetClassName() const override { return "RepeatTokens"; }
  void Accept(Beaver& visitor) override;
  void Dump(std::ostream& out) const override;
};

// A user keyword: an identifier that the keyword table claimed (the system defines none).
class NewKeyword : public CompositeToken {
public:
  NewKeyword(int type, std::string text) : CompositeToken(type), text_(std::move(text)) {}

  const char* GetClassName() const override { return "NewKeyword"; }
  virtual const char* GetText() const { return text_.c_str(); }

private:
  std::string text_;
};

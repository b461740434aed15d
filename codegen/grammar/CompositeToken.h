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
  bool IsComposite() const override { return true; }
  // The production's name ("Id: %d").
  void Dump(std::ostream& out) const override;
  // Composite tokens are never equal to anything.
  bool Matches(const Token*) const override { return false; }
  virtual int GetProductionId() const { return productionId_; }
  // Deletes the children (the token stays, childless): for a parse whose actions took what they
  // needed from them.
  virtual void DeleteChildren() {}

protected:
  void DumpName(std::ostream& out) const;

private:
  int productionId_;
};

// A composite token that owns a list of children (a sequence's slots or a repetition's items).
// The list lives in the token pool with the token.
class TokenList : public CompositeToken {
public:
  TokenList(int productionId, const std::vector<Token*>& children);
  TokenList(int productionId, Token* const* children, int count);
  ~TokenList() override;

  virtual Token* const* GetChildren() const { return children_; }
  int GetCount() const { return count_; }
  // Child i, or null when it is missing or i is out of range.
  Token* GetChild(int i) const;
  Token* const* begin() const { return children_; }
  Token* const* end() const { return children_ + count_; }
  void DeleteChildren() override;

protected:
  void DumpChildren(std::ostream& out) const;

  Token** children_ = nullptr;
  int count_ = 0;
};

class TokenSequence : public TokenList {
public:
  // One slot per element of the sequence; a missing optional element leaves its slot null.
  TokenSequence(int productionId, const std::vector<Token*>& children) : TokenList(productionId, children) {}
  TokenSequence(int productionId, Token* const* children, int count) : TokenList(productionId, children, count) {}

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
  void DeleteChildren() override;

private:
  Token* child_;
};

class RepeatTokens : public TokenList {
public:
  RepeatTokens(int productionId, const std::vector<Token*>& children) : TokenList(productionId, children) {}
  RepeatTokens(int productionId, Token* const* children, int count) : TokenList(productionId, children, count) {}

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

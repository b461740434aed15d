// Composite tokens: what the grammar engine reduces matched tokens into. Each owns its
// children and deletes them with itself.
#pragma once

#include <string>
#include <vector>

#include "codegen/grammar/Token.h"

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

class TokenSequence : public CompositeToken {
public:
  // One slot per element of the sequence; a missing optional element leaves its slot null.
  TokenSequence(int productionId, std::vector<Token*> children);
  ~TokenSequence() override;

  const char* GetClassName() const override { return "TokenSequence"; }
  void Accept(Beaver& visitor) override;
  void Dump(std::ostream& out) const override;
  virtual Token* const* GetChildren() const { return children_.data(); }
  int GetCount() const { return static_cast<int>(children_.size()); }
  // Child i, or null when it is missing or i is out of range.
  Token* GetChild(int i) const;

private:
  std::vector<Token*> children_;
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

class RepeatTokens : public CompositeToken {
public:
  RepeatTokens(int productionId, std::vector<Token*> children);
  ~RepeatTokens() override;

  const char* GetClassName() const override { return "RepeatTokens"; }
  void Accept(Beaver& visitor) override;
  void Dump(std::ostream& out) const override;
  virtual Token* const* GetChildren() const { return children_.data(); }
  int GetCount() const { return static_cast<int>(children_.size()); }
  Token* GetChild(int i) const;

private:
  std::vector<Token*> children_;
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

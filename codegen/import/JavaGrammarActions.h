// The Java grammar's actions for the source import: the grammar table whose DoAction turns the
// reduced declarations into classes, base links and members, and the visitors that capture a
// declaration's tokens and group marks.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "codegen/grammar/GrammarTable.h"
#include "codegen/grammar/JavaGrammarTable.h"
#include "codegen/source/Token.h"

// A declaration's text as it was written, with its tokens' places: the tokens a declaration
// visitor collected are found again in the text, so that the parts the model keeps as text
// (types, initial values, parameters, bodies) are taken as written, comments included.
class SourceText {
public:
  SourceText(std::string text, const std::vector<Token*>& collected);
  // True when every collected token was found.
  bool IsComplete() const { return complete_; }
  const std::string& Text() const { return text_; }
  // Where collected token i starts and ends, and where the token after it starts.
  std::size_t Begin(int collected) const;
  std::size_t End(int collected) const;
  std::size_t NextBegin(int collected) const;
  std::string Between(std::size_t from, std::size_t to) const;

private:
  struct Span {
    std::size_t begin, end;
  };
  std::string text_;
  std::vector<Span> spans_;  // of every token of the text
  std::vector<int> map_;
  bool complete_ = false;
};

class CClass;
// Takes from a class header as written what the model holds (access, abstract or final, type
// parameters) and keeps the rest for the writer (other modifiers, the extends, implements and
// permits clauses).
void ApplyClassHeaderText(CClass* cls, const std::string& header, bool isInterface);

// The Java grammar table of an import run.
class JavaImportGrammarTable : public JavaGrammarTable {
public:
  // The import wants the actions only: declarations are freed as they are read.
  JavaImportGrammarTable() { SetKeepTree(false); }
  void DoAction(Token* t, int rest) override;
};

// Walks an extends or implements clause: writes an import line for a qualified name and links
// each named type as a base.
class BaseBeaver : public Beaver {
public:
  int Visit(Token* token) override;

private:
  std::string prefix_;
};

// Collects a member declaration's tokens and group marks (token position, production id).
class FeatureDeclaration : public Beaver {
public:
  int Visit(Token* token) override;
  ~FeatureDeclaration() override = default;
  // The modifiers of tokens from..to-1 and the type text of the others.
  virtual void ParseModifiers(int from, int to);
  virtual void InsertGroup(int at, int position, int id);
  virtual bool CreateMembers(int unused, int rest) = 0;

  const std::string& GetTypeText() const { return typeText_; }
  const std::vector<Token*>& GetTokens() const { return tokens_; }

protected:
  // True when the composite token t is a group mark of this kind of declaration.
  virtual bool IsGroup(int type) const = 0;
  // Called for a group mark; answers what Visit answers.
  virtual int OnGroup(Token* t);
  // The tokens of from..to-1 joined: a blank before identifiers, literals and keywords, none
  // before operators and punctuation; commas at parenthesis depth 0 left out when asked.
  std::string JoinTokens(int from, int to, bool dropTopLevelCommas) const;
  std::string RunTogether(int from, int to, bool dropCommas) const;
  // The type text of tokens from..to-1 as written (annotations, type parameters and comments
  // kept), without the modifiers that the model holds.
  std::string VerbatimType(const SourceText& source, int from, int to) const;
  static bool IsModifierWord(const Token* t);
  // Sends the declaration's text to where the text around it goes.
  static void KeepUnmodelledText(const std::string& pending);
  int GroupEnd(std::size_t g) const;

  uint16_t access_ = 4;
  uint8_t finalOrConst_ = 0;
  uint16_t javaModifiers_ = 0;  // bit 0 synchronized, bit 1 native
  int classModifier_ = 0;       // 0 none, 1 abstract, 2 final
  uint8_t persistent_ = 1;
  uint8_t static_ = 0;
  std::string typeText_;
  std::vector<std::pair<int, int>> groups_;
  std::vector<Token*> tokens_;  // not owned: they belong to the reduced tree
};

class DataDeclaration : public FeatureDeclaration {
public:
  bool CreateMembers(int unused, int rest) override;

protected:
  bool IsGroup(int type) const override;
};

class FunctionDeclaration : public FeatureDeclaration {
public:
  bool CreateMembers(int unused, int rest) override;

protected:
  bool IsGroup(int type) const override;
  int OnGroup(Token* t) override;

private:
  bool hasBody_ = false;
  bool constructor_ = false;
  bool abstract_ = false;
};

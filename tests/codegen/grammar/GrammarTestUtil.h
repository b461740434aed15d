// Shared helpers of the grammar tests: a grammar table that records its actions, and one
// parse of a text with a given table.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "codegen/seams/CodegenServices.h"
#include "codegen/grammar/CompositeToken.h"
#include "codegen/seams/GrammarReport.h"
#include "codegen/grammar/JavaGrammarTable.h"
#include "codegen/grammar/TokenSpec.h"
#include "codegen/grammar/TokenStack.h"
#include "codegen/source/SourceAccess.h"

// Records every reduction it is told of (type and rest count), keeping the brace-depth
// bookkeeping of the Java grammar table.
class RecordingGrammarTable : public JavaGrammarTable {
public:
  struct Action {
    int type;
    int rest;
    Token* token;
    int braceDepth;  // when the action ran
  };
  void DoAction(Token* t, int rest) override {
    actions.push_back({t->GetType(), rest, t, GetBraceDepth()});
    JavaGrammarTable::DoAction(t, rest);
  }
  int Count(int type) const {
    int n = 0;
    for (const Action& a : actions) n += a.type == type ? 1 : 0;
    return n;
  }
  // Declarations reduced while a brace depth was left raised (it must be 0 between members).
  int RaisedDepthDeclarations() const {
    int n = 0;
    for (const Action& a : actions)
      if ((a.type == 12027 || a.type == 12035 || a.type == 12009 || a.type == 12014 || a.type == 12010 ||
           a.type == 12015) &&
          a.braceDepth != 0)
        ++n;
    return n;
  }
  std::vector<int> Types(int from, int to) const {
    std::vector<int> out;
    for (const Action& a : actions)
      if (a.type >= from && a.type <= to) out.push_back(a.type);
    return out;
  }
  std::vector<Action> actions;
};

// Collects the reports of the grammar engine for the test's lifetime.
class ReportCollector {
public:
  ReportCollector() {
    scoped_->grammarReporter = [this](int level, const std::string& text) { reports.emplace_back(level, text); };
  }

  bool Has(const std::string& text) const {
    for (const auto& r : reports)
      if (r.second == text) return true;
    return false;
  }
  std::vector<std::pair<int, std::string>> reports;

private:
  ScopedCodegenServices scoped_;
};

// One parse of text with the table (made current for the parse).
struct ParseRun {
  explicit ParseRun(GrammarTable& table, const std::string& text) {
    lexer = SourceAccess::FromText(text, nullptr);
    current.emplace(&table);
    session.emplace(lexer.get());
    tree = ParseCompilationUnit();
  }
  ~ParseRun() {
    tree.reset();
    session.reset();
    current.reset();
  }
  std::unique_ptr<SourceAccess> lexer;
  std::optional<CurrentGrammarScope> current;
  std::optional<ParseSession> session;
  std::unique_ptr<Token> tree;
};

// The source form of every leaf of a token tree, blank-separated.
std::string LeafText(Token* t);
// The first token of the tree with that type (depth first), or null.
Token* FindType(Token* t, int type);
// Every token of the tree with that type, outermost first, not looking inside a found one.
std::vector<Token*> FindAll(Token* t, int type);

// The Java grammar's table: the one grammar table of an import, loaded from javagram.dat,
// and the grammar actions run on the tokens it reduces.
#pragma once

#include "codegen/grammar/GrammarTable.h"

// The Java grammar: its actions. Here only the brace-depth bookkeeping that the any-token
// production relies on; the import's actions build on it.
class JavaGrammarTable : public GrammarTable {
public:
  static constexpr int kCapacity = 1000;

  JavaGrammarTable() : GrammarTable(kCapacity) {}
  void DoAction(Token* t, int rest) override;
  // With the tree not kept, each declaration's subtree (package or import line, class header and
  // end, member) is deleted once its action ran: for callers that want the actions, not the tree.
  bool DropsChildrenAfterAction(const Token* t) const override;
  void SetKeepTree(bool keep) { keepTree_ = keep; }
  // A whole declaration: a package or import line, a class or interface header or end, a member.
  static bool IsDeclaration(int tokenType);

private:
  bool keepTree_ = true;
};

// Makes the JavaGrammarTable, loads it and makes it current; UnloadGrammar deletes it (and no
// table is current then).
void LoadGrammar();
void UnloadGrammar();

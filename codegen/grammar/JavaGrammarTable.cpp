// The Java grammar's table and the one instance of it that an import loads.
#include "codegen/grammar/JavaGrammarTable.h"

#include "codegen/grammar/GrammarIds.h"
#include "codegen/grammar/Token.h"
#include "codegen/grammar/TokenStack.h"

using namespace grammar_ids;

namespace {

JavaGrammarTable*& Loaded() {
  static JavaGrammarTable* table = nullptr;
  return table;
}

}  // namespace

void JavaGrammarTable::DoAction(Token* t, int) {
  switch (t->GetType()) {
    case kBlockOpen:
    case kParameters:
      SetBraceDepth(static_cast<uint16_t>(GetBraceDepth() + 1));
      break;
    case kMethod:
    case kConstructor:
    case kStaticInitializer:
      SetBraceDepth(0);
      break;
    default:
      break;
  }
}

void LoadGrammar() {
  UnloadGrammar();
  Loaded() = new JavaGrammarTable();
  Loaded()->Load();
  SetCurrentGrammarTable(Loaded());
}

void UnloadGrammar() {
  delete Loaded();
  Loaded() = nullptr;
}


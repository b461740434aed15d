// The Java grammar's table and the one instance of it that an import loads.
#include "codegen/grammar/JavaGrammarTable.h"

#include "codegen/grammar/GrammarIds.h"
#include "codegen/grammar/TokenStack.h"
#include "codegen/source/Token.h"

using namespace grammar_ids;

namespace {

// Keeps the one JavaGrammarTable in a function-local static: LoadGrammar replaces it and makes it
// current, and UnloadGrammar clears the current pointer before deleting it. The actions keep the
// brace depth that the any-token match reads, and, when the tree is not kept, declaration subtrees
// are dropped after their action.
std::unique_ptr<JavaGrammarTable>& Loaded() {
  static std::unique_ptr<JavaGrammarTable> table;
  return table;
}

}  // namespace

// Block openers and parameter lists raise the depth; a finished method, constructor or static
// initializer sets it back to 0. At depth 0 the any-token also refuses ",", "(" and ")".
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

bool JavaGrammarTable::DropsChildrenAfterAction(const Token* t) const {
  return !keepTree_ && IsDeclaration(t->GetType());
}

bool JavaGrammarTable::IsDeclaration(int tokenType) {
  switch (tokenType) {
    case kHeaderItem:
    case kClassHeader:
    case kClassEnd:
    case kInterfaceHeader:
    case kInterfaceEnd:
    case kMethod:
    case kConstructor:
    case kStaticInitializer:
    case kField:
    case kOtherMember:
      return true;
    default:
      return false;
  }
}

// A load that fails is reported by Load, but the unloaded table is still made current: FindSpec
// then gives null, so ParseCompilationUnit returns null.
void LoadGrammar() {
  UnloadGrammar();
  Loaded() = std::make_unique<JavaGrammarTable>();
  Loaded()->Load();
  SetCurrentGrammarTable(Loaded().get());
}

void UnloadGrammar() {
  // The matcher must not go on working with a deleted table.
  if (Loaded() && CurrentGrammarTable() == Loaded().get()) SetCurrentGrammarTable(nullptr);
  Loaded().reset();
}

// The persistence-directives button's step after OK.
#include "app/dialogs/model/PersistenceButton.h"

#include "model/classmodel/ClassModelState.h"
#include "model/classmodel/PersistenceDirectives.h"

void AfterPersistenceDirectivesOk(PersistenceDirectivesProvider& provider) {
  PersistenceDirectives* directives = provider.GetPersistenceDirectives();
  // Directives left with no text at all are dropped by setting them to null; the change bit is
  // recorded either way.
  if (directives != nullptr && directives->IsEmpty()) provider.SetPersistenceDirectives(nullptr);
  AddMemberChangeFlags(kChangedPersistenceDirectives);
}

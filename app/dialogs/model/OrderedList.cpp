// Reordering a class's member list.
#include "app/dialogs/model/OrderedList.h"

#include "model/classmodel/CClass.h"
#include "model/classmodel/Data.h"
#include "model/util/ReportMessage.h"

// Only a persistent data member of a persistent class, when order is significant, gets the
// question; a method, a null member or one without an owner moves without asking.
bool MayReorderMember(Feature* member, bool isOrderSignificant) {
  auto* data = dynamic_cast<Data*>(member);
  CClass* owner = member != nullptr ? member->GetOwnerClass() : nullptr;
  if (data == nullptr || owner == nullptr || !owner->IsPersistent() || !data->GetPersistentFlag() ||
      !isOrderSignificant)
    return true;
  // Yes allows the move; No makes Reorder return false before anything is detached, so the list
  // keeps its order.
  return ShowMessageBox(kReorderQuestion, kReorderCaption, MbIcon::Question, MbButtons::YesNo) == MbAnswer::Yes;
}

void ReportAddFailed() { ReportMessage(kLevelError, "Add failed"); }

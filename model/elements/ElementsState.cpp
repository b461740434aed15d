// The diagram elements' program-wide state in one place.
#include "model/elements/ElementsState.h"

#include "model/elements/DragState.h"
#include "model/elements/IconManager.h"
#include "model/elements/LinkChain.h"

ElementsState& GetElementsState() {
  static ElementsState state;
  return state;
}

void ResetElementsState() {
  GetElementsState() = ElementsState{};
  GetDragState().Reset();
  ResetLinkHitState();
  GetSelection().ForgetAll();
}

// The diagram elements' program-wide state in one place.
#include "model/elements/ElementsState.h"

#include "model/elements/DragState.h"
#include "model/elements/IconManager.h"

ElementsState& GetElementsState() {
  static ElementsState state;
  return state;
}

void ResetElementsState() {
  GetElementsState() = ElementsState{};
  GetDragState().Reset();
  GetSelection().ForgetAll();
}

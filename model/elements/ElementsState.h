// Program-wide state of the diagram elements that is not a service: the echo guards of
// attaching and detaching, the icons being read, an association end's drag placement and the
// annotation's last hit. The drag state, the link hit and the selection keep their own accessors;
// ResetElementsState returns all of them to the start.
#pragma once

#include <cstdint>
#include <vector>

#include "model/elements/RectOps.h"

class Icon;

struct ElementsState {
  // Attach and Detach call the other side, which calls back; these stop the echo at depth 2.
  int attachDepth = 0;
  int detachDepth = 0;
  // Icons whose Read is running: a damaged file may name one of them as its own descendant.
  std::vector<const Icon*> readingIcons;
  // An association end's placement saved at the start of a drag and after each step.
  Rect anchorDragRect;
  uint8_t anchorDragSide = 0;
  // Set by Annotation::HitTest: true when the press was outside the resize strip.
  bool annotationMoveHit = true;
};

ElementsState& GetElementsState();

// Back to the start: the state above, the drag state, the link hit and an empty selection
// (the selected icons are forgotten, not touched: they may be gone).
void ResetElementsState();

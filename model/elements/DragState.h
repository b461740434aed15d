// The drag state that the slate and the icons share while the left mouse button is down,
// with the outlines shown as feedback. The slate paints the outlines in its paint handler.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "model/elements/RectOps.h"

class Icon;
class wxDC;

// A polyline in slate units; closed joins the last point to the first.
struct DragOutline {
  std::vector<Point> points;
  bool closed = true;

  Rect Bounds() const;
  static DragOutline FromRect(const Rect& r);
};

struct DragState {
  // 0 idle; 1 the left button went down on the slate; 2 the mouse has moved since.
  int buttonState = 0;
  // DragModes: 0 nothing, 1 move, 2 rubber band, 3 rubber band with Shift, 4 connect.
  int dragMode = 0;
  // The outlines shown for each dragged icon (null key: the slate's own, e.g. a rubber band).
  std::map<const Icon*, std::vector<DragOutline>> outlines;

  // Replaces the owner's outlines; the areas of the old and the new ones are repainted.
  void SetOutlines(const Icon* owner, std::vector<DragOutline> lines);
  void ClearOutlines(const Icon* owner);
  // The area the outlines of one owner cover, slate units; empty when none.
  Rect OutlineBounds(const Icon* owner) const;
  // Back to idle without outlines.
  void Reset();
};

DragState& GetDragState();

// Moves the icons by (dx, dy) as a drag of all of them would: the classes as the dragged
// selection (their links and ends follow), the rest by the same distance; the selection and the
// drag state are left idle.
void MoveAllAsOneDrag(const std::vector<Icon*>& icons, int32_t dx, int32_t dy);

// Draws every outline in the drag state with a thin dotted black pen.
void PaintDragOutlines(wxDC& dc);

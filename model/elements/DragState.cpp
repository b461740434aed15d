// The shared drag state and its outlines.
#include "model/elements/DragState.h"

#include "model/elements/Icon.h"
#include "model/elements/IconManager.h"
#include "model/elements/SlateWindow.h"

Rect DragOutline::Bounds() const {
  // An outline without points has a default Rect.
  if (points.empty()) return Rect{};
  Rect r{points[0].x, points[0].y, points[0].x, points[0].y};
  for (const Point& p : points) {
    if (p.x < r.left) r.left = p.x;
    if (p.y < r.top) r.top = p.y;
    if (p.x > r.right) r.right = p.x;
    if (p.y > r.bottom) r.bottom = p.y;
  }
  // Right and bottom are exclusive; the line drawn on them must be inside.
  r.right += 1;
  r.bottom += 1;
  return r;
}

DragOutline DragOutline::FromRect(const Rect& r) {
  // The corners run top-left, top-right, bottom-right, bottom-left.
  return DragOutline{{{r.left, r.top}, {r.right, r.top}, {r.right, r.bottom}, {r.left, r.bottom}}, true};
}

Rect DragState::OutlineBounds(const Icon* owner) const {
  auto it = outlines.find(owner);
  Rect r{};
  // An owner without outlines answers an empty Rect.
  if (it == outlines.end()) return r;
  for (const DragOutline& line : it->second) r = UnionRect(r, line.Bounds());
  return r;
}

void DragState::SetOutlines(const Icon* owner, std::vector<DragOutline> lines) {
  SlateWindow* window = owner != nullptr ? owner->GetWindow() : nullptr;
  // The old area is invalidated before the outlines are replaced and the new area after, so the
  // slate repaints both where they were and where they are now.
  InvalidateSlateArea(window, OutlineBounds(owner));
  outlines[owner] = std::move(lines);
  InvalidateSlateArea(window, OutlineBounds(owner));
}

void DragState::ClearOutlines(const Icon* owner) {
  auto it = outlines.find(owner);
  if (it == outlines.end()) return;
  SlateWindow* window = owner != nullptr ? owner->GetWindow() : nullptr;
  // Invalidation comes before the erase, because OutlineBounds needs the entry.
  InvalidateSlateArea(window, OutlineBounds(owner));
  outlines.erase(it);
}

void DragState::Reset() {
  buttonState = 0;
  dragMode = 0;
  outlines.clear();
}

DragState& GetDragState() {
  static DragState state;
  return state;
}

void MoveAllAsOneDrag(const std::vector<Icon*>& icons, int32_t dx, int32_t dy) {
  constexpr int kEndOfMove = kTrackErase | kTrackCommit;
  // The icons are selected first, so the drag works on them as the selection.
  GetSelection().SelectIcons(icons);
  DragState& drag = GetDragState();
  drag.buttonState = 2;
  drag.dragMode = 1;
  for (Icon* icon : icons)
    if (icon->GetTypeCode() == kIconTypeClass) icon->TrackDrag(0, 0, 0, 0, 0, dx, dy, kEndOfMove);
  for (Icon* icon : icons)
    if (icon->GetTypeCode() != kIconTypeClass) icon->MoveBy(dx, dy);
  // The button, mode and outlines are cleared so that later mouse handling sees no drag.
  drag.Reset();
  GetSelection().ClearSelection();
}

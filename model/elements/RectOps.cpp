// Rectangle helpers and the slate-to-device mapping.
#include "model/elements/RectOps.h"

#include <algorithm>

#include "model/elements/SlateWindow.h"

Rect NormalizeRect(const Rect& r) {
  return {std::min(r.left, r.right), std::min(r.top, r.bottom), std::max(r.left, r.right), std::max(r.top, r.bottom)};
}

Rect UnionRect(const Rect& a, const Rect& b) {
  if (IsRectEmpty(b)) return a;
  if (IsRectEmpty(a)) return b;
  return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right), std::max(a.bottom, b.bottom)};
}

// The corners are mapped one at a time, so a mapping that reverses an axis would give right <
// left; normalising restores left <= right for the tests that follow.
Rect DeviceMapping::ToDevice(const Rect& r) const {
  Point a = ToDevice(Point{r.left, r.top});
  Point b = ToDevice(Point{r.right, r.bottom});
  return NormalizeRect(Rect{a.x, a.y, b.x, b.y});
}

void InvalidateSlateArea(SlateWindow* window, const Rect& slateRect) {
  if (window == nullptr) return;
  // The rectangle is widened after mapping, so the 5-pixel margin stays 5 pixels at any zoom.
  window->InvalidateDeviceRect(InflateRect(window->ToDevice(slateRect), 5), true);
}

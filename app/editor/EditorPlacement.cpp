// The inbuilt editor's placement on the monitors.
#include "app/editor/EditorPlacement.h"

#include <algorithm>

// The stored rectangle stands when it shares some area with any monitor; because the comparisons
// are strict, edges that only touch do not count.
Rect PlaceEditorWindow(const Rect& stored, const std::vector<Rect>& monitors) {
  if (stored.Width() > 0 && stored.Height() > 0) {
    for (const Rect& m : monitors) {
      bool overlaps = std::max(stored.left, m.left) < std::min(stored.right, m.right) &&
                      std::max(stored.top, m.top) < std::min(stored.bottom, m.bottom);
      if (overlaps) return stored;
    }
  }
  // This is used when the stored rectangle has no area or when no monitor is given.
  return kEditorFallbackRect;
}

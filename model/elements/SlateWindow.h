// SlateWindow: what the diagram elements need of the drawing surface that shows them.
// The slate implements it; tests install a recorder.
#pragma once

#include "model/elements/RectOps.h"

class SlateWindow : public DeviceMapping {
public:
  // Marks an area of the window, in device pixels, for repainting.
  virtual void InvalidateDeviceRect(const Rect& deviceRect, bool erase) = 0;
};

// Repaints a slate-unit area on the window (mapped to pixels, widened by 5 pixels on every
// side, erased first); nothing without a window.
void InvalidateSlateArea(SlateWindow* window, const Rect& slateRect);

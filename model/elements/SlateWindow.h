// SlateWindow: what the diagram elements need of the drawing surface that shows them.
// The slate implements it; tests install a recorder.
#pragma once

#include "model/elements/RectOps.h"

class Icon;

class SlateWindow : public DeviceMapping {
public:
  // Marks an area of the window, in device pixels, for repainting.
  virtual void InvalidateDeviceRect(const Rect& deviceRect, bool erase) = 0;
  // Takes an icon off the diagram on show and deletes it; false when it is not there.
  virtual bool RemoveIcon(Icon* /*icon*/) { return false; }
};

// Repaints a slate-unit area on the window (mapped to pixels, widened by 5 pixels on every
// side, erased first); nothing without a window.
void InvalidateSlateArea(SlateWindow* window, const Rect& slateRect);

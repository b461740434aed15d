// Drawing notation strokes on a device context.
#include <wx/dc.h>

#include "model/elements/Notation.h"

void DcNotationCanvas::Line(Point from, Point to) { dc_.DrawLine(from.x, from.y, to.x, to.y); }

void DcNotationCanvas::Circle(Point centre, int32_t radius, bool filled) {
  // A filled circle takes a black brush for the call only; an unfilled one the context's brush.
  wxBrush previous = dc_.GetBrush();
  if (filled) dc_.SetBrush(*wxBLACK_BRUSH);
  dc_.DrawEllipse(centre.x - radius, centre.y - radius, 2 * radius, 2 * radius);
  if (filled) dc_.SetBrush(previous);
}

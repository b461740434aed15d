// The drawing of the icons' own marks: selection handles and drag outlines.
#include <wx/dc.h>

#include "model/elements/DragState.h"
#include "model/elements/Icon.h"

// The handles are filled 20-unit squares inside the corners, in slate units. HitHandle instead
// tests 20-pixel squares outside the corners. Pen and brush are reset to null afterwards.
void Icon::DrawHandles(wxDC& dc) {
  const int s = 20;
  dc.SetPen(*wxTRANSPARENT_PEN);
  dc.SetBrush(*wxBLACK_BRUSH);
  dc.DrawRectangle(rect_.left, rect_.top, s, s);
  dc.DrawRectangle(rect_.left, rect_.bottom - s, s, s);
  dc.DrawRectangle(rect_.right - s, rect_.top, s, s);
  dc.DrawRectangle(rect_.right - s, rect_.bottom - s, s, s);
  dc.SetBrush(wxNullBrush);
  dc.SetPen(wxNullPen);
}

// Consecutive points are joined. The closing segment is drawn only from three points up, since a
// closed two-point line would only retrace itself.
void PaintDragOutlines(wxDC& dc) {
  wxPen pen(*wxBLACK, 1, wxPENSTYLE_DOT);
  dc.SetPen(pen);
  for (const auto& entry : GetDragState().outlines) {
    for (const DragOutline& line : entry.second) {
      std::size_t n = line.points.size();
      for (std::size_t i = 0; i + 1 < n; ++i)
        dc.DrawLine(line.points[i].x, line.points[i].y, line.points[i + 1].x, line.points[i + 1].y);
      if (line.closed && n > 2)
        dc.DrawLine(line.points[n - 1].x, line.points[n - 1].y, line.points[0].x, line.points[0].y);
    }
  }
  dc.SetPen(wxNullPen);
}

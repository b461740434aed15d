// Drawing of links, inheritance arrowheads and association end symbols on a device context.
#include <vector>

#include <wx/dc.h>

#include "model/classmodel/CardinalityAnchor.h"
#include "model/classmodel/LinkChain.h"
#include "model/elements/Notation.h"
#include "model/classmodel/Relationship.h"
#include "model/util/Geometry.h"

namespace {
// A Windows colour value 0x00BBGGRR.
wxColour FromWindowsValue(uint32_t value) {
  // Unpacks the low byte as red, the next as green and the third as blue.
  RgbColour c = RgbFromWindowsValue(value);
  return wxColour(c.red, c.green, c.blue);
}
constexpr uint32_t kBendMarkColour = 0xDC6464;
constexpr int32_t kBendMarkHalf = 16;
}  // namespace

void LinkChain::PaintLine(wxDC& dc) {
  const wxPen previous = dc.GetPen();
  // A nonzero pen style draws a 1-pixel, short-dashed black line instead of the context's pen.
  if (GetPenStyle() != 0)
    dc.SetPen(wxPen(*wxBLACK, 1, wxPENSTYLE_SHORT_DASH));
  else if (!previous.IsOk() || !previous.IsNonTransparent())
    // A solid line takes the context's pen; a context left without one draws with the default
    // black pen rather than not at all.
    dc.SetPen(*wxBLACK_PEN);
  std::vector<wxPoint> line;
  for (int i = 0; i < pointCount_; ++i) line.emplace_back(At(i).x, At(i).y);
  // DrawLines joins the points in order and leaves the polyline open.
  dc.DrawLines(static_cast<int>(line.size()), line.data());
  // Restoring the pen here keeps PaintLine from leaving its dashed or default pen on the context.
  dc.SetPen(previous);
  if (IsSelected()) {
    const wxBrush brush(FromWindowsValue(kBendMarkColour));
    const wxBrush oldBrush = dc.GetBrush();
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(brush);
    // Only bends get squares, not the ends; each is 32 wide and centred like HitBend's hit square.
    for (int i = 1; i < pointCount_ - 1; ++i)
      dc.DrawRectangle(At(i).x - kBendMarkHalf, At(i).y - kBendMarkHalf, 2 * kBendMarkHalf, 2 * kBendMarkHalf);
    dc.SetBrush(oldBrush);
    dc.SetPen(previous);
  }
}

void LinkChain::Paint(wxDC& dc, const Rect& paintRect) {
  if (!visible_) return;
  PaintLine(dc);
  Icon::Paint(dc, paintRect);
}

void BaseClassRef::Paint(wxDC& dc, const Rect& paintRect) {
  if (!visible_) return;
  LinkChain::Paint(dc, paintRect);
  Point head[3];
  // The arrowhead sits on the last segment and points at the last point, so at least two points
  // are needed.
  const Point from = At(pointCount_ - 2), tip = At(pointCount_ - 1);
  CalcArrowhead(head, from.x, from.y, tip.x, tip.y, 16, 48);
  wxPoint corners[3];
  for (int i = 0; i < 3; ++i) corners[i] = wxPoint(head[i].x, head[i].y);
  const wxBrush oldBrush = dc.GetBrush();
  const wxPen oldPen = dc.GetPen();
  dc.SetPen(*wxBLACK_PEN);
  // The head is filled black whatever the line's pen style, and both pen and brush are restored
  // afterwards.
  dc.SetBrush(*wxBLACK_BRUSH);
  dc.DrawPolygon(3, corners);
  dc.SetBrush(oldBrush);
  dc.SetPen(oldPen);
}

void CardinalityAnchor::Paint(wxDC& dc, const Rect& paintRect) {
  if (!visible_) return;
  CardinalityAnchor* other = GetOtherAnchor();
  // Without another anchor the navigability counts as kNavUses, which draws a plain line.
  const int otherNav = other != nullptr ? int{other->GetNavigability()} : int{kNavUses};
  int symbol = kSymbolLine;
  // The symbol shows the other end's navigability: contains gives a diamond, none gives an arrow,
  // and any other value a line.
  if (otherNav == kNavContains)
    symbol = kSymbolDiamond;
  else if (otherNav == kNavNone)
    symbol = kSymbolArrow;
  DrawNotationSymbol(dc, rect_.left, rect_.top, symbol, side_);
  Icon::Paint(dc, paintRect);
}

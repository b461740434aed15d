// Drawing and screen measuring of the text elements.
#include <wx/app.h>
#include <wx/dc.h>
#include <wx/dcclient.h>
#include <wx/dcscreen.h>

#include "model/elements/FontSelect.h"
#include "model/elements/TextBase.h"
#include "model/elements/TextLayout.h"
#include "model/seams/ModelServices.h"
#include "model/util/DiagramFonts.h"
#include "platform/ServiceCheck.h"

namespace {

// Measures on a given context with the slot's font (the context's own font for an empty slot).
class DcTextMeasurer : public TextMeasurer {
public:
  explicit DcTextMeasurer(wxDC& dc) : dc_(dc) {}
  Point Extent(const std::string& line, int fontSlot) override {
    wxCoord w = 0, h = 0;
    const wxFont* font = GetDiagramFont(fontSlot);
    wxString s = wxString::FromUTF8(line.empty() ? std::string(" ") : line);
    dc_.GetTextExtent(s, &w, &h, nullptr, nullptr, font);
    if (line.empty()) w = 0;
    return Point{w, h};
  }

private:
  wxDC& dc_;
};

// Without a running GUI (tools, tests, benchmarks reading files) there is no screen to measure
// on: a fixed cell per character stands in, as nothing is drawn then.
Point EstimatedExtent(const std::string& line) {
  constexpr int32_t kCellWidth = 8;
  constexpr int32_t kLineHeight = 16;
  int32_t characters = 0;
  for (unsigned char c : line)
    if ((c & 0xC0) != 0x80) ++characters;  // count UTF-8 characters, not bytes
  return Point{characters * kCellWidth, kLineHeight};
}

// The default: the screen, as the elements are measured for the drawing surface.
class ScreenTextMeasurer : public TextMeasurer {
public:
  Point Extent(const std::string& line, int fontSlot) override {
    if (wxTheApp == nullptr || !wxTheApp->IsGUI()) return EstimatedExtent(line);
    wxScreenDC dc;
    return DcTextMeasurer(dc).Extent(line, fontSlot);
  }
  bool HasFont(int fontSlot) override { return GetDiagramFont(fontSlot) != nullptr; }
};
}  // namespace

TextMeasurer& GetScreenTextMeasurer() {
  static ScreenTextMeasurer screen;
  return screen;
}

TextMeasurer& GetTextMeasurer() { return RequireService(GetModelServices().textMeasurer, "TextMeasurer"); }

void TextBase::Paint(wxDC& dc, const Rect& paintRect) {
  if (!visible_) return;
  PaintText(dc);
  Icon::Paint(dc, paintRect);
}

void TextBase::PaintText(wxDC& dc) {
  std::string shown = GetText();
  if (shown.empty()) return;
  wxFont previous = SelectDiagramFont(dc, fontSlot_);
  dc.SetTextForeground(*wxBLACK);
  dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
  // Lines break where measuring the bounds broke them: the drawing context's own extents at
  // another zoom may differ by a little and would otherwise wrap a line more and cut it off.
  TextLayoutResult layout = Layout(GetTextMeasurer());
  {
    std::unique_ptr<wxDCClipper> clip;
    if (!(format_ & kDtNoClip))
      clip = std::make_unique<wxDCClipper>(dc, rect_.left, rect_.top, rect_.Width(), rect_.Height());
    for (const TextLine& line : layout.lines) {
      if (!line.text.empty()) dc.DrawText(wxString::FromUTF8(line.text), line.x, line.y);
    }
  }
  if (previous.IsOk()) dc.SetFont(previous);
}

void Annotation::Paint(wxDC& dc, const Rect& paintRect) {
  if (!visible_) return;
  if (IsSelected()) {
    Rect strip = GetResizeStrip();
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(wxColour(128, 128, 128)));
    dc.DrawRectangle(strip.left, strip.top, strip.Width(), strip.Height());
    dc.SetBrush(wxNullBrush);
    dc.SetPen(wxNullPen);
  }
  TextBase::Paint(dc, paintRect);
}

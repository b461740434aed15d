// Drawing and screen measuring of the text elements.
#include <wx/app.h>
#include <wx/dc.h>
#include <wx/dcclient.h>
#include <wx/dcscreen.h>

#include <algorithm>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "model/elements/FontSelect.h"
#include "model/elements/TextBase.h"
#include "model/elements/TextLayout.h"
#include "model/seams/ModelServices.h"
#include "model/util/DiagramFonts.h"
#include "platform/ServiceCheck.h"

namespace {

unsigned long screenMeasurements = 0;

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

// The default: the screen, as the elements are measured for the drawing surface. A line is
// measured once per font, and the lines of one call on one context: laying out a class measures
// each of its member lines again, and a measurement costs the toolkit a text layout of its own.
class ScreenTextMeasurer : public TextMeasurer {
public:
  Point Extent(const std::string& line, int fontSlot) override {
    if (wxTheApp == nullptr || !wxTheApp->IsGUI()) return EstimatedExtent(line);
    const wxFont* font = GetDiagramFont(fontSlot);
    if (font == nullptr) {
      // The screen's own font measures: not kept.
      ++screenMeasurements;
      wxScreenDC dc;
      return DcTextMeasurer(dc).Extent(line, fontSlot);
    }
    Screen screen(*font);
    return Measured(fontSlot, screen, line);
  }
  int32_t WidestOf(const std::vector<std::string>& lines, int fontSlot) override {
    const wxFont* font = GetDiagramFont(fontSlot);
    if (wxTheApp == nullptr || !wxTheApp->IsGUI() || font == nullptr) return TextMeasurer::WidestOf(lines, fontSlot);
    Screen screen(*font);
    int32_t widest = 0;
    for (const std::string& line : lines) widest = std::max(widest, Measured(fontSlot, screen, line).x);
    return widest;
  }
  bool HasFont(int fontSlot) override { return GetDiagramFont(fontSlot) != nullptr; }

private:
  static constexpr std::size_t kMostKept = 100000;
  // A screen context with a font, made when a line is first measured.
  class Screen {
  public:
    explicit Screen(const wxFont& font) : font_(font) {}
    Point Extent(const std::string& line) {
      if (!dc_) {
        dc_ = std::make_unique<wxScreenDC>();
        dc_->SetFont(font_);
      }
      ++screenMeasurements;
      wxCoord w = 0, h = 0;
      dc_->GetTextExtent(wxString::FromUTF8(line.empty() ? std::string(" ") : line), &w, &h);
      return Point{line.empty() ? 0 : w, h};
    }

  private:
    const wxFont& font_;
    std::unique_ptr<wxScreenDC> dc_;
  };
  Point Measured(int fontSlot, Screen& screen, const std::string& line) {
    if (generation_ != DiagramFontsGeneration()) {
      // Other fonts: what was measured no longer holds.
      kept_.clear();
      generation_ = DiagramFontsGeneration();
    }
    std::unordered_map<std::string, Point>& extents = kept_[fontSlot];
    if (extents.size() >= kMostKept) extents.clear();
    auto [at, added] = extents.try_emplace(line);
    if (added) at->second = screen.Extent(line);
    return at->second;
  }
  unsigned generation_ = DiagramFontsGeneration();
  std::unordered_map<int, std::unordered_map<std::string, Point>> kept_;
};
}  // namespace

TextMeasurer& GetScreenTextMeasurer() {
  static ScreenTextMeasurer screen;
  return screen;
}

unsigned long ScreenTextMeasurements() { return screenMeasurements; }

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

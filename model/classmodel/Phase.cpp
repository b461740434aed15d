// Phase names and pictures.
#include "model/classmodel/Phase.h"

#include <memory>

#include <wx/bitmap.h>
#include <wx/dc.h>
#include <wx/dcmemory.h>
#include <wx/renderer.h>
#include <wx/settings.h>
#include <wx/window.h>

#include "model/classmodel/ClassModelState.h"
#include "model/util/ReportMessage.h"
#include "resources/images/phases.xpm"

namespace {
// Cells in the phase picture, one per phase from kPhaseAnalysis to kPhaseComplete, and the bound
// that GetPhaseName and DrawIcon check phases against.
constexpr int kPhaseCount = 5;
constexpr int kPhaseBitmapMissing = 3000;

// State shared by the load, free, size and draw functions: the bitmap is null whenever no usable
// picture is loaded, and the cell sizes are then 0.
struct PhaseImages {
  std::unique_ptr<wxBitmap> bitmap;
  int cellWidth = 0;
  int cellHeight = 0;
};

// A function-local static built on first use, so every caller sees the one set of images.
PhaseImages& Images() {
  static PhaseImages images;
  return images;
}

wxColour ColourOf(wxSystemColour c) { return wxSystemSettings::GetColour(c); }
}  // namespace

const char* GetPhaseName(int phase) {
  static const char* const names[kPhaseCount] = {"Analysis", "Design", "Implementation", "Testing", "Complete"};
  return phase >= 0 && phase < kPhaseCount ? names[phase] : "P?";
}

PhasePrintShape GetPhasePrintShape(const Rect& r, int phase) {
  PhasePrintShape shape;
  const int32_t w = r.Width();
  const int32_t h = r.Height();
  // Complete draws only the tick; e.g. r = (0,0,30,30) gives the points (0,20), (10,30) and
  // (23,0).
  if (phase == kPhaseComplete) {
    shape.tick = {Point{r.left, r.bottom - h / 3}, Point{r.left + w / 3, r.bottom}, Point{r.right - w / 4, r.top}};
    return shape;
  }
  // Four bars a quarter of the height apart, each a sixth tall: for height 40 they start 0, 10, 20
  // and 30 below the top and are 6 high. A bar is filled when its index is at least the phase, so
  // Design (1) fills bars 1 to 3 and Analysis fills all four.
  for (int i = 0; i < 4; ++i) {
    const int32_t top = r.top + i * (h / 4);
    shape.bars.push_back({Rect{r.left, top, r.right, top + h / 6}, i >= phase});
  }
  return shape;
}

void LoadPhaseImages() { LoadPhaseImages(wxBitmap(phases_xpm)); }

void LoadPhaseImages(const wxBitmap& bitmap) {
  PhaseImages& images = Images();
  images.bitmap = std::make_unique<wxBitmap>(bitmap);
  // Cells lie side by side, so an 80 by 16 picture gives 16 by 16 cells.
  images.cellWidth = bitmap.IsOk() ? bitmap.GetWidth() / kPhaseCount : 0;
  images.cellHeight = bitmap.IsOk() ? bitmap.GetHeight() : 0;
  // A bitmap that is not IsOk leaves nothing loaded, so ArePhaseImagesLoaded stays false and
  // DrawIcon loads the built-in picture again on its next call.
  if (!bitmap.IsOk()) images.bitmap.reset();
}

void FreePhaseImages() {
  PhaseImages& images = Images();
  images.bitmap.reset();
  images.cellWidth = images.cellHeight = 0;
}

bool ArePhaseImagesLoaded() { return Images().bitmap != nullptr; }

void GetPhaseImageSize(int& width, int& height) {
  if (!ArePhaseImagesLoaded()) ShowResourceMessage(kPhaseBitmapMissing);
  width = Images().cellWidth;
  height = Images().cellHeight;
}

// The manager is a function-local static, so its destruction at program exit releases the shared
// bitmap.
PhaseManager::~PhaseManager() { FreePhaseImages(); }

void PhaseManager::DrawIcon(wxDC& dc, const Rect& r, unsigned /*itemState*/, int phase) {
  if (IsPrintingDiagram()) {
    PhasePrintShape shape = GetPhasePrintShape(r, phase);
    dc.SetPen(*wxBLACK_PEN);
    if (!shape.tick.empty()) {
      dc.DrawLine(shape.tick[0].x, shape.tick[0].y, shape.tick[1].x, shape.tick[1].y);
      dc.DrawLine(shape.tick[1].x, shape.tick[1].y, shape.tick[2].x, shape.tick[2].y);
    }
    for (const PhasePrintShape::Bar& bar : shape.bars) {
      dc.SetBrush(bar.filled ? *wxBLACK_BRUSH : *wxTRANSPARENT_BRUSH);
      dc.DrawRectangle(bar.rect.left, bar.rect.top, bar.rect.Width(), bar.rect.Height());
    }
    // Clears the pen and brush set above, so the DC is left holding neither.
    dc.SetBrush(wxNullBrush);
    dc.SetPen(wxNullPen);
    return;
  }
  if (!ArePhaseImagesLoaded()) LoadPhaseImages();
  PhaseImages& images = Images();
  // An out-of-range phase, or a picture that still failed to load, draws nothing.
  if (!images.bitmap || phase < 0 || phase >= kPhaseCount) return;
  wxMemoryDC source;
  source.SelectObjectAsSource(*images.bitmap);
  // The source cell starts at phase times the cell width, e.g. phase 2 with 16-pixel cells copies
  // x 32 to 47; the final true uses the bitmap's mask.
  dc.StretchBlit(r.left, r.top, r.Width(), r.Height(), &source, phase * images.cellWidth, 0, images.cellWidth,
                 images.cellHeight, wxCOPY, true);
  source.SelectObject(wxNullBitmap);
}

void PhaseManager::DrawItem(wxDC& dc, const Rect& r, unsigned itemState, int phase) {
  const bool focus = (itemState & kPhaseItemFocus) != 0;
  dc.SetPen(*wxTRANSPARENT_PEN);
  dc.SetBrush(wxBrush(ColourOf(focus ? wxSYS_COLOUR_HIGHLIGHT : wxSYS_COLOUR_WINDOW)));
  dc.DrawRectangle(r.left, r.top, r.Width(), r.Height());
  int cw = 0, ch = 0;
  GetPhaseImageSize(cw, ch);
  Rect icon{r.left, r.top, r.left + cw, r.top + ch};
  DrawIcon(dc, icon, itemState, phase);
  if (focus) {
    dc.SetPen(wxPen(*wxBLACK, 1, wxPENSTYLE_DOT));
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    dc.DrawRectangle(icon.left, icon.top, icon.Width(), icon.Height());
  }
  dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
  dc.SetTextForeground(ColourOf(focus ? wxSYS_COLOUR_HIGHLIGHTTEXT : wxSYS_COLOUR_WINDOWTEXT));
  // The name is centred in the space right of the icon cell and as tall as it: r from 0 to 200
  // with 16-pixel cells gives text from 16 to 200.
  wxRect text(r.left + cw, r.top, r.right - (r.left + cw), ch);
  dc.DrawLabel(wxString::FromUTF8(GetPhaseName(phase)), text, wxALIGN_CENTRE);
  dc.SetBrush(wxNullBrush);
  dc.SetPen(wxNullPen);
}

PhaseManager& GetPhaseManager() {
  static PhaseManager manager;
  return manager;
}

void DrawPhaseIcon(wxDC& dc, const Rect& r, unsigned itemState, int phase) {
  GetPhaseManager().DrawIcon(dc, r, itemState, phase);
}

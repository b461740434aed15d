// Painting of the diagram elements into a bitmap under a (virtual) display: the annotation,
// every notation symbol, selection handles and drag outlines land where their geometry says.
#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/image.h>

#include "model/elements/DragState.h"
#include "model/elements/FontSelect.h"
#include "model/elements/IconManager.h"
#include "model/elements/Notation.h"
#include "model/elements/TextBase.h"
#include "model/util/DiagramFonts.h"

namespace {

// Test environment that starts wx once for the whole test program, so that fonts, bitmaps and
// memory contexts can be made in every test below.
class WxEnvironment : public ::testing::Environment {
public:
  // argc and argv are static so they outlive SetUp, because wxEntryStart takes them by reference
  // and pointer; a failed start aborts with "no display".
  void SetUp() override {
    static int argc = 1;
    static char name[] = "model_gui_tests";
    static char* argv[] = {name, nullptr};
    wxApp::SetInstance(new wxApp);
    ASSERT_TRUE(wxEntryStart(argc, argv)) << "no display";
    wxTheApp->CallOnInit();
  }
  // The diagram fonts are cleared while wx is still running, before wxEntryCleanup shuts it down.
  void TearDown() override {
    ClearDiagramFonts();
    wxEntryCleanup();
  }
};

const auto* const environment = ::testing::AddGlobalTestEnvironment(new WxEnvironment);

// A white canvas of the given size, drawn on by draw, read back as an image.
template <class Draw>
wxImage Render(int width, int height, Draw draw) {
  // The drawing context lives in its own block and is destroyed first, so the bitmap is released
  // by the wxMemoryDC before ConvertToImage reads it.
  wxBitmap bitmap(width, height, 24);
  {
    wxMemoryDC dc(bitmap);
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
    dc.SetPen(*wxBLACK_PEN);
    draw(dc);
  }
  return bitmap.ConvertToImage();
}

// The thresholds leave a band in between: an anti-aliased pixel can be neither dark nor white.
bool IsDark(const wxImage& image, int x, int y) {
  return image.GetRed(x, y) < 100 && image.GetGreen(x, y) < 100 && image.GetBlue(x, y) < 100;
}

bool IsWhite(const wxImage& image, int x, int y) {
  return image.GetRed(x, y) > 240 && image.GetGreen(x, y) > 240 && image.GetBlue(x, y) > 240;
}

// Every pixel that is not white lies in the area.
bool InkOnlyWithin(const wxImage& image, const Rect& area) {
  for (int y = 0; y < image.GetHeight(); ++y)
    for (int x = 0; x < image.GetWidth(); ++x)
      if (!IsWhite(image, x, y) && !RectContains(area, x, y)) return false;
  return true;
}

TEST(ElementPaint, EveryNotationSymbolIsDrawnWhereItsPrimitivesSay) {
  NotationManager manager;
  const int x0 = 10, y0 = 10;
  // Each symbol kind is drawn in each of four orientations. Every line primitive must show ink at
  // its midpoint, and nothing may fall outside the 21 by 21 box at (10, 10).
  for (int kind : {kSymbolLine, kSymbolArrow, kSymbolDiamond}) {
    for (int o = 0; o < 4; ++o) {
      wxImage image = Render(40, 40, [&](wxDC& dc) { DrawNotationSymbol(dc, x0, y0, kind, o); });
      const NotationImage* symbol = manager.GetImage(kind, o);
      ASSERT_NE(symbol, nullptr);
      for (const NotationPrimitive& p : symbol->Primitives()) {
        if (p.type != kPrimLine) continue;
        // The middle of every stroke carries ink.
        EXPECT_TRUE(IsDark(image, x0 + (p.a + p.c) / 2, y0 + (p.b + p.d) / 2)) << kind << "/" << o;
      }
      EXPECT_TRUE(InkOnlyWithin(image, Rect{x0, y0, x0 + 21, y0 + 21})) << kind << "/" << o;
      if (kind == kSymbolArrow) {
        // The tip: the middle of the cell's edge on the class side.
        const Point tips[4] = {{10, 20}, {0, 10}, {10, 0}, {20, 10}};
        EXPECT_TRUE(IsDark(image, x0 + tips[o].x, y0 + tips[o].y)) << o;
      }
    }
  }
  // Kind 2 with orientation 0 is expected to leave the canvas blank.
  wxImage none = Render(40, 40, [&](wxDC& dc) { DrawNotationSymbol(dc, x0, y0, 2, 0); });
  EXPECT_TRUE(InkOnlyWithin(none, Rect{0, 0, 0, 0}));
}

TEST(ElementPaint, AnnotationDrawsItsTextInsideItsFrameAndTheStripWhenSelected) {
  ASSERT_NE(GetDiagramFont(2), nullptr);
  Annotation note(nullptr, nullptr, "Hello world");
  // Only the right edge is checked after RecalcBounds. The width stays at 400, while the height
  // and the other sides may change with the text.
  note.SetRect(Rect{10, 10, 400, 60});
  note.RecalcBounds();
  const Rect r = note.RectValue();
  ASSERT_GT(r.Width(), 40);
  ASSERT_GT(r.Height(), 20);
  ASSERT_EQ(r.right, 400) << "the frame keeps the width it was given";

  // The selection is global state. It is cleared straight after painting so that the next render
  // and other tests see the note unselected.
  GetSelection().SetSelected(&note, true);
  wxImage image = Render(420, 120, [&](wxDC& dc) { note.Paint(dc, Rect{0, 0, 420, 120}); });
  GetSelection().ClearSelection();

  EXPECT_TRUE(InkOnlyWithin(image, r));
  const Rect strip = note.GetResizeStrip();
  // The probe pixel is 3 pixels inside the strip's left edge, halfway down. Its red channel must
  // read exactly 128 when selected and white when not.
  const int sx = strip.left + 3, sy = (strip.top + strip.bottom) / 2;
  EXPECT_EQ(image.GetRed(sx, sy), 128);
  int dark = 0;
  for (int y = r.top; y < r.bottom; ++y)
    for (int x = r.left; x < strip.left; ++x) dark += IsDark(image, x, y);
  EXPECT_GT(dark, 30) << "text pixels";

  // Not selected: no strip; hidden: nothing at all.
  wxImage plain = Render(420, 120, [&](wxDC& dc) { note.Paint(dc, Rect{0, 0, 420, 120}); });
  EXPECT_TRUE(IsWhite(plain, sx, sy));
  note.SetVisible(0);
  wxImage hidden = Render(420, 120, [&](wxDC& dc) { note.Paint(dc, Rect{0, 0, 420, 120}); });
  EXPECT_TRUE(InkOnlyWithin(hidden, Rect{0, 0, 0, 0}));
}

TEST(ElementPaint, HandlesAndDragOutlines) {
  Icon icon(nullptr, nullptr);
  icon.SetRect(Rect{10, 10, 110, 90});
  wxImage handles = Render(130, 110, [&](wxDC& dc) { icon.DrawHandles(dc); });
  // Each corner is probed 5 pixels inside the rectangle {10, 10, 110, 90}. The centre stays white,
  // so the handles are drawn and the body is not filled.
  EXPECT_TRUE(IsDark(handles, 15, 15));
  EXPECT_TRUE(IsDark(handles, 105, 85));
  EXPECT_TRUE(IsDark(handles, 15, 85));
  EXPECT_TRUE(IsDark(handles, 105, 15));
  EXPECT_TRUE(IsWhite(handles, 60, 50));
  EXPECT_TRUE(InkOnlyWithin(handles, Rect{10, 10, 110, 90}));

  // The drag state is global. It is reset before and after so that no button state or outline
  // leaks into other tests.
  GetDragState().Reset();
  GetDragState().buttonState = 2;
  // A move of 5 by 5 gives an outline rectangle of {15, 15, 115, 95}. The checked area reaches 116
  // by 96 to allow for the pen's width.
  icon.TrackDrag(0, 0, 0, 0, 0, 5, 5, kTrackDraw);
  wxImage outline = Render(130, 110, [&](wxDC& dc) { PaintDragOutlines(dc); });
  EXPECT_TRUE(InkOnlyWithin(outline, Rect{15, 15, 116, 96}));
  EXPECT_TRUE(IsWhite(outline, 60, 50));
  int ink = 0;
  // A dotted line leaves gaps, so only a count of more than 20 inked pixels along y = 15 is
  // required.
  for (int x = 15; x <= 115; ++x) ink += !IsWhite(outline, x, 15);
  EXPECT_GT(ink, 20) << "the dotted top edge";
  GetDragState().Reset();
}

TEST(ElementPaint, SelectDiagramFontSelectsOnlyAFilledSlot) {
  wxBitmap bitmap(10, 10, 24);
  wxMemoryDC dc(bitmap);
  const wxFont original = dc.GetFont();
  // Slots 8 and 10 hold no font. The call returns an invalid font and leaves the context's font as
  // it was.
  EXPECT_FALSE(SelectDiagramFont(dc, 8).IsOk()) << "empty slot: nothing selected";
  EXPECT_FALSE(SelectDiagramFont(dc, 10).IsOk());
  EXPECT_TRUE(dc.GetFont() == original);
  ASSERT_NE(GetDiagramFont(2), nullptr);
  // For a filled slot the previous font is returned, so the caller can put it back, and the slot's
  // font becomes current.
  wxFont previous = SelectDiagramFont(dc, 2);
  EXPECT_TRUE(previous == original);
  EXPECT_TRUE(dc.GetFont() == *GetDiagramFont(2));
}

}  // namespace

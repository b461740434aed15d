// Drawing of class icons and phase pictures into a bitmap: the sections, the interface mark,
// the phase picture and its printed form, what printing leaves out, and a static member's
// underline at every scale.
#include <gtest/gtest.h>

#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/dcscreen.h>
#include <wx/image.h>

#include <cstring>

#include "model/seams/ModelServices.h"
#include "model/classmodel/CClass.h"
#include "model/classmodel/ClassModelHooks.h"
#include "model/classmodel/ClassModelState.h"
#include "model/classmodel/Data.h"
#include "model/classmodel/Phase.h"
#include "model/elements/TextLayout.h"
#include "model/util/DiagramFonts.h"

namespace {

class PhaseIcons : public ClassModelContext {
public:
  bool GetShowPhaseIcons() override { return true; }
};

template <class Draw>
wxImage Paint(int width, int height, Draw draw) {
  wxBitmap bitmap(width, height, 24);
  {
    wxMemoryDC dc(bitmap);
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
    draw(dc);
  }
  return bitmap.ConvertToImage();
}

bool Is(const wxImage& image, int x, int y, int r, int g, int b) {
  return std::abs(image.GetRed(x, y) - r) < 10 && std::abs(image.GetGreen(x, y) - g) < 10 &&
         std::abs(image.GetBlue(x, y) - b) < 10;
}

// A dark pixel within one pixel of (x, y).
bool DarkNear(const wxImage& image, int x, int y) {
  for (int dy = -1; dy <= 1; ++dy)
    for (int dx = -1; dx <= 1; ++dx)
      if (image.GetRed(x + dx, y + dy) < 100) return true;
  return false;
}

class ClassPaint : public ::testing::Test {
protected:
  void SetUp() override {
    ResetClassModelState();
    seams->classModel = &context;
  }
  void TearDown() override {
    ResetClassModelState();
    seams.Restore();
    FreePhaseImages();
  }
  ScopedModelServices seams;
  PhaseIcons context;
};

TEST_F(ClassPaint, SectionsPhasePictureAndInterfaceMark) {
  CClass cls(nullptr, "A", Rect{10, 10, 210, 170});
  cls.SetPhase(kPhaseAnalysis);
  cls.SetFlags(kClassFlagInterface);
  cls.Select(true);
  wxImage image = Paint(240, 200, [&](wxDC& dc) { cls.Paint(dc, Rect{0, 0, 240, 200}); });
  EXPECT_TRUE(Is(image, 100, 20, 0x51, 0x51, 0xA4)) << "launch strip";
  EXPECT_TRUE(Is(image, 190, 100, 0xAB, 0xAB, 0xD6)) << "name section";
  EXPECT_TRUE(Is(image, 35, 65, 0xC8, 0x32, 0x32)) << "the Analysis picture";
  EXPECT_TRUE(Is(image, 205, 14, 0, 0, 0)) << "interface corner";
  EXPECT_TRUE(Is(image, 100, 140, 255, 255, 255)) << "member area";
  EXPECT_TRUE(Is(image, 10, 140, 0, 0, 0)) << "outline";

  EXPECT_TRUE(Is(image, 15, 15, 0, 0, 0)) << "a selected class shows its handles";

  CClass library(nullptr, "L", Rect{10, 10, 210, 170});
  library.SetLibraryClass(true);
  wxImage plain = Paint(240, 200, [&](wxDC& dc) { library.Paint(dc, Rect{0, 0, 240, 200}); });
  EXPECT_TRUE(Is(plain, 190, 100, 255, 255, 255)) << "a library class has no name-section colour";
  EXPECT_TRUE(Is(plain, 35, 65, 255, 255, 255)) << "nor a phase picture";
}

TEST_F(ClassPaint, PrintingLeavesOutScreenMarksAndDrawsThePhaseInBlackAndWhite) {
  CClass cls(nullptr, "A", Rect{10, 10, 210, 170});
  cls.SetPhase(kPhaseTesting);
  cls.Select(true);
  SetPrintingDiagram(true);
  wxImage image = Paint(240, 200, [&](wxDC& dc) { cls.Paint(dc, Rect{0, 0, 240, 200}); });
  EXPECT_TRUE(Is(image, 100, 20, 0xAB, 0xAB, 0xD6)) << "no launch strip";
  EXPECT_FALSE(Is(image, 15, 15, 0, 0, 0)) << "no handles";
  // Testing: of the four bars in (20, 40, 70, 90) only the lowest is filled.
  EXPECT_TRUE(Is(image, 45, 79, 0, 0, 0));
  EXPECT_FALSE(Is(image, 45, 43, 0, 0, 0));

  wxImage tick = Paint(60, 60, [](wxDC& dc) { DrawPhaseIcon(dc, Rect{0, 0, 48, 48}, 0, kPhaseComplete); });
  // The tick runs from (0, 32) to (16, 48) and on to (36, 0); nothing else is drawn.
  EXPECT_TRUE(DarkNear(tick, 8, 40));
  EXPECT_TRUE(DarkNear(tick, 26, 24));
  EXPECT_TRUE(Is(tick, 40, 4, 255, 255, 255));
  SetPrintingDiagram(false);
}

// The longest run of dark pixels in row y between x0 and x1.
int LongestDarkRun(const wxImage& image, int y, int x0, int x1) {
  int longest = 0, run = 0;
  for (int x = x0; x < x1; ++x) {
    run = image.GetRed(x, y) < 128 ? run + 1 : 0;
    longest = std::max(longest, run);
  }
  return longest;
}

// A static member's underline lies in its own line at the default scale, at the scales of a
// fitted view and of the print preview, and at a printer's: never in the line below.
TEST_F(ClassPaint, AStaticMembersUnderlineStaysInItsOwnLineAtEveryScale) {
  // Lines (in slate units): the static member 100 to 160, the next member 160 to 220.
  CClass cls(nullptr, "A", Rect{0, 0, 400, 220});
  for (auto [name, isStatic] : {std::pair{"count", true}, std::pair{"value", false}}) {
    auto* member = new Data(&cls, "int", name, "", isStatic, false, kAccessPublic, "");
    member->SetShownInIcon(true);
    cls.AddDataMember(member);
  }
  wxCoord textWidth = 0, textHeight = 0;
  {
    wxBitmap probe(10, 10, 24);
    wxMemoryDC dc(probe);
    dc.SetFont(*GetDiagramFont(6));
    dc.GetTextExtent("count: int", &textWidth, &textHeight);
  }
  ASSERT_GT(textWidth, 0);

  for (double scale : {1.0, 0.45, 0.3, 0.2, 0.12, 1.6}) {
    SCOPED_TRACE(testing::Message() << "scale " << scale);
    const auto device = [scale](int slate) { return static_cast<int>(slate * scale); };
    wxImage image = Paint(device(420) + 2, device(240) + 2, [&](wxDC& dc) {
      dc.SetUserScale(scale, scale);
      cls.Paint(dc, Rect{0, 0, 420, 240});
    });
    // Underline rows: a dark run along most of the text, inside the frame's lines.
    const int x0 = device(10), x1 = device(10 + textWidth) + 2;
    const int longRun = static_cast<int>(textWidth * scale * 0.6);
    std::vector<int> underline;
    for (int y = device(100) + 2; y < device(214); ++y)
      if (LongestDarkRun(image, y, x0, x1) >= longRun) underline.push_back(y);
    ASSERT_FALSE(underline.empty()) << "the static member is underlined";
    for (int y : underline) {
      EXPECT_LT(y / scale, 160.0) << "the underline at device row " << y << " lies in the next member's line";
      EXPECT_GT(y / scale, 100.0 + textHeight / 2) << "the underline at device row " << y << " strikes out its text";
    }
  }
}

// A class paints the same pixels in the area asked for whether or not the rest is asked for too,
// and draws no member line far outside it: a long class costs what of it is in view.
TEST_F(ClassPaint, OnlyTheMemberLinesInTheAreaPaintedAreDrawn) {
  // Twenty member lines, 60 slate units each, from 100 to 1300.
  CClass cls(nullptr, "A", Rect{0, 0, 400, 1300});
  for (int i = 0; i < 20; ++i) {
    auto* member = new Data(&cls, "int", ("member" + std::to_string(i)).c_str(), "", false, false, kAccessPublic, "");
    member->SetShownInIcon(true);
    cls.AddDataMember(member);
  }
  const Rect top{0, 0, 420, 400};
  wxImage whole = Paint(420, 1320, [&](wxDC& dc) { cls.Paint(dc, Rect{0, 0, 420, 1320}); });
  wxImage part = Paint(420, 1320, [&](wxDC& dc) { cls.Paint(dc, top); });
  const auto darkIn = [](const wxImage& image, int y0, int y1) {
    int dark = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = 15; x < 390; ++x) dark += image.GetRed(x, y) < 128;
    return dark;
  };
  const std::size_t rowBytes = 420 * 3;
  for (int y = top.top; y < top.bottom; ++y)
    ASSERT_EQ(std::memcmp(whole.GetData() + y * rowBytes, part.GetData() + y * rowBytes, rowBytes), 0) << "row " << y;
  // The fifteenth line, 1000 to 1060: drawn when asked for, not when far outside the area.
  EXPECT_GT(darkIn(whole, 1002, 1058), 0);
  EXPECT_EQ(darkIn(part, 1002, 1058), 0);
}

// The screen measures a line as a screen context with the slot's font does, the first time and
// when measured again, alone or among other lines; and a class is as wide as its widest line.
TEST(ScreenMeasure, LinesMeasureAsOnTheScreenAloneOrTogether) {
  TextMeasurer& screen = GetScreenTextMeasurer();
  const std::vector<std::string> lines = {"", "a", "size: int", "WWWWWWWW: Map<K, List<V>>", "\xC3\xA9t\xC3\xA9: \xE6\x97\xA5",
                                          "iterator: Iterator<E>", "x"};
  for (int slot : {0, 5, 6, 2}) {
    SCOPED_TRACE(slot);
    const wxFont* font = GetDiagramFont(slot);
    ASSERT_NE(font, nullptr);
    wxScreenDC dc;
    int32_t widest = 0;
    for (const std::string& line : lines) {
      wxCoord w = 0, h = 0;
      dc.GetTextExtent(wxString::FromUTF8(line.empty() ? " " : line), &w, &h, nullptr, nullptr, font);
      if (line.empty()) w = 0;
      widest = std::max<int32_t>(widest, w);
      for (int again = 0; again < 2; ++again) {
        const Point measured = screen.Extent(line, slot);
        EXPECT_EQ(measured.x, w) << line;
        EXPECT_EQ(measured.y, h) << line;
      }
    }
    EXPECT_EQ(screen.WidestOf(lines, slot), widest);
    EXPECT_EQ(screen.WidestOf({}, slot), 0);
  }
}

TEST_F(ClassPaint, PhaseCellsAreAFifthOfTheImage) {
  LoadPhaseImages(wxBitmap(103, 20, 24));
  int w = 0, h = 0;
  GetPhaseImageSize(w, h);
  EXPECT_EQ(w, 20);
  EXPECT_EQ(h, 20);
  LoadPhaseImages();
  GetPhaseImageSize(w, h);
  EXPECT_EQ(w, 20);
  EXPECT_TRUE(ArePhaseImagesLoaded());
}

}  // namespace

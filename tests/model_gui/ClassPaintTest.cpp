// Drawing of class icons and phase pictures into a bitmap: the sections, the interface mark,
// the phase picture and its printed form, and what printing leaves out.
#include <gtest/gtest.h>

#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/image.h>

#include "model/seams/ModelServices.h"
#include "model/classmodel/CClass.h"
#include "model/classmodel/ClassModelHooks.h"
#include "model/classmodel/ClassModelState.h"
#include "model/classmodel/Phase.h"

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

// The slate's coordinate model: extent, fit, zoom limits, scroll ranges, grid and the mapping.
#include <gtest/gtest.h>

#include "app/slate/SlateView.h"

namespace {

SlateView FittedView(int w, int h, const std::vector<Rect>& icons) {
  SlateView v;
  v.SetClientSize(w, h);
  Rect e = SlateView::DiagramExtent(icons, true, false);
  v.ZoomToRect(e, e);
  return v;
}

}  // namespace

TEST(SlateViewTest, ExtentStartsFromSeedAndWidensByMargin) {
  EXPECT_EQ(SlateView::DiagramExtent({}, true, false), (Rect{-30, -30, 330, 330}));
  EXPECT_EQ(SlateView::DiagramExtent({}, false, false), (Rect{0, 0, 0, 0}));
  std::vector<Rect> icons{{500, 400, 800, 500}, {-100, 0, 0, 50}};
  EXPECT_EQ(SlateView::DiagramExtent(icons, false, false), (Rect{-100, 0, 800, 500}));
  EXPECT_EQ(SlateView::DiagramExtent(icons, true, false), (Rect{-130, -30, 830, 530}));
  // Print mode: no seed, a margin of 100.
  EXPECT_EQ(SlateView::DiagramExtent({{500, 400, 800, 500}}, true, true), (Rect{400, 300, 900, 600}));
}

TEST(SlateViewTest, EmptyDiagramFitsAtThreeQuartersIn800By600) {
  SlateView v = FittedView(800, 600, {});
  EXPECT_FLOAT_EQ(v.Scale(), 0.75f);
  EXPECT_EQ(v.Origin(), (Point{-30, -30}));
  // 360 units at 0.75 are 270 pixels: 27 scroll units, all visible, so no scrolling.
  EXPECT_EQ(v.RangeX(), 27);
  EXPECT_EQ(v.RangeY(), 27);
  EXPECT_EQ(v.ScrollX(), 0);
  EXPECT_EQ(v.ScrollY(), 0);
  EXPECT_EQ(v.GridStep(), 20);  // 20 pixels are 26.7 units
}

TEST(SlateViewTest, WholeSurfaceFitsIn400By400WithGridOf1000) {
  SlateView v = FittedView(400, 400, {{0, 0, 20000, 20000}});
  EXPECT_NEAR(v.Scale(), 400.0 / 20060.0, 1e-6);
  EXPECT_NEAR(v.Scale(), 0.0199, 0.0001);
  EXPECT_EQ(v.GridStep(), 1000);
  // 20060 units at that scale are 400 pixels: 40 scroll units.
  EXPECT_EQ(v.RangeX(), 40);
}

TEST(SlateViewTest, FitNeverPassesOnePixelPerUnitNorGoesBelowTheMinimum) {
  SlateView v;
  v.SetClientSize(1000, 800);
  Rect extent{-30, -30, 330, 330};
  // Grown by 5 units per side until 1000 units wide: the height then limits the scale.
  v.ZoomToRect(Rect{0, 0, 10, 10}, extent);
  EXPECT_FLOAT_EQ(v.Scale(), 0.8f);
  // Far too large for 0.005: shrunk by 5 units per side until it fits the limit.
  v.ZoomToRect(Rect{0, 0, 400000, 400000}, extent);
  EXPECT_FLOAT_EQ(v.Scale(), SlateView::kMinFitScale);
  // A long thin rectangle collapses while it shrinks: it is taken at one pixel per unit.
  v.ZoomToRect(Rect{0, 0, 1000000, 100}, extent);
  EXPECT_FLOAT_EQ(v.Scale(), 1.0f);
  // An empty rectangle is widened, never divided by.
  v.ZoomToRect(Rect{50, 50, 50, 50}, extent);
  EXPECT_FLOAT_EQ(v.Scale(), 0.8f);
}

TEST(SlateViewTest, ZoomOutIsRefusedBelowTheLimit) {
  struct Case {
    float scale;
    bool proceeds;
  };
  for (Case c : {Case{0.04f, false}, Case{0.0499f, false}, Case{0.05f, true}, Case{0.06f, true}}) {
    SlateView v;
    v.SetClientSize(800, 600);
    Rect extent{-30, -30, 20030, 20030};
    v.ApplyMapping(extent);
    v.SetScale(c.scale);
    EXPECT_EQ(v.ZoomOut(extent), c.proceeds) << c.scale;
    if (c.proceeds)
      EXPECT_LT(v.Scale(), c.scale) << c.scale;
    else
      EXPECT_FLOAT_EQ(v.Scale(), c.scale);
  }
}

TEST(SlateViewTest, ZoomInGrowsTheScaleUntilOnePixelPerUnit) {
  SlateView v = FittedView(800, 600, {{0, 0, 20000, 20000}});
  float last = v.Scale();
  Rect extent = SlateView::DiagramExtent({{0, 0, 20000, 20000}}, true, false);
  for (int i = 0; i < 40; ++i) {
    v.ZoomIn(extent);
    EXPECT_LE(v.Scale(), 1.0f);
    last = v.Scale();
  }
  // The width reaches one pixel per unit; the height then holds the scale a little below.
  EXPECT_GT(last, 0.9f);
  // Each step shows three quarters of the width: the scale grows by about 4/3.
  SlateView w = FittedView(800, 600, {{0, 0, 20000, 20000}});
  float before = w.Scale();
  w.ZoomIn(extent);
  EXPECT_NEAR(w.Scale() / before, 4.0 / 3.0, 0.01);
}

TEST(SlateViewTest, ZoomInKeepsTheCentreInView) {
  std::vector<Rect> icons{{0, 0, 20000, 20000}};
  Rect extent = SlateView::DiagramExtent(icons, true, false);
  SlateView v = FittedView(600, 600, icons);
  Point centreBefore = v.ToLogical(Point{300, 300});
  v.ZoomIn(extent);
  Point centreAfter = v.ToLogical(Point{300, 300});
  // Scrolling moves in steps of 10 pixels: the centre stays within a few units of them.
  EXPECT_NEAR(centreAfter.x, centreBefore.x, 10 / v.Scale() + 2);
  EXPECT_NEAR(centreAfter.y, centreBefore.y, 10 / v.Scale() + 2);
}

TEST(SlateViewTest, MappingSubtractsOriginAndScrollPosition) {
  SlateView v;
  v.SetClientSize(200, 100);
  v.ApplyMapping(Rect{-30, -30, 1970, 1970});
  v.SetScale(0.5f);
  v.SetScrollRanges(7, 3);
  EXPECT_EQ(v.RangeX(), 100);  // 2000 units at 0.5 are 1000 pixels
  EXPECT_EQ(v.ScrollX(), 7);
  EXPECT_EQ(v.ScrollY(), 3);
  // (100 + 30) * 0.5 - 70 = -5; (50 + 30) * 0.5 - 30 = 10
  EXPECT_EQ(v.ToDevice(Point{100, 50}), (Point{-5, 10}));
  EXPECT_EQ(v.ToLogical(Point{-5, 10}), (Point{100, 50}));
  // Positions stay within what the window can scroll to.
  v.SetScrollRanges(-4, 1000);
  EXPECT_EQ(v.ScrollX(), 0);
  EXPECT_EQ(v.ScrollY(), 100 - 10);
}

TEST(SlateViewTest, ScrollRangesRoundUpAndNeverGoNegative) {
  SlateView v;
  v.SetClientSize(100, 100);
  v.ApplyMapping(Rect{0, 0, 1001, 999});
  v.SetScale(1.0f);
  v.SetScrollRanges(0, 0);
  EXPECT_EQ(v.RangeX(), 101);
  EXPECT_EQ(v.RangeY(), 100);
  v.ApplyMapping(Rect{0, 0, 0, 0});
  v.SetScrollRanges(5, 5);
  EXPECT_EQ(v.RangeX(), 0);
  EXPECT_EQ(v.ScrollX(), 0);
}

TEST(SlateViewTest, NewClassRectStartsAtTheCentreOfTheVisibleArea) {
  EXPECT_EQ(SlateView::NewClassRect(Rect{0, 0, 800, 600}), (Rect{400, 300, 700, 400}));
  // Halves round toward zero, also below zero.
  EXPECT_EQ(SlateView::NewClassRect(Rect{-31, -31, 0, 0}), (Rect{-15, -15, 285, 85}));
  EXPECT_EQ(SlateView::NewClassRect(Rect{-30, -30, 331, 331}), (Rect{150, 150, 450, 250}));
}

TEST(SlateViewTest, GridStepFollowsTheScale) {
  struct Case {
    float scale;
    int32_t step;
  };
  for (Case c :
       {Case{1.0f, 20}, Case{0.75f, 20}, Case{0.5f, 40}, Case{0.1f, 200}, Case{0.005f, 4000}, Case{2.0f, 10}}) {
    SlateView v;
    v.SetScale(c.scale);
    EXPECT_EQ(v.GridStep(), c.step) << c.scale;
  }
}

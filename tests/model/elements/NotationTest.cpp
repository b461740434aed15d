// Notation symbols: turning, arrow tips and link points per side, drawing offsets.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "model/elements/Notation.h"
#include "platform/MessageBox.h"

namespace {

// Keeps every Line and Circle call in the order the drawing makes it. Only the fill flag of the
// most recent circle is kept, so a check on it refers to the last circle drawn.
class RecordingCanvas : public NotationCanvas {
public:
  void Line(Point from, Point to) override { lines.push_back({from, to}); }
  void Circle(Point centre, int32_t radius, bool filled) override {
    circles.push_back({centre, radius});
    lastFilled = filled;
  }
  std::vector<std::pair<Point, Point>> lines;
  std::vector<std::pair<Point, int32_t>> circles;
  bool lastFilled = false;
};

// In a 20 by 20 cell each quarter turn maps (x, y) to (20 - y, x): (3, 5) goes to (15, 3), then to
// (17, 15), then to (5, 17). Orientation 0 leaves the point as it is.
TEST(Notation, RotatePointQuarterTurns) {
  // RotatePoint uses only the cell size here, so no primitives are given.
  NotationImage cell(nullptr, 20, 20);
  struct Case {
    int orientation;
    Point in, out;
  } cases[] = {
      {0, {3, 5}, {3, 5}},
      {1, {3, 5}, {15, 3}},
      {2, {3, 5}, {17, 15}},
      {3, {3, 5}, {5, 17}},
  };
  for (const Case& c : cases) {
    Point p = c.in;
    cell.RotatePoint(p, c.orientation);
    EXPECT_EQ(p, c.out) << c.orientation;
  }
}

TEST(Notation, ArrowTipAndLinkPointPerSide) {
  NotationManager manager;
  // The tip is the second point of the arrowhead's first line.
  const Point tips[4] = {{10, 20}, {0, 10}, {10, 0}, {20, 10}};
  const Point links[4] = {{10, 0}, {20, 10}, {10, 20}, {0, 10}};
  // Each side's arrow holds three drawn primitives and a terminator of negative type. Its first
  // line runs from the link point to the tip, and the tip is also where the second line starts.
  // For side 0 the link is at the top, (10, 0), and the tip at the bottom, (10, 20).
  for (int o = 0; o < 4; ++o) {
    const NotationImage* arrow = manager.GetImage(kSymbolArrow, o);
    ASSERT_NE(arrow, nullptr);
    const auto& prims = arrow->Primitives();
    ASSERT_EQ(prims.size(), 4u);
    EXPECT_LT(prims.back().type, 0);
    EXPECT_EQ((Point{prims[0].c, prims[0].d}), tips[o]) << o;
    EXPECT_EQ((Point{prims[1].a, prims[1].b}), tips[o]) << o;
    EXPECT_EQ((Point{prims[0].a, prims[0].b}), links[o]) << o;
    EXPECT_EQ(GetNotationLinkPoint(o), links[o]) << o;
  }
  // The diamond of the right side spans the cell from (0, 10) to (20, 10).
  RecordingCanvas canvas;
  // Symbol coordinates are offset by the drawing origin. The first line of the side-1 diamond, (0,
  // 10) to (9, 20) in the cell, lands at (100, 210) to (109, 220).
  DrawNotationSymbol(canvas, 100, 200, kSymbolDiamond, 1);
  ASSERT_EQ(canvas.lines.size(), 4u);
  EXPECT_EQ(canvas.lines[0].first, (Point{100, 210}));
  EXPECT_EQ(canvas.lines[0].second, (Point{109, 220}));
  EXPECT_EQ(canvas.lines[1].second, (Point{120, 210}));
}

TEST(Notation, KindsWithoutImageDrawNothing) {
  RecordingCanvas canvas;
  // No NotationManager exists yet, so there is no table to draw from.
  DrawNotationSymbol(canvas, 0, 0, kSymbolArrow, 0);
  EXPECT_TRUE(canvas.lines.empty()) << "no table yet";
  NotationManager manager;
  MessageBoxRecorder boxes;
  // Kinds 2, 3, 5 and -1 have no image and are skipped without a message.
  for (int kind : {2, 3, 5, -1}) DrawNotationSymbol(canvas, 0, 0, kind, 0);
  EXPECT_EQ(boxes.Count(), 0u) << "and reports nothing";
  DrawNotationSymbol(canvas, 0, 0, kSymbolLine, 4);
  EXPECT_TRUE(canvas.lines.empty());
  // The side-0 line runs from (10, 0) to (10, 20) in the cell, shifted here by (5, 6).
  DrawNotationSymbol(canvas, 5, 6, kSymbolLine, 0);
  ASSERT_EQ(canvas.lines.size(), 1u);
  EXPECT_EQ(canvas.lines[0].first, (Point{15, 6}));
  EXPECT_EQ(canvas.lines[0].second, (Point{15, 26}));
  uint16_t w = 0, h = 0;
  // The size is the 20 by 20 cell even for a kind that draws nothing.
  GetNotationSymbolSize(2, w, h);
  EXPECT_EQ(w, 20);
  EXPECT_EQ(h, 20);
}

TEST(Notation, CirclesTurnTheirCentreAndUnknownPrimitivesStay) {
  const NotationPrimitive prims[] = {{kPrimCircle, 10, 3, 4, 1},
                                     {7, 1, 2, 3, 4},
                                     {kPrimLine, 0, 0, 20, 0},
                                     {kPrimEnd, 0, 0, 0, 0},
                                     {kPrimLine, 9, 9, 9, 9}};
  // Copying stops at the kPrimEnd terminator, so the trailing line is never stored.
  NotationImage image(prims, 20, 20);
  ASSERT_EQ(image.Primitives().size(), 4u) << "copied up to the terminator";
  MessageBoxRecorder boxes;
  // A quarter turn maps the circle centre (10, 3) to (17, 10) and the line (0,0)-(20,0) to
  // (20,0)-(20,20). The type-7 primitive is left as it was and reported once.
  image.Orient(1);
  ASSERT_EQ(boxes.Count(), 1u);
  EXPECT_EQ(boxes.Last().text, "Unknown graph prim type");
  EXPECT_EQ(image.Primitives()[0].a, 17);
  EXPECT_EQ(image.Primitives()[0].b, 10);
  EXPECT_EQ(image.Primitives()[1].a, 1);
  EXPECT_EQ(image.Primitives()[2].c, 20);
  EXPECT_EQ(image.Primitives()[2].d, 20);
  RecordingCanvas canvas;
  // Drawing at (1, 1) moves the centre to (18, 11). The unknown primitive is reported again, with
  // a different text, and draws nothing.
  image.Draw(canvas, 1, 1);
  ASSERT_EQ(canvas.circles.size(), 1u);
  EXPECT_EQ(canvas.circles[0].first, (Point{18, 11}));
  EXPECT_TRUE(canvas.lastFilled);
  EXPECT_EQ(canvas.lines.size(), 1u);
  ASSERT_EQ(boxes.Count(), 2u);
  EXPECT_EQ(boxes.Last().text, "grp prm?");
}

}  // namespace

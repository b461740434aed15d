// Plane geometry: rounding, slopes and angles, gaps and corridors, arrowheads, grid snapping.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "model/util/Geometry.h"
#include "model/util/System.h"

namespace {

// Halves round toward positive infinity: 0.5 gives 1, but -0.5 gives 0 and -1.5 gives -1, while
// -2.51, past the half, gives -3.
TEST(Geometry, RoundToNearestRoundsHalvesUp) {
  const std::pair<double, int> cases[] = {{0.4, 0},   {0.5, 1},   {1.49, 1},   {-0.5, 0},
                                          {-0.6, -1}, {-1.5, -1}, {-2.51, -3}, {7.0, 7}};
  for (auto [x, expected] : cases) EXPECT_EQ(RoundToNearest(x), expected) << x;
}

TEST(Geometry, SlopesAndAngles) {
  double slope = 0;
  // A vertical line has no finite slope, so the call returns false and leaves 1e100 in the output.
  EXPECT_FALSE(GetLineSlope(slope, {5, 0}, {5, 10}, false));
  EXPECT_EQ(slope, 1e100);
  EXPECT_TRUE(GetLineSlope(slope, {0, 0}, {4, 2}, false));
  EXPECT_DOUBLE_EQ(slope, 0.5);
  // With the last argument true the sign is inverted: rise 2 over run 4 gives -0.5 instead of 0.5.
  EXPECT_TRUE(GetLineSlope(slope, {0, 0}, {4, 2}, true));
  EXPECT_DOUBLE_EQ(slope, -0.5);

  const double pi = std::acos(-1.0);
  // Angles are in radians within [0, 2π), and positive y is a quarter turn.
  EXPECT_DOUBLE_EQ(GetLineAngle({0, 0}, {10, 0}, false), 0);
  EXPECT_DOUBLE_EQ(GetLineAngle({0, 0}, {-10, 0}, false), pi);
  EXPECT_DOUBLE_EQ(GetLineAngle({0, 0}, {0, 10}, false), pi / 2);
  // The flag mirrors the angle to 2π minus it: π/2 becomes 3π/2.
  EXPECT_DOUBLE_EQ(GetLineAngle({0, 0}, {0, 10}, true), 3 * pi / 2);
  // Coincident points still yield a defined angle, 3π/2, so a zero-length line needs no special
  // case from the caller.
  EXPECT_DOUBLE_EQ(GetLineAngle({0, 0}, {0, 0}, false), 3 * pi / 2);
  EXPECT_DOUBLE_EQ(GetLineAngle({0, 0}, {10, -10}, false), 7 * pi / 4);
  // Without the flag (-10, 10) lies at 135 degrees, and the flag mirrors that to 360 - 135 = 225.
  EXPECT_NEAR(GetLineAngleDegrees({0, 0}, {-10, 10}, true), 225, 1e-9);
}

TEST(Geometry, NearlyAxisAligned) {
  // Builds a point 1000 units from the origin at the given angle, rounded to whole units.
  auto at = [](double degrees) {
    double r = degrees * std::acos(-1.0) / 180;
    return Point{static_cast<int32_t>(std::lround(1000 * std::cos(r))),
                 static_cast<int32_t>(std::lround(1000 * std::sin(r)))};
  };
  EXPECT_TRUE(IsNearlyAxisAligned({0, 0}, at(44), 45));
  EXPECT_TRUE(IsNearlyAxisAligned({0, 0}, at(46), 45));  // measures 44
  // The tolerance is strict: a line exactly 45 degrees from both axes does not count.
  EXPECT_FALSE(IsNearlyAxisAligned({0, 0}, at(45), 45));
  EXPECT_TRUE(IsNearlyAxisAligned({0, 0}, at(3), 5));
  // 87 degrees is 3 from the vertical axis, so nearness to either axis passes.
  EXPECT_TRUE(IsNearlyAxisAligned({0, 0}, at(87), 5));
  EXPECT_FALSE(IsNearlyAxisAligned({0, 0}, at(10), 5));
  EXPECT_TRUE(IsNearlyAxisAligned({0, 0}, {0, 50}, 1));
}

TEST(Geometry, GapsAndCorridors) {
  Rect out;
  Rect a{0, 0, 10, 10}, b{20, 5, 30, 30};
  EXPECT_TRUE(GetHorizontalGap(out, a, b));
  // The gap runs from a's right edge (10) to b's left edge (20), and vertically it spans both
  // rects, from a's top 0 to b's bottom 30.
  EXPECT_EQ(out, (Rect{10, 0, 20, 30}));
  // The order of the two rects does not matter.
  EXPECT_TRUE(GetHorizontalGap(out, b, a));
  EXPECT_EQ(out, (Rect{10, 0, 20, 30}));
  // The y ranges 0–10 and 5–30 overlap, so there is no vertical gap between the rects.
  EXPECT_FALSE(GetVerticalGap(out, a, b));
  EXPECT_TRUE(GetCorridorBetweenRects(out, a, b));
  // The corridor is the gap cut down to the shared y range, 5 to 10.
  EXPECT_EQ(out, (Rect{10, 5, 20, 10}));

  Rect c{5, 40, 8, 50};
  EXPECT_TRUE(GetCorridorBetweenRects(out, a, c));
  // c lies below a within a's x range, so the corridor keeps c's x range 5–8 and runs from a's
  // bottom 10 to c's top 40.
  EXPECT_EQ(out, (Rect{5, 10, 8, 40}));
  EXPECT_FALSE(GetCorridorBetweenRects(out, a, Rect{5, 5, 15, 15}));    // intersecting
  EXPECT_FALSE(GetCorridorBetweenRects(out, a, Rect{20, 20, 30, 30}));  // diagonal
}

TEST(Geometry, CentresAndMidpointsTruncate) {
  // Halving truncates toward zero: -5 / 2 gives -2, not the -3 that flooring would give.
  EXPECT_EQ(GetRectCentre({0, 0, 5, -5}), (Point{2, -2}));
  EXPECT_EQ(GetMidpoint({1, -1}, {2, -2}), (Point{1, -1}));
  // The centres are (1, 1) and (4, 4), and their midpoint 2.5 truncates to 2.
  EXPECT_EQ(GetMidpointOfCentres({0, 0, 3, 3}, {0, 0, 9, 9}), (Point{2, 2}));
  // Each coordinate is clamped on its own, and right and bottom are reachable: (-5, 50) becomes
  // (0, 10).
  EXPECT_EQ(ClampPointToRect({-5, 50}, {0, 0, 10, 10}), (Point{0, 10}));
  EXPECT_EQ(ClampPointToRect({3, 4}, {0, 0, 10, 10}), (Point{3, 4}));
}

TEST(Geometry, Arrowheads) {
  Point out[3];
  EXPECT_TRUE(CalcArrowhead(out, 0, 0, 100, 0, 16, 48));
  // The tip is the end point, in out[1], and the barbs sit 48 back along the line (100 - 48 = 52)
  // and 16 to either side.
  EXPECT_EQ(out[0], (Point{52, 16}));
  EXPECT_EQ(out[1], (Point{100, 0}));
  EXPECT_EQ(out[2], (Point{52, -16}));

  // An upward line puts the base at 200 - ... = 148, i.e. 48 short of the tip at y 100, with the
  // barbs at 50 ± 16.
  EXPECT_TRUE(CalcArrowhead(out, 50, 200, 50, 100, 16, 48));  // from below
  EXPECT_EQ(out[0], (Point{66, 148}));
  EXPECT_EQ(out[2], (Point{34, 148}));

  // The base is 30 / √2 ≈ 21.2 from the tip on each axis, and the 10 sideways adds ±7.07, which
  // gives (28.3, 14.1) and (14.1, 28.3) before they become whole units.
  EXPECT_TRUE(CalcArrowhead(out, 100, 100, 0, 0, 10, 30));  // diagonal, start lower right
  EXPECT_EQ(out[0], (Point{28, 14}));
  EXPECT_EQ(out[2], (Point{14, 28}));

  // A zero-length line returns false but still writes points: the start, and points 5 above and
  // below it.
  EXPECT_FALSE(CalcArrowhead(out, 7, 8, 7, 8, 16, 48));
  EXPECT_EQ(out[0], (Point{7, 8}));
  EXPECT_EQ(out[1], (Point{7, 3}));
  EXPECT_EQ(out[2], (Point{7, 13}));
}

TEST(Grid, SnapToGrid) {
  // Negative values move toward zero rather than to the nearest multiple: -16 and -19 both give
  // -10, while a positive tie goes down, so 15 gives 10.
  constexpr int kMax = std::numeric_limits<int32_t>::max();
  constexpr int kMin = std::numeric_limits<int32_t>::min();
  // At the top of the range the next multiple of 10 is out of reach: the value goes down.
  const std::pair<int, int> cases[] = {{14, 10},
                                       {15, 10},
                                       {16, 20},
                                       {-3, 0},
                                       {-16, -10},
                                       {0, 0},
                                       {20, 20},
                                       {-19, -10},
                                       {kMax, kMax - 7},
                                       {kMax - 1, kMax - 7},
                                       {kMax - 2, kMax - 7},
                                       {kMax - 8, kMax - 7},
                                       {kMin, kMin + 8}};
  for (auto [in, expected] : cases) {
    Point p{in, in};
    // SnapToGrid reports whether it moved the point, so a value already on the grid must give
    // false.
    EXPECT_EQ(System::SnapToGrid(p), in != expected) << in;
    EXPECT_EQ(p, (Point{expected, expected})) << in;
  }
}

TEST(Grid, SnapRectToGrid) {
  const std::pair<Rect, Rect> cases[] = {
      {{0, 0, 95, 40}, {0, 0, 100, 40}},  {{0, 0, 114, 40}, {0, 0, 120, 40}}, {{0, 0, 125, 40}, {0, 0, 140, 40}},
      {{0, 0, 100, 40}, {0, 0, 100, 40}}, {{0, 44, 20, 33}, {0, 40, 20, 40}},  // bottom snapped above top
  };
  for (auto [in, expected] : cases) {
    Rect r = in;
    // The return value reports any change to the rect. An already snapped rect, such as right edge
    // 100, gives false, while 95 moves to 100 and 114 to 120.
    EXPECT_EQ(System::SnapRectToGrid(r), !(in == expected));
    EXPECT_EQ(r, expected) << in.left << "," << in.top << "," << in.right << "," << in.bottom;
  }
}

}  // namespace

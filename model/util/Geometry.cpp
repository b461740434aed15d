// Plane geometry for links, arrowheads and rubber bands.
#include "model/util/Geometry.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>

namespace {
constexpr double kPi = 3.14159265358979323846;
constexpr double kDegreesPerRadian = 57.29577951308232;
}  // namespace

// Halves round up toward positive infinity: 2.5 gives 3 and -2.5 gives -2. NaN gives 0.
int RoundToNearest(double x) {
  // Held to the int range: a read diagram may place elements at its edge.
  constexpr double kLow = std::numeric_limits<int>::min(), kHigh = std::numeric_limits<int>::max();
  if (std::isnan(x)) return 0;
  double f = std::floor(x);
  if (x - f >= 0.5) f += 1;
  return static_cast<int>(std::clamp(f, kLow, kHigh));
}

// With yUp the y difference is negated, so the slope is measured as if y grows upward. For a=(0,0)
// and b=(2,4) the slope is 2, or -2 with yUp. A vertical line answers false.
bool GetLineSlope(double& slope, const Point& a, const Point& b, bool yUp) {
  double dx = static_cast<double>(b.x) - a.x;
  if (dx == 0) {
    slope = 1e100;
    return false;
  }
  double dy = static_cast<double>(b.y) - a.y;
  if (yUp) dy = -dy;
  slope = dy / dx;
  return true;
}

// The answer lies in [0, 2π). Vertical lines are handled before atan2, so two equal points give
// 3π/2. With yUp, b-a=(0,-1) becomes dy=1 and gives π/2.
double GetLineAngle(const Point& a, const Point& b, bool yUp) {
  double dx = static_cast<double>(b.x) - a.x;
  double dy = static_cast<double>(b.y) - a.y;
  if (yUp) dy = -dy;
  if (dx == 0) return dy > 0 ? kPi / 2 : 3 * kPi / 2;
  double angle = std::atan2(dy, dx);
  if (angle < 0) angle += 2 * kPi;
  return angle;
}

double GetLineAngleDegrees(const Point& a, const Point& b, bool yUp) {
  return GetLineAngle(a, b, yUp) * kDegreesPerRadian;
}

// The line's angle is folded onto its distance from the nearer axis, a value from 0 to 45. For
// dx=1 and dy=10, atan gives 84.29°, which rounds to 84 and mirrors to 6. The comparison with
// toleranceDegrees is strict.
bool IsNearlyAxisAligned(const Point& a, const Point& b, int toleranceDegrees) {
  double dx = static_cast<double>(b.x) - a.x;
  if (dx == 0) return true;
  double dy = static_cast<double>(b.y) - a.y;
  int d = std::abs(RoundToNearest(std::atan(dy / dx) * kDegreesPerRadian) % 90);
  if (d > 45) d = 90 - d;
  return d < toleranceDegrees;
}

namespace {
// The bounding box of both rectangles.
Rect Union(const Rect& a, const Rect& b) {
  return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right), std::max(a.bottom, b.bottom)};
}
}  // namespace

// For r1.right=10 and r2.left=20, out spans x 10..20 over the union's full height. Touching or
// overlapping spans answer false, and out is then the union.
bool GetHorizontalGap(Rect& out, const Rect& r1, const Rect& r2) {
  out = Union(r1, r2);
  if (r1.right < r2.left) {
    out.left = r1.right;
    out.right = r2.left;
    return true;
  }
  if (r2.right < r1.left) {
    out.left = r2.right;
    out.right = r1.left;
    return true;
  }
  return false;
}

bool GetVerticalGap(Rect& out, const Rect& r1, const Rect& r2) {
  out = Union(r1, r2);
  if (r1.bottom < r2.top) {
    out.top = r1.bottom;
    out.bottom = r2.top;
    return true;
  }
  if (r2.bottom < r1.top) {
    out.top = r2.bottom;
    out.bottom = r1.top;
    return true;
  }
  return false;
}

// A corridor exists only when the rectangles share a band on the other axis; the gap is trimmed to
// that band. For tops 0 and 20 and bottoms 50 and 80, it runs from y 20 to 50. Diagonal rectangles
// and edges that merely touch (strict <) answer false.
bool GetCorridorBetweenRects(Rect& out, const Rect& r1, const Rect& r2) {
  bool verticalOverlap = r1.top < r2.bottom && r2.top < r1.bottom;
  bool horizontalOverlap = r1.left < r2.right && r2.left < r1.right;
  if (verticalOverlap && horizontalOverlap) return false;  // they intersect
  Rect gap;
  if (verticalOverlap && GetHorizontalGap(gap, r1, r2)) {
    out = gap;
    out.top = std::max(r1.top, r2.top);
    out.bottom = std::min(r1.bottom, r2.bottom);
    return true;
  }
  if (horizontalOverlap && GetVerticalGap(gap, r1, r2)) {
    out = gap;
    out.left = std::max(r1.left, r2.left);
    out.right = std::min(r1.right, r2.right);
    return true;
  }
  return false;
}

Point ClampPointToRect(Point p, const Rect& r) {
  p.x = std::max(r.left, std::min(p.x, r.right));
  p.y = std::max(r.top, std::min(p.y, r.bottom));
  return p;
}

namespace {
// The halfway value, summed wide: a read diagram may place elements at the edge of the int range.
int32_t Halfway(int32_t a, int32_t b) { return static_cast<int32_t>((int64_t{a} + b) / 2); }
// Saturates to the int32 range instead of wrapping.
int32_t Held(int64_t v) {
  return static_cast<int32_t>(
      std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}
}  // namespace

// Halfway truncates toward zero: halfway between -3 and 0 is -1.
Point GetRectCentre(const Rect& r) { return {Halfway(r.left, r.right), Halfway(r.top, r.bottom)}; }

Point GetMidpoint(const Point& a, const Point& b) { return {Halfway(a.x, b.x), Halfway(a.y, b.y)}; }

Point GetMidpointOfCentres(const Rect& a, const Rect& b) { return GetMidpoint(GetRectCentre(a), GetRectCentre(b)); }

// out[1] is the tip and out[0] and out[2] are the wings. For a tail at (10,0), a tip at (0,0),
// length 8 and halfWidth 3, theta is 0 and the base is (8,0). The wings are then (8,-3) and (8,3).
bool CalcArrowhead(Point out[3], int x1, int y1, int tipX, int tipY, int halfWidth, int length) {
  if (x1 == tipX && y1 == tipY) {
    out[0] = {tipX, tipY};
    out[1] = {tipX, tipY - 5};
    out[2] = {tipX, tipY + 5};
    return false;
  }
  // Single precision, as the arrowheads of stored diagrams were computed.
  const float pi = static_cast<float>(kPi);
  float theta;
  int dx = x1 - tipX;
  int dy = y1 - tipY;
  // The quadrant of the tip-to-tail direction comes from the signs of dx and dy, with screen y
  // pointing down.
  if (dx != 0) {
    float alpha = std::atan(static_cast<float>(std::abs(dy)) / static_cast<float>(std::abs(dx)));
    if (dx > 0)
      theta = dy >= 0 ? alpha : 2 * pi - alpha;
    else
      theta = dy >= 0 ? pi - alpha : pi + alpha;
  } else {
    theta = dy > 0 ? pi / 2 : 3 * pi / 2;
  }
  float c = std::cos(theta);
  float s = std::sin(theta);
  Point base{RoundToNearest(length * c + tipX), RoundToNearest(length * s + tipY)};
  // The wing offset is perpendicular to theta, which is why sin feeds x and cos feeds y.
  Point offset{RoundToNearest(halfWidth * s), RoundToNearest(halfWidth * c)};
  // Base plus offset can pass the int range when the points lie near its edge.
  out[0] = {Held(int64_t{base.x} + offset.x), Held(int64_t{base.y} - offset.y)};
  out[1] = {tipX, tipY};
  out[2] = {Held(int64_t{base.x} - offset.x), Held(int64_t{base.y} + offset.y)};
  return true;
}


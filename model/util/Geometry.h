// Plane geometry in slate units: points, rectangles, slopes and angles, gaps and corridors
// between rectangles, arrowheads, and the rubber-band rectangle.
#pragma once

#include <cstdint>


struct Point {
  int32_t x = 0;
  int32_t y = 0;
  friend bool operator==(const Point&, const Point&) = default;
};

// left, top, right, bottom
struct Rect {
  int32_t left = 0;
  int32_t top = 0;
  int32_t right = 0;
  int32_t bottom = 0;
  int32_t Width() const { return right - left; }
  int32_t Height() const { return bottom - top; }
  friend bool operator==(const Rect&, const Rect&) = default;
};

// floor(x), plus 1 when the fraction is at least 0.5 (halves round up, also below zero).
int RoundToNearest(double x);

// slope = dy/dx (dy negated when yUp); a vertical line gives 1e100 and false.
bool GetLineSlope(double& slope, const Point& a, const Point& b, bool yUp);
// Direction from a to b in [0, 2*pi).
double GetLineAngle(const Point& a, const Point& b, bool yUp);
double GetLineAngleDegrees(const Point& a, const Point& b, bool yUp);
bool IsNearlyAxisAligned(const Point& a, const Point& b, int toleranceDegrees);

bool GetHorizontalGap(Rect& out, const Rect& r1, const Rect& r2);
bool GetVerticalGap(Rect& out, const Rect& r1, const Rect& r2);
bool GetCorridorBetweenRects(Rect& out, const Rect& r1, const Rect& r2);

Point ClampPointToRect(Point p, const Rect& r);
Point GetRectCentre(const Rect& r);
Point GetMidpoint(const Point& a, const Point& b);
Point GetMidpointOfCentres(const Rect& a, const Rect& b);

// Triangle with its tip at (tipX, tipY) and its base length units back towards (x1, y1);
// false (and a 10-unit vertical stroke at the tip) when the two points coincide.
bool CalcArrowhead(Point out[3], int x1, int y1, int tipX, int tipY, int halfWidth, int length);


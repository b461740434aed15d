// Rectangle helpers for the diagram elements (slate units, right and bottom exclusive), and
// the mapping from slate units to device pixels that hit tests and invalidation need.
#pragma once

#include <cstdint>

#include "model/util/Geometry.h"

inline bool IsRectEmpty(const Rect& r) { return r.right <= r.left || r.bottom <= r.top; }
inline bool RectContains(const Rect& r, int32_t x, int32_t y) {
  return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
}
inline bool RectsIntersect(const Rect& a, const Rect& b) {
  return !IsRectEmpty(a) && !IsRectEmpty(b) && a.left < b.right && b.left < a.right && a.top < b.bottom &&
         b.top < a.bottom;
}
// a + b held to the int32 range: a read diagram may place an element at the edge of that range.
inline int32_t SaturatedSum(int64_t a, int64_t b) {
  const int64_t sum = a + b;
  return static_cast<int32_t>(sum < INT32_MIN ? INT32_MIN : sum > INT32_MAX ? INT32_MAX : sum);
}
inline Rect OffsetRect(const Rect& r, int32_t dx, int32_t dy) {
  return {SaturatedSum(r.left, dx), SaturatedSum(r.top, dy), SaturatedSum(r.right, dx), SaturatedSum(r.bottom, dy)};
}
inline Rect InflateRect(const Rect& r, int32_t d) {
  return {SaturatedSum(r.left, -int64_t{d}), SaturatedSum(r.top, -int64_t{d}), SaturatedSum(r.right, d),
          SaturatedSum(r.bottom, d)};
}
// The same corners with left <= right and top <= bottom.
Rect NormalizeRect(const Rect& r);
// The union; an empty rectangle adds nothing.
Rect UnionRect(const Rect& a, const Rect& b);

// Converts slate units to device pixels at the current zoom and scroll position.
class DeviceMapping {
public:
  virtual ~DeviceMapping() = default;
  virtual Point ToDevice(Point p) const = 0;

  // Both corners mapped, normalised.
  Rect ToDevice(const Rect& r) const;
};

// The identity mapping (a surface at 100 % without scrolling).
class IdentityMapping : public DeviceMapping {
public:
  Point ToDevice(Point p) const override { return p; }
};

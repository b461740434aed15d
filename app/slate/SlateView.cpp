// The slate's coordinate model: extent, mapping, scroll ranges, fit and zoom arithmetic.
#include "app/slate/SlateView.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

// Saturates: a file may hold coordinates near the ends of the 32-bit range.
int RoundNearest(double x) {
  // Halves round upward (2.5 gives 3, -2.5 gives -2). A NaN fails the comparison and lands at
  // INT32_MIN, as does anything below the range.
  const double r = std::floor(x + 0.5);
  if (!(r > INT32_MIN)) return INT32_MIN;
  if (r > INT32_MAX) return INT32_MAX;
  return static_cast<int>(r);
}

int32_t Clamp32(int64_t v) { return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); }

// In 64 bits, a rectangle from INT32_MIN to INT32_MAX has width 4294967295 with no overflow.
int64_t Width64(const Rect& r) { return static_cast<int64_t>(r.right) - r.left; }
int64_t Height64(const Rect& r) { return static_cast<int64_t>(r.bottom) - r.top; }

// Used with a negative d to shrink; each side saturates instead of wrapping.
Rect Inflated(const Rect& r, int64_t d) {
  return {Clamp32(r.left - d), Clamp32(r.top - d), Clamp32(r.right + d), Clamp32(r.bottom + d)};
}

Rect Normalized(const Rect& r) { return NormalizeRect(r); }

}  // namespace

Rect SlateView::DiagramExtent(const std::vector<Rect>& iconBounds, bool withMargin, bool printMode) {
  // With a margin on screen, the seed rectangle is united with the icons' boxes. When printing, or
  // without a margin, only the icons count.
  Rect e = (withMargin && !printMode) ? kExtentSeed : Rect{0, 0, 0, 0};
  for (const Rect& b : iconBounds) {
    // Empty boxes never widen the extent. With no icons and no seed the result is all zero, apart
    // from the margin.
    if (IsRectEmpty(b)) continue;
    // An empty seed is replaced by the first box rather than united with it.
    if (IsRectEmpty(e)) {
      e = b;
    } else {
      e.left = std::min(e.left, b.left);
      e.top = std::min(e.top, b.top);
      e.right = std::max(e.right, b.right);
      e.bottom = std::max(e.bottom, b.bottom);
    }
  }
  if (withMargin) e = Inflated(e, printMode ? kPrintExtentMargin : kExtentMargin);
  return e;
}

Rect SlateView::NewClassRect(const Rect& visibleLogical) {
  int32_t cx = (visibleLogical.left + visibleLogical.right) / 2;
  int32_t cy = (visibleLogical.top + visibleLogical.bottom) / 2;
  return {cx, cy, cx + 300, cy + 100};
}

void SlateView::SetClientSize(int width, int height) {
  clientWidth_ = std::max(0, width);
  clientHeight_ = std::max(0, height);
}

void SlateView::ApplyMapping(const Rect& extentWithMargin) { origin_ = extentWithMargin; }

void SlateView::SetScrollRanges(int x, int y) {
  const int64_t totalW = RoundNearest(static_cast<double>(Width64(origin_)) * scale_);
  const int64_t totalH = RoundNearest(static_cast<double>(Height64(origin_)) * scale_);
  // The pixel totals are rounded up to whole scroll units, so a partial last unit can still be
  // scrolled to.
  rangeX_ = static_cast<int>(std::max<int64_t>(0, (totalW + kScrollUnit - 1) / kScrollUnit));
  rangeY_ = static_cast<int>(std::max<int64_t>(0, (totalH + kScrollUnit - 1) / kScrollUnit));
  SetScrollPosition(x, y);
}

void SlateView::SetScrollPosition(int x, int y) {
  // A scroll bar never goes past the point where the last page fills the window.
  int maxX = std::max(0, rangeX_ - clientWidth_ / kScrollUnit);
  // The subtraction uses only whole units of the client size. A window larger than the diagram
  // gives a maximum of 0.
  int maxY = std::max(0, rangeY_ - clientHeight_ / kScrollUnit);
  scrollX_ = std::clamp(x, 0, maxX);
  scrollY_ = std::clamp(y, 0, maxY);
}

Point SlateView::ToDevice(Point p) const {
  // This is the inverse of ToLogical: it removes the origin, scales, and then subtracts the scroll
  // offset in pixels.
  return {
      RoundNearest((static_cast<double>(p.x) - origin_.left) * scale_ - static_cast<double>(scrollX_) * kScrollUnit),
      RoundNearest((static_cast<double>(p.y) - origin_.top) * scale_ - static_cast<double>(scrollY_) * kScrollUnit)};
}

Point SlateView::ToLogical(Point d) const {
  return {
      RoundNearest((static_cast<double>(d.x) + static_cast<double>(scrollX_) * kScrollUnit) / scale_ + origin_.left),
      RoundNearest((static_cast<double>(d.y) + static_cast<double>(scrollY_) * kScrollUnit) / scale_ + origin_.top)};
}

Rect SlateView::ToLogical(const Rect& d) const {
  Point a = ToLogical(Point{d.left, d.top});
  Point b = ToLogical(Point{d.right, d.bottom});
  return Normalized({a.x, a.y, b.x, b.y});
}

Rect SlateView::ToDevice(const Rect& l) const {
  Point a = ToDevice(Point{l.left, l.top});
  Point b = ToDevice(Point{l.right, l.bottom});
  return Normalized({a.x, a.y, b.x, b.y});
}

Rect SlateView::VisibleLogical() const { return ToLogical(Rect{0, 0, clientWidth_, clientHeight_}); }

void SlateView::ZoomToRect(const Rect& logicalRect, const Rect& extentWithMargin) {
  // The width is kept at least 1, while the height may be 0. ratio treats a rectangle of no units
  // as needing to grow.
  const int cw = std::max(1, clientWidth_);
  const int ch = clientHeight_;
  const Rect given = Normalized(logicalRect);
  // Sizes in 64 bits: a rectangle from a file may span the whole 32-bit range. The steps of 5
  // units per side are counted, not walked, so any size ends at once.
  const int64_t w0 = Width64(given), h0 = Height64(given);
  auto ratio = [](int pixels, int64_t units) {
    // An empty rectangle is infinitely small: it has to grow.
    return units > 0 ? static_cast<float>(pixels) / static_cast<float>(units) : 2.0f;
  };
  auto ceilDiv = [](int64_t a, int64_t b) { return a <= 0 ? int64_t{0} : (a + b - 1) / b; };
  const int64_t step2 = 2 * kFitStep;
  // Grow while either ratio exceeds 1: each side must reach the window's size in pixels.
  int64_t grow = std::max(ceilDiv(cw - w0, step2), ceilDiv(std::max(ch, 1) - h0, step2));
  // The guess is walked back while one step fewer still keeps both ratios within kMaxScale, and
  // then forward until both are; so the rectangle is grown as little as the limit allows.
  while (grow > 0 && ratio(cw, w0 + step2 * (grow - 1)) <= kMaxScale && ratio(ch, h0 + step2 * (grow - 1)) <= kMaxScale)
    --grow;
  while (ratio(cw, w0 + step2 * grow) > kMaxScale || ratio(ch, h0 + step2 * grow) > kMaxScale) ++grow;
  int64_t w = w0 + step2 * grow, h = h0 + step2 * grow;
  Rect r = Inflated(given, kFitStep * grow);
  float sx = ratio(cw, w), sy = ratio(ch, h);
  if (sx < kMinFitScale || sy < kMinFitScale) {
    // Shrink until both ratios reach the minimum; a side that vanishes first gives up.
    const double limitW = cw / static_cast<double>(kMinFitScale);
    const double limitH = ch / static_cast<double>(kMinFitScale);
    int64_t shrink = std::max(ceilDiv(static_cast<int64_t>(static_cast<double>(w) - limitW), step2),
                              ceilDiv(static_cast<int64_t>(static_cast<double>(h) - limitH), step2));
    // The estimate is backed off by one step, but at least one step is always taken, and then
    // walked forward to the exact count.
    shrink = std::max<int64_t>(shrink - 1, 1);
    while (w - step2 * shrink > 0 && h - step2 * shrink > 0 &&
           (ratio(cw, w - step2 * shrink) < kMinFitScale || ratio(ch, h - step2 * shrink) < kMinFitScale))
      ++shrink;
    // If a side would vanish before the minimum scale is reached, the given rectangle is shown at
    // scale 1.
    if (w - step2 * shrink <= 0 || h - step2 * shrink <= 0) {
      r = given;
      sx = sy = 1.0f;
    } else {
      r = Inflated(r, -kFitStep * shrink);
      w -= step2 * shrink;
      h -= step2 * shrink;
      sx = ratio(cw, w);
      sy = ratio(ch, h);
    }
  }
  // The smaller ratio makes the whole rectangle fit in both directions.
  scale_ = std::min(sx, sy);
  ApplyMapping(extentWithMargin);

  Point centre{Clamp32((static_cast<int64_t>(r.left) + r.right) / 2),
               Clamp32((static_cast<int64_t>(r.top) + r.bottom) / 2)};
  Point d = ToDevice(centre);
  // ToDevice already subtracts the current scroll, so adding scrollX_ back gives the absolute unit
  // that puts the rectangle's centre at the window's middle; SetScrollRanges then clamps it.
  int x = Clamp32((static_cast<int64_t>(d.x) - cw / 2) / kScrollUnit + scrollX_);
  int y = Clamp32((static_cast<int64_t>(d.y) - ch / 2) / kScrollUnit + scrollY_);
  SetScrollRanges(x, y);
}

Rect SlateView::ZoomInRect() const {
  // Zooming in shows the window's middle three quarters: at 800 by 600 pixels that is the area
  // from (100,75) to (700,525).
  int dx = clientWidth_ / 8;
  int dy = clientHeight_ / 8;
  return ToLogical(Rect{dx, dy, clientWidth_ - dx, clientHeight_ - dy});
}

Rect SlateView::ZoomOutRect() const {
  // Zooming out asks for an area an eighth of the window larger on each side: at 800 by 600
  // pixels, 1000 by 750.
  int dx = clientWidth_ / 8;
  int dy = clientHeight_ / 8;
  return ToLogical(Rect{-dx, -dy, clientWidth_ + dx, clientHeight_ + dy});
}

bool SlateView::ZoomOut(const Rect& extentWithMargin) {
  if (!CanZoomOut()) return false;
  ZoomToRect(ZoomOutRect(), extentWithMargin);
  return true;
}

int32_t SlateView::GridStep() const {
  // The fixed pixel spacing is converted to slate units, then rounded down to a multiple of
  // kGridStep but never below one step.
  int32_t logical = RoundNearest(kGridPixels / static_cast<double>(scale_));
  return std::max<int32_t>(1, logical / kGridStep) * kGridStep;
}

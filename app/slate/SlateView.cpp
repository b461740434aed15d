// The slate's coordinate model: extent, mapping, scroll ranges, fit and zoom arithmetic.
#include "app/slate/SlateView.h"

#include <algorithm>
#include <cmath>

namespace {

int RoundNearest(double x) { return static_cast<int>(std::floor(x + 0.5)); }

Rect Normalized(const Rect& r) { return NormalizeRect(r); }

} // namespace

Rect SlateView::DiagramExtent(const std::vector<Rect>& iconBounds, bool withMargin, bool printMode) {
  Rect e = (withMargin && !printMode) ? kExtentSeed : Rect{0, 0, 0, 0};
  for (const Rect& b : iconBounds) {
    if (IsRectEmpty(b))
      continue;
    if (IsRectEmpty(e)) {
      e = b;
    } else {
      e.left = std::min(e.left, b.left);
      e.top = std::min(e.top, b.top);
      e.right = std::max(e.right, b.right);
      e.bottom = std::max(e.bottom, b.bottom);
    }
  }
  if (withMargin)
    e = InflateRect(e, printMode ? kPrintExtentMargin : kExtentMargin);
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
  int totalW = RoundNearest(static_cast<double>(origin_.Width()) * scale_);
  int totalH = RoundNearest(static_cast<double>(origin_.Height()) * scale_);
  rangeX_ = std::max(0, (totalW + kScrollUnit - 1) / kScrollUnit);
  rangeY_ = std::max(0, (totalH + kScrollUnit - 1) / kScrollUnit);
  SetScrollPosition(x, y);
}

void SlateView::SetScrollPosition(int x, int y) {
  // A scroll bar never goes past the point where the last page fills the window.
  int maxX = std::max(0, rangeX_ - clientWidth_ / kScrollUnit);
  int maxY = std::max(0, rangeY_ - clientHeight_ / kScrollUnit);
  scrollX_ = std::clamp(x, 0, maxX);
  scrollY_ = std::clamp(y, 0, maxY);
}

Point SlateView::ToDevice(Point p) const {
  return {RoundNearest(static_cast<double>(p.x - origin_.left) * scale_) - scrollX_ * kScrollUnit,
          RoundNearest(static_cast<double>(p.y - origin_.top) * scale_) - scrollY_ * kScrollUnit};
}

Point SlateView::ToLogical(Point d) const {
  return {RoundNearest(static_cast<double>(d.x + scrollX_ * kScrollUnit) / scale_) + origin_.left,
          RoundNearest(static_cast<double>(d.y + scrollY_ * kScrollUnit) / scale_) + origin_.top};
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
  const int cw = std::max(1, clientWidth_);
  const int ch = clientHeight_;
  const Rect given = Normalized(logicalRect);
  Rect r = given;
  auto ratio = [](int pixels, int32_t units) {
    // An empty rectangle is infinitely small: the growing step below widens it.
    return units > 0 ? static_cast<float>(pixels) / static_cast<float>(units) : 2.0f;
  };
  float sx = ratio(cw, r.Width());
  float sy = ratio(ch, r.Height());
  while (sx > kMaxScale || sy > kMaxScale) {
    r = InflateRect(r, kFitStep);
    sx = ratio(cw, r.Width());
    sy = ratio(ch, r.Height());
  }
  while (sx < kMinFitScale || sy < kMinFitScale) {
    r = InflateRect(r, -kFitStep);
    if (r.Width() <= 0 || r.Height() <= 0) {
      r = given;
      sx = sy = 1.0f;
      break;
    }
    sx = ratio(cw, r.Width());
    sy = ratio(ch, r.Height());
  }
  scale_ = std::min(sx, sy);
  ApplyMapping(extentWithMargin);

  Point centre{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  Point d = ToDevice(centre);
  int x = (d.x - cw / 2) / kScrollUnit + scrollX_;
  int y = (d.y - ch / 2) / kScrollUnit + scrollY_;
  SetScrollRanges(x, y);
}

Rect SlateView::ZoomInRect() const {
  int dx = clientWidth_ / 8;
  int dy = clientHeight_ / 8;
  return ToLogical(Rect{dx, dy, clientWidth_ - dx, clientHeight_ - dy});
}

Rect SlateView::ZoomOutRect() const {
  int dx = clientWidth_ / 8;
  int dy = clientHeight_ / 8;
  return ToLogical(Rect{-dx, -dy, clientWidth_ + dx, clientHeight_ + dy});
}

bool SlateView::ZoomOut(const Rect& extentWithMargin) {
  if (!CanZoomOut())
    return false;
  ZoomToRect(ZoomOutRect(), extentWithMargin);
  return true;
}

int32_t SlateView::GridStep() const {
  int32_t logical = RoundNearest(kGridPixels / static_cast<double>(scale_));
  return std::max<int32_t>(1, logical / kGridStep) * kGridStep;
}

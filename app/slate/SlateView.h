// SlateView: the slate's coordinate model without any window: the surface, the extent of a
// diagram, scale, scroll position and ranges, fitting, zooming and the grid spacing.
#pragma once

#include <cstdint>
#include <vector>

#include "model/elements/RectOps.h"

class SlateView {
public:
  static constexpr int32_t kSurfaceSize = 20000;
  static constexpr int32_t kGridStep = 10;
  static constexpr int32_t kExtentMargin = 30;
  static constexpr int32_t kPrintExtentMargin = 100;
  static constexpr Rect kExtentSeed{0, 0, 300, 300};
  static constexpr int kScrollUnit = 10;  // pixels per scroll unit
  static constexpr int32_t kFitStep = 5;  // a fit grows or shrinks the rectangle by this per side
  static constexpr float kMaxScale = 1.0f;
  static constexpr float kMinFitScale = 0.005f;
  static constexpr float kMinZoomOutScale = 0.05f;
  static constexpr int kGridPixels = 20;  // at most one grid dot per this many pixels

  // The union of the icons' bounding rectangles; with margin it starts from the seed
  // rectangle (none in print mode) and is widened by the margin.
  static Rect DiagramExtent(const std::vector<Rect>& iconBounds, bool withMargin, bool printMode);
  // The rectangle of a class icon made from a menu command: 300 by 100 units from the centre
  // of the visible area (given in slate units).
  static Rect NewClassRect(const Rect& visibleLogical);

  void SetClientSize(int width, int height);
  void SetPrintMode(bool on) { printMode_ = on; }
  bool IsPrintMode() const { return printMode_; }

  float Scale() const { return scale_; }
  void SetScale(float scale) { scale_ = scale; }
  // The slate unit shown at the window's top-left before scrolling.
  Point Origin() const { return {origin_.left, origin_.top}; }

  // The mapping follows the extent (with margin): its top-left is the window origin.
  void ApplyMapping(const Rect& extentWithMargin);
  // Ranges from the extent times the scale, in scroll units (rounded up); the positions are
  // kept within what the window can scroll to.
  void SetScrollRanges(int x, int y);
  int ScrollX() const { return scrollX_; }
  int ScrollY() const { return scrollY_; }
  int RangeX() const { return rangeX_; }
  int RangeY() const { return rangeY_; }
  // What the scroll bars report after the user moved them.
  void SetScrollPosition(int x, int y);

  // p maps to (p - origin) * scale - scroll * unit.
  Point ToDevice(Point p) const;
  Point ToLogical(Point device) const;
  Rect ToLogical(const Rect& device) const;
  Rect ToDevice(const Rect& logical) const;
  // The whole client area in slate units.
  Rect VisibleLogical() const;

  // Fits the rectangle into the client area (scale at most 1 and at least 0.005), centres it
  // and sets the scroll ranges. The extent is the diagram's extent with margin.
  void ZoomToRect(const Rect& logicalRect, const Rect& extentWithMargin);
  // The client area shrunk (zoom in) or grown (zoom out) by an eighth per side, in slate units.
  Rect ZoomInRect() const;
  Rect ZoomOutRect() const;
  bool CanZoomOut() const { return scale_ >= kMinZoomOutScale; }
  void ZoomIn(const Rect& extentWithMargin) { ZoomToRect(ZoomInRect(), extentWithMargin); }
  // False (and nothing changes) below the zoom-out limit.
  bool ZoomOut(const Rect& extentWithMargin);

  // The grid spacing in slate units: the logical width of 20 pixels rounded down to a
  // multiple of 10, at least 10.
  int32_t GridStep() const;

private:
  float scale_ = 1.0f;
  Rect origin_{};
  int clientWidth_ = 0;
  int clientHeight_ = 0;
  int scrollX_ = 0;
  int scrollY_ = 0;
  int rangeX_ = 0;
  int rangeY_ = 0;
  bool printMode_ = false;
};

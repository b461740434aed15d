// LinkChain: points and bends, hit tests, dragging, following the ends, and the record.
#include "model/classmodel/LinkChain.h"

#include <cmath>
#include <cstdlib>

#include "model/classmodel/ClassModelState.h"
#include "model/elements/ContextMenu.h"
#include "model/elements/DragState.h"
#include "model/elements/ElementReport.h"
#include "model/elements/IconManager.h"
#include "model/elements/SlateWindow.h"
#include "model/util/System.h"
#include "zeps/ObjInputStream.h"
#include "zeps/ObjOutputStream.h"
#include "zeps/ZepsException.h"

namespace {
// Files older than this kept points off the grid.
constexpr int16_t kGridPointsVersion = 268;
constexpr double kStraightTolerance = 2.5;

// Takes p by value so the caller's point stays as it was; SnapToGrid adjusts only the copy, which
// is returned.
Point Snapped(Point p) {
  System::SnapToGrid(p);
  return p;
}

// A point as read from a file: within the range of stored coordinates and, for files older
// than format 268, on the grid.
Point StoredPoint(Point p) {
  // Clamps before snapping, so an old-format point is snapped from a coordinate already within the
  // stored range.
  p = {ClampStoredCoordinate(p.x), ClampStoredCoordinate(p.y)};
  return GetFormatVersionBeingRead() < kGridPointsVersion ? Snapped(p) : p;
}

// Which side of a line through a point a value lies on: a line y = m x + c (c truncated), or
// the vertical line x = a.x.
struct Line {
  bool vertical = false;
  double m = 0;
  double c = 0;
  double x = 0;
  // Only the sign is used: for a sloped line it is positive when py is above the line's y at px,
  // and for a vertical line when px is right of x.
  double Side(double px, double py) const { return vertical ? px - x : py - (m * px + c); }
};

Line LineThrough(Point a, bool vertical, double m) {
  Line l;
  l.vertical = vertical;
  if (vertical) {
    l.x = a.x;
  } else {
    l.m = m;
    // The intercept is truncated toward zero, so a line's position can be off by less than one
    // unit.
    l.c = std::trunc(a.y - m * a.x);
  }
  return l;
}

bool StrictlyBetween(const Line& a, const Line& b, Point p) {
  double sa = a.Side(p.x, p.y);
  double sb = b.Side(p.x, p.y);
  // True only when p lies on opposite sides of the two lines; a point exactly on either line gives
  // zero there and is no hit.
  return (sa < 0 && sb > 0) || (sa > 0 && sb < 0);
}
}  // namespace

LinkHitState& GetLinkHitState() {
  // One function-local static, built on first call, is the state that every link reads and writes.
  static LinkHitState state;
  return state;
}

// Back to the defaults: hitIndex -1, hitKind 1, no bend pending.
void ResetLinkHitState() { GetLinkHitState() = LinkHitState{}; }

LinkChain::LinkChain(SlateWindow* w, Icon* from, int32_t x, int32_t y) : Icon(w, nullptr) {
  rect_ = Rect{x, y, x, y};
  if (from != nullptr) Attach(from);
  pointCount_ = 2;
  points_[0] = points_[1] = Point{x, y};
  // hitIndex 1 makes a drag straight after creation move the second point.
  GetLinkHitState().hitIndex = 1;
  RecalcBounds();
  Invalidate();
}

LinkChain::LinkChain(const LinkChain& other) : Icon(other), pointCount_(other.pointCount_), points_(other.points_) {
  // Clears any pending hit, so a drag begun on the source link does not insert a bend into this
  // one.
  GetLinkHitState().hitIndex = 0;
  GetLinkHitState().insertBendOnDrag = false;
}

LinkChain::LinkChain(ObjInputStream* in) : Icon(in) {
  GetLinkHitState().hitIndex = 0;
  GetLinkHitState().insertBendOnDrag = false;
}

void LinkChain::ResetToEnds() {
  // GetLastPoint is read while the count still covers the old last point, and only then does the
  // count drop to 2.
  points_[1] = GetLastPoint();
  pointCount_ = 2;
  RecalcBounds();
}

bool LinkChain::RecalcBounds() {
  Rect before = rect_;
  // Starts inverted (left above right) so the first point sets all four sides; points (0,0) and
  // (100,50) give the extent 0,0,100,50 before the 16-unit widening.
  Rect r{32000, 32000, -32000, -32000};
  for (int i = 0; i < pointCount_; ++i) {
    const Point& p = points_[static_cast<std::size_t>(i)];
    r.left = std::min(r.left, p.x);
    r.top = std::min(r.top, p.y);
    r.right = std::max(r.right, p.x);
    r.bottom = std::max(r.bottom, p.y);
  }
  rect_ = InflateRect(r, kLinkHitMargin);
  Icon::RecalcBounds();
  // Answers whether the rect differs from the one saved on entry.
  return !(before == rect_);
}

bool LinkChain::AddBend(int32_t x, int32_t y, int after, bool redraw) {
  if (pointCount_ >= kMaxLinkPoints) {
    ReportMessage(kLevelError, "Exceeded maximum number of bends");
    return false;
  }
  // after must name a point before the last one: with 4 points, 0 to 2 pass.
  if (after >= 0 && after >= pointCount_ - 1) {
    ReportMessage(kLevelError, "AS: Index Rnge Err");
    return false;
  }
  if (redraw) Invalidate();
  // Appending: the old last point moves to (x, y) and becomes a bend, and a new last point starts
  // at the same place. For example, A,B becomes A,(x,y),(x,y), and hitIndex names the new last
  // point so a drag moves it.
  if (after < 0) {
    At(pointCount_ - 1) = Point{x, y};
    At(pointCount_) = Point{x, y};
    GetLinkHitState().hitIndex = pointCount_;
  } else {
    // Copies from the top down so nothing is overwritten before it moves; A,B,C with after 0
    // becomes A,(x,y),B,C and hitIndex 1.
    for (int i = pointCount_; i > after + 1; --i) At(i) = At(i - 1);
    At(after + 1) = Point{x, y};
    GetLinkHitState().hitIndex = after + 1;
  }
  ++pointCount_;
  RecalcBounds();
  if (redraw) Invalidate();
  return true;
}

bool LinkChain::DeleteBend(int index) {
  // Only bends qualify: the first and last points are the ends and cannot be deleted.
  if (index < 1 || index > pointCount_ - 2) return false;
  Invalidate();
  // Shifts the later points down one: A,B,C,D with index 1 becomes A,C,D.
  for (int i = index; i < pointCount_ - 1; ++i) At(i) = At(i + 1);
  --pointCount_;
  RecalcBounds();
  Invalidate();
  return true;
}

bool LinkChain::Reroute(bool redraw, bool) {
  if (redraw) Invalidate();
  bool removed = false;
  // Walks from the last bend down, so deleting bend i leaves the bends still to visit at their
  // indices.
  for (int i = pointCount_ - 2; i >= 1; --i) {
    const Point a = At(i - 1), b = At(i + 1), p = At(i);
    bool straight = false;
    // With the neighbours one above the other, the bend counts as straight only when its x is
    // exactly theirs.
    if (a.x == b.x) {
      straight = p.x == a.x;
    } else {
      // Example: a=(0,0), b=(10,10), p=(5,7): m=1, so the line's y at x=5 is 5. Since |7−5|=2 <
      // 2.5, the bend is removed.
      double m = static_cast<double>(b.y - a.y) / (b.x - a.x);
      straight = std::fabs(p.y - (a.y + m * (p.x - a.x))) < kStraightTolerance;
    }
    if (straight && DeleteBend(i)) removed = true;
  }
  RecalcBounds();
  if (redraw) Invalidate();
  return removed;
}

Icon* LinkChain::GetEnd(int which) const { return GetAttached(which); }

int LinkChain::HitBend(int32_t x, int32_t y) const {
  if (pointCount_ < 3) return -1;
  for (int i = 1; i <= pointCount_ - 2; ++i) {
    const Point& p = points_[static_cast<std::size_t>(i)];
    // Each bend's hit square is 32 units wide and centred on it; the first bend in index order
    // whose square holds the point wins.
    if (RectContains(Rect{p.x - kLinkHitMargin, p.y - kLinkHitMargin, p.x + kLinkHitMargin, p.y + kLinkHitMargin}, x,
                     y))
      return i;
  }
  return -1;
}

int LinkChain::HitSegment(int32_t x, int32_t y) const {
  if (!visible_ || pointCount_ < 2) return -1;
  const Point hit{x, y};
  for (int i = 0; i + 1 < pointCount_; ++i) {
    const Point p = points_[static_cast<std::size_t>(i)], q = points_[static_cast<std::size_t>(i + 1)];
    const int32_t dx = q.x - p.x, dy = q.y - p.y;
    // The length is truncated to an integer, and zero-length segments are skipped.
    const int32_t len = static_cast<int32_t>(std::sqrt(static_cast<double>(dx) * dx + static_cast<double>(dy) * dy));
    if (len == 0) continue;
    // Example: p=(0,0), q=(100,0) gives ox=16 and oy=0. The sides are y=−16 and y=16, and the ends
    // are x=0 and x=100. (50,5) lies between both pairs, so segment 0 is hit.
    const int32_t ox = kLinkHitMargin * dx / len;
    // When ox truncates to 0 (a vertical or nearly vertical segment), oy is taken as the full
    // margin, so the side lines pass 16 units left and right of p.
    const int32_t oy = ox != 0 ? static_cast<int32_t>(static_cast<int64_t>(ox) * dy / dx) : kLinkHitMargin;
    // The two lines parallel to the segment, 16 units either side.
    const bool segVertical = dx == 0;
    const double m = segVertical ? 0 : static_cast<double>(dy) / dx;
    Line side1 = LineThrough(Point{p.x + oy, p.y - ox}, segVertical, m);
    Line side2 = LineThrough(Point{p.x - oy, p.y + ox}, segVertical, m);
    // The two lines square to it through its ends.
    const bool perpVertical = dy == 0;
    // The perpendicular slope is −dx/dy; a horizontal segment gets vertical end lines.
    const double pm = perpVertical ? 0 : -static_cast<double>(dx) / dy;
    Line end1 = LineThrough(p, perpVertical, pm);
    Line end2 = LineThrough(q, perpVertical, pm);
    if (StrictlyBetween(side1, side2, hit) && StrictlyBetween(end1, end2, hit)) return i;
  }
  return -1;
}

Icon* LinkChain::HitTest(int32_t x, int32_t y) {
  if (!visible_) return nullptr;
  // Children (ends, labels) are tested before the line itself.
  for (Icon* child : GetChildren())
    if (child->HitTest(x, y) != nullptr) return child;
  LinkHitState& s = GetLinkHitState();
  // hitPoint is stored even on a miss; hitIndex and hitKind then keep their earlier values.
  s.hitPoint = Point{x, y};
  // Bends are tested before segments, because a bend's square overlaps the segments meeting at it.
  int i = HitBend(x, y);
  if (i >= 0) {
    s.hitIndex = i;
    s.hitKind = 1;
    return this;
  }
  i = HitSegment(x, y);
  if (i >= 0) {
    s.hitIndex = i;
    s.hitKind = 2;
    return this;
  }
  return nullptr;
}

void LinkChain::MoveEndPoint(int32_t dx, int32_t dy, bool last) {
  Point& p = last ? At(pointCount_ - 1) : At(0);
  p.x = SaturatedSum(p.x, dx);
  p.y = SaturatedSum(p.y, dy);
}

void LinkChain::MoveBy(int32_t dx, int32_t dy) {
  Icon* start = GetEnd(0);
  Icon* end = GetEnd(1);
  // Both ends must be attached; otherwise a message is shown and nothing moves.
  if (start == nullptr || end == nullptr) {
    ShowResourceMessage(2003);
    return;
  }
  const bool s0 = start->IsSelected(), s1 = end->IsSelected();
  if (!s0 && !s1) return;
  Invalidate();
  // With both ends selected the whole link translates, bends included. With one end selected only
  // that end moves, and Reroute then drops any bend now lying straight.
  if (s0 && s1)
    for (int i = 1; i < pointCount_ - 1; ++i) {
      At(i).x += dx;
      At(i).y += dy;
    }
  if (s0) MoveEndPoint(dx, dy, false);
  if (s1) MoveEndPoint(dx, dy, true);
  Reroute(false, false);
  RecalcBounds();
  Invalidate();
}

void LinkChain::Detach(Icon* other) {
  if (other != nullptr) {
    Icon::Detach(other);
    return;
  }
  // Iterates over a copy, since each Detach may change the attached list.
  std::vector<Icon*> copy = GetAttachedIcons();
  for (Icon* icon : copy)
    if (icon != nullptr) Detach(icon);
}

bool LinkChain::BuildContextMenu(ContextMenu& menu) {
  const LinkHitState& s = GetLinkHitState();
  // The menu follows the last hit test on any link, read through the shared state.
  if (s.hitKind == 1)
    menu.Append(kCmLinkBend, "Delete Bend");
  else if (s.hitKind == 2)
    menu.Append(kCmLinkBend, "Add Bend");
  else
    return false;
  menu.Append(kCmLinkDelete, "Delete Relationship");
  return true;
}

bool LinkChain::HandleCommand(SlateWindow* slate, int command) {
  LinkHitState& s = GetLinkHitState();
  if (command == kCmLinkBend && s.hitKind == 1) {
    // DeleteBend itself ignores an index that is not a bend.
    if (pointCount_ >= 3)
      DeleteBend(s.hitIndex);
    else
      ReportMessage(kLevelError, "HOI1");
    return true;
  }
  if (command == kCmLinkBend && s.hitKind == 2) {
    AddBend(s.hitPoint.x, s.hitPoint.y, s.hitIndex, true);
    return true;
  }
  if (command == kCmLinkDelete) {
    GetSelection().SetSelected(this, false);
    Invalidate();
    Detach(nullptr);
    // The slate deletes the link: nothing may touch it after this.
    SlateWindow* surface = slate != nullptr ? slate : window_;
    if (surface != nullptr) surface->RemoveIcon(this);
    return true;
  }
  return Icon::HandleCommand(slate, command);
}

int LinkChain::OnLButtonDown(int32_t x, int32_t y, unsigned) {
  LinkHitState& s = GetLinkHitState();
  s.insertBendOnDrag = false;
  // While connecting, a press on a link starts no drag.
  if (GetDragState().dragMode == kDragConnect) return kDragNone;
  auto selectOnly = [this] {
    IconManager& selection = GetSelection();
    selection.ClearSelection();
    selection.SetSelected(this, true);
  };
  int i = HitBend(x, y);
  // HitBend only answers 1 or more, so every bend hit takes this branch.
  if (i >= 1) {
    s.hitIndex = i;
    selectOnly();
    return kDragMove;
  }
  i = HitSegment(x, y);
  if (i >= 0) {
    s.hitIndex = i;
    selectOnly();
    // The bend is not added yet, so a click without a drag leaves the link unchanged; TrackDrag
    // adds it at pressPoint once the button state is 1.
    s.insertBendOnDrag = true;
    s.pressPoint = Point{x, y};
    return kDragMove;
  }
  return kDragNone;
}

int LinkChain::TrackDrag(int32_t, int32_t, unsigned, int32_t oldDx, int32_t oldDy, int32_t newDx, int32_t newDy,
                         int flags) {
  DragState& drag = GetDragState();
  if (drag.buttonState == 0) return 0;
  LinkHitState& s = GetLinkHitState();
  // Snapping the offsets makes a committed point move in grid steps.
  Point oldOff = Snapped(Point{oldDx, oldDy});
  Point newOff = Snapped(Point{newDx, newDy});
  if (flags & kTrackErase) ClearDragOutline();
  if (drag.buttonState == 1 && s.insertBendOnDrag) {
    // At the press, not at the first move: the drag offsets count from the press.
    AddBend(s.pressPoint.x, s.pressPoint.y, s.hitIndex, false);
    s.insertBendOnDrag = false;
  }
  int k = s.hitIndex;
  // hitIndex may come from a hit on another link, so an index outside this chain ends tracking.
  if (k < 0 || k >= pointCount_) return 0;
  (void)oldOff;
  if (flags & kTrackDraw) {
    const Point prev = At(std::max(k - 1, 0));
    DragOutline line;
    line.closed = false;
    if (k == pointCount_ - 1) {
      line.points = {prev, Point{prev.x + newOff.x, prev.y + newOff.y}};
    } else {
      // The outline shows the moved point joined to both of its neighbours.
      line.points = {prev, Point{At(k).x + newOff.x, At(k).y + newOff.y}, At(k + 1)};
    }
    GetDragState().SetOutlines(this, {line});
  }
  if (flags & kTrackCommit) {
    ClearDragOutline();
    Invalidate();
    // The point moves by the snapped offset and is snapped again; Reroute may then remove it or
    // other bends that now lie straight.
    At(k).x += newOff.x;
    At(k).y += newOff.y;
    At(k) = Snapped(At(k));
    Reroute(false, k >= 1);
    RecalcBounds();
    Invalidate();
  }
  return 0;
}

void LinkChain::WriteEndPoint(ObjOutputStream& out, int which) {
  // which 0 writes the first point, and any other value writes the last.
  WritePoint(out, which == 0 ? At(0) : At(pointCount_ - 1));
}

void LinkChain::WritePoint(ObjOutputStream& out, const Point& p) {
  // As it will be read back (see Icon::WriteLocation).
  out << ClampStoredCoordinate(p.x) << ClampStoredCoordinate(p.y);
}

void LinkChain::ReadEndPoint(ObjInputStream& in, int which) {
  // Relies on pointCount_ already being set, as Read does before calling it.
  Point& p = which == 0 ? At(0) : At(pointCount_ - 1);
  in >> p.x >> p.y;
  p = StoredPoint(p);
}

void LinkChain::Write(ObjOutputStream& out) {
  Icon::Write(out);
  // The order here (count, first end, bends, last end) is the order Read takes them back.
  out << pointCount_;
  if (out.IsText()) out.WriteComment("Bend coords");
  WriteEndPoint(out, 0);
  for (int i = 1; i < pointCount_ - 1; ++i) WritePoint(out, At(i));
  WriteEndPoint(out, 1);
  if (out.IsText()) out.NewLine();
}

Pobject* LinkChain::Read(ObjInputStream& in) {
  Icon::Read(in);
  uint16_t count = 0;
  in >> count;
  in.CheckInput();
  // A count beyond the room for points (or without two ends) is a damaged record.
  if (count < 2 || count > kLinkPointRoom) ThrowZeps("Damaged link: " + std::to_string(count) + " points");
  pointCount_ = count;
  ReadEndPoint(in, 0);
  for (int i = 1; i < pointCount_ - 1; ++i) {
    in >> At(i).x >> At(i).y;
    // Bends get the same clamping and old-format snapping as the ends.
    At(i) = StoredPoint(At(i));
  }
  ReadEndPoint(in, 1);
  in.CheckInput();
  return this;
}

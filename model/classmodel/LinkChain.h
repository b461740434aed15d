// LinkChain: a polyline between two icons (the line drawn while connecting, and the base of
// every relationship), with its bends, hit tests, dragging and record.
#pragma once

#include <array>
#include <cstdint>

#include "model/elements/Icon.h"

// Room for points in a link; a link uses at most kMaxLinkPoints of them.
constexpr int kLinkPointRoom = 11;
constexpr int kMaxLinkPoints = 9;
// Half the size of the square round a bend that hits it, and the margin of the link's rect.
constexpr int32_t kLinkHitMargin = 16;

// Context-menu commands of links.
constexpr int kCmLinkBend = 23003;    // "Delete Bend" or "Add Bend"
constexpr int kCmLinkDelete = 23004;  // "Delete Relationship"

// What the last hit test on a link found; shared by all links (one GUI thread).
struct LinkHitState {
  Point hitPoint;
  int hitIndex = -1;
  int hitKind = 1;  // 1 a bend, 2 a segment
  bool insertBendOnDrag = false;
  // Where the press that set insertBendOnDrag went down: the new bend goes there.
  Point pressPoint;
};
LinkHitState& GetLinkHitState();
void ResetLinkHitState();

class LinkChain : public Icon {
public:
  static constexpr int16_t kClassId = 20;

  // A new link from an icon, both points at (x, y); the second point is the one a drag moves.
  LinkChain(SlateWindow* window, Icon* from, int32_t x, int32_t y);
  // Shares the lists with the drawn link (a relationship made from it takes them over).
  LinkChain(const LinkChain& other);
  LinkChain& operator=(const LinkChain&) = delete;
  explicit LinkChain(ObjInputStream* in);

  int16_t GetClassId() const override { return kClassId; }
  const char* GetClassName() const override { return "LinkChain"; }
  void Write(ObjOutputStream& out) override;
  Pobject* Read(ObjInputStream& in) override;

  // The rect is the points' extent widened by 16.
  bool RecalcBounds() override;
  void Paint(wxDC& dc, const Rect& paintRect) override;
  // Follows the ends that are selected.
  void MoveBy(int32_t dx, int32_t dy) override;
  // A child (end or label), else a bend, else a segment; the rect alone is no hit.
  Icon* HitTest(int32_t x, int32_t y) override;
  // Null detaches from every attached icon.
  void Detach(Icon* other) override;
  bool BuildContextMenu(ContextMenu& menu) override;
  bool HandleCommand(SlateWindow* slate, int command) override;
  int OnLButtonDown(int32_t x, int32_t y, unsigned keys) override;
  // A right click on a bend or a segment opens the link's own menu (bends, deletion, ends).
  int OnRButtonDown(int32_t, int32_t, unsigned) override { return kShowContextMenu; }
  int TrackDrag(int32_t x, int32_t y, unsigned keys, int32_t oldDx, int32_t oldDy, int32_t newDx, int32_t newDy,
                int flags) override;
  int16_t GetTypeCode() const override { return kIconTypeLink; }
  const char* GetTypeName() const override { return "LinkChain"; }

  virtual void WriteEndPoint(ObjOutputStream& out, int which);
  virtual void ReadEndPoint(ObjInputStream& in, int which);
  // One point of the chain as it will be read back.
  static void WritePoint(ObjOutputStream& out, const Point& p);
  // 0 solid, 1 dashed.
  virtual int GetPenStyle() const { return 0; }
  // Inserts (x, y) after point `after`, or makes it the new last point when after < 0.
  virtual bool AddBend(int32_t x, int32_t y, int after, bool redraw);
  virtual bool DeleteBend(int index);
  // Re-lays the line after a change; the base removes bends that no longer bend it. Answers
  // whether a bend went.
  virtual bool Reroute(bool redraw, bool relay);
  virtual Icon* GetEnd(int which) const;
  virtual int HitBend(int32_t x, int32_t y) const;
  virtual int HitSegment(int32_t x, int32_t y) const;
  virtual void MoveEndPoint(int32_t dx, int32_t dy, bool last);

  int GetPointCount() const { return pointCount_; }
  Point GetPoint(int i) const { return points_[static_cast<std::size_t>(i)]; }
  Point GetFirstPoint() const { return points_[0]; }
  Point GetLastPoint() const { return points_[static_cast<std::size_t>(pointCount_ - 1)]; }
  void SetPoint(int i, Point p) { points_[static_cast<std::size_t>(i)] = p; }
  // Back to two points (the ends), keeping them.
  void ResetToEnds();

protected:
  // The polyline and the selected bends' squares, without the children.
  void PaintLine(wxDC& dc);
  Point& At(int i) { return points_[static_cast<std::size_t>(i)]; }

  uint16_t pointCount_ = 2;
  std::array<Point, kLinkPointRoom> points_{};
};

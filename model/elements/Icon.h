// Icon: the base of every element drawn on a class diagram (classes, links, association ends,
// text), with its rectangle, owner, children, attached icons, selection flag and record.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "model/elements/RectOps.h"
#include "zeps/Pobject.h"

class wxDC;
class ContextMenu;
class SlateWindow;
class Icon;

// Key flags passed with mouse events (the usual MK_ values).
enum MouseKeys : unsigned {
  kKeyLButton = 0x01,
  kKeyRButton = 0x02,
  kKeyShift = 0x04,
  kKeyControl = 0x08,
};

// Answers of OnLButtonDown (the slate's dragMode).
enum DragModes : int {
  kDragNone = 0,
  kDragMove = 1,
  kDragRubberBand = 2,
  kDragRubberBandShift = 3,
  kDragConnect = 4,
};

// TrackDrag phase flags: 2 start, 3 continue, 5 end of a move, 7 end of a connection.
enum TrackFlags : int {
  kTrackErase = 1,   // remove the outline shown for the previous offset
  kTrackDraw = 2,    // show the outline for the new offset
  kTrackCommit = 4,  // carry out the move
};

// The answer of OnRButtonDown that asks the slate to show the element's context menu.
constexpr int kShowContextMenu = 5;

// Coordinates read from a file are held to this distance from the origin: far beyond the drawing
// surface, yet far enough from the int limits that the geometry of links, anchors and labels
// built on them cannot overflow.
constexpr int32_t kStoredCoordinateLimit = 10000000;
inline int32_t ClampStoredCoordinate(int32_t v) {
  return v < -kStoredCoordinateLimit  ? -kStoredCoordinateLimit
         : v > kStoredCoordinateLimit ? kStoredCoordinateLimit
                                      : v;
}
inline void ClampStoredRect(Rect& r) {
  r = {ClampStoredCoordinate(r.left), ClampStoredCoordinate(r.top), ClampStoredCoordinate(r.right),
       ClampStoredCoordinate(r.bottom)};
}

// Type codes answered by GetTypeCode.
enum IconTypeCodes : int16_t {
  kIconTypePlain = 262,  // plain icon, association end, text element
  kIconTypeClass = 276,
  kIconTypeLink = 280,
  kIconTypeAnnotation = 283,
};

// An ordered list of icons. An owning list deletes its entries when it is destroyed.
class IconList {
public:
  explicit IconList(bool owning) : owning_(owning) {}
  ~IconList();
  IconList(const IconList&) = delete;
  IconList& operator=(const IconList&) = delete;

  std::size_t Size() const { return items_.size(); }
  Icon* At(std::size_t i) const { return i < items_.size() ? items_[i] : nullptr; }
  void Add(Icon* icon) { items_.push_back(icon); }
  // Removes the first occurrence without deleting it; answers whether it was there.
  bool Remove(Icon* icon);
  const std::vector<Icon*>& Items() const { return items_; }

private:
  bool owning_;
  std::vector<Icon*> items_;
};

class Icon : public Pobject {
public:
  static constexpr int16_t kClassId = 19;
  static constexpr Rect kNewIconRect{-500, -500, 500, 500};

  Icon(SlateWindow* window, Icon* parent);
  // Copies every field but the two lists, which stay with the original: a copy never shares
  // what the original owns. TakeListsFrom moves them explicitly (a relationship made from a
  // drawn link takes the link's).
  Icon(const Icon& other);
  Icon& operator=(const Icon&) = delete;
  // For reading: window and parent null, no lists, visible.
  explicit Icon(ObjInputStream* in);
  ~Icon() override;

  // Pobject
  int16_t GetClassId() const override { return kClassId; }
  const char* GetClassName() const override { return "Icon"; }
  void Write(ObjOutputStream& out) override;
  Pobject* Read(ObjInputStream& in) override;

  // Stores the flag and answers the old one; repaints when it changed. Selection changes go
  // through IconManager::SetSelected, which keeps the selection list in step.
  virtual bool Select(bool on);
  // Takes the other icon's attached and child lists; the other is left with none.
  void TakeListsFrom(Icon& other);
  // Unites rect with every child's bounding rectangle; the parent follows when rect changed.
  virtual bool RecalcBounds();
  // A Windows colour value 0x00BBGGRR (see ColourFromWindowsValue).
  virtual uint32_t GetColour() const { return 0x008000; }
  virtual void DrawHandles(wxDC& dc);
  // Paints the children that meet paintRect (slate units); the icon itself draws nothing.
  virtual void Paint(wxDC& dc, const Rect& paintRect);
  // Repaints rect, widened by 5 pixels on every side, on the window showing the icon.
  virtual void Invalidate();
  virtual void MoveTo(int32_t x, int32_t y);
  virtual void MoveBy(int32_t dx, int32_t dy);
  virtual void SetRect(const Rect& r);
  virtual uint16_t SetVisible(uint16_t visible);
  virtual void PropagateWindow(SlateWindow* window);
  virtual Icon* SetParent(Icon* parent);
  // Takes ownership of the child (it is deleted with this icon).
  virtual void AddChild(Icon* child);
  virtual void GetRect(Rect& r) const { r = rect_; }
  virtual void GetBoundingRect(Rect& r) const { r = rect_; }
  // The direct child hit (first in list order), else this icon when the point is in rect.
  virtual Icon* HitTest(int32_t x, int32_t y);
  // 1 top-left, 2 top-right, 3 bottom-left, 4 bottom-right: the 20-pixel square just outside
  // that corner holds the point (both mapped to device pixels); 0 for none.
  virtual int HitHandle(const DeviceMapping& mapping, int32_t x, int32_t y);
  virtual std::string GetName() const { return GetTypeName(); }
  // Both sides record each other once.
  virtual void Attach(Icon* other);
  virtual void Detach(Icon* other);
  virtual int GetAttachedCount() const;
  // Appends the element's entries; answers whether it added any.
  virtual bool BuildContextMenu(ContextMenu& menu);
  virtual bool HandleCommand(SlateWindow* slate, int command);
  // Answers the drag mode (DragModes).
  virtual int OnLButtonDown(int32_t x, int32_t y, unsigned keys);
  // kShowContextMenu when the slate is to show the element's context menu.
  virtual int OnRButtonDown(int32_t x, int32_t y, unsigned keys);
  // Drag feedback and commit (TrackFlags). The outline is drag state painted by the slate.
  virtual int TrackDrag(int32_t x, int32_t y, unsigned keys, int32_t oldDx, int32_t oldDy, int32_t newDx, int32_t newDy,
                        int flags);
  virtual int16_t GetTypeCode() const { return kIconTypePlain; }
  virtual const char* GetTypeName() const { return "Icon"; }
  virtual bool IsSameIcon(const Icon* other) const { return other == this; }
  virtual void ReadLocation(ObjInputStream& in);
  virtual void WriteLocation(ObjOutputStream& out);
  // Run once after a diagram file of format version 567 or later was read.
  virtual void FixUpAfterRead(int16_t version);

  bool IsSelected() const { return selected_ != 0; }
  bool IsVisible() const { return visible_ != 0; }
  // Stores a non-null window and gives it to the children.
  void SetWindow(SlateWindow* w);
  SlateWindow* GetWindow() const { return window_; }
  Icon* GetParent() const { return parent_; }
  Rect RectValue() const { return rect_; }
  // Element i of the attached list (for links 0 is the start, 1 the end), or null.
  Icon* GetAttached(int i) const;
  const std::vector<Icon*>& GetAttachedIcons() const;
  const std::vector<Icon*>& GetChildren() const;
  int GetChildCount() const;

  // Icons alive in the program.
  static int GetLiveCount();

protected:
  // Drops an entry of the attached list without telling the other side (which still names
  // the icon these lists were taken from).
  void ForgetAttached(Icon* other) {
    if (attached_) attached_->Remove(other);
  }
  // Shows the outline (a closed rectangle) as drag feedback, or removes it.
  void ShowDragOutline(const Rect& r);
  void ClearDragOutline();
  void InvalidateSlateRect(const Rect& r);

  Rect rect_ = kNewIconRect;
  SlateWindow* window_ = nullptr;
  std::shared_ptr<IconList> attached_;  // not owning
  uint16_t visible_ = 1;
  Icon* parent_ = nullptr;
  std::shared_ptr<IconList> children_;  // owning
  uint8_t selected_ = 0;
};

// A Windows colour value 0x00BBGGRR as red, green and blue.
struct RgbColour {
  uint8_t red;
  uint8_t green;
  uint8_t blue;
};
inline RgbColour RgbFromWindowsValue(uint32_t value) {
  return {static_cast<uint8_t>(value & 0xFF), static_cast<uint8_t>((value >> 8) & 0xFF),
          static_cast<uint8_t>((value >> 16) & 0xFF)};
}

// Icon: bounds, ownership, attachment, hit tests, drag feedback and the record of every
// diagram element; IconList: the lists icons keep.
#include "model/elements/Icon.h"

#include <algorithm>

#include "model/elements/ContextMenu.h"
#include "model/elements/DragState.h"
#include "model/elements/ElementReport.h"
#include "model/elements/ElementsState.h"
#include "model/elements/IconManager.h"
#include "model/elements/SlateWindow.h"
#include "zeps/ObjInputStream.h"
#include "zeps/ObjOutputStream.h"
#include "zeps/ZepsException.h"

namespace {
// Counts the icons alive, not state: a reset cannot bring back or free an icon.
int liveIcons = 0;

const std::vector<Icon*>& NoIcons() {
  static const std::vector<Icon*> none;
  return none;
}
}  // namespace

// Attached lists are made non-owning and child lists owning (see Attach and AddChild), so only a
// child list deletes its entries here.
IconList::~IconList() {
  if (!owning_) return;
  // Take the entries first: a child's destructor must never see a half-emptied list.
  std::vector<Icon*> doomed;
  doomed.swap(items_);
  for (Icon* icon : doomed) delete icon;
}

// A linear scan that erases only the first match, so an icon added twice stays in the list once.
bool IconList::Remove(Icon* icon) {
  for (auto it = items_.begin(); it != items_.end(); ++it) {
    if (*it == icon) {
      items_.erase(it);
      return true;
    }
  }
  return false;
}

Icon::Icon(SlateWindow* w, Icon* p) : window_(w), parent_(p) { ++liveIcons; }

// The copy names the same parent, but the parent's child list does not hold it. It starts with no
// attached or child lists.
Icon::Icon(const Icon& other)
    : Pobject(other),
      rect_(other.rect_),
      window_(other.window_),
      visible_(other.visible_),
      parent_(other.parent_),
      selected_(other.selected_) {
  ++liveIcons;
}

// Every field keeps its default (rect_ is kNewIconRect, window and parent null) until Read fills
// the location.
Icon::Icon(ObjInputStream*) { ++liveIcons; }

// The child list is a member, so the children are deleted after this body, when children_ goes.
// The outline is erased without a repaint.
Icon::~Icon() {
  // The selection and the drag feedback never own icons; they must not keep a dead one.
  if (selected_) GetSelection().Forget(this);
  GetDragState().outlines.erase(this);
  --liveIcons;
}

int Icon::GetLiveCount() { return liveIcons; }

bool Icon::Select(bool on) {
  bool old = selected_ != 0;
  selected_ = on ? 1 : 0;
  if (old != on) Invalidate();
  return old;
}

// Moving the shared pointers leaves the other icon's lists null, so its destructor deletes none of
// the children. The attached icons still name the other icon.
void Icon::TakeListsFrom(Icon& other) {
  attached_ = std::move(other.attached_);
  children_ = std::move(other.children_);
}

// The union only grows: rect_ {0,0,10,10} with a child at {5,5,20,20} becomes {0,0,20,20} and
// answers true. Bounds never shrink here. The climb to the parents stops at the first icon whose
// rect is unchanged.
bool Icon::RecalcBounds() {
  Rect before = rect_;
  for (Icon* child : GetChildren()) {
    Rect r;
    child->GetBoundingRect(r);
    rect_ = UnionRect(rect_, r);
  }
  bool changed = !(before == rect_);
  if (changed && parent_ != nullptr) parent_->RecalcBounds();
  return changed;
}

// An invisible icon hides its whole subtree. Each child is skipped unless its bounding rect meets
// paintRect.
void Icon::Paint(wxDC& dc, const Rect& paintRect) {
  if (!visible_) return;
  for (Icon* child : GetChildren()) {
    Rect r;
    child->GetBoundingRect(r);
    if (RectsIntersect(r, paintRect)) child->Paint(dc, paintRect);
  }
}

void Icon::Invalidate() { InvalidateSlateRect(rect_); }

void Icon::InvalidateSlateRect(const Rect& r) { InvalidateSlateArea(window_, r); }

// The offset is taken from the top-left corner: MoveTo(100, 50) on {-500,-500,500,500} becomes
// MoveBy(600, 550).
void Icon::MoveTo(int32_t x, int32_t y) { MoveBy(x - rect_.left, y - rect_.top); }

// The old area is invalidated before the move and the new one after, so both are repainted. A zero
// move returns early and repaints nothing. The children move by the same offset, and the parent
// then regrows to cover the new place.
void Icon::MoveBy(int32_t dx, int32_t dy) {
  if (dx == 0 && dy == 0) return;
  Invalidate();
  rect_ = OffsetRect(rect_, dx, dy);
  for (Icon* child : GetChildren()) child->MoveBy(dx, dy);
  if (parent_ != nullptr) parent_->RecalcBounds();
  Invalidate();
}

// The children, the parent's bounds and the selection are left as they are.
void Icon::SetRect(const Rect& r) {
  Invalidate();
  rect_ = r;
  Invalidate();
}

// Nothing is repainted. The caller invalidates when the change must show.
uint16_t Icon::SetVisible(uint16_t v) {
  uint16_t old = visible_;
  visible_ = v;
  return old;
}

// A null window leaves the children's windows unchanged, but the recursion still walks every
// descendant.
void Icon::PropagateWindow(SlateWindow* w) {
  for (Icon* child : GetChildren()) {
    if (w != nullptr) child->window_ = w;
    child->PropagateWindow(w);
  }
}

void Icon::SetWindow(SlateWindow* w) {
  if (w == nullptr) return;
  window_ = w;
  PropagateWindow(w);
}

// Only the back pointer is set; the parent's child list is not touched.
Icon* Icon::SetParent(Icon* p) {
  parent_ = p;
  return parent_;
}

// The owning list is created on the first child. The child's parent pointer is not set here.
void Icon::AddChild(Icon* child) {
  if (child == nullptr) return;
  if (!children_) children_ = std::make_shared<IconList>(true);
  children_->Add(child);
}

// Children are tried before the icon's own rect, so a child wins over its container. The answer is
// the direct child even when the hit came from one of its own descendants.
Icon* Icon::HitTest(int32_t x, int32_t y) {
  if (!visible_) return nullptr;
  for (Icon* child : GetChildren()) {
    if (child->HitTest(x, y) != nullptr) return child;
  }
  return RectContains(rect_, x, y) ? this : nullptr;
}

// The squares are measured in device pixels, so their size on screen stays the same at any zoom.
// Example: device rect left 100, top 50 gives square 1 = {80,30,100,50}.
int Icon::HitHandle(const DeviceMapping& mapping, int32_t x, int32_t y) {
  if (!visible_) return 0;
  const int s = 20;
  Rect d = mapping.ToDevice(rect_);
  Point p = mapping.ToDevice(Point{x, y});
  const Rect squares[4] = {
      {d.left - s, d.top - s, d.left, d.top},
      {d.right, d.top - s, d.right + s, d.top},
      {d.left - s, d.bottom, d.left, d.bottom + s},
      {d.right, d.bottom, d.right + s, d.bottom + s},
  };
  for (int i = 0; i < 4; ++i) {
    if (RectContains(squares[i], p.x, p.y)) return i + 1;
  }
  return 0;
}

// A.Attach(B) raises the depth to 1 and adds B. Its call B.Attach(A) raises it to 2 and adds A.
// The echo A.Attach(B) then sees depth 2 and returns, so each side records the other once per
// call.
void Icon::Attach(Icon* other) {
  if (other == nullptr || GetElementsState().attachDepth >= 2) return;
  ++GetElementsState().attachDepth;
  if (!attached_) attached_ = std::make_shared<IconList>(false);
  attached_->Add(other);
  other->Attach(this);
  --GetElementsState().attachDepth;
}

// The depth guard follows the same pattern as Attach. Each side removes only its first entry for
// the other.
void Icon::Detach(Icon* other) {
  if (other == nullptr) {
    ReportMessage(kLevelError, "#Err: Invalid Im");
    return;
  }
  if (GetElementsState().detachDepth >= 2) return;
  ++GetElementsState().detachDepth;
  if (attached_) attached_->Remove(other);
  other->Detach(this);
  --GetElementsState().detachDepth;
}

int Icon::GetAttachedCount() const { return attached_ ? static_cast<int>(attached_->Size()) : 0; }

// A negative index answers null here; At answers null past the end.
Icon* Icon::GetAttached(int i) const {
  if (!attached_ || i < 0) return nullptr;
  return attached_->At(static_cast<std::size_t>(i));
}

const std::vector<Icon*>& Icon::GetAttachedIcons() const { return attached_ ? attached_->Items() : NoIcons(); }

const std::vector<Icon*>& Icon::GetChildren() const { return children_ ? children_->Items() : NoIcons(); }

int Icon::GetChildCount() const { return children_ ? static_cast<int>(children_->Size()) : 0; }

bool Icon::BuildContextMenu(ContextMenu&) { return false; }

bool Icon::HandleCommand(SlateWindow*, int) { return false; }

// A plain click on an unselected icon makes it the only selection. With Control held, or on an
// icon already selected, the selection stays, so a multi-icon drag keeps its members.
int Icon::OnLButtonDown(int32_t, int32_t, unsigned keys) {
  if (!(keys & kKeyControl) && !IsSelected()) {
    IconManager& selection = GetSelection();
    selection.ClearSelection();
    selection.SetSelected(this, true);
  }
  return kDragMove;
}

int Icon::OnRButtonDown(int32_t, int32_t, unsigned) { return 0; }

// The offsets run from the drag start, so the outline is the bounding rect shifted by (newDx,
// newDy). Start (2) draws, continue (3) erases then draws, and end (5) erases and commits. Calls
// made while no button is down are ignored.
int Icon::TrackDrag(int32_t, int32_t, unsigned, int32_t, int32_t, int32_t newDx, int32_t newDy, int flags) {
  if (GetDragState().buttonState == 0) return 0;
  if (flags & kTrackErase) ClearDragOutline();
  if (flags & kTrackDraw) {
    Rect r;
    GetBoundingRect(r);
    ShowDragOutline(OffsetRect(r, newDx, newDy));
  }
  if (flags & kTrackCommit) MoveBy(newDx, newDy);
  return 0;
}

// SetOutlines replaces this icon's entry, so the icon shows one outline at a time.
void Icon::ShowDragOutline(const Rect& r) { GetDragState().SetOutlines(this, {DragOutline::FromRect(r)}); }

void Icon::ClearDragOutline() { GetDragState().ClearOutlines(this); }

void Icon::ReadLocation(ObjInputStream& in) {
  in >> rect_.left >> rect_.top >> rect_.right >> rect_.bottom;
  ClampStoredRect(rect_);
}

void Icon::WriteLocation(ObjOutputStream& out) {
  if (out.IsText()) out.WriteComment("Location");
  // Written as it will be read back: a diagram moved beyond the stored range (a wide one brought
  // to the corner) must open again as it was saved.
  Rect stored = rect_;
  ClampStoredRect(stored);
  out << stored.left << stored.top << stored.right << stored.bottom;
}

void Icon::FixUpAfterRead(int16_t version) {
  for (Icon* child : GetChildren()) child->FixUpAfterRead(version);
}

// The location is written first. The text form brackets the children with braces, and the binary
// form prefixes a 16-bit count. Read expects the same order. More than 65535 children throws after
// the location has been written.
void Icon::Write(ObjOutputStream& out) {
  WriteLocation(out);
  const std::vector<Icon*>& kids = GetChildren();
  if (out.IsText()) {
    out.WriteBrace(true);
    for (Icon* child : kids) out.WriteObject(child);
    out.WriteBrace(false);
  } else {
    if (kids.size() > 0xFFFF) ThrowZeps("Too many child icons to write");
    out << static_cast<uint16_t>(kids.size());
    for (Icon* child : kids) out.WriteObject(child);
  }
}

// The icon stays on readingIcons while its children are read. The guard pops it even when
// ThrowZeps unwinds, so the stack stays balanced.
Pobject* Icon::Read(ObjInputStream& in) {
  ReadLocation(in);
  in.CheckInput();
  std::vector<const Icon*>& reading = GetElementsState().readingIcons;
  reading.push_back(this);
  struct PopOnExit {
    ~PopOnExit() { GetElementsState().readingIcons.pop_back(); }
  } popOnExit;
  // A null object is skipped. A dropped reference is not deleted here.
  auto take = [this, &in, &reading]() {
    Icon* child = in.ReadOwnedObjectAs<Icon>();
    if (child == nullptr) return;
    // A reference to an icon that already has an owner, or to one still being read (itself or
    // an ancestor), would be owned twice: damaged data, the reference is dropped.
    if (child->parent_ != nullptr || std::find(reading.begin(), reading.end(), child) != reading.end()) return;
    if (!children_) children_ = std::make_shared<IconList>(true);
    children_->Add(child);
    child->SetParent(this);
  };
  if (in.IsText()) {
    if (in.NextToken() != kTokenOpenBrace) {
      in.CheckInput();
      ThrowZeps("Icon record: child list expected");
    }
    for (;;) {
      int token = in.NextToken();
      if (token == kTokenCloseBrace) break;
      if (token == kTokenNone) {
        in.CheckInput();
        ThrowZeps("Icon record: child list not closed");
      }
      // The token that begins the object is pushed back so ReadOwnedObjectAs reads the whole
      // object.
      in.PushBackToken();
      take();
    }
  } else {
    uint16_t count = 0;
    in >> count;
    in.CheckInput();
    // Every object takes at least its tag byte.
    if (count > in.GetInputStream()->Remaining()) ThrowZeps("Icon record: child count beyond the data");
    for (uint16_t i = 0; i < count; ++i) take();
  }
  // Every child in the list is set to this parent, including any the list held before this read.
  for (Icon* child : GetChildren()) child->SetParent(this);
  return this;
}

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

IconList::~IconList() {
  if (!owning_) return;
  // Take the entries first: a child's destructor must never see a half-emptied list.
  std::vector<Icon*> doomed;
  doomed.swap(items_);
  for (Icon* icon : doomed) delete icon;
}

bool IconList::Remove(Icon* icon) {
  for (auto it = items_.begin(); it != items_.end(); ++it) {
    if (*it == icon) {
      items_.erase(it);
      return true;
    }
  }
  return false;
}

Icon::Icon(SlateWindow* w, Icon* p) : window(w), parent(p) { ++liveIcons; }

Icon::Icon(const Icon& other)
    : Pobject(other),
      rect(other.rect),
      window(other.window),
      visible(other.visible),
      parent(other.parent),
      selected(other.selected) {
  ++liveIcons;
}

Icon::Icon(ObjInputStream*) { ++liveIcons; }

Icon::~Icon() {
  // The selection and the drag feedback never own icons; they must not keep a dead one.
  if (selected) GetSelection().Forget(this);
  GetDragState().outlines.erase(this);
  --liveIcons;
}

int Icon::GetLiveCount() { return liveIcons; }

bool Icon::Select(bool on) {
  bool old = selected != 0;
  selected = on ? 1 : 0;
  if (old != on) Invalidate();
  return old;
}

void Icon::TakeListsFrom(Icon& other) {
  attached = std::move(other.attached);
  children = std::move(other.children);
}

bool Icon::RecalcBounds() {
  Rect before = rect;
  for (Icon* child : GetChildren()) {
    Rect r;
    child->GetBoundingRect(r);
    rect = UnionRect(rect, r);
  }
  bool changed = !(before == rect);
  if (changed && parent != nullptr) parent->RecalcBounds();
  return changed;
}

void Icon::Paint(wxDC& dc, const Rect& paintRect) {
  if (!visible) return;
  for (Icon* child : GetChildren()) {
    Rect r;
    child->GetBoundingRect(r);
    if (RectsIntersect(r, paintRect)) child->Paint(dc, paintRect);
  }
}

void Icon::Invalidate() { InvalidateSlateRect(rect); }

void Icon::InvalidateSlateRect(const Rect& r) { InvalidateSlateArea(window, r); }

void Icon::MoveTo(int32_t x, int32_t y) { MoveBy(x - rect.left, y - rect.top); }

void Icon::MoveBy(int32_t dx, int32_t dy) {
  if (dx == 0 && dy == 0) return;
  Invalidate();
  rect = OffsetRect(rect, dx, dy);
  for (Icon* child : GetChildren()) child->MoveBy(dx, dy);
  if (parent != nullptr) parent->RecalcBounds();
  Invalidate();
}

void Icon::SetRect(const Rect& r) {
  Invalidate();
  rect = r;
  Invalidate();
}

uint16_t Icon::SetVisible(uint16_t v) {
  uint16_t old = visible;
  visible = v;
  return old;
}

void Icon::PropagateWindow(SlateWindow* w) {
  for (Icon* child : GetChildren()) {
    if (w != nullptr) child->window = w;
    child->PropagateWindow(w);
  }
}

void Icon::SetWindow(SlateWindow* w) {
  if (w == nullptr) return;
  window = w;
  PropagateWindow(w);
}

Icon* Icon::SetParent(Icon* p) {
  parent = p;
  return parent;
}

void Icon::AddChild(Icon* child) {
  if (child == nullptr) return;
  if (!children) children = std::make_shared<IconList>(true);
  children->Add(child);
}

Icon* Icon::HitTest(int32_t x, int32_t y) {
  if (!visible) return nullptr;
  for (Icon* child : GetChildren()) {
    if (child->HitTest(x, y) != nullptr) return child;
  }
  return RectContains(rect, x, y) ? this : nullptr;
}

int Icon::HitHandle(const DeviceMapping& mapping, int32_t x, int32_t y) {
  if (!visible) return 0;
  const int s = 20;
  Rect d = mapping.ToDevice(rect);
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

void Icon::Attach(Icon* other) {
  if (other == nullptr || GetElementsState().attachDepth >= 2) return;
  ++GetElementsState().attachDepth;
  if (!attached) attached = std::make_shared<IconList>(false);
  attached->Add(other);
  other->Attach(this);
  --GetElementsState().attachDepth;
}

void Icon::Detach(Icon* other) {
  if (other == nullptr) {
    ReportMessage(kLevelError, "#Err: Invalid Im");
    return;
  }
  if (GetElementsState().detachDepth >= 2) return;
  ++GetElementsState().detachDepth;
  if (attached) attached->Remove(other);
  other->Detach(this);
  --GetElementsState().detachDepth;
}

int Icon::GetAttachedCount() const { return attached ? static_cast<int>(attached->Size()) : 0; }

Icon* Icon::GetAttached(int i) const {
  if (!attached || i < 0) return nullptr;
  return attached->At(static_cast<std::size_t>(i));
}

const std::vector<Icon*>& Icon::GetAttachedIcons() const { return attached ? attached->Items() : NoIcons(); }

const std::vector<Icon*>& Icon::GetChildren() const { return children ? children->Items() : NoIcons(); }

int Icon::GetChildCount() const { return children ? static_cast<int>(children->Size()) : 0; }

bool Icon::BuildContextMenu(ContextMenu&) { return false; }

bool Icon::HandleCommand(SlateWindow*, int) { return false; }

int Icon::OnLButtonDown(int32_t, int32_t, unsigned keys) {
  if (!(keys & kKeyControl) && !IsSelected()) {
    IconManager& selection = GetSelection();
    selection.ClearSelection();
    selection.SetSelected(this, true);
  }
  return kDragMove;
}

int Icon::OnRButtonDown(int32_t, int32_t, unsigned) { return 0; }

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

void Icon::ShowDragOutline(const Rect& r) { GetDragState().SetOutlines(this, {DragOutline::FromRect(r)}); }

void Icon::ClearDragOutline() { GetDragState().ClearOutlines(this); }

void Icon::ReadLocation(ObjInputStream& in) {
  in >> rect.left >> rect.top >> rect.right >> rect.bottom;
  ClampStoredRect(rect);
}

void Icon::WriteLocation(ObjOutputStream& out) {
  if (out.IsText()) out.WriteComment("Location");
  out << rect.left << rect.top << rect.right << rect.bottom;
}

void Icon::FixUpAfterRead(int16_t version) {
  for (Icon* child : GetChildren()) child->FixUpAfterRead(version);
}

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

Pobject* Icon::Read(ObjInputStream& in) {
  ReadLocation(in);
  in.CheckInput();
  std::vector<const Icon*>& reading = GetElementsState().readingIcons;
  reading.push_back(this);
  struct PopOnExit {
    ~PopOnExit() { GetElementsState().readingIcons.pop_back(); }
  } popOnExit;
  auto take = [this, &in, &reading]() {
    Icon* child = in.ReadOwnedObjectAs<Icon>();
    if (child == nullptr) return;
    // A reference to an icon that already has an owner, or to one still being read (itself or
    // an ancestor), would be owned twice: damaged data, the reference is dropped.
    if (child->parent != nullptr || std::find(reading.begin(), reading.end(), child) != reading.end()) return;
    if (!children) children = std::make_shared<IconList>(true);
    children->Add(child);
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
  for (Icon* child : GetChildren()) child->SetParent(this);
  return this;
}

// The slate's drag state machine, relationship choice and context-menu dispatcher.
#include "app/slate/SlateInteraction.h"

#include <algorithm>

#include "model/classmodel/CClass.h"
#include "model/elements/DragState.h"
#include "model/elements/Icon.h"
#include "model/elements/IconManager.h"
#include "model/classmodel/LinkChain.h"
#include "model/classmodel/Relationship.h"
#include "model/elements/RoleText.h"
#include "model/elements/TextBase.h"
#include "model/util/ReportMessage.h"
#include "model/util/System.h"
#include "platform/MessageBox.h"

namespace {

// The second field is the kind handed to AssociationChain::Make, and the third marks the
// bidirectional rows. Names repeat between a row and its bidirectional twin, so only
// GetAssociationKindName's suffix keeps the 13 names apart; "depends" has no bidirectional row.
constexpr AssociationKindRow kRows[kAssociationKindRows] = {
    {"1 to 0..1", 0, false}, {"1 to 1", 1, false}, {"1 to m", 2, false},   {"1 to 0..1", 0, true},
    {"1 to 1", 1, true},     {"1 to m", 2, true},  {"depends", 6, false},  {"m to 0..1", 3, false},
    {"m to 1", 4, false},    {"m to m", 5, false}, {"m to 0..1", 3, true}, {"m to 1", 4, true},
    {"m to m", 5, true},
};

// TrackDrag phases: start, continue, end of a move, end of a connection.
constexpr int kPhaseStart = kTrackDraw;
// Each continuing step erases the feedback drawn at the old offset, then draws it at the new one.
constexpr int kPhaseContinue = kTrackErase | kTrackDraw;
// A move ends by erasing and committing without drawing again.
constexpr int kPhaseEndMove = kTrackErase | kTrackCommit;
// A connection's end also draws, because the chain stays on the diagram after the release while a
// bend or the relationship choice follows.
constexpr int kPhaseEndConnect = kTrackErase | kTrackDraw | kTrackCommit;

// The chosen text is cut to this many characters before it is matched against the entry names.
constexpr std::size_t kMaxChoiceText = 50;

// Snaps a copy, so the caller keeps the raw point when it needs it; LButtonDown hit-tests the
// exact pointer position before snapping.
Point Snap(Point p) {
  System::SnapToGrid(p);
  return p;
}

// Normalized so that a band dragged up or to the left still gives a rectangle with left <= right
// and top <= bottom.
Rect BandRect(Point a, Point b) { return NormalizeRect(Rect{a.x, a.y, b.x, b.y}); }

bool IsLink(const Icon* icon) { return dynamic_cast<const LinkChain*>(icon) != nullptr; }

}  // namespace

// An out-of-range row is clamped rather than rejected: -1 gives row 0 and 20 gives row 12.
const AssociationKindRow& GetAssociationKindRow(int row) { return kRows[std::clamp(row, 0, kAssociationKindRows - 1)]; }

std::string GetAssociationKindName(int row) {
  if (row < 0 || row >= kAssociationKindRows) return std::string();
  std::string name = kRows[row].name;
  if (kRows[row].bidirectional) name += " bidirectional";
  return name;
}

// This is a linear search over the composed names. Inheritance entries such as "Extends" are not
// rows and give -1.
int FindAssociationKind(const std::string& text) {
  for (int row = 0; row < kAssociationKindRows; ++row)
    if (GetAssociationKindName(row) == text) return row;
  return -1;
}

// The inheritance entry depends on the pair: interface to interface and class to class give
// "Extends", class to interface gives "Implements", and interface to class gives none. So the list
// has 14 or 13 entries, always followed by every association kind.
RelationshipChoice MakeRelationshipChoice(const CClass& source, const CClass& target) {
  RelationshipChoice choice;
  if (source.IsInterface()) {
    if (target.IsInterface()) choice.entries.emplace_back("Extends");
  } else {
    choice.entries.emplace_back(target.IsInterface() ? "Implements" : "Extends");
  }
  for (int row = 0; row < kAssociationKindRows; ++row) choice.entries.push_back(GetAssociationKindName(row));
  // The inheritance entry when there is one, else the first association kind.
  choice.preselected = 0;
  return choice;
}

Icon* SlateInteraction::HitTest(Point p) const {
  const std::vector<Icon*>* icons = host_.HostIcons();
  if (!icons) return nullptr;
  const DragState& drag = GetDragState();
  // buttonState 2 means the pointer has moved since the press. A connection under way may only end
  // on a class.
  const bool classesOnly = drag.buttonState == 2 && drag.dragMode == kDragConnect;
  for (int pass = 0; pass < 2; ++pass) {
    for (Icon* icon : *icons) {
      const bool isClass = dynamic_cast<CClass*>(icon) != nullptr;
      // When only classes count, both passes skip every non-class. Otherwise the first pass tries
      // non-classes and the second tries classes, so a link or label drawn over a class wins.
      if (classesOnly ? !isClass : (isClass != (pass == 1))) continue;
      // The icon may answer with one of its children rather than itself.
      if (Icon* hit = icon->HitTest(p.x, p.y)) return hit;
    }
  }
  return nullptr;
}

void SlateInteraction::LButtonDown(Point p, unsigned keys) {
  DragState& drag = GetDragState();
  // While a drag is under way (including a connection that goes on past a bend), a press is
  // ignored, so the following release ends the segment.
  if (!host_.HostIcons() || drag.buttonState == 2) return;
  targetIcon_ = HitTest(p);
  p = Snap(p);
  if (targetIcon_) {
    // The icon decides what the press starts. Only a real drag takes the mouse capture and
    // remembers the icon as the origin of a possible connection.
    drag.dragMode = targetIcon_->OnLButtonDown(p.x, p.y, keys);
    if (drag.dragMode != kDragNone) {
      host_.HostCaptureMouse(true);
      captured_ = true;
      drag.buttonState = 1;
      originIcon_ = targetIcon_;
    } else {
      drag.buttonState = 0;
    }
  } else {
    // On the empty surface, buttonState 1 marks a pressed button that has not yet moved. Shift
    // chooses the selecting band; the plain band zooms on release.
    drag.buttonState = 1;
    drag.dragMode = (keys & kKeyShift) ? kDragRubberBandShift : kDragRubberBand;
  }
  downPoint_ = p;
}

void SlateInteraction::ShowBand(Point to) {
  GetDragState().SetOutlines(nullptr, {DragOutline::FromRect(BandRect(downPoint_, to))});
  host_.HostRepaint();
}

void SlateInteraction::ClearBand() {
  GetDragState().ClearOutlines(nullptr);
  host_.HostRepaint();
}

void SlateInteraction::MouseMove(Point p, unsigned keys) {
  if (!host_.HostIcons()) {
    host_.HostSetCursor(SlateCursor::Arrow);
    return;
  }
  // Deltas are always measured from the snapped press point.
  p = Snap(p);
  DragState& drag = GetDragState();
  bool cursorSet = false;
  const int32_t newDx = p.x - downPoint_.x, newDy = p.y - downPoint_.y;
  // The first move after a press turns the press into a drag. Pending paints are done before any
  // feedback is drawn, and the state becomes 2 whatever the mode.
  if (drag.buttonState == 1) {
    host_.HostUpdate();
    switch (drag.dragMode) {
      case kDragConnect:
        if (targetIcon_) {
          // The new chain starts at the press point on the pressed icon. It then replaces that
          // icon as the target, so later hit tests and drops see the chain.
          drawing_ = new LinkChain(host_.HostWindow(), targetIcon_, downPoint_.x, downPoint_.y);
          targetIcon_ = drawing_;
          host_.HostAddIcon(drawing_);
          drawing_->TrackDrag(p.x, p.y, keys, 0, 0, newDx, newDy, kPhaseStart);
          host_.HostSetCursor(SlateCursor::Drop);
          cursorSet = true;
        }
        break;
      case kDragRubberBand:
      case kDragRubberBandShift:
        ShowBand(p);
        break;
      case kDragMove: {
        IconManager& selection = GetSelection();
        // Ctrl held on an unselected icon adds it to the selection, so it moves with the rest.
        if ((keys & kKeyControl) && targetIcon_ && !targetIcon_->IsSelected()) selection.ToggleSelected(targetIcon_);
        const std::vector<Icon*> selected = selection.Icons();
        for (Icon* icon : selected) icon->TrackDrag(p.x, p.y, keys, 0, 0, newDx, newDy, kPhaseStart);
        break;
      }
      default:
        break;
    }
    drag.buttonState = 2;
  } else if (drag.buttonState == 2) {
    // The old deltas come from the previous move so each icon erases where it was last drawn. For
    // example, with the press at (100,100), the last move at (120,100) and now (130,110), old is
    // (20,0) and new is (30,10).
    const int32_t oldDx = lastPoint_.x - downPoint_.x, oldDy = lastPoint_.y - downPoint_.y;
    switch (drag.dragMode) {
      case kDragMove: {
        const std::vector<Icon*> selected = GetSelection().Icons();
        for (Icon* icon : selected) icon->TrackDrag(p.x, p.y, keys, oldDx, oldDy, newDx, newDy, kPhaseContinue);
        break;
      }
      case kDragRubberBand:
      case kDragRubberBandShift:
        ShowBand(p);
        break;
      case kDragConnect:
        if (drawing_) drawing_->TrackDrag(p.x, p.y, keys, oldDx, oldDy, newDx, newDy, kPhaseContinue);
        cursorSet = true;
        break;
      default:
        break;
    }
  } else {
    // When no button is down, only the cursor and the hovered class's name change.
    targetIcon_ = HitTest(p);
    if (targetIcon_) {
      auto* cls = dynamic_cast<CClass*>(targetIcon_);
      if (IsLink(targetIcon_))
        host_.HostSetCursor(SlateCursor::RightMenu);
      else if (dynamic_cast<RoleText*>(targetIcon_))
        host_.HostSetCursor(SlateCursor::Move);
      else if (cls && CClass::IsLaunchStripHit())
        host_.HostSetCursor(SlateCursor::StartConnect);
      else
        host_.HostSetCursor(SlateCursor::MoveMenu);
      cursorSet = true;
      // The name is sent only when a different class comes under the pointer, not on every move
      // over the same one.
      if (cls && cls != hoverClass_) {
        hoverClass_ = cls;
        ShowHoverName();
      }
    } else if (hoverClass_) {
      host_.HostSetCursor(SlateCursor::Arrow);
      cursorSet = true;
      host_.HostShowHoverClass(std::string());
      hoverClass_ = nullptr;
    }
    if (!cursorSet) host_.HostSetCursor(SlateCursor::Arrow);
  }
  lastPoint_ = p;
}

void SlateInteraction::LButtonUp(Point p, unsigned keys) {
  DragState& drag = GetDragState();
  if (!host_.HostIcons()) {
    FinishIdle();
    return;
  }
  p = Snap(p);
  bool goesOn = false;
  IconManager& selection = GetSelection();
  // A press released without movement is a click. On empty surface it clears the selection, and a
  // Ctrl-click on a movable icon toggles it.
  if (drag.buttonState == 1) {
    if (drag.dragMode == kDragNone || drag.dragMode == kDragRubberBand)
      selection.ClearSelection();
    else if (drag.dragMode == kDragMove && (keys & kKeyControl) && targetIcon_)
      selection.ToggleSelected(targetIcon_);
  } else if (drag.buttonState == 2) {
    switch (drag.dragMode) {
      case kDragMove: {
        // The bracket spans the commit and the link moves, because both can change the diagram's
        // extent.
        host_.HostBeginExtentChange();
        const int32_t dx = p.x - downPoint_.x, dy = p.y - downPoint_.y;
        const int32_t oldDx = lastPoint_.x - downPoint_.x, oldDy = lastPoint_.y - downPoint_.y;
        const std::vector<Icon*> selected = selection.Icons();
        for (Icon* icon : selected) icon->TrackDrag(p.x, p.y, keys, oldDx, oldDy, dx, dy, kPhaseEndMove);
        // Links follow their classes.
        if (const std::vector<Icon*>* icons = host_.HostIcons()) {
          // This iterates a copy of the icon list. Every inheritance and association link on the
          // diagram is moved by the total delta, not only those of the moved classes.
          const std::vector<Icon*> all = *icons;
          for (Icon* icon : all)
            if (dynamic_cast<BaseClassRef*>(icon) || dynamic_cast<AssociationChain*>(icon)) icon->MoveBy(dx, dy);
        }
        host_.HostEndExtentChange();
        break;
      }
      case kDragRubberBand: {
        ClearBand();
        // The band ends at the last move, not at the release point. A band of at most 10 pixels in
        // width plus height counts as a click: a 4 by 5 pixel band spans 9 and clears the
        // selection.
        const Rect r = BandRect(downPoint_, lastPoint_);
        if (!IsRectEmpty(r) && host_.HostDeviceSpan(r) > 10)
          host_.HostZoomToRect(r);
        else
          selection.ClearSelection();
        break;
      }
      case kDragRubberBandShift: {
        ClearBand();
        const Rect r = BandRect(downPoint_, lastPoint_);
        if (const std::vector<Icon*>* icons = host_.HostIcons()) {
          for (Icon* icon : *icons) {
            if (!dynamic_cast<CClass*>(icon) && !dynamic_cast<Annotation*>(icon)) continue;
            Rect b;
            icon->GetBoundingRect(b);
            // The union equals the band only when the icon's box lies wholly inside it. Matching
            // icons are added to the selection, which is not cleared first.
            if (UnionRect(b, r) == r) selection.SetSelected(icon, true);
          }
        }
        break;
      }
      case kDragConnect:
        if (drawing_) {
          LinkChain* chain = drawing_;
          host_.HostBeginExtentChange();
          chain->TrackDrag(p.x, p.y, keys, lastPoint_.x - downPoint_.x, lastPoint_.y - downPoint_.y, p.x - downPoint_.x,
                           p.y - downPoint_.y, kPhaseEndConnect);
          host_.HostEndExtentChange();
          // The next segment's deltas start from this release point.
          downPoint_ = p;
          // With buttonState still 2 and mode connect, only classes can be hit here.
          auto* target = dynamic_cast<CClass*>(HitTest(p));
          if (target) {
            // The choice is a modal dialog that takes the pointer: the slate lets go of it first,
            // and the chain is no longer one being drawn, so that nothing frees it meanwhile.
            drawing_ = nullptr;
            ReleaseCapture();
            MakeRelationship(chain, dynamic_cast<CClass*>(originIcon_), target);
          } else if (chain->AddBend(p.x, p.y, -1, true)) {
            goesOn = true;
          } else {
            DropChain(chain);
          }
        }
        break;
      default:
        break;
    }
  }
  lastPoint_ = p;
  if (goesOn) {
    drag.buttonState = 2;
    drag.dragMode = kDragConnect;
  } else {
    FinishIdle();
  }
}

// This forgets the chain being drawn without removing it from the diagram.
void SlateInteraction::FinishIdle() {
  DragState& drag = GetDragState();
  drag.buttonState = 0;
  drag.dragMode = 0;
  drawing_ = nullptr;
  ReleaseCapture();
}

// Only a capture this class took is released, so repeated calls are harmless.
void SlateInteraction::ReleaseCapture() {
  if (captured_) {
    captured_ = false;
    host_.HostCaptureMouse(false);
  }
}

void SlateInteraction::DropChain(LinkChain* chain) {
  // The chain must leave the classes it was drawn between before it goes.
  chain->Detach(nullptr);
  // The chain's area is repainted and it is unselected, and no pointer to it is left behind.
  chain->Invalidate();
  GetSelection().SetSelected(chain, false);
  if (targetIcon_ == chain) targetIcon_ = nullptr;
  drawing_ = nullptr;
  // Only a chain the host did not remove is deleted here.
  if (!host_.HostRemoveIcon(chain)) delete chain;
  host_.HostSetCursor(SlateCursor::Arrow);
  host_.HostRepaint();
}

void SlateInteraction::MakeRelationship(LinkChain* chain, CClass* source, CClass* target) {
  Icon* link = nullptr;
  if (source && target) {
    std::string chosen;
    // choosing_ makes CaptureLost ignore the capture loss the modal choice causes.
    choosing_ = true;
    const bool confirmed = host_.HostChooseRelationship(MakeRelationshipChoice(*source, *target), chosen);
    choosing_ = false;
    if (confirmed) {
      // OK with nothing chosen leaves chosen empty and makes no link. Text that matches no entry
      // shows an error, and the chain still goes.
      if (chosen.size() > kMaxChoiceText) chosen.resize(kMaxChoiceText);
      if (chosen == "Extends" || chosen == "Implements") {
        link = source->AddBaseClassLink(*chain, target, 1, false).release();
      } else if (!chosen.empty()) {
        const int row = FindAssociationKind(chosen);
        if (row < 0) {
          ShowMessageBox("Unknown assoc combo", "Error");
        } else {
          const AssociationKindRow& kind = GetAssociationKindRow(row);
          // The link is built from the drawn chain's shape, and then the chain itself is dropped
          // below.
          link = AssociationChain::Make(host_.HostWindow(), *chain, target, kind.kind, kind.bidirectional).release();
        }
      }
    }
  }
  if (link) {
    host_.HostAddIcon(link);
    link->Invalidate();
  }
  // Whatever happened, the drawn chain goes; without a link it first leaves its classes.
  DropChain(chain);
}

Icon* SlateInteraction::DoubleClick(Point p) {
  Icon* hit = host_.HostIcons() ? HitTest(p) : nullptr;
  targetIcon_ = hit;
  // Only the drag mode is reset; the hit icon becomes the target for the caller.
  GetDragState().dragMode = 0;
  ReleaseCapture();
  return hit;
}

bool SlateInteraction::CancelConnection() {
  if (!drawing_) return false;
  // A half-made link must not stay on the diagram (nor reach its file).
  DropChain(drawing_);
  FinishIdle();
  return true;
}

void SlateInteraction::CaptureLost() {
  // The capture is already gone, so it is marked released first. ReleaseCapture in FinishIdle then
  // does not ask the host to release it again.
  captured_ = false;
  // A modal choice took the pointer on purpose; its caller still holds the chain.
  if (choosing_) return;
  DragState& drag = GetDragState();
  if (drag.buttonState == 0) return;
  // Feedback goes; a connection in progress is dropped.
  const std::vector<Icon*> selected = GetSelection().Icons();
  // Move feedback is cleared for each selected icon, and then the band outline is cleared.
  for (Icon* icon : selected) GetDragState().ClearOutlines(icon);
  GetDragState().ClearOutlines(nullptr);
  if (drawing_) DropChain(drawing_);
  FinishIdle();
  host_.HostRepaint();
}

void SlateInteraction::Forget(const Icon* icon) {
  // The icon's children (an association's ends and labels) are deleted with it, and the pointer
  // may have been over one of them or opened its menu.
  std::vector<const Icon*> gone{icon};
  // The index loop walks the list while it grows, breadth first, so grandchildren are collected
  // too; iterators would be invalidated by push_back.
  for (std::size_t i = 0; i < gone.size(); ++i)
    if (gone[i])
      for (const Icon* child : gone[i]->GetChildren()) gone.push_back(child);
  auto isGone = [&](const Icon* p) { return p && std::find(gone.begin(), gone.end(), p) != gone.end(); };
  if (isGone(targetIcon_)) targetIcon_ = nullptr;
  if (isGone(originIcon_)) originIcon_ = nullptr;
  if (isGone(menuOwner_)) menuOwner_ = nullptr;
  if (hoverClass_ == icon) {
    // The tool bar must not go on naming a class that is gone.
    hoverClass_ = nullptr;
    host_.HostShowHoverClass(std::string());
  }
  // hoverClass_ and drawing_ are compared with the icon itself only, not with its children.
  if (drawing_ == icon) drawing_ = nullptr;
}

void SlateInteraction::ShowHoverName() {
  hoverName_ = hoverClass_->GetName();
  // The generation lets RefreshHoverName skip the name lookup until some class is renamed.
  hoverGeneration_ = CClass::GetNameGeneration();
  host_.HostShowHoverClass(hoverName_);
}

void SlateInteraction::RefreshHoverName() {
  if (hoverClass_ == nullptr || hoverGeneration_ == CClass::GetNameGeneration()) return;
  // The generation is taken before the membership check, so a class that has left the diagram is
  // not searched for again until the next rename.
  hoverGeneration_ = CClass::GetNameGeneration();
  // Only a class still on the diagram is asked for its name.
  const std::vector<Icon*>* icons = host_.HostIcons();
  if (icons == nullptr || std::find(icons->begin(), icons->end(), hoverClass_) == icons->end()) return;
  // If the generation changed but this class kept its name, nothing is sent.
  if (hoverClass_->GetName() != hoverName_) ShowHoverName();
}

void SlateInteraction::Reset() {
  // FinishIdle runs first so a held capture is released before the drag state is wiped.
  if (GetDragState().buttonState != 0 || captured_) FinishIdle();
  GetDragState().Reset();
  targetIcon_ = originIcon_ = menuOwner_ = nullptr;
  if (hoverClass_) {
    hoverClass_ = nullptr;
    host_.HostShowHoverClass(std::string());
  }
  drawing_ = nullptr;
}

void SlateInteraction::AppendHistoryMenu(ContextMenu& menu) const {
  std::string name;
  if (host_.HostCanGo(true, name))
    menu.Append(kCmHistoryBack, "< Back to: '" + name + "'");
  else
    menu.AppendDisabled(kCmHistoryBack, "< Back");
  // Cleared so a back target's name cannot appear in the forward entry when HostCanGo leaves it
  // untouched.
  name.clear();
  if (host_.HostCanGo(false, name))
    menu.Append(kCmHistoryForward, "> Forward to: '" + name + "'");
  else
    menu.AppendDisabled(kCmHistoryForward, "> Forward");
  menu.AppendSeparator();
  menu.Append(kCmDiagramExplorer, "Diagram explorer...");
  menu.Append(kCmRecentDiagrams, "Recent Diagrams...");
}

bool SlateInteraction::RButtonDown(Point p, unsigned keys, ContextMenu& menu) {
  // No menu is offered during a drag.
  if (GetDragState().buttonState != 0) return false;
  p = Snap(p);
  lastPoint_ = p;
  // The right click replaces the selection with the icon hit, or with nothing.
  GetSelection().ClearSelection();
  menuOwner_ = nullptr;
  if (!host_.HostIcons()) {
    AppendHistoryMenu(menu);
    return true;
  }
  menuOwner_ = HitTest(p);
  if (menuOwner_) {
    GetSelection().SetSelected(menuOwner_, true);
    // The icon can decline the menu or fail to fill it, and then nothing is shown.
    if (menuOwner_->OnRButtonDown(p.x, p.y, keys) != kShowContextMenu) return false;
    if (!menuOwner_->BuildContextMenu(menu)) return false;
    // Saved right after the menu is built and restored in DispatchMenuCommand, so the command acts
    // on the link spot clicked.
    menuHit_ = GetLinkHitState();
    menu.AppendSeparator();
    menu.Append(kCmViewClassList, "View class list...");
    menu.Append(kCmCenterView, "Center view");
    return true;
  }
  AppendHistoryMenu(menu);
  menu.AppendSeparator();
  menu.Append(kCmNewClass, "Create new class and manage its source...");
  menu.Append(kCmNewInterface, "Create new interface and manage its source...");
  menu.AppendSeparator();
  menu.Append(kCmNewLibraryClass, "Add icon for a non managed class...");
  menu.Append(kCmNewLibraryInterface, "Add icon for a non managed interface...");
  menu.AppendSeparator();
  menu.Append(kCmNewTextFrame, "Add Text Frame...");
  menu.AppendSeparator();
  menu.Append(kCmViewClassList, "View class list...");
  menu.Append(kCmCenterView, "Center view");
  return true;
}

void SlateInteraction::DispatchMenuCommand(int id) {
  // Class list and Center view are surface commands even in an icon's menu; every other command
  // goes to the icon.
  if (menuOwner_ && id != kCmViewClassList && id != kCmCenterView) {
    Icon* owner = menuOwner_;
    // The command may delete the icon: the slate must not keep it.
    menuOwner_ = nullptr;
    GetLinkHitState() = menuHit_;
    owner->HandleCommand(host_.HostWindow(), id);
    return;
  }
  menuOwner_ = nullptr;
  // Recent diagrams, Back and Forward work without a project; the Diagram explorer needs one.
  if (id != kCmRecentDiagrams && id != kCmHistoryBack && id != kCmHistoryForward && !host_.HostHasProject()) {
    ShowMessageBox(
        "A project must be loaded before you can perform this operation. Please open or create a "
        "project then try again",
        "No project loaded", MbIcon::Information);
    return;
  }
  // New icons and the centring use the snapped right-click point: a class gets a 300 by 100
  // rectangle and a text frame 1000 by 100.
  const int32_t x = lastPoint_.x, y = lastPoint_.y;
  const Rect r{x, y, x + 300, y + 100};
  switch (id) {
    case kCmNewClass:
      host_.HostCreateClassIcon(r, false, true);
      break;
    case kCmNewInterface:
      host_.HostCreateClassIcon(r, true, true);
      break;
    case kCmNewLibraryClass:
      host_.HostCreateClassIcon(r, false, false);
      break;
    case kCmNewLibraryInterface:
      host_.HostCreateClassIcon(r, true, false);
      break;
    case kCmNewTextFrame:
      host_.HostCreateTextFrame(Rect{x, y, x + 1000, y + 100});
      break;
    case kCmViewClassList:
      host_.HostShowClassList();
      break;
    case kCmCenterView: {
      const Rect v = host_.HostVisibleLogical();
      // The visible size is kept in 64 bits and centred on the click. A view from (0,0) to
      // (800,600) clicked at (1000,1000) gives (600,700) to (1400,1300), with each corner clamped
      // to 32 bits.
      const int64_t cx = v.right - static_cast<int64_t>(v.left), cy = v.bottom - static_cast<int64_t>(v.top);
      const int64_t left = x - cx / 2, top = y - cy / 2;
      auto clamp32 = [](int64_t value) {
        return static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
      };
      host_.HostZoomToRect(Rect{clamp32(left), clamp32(top), clamp32(left + cx), clamp32(top + cy)});
      break;
    }
    case kCmRecentDiagrams:
      host_.HostRecentDiagrams();
      break;
    case kCmDiagramExplorer:
      host_.HostDiagramExplorer();
      break;
    case kCmHistoryBack:
      host_.HostHistory(true);
      break;
    case kCmHistoryForward:
      host_.HostHistory(false);
      break;
    default:
      break;
  }
}

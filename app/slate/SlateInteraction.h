// SlateInteraction: what the mouse and the context menus do on the slate, free of any widget.
// The slate window converts its events to slate units and feeds them here; this class keeps the
// drag state machine (the shared buttonState and dragMode), asks the icons what a press means,
// drives their drag feedback, makes links between classes and dispatches the menu commands.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "model/classmodel/LinkChain.h"
#include "model/elements/ContextMenu.h"
#include "model/elements/RectOps.h"

class CClass;
class Icon;
class SlateWindow;

// The association kinds offered when two classes are connected.
struct AssociationKindRow {
  const char* name;
  int kind;
  bool bidirectional;
};
constexpr int kAssociationKindRows = 13;
const AssociationKindRow& GetAssociationKindRow(int row);
// The row's name, followed by " bidirectional" for the bidirectional rows.
std::string GetAssociationKindName(int row);
// The first row whose name (as GetAssociationKindName gives it) equals text exactly, or -1.
int FindAssociationKind(const std::string& text);

// The entries of the "Type of relationship" choice for a link from source to target.
struct RelationshipChoice {
  std::vector<std::string> entries;
  int preselected = 0;
};
RelationshipChoice MakeRelationshipChoice(const CClass& source, const CClass& target);

enum class SlateCursor { Arrow, MoveMenu, RightMenu, StartConnect, Move, Drop };

// Context-menu commands of the surface.
enum SlateCommands : int {
  kCmNewClass = 23001,
  kCmNewTextFrame = 23002,
  kCmNewInterface = 23003,
  kCmViewClassList = 23011,
  kCmCenterView = 23012,
  kCmRecentDiagrams = 23026,
  kCmNewLibraryClass = 23028,
  kCmNewLibraryInterface = 23029,
  kCmDiagramExplorer = 23031,
  kCmHistoryBack = 23032,
  kCmHistoryForward = 23033,
};
constexpr int kFirstSlateCommand = kCmNewClass;
constexpr int kLastSlateCommand = kCmHistoryForward;

// What the state machine needs of the window showing the diagram.
class SlateHost {
public:
  virtual ~SlateHost() = default;
  // The diagram's icons in list order; null when no diagram is shown.
  virtual const std::vector<Icon*>* HostIcons() const = 0;
  virtual SlateWindow* HostWindow() = 0;
  virtual bool HostAddIcon(Icon* icon) = 0;
  virtual bool HostRemoveIcon(Icon* icon) = 0;
  virtual void HostCaptureMouse(bool on) = 0;
  // Pending paints are done now (before a drag starts).
  virtual void HostUpdate() {}
  virtual void HostRepaint() = 0;
  virtual void HostZoomToRect(const Rect& logical) = 0;
  // Width plus height of a slate-unit rectangle in pixels.
  virtual int HostDeviceSpan(const Rect& logical) const = 0;
  virtual void HostSetCursor(SlateCursor cursor) = 0;
  // The class under the pointer for the status bar and tool bar; empty for none.
  virtual void HostShowHoverClass(const std::string& name) = 0;
  // Runs the "Type of relationship" choice; false when cancelled. chosen is empty when OK was
  // pressed with nothing chosen.
  virtual bool HostChooseRelationship(const RelationshipChoice& choice, std::string& chosen) = 0;
  // Everything that must happen inside a scroll-manager scope (the extent may change).
  virtual void HostBeginExtentChange() {}
  virtual void HostEndExtentChange() {}

  // Surface commands.
  virtual bool HostHasProject() const = 0;
  virtual void HostCreateClassIcon(const Rect& r, bool isInterface, bool managed) = 0;
  virtual void HostCreateTextFrame(const Rect& r) = 0;
  virtual void HostShowClassList() = 0;
  virtual Rect HostVisibleLogical() const = 0;
  virtual void HostRecentDiagrams() = 0;
  virtual void HostDiagramExplorer() = 0;
  virtual void HostHistory(bool back) = 0;
  // The history entries' state: whether one can go back or forward and to which diagram.
  virtual bool HostCanGo(bool back, std::string& name) const = 0;
};

class SlateInteraction {
public:
  explicit SlateInteraction(SlateHost& host) : host_(host) {}

  // Two passes in list order: every icon that is not a class, then every class (only classes
  // while a connection is drawn).
  Icon* HitTest(Point p) const;

  // Mouse events, points in slate units (not yet snapped).
  void LButtonDown(Point p, unsigned keys);
  void MouseMove(Point p, unsigned keys);
  void LButtonUp(Point p, unsigned keys);
  // Answers the icon hit (null on empty surface) and ends any drag.
  Icon* DoubleClick(Point p);
  // A connection being drawn is given up: its chain leaves the diagram. False when none was.
  bool CancelConnection();
  // The mouse capture was taken away: whatever drag is going on ends without effect.
  void CaptureLost();

  // Right button: fills menu and answers whether it is to be shown.
  bool RButtonDown(Point p, unsigned keys, ContextMenu& menu);
  void AppendHistoryMenu(ContextMenu& menu) const;
  void DispatchMenuCommand(int id);

  Point DownPoint() const { return downPoint_; }
  Point LastPoint() const { return lastPoint_; }
  Icon* TargetIcon() const { return targetIcon_; }
  Icon* MenuOwner() const { return menuOwner_; }
  // The slate forgets an icon that leaves the diagram.
  void Forget(const Icon* icon);
  // After a rename (by a dialog, the query service or a change carried over from another
  // diagram) the class under the pointer is named anew.
  void RefreshHoverName();
  // Back to idle, forgetting every icon (the diagram changed).
  void Reset();

private:
  void MakeRelationship(LinkChain* chain, CClass* source, CClass* target);
  void DropChain(LinkChain* chain);
  void ShowBand(Point to);
  void ClearBand();
  void FinishIdle();
  // Names hoverClass_ in the tool bar and remembers what it showed.
  void ShowHoverName();
  void ReleaseCapture();

  SlateHost& host_;
  Point downPoint_{};
  Point lastPoint_{};
  Icon* targetIcon_ = nullptr;
  Icon* originIcon_ = nullptr;
  Icon* menuOwner_ = nullptr;
  // What the right click found on a link: its menu's entries act there, whatever the pointer
  // has hit since.
  LinkHitState menuHit_;
  CClass* hoverClass_ = nullptr;
  // The name shown for hoverClass_, and the class names' generation it was shown at.
  std::string hoverName_;
  uint64_t hoverGeneration_ = 0;
  LinkChain* drawing_ = nullptr;
  bool captured_ = false;
  // The relationship choice is open.
  bool choosing_ = false;
};

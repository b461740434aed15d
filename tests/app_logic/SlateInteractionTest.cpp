// The slate's mouse state machine, relationship choice, context-menu dispatch and class list,
// driven without a window.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <memory>

#include "app/slate/ClassList.h"
#include "app/slate/SlateInteraction.h"
#include "app/slate/SlateView.h"
#include "model/classmodel/CClass.h"
#include "model/classmodel/CardinalityAnchor.h"
#include "model/classmodel/LinkChain.h"
#include "model/classmodel/Relationship.h"
#include "model/elements/DragState.h"
#include "model/elements/IconManager.h"
#include "model/elements/SlateWindow.h"
#include "model/project/Diagram.h"
#include "model/projectseams/ProjectState.h"
#include "model/seams/ModelServices.h"
#include "platform/MessageBox.h"

namespace {

// Declared ahead so FakeWindow can hold a reference to it; RemoveIcon's body comes after FakeHost
// is complete.
class FakeHost;

// The window the icons know: taking one off the diagram goes through the host, as on the slate.
class FakeWindow : public SlateWindow {
public:
  // The host must outlive the window: a test points host->window at a local FakeWindow and sets it
  // back to null before that window leaves scope.
  explicit FakeWindow(FakeHost& h) : host(h) {}
  // Identity mapping, so logical points and device points compare directly in the tests.
  Point ToDevice(Point p) const override { return p; }
  void InvalidateDeviceRect(const Rect&, bool) override {}
  // Routes removal to HostRemoveIcon, so an icon taken off from the model side goes through the
  // same detach, forget, deselect and delete steps.
  bool RemoveIcon(Icon* icon) override;
  FakeHost& host;
};

// Stands in for the window around the slate: each request the slate makes is recorded in a public
// field, and each question it asks is answered from one, so tests set answers before acting and
// check the records afterwards.
class FakeHost : public SlateHost {
public:
  explicit FakeHost(ClassDiagram& d) : diagram(d) {}
  // Returns null when shown is false or the diagram has no icon list, so the slate then sees no
  // icons at all.
  const std::vector<Icon*>* HostIcons() const override {
    return shown && diagram.GetIcons() ? &diagram.GetIcons()->Items() : nullptr;
  }
  SlateWindow* HostWindow() override { return window; }
  // Always accepts, and the icon joins the diagram's list.
  bool HostAddIcon(Icon* icon) override {
    diagram.AddIcon(icon);
    return true;
  }
  // Detach first: an icon not in the list returns false and nothing else happens. Forget and
  // deselect run before delete, so neither the slate (menu owner, target icon) nor the selection
  // keeps a pointer to freed memory. Uses interaction, which must already be wired (SetUp does
  // this).
  bool HostRemoveIcon(Icon* icon) override {
    if (!diagram.GetIcons()->Detach(icon)) return false;
    interaction->Forget(icon);
    GetSelection().SetSelected(icon, false);
    delete icon;
    return true;
  }
  // True between a capture and its release; the tests read it after press and release.
  void HostCaptureMouse(bool on) override { captured = on; }
  void HostRepaint() override {}
  // Keeps every zoom request in order; tests clear it between cases.
  void HostZoomToRect(const Rect& r) override { zoomedTo.push_back(r); }
  // One pixel per unit.
  int HostDeviceSpan(const Rect& r) const override { return r.Width() + r.Height(); }
  void HostSetCursor(SlateCursor c) override { cursor = c; }
  void HostShowHoverClass(const std::string& name) override { hover = name; }
  // Keeps the offered list for inspection and writes answer into chosen even when cancelling. It
  // returns false only when cancel is set, so an empty answer with cancel false still counts as a
  // choice.
  bool HostChooseRelationship(const RelationshipChoice& c, std::string& chosen) override {
    offered = c;
    chosen = answer;
    return !cancel;
  }
  bool HostHasProject() const override { return hasProject; }
  // Records each rect but only the flags of the last request, so each menu test reads the flags
  // right after its own command.
  void HostCreateClassIcon(const Rect& r, bool isInterface, bool managed) override {
    created.push_back(r);
    createdInterface = isInterface;
    createdManaged = managed;
  }
  void HostCreateTextFrame(const Rect& r) override { textFrames.push_back(r); }
  void HostShowClassList() override { ++classLists; }
  // A fixed 800 by 600 view: Center View builds its rect from this size.
  Rect HostVisibleLogical() const override { return Rect{0, 0, 800, 600}; }
  void HostRecentDiagrams() override { ++recent; }
  void HostDiagramExplorer() override {}
  void HostHistory(bool back) override { history.push_back(back); }
  // Never reports history either way; the menu test sees this as a disabled "< Back" entry.
  bool HostCanGo(bool, std::string&) const override { return false; }

  ClassDiagram& diagram;
  // Null until SetUp wires it after building the slate, since SlateInteraction needs the host at
  // construction.
  SlateInteraction* interaction = nullptr;
  // Null unless a test installs a FakeWindow; HostWindow hands this pointer out as it stands.
  SlateWindow* window = nullptr;
  bool shown = true;
  bool captured = false;
  bool hasProject = true;
  // When true, HostChooseRelationship reports a cancelled dialog.
  bool cancel = false;
  // Written into the chosen relationship name on every choice, even an empty or unknown one.
  std::string answer;
  RelationshipChoice offered;
  SlateCursor cursor = SlateCursor::Arrow;
  std::string hover;
  std::vector<Rect> zoomedTo, created, textFrames;
  bool createdInterface = false, createdManaged = false;
  int classLists = 0, recent = 0;
  std::vector<bool> history;
};

// Defined here because it calls into FakeHost, which is only complete from this point on.
bool FakeWindow::RemoveIcon(Icon* icon) { return host.HostRemoveIcon(icon); }

// Each test gets a fresh diagram, host and slate, while project, drag and selection state are
// process-wide and are reset on both sides of every test.
class SlateInteractionTest : public ::testing::Test {
protected:
  // The diagram is made current before host and slate exist, and the back pointer
  // host->interaction is set last, once the slate exists.
  void SetUp() override {
    ResetProjectState();
    GetDragState().Reset();
    GetSelection().ClearSelection();
    diagram = std::make_unique<ClassDiagram>();
    SetCurrentClassDiagram(diagram.get());
    host = std::make_unique<FakeHost>(*diagram);
    slate = std::make_unique<SlateInteraction>(*host);
    host->interaction = slate.get();
  }
  // Runs in reverse: the slate goes first, and the selection is cleared before the diagram and its
  // icons are destroyed. Loop tests call TearDown then SetUp to restart each case with clean
  // global state.
  void TearDown() override {
    slate.reset();
    GetSelection().ClearSelection();
    GetDragState().Reset();
    SetCurrentClassDiagram(nullptr);
    diagram.reset();
    ResetProjectState();
  }
  // Builds a class with a null parent at rect r, optionally turns it into an interface, and adds
  // it to the diagram's icons.
  CClass* Class(const char* name, Rect r, bool isInterface = false) {
    auto* cls = new CClass(nullptr, name, r);
    if (isInterface) cls->ConvertToInterface();
    diagram->AddIcon(cls);
    return cls;
  }
  // Counts all icons, links and classes alike.
  std::size_t Count() const { return diagram->GetIcons()->size(); }
  template <class T>
  int CountOf() const {
    int n = 0;
    for (Icon* icon : diagram->GetIcons()->Items()) n += dynamic_cast<T*>(icon) != nullptr;
    return n;
  }
  // The pair read by the tests: 0 after a release, 1 right after a press, 2 once the pointer has
  // moved while pressed, paired with the drag mode.
  std::pair<int, int> State() const { return {GetDragState().buttonState, GetDragState().dragMode}; }
  // Press in a's launch strip, drag, release on b.
  void Connect(CClass* a, CClass* b) {
    const Rect ra = a->RectValue(), rb = b->RectValue();
    // For a at 100,100 this presses at 150,105, just below the top edge, which the slate takes as
    // the start of a connection.
    slate->LButtonDown(Point{ra.left + 50, ra.top + 5}, kKeyLButton);
    // The first move turns the press into a drag; the second crosses onto b's body.
    slate->MouseMove(Point{ra.left + 80, ra.top + 40}, kKeyLButton);
    slate->MouseMove(Point{rb.left + 40, rb.top + 50}, kKeyLButton);
    // Released with no keys held, so the relationship dialog is asked on b.
    slate->LButtonUp(Point{rb.left + 40, rb.top + 50}, 0);
  }

  MessageBoxRecorder boxes;
  std::unique_ptr<ClassDiagram> diagram;
  std::unique_ptr<FakeHost> host;
  std::unique_ptr<SlateInteraction> slate;
};

TEST_F(SlateInteractionTest, PressMoveReleaseMovesTheClassAndReturnsToIdle) {
  CClass* a = Class("A", Rect{100, 100, 300, 200});
  // 153,147 snaps to 150,150, which DownPoint reports. The class under the press is selected and
  // the mouse captured.
  slate->LButtonDown(Point{153, 147}, kKeyLButton);
  EXPECT_EQ(State(), std::make_pair(1, int(kDragMove)));
  EXPECT_TRUE(host->captured);
  EXPECT_EQ(slate->DownPoint(), (Point{150, 150}));
  EXPECT_TRUE(a->IsSelected());
  slate->MouseMove(Point{200, 180}, kKeyLButton);
  EXPECT_EQ(State(), std::make_pair(2, int(kDragMove)));
  EXPECT_FALSE(GetDragState().outlines.empty());
  // 252,248 snaps to 250,250: a total move of 100,100 takes 100,100,300,200 to 200,200,400,300.
  slate->MouseMove(Point{252, 248}, kKeyLButton);
  slate->LButtonUp(Point{252, 248}, 0);
  EXPECT_EQ(State(), std::make_pair(0, 0));
  EXPECT_FALSE(host->captured);
  EXPECT_EQ(a->RectValue(), (Rect{200, 200, 400, 300}));
  EXPECT_TRUE(GetDragState().outlines.empty());
}

TEST_F(SlateInteractionTest, ClickOnEmptySurfaceClearsTheSelectionWithoutCapture) {
  CClass* a = Class("A", Rect{100, 100, 300, 200});
  GetSelection().SetSelected(a, true);
  // 600,600 is outside every icon, so the press starts a rubber band without capture; releasing
  // without moving only clears the selection.
  slate->LButtonDown(Point{600, 600}, kKeyLButton);
  EXPECT_EQ(State(), std::make_pair(1, int(kDragRubberBand)));
  EXPECT_FALSE(host->captured);
  slate->LButtonUp(Point{600, 600}, 0);
  EXPECT_EQ(State(), std::make_pair(0, 0));
  EXPECT_FALSE(a->IsSelected());
}

TEST_F(SlateInteractionTest, RubberBandsZoomWhenLargeAndOnlyClearWhenSmall) {
  struct Case {
    Point to;
    bool zooms;
  };
  // The same slate runs both cases; each ends idle, so the second starts clean.
  for (const Case& c : {Case{{604, 604}, false}, Case{{900, 800}, true}}) {
    host->zoomedTo.clear();
    slate->LButtonDown(Point{600, 600}, kKeyLButton);
    slate->MouseMove(c.to, kKeyLButton);
    slate->LButtonUp(c.to, 0);
    ASSERT_EQ(host->zoomedTo.size(), c.zooms ? 1u : 0u);
    if (c.zooms) {
      EXPECT_EQ(host->zoomedTo[0], (Rect{600, 600, 900, 800}));
    }
    EXPECT_TRUE(GetDragState().outlines.empty());
  }
}

TEST_F(SlateInteractionTest, ShiftBandSelectsTheClassesWhollyInsideButNoLink) {
  CClass* a = Class("A", Rect{100, 100, 300, 200});
  CClass* b = Class("B", Rect{400, 100, 600, 200});
  CClass* outside = Class("C", Rect{100, 500, 300, 600});
  host->answer = "1 to 1";
  Connect(a, b);
  ASSERT_EQ(CountOf<AssociationChain>(), 1);
  // Shift makes this a selecting band: it selects instead of zooming, and the expectations show
  // only the two classes wholly inside 50,50 to 700,300 are picked, not the link between them.
  slate->LButtonDown(Point{50, 50}, kKeyLButton | kKeyShift);
  EXPECT_EQ(State(), std::make_pair(1, int(kDragRubberBandShift)));
  slate->MouseMove(Point{700, 300}, kKeyLButton | kKeyShift);
  slate->LButtonUp(Point{700, 300}, kKeyShift);
  EXPECT_TRUE(a->IsSelected());
  EXPECT_TRUE(b->IsSelected());
  EXPECT_FALSE(outside->IsSelected());
  EXPECT_EQ(GetSelection().Size(), 2u);
  EXPECT_TRUE(host->zoomedTo.empty());
}

TEST_F(SlateInteractionTest, ConnectingTwoClassesMakesTheChosenAssociation) {
  CClass* a = Class("A", Rect{100, 100, 300, 200});
  CClass* b = Class("B", Rect{500, 100, 700, 200});
  host->answer = "1 to m bidirectional";
  const int attachedBefore = a->GetAttachedCount();
  // 150,105 is in a's launch strip, so the press starts a connection.
  slate->LButtonDown(Point{150, 105}, kKeyLButton);
  EXPECT_EQ(State(), std::make_pair(1, int(kDragConnect)));
  slate->MouseMove(Point{300, 150}, kKeyLButton);
  EXPECT_EQ(State(), std::make_pair(2, int(kDragConnect)));
  // While dragging, the line being drawn is itself an icon on the diagram.
  EXPECT_EQ(CountOf<LinkChain>(), 1);  // the drawn chain
  EXPECT_EQ(host->cursor, SlateCursor::Drop);
  slate->LButtonUp(Point{550, 150}, 0);
  EXPECT_EQ(State(), std::make_pair(0, 0));
  // Two classes are offered the class-to-class list, which starts with "Extends".
  EXPECT_EQ(host->offered.entries.front(), "Extends");
  ASSERT_EQ(CountOf<AssociationChain>(), 1);
  EXPECT_EQ(CountOf<LinkChain>(), 1);  // the chain went, the association stays
  // Two classes plus the new association: the drawn chain has been replaced.
  EXPECT_EQ(Count(), 3u);
  EXPECT_GT(a->GetAttachedCount(), attachedBefore);
  EXPECT_GT(b->GetAttachedCount(), 0);
  EXPECT_EQ(slate->TargetIcon(), nullptr);
}

TEST_F(SlateInteractionTest, NoLinkMadeLeavesBothClassesUnattachedAndDropsTheChain) {
  struct Case {
    const char* answer;
    bool cancel;
    std::size_t boxes;
  };
  // Cancel, an accepted empty name, and a name that matches no relationship; only the last shows
  // an error box. Each case restarts the fixture.
  for (const Case& c : {Case{"", true, 0}, Case{"", false, 0}, Case{"2 to 3", false, 1}}) {
    SCOPED_TRACE(c.answer);
    TearDown();
    SetUp();
    CClass* a = Class("A", Rect{100, 100, 300, 200});
    CClass* b = Class("B", Rect{500, 100, 700, 200});
    host->answer = c.answer;
    host->cancel = c.cancel;
    boxes.Clear();
    Connect(a, b);
    // Only the two classes remain: the drawn chain is removed in every case.
    EXPECT_EQ(Count(), 2u);
    EXPECT_EQ(a->GetAttachedCount(), 0);
    EXPECT_EQ(b->GetAttachedCount(), 0);
    EXPECT_EQ(boxes.Count(), c.boxes);
    if (c.boxes) {
      EXPECT_EQ(boxes.Last().text, "Unknown assoc combo");
      EXPECT_EQ(boxes.Last().caption, "Error");
    }
    EXPECT_EQ(State(), std::make_pair(0, 0));
  }
}

TEST_F(SlateInteractionTest, ReleasingOnEmptySurfaceAddsABendAndTheConnectionGoesOn) {
  CClass* a = Class("A", Rect{100, 100, 300, 200});
  CClass* b = Class("B", Rect{500, 400, 700, 500});
  host->answer = "Extends";
  slate->LButtonDown(Point{150, 105}, kKeyLButton);
  // 400,150 lies between the classes, so releasing there leaves the connection going (state 2)
  // with a bend at that point.
  slate->MouseMove(Point{400, 150}, kKeyLButton);
  slate->LButtonUp(Point{400, 150}, 0);
  EXPECT_EQ(State(), std::make_pair(2, int(kDragConnect)));
  // While the connection drag is on, this press changes nothing; the following move and release
  // finish on b.
  slate->LButtonDown(Point{420, 300}, kKeyLButton);  // ignored while dragging
  slate->MouseMove(Point{550, 450}, kKeyLButton);
  slate->LButtonUp(Point{550, 450}, 0);
  EXPECT_EQ(State(), std::make_pair(0, 0));
  // The "Extends" answer becomes a base-class reference, and a lists b as its base class.
  ASSERT_EQ(CountOf<BaseClassRef>(), 1);
  EXPECT_EQ(Count(), 3u);
  EXPECT_EQ(a->GetBaseClasses().size(), 1u);
  EXPECT_EQ(a->GetBaseClasses()[0], b);
}

TEST_F(SlateInteractionTest, RelationshipChoicesFollowInterfaceAndClass) {
  CClass* cls = Class("C", Rect{0, 0, 100, 100});
  CClass* iface = Class("I", Rect{200, 0, 300, 100}, true);
  CClass* other = Class("J", Rect{400, 0, 500, 100}, true);
  // Class to interface: 14 entries, with "Implements" first and preselected.
  RelationshipChoice toInterface = MakeRelationshipChoice(*cls, *iface);
  ASSERT_EQ(toInterface.entries.size(), 14u);
  EXPECT_EQ(toInterface.entries[0], "Implements");
  EXPECT_EQ(toInterface.preselected, 0);
  // Interface to class: 13 entries starting with the association rows.
  RelationshipChoice toClass = MakeRelationshipChoice(*iface, *cls);
  ASSERT_EQ(toClass.entries.size(), 13u);
  EXPECT_EQ(toClass.entries[0], "1 to 0..1");
  EXPECT_EQ(toClass.preselected, 0);
  EXPECT_EQ(MakeRelationshipChoice(*iface, *other).entries[0], "Extends");
  // Interface to interface, and a class to itself, both start with "Extends".
  EXPECT_EQ(MakeRelationshipChoice(*cls, *cls).entries[0], "Extends");
}

TEST(AssociationKindTest, FindsTheFirstRowByItsFullName) {
  // Matching is on the full name and case-sensitive: "1 to M" and a name with an extra word give
  // -1, as does the empty string.
  const std::pair<const char*, int> cases[] = {
      {"1 to 0..1", 0}, {"1 to m", 2},  {"1 to 0..1 bidirectional", 3}, {"1 to m bidirectional", 5},   {"depends", 6},
      {"m to 0..1", 7}, {"m to m", 9},  {"m to m bidirectional", 12},   {"depends bidirectional", -1}, {"1 to M", -1},
      {"", -1},         {"Extends", -1}};
  for (const auto& [text, row] : cases) EXPECT_EQ(FindAssociationKind(text), row) << text;
  // Every row's name must map back to that same row, so no two rows may share a name.
  for (int row = 0; row < kAssociationKindRows; ++row) EXPECT_EQ(FindAssociationKind(GetAssociationKindName(row)), row);
  // Row 12 is kind 5 with the bidirectional flag set.
  EXPECT_EQ(GetAssociationKindRow(12).kind, 5);
  EXPECT_TRUE(GetAssociationKindRow(12).bidirectional);
}

TEST_F(SlateInteractionTest, RightClickThenNewClassPlacesItAtTheSnappedPoint) {
  // Placed far from the click so the right click lands on empty surface.
  Class("A", Rect{1000, 1000, 1200, 1100});
  ContextMenu menu;
  // True when the slate filled the menu; the loop below only checks that each listed id is
  // present, in any order.
  ASSERT_TRUE(slate->RButtonDown(Point{123, 457}, kKeyRButton, menu));
  std::vector<int> ids;
  for (const auto& item : menu.Items()) ids.push_back(item.command);
  for (int id : {23001, 23002, 23003, 23011, 23012, 23026, 23028, 23029, 23031, 23032, 23033})
    EXPECT_NE(std::find(ids.begin(), ids.end(), id), ids.end()) << id;
  EXPECT_FALSE(menu.Items()[0].enabled);  // "< Back" without history
  EXPECT_EQ(menu.Items()[0].text, "< Back");
  slate->DispatchMenuCommand(23001);
  ASSERT_EQ(host->created.size(), 1u);
  // 123,457 snaps to 120,460, and the new class is 300 by 100 from there.
  EXPECT_EQ(host->created[0], (Rect{120, 460, 420, 560}));
  EXPECT_FALSE(host->createdInterface);
  EXPECT_TRUE(host->createdManaged);
  slate->DispatchMenuCommand(23029);
  EXPECT_TRUE(host->createdInterface);
  EXPECT_FALSE(host->createdManaged);
  // A text frame from the same snapped point, 1000 wide and 100 tall.
  slate->DispatchMenuCommand(23002);
  ASSERT_EQ(host->textFrames.size(), 1u);
  EXPECT_EQ(host->textFrames[0], (Rect{120, 460, 1120, 560}));
}

TEST_F(SlateInteractionTest, WithoutAProjectOnlyHistoryCommandsRun) {
  host->hasProject = false;
  ContextMenu menu;
  slate->RButtonDown(Point{100, 100}, kKeyRButton, menu);
  // Each of these, without a project, shows the same box and does nothing else, as the checks on
  // created, zoomedTo and classLists show.
  for (int id : {23001, 23002, 23003, 23011, 23012, 23028, 23029, 23031}) {
    boxes.Clear();
    slate->DispatchMenuCommand(id);
    ASSERT_EQ(boxes.Count(), 1u) << id;
    EXPECT_EQ(boxes.Last().caption, "No project loaded");
    EXPECT_EQ(boxes.Last().text,
              "A project must be loaded before you can perform this operation. Please open or "
              "create a project then try again");
  }
  EXPECT_TRUE(host->created.empty());
  EXPECT_TRUE(host->zoomedTo.empty());
  EXPECT_EQ(host->classLists, 0);
  boxes.Clear();
  // These three run without a project: 23026 opens the recent list, 23032 goes back and 23033
  // forward.
  slate->DispatchMenuCommand(23026);
  slate->DispatchMenuCommand(23032);
  slate->DispatchMenuCommand(23033);
  EXPECT_EQ(boxes.Count(), 0u);
  EXPECT_EQ(host->recent, 1);
  EXPECT_EQ(host->history, (std::vector<bool>{true, false}));
}

TEST_F(SlateInteractionTest, ClassMenuGoesToTheClassAndCenterViewToTheSurface) {
  CClass* a = Class("A", Rect{100, 100, 300, 200});
  ContextMenu menu;
  // A right click on a class makes it the menu owner and selects it.
  ASSERT_TRUE(slate->RButtonDown(Point{150, 150}, kKeyRButton, menu));
  EXPECT_EQ(slate->MenuOwner(), a);
  EXPECT_TRUE(a->IsSelected());
  ASSERT_GE(menu.Items().size(), 3u);
  EXPECT_EQ(menu.Items()[0].text, "Properties...");
  EXPECT_EQ(menu.Items().back().command, 23012);
  slate->DispatchMenuCommand(23012);
  ASSERT_EQ(host->zoomedTo.size(), 1u);
  // The visible 800 by 600 centred on the click point.
  EXPECT_EQ(host->zoomedTo[0], (Rect{-250, -150, 550, 450}));
  EXPECT_TRUE(host->created.empty());
}

// A right click on a link opens the link's own menu, and every entry reaches that link: a bend
// added on the segment, deleted on the bend, the association's ends, the link deleted.
TEST_F(SlateInteractionTest, LinksOpenTheirOwnMenuAndEachEntryReachesThem) {
  // Records which end each details dialog was opened for, then cancels so nothing changes.
  struct EndDialogs : LinkDialogs {
    DialogResult RunEndDetails(SlateWindow*, CardinalityAnchor& end) override {
      ends.push_back(end.GetEnd());
      return DialogResult::Cancel;
    }
    DialogResult EnterText(const std::string&, const std::string&, std::string&, std::size_t) override {
      return DialogResult::Cancel;
    }
    std::vector<int> ends;
  };
  struct Case {
    const char* answer;
    std::vector<int> segmentMenu;
  };
  // The association's segment menu adds two entries for its ends; 0 entries sit between the
  // groups.
  const Case cases[] = {
      {"Extends", {23003, 23004, 0, 23011, 23012}},
      {"1 to m", {23003, 23004, 0, 23007, 23008, 0, 23011, 23012}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    TearDown();
    SetUp();
    EndDialogs dialogs;
    // Installs these dialogs for this case only; they are removed when scoped leaves the loop
    // body.
    ScopedModelServices scoped;
    scoped->linkDialogs = &dialogs;
    // The links reach the host through this window when they remove themselves.
    FakeWindow window(*host);
    host->window = &window;
    CClass* a = Class("A", Rect{100, 100, 300, 200});
    CClass* b = Class("B", Rect{700, 100, 900, 200});
    host->answer = c.answer;
    Connect(a, b);
    Relationship* link = nullptr;
    // Keeps the last relationship in the list; each case has exactly one.
    for (Icon* icon : diagram->GetIcons()->Items())
      if (auto* r = dynamic_cast<Relationship*>(icon)) link = r;
    ASSERT_NE(link, nullptr);
    ASSERT_EQ(link->GetPointCount(), 2);
    // The middle of the line, on the grid as the slate snaps every click.
    const Point onSegment{(link->GetPoint(0).x + link->GetPoint(1).x) / 20 * 10,
                          (link->GetPoint(0).y + link->GetPoint(1).y) / 20 * 10};
    auto ids = [](const ContextMenu& menu) {
      std::vector<int> out;
      for (const auto& item : menu.Items()) out.push_back(item.command);
      return out;
    };

    ContextMenu segment;
    ASSERT_TRUE(slate->RButtonDown(onSegment, kKeyRButton, segment)) << "no menu on the link's segment";
    EXPECT_EQ(slate->MenuOwner(), link);
    EXPECT_EQ(ids(segment), c.segmentMenu);
    EXPECT_EQ(segment.Items()[0].text, "Add Bend");
    EXPECT_EQ(segment.Items()[1].text, "Delete Relationship");
    // The pointer passing over the line elsewhere before the choice does not move the new bend.
    const Point p0 = link->GetPoint(0), p1 = link->GetPoint(1);
    // A move with no button to three quarters along the line: the bend added below still lands at
    // onSegment.
    slate->MouseMove(Point{p0.x + (p1.x - p0.x) * 3 / 4, p0.y + (p1.y - p0.y) * 3 / 4}, 0);
    EXPECT_EQ(host->cursor, SlateCursor::RightMenu);
    // On a segment 23003 is "Add Bend", placed at the right-click point.
    slate->DispatchMenuCommand(23003);
    ASSERT_EQ(link->GetPointCount(), 3);
    EXPECT_EQ(link->GetPoint(1), onSegment);

    ContextMenu bend;
    ASSERT_TRUE(slate->RButtonDown(onSegment, kKeyRButton, bend)) << "no menu on the link's bend";
    EXPECT_EQ(bend.Items()[0].text, "Delete Bend");
    // The same point now hits the bend, so 23003 there is "Delete Bend".
    slate->DispatchMenuCommand(23003);
    EXPECT_EQ(link->GetPointCount(), 2);

    if (dynamic_cast<AssociationChain*>(link)) {
      // 23007 then 23008 open the end dialogs for end 1 and then end 0.
      for (int id : {23007, 23008}) {
        ContextMenu ends;
        ASSERT_TRUE(slate->RButtonDown(onSegment, kKeyRButton, ends));
        slate->DispatchMenuCommand(id);
      }
      EXPECT_EQ(dialogs.ends, (std::vector<int>{1, 0}));
    }

    ContextMenu last;
    ASSERT_TRUE(slate->RButtonDown(onSegment, kKeyRButton, last));
    // 23004 deletes the relationship: both classes lose the link, a loses any base class, and the
    // slate drops its menu owner.
    slate->DispatchMenuCommand(23004);
    EXPECT_EQ(CountOf<LinkChain>(), 0);
    EXPECT_EQ(Count(), 2u);
    EXPECT_EQ(a->GetAttachedCount(), 0);
    EXPECT_EQ(b->GetAttachedCount(), 0);
    EXPECT_TRUE(a->GetBaseClasses().empty());
    EXPECT_EQ(slate->MenuOwner(), nullptr);
    EXPECT_EQ(GetSelection().Size(), 0u);
    // Cleared before window leaves scope at the end of the loop body.
    host->window = nullptr;
  }
}

// The pointer over an association's end, or that end's menu, must not outlive the association.
TEST_F(SlateInteractionTest, ALinkLeavingTheDiagramTakesItsEndsOutOfTheSlatesHands) {
  CClass* a = Class("A", Rect{100, 100, 300, 200});
  CClass* b = Class("B", Rect{700, 100, 900, 200});
  host->answer = "1 to m";
  Connect(a, b);
  AssociationChain* association = nullptr;
  for (Icon* icon : diagram->GetIcons()->Items())
    if (auto* r = dynamic_cast<AssociationChain*>(icon)) association = r;
  ASSERT_NE(association, nullptr);
  Rect end;
  association->GetAnchor(1)->GetBoundingRect(end);
  // The centre of end 1's symbol, rounded down to the grid of 10.
  const Point onEnd{(end.left + end.right) / 2 / 10 * 10, (end.top + end.bottom) / 2 / 10 * 10};
  ContextMenu menu;
  ASSERT_TRUE(slate->RButtonDown(onEnd, kKeyRButton, menu));
  ASSERT_EQ(slate->MenuOwner(), association->GetAnchor(1));
  // A move with no button over the end makes it the target icon, so the slate now holds two
  // pointers to it.
  slate->MouseMove(onEnd, 0);
  ASSERT_EQ(slate->TargetIcon(), association->GetAnchor(1));
  GetSelection().ClearSelection();
  association->Detach(nullptr);
  // Removal through the host calls Forget, which must clear both the menu owner and the target.
  ASSERT_TRUE(host->HostRemoveIcon(association));
  EXPECT_EQ(slate->MenuOwner(), nullptr);
  EXPECT_EQ(slate->TargetIcon(), nullptr);
}

TEST_F(SlateInteractionTest, ClassListIsCaseInsensitiveAndStableAndItsIteratorOutlivesIt) {
  Class("beta", Rect{0, 0, 10, 10});
  Class("Alpha", Rect{0, 0, 10, 10});
  Class("gamma", Rect{0, 0, 10, 10});
  // "ALPHA" is added after "Alpha": they compare equal ignoring case and must keep that order.
  CClass* second = Class("ALPHA", Rect{0, 0, 10, 10});
  std::shared_ptr<ClassList> list = BuildClassList(diagram->GetIcons()->Items());
  std::vector<std::string> names;
  for (CClass* c : *list) names.push_back(c->GetName());
  EXPECT_EQ(names, (std::vector<std::string>{"Alpha", "ALPHA", "beta", "gamma"}));
  // The iterator does not keep the list alive: once the last shared_ptr is reset, Next returns
  // null.
  ClassIterator it(list);
  EXPECT_EQ(it.Next()->GetName(), "Alpha");
  EXPECT_EQ(it.Next(), second);
  // The slate replaces its list when icons come or go: the iterator then ends.
  list.reset();
  EXPECT_EQ(it.Next(), nullptr);
}

TEST(SlateFitTest, FitEndsForAnyCoordinatesAFileCanHold) {
  // Extreme corners and widths that could overflow sums or products; each fit must end with a
  // positive scale within the maximum and non-negative scroll ranges.
  const Rect rects[] = {{INT32_MAX - 100, INT32_MAX - 100, INT32_MAX, INT32_MAX},
                        {INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX},
                        {INT32_MIN, 0, INT32_MIN + 5, 5},
                        {0, 0, INT32_MAX, 10}};
  for (const Rect& r : rects) {
    SlateView v;
    v.SetClientSize(800, 600);
    Rect extent = SlateView::DiagramExtent({r}, true, false);
    v.ZoomToRect(r, extent);
    EXPECT_GT(v.Scale(), 0.0f);
    EXPECT_LE(v.Scale(), SlateView::kMaxScale);
    EXPECT_GE(v.RangeX(), 0);
    EXPECT_GE(v.RangeY(), 0);
  }
}

}  // namespace

// A class moved by a drag of its body takes the ends of its associations with it: each end stays
// where its end symbol meets the line, with or without a bend, whichever end the class holds.
TEST_F(SlateInteractionTest, AMovedClassKeepsItsAssociationEndsOnTheirSymbols) {
  struct Case {
    const char* what;
    bool bend;
    bool moveSource;
  };
  // Each case restarts the fixture, with a straight or bent line and either class moved.
  for (const Case& c : {Case{"straight, source moved", false, true}, Case{"straight, target moved", false, false},
                        Case{"bent, source moved", true, true}, Case{"bent, target moved", true, false}}) {
    SCOPED_TRACE(c.what);
    TearDown();
    SetUp();
    CClass* a = Class("A", Rect{100, 100, 300, 200});
    CClass* b = Class("B", Rect{600, 300, 800, 400});
    host->answer = "1 to m";
    Connect(a, b);
    AssociationChain* link = nullptr;
    for (Icon* icon : diagram->GetIcons()->Items())
      if (auto* found = dynamic_cast<AssociationChain*>(icon)) link = found;
    ASSERT_NE(link, nullptr);
    if (c.bend) {
      // The middle of the line dragged down: a bend there.
      const Point p = link->GetPoint(0), q = link->GetPoint(link->GetPointCount() - 1);
      const Point mid{(p.x + q.x) / 2, (p.y + q.y) / 2};
      slate->LButtonDown(mid, kKeyLButton);
      slate->MouseMove(Point{mid.x, mid.y + 40}, kKeyLButton);
      slate->MouseMove(Point{mid.x, mid.y + 120}, kKeyLButton);
      slate->LButtonUp(Point{mid.x, mid.y + 120}, 0);
      ASSERT_GT(link->GetPointCount(), 2);
    }
    // Cleared so the press below lands on an unselected class.
    GetSelection().ClearSelection();
    CClass* moved = c.moveSource ? a : b;
    const Rect before = moved->RectValue();
    // A press on the body of the class (not selected), a drag of 40, 60 and the release.
    const Point down{before.left + 100, before.top + 60};
    slate->LButtonDown(down, kKeyLButton);
    slate->MouseMove(Point{down.x + 20, down.y + 30}, kKeyLButton);
    slate->MouseMove(Point{down.x + 40, down.y + 60}, kKeyLButton);
    slate->LButtonUp(Point{down.x + 40, down.y + 60}, 0);
    ASSERT_EQ(State(), std::make_pair(0, 0));
    EXPECT_EQ(moved->RectValue().left, before.left + 40);
    EXPECT_EQ(moved->RectValue().top, before.top + 60);
    for (int e = 0; e < 2; ++e) {
      SCOPED_TRACE(e == 0 ? "source end" : "target end");
      CardinalityAnchor* anchor = link->GetAnchor(e);
      ASSERT_NE(anchor, nullptr);
      Point at;
      // Each end of the line must still be the point where its anchor meets the line after the
      // move.
      anchor->GetLinkPoint(at);
      EXPECT_EQ(link->GetPoint(e == 0 ? 0 : link->GetPointCount() - 1), at);
      // And the symbol stays on the border of its class.
      Rect symbol;
      anchor->GetRect(symbol);
      const Rect cls = (e == 0 ? a : b)->RectValue();
      // Overlap test: the symbol's rect must touch or cross its class's rect on both axes.
      EXPECT_TRUE(symbol.left <= cls.right && symbol.right >= cls.left && symbol.top <= cls.bottom &&
                  symbol.bottom >= cls.top)
          << "the end symbol is off its class";
    }
  }
}

// TSlate: the drawing surface that fills the main frame and shows the current class diagram:
// zoom, fit and scrolling over the slate's coordinate model, painting of the background, grid,
// surface border, icons and drag outlines, and showing, detaching and saving diagrams for the
// project controller.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include <wx/bitmap.h>
#include <wx/brush.h>
#include <wx/scrolwin.h>

#include "app/slate/ClassList.h"
#include "app/slate/SlateInteraction.h"
#include "app/slate/SlateView.h"
#include "model/elements/Icon.h"
#include "model/elements/SlateWindow.h"
#include "model/projectseams/ProjectSeams.h"

class CClass;
class ClassDiagram;

class TSlate : public wxScrolledCanvas, public SlateWindow, public SlateAccess, private SlateHost {
public:
  // Runs the "Type of relationship" choice; tests put a script in place of the dialog.
  using RelationshipChooser = std::function<bool(wxWindow*, const RelationshipChoice&, std::string&)>;
  static void SetRelationshipChooser(RelationshipChooser chooser);

  explicit TSlate(wxWindow* parent);
  ~TSlate() override;

  // SlateWindow: what the icons need of the window that shows them.
  Point ToDevice(Point p) const override;
  void InvalidateDeviceRect(const Rect& deviceRect, bool erase) override;
  // Takes the icon off the diagram on show and deletes it.
  bool RemoveIcon(Icon* icon) override;

  SlateView& View() { return view_; }
  const SlateView& View() const { return view_; }

  // Icons on show without a diagram (not owned). Null shows an empty slate.
  void ShowIcons(IconList* icons);
  // The icons on show (the diagram's list), null when the slate is empty.
  const std::vector<Icon*>* GetIcons() const { return icons_; }
  // The diagram on show (not owned: its reference owns it), null when none.
  ClassDiagram* GetDiagram() const { return diagram_; }

  // SlateAccess: the drawing surface as the controller, the diagram references, the import and
  // the new-project sample reach it.
  // Shows d (null: an empty slate): it becomes the current class diagram, its icons draw on
  // this window, content lying beyond the margin is moved up to it, and the view is fitted.
  void SetDiagram(ClassDiagram* d) override;
  // Lets go of the diagram on show (saving the project first while the main window closes).
  void DetachDiagram() override;
  // Shows the reference's diagram, loading it when needed; a reference without a file gets a
  // new diagram. A diagram file that exists but cannot be read is never replaced by a blank one.
  void OpenDiagramRef(DiagramRef* ref) override;
  DiagramSaveOutcome SaveDiagram(ClassDiagram* d, const std::string& path,
                                 const std::function<bool(const std::string& path)>& mayOverwrite) override;
  SlateWindow* GetWindow() override { return this; }
  // The first class of the diagram with exactly that name, or null.
  CClass* FindClassIcon(const std::string& name) override;
  std::vector<CClass*> FindClassIcons(const std::string& name) override;
  // The class of that name (one that is not code-managed takes the attributes and is
  // repainted), or a new class made from them and added (the new-class flag is then set); null
  // without a diagram.
  CClass* FindOrCreateClassIcon(const ImportedClassAttributes& attributes) override;
  // Adds an icon to the diagram on show; false without a diagram.
  bool AddIcon(Icon* icon) override;
  // Fits the view to the diagram and repaints.
  void FitAll() override;
  // The view is fitted again whenever the window's size changes, until the user first works the
  // view (a click, a zoom, a scroll): the window of a starting program gets its real size only
  // after the command-line project is shown.
  void FitUntilUsed();
  void Invalidate() override { Refresh(false); }
  void ZoomToRect(const Rect& rect) override { ZoomToRect(rect, true); }
  wxWindow* GetDialogOwner() override { return GetParent(); }

  // Inheritance links, associations and dependencies are shown as the three display switches
  // of the settings say.
  void ApplyLinkVisibility(bool repaint);
  // The open project's compile and run commands (nothing without a project).
  void CompileProject();
  void RunProject();

  Rect GetDiagramExtent(bool withMargin) const;
  // The mapping and the scroll ranges follow the extent and the window size.
  void ApplyMapping();
  void SetScrollRanges(int x, int y);
  void ZoomToRect(const Rect& logicalRect, bool repaint);
  void ZoomIn();
  void ZoomOut();
  // The whole 20,000 by 20,000 surface.
  void ShowEntireSlate();
  // The visible client area in slate units.
  Rect GetVisibleLogicalRect();

  // Stores the open project's show-phase-icons option and repaints when it changes.
  void SetShowPhaseIcons(bool show);
  bool GetShowPhaseIcons();
  // Sizes every class icon to its texts at the largest scale a fit allows, re-routes the links
  // and fits the view to the diagram.
  void ResizeClassIcons();

  // Rebuilds the three brushes from the colour settings (after a colour change).
  static void UpdateBackgroundBrush();
  static const wxBrush& GetBackgroundBrush();

  // Paints the slate as the paint handler does, on any DC (the device rectangle given).
  void PaintSlate(wxDC& dc, const Rect& updateDevice);

  // While an import fills classes, the slate neither lays them out nor repaints for them: a
  // class asked to lay out is only noted until LayOutHeldClasses lays it out once, and a repaint
  // asked meanwhile is done once when the hold ends. Measuring every member at each new one would
  // cost the square of the class, and repainting the diagram at every turn of the event loop much
  // of the run. What the system asks to be drawn (the slate uncovered, a message box moved over
  // it) is still drawn, without the classes whose layout waits. The scroll bars, whose change
  // redraws the whole window, follow the diagram's extent when the hold ends. Ending the hold lays
  // out what waits, sets the scroll bars and repaints once.
  void HoldLayoutAndPaint(bool hold);
  void Refresh(bool eraseBackground = true, const wxRect* rect = nullptr) override;
  // True, noting cls, while layouts are held.
  bool HoldsLayout(CClass& cls);
  void LayOutHeldClasses();

  // A new class (or interface, managed or not) at r, kept when its properties dialog is
  // confirmed; answers it, or null when cancelled.
  CClass* CreateClassIcon(const Rect& r, bool isInterface, bool managed);
  // The diagram's icon at index, null outside the list.
  Icon* GetIcon(int index) const;
  // Deletes the one selected class (asking, and removing its source) or text frame.
  void DeleteSelection();
  // The one selected class's properties or members dialog.
  void ShowClassDetails();
  void ShowClassMembers();
  // action 2 regenerates the sources; scope 0 the selected classes, 1 all of them.
  void ProcessSelectedClasses(int action, int scope, bool showMessage);
  void CheckPhaseConsistency();
  // The manifest of the diagram on show, named after the current diagram reference's file.
  void GeneratePersistenceManifest();
  // The generator of d writes the manifest of the icons on show beside fileName; what it has
  // to say is shown.
  void GenerateManifest(ClassDiagram* d, const std::string& fileName);
  // The classes by name; the iterator ends early when the list is rebuilt meanwhile.
  const ClassList& RebuildClassList();
  std::unique_ptr<ClassIterator> GetClassIterator();
  void ShowClassList();
  // The right-click menu's command.
  void DispatchMenuCommand(int id) { interaction_.DispatchMenuCommand(id); }

private:
  // SlateHost: what the mouse and menu logic needs of the window.
  const std::vector<Icon*>* HostIcons() const override { return icons_; }
  SlateWindow* HostWindow() override { return this; }
  bool HostAddIcon(Icon* icon) override { return AddIcon(icon); }
  bool HostRemoveIcon(Icon* icon) override { return RemoveIcon(icon); }
  void HostCaptureMouse(bool on) override;
  void HostUpdate() override { Update(); }
  void HostRepaint() override { Refresh(false); }
  void HostZoomToRect(const Rect& logical) override { ZoomToRect(logical, true); }
  int HostDeviceSpan(const Rect& logical) const override;
  void HostSetCursor(SlateCursor cursor) override;
  void HostShowHoverClass(const std::string& name) override;
  bool HostChooseRelationship(const RelationshipChoice& choice, std::string& chosen) override;
  void HostBeginExtentChange() override;
  void HostEndExtentChange() override;
  bool HostHasProject() const override;
  void HostCreateClassIcon(const Rect& r, bool isInterface, bool managed) override {
    CreateClassIcon(r, isInterface, managed);
  }
  void HostCreateTextFrame(const Rect& r) override;
  void HostShowClassList() override { ShowClassList(); }
  Rect HostVisibleLogical() const override;
  void HostRecentDiagrams() override;
  void HostDiagramExplorer() override;
  void HostHistory(bool back) override;
  bool HostCanGo(bool back, std::string& name) const override;

  Point EventPoint(const wxMouseEvent& event) const;
  static unsigned EventKeys(const wxMouseEvent& event);
  void OnLeftDown(wxMouseEvent& event);
  void OnLeftUp(wxMouseEvent& event);
  void OnMotion(wxMouseEvent& event);
  void OnLeftDClick(wxMouseEvent& event);
  void OnRightDown(wxMouseEvent& event);
  void OnCaptureLost(wxMouseCaptureLostEvent& event);
  void OnMenuCommand(wxCommandEvent& event);
  void ShowContextMenu(const ContextMenu& menu, Point logical);
  // The class list is out of date.
  void DropClassList() { classList_.reset(); }

  void OnPaint(wxPaintEvent& event);
  void OnSize(wxSizeEvent& event);
  void OnEraseBackground(wxEraseEvent&) {}
  // The model follows what the scroll bars show.
  void SyncScrollPosition() const;

  // Moves the content so that it starts at the margin when it lies further in.
  void NormaliseDiagram();

  mutable SlateView view_;
  ClassDiagram* diagram_ = nullptr;
  const std::vector<Icon*>* icons_ = nullptr;
  // Classes by name for the import, which looks one up per imported class.
  mutable ClassIconIndex classIndex_;
  SlateInteraction interaction_{*this};
  std::shared_ptr<ClassList> classList_;
  Rect extentBefore_{};
  int extentDepth_ = 0;
  bool fitOnSize_ = false;
  bool holdLayouts_ = false;
  bool refreshHeld_ = false;
  bool scrollRangesHeld_ = false;
  std::unordered_set<const Icon*> heldLayouts_;
};

// Wraps what may move or resize icons: when the diagram's extent changed meanwhile, the mapping
// and scroll ranges follow and the slate is repainted.
class ScrollManager {
public:
  explicit ScrollManager(TSlate& slate);
  ~ScrollManager();
  ScrollManager(const ScrollManager&) = delete;
  ScrollManager& operator=(const ScrollManager&) = delete;

private:
  TSlate& slate_;
  Rect before_;
};

// The slate window: mapping, zoom and scrolling on wxScrolledCanvas, and double-buffered painting.
#include "app/slate/TSlate.h"

#include <algorithm>

#include <wx/dcbuffer.h>
#include <wx/frame.h>
#include <wx/menu.h>
#include <wx/pen.h>

#include "app/menu/CommandIds.h"
#include "app/seams/MainFrameSeams.h"
#include "codegen/java/JavaWriterServices.h"
#include "codegen/seams/CodegenServices.h"
#include "model/ModelHeadless.h"
#include "model/classmodel/CClass.h"
#include "model/classmodel/CardinalityAnchor.h"
#include "model/classmodel/ClassModelHooks.h"
#include "model/classmodel/Phase.h"
#include "model/classmodel/Relationship.h"
#include "model/controller/ProjectUiController.h"
#include "model/elements/DragState.h"
#include "model/elements/FontSelect.h"
#include "model/elements/IconManager.h"
#include "model/project/Diagram.h"
#include "model/project/DiagramFile.h"
#include "model/project/DiagramRef.h"
#include "model/project/ModelRepository.h"
#include "model/projectseams/ProjectState.h"
#include "model/util/Environment.h"
#include "model/util/ReportMessage.h"
#include "model/util/System.h"

namespace {

// The three brushes shared by every slate, built together from the colour settings by
// UpdateBackgroundBrush; the background one fills each update area before the grid is drawn.
struct SlateBrushes {
  wxBrush connectArea;
  wxBrush background;
  wxBrush nameSection;
};

// Null until the first UpdateBackgroundBrush or GetBackgroundBrush call; a slate's destructor
// resets it, and the next GetBackgroundBrush builds it again.
std::unique_ptr<SlateBrushes>& Brushes() {
  static std::unique_ptr<SlateBrushes> brushes;
  return brushes;
}

// Shared by every slate: only the first paint in the process fits the view to the diagram.
bool& FirstPaint() {
  static bool first = true;
  return first;
}

// The low byte is red, the next green and the third blue: 0x00FF8000 gives red 0x00, green 0x80
// and blue 0xFF.
wxColour ToWxColour(Colour c) {
  // The high byte only marks a palette-relative colour.
  return wxColour(static_cast<unsigned char>(c & 0xFF), static_cast<unsigned char>((c >> 8) & 0xFF),
                  static_cast<unsigned char>((c >> 16) & 0xFF));
}

wxPoint ToWx(Point p) { return wxPoint(p.x, p.y); }

// Null when there is no controller or the controller has no repository, so callers treat both
// cases as no open project.
ModelRepository* CurrentRepository() {
  ProjectUiController* controller = GetProjectUiController();
  return controller ? controller->GetRepository() : nullptr;
}

bool ShowPhaseIcons() {
  ModelRepository* repository = CurrentRepository();
  return repository && repository->GetShowPhaseIcons();
}

}  // namespace

// The scroll rate, the brushes and the handlers are set up before the view model learns the client
// size, so the mapping and ranges set at the end already match the real window.
TSlate::TSlate(wxWindow* parent)
    : wxScrolledCanvas(parent, wxID_ANY, wxPoint(0, 20), wxSize(100, 100),
                       wxHSCROLL | wxVSCROLL | wxBORDER_SUNKEN | wxFULL_REPAINT_ON_RESIZE, "Slate") {
  SetLabel("Class Viewer");
  SetBackgroundStyle(wxBG_STYLE_PAINT);
  // The wx scroll unit equals the view model's unit, so the view start that wx reports can be
  // copied straight into the model.
  SetScrollRate(SlateView::kScrollUnit, SlateView::kScrollUnit);
  ShowScrollbars(wxSHOW_SB_ALWAYS, wxSHOW_SB_ALWAYS);
  UpdateBackgroundBrush();
  LoadPhaseImages();
  Bind(wxEVT_PAINT, &TSlate::OnPaint, this);
  Bind(wxEVT_SIZE, &TSlate::OnSize, this);
  Bind(wxEVT_ERASE_BACKGROUND, &TSlate::OnEraseBackground, this);
  Bind(wxEVT_LEFT_DOWN, &TSlate::OnLeftDown, this);
  Bind(wxEVT_LEFT_UP, &TSlate::OnLeftUp, this);
  Bind(wxEVT_MOTION, &TSlate::OnMotion, this);
  Bind(wxEVT_LEFT_DCLICK, &TSlate::OnLeftDClick, this);
  Bind(wxEVT_RIGHT_DOWN, &TSlate::OnRightDown, this);
  Bind(wxEVT_MOUSE_CAPTURE_LOST, &TSlate::OnCaptureLost, this);
  Bind(wxEVT_MENU, &TSlate::OnMenuCommand, this, kFirstSlateCommand, kLastSlateCommand);
  // Scrolling or wheeling is working the view: it is no longer fitted on resizing.
  for (const auto* type :
       {&wxEVT_SCROLLWIN_TOP, &wxEVT_SCROLLWIN_BOTTOM, &wxEVT_SCROLLWIN_LINEUP, &wxEVT_SCROLLWIN_LINEDOWN,
        &wxEVT_SCROLLWIN_PAGEUP, &wxEVT_SCROLLWIN_PAGEDOWN, &wxEVT_SCROLLWIN_THUMBTRACK, &wxEVT_SCROLLWIN_THUMBRELEASE})
    Bind(*type, [this](wxScrollWinEvent& event) {
      fitOnSize_ = false;
      event.Skip();
    });
  Bind(wxEVT_MOUSEWHEEL, [this](wxMouseEvent& event) {
    fitOnSize_ = false;
    event.Skip();
  });
  // The model needs the client size before ApplyMapping and SetScrollRanges, which size the ranges
  // against it.
  view_.SetClientSize(GetClientSize().x, GetClientSize().y);
  ApplyMapping();
  SetScrollRanges(0, 0);
}

TSlate::~TSlate() {
  // The program goes on without a display for what remains of its exit.
  if (GetModelServices().slate == this) GetModelServices().slate = HeadlessModelServices().slate;
  // The shared brushes go with the window; GetBackgroundBrush rebuilds them if another slate
  // paints later.
  Brushes().reset();
  FreePhaseImages();
}

void TSlate::SetShowPhaseIcons(bool show) {
  ModelRepository* repository = CurrentRepository();
  // Nothing is stored or repainted without a project or when the option already has that value.
  if (!repository || repository->GetShowPhaseIcons() == show) return;
  repository->SetShowPhaseIcons(show);
  Refresh(false);
}

bool TSlate::GetShowPhaseIcons() {
  ModelRepository* repository = CurrentRepository();
  return repository && repository->GetShowPhaseIcons();
}

void TSlate::ResizeClassIcons() {
  // Measured at the largest scale a fit allows, so that the texts fit at every zoom.
  ZoomToRect(Rect{0, 0, 100, 100}, true);
  if (icons_) {
    // The loops run over a copy of the list, so they do not depend on it staying unchanged while
    // classes lay out and links re-route.
    std::vector<Icon*> icons = *icons_;
    for (Icon* icon : icons)
      if (auto* cls = dynamic_cast<CClass*>(icon)) cls->RecalcLayout();
    ClassModelUi& ui = GetClassModelUi();
    // Links are re-routed only after every class has its new size, so they attach to the final
    // bounds.
    for (Icon* icon : icons)
      if (icon->GetTypeCode() == kIconTypeLink) ui.RerouteLink(*icon, ui.IsAssociation(*icon));
  }
  Refresh(false);
  FitAll();
  Refresh(false);
  // Update paints at once instead of waiting for the event loop.
  Update();
}

void TSlate::UpdateBackgroundBrush() {
  // The new set is built in full before it replaces the old one in a single assignment.
  auto brushes = std::make_unique<SlateBrushes>();
  brushes->connectArea = wxBrush(ToWxColour(System::GetColour(0)));
  brushes->background = wxBrush(ToWxColour(System::GetColour(2)));
  brushes->nameSection = wxBrush(ToWxColour(System::GetColour(3)));
  Brushes() = std::move(brushes);
}

const wxBrush& TSlate::GetBackgroundBrush() {
  if (!Brushes()) UpdateBackgroundBrush();
  return Brushes()->background;
}

// The scroll bars can move without the model being told, so this runs before each conversion;
// view_ is mutable so that const methods can do it.
void TSlate::SyncScrollPosition() const {
  int x = 0, y = 0;
  GetViewStart(&x, &y);
  view_.SetScrollPosition(x, y);
}

Point TSlate::ToDevice(Point p) const {
  SyncScrollPosition();
  return view_.ToDevice(p);
}

void TSlate::InvalidateDeviceRect(const Rect& r, bool erase) {
  RefreshRect(wxRect(r.left, r.top, r.Width(), r.Height()), erase);
}

// diagram_ is cleared, so AddIcon refuses icons while a bare list is on show.
void TSlate::ShowIcons(IconList* icons) {
  diagram_ = nullptr;
  icons_ = icons ? &icons->Items() : nullptr;
  if (icons_)
    for (Icon* icon : *icons_) icon->SetWindow(this);
}

// Icons report their bounds through an out parameter; the union, seed and margin come from
// SlateView::DiagramExtent.
Rect TSlate::GetDiagramExtent(bool withMargin) const {
  std::vector<Rect> bounds;
  if (icons_) {
    bounds.reserve(icons_->size());
    for (Icon* icon : *icons_) {
      Rect b;
      icon->GetBoundingRect(b);
      bounds.push_back(b);
    }
  }
  return SlateView::DiagramExtent(bounds, withMargin, view_.IsPrintMode());
}

void TSlate::ApplyMapping() {
  wxSize c = GetClientSize();
  view_.SetClientSize(c.x, c.y);
  view_.ApplyMapping(GetDiagramExtent(true));
}

// x and y are the wanted scroll positions; the model keeps them within the new ranges, and the
// model is synced again after wx has set the bars.
void TSlate::SetScrollRanges(int x, int y) {
  if (holdLayouts_) {
    // New scroll bars redraw the whole window: they are set once when the hold ends.
    scrollRangesHeld_ = true;
    return;
  }
  wxSize c = GetClientSize();
  view_.SetClientSize(c.x, c.y);
  view_.SetScrollRanges(x, y);
  SetScrollbars(SlateView::kScrollUnit, SlateView::kScrollUnit, view_.RangeX(), view_.RangeY(), view_.ScrollX(),
                view_.ScrollY(), true);
  SyncScrollPosition();
}

void TSlate::ZoomToRect(const Rect& logicalRect, bool repaint) {
  // The centring starts from where the bars are now.
  SyncScrollPosition();
  wxSize c = GetClientSize();
  view_.SetClientSize(c.x, c.y);
  view_.ZoomToRect(logicalRect, GetDiagramExtent(true));
  // The positions the zoom chose for centring are passed on, so the bars show the fitted
  // rectangle.
  SetScrollRanges(view_.ScrollX(), view_.ScrollY());
  if (repaint) Refresh(false);
}

void TSlate::ZoomIn() {
  fitOnSize_ = false;
  SyncScrollPosition();
  ZoomToRect(view_.ZoomInRect(), true);
}

void TSlate::ZoomOut() {
  fitOnSize_ = false;
  SyncScrollPosition();
  // Below a scale of 0.05 the view stays as it is; fitOnSize_ is cleared all the same.
  if (!view_.CanZoomOut()) return;
  ZoomToRect(view_.ZoomOutRect(), true);
}

void TSlate::FitAll() { ZoomToRect(GetDiagramExtent(true), true); }

void TSlate::FitUntilUsed() {
  // The flag is set before fitting, so OnSize keeps fitting until the user scrolls, wheels or
  // zooms.
  fitOnSize_ = true;
  FitAll();
}

void TSlate::ShowEntireSlate() {
  fitOnSize_ = false;
  // With a 500-pixel client the surface needs a scale of 500 / 20000 = 0.025, well above the 0.005
  // fit floor.
  ZoomToRect(Rect{0, 0, SlateView::kSurfaceSize, SlateView::kSurfaceSize}, true);
  Refresh(false);
}

Rect TSlate::GetVisibleLogicalRect() {
  SyncScrollPosition();
  wxSize c = GetClientSize();
  view_.SetClientSize(c.x, c.y);
  return view_.VisibleLogical();
}

void TSlate::OnSize(wxSizeEvent& event) {
  // Skip lets wxScrolledCanvas handle the size change as well.
  event.Skip();
  const wxSize c = GetClientSize();
  // A zero-sized client, such as a minimised window, is not fitted; the mapping and ranges below
  // still follow it.
  if (fitOnSize_ && c.x > 0 && c.y > 0) {
    FitAll();
    return;
  }
  // Otherwise the current scroll position is kept and only the mapping and ranges follow the new
  // size.
  SyncScrollPosition();
  ApplyMapping();
  SetScrollRanges(view_.ScrollX(), view_.ScrollY());
}

void TSlate::OnPaint(wxPaintEvent&) {
  // Erase events are swallowed and the background style is paint, so this buffered DC draws every
  // pixel of the update area itself.
  wxAutoBufferedPaintDC dc(this);
  if (FirstPaint()) {
    FirstPaint() = false;
    // No repaint is asked for here, since this paint is already running and draws with the new
    // mapping.
    ZoomToRect(GetDiagramExtent(true), false);
  }
  // The update region's bounding box is in device pixels, and PaintSlate converts it to slate
  // units for the grid and the icon test.
  wxRect box = GetUpdateRegion().GetBox();
  PaintSlate(dc, Rect{box.x, box.y, box.x + box.width, box.y + box.height});
  // A renamed class is painted anew, whichever way the rename came: the tool bar follows it
  // then, while the diagram is surely there.
  interaction_.RefreshHoverName();
}

void TSlate::PaintSlate(wxDC& dc, const Rect& updateDevice) {
  SyncScrollPosition();
  ApplyMapping();
  dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);

  dc.SetPen(*wxTRANSPARENT_PEN);
  dc.SetBrush(GetBackgroundBrush());
  // One pixel wider and taller, so the fill also covers the right and bottom edge of the box.
  dc.DrawRectangle(updateDevice.left, updateDevice.top, updateDevice.Width() + 1, updateDevice.Height() + 1);

  // Grid dots, only inside the update area; the step grows as the view zooms out.
  const Rect upd = view_.ToLogical(updateDevice);
  const int32_t step = view_.GridStep();
  dc.SetPen(wxPen(wxColour(0, 255, 255), 1));
  // Each grid line starts at the multiple of step at or below the update area's edge: with left
  // 137 and step 20 the first dot column is at 120.
  for (int32_t x = upd.left - upd.left % step; x <= upd.right; x += step) {
    for (int32_t y = upd.top - upd.top % step; y <= upd.bottom; y += step) {
      Point d = view_.ToDevice(Point{x, y});
      dc.DrawPoint(d.x, d.y);
    }
  }

  const int32_t s = SlateView::kSurfaceSize;
  // The surface's four corners, with the first repeated, so that DrawLines closes the dotted
  // border.
  wxPoint border[5] = {ToWx(view_.ToDevice(Point{0, 0})), ToWx(view_.ToDevice(Point{s, 0})),
                       ToWx(view_.ToDevice(Point{s, s})), ToWx(view_.ToDevice(Point{0, s})),
                       ToWx(view_.ToDevice(Point{0, 0}))};
  dc.SetPen(wxPen(wxColour(170, 170, 170), 1, wxPENSTYLE_DOT));
  dc.DrawLines(5, border);
  // Solid link lines draw with the context's pen: the window's default black one.
  dc.SetPen(*wxBLACK_PEN);
  dc.SetBrush(wxNullBrush);

  // Icons paint in slate units: the DC maps them like the view.
  const Point origin = view_.Origin();
  // The DC's own mapping now matches the view's: device = (logical - origin) * scale - scroll *
  // unit.
  dc.SetUserScale(view_.Scale(), view_.Scale());
  dc.SetLogicalOrigin(origin.x, origin.y);
  dc.SetDeviceOrigin(-view_.ScrollX() * SlateView::kScrollUnit, -view_.ScrollY() * SlateView::kScrollUnit);
  if (icons_ && !icons_->empty()) {
    // The diagram font is selected for the icons and the previous one is put back once they are
    // drawn.
    wxFont oldFont = SelectDiagramFont(dc, ShowPhaseIcons() ? 4 : 0);
    // Classes first, so that links and notes lie on top of them.
    for (int pass = 0; pass < 2; ++pass) {
      for (Icon* icon : *icons_) {
        bool isClass = icon->GetTypeCode() == kIconTypeClass;
        if (isClass != (pass == 0)) continue;
        // A class whose layout waits for the end of its file is drawn once it is laid out.
        if (isClass && holdLayouts_ && heldLayouts_.count(icon) != 0) continue;
        Rect b;
        icon->GetBoundingRect(b);
        // Only icons whose bounds meet the update area are painted, and each gets that area to
        // clip against.
        if (RectsIntersect(b, upd)) icon->Paint(dc, upd);
      }
    }
    if (oldFont.IsOk()) dc.SetFont(oldFont);
  }
  // Drag outlines use the same slate-unit mapping, and the DC is then reset so that the caller's
  // DC has no scaling or offset left.
  PaintDragOutlines(dc);
  dc.SetUserScale(1.0, 1.0);
  dc.SetLogicalOrigin(0, 0);
  dc.SetDeviceOrigin(0, 0);
}

void TSlate::HoldLayoutAndPaint(bool hold) {
  // Asking for the state already in force changes nothing, so nested starts or ends do not reset
  // the pending flags.
  if (hold == holdLayouts_) return;
  if (hold) {
    holdLayouts_ = true;
    refreshHeld_ = false;
    scrollRangesHeld_ = false;
    return;
  }
  // The held classes are laid out while the hold still stands, so the repaints and range changes
  // they ask for are folded into the single update below.
  LayOutHeldClasses();
  holdLayouts_ = false;
  if (scrollRangesHeld_) {
    SyncScrollPosition();
    ApplyMapping();
    SetScrollRanges(view_.ScrollX(), view_.ScrollY());
  }
  // The whole window is repainted once if anything was asked for during the hold.
  if (refreshHeld_ || scrollRangesHeld_) Refresh(false);
  refreshHeld_ = false;
  scrollRangesHeld_ = false;
}

void TSlate::Refresh(bool eraseBackground, const wxRect* rect) {
  if (holdLayouts_) {
    // Done once when the hold ends: the whole window then, as the parts asked may have moved.
    refreshHeld_ = true;
    return;
  }
  wxScrolledCanvas::Refresh(eraseBackground, rect);
}

bool TSlate::HoldsLayout(CClass& cls) {
  if (!holdLayouts_) return false;
  // A set, so a class asked many times is laid out once.
  heldLayouts_.insert(&cls);
  return true;
}

void TSlate::LayOutHeldClasses() {
  if (heldLayouts_.empty()) return;
  std::unordered_set<const Icon*> held;
  // The member set is emptied before any layout runs, so classes noted during this pass go into a
  // fresh set.
  held.swap(heldLayouts_);
  // Spans every layout, so a change of the diagram's extent updates the mapping and scroll ranges
  // once at the end.
  ScrollManager scroll(*this);
  // Only the classes on show are touched: one noted may have been deleted since.
  if (icons_)
    for (Icon* icon : std::vector<Icon*>(*icons_))
      if (held.count(icon) != 0)
        if (auto* cls = dynamic_cast<CClass*>(icon)) cls->RecalcLayout();
}

void TSlate::SetDiagram(ClassDiagram* d) {
  // The mouse state and the class list refer to the old icons, so they are dropped before icons_
  // changes.
  interaction_.Reset();
  DropClassList();
  diagram_ = d;
  SetCurrentClassDiagram(d);
  NotifyQueryDiagramChanged();
  icons_ = d && d->GetIcons() ? &d->GetIcons()->Items() : nullptr;
  if (icons_)
    for (Icon* icon : *icons_) icon->SetWindow(this);
  if (MainFrameSeams* frame = GetAppSeams().mainFrame) {
    wxMenuBar* bar = frame->GetFrameWindow() ? frame->GetFrameWindow()->GetMenuBar() : nullptr;
    // The menu's check mark follows the new project's show-phase-icons option.
    if (bar && bar->FindItem(cmd::ShowPhaseIcons)) bar->Check(cmd::ShowPhaseIcons, ShowPhaseIcons());
    frame->UpdateCaption();
  }
  ApplyLinkVisibility(false);
  // Content is moved to the margin before the fit, so the fit sees the normalised extent.
  NormaliseDiagram();
  FitAll();
}

void TSlate::NormaliseDiagram() {
  if (!icons_ || icons_->empty()) return;
  Rect e = GetDiagramExtent(false);
  const int32_t margin = SlateView::kExtentMargin;
  // The content moves when either its left or its top lies beyond the margin: with left 130 and
  // top 80 and a margin of 30, dx is -100 and dy is -50.
  if (e.left <= margin && e.top <= margin) return;
  const int32_t dx = margin - e.left;
  const int32_t dy = margin - e.top;
  // Moved as a drag of everything would move it, so that attached parts follow their class.
  MoveAllAsOneDrag(std::vector<Icon*>(*icons_), dx, dy);
}

void TSlate::DetachDiagram() {
  if (!diagram_ && !icons_) return;
  // The selection and the mouse state are cleared first, so neither keeps pointing at icons of the
  // diagram being let go.
  GetSelection().ClearSelection();
  interaction_.Reset();
  // While the main window closes, the project and this diagram are saved before they go.
  if (IsFrameClosing() && icons_ && !icons_->empty()) {
    if (ProjectUiController* controller = GetProjectUiController()) controller->SaveProject();
  }
  // The current class diagram keeps its value: the diagram's reference still owns it.
  DropClassList();
  diagram_ = nullptr;
  icons_ = nullptr;
  NotifyQueryDiagramChanged();
  FitAll();
  Refresh(false);
}

void TSlate::OpenDiagramRef(DiagramRef* ref) {
  if (!ref) {
    SetDiagram(nullptr);
    return;
  }
  Diagram* d = ref->Load();
  auto* classRef = dynamic_cast<ClassDiagramRef*>(ref);
  // A file that is there but cannot be read stays as it is: a blank diagram in its place
  // would overwrite it when the project is saved.
  if (!d && !(classRef && classRef->GetLoadStatus() == DiagramLoadStatus::Unreadable)) d = ref->CreateNewDiagram();
  // The placeholder's reference holds its blank diagram without a file.
  if (!d && !classRef) d = ref->GetDiagram();
  SetDiagram(dynamic_cast<ClassDiagram*>(d));
}

DiagramSaveOutcome TSlate::SaveDiagram(ClassDiagram* d, const std::string& path,
                                       const std::function<bool(const std::string& path)>& mayOverwrite) {
  if (!d) return DiagramSaveOutcome::Unchanged;
  // The writer tells the user itself (through the message boxes of this window) when it fails.
  return SaveDiagramFile(*d, path, nullptr, mayOverwrite);
}

CClass* TSlate::FindClassIcon(const std::string& name) {
  if (!icons_) return nullptr;
  return classIndex_.Find(*icons_, name);
}

std::vector<CClass*> TSlate::FindClassIcons(const std::string& name) {
  if (!icons_) return {};
  return classIndex_.FindAll(*icons_, name);
}

CClass* TSlate::FindOrCreateClassIcon(const ImportedClassAttributes& a) {
  if (!diagram_) return nullptr;
  // PickImportedClass chooses among the classes with the imported name; a code-managed match is
  // returned without being changed.
  if (CClass* existing = PickImportedClass(FindClassIcons(a.name), a)) {
    if (!existing->IsCodeManaged()) {
      existing->SetAttributes(this, a.name.c_str(), a.fileName.c_str(), a.package.c_str(), a.description.c_str(),
                              a.isAbstract, a.persistent, a.library, a.headerExtension.c_str(),
                              a.sourceExtension.c_str(), a.isInterface, "");
      existing->Invalidate();
    }
    return existing;
  }
  auto* cls =
      new CClass(this, a.name.c_str(), a.fileName.c_str(), a.package.c_str(), a.description.c_str(), a.isAbstract,
                 a.persistent, a.library, a.headerExtension.c_str(), a.sourceExtension.c_str(), a.isInterface, "");
  AddIcon(cls);
  // Marks that a class was added, as the header describes for this call.
  SetNewClassPending(true);
  return cls;
}

bool TSlate::AddIcon(Icon* icon) {
  if (!diagram_ || !icon) return false;
  DropClassList();
  diagram_->AddIcon(icon);
  // icons_ is read again after the add, since the diagram's list may not have existed before.
  icons_ = diagram_->GetIcons() ? &diagram_->GetIcons()->Items() : nullptr;
  icon->SetWindow(this);
  SyncScrollPosition();
  // The scroll position is taken before the mapping changes, so the view keeps its place as the
  // extent grows.
  const int x = view_.ScrollX(), y = view_.ScrollY();
  ApplyMapping();
  SetScrollRanges(x, y);
  return true;
}

bool TSlate::RemoveIcon(Icon* icon) {
  // The class list is dropped even when the removal then fails.
  DropClassList();
  if (!diagram_ || !icon || !diagram_->GetIcons()) return false;
  // The selection would keep pointing at the deleted icon: callers deselect first.
  if (icon->IsSelected()) {
    ReportMessage(kLevelError, "Err: Icon Selected");
    return false;
  }
  if (!diagram_->GetIcons()->Detach(icon)) {
    ReportMessage(kLevelError, "Not detached");
    return false;
  }
  icons_ = &diagram_->GetIcons()->Items();
  // The interaction forgets the icon before it is deleted, so it holds no pointer to freed memory.
  interaction_.Forget(icon);
  delete icon;
  SyncScrollPosition();
  const int x = view_.ScrollX(), y = view_.ScrollY();
  ApplyMapping();
  SetScrollRanges(x, y);
  Refresh(false);
  return true;
}

void TSlate::ApplyLinkVisibility(bool repaint) {
  Environment* env = GetEnvironment();
  int switches = 0;
  // Without an environment all three kinds of link are shown.
  if (!env || env->GetShowInheritance()) switches |= 4;
  if (!env || env->GetShowAssociations()) switches |= 8;
  if (!env || env->GetShowDepends()) switches |= 16;
  if (icons_) {
    for (Icon* icon : *icons_) {
      if (dynamic_cast<BaseClassRef*>(icon)) {
        icon->SetVisible((switches & 4) ? 1 : 0);
      } else if (auto* association = dynamic_cast<AssociationChain*>(icon)) {
        CardinalityAnchor* a0 = association->GetAnchor(0);
        CardinalityAnchor* a1 = association->GetAnchor(1);
        // An association counts as a dependency when either of its anchors is one, and then it
        // follows the depends switch instead of the associations switch.
        const bool depends = (a0 && a0->IsDependency()) || (a1 && a1->IsDependency());
        icon->SetVisible((switches & (depends ? 16 : 8)) ? 1 : 0);
      }
    }
  }
  if (repaint) Refresh(false);
}

void TSlate::CompileProject() {
  if (ModelRepository* repository = CurrentRepository()) repository->Compile();
}

void TSlate::RunProject() {
  if (ModelRepository* repository = CurrentRepository()) repository->Run();
}

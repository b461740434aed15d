// The slate's mouse handling, context menus and diagram operations (creating, deleting and
// finding icons, batch operations over classes, the class list).
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <wx/choicdlg.h>
#include <wx/frame.h>
#include <wx/menu.h>

#include "app/dialogs/ClassDialogs.h"
#include "app/dialogs/DialogBases.h"
#include "app/dialogs/ProjectDialogs.h"
#include "app/seams/MainFrameSeams.h"
#include "app/slate/Printouts.h"
#include "app/slate/TSlate.h"
#include "codegen/java/ClassPE.h"
#include "codegen/java/JavaWriterServices.h"
#include "model/classmodel/CClass.h"
#include "model/classmodel/CardinalityAnchor.h"
#include "model/classmodel/LinkChain.h"
#include "model/controller/ProjectUiController.h"
#include "model/elements/DragState.h"
#include "model/elements/IconManager.h"
#include "model/elements/TextBase.h"
#include "model/project/Diagram.h"
#include "model/project/DiagramRef.h"
#include "model/project/OODBGenerator.h"
#include "model/projectseams/ProjectSeams.h"
#include "model/util/Environment.h"
#include "model/util/ReportMessage.h"
#include "platform/MessageBox.h"
#include "platform/StringTable.h"

namespace {

// Resource string identifiers: the first is the text of the question asked before a managed class
// is deleted, and the second is the error shown when a class command finds no single selected
// class.
constexpr int kStringDeleteClass = 206;
constexpr int kStringOneClassOnly = 217;
// The frame's "Open Diagram Explorer..." command.
constexpr int kCmFrameDiagramExplorer = 1430;

// A function-local static holds the relationship chooser, so it is built on first use.
// SetRelationshipChooser writes it and HostChooseRelationship reads it. While it tests false, the
// wx dialog is used.
TSlate::RelationshipChooser& Chooser() {
  static TSlate::RelationshipChooser chooser;
  return chooser;
}

// Returns false, leaving chosen untouched, when the dialog is closed without OK. Otherwise it
// writes the selected entry back as UTF-8.
bool ChooseWithDialog(wxWindow* parent, const RelationshipChoice& choice, std::string& chosen) {
  wxArrayString entries;
  for (const std::string& e : choice.entries) entries.Add(wxString::FromUTF8(e));
  wxSingleChoiceDialog dialog(parent, "", "Type of relationship", entries);
  FitChoiceList(&dialog);
  WidenForTitle(&dialog);
  // The preselection is set only after the list is sized, so it refers to the final list of
  // entries.
  dialog.SetSelection(choice.preselected);
  if (dialog.ShowModal() != wxID_OK) return false;
  chosen = dialog.GetStringSelection().utf8_string();
  return true;
}
}  // namespace

// Replaces the chooser for every slate. Passing a chooser that tests false brings back the dialog.
void TSlate::SetRelationshipChooser(RelationshipChooser chooser) { Chooser() = std::move(chooser); }

// Records the diagram extent when constructed. The destructor compares it with the extent at that
// point, so a scope around a class command remaps the slate only when the command grew or shrank
// the diagram.
ScrollManager::ScrollManager(TSlate& slate) : slate_(slate), before_(slate.GetDiagramExtent(true)) {}

ScrollManager::~ScrollManager() {
  // When the extent is the same, the mapping, scroll ranges and paint are left alone.
  if (slate_.GetDiagramExtent(true) == before_) return;
  int x = 0, y = 0;
  // The view start is read before ApplyMapping, so the new scroll ranges keep the window at the
  // place it showed.
  slate_.GetViewStart(&x, &y);
  slate_.ApplyMapping();
  slate_.SetScrollRanges(x, y);
  slate_.Refresh(false);
}

// Syncs the view with the window's scroll position first, because the conversion from device to
// logical coordinates uses the view's offset.
Point TSlate::EventPoint(const wxMouseEvent& event) const {
  SyncScrollPosition();
  return view_.ToLogical(Point{event.GetX(), event.GetY()});
}

unsigned TSlate::EventKeys(const wxMouseEvent& event) {
  unsigned keys = 0;
  if (event.LeftIsDown()) keys |= kKeyLButton;
  if (event.RightIsDown()) keys |= kKeyRButton;
  if (event.ShiftDown()) keys |= kKeyShift;
  if (event.ControlDown()) keys |= kKeyControl;
  return keys;
}

// A press clears fitOnSize_, as a right press does. SetFocus makes the slate take the keyboard
// before the interaction sees the press.
void TSlate::OnLeftDown(wxMouseEvent& event) {
  fitOnSize_ = false;
  SetFocus();
  interaction_.LButtonDown(EventPoint(event), EventKeys(event));
}

void TSlate::OnLeftUp(wxMouseEvent& event) { interaction_.LButtonUp(EventPoint(event), EventKeys(event)); }

void TSlate::OnMotion(wxMouseEvent& event) { interaction_.MouseMove(EventPoint(event), EventKeys(event)); }

void TSlate::OnLeftDClick(wxMouseEvent& event) {
  if (!icons_) return;
  // A double click while a connection is drawn only gives the connection up.
  if (interaction_.CancelConnection()) return;
  // The result decides the action: empty space fits the whole diagram, and a class opens its
  // members. A cardinality anchor opens the properties command. Any other icon does nothing.
  Icon* hit = interaction_.DoubleClick(EventPoint(event));
  if (!hit) {
    FitAll();
  } else if (dynamic_cast<CClass*>(hit)) {
    // Editing members can resize the class, so the scope remaps the scrolling if the extent
    // changed.
    ScrollManager scope(*this);
    hit->HandleCommand(this, CClass::kCmClassMembers);
  } else if (dynamic_cast<CardinalityAnchor*>(hit)) {
    hit->HandleCommand(this, CClass::kCmClassProperties);
  }
}

// Passed on so that a drag or connection in progress ends when the window loses the capture.
void TSlate::OnCaptureLost(wxMouseCaptureLostEvent&) { interaction_.CaptureLost(); }

// Each call is checked against the current capture state. A repeated request therefore takes no
// second capture, and a release is made only while the capture is held.
void TSlate::HostCaptureMouse(bool on) {
  if (on && !HasCapture())
    CaptureMouse();
  else if (!on && HasCapture())
    ReleaseMouse();
}

// Returns the width plus the height of the rectangle in device pixels. For example, a 10 by 5
// logical rectangle under a mapping that doubles sizes gives 20 + 10 = 30.
int TSlate::HostDeviceSpan(const Rect& logical) const {
  SyncScrollPosition();
  const Rect d = view_.ToDevice(logical);
  return d.Width() + d.Height();
}

// Unlisted cursor values keep the arrow set at the start.
void TSlate::HostSetCursor(SlateCursor cursor) {
  wxStockCursor stock = wxCURSOR_ARROW;
  switch (cursor) {
    case SlateCursor::Arrow:
      stock = wxCURSOR_ARROW;
      break;
    case SlateCursor::MoveMenu:
      stock = wxCURSOR_HAND;
      break;
    case SlateCursor::RightMenu:
      stock = wxCURSOR_RIGHT_ARROW;
      break;
    case SlateCursor::StartConnect:
      stock = wxCURSOR_CROSS;
      break;
    case SlateCursor::Move:
      stock = wxCURSOR_SIZING;
      break;
    case SlateCursor::Drop:
      stock = wxCURSOR_BULLSEYE;
      break;
  }
  SetCursor(wxCursor(stock));
}

// An empty name shows as "none". Without a main frame, nothing is shown.
void TSlate::HostShowHoverClass(const std::string& name) {
  if (MainFrameSeams* frame = GetAppSeams().mainFrame)
    frame->SetToolBarClassName(name.empty() ? std::string("none") : name);
}

// Both the installed chooser and the dialog are parented to the slate's parent window.
bool TSlate::HostChooseRelationship(const RelationshipChoice& choice, std::string& chosen) {
  if (Chooser()) return Chooser()(GetParent(), choice, chosen);
  return ChooseWithDialog(GetParent(), choice, chosen);
}

// Begin and end calls may nest. Only the outermost begin records the extent. For example, with
// begin, begin, end, end the depth goes 1, 2, 1, 0, and only the last end compares and remaps.
void TSlate::HostBeginExtentChange() {
  if (extentDepth_++ == 0) extentBefore_ = GetDiagramExtent(true);
}

void TSlate::HostEndExtentChange() {
  // An end without a matching begin, at depth 0, is ignored.
  if (extentDepth_ == 0 || --extentDepth_ > 0) return;
  if (GetDiagramExtent(true) == extentBefore_) return;
  SyncScrollPosition();
  // The scroll offsets are taken before ApplyMapping so the view keeps its position once the
  // ranges are recomputed.
  const int x = view_.ScrollX(), y = view_.ScrollY();
  ApplyMapping();
  SetScrollRanges(x, y);
  Refresh(false);
}

bool TSlate::HostHasProject() const {
  ProjectUiController* controller = GetProjectUiController();
  return controller && controller->HasProject();
}

// The note belongs to this method until AddIcon accepts it. If AddIcon refuses, the note is
// deleted here. Once the note is added, the text editor opens on it right away.
void TSlate::HostCreateTextFrame(const Rect& r) {
  auto* note = new Annotation(this, nullptr, "");
  note->SetRect(r);
  note->RecalcBounds();
  if (!AddIcon(note)) {
    delete note;
    return;
  }
  note->HandleCommand(this, Annotation::kEditTextCommand);
  Refresh(false);
}

Rect TSlate::HostVisibleLogical() const {
  SyncScrollPosition();
  wxSize c = GetClientSize();
  // The window may have been resized since the last paint, so the view gets the current client
  // size before it computes the visible area.
  view_.SetClientSize(c.x, c.y);
  return view_.VisibleLogical();
}

void TSlate::HostRecentDiagrams() {
  Environment* env = GetEnvironment();
  ProjectUiController* controller = GetProjectUiController();
  if (!env || !controller) return;
  const auto& history = env->GetRecentDiagrams();
  ProjectDiagramRef chosen;
  // The dialog works on a copy of the recent-diagram history and writes the picked reference into
  // chosen. Only OK opens that project and diagram.
  TRecentDiagramsDialog dialog(this, std::vector<ProjectDiagramRef>(history.begin(), history.end()), chosen);
  if (dialog.ShowModal() == wxID_OK) controller->OpenProject(chosen.GetProjectFile(), chosen.GetDiagramFile(), true);
}

void TSlate::HostDiagramExplorer() {
  // The explorer is the frame's; a frame without one ignores the command.
  MainFrameSeams* frame = GetAppSeams().mainFrame;
  if (wxFrame* window = frame ? frame->GetFrameWindow() : nullptr) {
    // Sends a menu event with the explorer's command id through the frame's own handler, as if the
    // user had chosen it from the frame's menu.
    wxCommandEvent open(wxEVT_MENU, kCmFrameDiagramExplorer);
    window->GetEventHandler()->ProcessEvent(open);
  }
}

void TSlate::HostHistory(bool back) {
  ProjectUiController* controller = GetProjectUiController();
  if (!controller) return;
  if (back)
    controller->GoBack(false);
  else
    controller->GoForward();
}

// Fills name with the target diagram of a back or forward step. The project and diagram file names
// it also gets are dropped. Without an environment, the answer is false.
bool TSlate::HostCanGo(bool back, std::string& name) const {
  Environment* env = GetEnvironment();
  if (!env) return false;
  std::string project, diagram;
  if (back) return env->CanGoBack() && env->GoBack(project, diagram, name, true);
  return env->CanGoForward() && env->GoForward(project, diagram, name, true);
}

void TSlate::OnRightDown(wxMouseEvent& event) {
  fitOnSize_ = false;
  ContextMenu menu;
  const Point p = EventPoint(event);
  // The menu appears only when the interaction fills it and returns true. It is placed at the
  // interaction's LastPoint, not necessarily at p.
  if (interaction_.RButtonDown(p, EventKeys(event), menu)) ShowContextMenu(menu, interaction_.LastPoint());
}

void TSlate::ShowContextMenu(const ContextMenu& model, Point logical) {
  wxMenu menu;
  wxMenu* sub = nullptr;
  std::string subName;
  // Consecutive items with the same submenu name go into one submenu. An item with another name,
  // or with none, closes it. So two runs of one name split by other items give two submenus.
  for (const ContextMenu::Item& item : model.Items()) {
    wxMenu* into = &menu;
    if (!item.submenu.empty()) {
      if (!sub || item.submenu != subName) {
        // AppendSubMenu hands the submenu to the parent menu, which deletes it with itself.
        sub = new wxMenu;
        subName = item.submenu;
        menu.AppendSubMenu(sub, wxString::FromUTF8(subName));
      }
      into = sub;
    } else {
      sub = nullptr;
      subName.clear();
    }
    // A command of 0 marks a separator, and its text and flags are not used.
    if (item.command == 0) {
      into->AppendSeparator();
      continue;
    }
    wxMenuItem* entry = item.checked ? into->AppendCheckItem(item.command, wxString::FromUTF8(item.text))
                                     : into->Append(item.command, wxString::FromUTF8(item.text));
    if (item.checked) entry->Check(true);
    entry->Enable(item.enabled);
  }
  SyncScrollPosition();
  const Point d = view_.ToDevice(logical);
  // The logical position is converted to device pixels for PopupMenu. A failed popup is reported
  // as an error.
  if (!PopupMenu(&menu, d.x, d.y)) ReportMessage(kLevelError, "CM");
}

void TSlate::OnMenuCommand(wxCommandEvent& event) {
  const int id = event.GetId();
  // Ids outside the slate's range are skipped so they travel on to the parent windows and the
  // frame.
  if (id < kFirstSlateCommand || id > kLastSlateCommand) {
    event.Skip();
    return;
  }
  interaction_.DispatchMenuCommand(id);
}

// Without a diagram, nothing is created and null is returned. The class gets a placeholder name
// and opens its properties dialog at once. Cancelling deletes it and returns null.
CClass* TSlate::CreateClassIcon(const Rect& r, bool isInterface, bool managed) {
  if (!diagram_) return nullptr;
  auto* cls = new CClass(this, "EnterClassName", r);
  if (isInterface) cls->ConvertToInterface();
  if (!managed) cls->SetLibraryClass(true);
  // The pending flag is set only while the properties dialog runs, and it is cleared on both the
  // confirmed and the cancelled path.
  SetNewClassPending(true);
  const bool confirmed = cls->HandleCommand(this, CClass::kCmClassProperties);
  if (!confirmed) {
    delete cls;
    cls = nullptr;
  } else {
    AddIcon(cls);
    Refresh(false);
  }
  SetNewClassPending(false);
  return cls;
}

Icon* TSlate::GetIcon(int index) const {
  // Returns null for a negative or too-large index, or when the slate has no icon list.
  if (!icons_ || index < 0 || static_cast<std::size_t>(index) >= icons_->size()) return nullptr;
  return (*icons_)[static_cast<std::size_t>(index)];
}

void TSlate::DeleteSelection() {
  IconManager& selection = GetSelection();
  Icon* icon = selection.GetSingleSelection();
  // Works only when GetSingleSelection yields an icon.
  if (!icon) {
    ReportMessage(kLevelError, "Select one item only");
    return;
  }
  if (auto* cls = dynamic_cast<CClass*>(icon)) {
    // The links go first, each from both of its classes, so that no class keeps a dangling one.
    if (cls->RemoveRelationships() == 0) return;
    // Library classes are deleted without asking. Managed ones need a Yes to the question.
    if (!cls->IsLibraryClass()) {
      MessageBoxRequest ask;
      ask.text = LoadResourceString(kStringDeleteClass);
      ask.caption = "Delete Class";
      ask.icon = MbIcon::Question;
      ask.buttons = MbButtons::YesNo;
      ask.taskModal = true;
      if (ShowMessageBox(ask) != MbAnswer::Yes) return;
    }
    // The class is deselected before removal, so the selection holds no pointer to it afterwards.
    selection.SetSelected(cls, false);
    std::unique_ptr<ClassPE> writer(ClassPE::Create(cls));
    // The generated file is removed only when no other class of the diagram writes to the same
    // file. A class for which ClassPE::Create gives no writer keeps no file action.
    if (writer && !writer->IsFileWrittenByAnotherClass(diagram_)) writer->RemoveFile();
    // The writer was made from the class, so it is destroyed before the class is removed.
    writer.reset();
    RemoveIcon(cls);
    Refresh(false);
    return;
  }
  // Only classes and annotations can be deleted. Any other single selection is left as it is.
  if (dynamic_cast<Annotation*>(icon)) {
    selection.SetSelected(icon, false);
    Refresh(false);
    RemoveIcon(icon);
  }
}

void TSlate::ShowClassDetails() {
  // The error message also covers a single selection that is not a class.
  auto* cls = dynamic_cast<CClass*>(GetSelection().GetSingleSelection());
  if (!cls) {
    ReportResourceMessage(kLevelError, kStringOneClassOnly);
    return;
  }
  ScrollManager scope(*this);
  cls->HandleCommand(this, CClass::kCmClassProperties);
}

void TSlate::ShowClassMembers() {
  auto* cls = dynamic_cast<CClass*>(GetSelection().GetSingleSelection());
  if (!cls) {
    ReportResourceMessage(kLevelError, kStringOneClassOnly);
    return;
  }
  ScrollManager scope(*this);
  cls->HandleCommand(this, CClass::kCmClassMembers);
}

void TSlate::ProcessSelectedClasses(int action, int scope, bool showMessage) {
  // Scope 0 means the selected classes and 1 means every class on the slate. Action 3 prints and
  // action 2 regenerates code. Any other scope or action does nothing.
  if (scope != 0 && scope != 1) return;
  if (action == 3) {
    // The printing code asks about the printer and the selection itself.
    PrintClassDocumentation(this, scope == 1);
    return;
  }
  if (action != 2) return;
  std::vector<CClass*> classes;
  if (scope == 0) {
    for (Icon* icon : GetSelection().Icons())
      if (auto* cls = dynamic_cast<CClass*>(icon)) classes.push_back(cls);
  } else if (icons_) {
    for (Icon* icon : *icons_)
      if (auto* cls = dynamic_cast<CClass*>(icon)) classes.push_back(cls);
  }
  // With scope 1, a slate without classes still reports completion, because only an empty
  // selection stops the run.
  if (scope == 0 && classes.empty()) {
    // Nothing was written: saying it is complete would mislead.
    if (showMessage) {
      MessageBoxRequest box{"Select the desired classes, then try again", "No class selected", MbIcon::Information,
                            MbButtons::Ok, true};
      ShowMessageBox(box);
    }
    return;
  }
  {
    // Package metadata is collected over the whole run and written once when the batch ends.
    std::unique_ptr<CodeBatch> metadata = GetProjectCodeServices().BeginCodeBatch();
    for (CClass* cls : classes) {
      std::unique_ptr<ClassPE> writer(ClassPE::Create(cls));
      // A class for which ClassPE::Create gives no writer is skipped.
      if (writer) writer->RegenerateFile();
    }
  }
  // The message comes after the batch object above has been destroyed, so the batch has ended
  // before completion is reported.
  if (showMessage) {
    MessageBoxRequest box{scope == 0 ? "Code Generation Complete" : "Generation Complete",
                          scope == 0 ? "Selected Classes" : "Status", MbIcon::Information, MbButtons::Ok, true};
    ShowMessageBox(box);
  }
}

void TSlate::CheckPhaseConsistency() {
  if (!icons_) return;
  // A copy: a class asked about its phase may repaint, and nothing here may see the list change.
  const std::vector<Icon*> icons = *icons_;
  for (Icon* icon : icons)
    if (auto* cls = dynamic_cast<CClass*>(icon)) cls->SyncPhaseWithMembers(false);
}

void TSlate::GeneratePersistenceManifest() {
  ProjectUiController* controller = GetProjectUiController();
  DiagramRef* ref = controller ? controller->GetCurrentDiagram() : nullptr;
  // The manifest is tied to the current diagram's file name, or to an empty name when no diagram
  // is open.
  GenerateManifest(diagram_, ref ? ref->GetFileName() : std::string());
}

void TSlate::GenerateManifest(ClassDiagram* d, const std::string& fileName) {
  OODBGenerator* generator = d ? d->GetGenerator() : nullptr;
  // Nothing happens without a diagram, a generator or an icon list. The generator's message is
  // shown only when it is not empty.
  if (!generator || !d->GetIcons()) return;
  generator->SetManifestDiagramFile(fileName);
  std::string message;
  generator->GenerateManifest(d->GetIcons()->Items(), message);
  if (!message.empty()) ShowMessageBox(message, "Persistence Manifest", MbIcon::Information);
}

const ClassList& TSlate::RebuildClassList() {
  // Built from the slate's icons, or from an empty list when there are none. The result is stored
  // in classList_, and a reference to the stored list is returned.
  classList_ = BuildClassList(icons_ ? *icons_ : std::vector<Icon*>());
  return *classList_;
}

std::unique_ptr<ClassIterator> TSlate::GetClassIterator() {
  // The list is built only on the first call. Later iterators use the stored list until
  // RebuildClassList replaces it.
  if (!classList_) RebuildClassList();
  return std::make_unique<ClassIterator>(classList_);
}

void TSlate::ShowClassList() {
  ClassListActions actions;
  // Each dialog callback wraps its class command in a ScrollManager, because the command can
  // change the diagram's extent. The details callback returns the properties command's result to
  // the dialog.
  actions.details = [this](CClass& cls, wxWindow*) {
    ScrollManager scope(*this);
    return cls.HandleCommand(this, CClass::kCmClassProperties);
  };
  actions.members = [this](CClass& cls, wxWindow*) {
    ScrollManager scope(*this);
    cls.HandleCommand(this, CClass::kCmClassMembers);
  };
  actions.zoomTo = [this](const Rect& r) { ZoomToRect(r, true); };
  // Lets the dialog rebuild its list after an edit, for example a renamed class. The list is also
  // rebuilt each time the dialog opens.
  actions.rebuild = [this]() { return RebuildClassList(); };
  ClassListDlg dialog(this, RebuildClassList(), actions);
  dialog.ShowModal();
}

// The main window: menu, status bar, command routing and enabling, caption, closing.
#include "app/ToodFrame.h"

#include <wx/filedlg.h>
#include <wx/menu.h>
#include <wx/utils.h>
#include <wx/textdlg.h>

#include "app/RecentFiles.h"
#include "app/commands/FrameCommandText.h"
#include "app/menu/MenuBuilder.h"
#include "app/menu/MenuTable.h"
#include "app/print/Printouts.h"
#include "app/slate/TSlate.h"
#include "codegen/CodegenServices.h"
#include "codegen/import/SourceImport.h"
#include "codegen/java/MemberPE.h"
#include "model/ModelServices.h"
#include "model/elements/CardinalityAnchor.h"
#include "model/elements/Notation.h"
#include "model/project/DiagramProject.h"
#include "model/project/DiagramRef.h"
#include "model/util/Environment.h"
#include "model/util/System.h"
#include "platform/MessageBox.h"
#include "platform/Profile.h"
#include "platform/StringTable.h"
#include "resources/images/tessary.xpm"

namespace {

ToodFrame* g_mainFrame = nullptr;

// Text entry for the links (the template arguments of a base class).
class FrameLinkDialogs : public LinkDialogs {
public:
  explicit FrameLinkDialogs(wxWindow* parent) : parent_(parent) {}
  bool EnterText(const std::string& title, const std::string& prompt, std::string& text,
                 std::size_t maxLength) override {
    wxTextEntryDialog dialog(parent_, wxString::FromUTF8(prompt), wxString::FromUTF8(title),
                             wxString::FromUTF8(text));
    dialog.SetMaxLength(static_cast<unsigned long>(maxLength));
    if (dialog.ShowModal() != wxID_OK)
      return false;
    text = dialog.GetValue().utf8_string();
    return true;
  }

private:
  wxWindow* parent_;
};
bool g_frameClosing = false;

constexpr int kCmExit = 24310;
constexpr int kCmEditorSettings = 1402;
constexpr int kCmConnectionAreaColor = 1403;
constexpr int kCmClassNameTextColor = 1404;
constexpr int kCmBackgroundColor = 1405;
constexpr int kCmClassNameSectionColor = 1406;
constexpr int kCmZoomIn = 1350;
constexpr int kCmZoomOut = 1351;
constexpr int kCmFitAll = 1352;
constexpr int kCmEntireSlate = 1358;
constexpr int kCmShowInheritance = 1353;
constexpr int kCmShowAssociations = 1354;
constexpr int kCmShowDependencies = 11853;
constexpr int kCmCompile = 1700;
constexpr int kCmRun = 1701;
constexpr int kCmSaveProject = 24333;
constexpr int kCmTileOptions = 7000;
constexpr int kCmPrintPreview = 350;
constexpr int kCmPrintSlate = 24337;
constexpr int kCmPrinterSetup = 24338;
constexpr int kCmClassDocumentation = 1101;
constexpr int kCmAllClassDocumentation = 1103;
constexpr int kCmImportUsingSpec = 1010;

} // namespace

ToodFrame* GetMainFrame() { return g_mainFrame; }
bool IsFrameClosing() { return g_frameClosing; }

ToodFrame::ToodFrame(const std::string& title, RecentFiles* recentFiles)
    : wxFrame(nullptr, wxID_ANY, wxString::FromUTF8(title), wxDefaultPosition, wxSize(1024, 768),
              wxDEFAULT_FRAME_STYLE, "oodFrame"),
      recentFiles_(recentFiles), title_(title) {
  slate_ = new TSlate(this);
  // The slate shows the controller's diagrams and places the classes the import brings in.
  GetModelServices().slate = slate_;
  GetCodegenServices().importSlate = slate_;
  controller_.SetApplication(this);
  notation_ = std::make_unique<NotationManager>();
  linkDialogs_ = std::make_unique<FrameLinkDialogs>(this);
  SetLinkDialogs(linkDialogs_.get());
  SetIcon(wxIcon(tessary_xpm));
  SetMenuBar(BuildMenuBar(GetOodMenu(), &recentMenu_));
  CreateStatusBar();
  if (recentFiles_ && recentMenu_) {
    recentFiles_->UseMenu(recentMenu_);
    recentFiles_->AddFilesToMenu(recentMenu_);
  }
  InstallHandlers();
  Bind(wxEVT_MENU, &ToodFrame::OnCommand, this);
  Bind(wxEVT_UPDATE_UI, &ToodFrame::OnUpdateCommand, this);
  Bind(wxEVT_CLOSE_WINDOW, &ToodFrame::OnClose, this);
  Bind(wxEVT_MENU, &ToodFrame::OnRecentFile, this, RecentFiles::kFirstId,
       RecentFiles::kFirstId + RecentFiles::kMaxFiles - 1);
  g_mainFrame = this;
  // A new main window is not closing (tests make several in one process).
  g_frameClosing = false;
}

ToodFrame::~ToodFrame() {
  System::FreeResources();
  if (recentFiles_ && recentMenu_)
    recentFiles_->RemoveMenu(recentMenu_);
  // The shared member writers live until the main window goes.
  DataPEj::ReleaseInstance();
  MethodPEj::ReleaseInstance();
  // The controller (destroyed after this body) still reaches the slate and the caption while it
  // closes a project that is open; it must not reach this window any more.
  controller_.SetApplication(nullptr);
  if (&GetLinkDialogs() == linkDialogs_.get())
    SetLinkDialogs(nullptr);
  if (g_mainFrame == this)
    g_mainFrame = nullptr;
}

void ToodFrame::InstallHandlers() {
  handlers_[kCmExit] = [this] { Close(); };
  handlers_[kCmEditorSettings] = [this] { CmEditorSettings(); };
  handlers_[kCmConnectionAreaColor] = [this] { ChooseSlateColour(0); };
  handlers_[kCmClassNameTextColor] = [this] { ChooseSlateColour(1); };
  handlers_[kCmBackgroundColor] = [this] { ChooseSlateColour(2); };
  handlers_[kCmClassNameSectionColor] = [this] { ChooseSlateColour(3); };
  handlers_[kCmZoomIn] = [this] { slate_->ZoomIn(); };
  handlers_[kCmZoomOut] = [this] { slate_->ZoomOut(); };
  handlers_[kCmFitAll] = [this] {
    slate_->FitAll();
    slate_->Refresh(false);
  };
  handlers_[kCmEntireSlate] = [this] { slate_->ShowEntireSlate(); };
  handlers_[kCmSaveProject] = [this] { CmSaveProject(); };
  handlers_[kCmCompile] = [this] { slate_->CompileProject(); };
  handlers_[kCmShowInheritance] = [this] { CmShowLinks(kCmShowInheritance); };
  handlers_[kCmShowAssociations] = [this] { CmShowLinks(kCmShowAssociations); };
  handlers_[kCmShowDependencies] = [this] { CmShowLinks(kCmShowDependencies); };
  handlers_[kCmRun] = [this] { slate_->RunProject(); };
  handlers_[kCmTileOptions] = [this] { CmTileOptions(this); };
  handlers_[kCmPrintPreview] = [this] { CmPrintPreview(slate_); };
  handlers_[kCmPrintSlate] = [this] { CmPrintSlate(this, slate_); };
  handlers_[kCmPrinterSetup] = [this] { CmPrinterSetup(this); };
  handlers_[kCmClassDocumentation] = [this] { PrintClassDocumentation(slate_, false); };
  handlers_[kCmAllClassDocumentation] = [this] { PrintClassDocumentation(slate_, true); };
  handlers_[kCmImportUsingSpec] = [this] { CmImportUsingSpec(); };
  // Projects and diagrams.
  handlers_[24331] = [this] { CmNewProject(); };
  handlers_[24332] = [this] { CmOpenProject(); };
  handlers_[24334] = [this] { CmSaveProjectAs(); };
  handlers_[11854] = [this] { controller_.EditDiagramProperties(true); };
  handlers_[1400] = [this] { controller_.EditDiagramProperties(false); };
  handlers_[1430] = [this] { CmOpenDiagramExplorer(); };
  handlers_[1431] = [this] { CmSelectCategory(); };
  handlers_[11851] = [] {
    ShowMessageBox("To import a diagram from another project copy the diagram file (*.qdm) and the files for the "
                   "classes it manages (maintaining the directory structure in which they reside) into the source "
                   "directory of this project and then select 'Project | Refresh diagram list' to add the diagram "
                   "to this project.",
                   "Importing a diagram", MbIcon::Information);
  };
  handlers_[11850] = [this] { CmRefreshDiagramList(); };
  handlers_[2324] = [this] { CmListDiagrams(); };
  handlers_[11849] = [this] { CmResynchronizeProject(); };
  handlers_[11852] = [this] {
    SetNewProjectFlag(false);
    controller_.EditProjectProperties();
  };
  handlers_[1499] = [this] { CmPhaseMonitoring(); };
  handlers_[11855] = [this] { CmProgressReport(); };
  handlers_[1702] = [this] { CmCompileRunOptions(); };
  // Classes.
  handlers_[1000] = [this] { AddClassIcon(false, true); };
  handlers_[1001] = [this] { AddClassIcon(true, true); };
  handlers_[11846] = [this] { AddClassIcon(false, false); };
  handlers_[11847] = [this] { AddClassIcon(true, false); };
  handlers_[1002] = [this] { ShowSelectedClass(23003); };
  handlers_[1003] = [this] { ShowSelectedClass(23004); };
  // View, print and import.
  handlers_[1357] = [this] { slate_->ResizeClassIcons(); };
  handlers_[1356] = [this] { CmShowPhaseIcons(); };
  handlers_[7000] = [this] { CmTileOptions(); };
  handlers_[1114] = [this] { CmBuildImportSpec(); };
}

void ToodFrame::CmShowLinks(int id) {
  wxMenuBar* bar = GetMenuBar();
  Environment* env = GetEnvironment();
  if (!bar || !env || !bar->FindItem(id))
    return;
  const bool show = !bar->IsChecked(id);
  if (id == kCmShowInheritance)
    env->SetShowInheritance(show);
  else if (id == kCmShowAssociations)
    env->SetShowAssociations(show);
  else
    env->SetShowDepends(show);
  bar->Check(id, show);
  slate_->ApplyLinkVisibility(true);
}

void ToodFrame::SetupWindow(const std::string& commandFile) {
  System::LoadResources();
  // No name shows the placeholder's blank diagram.
  controller_.OpenProject(commandFile, std::string(), true);
  if (Environment* env = GetEnvironment()) {
    wxMenuBar* bar = GetMenuBar();
    bar->Check(kCmShowInheritance, env->GetShowInheritance());
    bar->Check(kCmShowAssociations, env->GetShowAssociations());
    bar->Check(kCmShowDependencies, env->GetShowDepends());
  }
  UpdateCaption();
}

Rect ToodFrame::NewClassIconRect() const {
  return SlateView::NewClassRect(slate_->GetVisibleLogicalRect());
}

void ToodFrame::ChooseSlateColour(int which) {
  if (System::ChooseColour(this, which) != 0) {
    TSlate::UpdateBackgroundBrush();
    slate_->Refresh();
  }
}

std::string ToodFrame::FormatCaption(const std::string& diagramName, const std::string& projectFile,
                                     const std::string& title) {
  return FrameCaption(diagramName, projectFile, title);
}

void ToodFrame::UpdateCaption() {
  // Without an open project the caption is the application title alone.
  if (!controller_.HasProject()) {
    SetTitle(wxString::FromUTF8(title_));
    return;
  }
  DiagramRef* diagram = controller_.GetCurrentDiagram();
  SetTitle(wxString::FromUTF8(FormatCaption(diagram ? diagram->GetName() : std::string(),
                                            controller_.GetProject()->GetFileName(), title_)));
}

bool ToodFrame::HasProject() const { return controller_.HasProject(); }

void ToodFrame::AddRecentFile(const std::string& path) {
  if (recentFiles_ && !path.empty())
    recentFiles_->AddFileToHistory(wxString::FromUTF8(path));
}

void ToodFrame::BeginWaitCursor() { wxBeginBusyCursor(); }

void ToodFrame::EndWaitCursor() {
  if (wxIsBusy())
    wxEndBusyCursor();
}

SlateWindow* ToodFrame::GetSlateWindow() { return slate_; }

CClass* ToodFrame::FindClassIcon(const std::string& name) {
  return slate_ ? slate_->FindClassIcon(name) : nullptr;
}

bool ToodFrame::AddIcon(Icon* icon) { return slate_ && slate_->AddIcon(icon); }

void ToodFrame::FitAllAndRepaint() {
  if (!slate_)
    return;
  slate_->FitAll();
  slate_->Refresh(false);
}

bool ToodFrame::IsEnabled(int id) const { return IsCommandEnabled(id, HasProject(), HasHandler(id)); }

bool ToodFrame::Execute(int id) {
  if (!IsEnabled(id))
    return false;
  handlers_.at(id)();
  return true;
}

void ToodFrame::OnCommand(wxCommandEvent& event) {
  auto it = handlers_.find(event.GetId());
  if (it == handlers_.end() || !IsEnabled(event.GetId())) {
    event.Skip();
    return;
  }
  it->second();
}

void ToodFrame::OnUpdateCommand(wxUpdateUIEvent& event) {
  int id = event.GetId();
  if (id >= RecentFiles::kFirstId && id < RecentFiles::kFirstId + RecentFiles::kMaxFiles) {
    event.Enable(true);
    return;
  }
  if (FindMenuCommand(id) || HasHandler(id))
    event.Enable(IsEnabled(id));
  else
    event.Skip();
}

void ToodFrame::OnRecentFile(wxCommandEvent& event) {
  if (!recentFiles_)
    return;
  std::string path = recentFiles_->PathForId(event.GetId());
  if (path.size() > 260)
    path.resize(260);
  if (!path.empty())
    controller_.OpenProject(path, std::string(), true);
}

void ToodFrame::OnClose(wxCloseEvent&) {
  g_frameClosing = true;
  // Saves the project and the diagram on show, and lets go of them while the slate exists.
  controller_.CloseProject();
  Destroy();
}

void ToodFrame::CmEditorSettings() {
  std::string editor = GetPrivateProfileString("Editor", "Editor", "none", 100, kSettingsFile);
  wxTextEntryDialog dialog(this, wxString::FromUTF8(LoadResourceString(200)), "Editor",
                           wxString::FromUTF8(editor));
  dialog.SetMaxLength(99);
  if (dialog.ShowModal() != wxID_OK)
    return;
  if (!WritePrivateProfileString("Editor", "Editor", dialog.GetValue().utf8_string(), kSettingsFile)) {
    MessageBoxRequest box;
    box.text = "E1";
    box.caption = ".ini";
    box.icon = MbIcon::Error;
    box.taskModal = true;
    ShowMessageBox(box);
  }
}

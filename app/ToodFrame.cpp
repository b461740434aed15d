// The main window: menu, status bar, command routing and enabling, caption, closing.
#include "app/ToodFrame.h"

#include <wx/filedlg.h>
#include <wx/menu.h>
#include <wx/textdlg.h>
#include <wx/utils.h>
#include <wx/weakref.h>

#include "app/OODToolBar.h"
#include "app/RecentFiles.h"
#include "app/TSplash.h"
#include "app/commands/FrameCommandText.h"
#include "app/dialogs/ReferenceDialogs.h"
#include "app/menu/CommandIds.h"
#include "app/menu/MenuBuilder.h"
#include "app/menu/MenuTable.h"
#include "app/slate/Printouts.h"
#include "app/slate/TSlate.h"
#include "codegen/import/SourceImport.h"
#include "codegen/java/MemberPE.h"
#include "codegen/seams/CodegenServices.h"
#include "model/classmodel/CardinalityAnchor.h"
#include "model/elements/Notation.h"
#include "model/project/DiagramProject.h"
#include "model/project/DiagramRef.h"
#include "model/seams/ModelServices.h"
#include "model/util/Environment.h"
#include "model/util/ShellUtil.h"
#include "model/util/System.h"
#include "platform/HelpLauncher.h"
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
  DialogResult EnterText(const std::string& title, const std::string& prompt, std::string& text,
                         std::size_t maxLength) override {
    wxTextEntryDialog dialog(parent_, wxString::FromUTF8(prompt), wxString::FromUTF8(title), wxString::FromUTF8(text));
    dialog.SetMaxLength(static_cast<unsigned long>(maxLength));
    if (dialog.ShowModal() != wxID_OK) return DialogResult::Cancel;
    text = dialog.GetValue().utf8_string();
    return DialogResult::Ok;
  }

  DialogResult RunEndDetails(SlateWindow* slate, CardinalityAnchor& end) override {
    wxWindow* parent = dynamic_cast<TSlate*>(slate) != nullptr ? static_cast<TSlate*>(slate)->GetParent() : parent_;
    ReferenceDetails dialog(parent, end);
    dialog.ShowModal();
    return dialog.GetResult();
  }

private:
  wxWindow* parent_;
};
}  // namespace

ToodFrame* GetMainFrame() { return g_mainFrame; }

ToodFrame::ToodFrame(const std::string& title, RecentFiles* recentFiles)
    : wxFrame(nullptr, wxID_ANY, wxString::FromUTF8(title), wxDefaultPosition, wxSize(1024, 768), wxDEFAULT_FRAME_STYLE,
              "oodFrame"),
      recentFiles_(recentFiles),
      title_(title) {
  // The toolkit's deferred first show lays the window out 2 pixels wide for a moment, too narrow
  // for the menu bar (a GTK critical warning at every start); shown at once, the window has its
  // size before it is mapped.
  m_deferShow = false;
  slate_ = new TSlate(this);
  // The tool bar docks at the top; the slate fills the rest.
  toolBar_ = new OODToolBar(this);
  dock_.SetManagedWindow(this);
  dock_.AddPane(toolBar_, wxAuiPaneInfo().Name("toolbar").Caption(OODToolBar::kCaption).ToolbarPane().Top());
  dock_.AddPane(slate_, wxAuiPaneInfo().Name("slate").CenterPane());
  dock_.Update();
  // The slate shows the controller's diagrams and places the classes the import brings in.
  GetModelServices().slate = slate_;
  controller_.SetApplication(this);
  notation_ = std::make_unique<NotationManager>();
  linkDialogs_ = std::make_unique<FrameLinkDialogs>(this);
  GetModelServices().linkDialogs = linkDialogs_.get();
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
  GetAppSeams().mainFrame = this;
  // A new main window is not closing (tests make several in one process).
  GetAppSeams().frameClosing = false;
}

ToodFrame::~ToodFrame() {
  dock_.UnInit();
  System::FreeResources();
  if (recentFiles_ && recentMenu_) recentFiles_->RemoveMenu(recentMenu_);
  // The shared member writers live until the main window goes.
  DataPEj::ReleaseInstance();
  MethodPEj::ReleaseInstance();
  // The controller (destroyed after this body) still reaches the slate and the caption while it
  // closes a project that is open; it must not reach this window any more.
  controller_.SetApplication(nullptr);
  if (GetModelServices().linkDialogs == linkDialogs_.get()) GetModelServices().linkDialogs = nullptr;
  if (g_mainFrame == this) g_mainFrame = nullptr;
  if (GetAppSeams().mainFrame == this) GetAppSeams().mainFrame = nullptr;
}

void ToodFrame::InstallHandlers() {
  handlers_[cmd::Exit] = [this] { Close(); };
  handlers_[cmd::EditorSettings] = [this] { CmEditorSettings(); };
  handlers_[cmd::ConnectionAreaColor] = [this] { ChooseSlateColour(0); };
  handlers_[cmd::ClassNameTextColor] = [this] { ChooseSlateColour(1); };
  handlers_[cmd::BackgroundColor] = [this] { ChooseSlateColour(2); };
  handlers_[cmd::ClassNameSectionColor] = [this] { ChooseSlateColour(3); };
  handlers_[cmd::ZoomIn] = [this] { slate_->ZoomIn(); };
  handlers_[cmd::ZoomOut] = [this] { slate_->ZoomOut(); };
  handlers_[cmd::FitAll] = [this] {
    slate_->FitAll();
    slate_->Refresh(false);
  };
  handlers_[cmd::EntireSlate] = [this] { slate_->ShowEntireSlate(); };
  handlers_[cmd::SaveProject] = [this] { CmSaveProject(); };
  handlers_[cmd::Compile] = [this] { slate_->CompileProject(); };
  handlers_[cmd::ShowInheritance] = [this] { CmShowLinks(cmd::ShowInheritance); };
  handlers_[cmd::ShowAssociations] = [this] { CmShowLinks(cmd::ShowAssociations); };
  handlers_[cmd::ShowDependencies] = [this] { CmShowLinks(cmd::ShowDependencies); };
  handlers_[cmd::Run] = [this] { slate_->RunProject(); };
  handlers_[cmd::PrintPreview] = [this] { CmPrintPreview(slate_); };
  handlers_[cmd::PrintSlate] = [this] { CmPrintSlate(this, slate_); };
  handlers_[cmd::PrinterSetup] = [this] { CmPrinterSetup(this); };
  handlers_[cmd::PrintClassDoc] = [this] { slate_->ProcessSelectedClasses(3, 0, true); };
  handlers_[cmd::PrintAllClassDocs] = [this] { slate_->ProcessSelectedClasses(3, 1, true); };
  handlers_[cmd::ResyncSelected] = [this] { slate_->ProcessSelectedClasses(2, 0, true); };
  handlers_[cmd::ResyncAll] = [this] { slate_->ProcessSelectedClasses(2, 1, true); };
  handlers_[cmd::PersistenceManifest] = [this] { slate_->GeneratePersistenceManifest(); };
  handlers_[cmd::ImportUsingSpec] = [this] { CmImportUsingSpec(); };
  for (int id : {cmd::HelpIndex, cmd::TechnicalSupport, cmd::Tutorial}) {
    handlers_[id] = [id] {
      const HelpCall call = *GetHelpMenuCall(id);
      LaunchHelp(call.file, call.command, call.data);
    };
  }
  handlers_[cmd::About] = [this] { CmAbout(); };
  // Projects and diagrams.
  handlers_[cmd::NewProject] = [this] { CmNewProject(); };
  handlers_[cmd::OpenProject] = [this] { CmOpenProject(); };
  handlers_[cmd::SaveProjectAs] = [this] { CmSaveProjectAs(); };
  handlers_[cmd::NewDiagram] = [this] { controller_.EditDiagramProperties(true); };
  handlers_[cmd::DiagramProperties] = [this] { controller_.EditDiagramProperties(false); };
  handlers_[cmd::OpenDiagram] = [this] { CmOpenDiagramExplorer(); };
  handlers_[cmd::SelectCategory] = [this] { CmSelectCategory(); };
  handlers_[cmd::AddExistingDiagram] = [] {
    ShowMessageBox(
        "To import a diagram from another project copy the diagram file (*.qdm) and the files for the "
        "classes it manages (maintaining the directory structure in which they reside) into the source "
        "directory of this project and then select 'Project | Refresh diagram list' to add the diagram "
        "to this project.",
        "Importing a diagram", MbIcon::Information);
  };
  handlers_[cmd::RefreshDiagramList] = [this] { CmRefreshDiagramList(); };
  handlers_[cmd::ListDiagrams] = [this] { CmListDiagrams(); };
  handlers_[cmd::ResyncProject] = [this] { CmResynchronizeProject(); };
  handlers_[cmd::ProjectProperties] = [this] {
    SetNewProjectFlag(false);
    controller_.EditProjectProperties();
  };
  handlers_[cmd::PhaseMonitoring] = [this] { CmPhaseMonitoring(); };
  handlers_[cmd::ProgressReport] = [this] { CmProgressReport(); };
  handlers_[cmd::CompileRunOptions] = [this] { CmCompileRunOptions(); };
  // Classes.
  handlers_[cmd::NewClass] = [this] { AddClassIcon(false, true); };
  handlers_[cmd::NewInterface] = [this] { AddClassIcon(true, true); };
  handlers_[cmd::AddUnmanagedClass] = [this] { AddClassIcon(false, false); };
  handlers_[cmd::AddUnmanagedInterface] = [this] { AddClassIcon(true, false); };
  handlers_[cmd::ClassDetails] = [this] { slate_->ShowClassDetails(); };
  handlers_[cmd::ClassMembers] = [this] { slate_->ShowClassMembers(); };
  // View, print and import.
  handlers_[cmd::ResizeClassIcons] = [this] { slate_->ResizeClassIcons(); };
  handlers_[cmd::ShowPhaseIcons] = [this] { CmShowPhaseIcons(); };
  handlers_[cmd::TileOptions] = [this] { CmTileOptions(); };
  handlers_[cmd::BuildImportSpec] = [this] { CmBuildImportSpec(); };
  // Acting on the diagram on show.
  handlers_[cmd::Delete] = [this] { slate_->DeleteSelection(); };
  handlers_[cmd::ListClasses] = [this] { slate_->ShowClassList(); };
  handlers_[cmd::PersistenceOptions] = [this] { CmPersistenceOptions(); };
  // The maker's web pages.
  for (int id : {cmd::Demonstrations, cmd::LatestRelease})
    handlers_[id] = [id] { ShellOpenDocument(WebPageAddress(id)); };
}

void ToodFrame::CmShowLinks(int id) {
  wxMenuBar* bar = GetMenuBar();
  Environment* env = GetEnvironment();
  if (!bar || !env || !bar->FindItem(id)) return;
  // The switch itself is turned, not the check mark: the toolkit has already turned the mark of
  // an item the user chose when this runs.
  const bool shown = id == cmd::ShowInheritance    ? env->GetShowInheritance()
                     : id == cmd::ShowAssociations ? env->GetShowAssociations()
                                                   : env->GetShowDepends();
  const bool show = !shown;
  if (id == cmd::ShowInheritance)
    env->SetShowInheritance(show);
  else if (id == cmd::ShowAssociations)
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
  // The window gets its real size only after this: the view follows it until first used.
  slate_->FitUntilUsed();
  ShowSplash();
  if (Environment* env = GetEnvironment()) {
    wxMenuBar* bar = GetMenuBar();
    bar->Check(cmd::ShowInheritance, env->GetShowInheritance());
    bar->Check(cmd::ShowAssociations, env->GetShowAssociations());
    bar->Check(cmd::ShowDependencies, env->GetShowDepends());
  }
  UpdateCaption();
}

void ToodFrame::ShowSplash() {
  // Modeless: it closes itself after four seconds, on a click or on Space. It is made once the
  // frame is on screen, so that it lies above it.
  CallAfter([this] {
    auto* splash = new TSplash(this, true);
    splash->Show();
    splash->Raise();
  });
}

void ToodFrame::CmAbout() {
  TSplash about(this, false);
  about.ShowModal();
}

Rect ToodFrame::NewClassIconRect() const { return SlateView::NewClassRect(slate_->GetVisibleLogicalRect()); }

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
  SetTitle(wxString::FromUTF8(
      FormatCaption(diagram ? diagram->GetName() : std::string(), controller_.GetProject()->GetFileName(), title_)));
}

bool ToodFrame::HasProject() const { return controller_.HasProject(); }

void ToodFrame::SetToolBarClassName(const std::string& name) {
  if (toolBar_) toolBar_->SetClassNameText(name);
}

void ToodFrame::AddRecentFile(const std::string& path) {
  if (recentFiles_ && !path.empty()) recentFiles_->AddFileToHistory(wxString::FromUTF8(path));
}

void ToodFrame::BeginWaitCursor() { wxBeginBusyCursor(); }

void ToodFrame::EndWaitCursor() {
  if (wxIsBusy()) wxEndBusyCursor();
}

bool ToodFrame::IsEnabled(int id) const { return IsCommandEnabled(id, HasProject(), HasHandler(id)); }

bool ToodFrame::Execute(int id) {
  if (!IsEnabled(id)) return false;
  handlers_.at(id)();
  return true;
}

void ToodFrame::OnCommand(wxCommandEvent& event) {
  auto it = handlers_.find(event.GetId());
  if (it == handlers_.end() || !IsEnabled(event.GetId())) {
    event.Skip();
    return;
  }
  if (hooks_.beforeCommand && !hooks_.beforeCommand(event.GetId())) return;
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
  if (!recentFiles_) return;
  std::string path = recentFiles_->PathForId(event.GetId());
  if (path.size() > 260) path.resize(260);
  if (!path.empty()) controller_.OpenProject(path, std::string(), true);
}

void ToodFrame::OnClose(wxCloseEvent& event) {
  // A print job runs its own event loop with this window as its parent: the window goes once
  // the job has returned.
  if (IsPrinting()) {
    if (event.CanVeto()) event.Veto();
    if (!closeAfterPrint_) {
      closeAfterPrint_ = true;
      wxWeakRef<ToodFrame> self(this);
      WhenPrintsDone([self] {
        if (self) self->CloseWhenPrinted();
      });
    }
    return;
  }
  // The boxes below run the event loop: a close request that comes meanwhile (the window
  // manager's, Exit chosen again) belongs to this one, which asks once and destroys the window
  // once. One that cannot be refused ends the program whatever the answer.
  if (IsBeingDeleted()) return;
  if (closing_) {
    if (event.CanVeto())
      event.Veto();
    else
      forcedWhileClosing_ = true;
    return;
  }
  // Saves the project and the diagram on show (asking once about each file that is read only),
  // and lets go of them while the slate exists. What could not be saved is said, and the user
  // decides whether to leave it.
  {
    closing_ = true;
    forcedWhileClosing_ = false;
    struct Reset {
      bool& flag;
      ~Reset() { flag = false; }
    } reset{closing_};
    std::string why;
    if (!controller_.SaveProjectQuietly(why)) {
      const MbAnswer answer = ShowMessageBox(
          "The project could not be saved:\n" + why + "\n\nExit anyway and lose the changes that were not saved?",
          "Exit", MbIcon::Exclamation, MbButtons::YesNo);
      if (answer != MbAnswer::Yes && event.CanVeto() && !forcedWhileClosing_) {
        event.Veto();
        return;
      }
    }
  }
  // Saved above: the diagram leaves the slate without another save (the slate saves what it
  // shows once the frame is closing).
  controller_.DiscardProject();
  GetAppSeams().frameClosing = true;
  Destroy();
}

void ToodFrame::CloseWhenPrinted() {
  closeAfterPrint_ = false;
  Close(true);
}

void ToodFrame::CmEditorSettings() {
  std::string editor = GetPrivateProfileString("Editor", "Editor", "none", 100, kSettingsFile);
  wxTextEntryDialog dialog(this, wxString::FromUTF8(LoadResourceString(200)), "Editor", wxString::FromUTF8(editor));
  dialog.SetMaxLength(99);
  if (dialog.ShowModal() != wxID_OK) return;
  if (!WritePrivateProfileString("Editor", "Editor", dialog.GetValue().utf8_string(), kSettingsFile)) {
    MessageBoxRequest box;
    box.text = "E1";
    box.caption = ".ini";
    box.icon = MbIcon::Error;
    box.taskModal = true;
    ShowMessageBox(box);
  }
}

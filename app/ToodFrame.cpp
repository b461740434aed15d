// The main window: menu, status bar, command routing and enabling, caption, closing.
#include "app/ToodFrame.h"

#include <wx/menu.h>
#include <wx/textdlg.h>

#include "app/RecentFiles.h"
#include "app/menu/MenuBuilder.h"
#include "app/menu/MenuTable.h"
#include "app/slate/TSlate.h"
#include "model/util/Environment.h"
#include "model/util/System.h"
#include "platform/MessageBox.h"
#include "platform/Profile.h"
#include "platform/StringTable.h"
#include "resources/images/tessary.xpm"

namespace {

ToodFrame* g_mainFrame = nullptr;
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

} // namespace

ToodFrame* GetMainFrame() { return g_mainFrame; }
bool IsFrameClosing() { return g_frameClosing; }

ToodFrame::ToodFrame(const std::string& title, RecentFiles* recentFiles)
    : wxFrame(nullptr, wxID_ANY, wxString::FromUTF8(title), wxDefaultPosition, wxSize(1024, 768),
              wxDEFAULT_FRAME_STYLE, "oodFrame"),
      recentFiles_(recentFiles), title_(title) {
  slate_ = new TSlate(this);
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
}

ToodFrame::~ToodFrame() {
  System::FreeResources();
  if (recentFiles_ && recentMenu_)
    recentFiles_->RemoveMenu(recentMenu_);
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
}

void ToodFrame::SetupWindow(const std::string& commandFile) {
  System::LoadResources();
  // The command-line project opens through the project controller; without one the slate
  // stays empty.
  (void)commandFile;
  ShowSplash();
  if (Environment* env = GetEnvironment()) {
    wxMenuBar* bar = GetMenuBar();
    bar->Check(kCmShowInheritance, env->GetShowInheritance());
    bar->Check(kCmShowAssociations, env->GetShowAssociations());
    bar->Check(kCmShowDependencies, env->GetShowDepends());
  }
  UpdateCaption();
}

void ToodFrame::ShowSplash() {
  // The start-up splash box is shown here once it is part of the program.
}

Rect ToodFrame::NewClassIconRect() const {
  return SlateView::NewClassRect(slate_->GetVisibleLogicalRect());
}

void ToodFrame::AddClassIcon(bool isInterface, bool managed) {
  if (!slate_)
    return;
  // Creating the class (and its dialog) belongs to the slate's diagram operations; until they
  // are part of the program the class commands have no handler and stay disabled.
  (void)isInterface;
  (void)managed;
  (void)NewClassIconRect();
}

void ToodFrame::ChooseSlateColour(int which) {
  if (System::ChooseColour(this, which) != 0) {
    TSlate::UpdateBackgroundBrush();
    slate_->Refresh();
  }
}

std::string ToodFrame::FormatCaption(const std::string& diagramName, const std::string& projectFile,
                                     const std::string& title) {
  return diagramName + ", " + projectFile + " - " + title;
}

void ToodFrame::UpdateCaption() {
  // Without an open project the caption is the application title alone.
  SetTitle(wxString::FromUTF8(title_));
}

// A real project is open only through the project controller.
bool ToodFrame::HasProject() const { return false; }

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
    // Opening a recent project needs the project controller.
    event.Enable(controller_ != nullptr);
    return;
  }
  if (FindMenuCommand(id) || HasHandler(id))
    event.Enable(IsEnabled(id));
  else
    event.Skip();
}

void ToodFrame::OnRecentFile(wxCommandEvent& event) {
  if (!recentFiles_ || !controller_)
    return;
  std::string path = recentFiles_->PathForId(event.GetId());
  if (path.size() > 260)
    path.resize(260);
  (void)path;
}

void ToodFrame::OnClose(wxCloseEvent&) {
  g_frameClosing = true;
  // The controller saves and closes the open project and its diagram here.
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

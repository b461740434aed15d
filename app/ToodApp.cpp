// The application object: start-up and shutdown of the program.
#include "app/ToodApp.h"

#include <wx/clipbrd.h>
#include <wx/colordlg.h>

#include <cstdio>
#include <exception>
#include <utility>

#include "app/ProgramServices.h"
#include "app/RecentFiles.h"
#include "app/ToodFrame.h"
#include "app/service/OODService.h"
#include "app/slate/TSlate.h"
#include "model/seams/ModelServices.h"
#include "model/util/Environment.h"
#include "model/util/ReportMessage.h"
#include "model/util/System.h"
#include "platform/PlatformServices.h"
#include "platform/Profile.h"

namespace {

ToodApp* g_app = nullptr;

wxColour ColourToWx(Colour c) {
  return wxColour(static_cast<unsigned char>(c & 0xFF), static_cast<unsigned char>((c >> 8) & 0xFF),
                  static_cast<unsigned char>((c >> 16) & 0xFF));
}

Colour WxToColour(const wxColour& c) {
  return static_cast<Colour>(c.Red()) | (static_cast<Colour>(c.Green()) << 8) | (static_cast<Colour>(c.Blue()) << 16);
}

// The colour chooser of the settings: wxColourDialog with the program's custom colours.
bool ChooseColourWithDialog(wxWindow* owner, Colour initial, std::array<Colour, 16>& custom, Colour& chosen) {
  wxColourData data;
  data.SetChooseFull(true);
  data.SetColour(ColourToWx(initial));
  for (int i = 0; i < 16; ++i) data.SetCustomColour(i, ColourToWx(custom[static_cast<std::size_t>(i)]));
  wxColourDialog dialog(owner, &data);
  if (dialog.ShowModal() != wxID_OK) return false;
  const wxColourData& result = dialog.GetColourData();
  for (int i = 0; i < 16; ++i) custom[static_cast<std::size_t>(i)] = WxToColour(result.GetCustomColour(i));
  chosen = WxToColour(result.GetColour());
  return true;
}

// What the exception being handled says about itself.
std::string DescribeCurrentException() {
  try {
    throw;
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
    return "unknown exception";
  }
}

// Runs one step of the shutdown; what it throws is written out and the next step runs.
template <class Step>
void ShutdownStep(const char* what, Step step) noexcept {
  try {
    step();
  } catch (...) {
    std::fprintf(stderr, "tessary: %s at exit: %s\n", what, DescribeCurrentException().c_str());
  }
}

}  // namespace

ToodApp* GetToodApp() { return g_app; }

ToodApp::ToodApp() {
  SetAppName("tessary");
  SetAppDisplayName(kTitle);
  // Every stored class is known before any file is read.
  services_ = std::make_unique<ProgramServices>();
  recentFiles_ = std::make_unique<RecentFiles>(kSettingsFile);
  recentFiles_->LoadFromSettings();
  environment_ = std::make_unique<Environment>();
  g_app = this;
  System::LoadColours();
}

ToodApp::~ToodApp() {
  // Shutdown is OnExit's step; here only what still points at this object lets go of it.
  if (GetPlatformServices().messageBoxes == &messageBoxes_) GetPlatformServices().messageBoxes = nullptr;
  if (g_app == this) g_app = nullptr;
}

bool ToodApp::OnInit() {
  // Only the first argument counts: the project to open. The toolkit has taken its own.
  commandFile_ = argc > 1 ? argv[1].utf8_string() : std::string();
  // A handler installed before start-up (a test's recorder) stays in charge.
  PlatformServices& platform = GetPlatformServices();
  if (!platform.messageBoxes) platform.messageBoxes = &messageBoxes_;
  // The libraries reach the user and the code writers before the command-line project opens.
  previousHelpViewer_ = std::exchange(platform.helpViewer, &helpViewer_);
  services_->Install();
  GetModelServices().colourChooser = &ChooseColourWithDialog;
  return InitInstance();
}

bool ToodApp::InitInstance() {
  WritePrivateProfileString("System", "init", "1", kSettingsFile);
  ToodFrame* frame = InitMainWindow();
  // The window is on screen first, so that what opening the command-line file has to say
  // shows over it rather than on an empty desktop.
  frame->Show();
  SetTopWindow(frame);
  frame->SetupWindow(commandFile_);
  // The query service starts once the main window and the command-line project are there; one
  // that cannot start says why and the program goes on without it.
  queryService_ = std::make_unique<OODService>();
  if (!queryService_->Initialize()) ReportMessage(kLevelError, queryService_->GetStatusText().c_str());
  return true;
}

ToodFrame* ToodApp::InitMainWindow() {
  auto* frame = new ToodFrame(kTitle, recentFiles_.get());
  frame->GetController()->SetDialogs(services_->GetProjectDialogs());
  // Like a program started normally: the whole screen, where the window manager allows.
  frame->Maximize();
  return frame;
}

ToodFrame* ToodApp::GetFrame() const { return GetMainFrame(); }

int ToodApp::OnExit() {
  if (exited_) return 0;
  exited_ = true;
  ShutdownStep("the query service", [this] { queryService_.reset(); });
  // A main window still there (the loop ended without closing it) closes its project while the
  // services it needs are installed, and goes before they are removed.
  ShutdownStep("closing the main window", [this] {
    if (ToodFrame* frame = GetMainFrame()) {
      if (!frame->IsBeingDeleted()) frame->Close(true);
      DeletePendingObjects();
    }
  });
  // The inbuilt editor hands every selection it makes to the primary selection; the toolkit's
  // clipboard, when it goes, lets go of the other selection only, and would leave that text
  // unreleased. Both are given up here, as they would be when the program ends anyway.
  ShutdownStep("giving up the selections", [] {
    wxClipboard* clipboard = wxTheClipboard;
    for (bool primary : {true, false}) {
      clipboard->UsePrimarySelection(primary);
      clipboard->Clear();
    }
  });
  // Only this application's viewer is taken out again.
  if (GetPlatformServices().helpViewer == &helpViewer_) GetPlatformServices().helpViewer = previousHelpViewer_;
  ShutdownStep("removing the services", [this] { services_->Remove(); });
  ShutdownStep("saving the recent projects", [this] { recentFiles_->SaveToSettings(); });
  // Writes the display switches and the recent-diagram history.
  ShutdownStep("writing the settings", [this] { environment_.reset(); });
  if (GetPlatformServices().messageBoxes == &messageBoxes_) GetPlatformServices().messageBoxes = nullptr;
  int code = 0;
  ShutdownStep("the toolkit", [&code, this] { code = wxApp::OnExit(); });
  return code;
}

bool ToodApp::OnExceptionInMainLoop() {
  const std::string what = DescribeCurrentException();
  std::fprintf(stderr, "tessary: internal error: %s\n", what.c_str());
  // A fault while the report is on show is only written out.
  if (reportingException_) return true;
  reportingException_ = true;
  try {
    ReportMessage(kLevelError, ("Internal error: " + what + "\n\nThe program goes on; save your work.").c_str());
  } catch (...) {}
  reportingException_ = false;
  return true;
}

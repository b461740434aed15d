// The import's progress window and the program's side of the import services.
#include "app/import/ImportProgressWindow.h"

#include <wx/app.h>
#include <wx/button.h>
#include <wx/evtloop.h>
#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/utils.h>

#include "app/seams/MainFrameSeams.h"
#include "app/slate/TSlate.h"
#include "codegen/import/SourceImport.h"

namespace {
// The line shown is brought up to date, and the window drawn, at most this often.
constexpr auto kLineRefresh = std::chrono::milliseconds(50);
// The run lets the event loop take waiting messages this often, one per line read until none
// waits or the turn has taken its share: the window answers at a steady rate, and a long file
// costs what its lines cost to parse, not a turn of the loop each.
constexpr auto kTurnInterval = std::chrono::milliseconds(25);
constexpr int kMessagesPerTurn = 20;
// How long a new progress window may take to come on screen before the run starts regardless.
constexpr auto kFirstShow = std::chrono::seconds(3);

TSlate* Slate() {
  MainFrameSeams* frame = GetAppSeams().mainFrame;
  return frame ? frame->GetSlate() : nullptr;
}
}  // namespace

ImportProgressWindow::ImportProgressWindow(wxWindow* parent)
    : wxFrame(parent, wxID_ANY, "Import", wxDefaultPosition, wxDefaultSize,
              wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxFRAME_FLOAT_ON_PARENT | wxFRAME_TOOL_WINDOW) {
  auto* panel = new wxPanel(this);
  panel->SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE));
  auto* grid = new wxFlexGridSizer(2, wxSize(8, 6));
  grid->AddGrowableCol(1);
  grid->Add(new wxStaticText(panel, wxID_ANY, "File:"), 0, wxALIGN_CENTER_VERTICAL);
  file_ = new wxStaticText(panel, kFileText, "", wxDefaultPosition, wxDefaultSize,
                           wxST_NO_AUTORESIZE | wxST_ELLIPSIZE_START);
  grid->Add(file_, 1, wxEXPAND);
  grid->Add(new wxStaticText(panel, kLineLabel, "Line:"), 0, wxALIGN_CENTER_VERTICAL);
  line_ = new wxStaticText(panel, kLineText, "", wxDefaultPosition, wxDefaultSize, wxST_NO_AUTORESIZE);
  grid->Add(line_, 1, wxEXPAND);
  auto* cancel = new wxButton(panel, kCancel, "Cancel");
  auto* column = new wxBoxSizer(wxVERTICAL);
  column->Add(grid, 1, wxEXPAND | wxALL, 10);
  column->Add(cancel, 0, wxALIGN_CENTER | wxBOTTOM, 10);
  panel->SetSizer(column);
  // About 400 by 65 dialog units.
  SetClientSize(panel->ConvertDialogToPixels(wxSize(400, 65)));
  Move(parent ? parent->GetPosition() + panel->ConvertDialogToPixels(wxPoint(50, 50)) : wxDefaultPosition);
  cancel->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnCancel(); });
  panel->Bind(wxEVT_PAINT, [this](wxPaintEvent& event) {
    painted_ = true;
    event.Skip();
  });
  Bind(wxEVT_CLOSE_WINDOW, &ImportProgressWindow::OnClose, this);
}

void ImportProgressWindow::SetFileText(const std::string& text) { file_->SetLabel(wxString::FromUTF8(text)); }
void ImportProgressWindow::SetLineText(long line) { line_->SetLabel(wxString::Format("%ld", line)); }
std::string ImportProgressWindow::GetFileText() const { return file_->GetLabel().utf8_string(); }
std::string ImportProgressWindow::GetLineText() const { return line_->GetLabel().utf8_string(); }

void ImportProgressWindow::OnCancel() { CheckImportCanClose(); }

void ImportProgressWindow::OnClose(wxCloseEvent& event) {
  // Closing the window asks the run to stop; the import destroys the window when it ends.
  if (event.CanVeto()) event.Veto();
  CheckImportCanClose();
}

// ---- AppImportProgress ------------------------------------------------------------------------

AppImportProgress::~AppImportProgress() { Close(); }

void AppImportProgress::Open() {
  Close();
  MainFrameSeams* frame = GetAppSeams().mainFrame;
  window_ = new ImportProgressWindow(frame ? frame->GetFrameWindow() : nullptr);
  window_->Show();
  pendingLine_ = 0;
  lastShown_ = {};
  // The first line read takes a turn at once.
  nextTurn_ = {};
  turnMessages_ = 0;
  if (TSlate* slate = Slate()) slate->HoldLayoutAndPaint(true);
  // The toolkit maps and draws a new window only from its event loop, which the run enters for
  // one message per line at most: a run of short files would be over before the window ever
  // showed. It is brought on screen now, taking no input meanwhile.
  const auto until = std::chrono::steady_clock::now() + kFirstShow;
  while (!window_->IsPainted() && std::chrono::steady_clock::now() < until) {
    if (wxEventLoopBase* loop = wxEventLoopBase::GetActive()) loop->YieldFor(wxEVT_CATEGORY_UI);
    if (!window_->IsPainted()) wxMilliSleep(1);
  }
}

void AppImportProgress::Close() {
  if (!window_) return;
  window_->Destroy();
  window_ = nullptr;
  if (TSlate* slate = Slate()) slate->HoldLayoutAndPaint(false);
}

void AppImportProgress::ShowFile(const std::string& text) {
  if (!window_) return;
  // Drawn with the next line shown, or by the event loop: drawing costs a round trip to the
  // display, more than a short file takes to import.
  window_->SetFileText(text);
}

void AppImportProgress::ShowLine(long line) {
  if (!window_) return;
  pendingLine_ = line;
  auto now = std::chrono::steady_clock::now();
  if (now - lastShown_ < kLineRefresh) return;
  lastShown_ = now;
  window_->SetLineText(line);
  // Drawn at once (the file with it): the run may not reach the event loop for a while.
  window_->Update();
}

void AppImportProgress::PumpOneMessage() {
  if (turnMessages_ == 0) {
    // Between turns: only the clock is read.
    const auto now = clock_();
    if (now < nextTurn_) return;
    nextTurn_ = now + kTurnInterval;
    turnMessages_ = kMessagesPerTurn;
  }
  if (wxTheApp && wxTheApp->Pending()) {
    wxTheApp->Dispatch();
    --turnMessages_;
  } else {
    turnMessages_ = 0;
  }
}

void AppImportProgress::FileDone() {
  if (TSlate* slate = Slate()) slate->LayOutHeldClasses();
  // The file's last line read.
  if (window_) window_->SetLineText(pendingLine_);
}

void AppImportProgress::EnableMainWindow(bool enable) {
  if (MainFrameSeams* frame = GetAppSeams().mainFrame)
    if (wxFrame* window = frame->GetFrameWindow()) window->Enable(enable);
  if (enable && window_) window_->SetLineText(pendingLine_);
}

bool AppClassModelContext::IsImportWindowOpen() { return ::IsImportWindowOpen(); }

// The external editor: its command line from the settings and the dialog that waits for it.
#include "app/editor/EditorInvoker.h"

#include <cctype>
#include <filesystem>
#include <system_error>

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

#include "model/util/ReportMessage.h"
#include "model/util/System.h"
#include "platform/MessageBox.h"
#include "platform/Process.h"
#include "platform/Profile.h"

namespace {

constexpr const char* kInstructions =
    "Press Alt-Tab to switch to the editor, make your changes and then ensure that the function "
    "code is saved. Close the editor and then Press Ok to commit changes to the source file or "
    "Cancel to lose them.";

std::vector<std::string> SplitCommandWords(const std::string& command) {
  std::vector<std::string> words;
  std::string word;
  bool inWord = false;
  char quote = 0;
  for (char c : command) {
    if (quote) {
      if (c == quote)
        quote = 0;
      else
        word += c;
    } else if (c == '"' || c == '\'') {
      quote = c;
      inWord = true;
    } else if (c == ' ' || c == '\t') {
      if (inWord) words.push_back(word);
      word.clear();
      inWord = false;
    } else {
      word += c;
      inWord = true;
    }
  }
  if (inWord) words.push_back(word);
  return words;
}

bool IsNotepad(const std::vector<std::string>& words) {
  if (words.size() != 1) return false;
  std::string w = words.front();
  for (char& c : w) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return w == "notepad" || w == "notepad.exe";
}

}  // namespace

std::string ReadExternalEditorSetting() { return GetPrivateProfileString("Editor", "Editor", "", 100, kSettingsFile); }

std::vector<std::string> BuildEditorCommand(const std::string& editor, const std::string& path) {
  std::vector<std::string> words = SplitCommandWords(editor);
  // The settings of the Windows program name Notepad; here that is the desktop's own editor.
  if (words.empty() || IsNotepad(words)) return DesktopOpenCommand(path);
  words.push_back(path);
  return words;
}

bool StartExternalEditor(const std::string& editor, const std::string& path) {
  std::vector<std::string> argv = BuildEditorCommand(editor, path);
  std::string caption = editor;
  if (SplitCommandWords(editor).empty()) caption = argv.front();
  auto report = [caption] { ShowMessageBox("Editor could not be started", caption, MbIcon::Error, MbButtons::Ok); };
  // The desktop's opener says only when it has ended whether it found an editor; an editor of
  // the user's own ends whenever the user is done, and its exit status is its own affair.
  auto failed = [report](int status) {
    if (status != 0) report();
  };
  const int started = argv == DesktopOpenCommand(path) ? StartProgramWatched(argv, failed) : StartProgram(argv);
  if (started > 32) return true;
  report();
  return false;
}

EditorInvoker::EditorInvoker(wxWindow* parent, const std::string& path)
    : wxDialog(parent, wxID_ANY, "Function Code Modify", wxDefaultPosition, wxDefaultSize, wxDEFAULT_DIALOG_STYLE) {
  std::error_code error;
  std::filesystem::path full = std::filesystem::absolute(path, error);
  if (error || path.empty()) {
    ReportMessage(kLevelError, "fpth err");
    path_ = path;
  } else {
    path_ = full.lexically_normal().string();
  }

  auto* frame = new wxStaticBoxSizer(new wxStaticBox(this, kFrameId, wxString()), wxVERTICAL);
  auto* text = new wxStaticText(frame->GetStaticBox(), kTextId, kInstructions);
  text->Wrap(FromDIP(360));
  frame->Add(text, 1, wxALL | wxEXPAND, FromDIP(8));
  auto* buttons = new wxBoxSizer(wxHORIZONTAL);
  buttons->AddStretchSpacer();
  buttons->Add(new wxButton(this, wxID_OK, "OK"), 0, wxRIGHT, FromDIP(8));
  buttons->Add(new wxButton(this, wxID_CANCEL, "Cancel"));
  auto* top = new wxBoxSizer(wxVERTICAL);
  top->Add(frame, 1, wxALL | wxEXPAND, FromDIP(10));
  top->Add(buttons, 0, wxLEFT | wxRIGHT | wxBOTTOM | wxEXPAND, FromDIP(10));
  SetSizerAndFit(top);
  CentreOnParent();
  Bind(wxEVT_INIT_DIALOG, &EditorInvoker::OnInitDialog, this);
}

void EditorInvoker::OnInitDialog(wxInitDialogEvent& event) {
  event.Skip();
  // A failure is reported and the dialog stays: the user still decides with OK or Cancel.
  StartExternalEditor(ReadExternalEditorSetting(), path_);
}

DialogResult EditorInvoker::Execute() { return ShowModal() == wxID_OK ? DialogResult::Ok : DialogResult::Cancel; }

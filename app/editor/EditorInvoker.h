// EditorInvoker: a method body edited in an external program. The dialog starts the editor
// named in the settings on a file and waits until the user says whether to take the changes.
#pragma once

#include <string>
#include <vector>

#include <wx/dialog.h>

#include "platform/DialogResult.h"

// [Editor] "Editor" of the settings file; empty when the key is missing.
std::string ReadExternalEditorSetting();

// The editor's argument vector: the configured command split into words (blanks separate them,
// double or single quotes group them), then the file path as one more argument. No command, or
// "notepad", opens the file with the desktop's handler. Nothing passes through a shell.
std::vector<std::string> BuildEditorCommand(const std::string& editor, const std::string& path);

// Starts the editor on path without waiting for it. When it cannot be started, a box says
// "Editor could not be started" with the editor command as caption; so it does, later, when the
// desktop's opener ends with a failure. Answers whether it started.
bool StartExternalEditor(const std::string& editor, const std::string& path);

class EditorInvoker : public wxDialog {
public:
  static constexpr int kFrameId = 101;
  static constexpr int kTextId = 105;

  // path is made absolute against the current directory ("fpth err" when that fails).
  EditorInvoker(wxWindow* parent, const std::string& path);

  // Runs the dialog modally: Ok when the user pressed OK.
  DialogResult Execute();
  const std::string& GetPath() const { return path_; }

private:
  void OnInitDialog(wxInitDialogEvent& event);

  std::string path_;
};

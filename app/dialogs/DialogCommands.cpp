// Running the dialogs for their commands.
#include "app/dialogs/DialogCommands.h"

#include "app/dialogs/CodeDialogs.h"
#include "app/dialogs/ProjectDialogs.h"

// chosen starts null and is handed to the dialog; it is returned only when the dialog ends with
// OK, so Cancel or closing the dialog always yields null.
DiagramRef* RunDiagramExplorer(wxWindow* owner, DiagramProject& project) {
  DiagramRef* chosen = nullptr;
  TDiagramExplorerDialog dialog(owner, project, chosen);
  return dialog.ShowModal() == wxID_OK ? chosen : nullptr;
}

bool RunCategorySelector(wxWindow* owner, std::string& code) {
  // The dialog edits a copy, so the caller's code changes only when the dialog ends with OK.
  std::string chosen = code;
  TStereotypeSelectorDialog dialog(owner, chosen);
  if (dialog.ShowModal() != wxID_OK) return false;
  code = chosen;
  return true;
}

void RunBuildImportSpec(wxWindow* owner, const std::string& specFile) {
  BuildImpDlg dialog(owner, specFile);
  dialog.ShowModal();
}

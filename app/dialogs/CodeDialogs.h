// The dialogs of the code commands: BuildImpDlg (appends import-specification lines) and the
// compile and run options dialog, with the object the compile and run options run it through.
#pragma once

#include <string>

#include "app/dialogs/DialogBases.h"
#include "app/dialogs/model/ImportSpecBuilder.h"
#include "codegen/run/CompileRunOptionsDialog.h"

class BuildImpDlg : public DialogWithHelpBut {
public:
  static constexpr int kResourceId = 4907;
  // Control ids; the header and source extensions (and their labels) are there but hidden.
  static constexpr int kIdHeaderExtension = 101, kIdSourceExtension = 102, kIdSourceDir = 103, kIdDestinationDir = 104,
                       kIdAdd = 105, kIdLibrary = 106, kIdPersistent = 107, kIdSpecFile = 109, kIdHeaderLabel = 1001,
                       kIdSourceLabel = 1002;

  BuildImpDlg(wxWindow* parent, const std::string& specFile);

  // "Add Import Filenames": appends the lines and tells the user what happened.
  ImportSpecResult AddImportFilenames();
  // The request the controls make; the source directory is resolved against the open project.
  ImportSpecRequest MakeRequest() const;

private:
  std::string specFile_;
};

class CompileRunOptionsDlg : public DialogWithHelpBut {
public:
  static constexpr int kResourceId = 4008;
  // Control ids.
  static constexpr int kIdJdk10 = 110, kIdJdk11 = 111, kIdJdk12 = 101, kIdJdk13 = 107, kIdOptimize = 102,
                       kIdDebug = 103, kIdCompileCommand = 104, kIdRunCommand = 105, kIdNote = 109,
                       kIdExecuteInParent = 112, kIdPromptBeforeClosing = 113, kIdRedirectOutput = 114;

  CompileRunOptionsDlg(wxWindow* parent, CompileRunOptionsTransfer& transfer);

protected:
  void LoadControls() override;
  bool StoreControls() override;

private:
  CompileRunOptionsTransfer& transfer_;
};

class AppCompileRunOptionsDialog : public CompileRunOptionsDialog {
public:
  DialogResult Run(wxWindow* parent, CompileRunOptionsTransfer& transfer) override;
};

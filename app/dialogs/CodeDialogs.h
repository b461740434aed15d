// The dialogs of the code commands: BuildImpDlg (appends import-specification lines) and the
// compile and run options dialog, with the object the compile and run options run it through.
#pragma once

#include <string>

#include "app/dialogs/DialogBases.h"
#include "app/dialogs/model/ImportSpecBuilder.h"
#include "codegen/run/CompileRunOptionsDialog.h"

class BuildImpDlg : public DialogWithHelpBut {
public:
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

// The installed compile and run options dialog.
#include "codegen/run/CompileRunOptionsDialog.h"

namespace {
CompileRunOptionsDialog* installedDialog = nullptr;
}

CompileRunOptionsDialog* SetCompileRunOptionsDialog(CompileRunOptionsDialog* dialog) {
  CompileRunOptionsDialog* previous = installedDialog;
  installedDialog = dialog;
  return previous;
}

CompileRunOptionsDialog* GetCompileRunOptionsDialog() { return installedDialog; }

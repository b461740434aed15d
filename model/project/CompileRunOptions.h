// A project's compile and run options as the model sees them: the code writers make them
// (ProjectCodeServices::MakeRunOptions) and the program reaches them through this interface.
#pragma once

#include "platform/DialogResult.h"

class wxWindow;

class CompileRunOptions {
public:
  virtual ~CompileRunOptions() = default;
  // The options dialog; on Ok the options are updated.
  virtual DialogResult EditOptions(wxWindow* parent) = 0;
  virtual void Compile() = 0;
  virtual void Run() = 0;
};

// A project's compile and run options as the model sees them: the code writers make them
// (ProjectCodeServices::MakeRunOptions) and the program reaches them through this interface.
#pragma once

class wxWindow;

class CompileRunOptions {
public:
  virtual ~CompileRunOptions() = default;
  // The options dialog; true when OK was pressed (the options are then updated).
  virtual bool EditOptions(wxWindow* parent) = 0;
  virtual void Compile() = 0;
  virtual void Run() = 0;
};

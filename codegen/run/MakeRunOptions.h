// MakeRunOptions: a project's compile and run settings, which start the console runner tolvex.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "model/project/CompileRunOptions.h"
#include "zeps/Pobject.h"

class wxWindow;

class MakeRunOptions : public Pobject, public CompileRunOptions {
public:
  static constexpr int16_t kClassId = 1166;
  // The magic of a project file; any other stream is an older diagram file.
  static constexpr uint32_t kProjectMagic = 0x00D0DEF1;
  // Diagram-file versions from which the later fields are stored.
  static constexpr int16_t kVersionExecuteInParent = 536;
  static constexpr int16_t kVersionPromptBeforeClosing = 537;
  static constexpr int16_t kVersionRedirectOutput = 544;

  // A new project's options: commands from [Options] "compile" and "run" of the settings file.
  MakeRunOptions();
  // For reading from a stream: every field is filled by Read.
  explicit MakeRunOptions(ObjInputStream*) {}
  ~MakeRunOptions() override = default;

  int16_t GetClassId() const override { return kClassId; }
  const char* GetClassName() const override { return "MakeRunOptions"; }
  void Write(ObjOutputStream& out) override;
  Pobject* Read(ObjInputStream& in) override;

  // Starts tolvex beside this program on the command text without waiting for it.
  virtual void Launch(const std::string& commandText);
  void Compile() override;
  void Run() override;
  // The options dialog; true when OK was pressed (the fields are then updated).
  DialogResult EditOptions(wxWindow* parent) override;
  virtual bool IsSame(const Pobject* other) const { return other == this; }

  // The command texts Compile and Run hand to Launch.
  std::string GetCompileCommandLine() const;
  std::string GetRunCommandLine() const;
  // The arguments tolvex is started with for a command text.
  std::vector<std::string> GetRunnerArguments(const std::string& commandText) const;
  // What the user is told when a command text runs without a terminal window: the command and
  // the full path of its output file.
  std::string NoTerminalText(const std::string& commandText) const;

  int16_t GetJdkLevel() const { return jdkLevel_; }
  void SetJdkLevel(int16_t level) { jdkLevel_ = level; }
  bool GetOptimize() const { return optimize_ != 0; }
  void SetOptimize(bool on) { optimize_ = on ? 1 : 0; }
  int16_t GetReserved() const { return reserved_; }
  bool GetExecuteInParent() const { return executeInParent_; }
  void SetExecuteInParent(bool on) { executeInParent_ = on; }
  const std::string& GetCompileCommand() const { return compileCommand_; }
  void SetCompileCommand(const std::string& command) { compileCommand_ = command; }
  const std::string& GetRunCommand() const { return runCommand_; }
  void SetRunCommand(const std::string& command) { runCommand_ = command; }
  bool GetPromptBeforeClosing() const { return promptBeforeClosing_; }
  void SetPromptBeforeClosing(bool on) { promptBeforeClosing_ = on; }
  bool GetRedirectOutput() const { return redirectOutput_; }
  void SetRedirectOutput(bool on) { redirectOutput_ = on; }

private:
  int16_t jdkLevel_ = 4;
  int16_t optimize_ = 0;
  int16_t reserved_ = 0;
  bool executeInParent_ = true;
  std::string compileCommand_;
  std::string runCommand_;
  bool promptBeforeClosing_ = true;
  bool redirectOutput_ = false;
};

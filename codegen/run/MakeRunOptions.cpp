// MakeRunOptions: a project's compile and run settings, which start the console runner tolvex.
#include "codegen/run/MakeRunOptions.h"

#include <unistd.h>

#include <filesystem>
#include <system_error>

#include "codegen/run/CompileRunOptionsDialog.h"
#include "codegen/run/RunnerLaunch.h"
#include "model/util/System.h"
#include "platform/MessageBox.h"
#include "platform/Process.h"
#include "platform/Profile.h"
#include "platform/SystemPaths.h"
#include "zeps/ObjInputStream.h"
#include "zeps/ObjOutputStream.h"

namespace {

// Commands are kept whole: nothing down the line has a fixed-size buffer for them.
constexpr std::size_t kWholeValue = std::string::npos;

const char* const kLaunchFailed = "Failed to launch tolvex.exe to invoke command. Please Contact Kavrel Software.";

// The level-5 report: the "Warning" box with an exclamation icon.
void ReportLaunchFailure() { ShowMessageBox(kLaunchFailed, "Warning", MbIcon::Exclamation); }

std::string ReadOption(const char* key, const char* def) {
  return GetPrivateProfileString("Options", key, def, kWholeValue, kSettingsFile);
}

}  // namespace

MakeRunOptions::MakeRunOptions()
    : compileCommand_(ReadOption("compile", "ant compile")), runCommand_(ReadOption("run", "ant run")) {}

void MakeRunOptions::Write(ObjOutputStream& out) {
  out << static_cast<uint16_t>(jdkLevel_) << static_cast<uint16_t>(optimize_) << static_cast<uint16_t>(reserved_)
      << executeInParent_;
  out.WriteString(compileCommand_);
  out.WriteString(runCommand_);
  out << promptBeforeClosing_ << redirectOutput_;
}

Pobject* MakeRunOptions::Read(ObjInputStream& in) {
  in >> jdkLevel_ >> optimize_ >> reserved_;
  if (static_cast<uint32_t>(in.GetMagic()) == kProjectMagic) {
    in >> executeInParent_ >> compileCommand_ >> runCommand_ >> promptBeforeClosing_ >> redirectOutput_;
    return this;
  }
  // An older diagram file: the later fields exist only from the version that added them.
  const int16_t version = in.GetVersion();
  executeInParent_ = true;
  if (version >= kVersionExecuteInParent) in >> executeInParent_;
  in >> compileCommand_ >> runCommand_;
  promptBeforeClosing_ = true;
  if (version >= kVersionPromptBeforeClosing) in >> promptBeforeClosing_;
  redirectOutput_ = false;
  if (version >= kVersionRedirectOutput) in >> redirectOutput_;
  return this;
}

std::string MakeRunOptions::GetCompileCommandLine() const {
  // A compile either captures its output or keeps the window open until Enter.
  std::string line = compileCommand_;
  line.append(redirectOutput_ ? " -$f" : " -$w");
  return line;
}

std::string MakeRunOptions::GetRunCommandLine() const {
  std::string line = runCommand_;
  if (promptBeforeClosing_) line.append(" -$w");
  return line;
}

std::vector<std::string> MakeRunOptions::GetRunnerArguments(const std::string& commandText) const {
  std::vector<std::string> args = SplitCommandWords(commandText);
  if (executeInParent_) args.push_back("-$p");
  return args;
}

void MakeRunOptions::Launch(const std::string& commandText) {
  const std::string runner = GetProgramDirectory() + "/" + kRunnerName;
  // A terminal would start and then fail on a missing runner without anyone noticing.
  if (access(runner.c_str(), X_OK) != 0) {
    ReportLaunchFailure();
    return;
  }
  const std::string terminal =
      FindTerminalProgram(GetPrivateProfileString("Options", "terminal", kDefaultTerminal, kWholeValue, kSettingsFile));
  const std::vector<std::string> argv = BuildRunnerArgv(runner, GetRunnerArguments(commandText), terminal);
  if (StartProgram(argv) < 32) {
    ReportLaunchFailure();
    return;
  }
  // Without a terminal the runner has no window: say what runs and where its output goes.
  if (terminal.empty()) ShowMessageBox(NoTerminalText(commandText), "No terminal", MbIcon::Information);
}

std::string MakeRunOptions::NoTerminalText(const std::string& commandText) const {
  std::string command;
  for (const std::string& word : SplitCommandWords(commandText))
    if (word.rfind("-$", 0) != 0) command += (command.empty() ? "" : " ") + word;
  // The runner starts in the current directory and moves to its parent when asked to.
  std::error_code error;
  std::filesystem::path where = std::filesystem::current_path(error);
  if (executeInParent_ && !error) where = where.parent_path();
  const std::string output = (where / kRunnerOutputFile).string();
  return "No terminal program was found, so the command runs without a window:\n\n" + command +
         "\n\nIts output is written to:\n" + output +
         "\n\nTo watch commands in a terminal window, install one (such as xterm) or name yours in the "
         "settings file \"tessary.ini\", section [Options], key \"terminal\".";
}

void MakeRunOptions::Compile() { Launch(GetCompileCommandLine()); }

void MakeRunOptions::Run() { Launch(GetRunCommandLine()); }

DialogResult MakeRunOptions::EditOptions(wxWindow* parent) {
  CompileRunOptionsDialog* dialog = GetCompileRunOptionsDialog();
  if (dialog == nullptr) return DialogResult::Cancel;

  CompileRunOptionsTransfer t;
  t.jdk10 = (jdkLevel_ == 0 || jdkLevel_ == 1) ? 1 : 0;
  t.jdk11 = jdkLevel_ == 2 ? 1 : 0;
  t.jdk12 = jdkLevel_ == 3 ? 1 : 0;
  t.jdk13 = jdkLevel_ == 4 ? 1 : 0;
  t.optimize = optimize_ != 0 ? 1 : 0;
  t.executeInParent = executeInParent_ ? 1 : 0;
  t.promptBeforeClosing = promptBeforeClosing_ ? 1 : 0;
  t.redirectOutput = redirectOutput_ ? 1 : 0;
  t.compileCommand = compileCommand_;
  t.runCommand = runCommand_;
  if (!Confirmed(dialog->Run(parent, t))) return DialogResult::Cancel;

  optimize_ = t.optimize != 0 ? 1 : 0;
  executeInParent_ = t.executeInParent != 0;
  promptBeforeClosing_ = t.promptBeforeClosing != 0;
  redirectOutput_ = t.redirectOutput != 0;
  if (t.jdk10 != 0) {
    jdkLevel_ = 0;
  } else if (t.jdk11 != 0) {
    jdkLevel_ = 2;
  } else if (t.jdk12 != 0) {
    jdkLevel_ = 3;
  } else if (t.jdk13 != 0) {
    jdkLevel_ = 4;
  }
  compileCommand_ = t.compileCommand;
  runCommand_ = t.runCommand;
  return DialogResult::Ok;
}

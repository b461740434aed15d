// MakeRunOptions: settings defaults, command lines, the record with its version gates, the
// options dialog's transfer, and the start of tolvex through a stub terminal.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <thread>

#include "codegen/CodegenFactory.h"
#include "codegen/seams/CodegenServices.h"
#include "codegen/run/CompileRunOptionsDialog.h"
#include "codegen/run/MakeRunOptions.h"
#include "codegen/run/RunnerLaunch.h"
#include "platform/MessageBox.h"
#include "platform/SystemPaths.h"
#include "zeps/ObjInputStream.h"
#include "zeps/ObjOutputStream.h"
#include "zeps/ZepsException.h"
#include "support/TestTime.h"

namespace fs = std::filesystem;

namespace {

// Magic for records read within a diagram file; unlike MakeRunOptions::kProjectMagic, records
// under it follow version gates in the tests below.
constexpr uint32_t kDiagramMagic = 0x7ABBFAB0;

// Single spaces between words and none at either end; an empty list gives an empty string.
std::string Join(const std::vector<std::string>& words) {
  std::string s;
  for (const std::string& w : words) {
    if (!s.empty()) s += ' ';
    s += w;
  }
  return s;
}

// Reads the whole file in binary mode; a missing file reads as empty.
std::string ReadFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// Each test gets its own settings directory.
class RunOptionsTest : public ::testing::Test {
protected:
  void SetUp() override {
    // mkdtemp replaces XXXXXX with a unique suffix and creates the directory, so each test has its
    // own settings.
    char tmpl[] = "/tmp/runopts_test_XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir = tmpl;
    const char* old = std::getenv("TESSARY_CONFIG_DIR");
    if (old != nullptr) oldConfig = old;
    // Kept apart from oldConfig so a variable that was unset is unset again, not set to empty.
    hadConfig = old != nullptr;
    setenv("TESSARY_CONFIG_DIR", dir.c_str(), 1);
    RegisterCodegenClasses();
  }
  void TearDown() override {
    if (hadConfig) {
      setenv("TESSARY_CONFIG_DIR", oldConfig.c_str(), 1);
    } else {
      unsetenv("TESSARY_CONFIG_DIR");
    }
    // Removes the directory and everything the test wrote in it.
    fs::remove_all(dir);
  }
  // Replaces any earlier tessary.ini; the temporary stream is flushed and closed at the end of the
  // statement.
  void WriteIni(const std::string& text) { std::ofstream(dir / "tessary.ini") << text; }

  fs::path dir;
  std::string oldConfig;
  bool hadConfig = false;
};

TEST_F(RunOptionsTest, NewOptionsTakeTheirCommandsFromTheSettings) {
  MakeRunOptions plain;
  // Defaults with no tessary.ini present.
  EXPECT_EQ(plain.GetJdkLevel(), 4);
  EXPECT_FALSE(plain.GetOptimize());
  EXPECT_EQ(plain.GetReserved(), 0);
  EXPECT_TRUE(plain.GetExecuteInParent());
  EXPECT_TRUE(plain.GetPromptBeforeClosing());
  EXPECT_FALSE(plain.GetRedirectOutput());
  EXPECT_EQ(plain.GetCompileCommand(), "ant compile");
  EXPECT_EQ(plain.GetRunCommand(), "ant run");

  // Keys compare without case; a long value is kept whole.
  const std::string longRun = "java -cp " + std::string(600, 'c') + " Main";
  // COMPILE and Run differ in case from each other, and the 600-character value must come back
  // whole.
  WriteIni("[options]\nCOMPILE=mvn -q compile\nRun=" + longRun + "\n");
  MakeRunOptions fromIni;
  EXPECT_EQ(fromIni.GetCompileCommand(), "mvn -q compile");
  EXPECT_EQ(fromIni.GetRunCommand(), longRun);
}

TEST_F(RunOptionsTest, CommandLinesForEveryFlagCombination) {
  struct Case {
    bool redirect, prompt, parent;
    const char* compile;
    const char* run;
  };
  // Read off the cases: compile ends in -$f when output is redirected and -$w otherwise, run gets
  // -$w only when prompting before closing, and both get -$p when executing in the parent;
  // redirect on, prompt off, parent off gives "ant compile -$f" and a bare "ant run".
  const Case cases[] = {
      {false, true, true, "ant compile -$w -$p", "ant run -$w -$p"},
      {true, true, true, "ant compile -$f -$p", "ant run -$w -$p"},
      {false, false, true, "ant compile -$w -$p", "ant run -$p"},
      {true, false, false, "ant compile -$f", "ant run"},
      {false, true, false, "ant compile -$w", "ant run -$w"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.compile);
    MakeRunOptions o;
    o.SetRedirectOutput(c.redirect);
    o.SetPromptBeforeClosing(c.prompt);
    o.SetExecuteInParent(c.parent);
    EXPECT_EQ(Join(o.GetRunnerArguments(o.GetCompileCommandLine())), c.compile);
    EXPECT_EQ(Join(o.GetRunnerArguments(o.GetRunCommandLine())), c.run);
  }
  MakeRunOptions o;
  // The command line carries only -$w or -$f; -$p comes only through GetRunnerArguments, though
  // executing in the parent is on by default.
  EXPECT_EQ(o.GetCompileCommandLine(), "ant compile -$w");
  o.SetRedirectOutput(true);
  EXPECT_EQ(o.GetCompileCommandLine(), "ant compile -$f");
}

TEST(RunnerLaunch, SplitsWordsOutsideQuotesAndKeepsTheQuotes) {
  // Runs of spaces and tabs separate words; quoted parts keep their spaces and quote marks, $ and
  // * stay unexpanded, and an empty line gives no words.
  EXPECT_EQ(SplitCommandWords("  ant   compile\t-Dx=1 "), (std::vector<std::string>{"ant", "compile", "-Dx=1"}));
  EXPECT_EQ(SplitCommandWords("javac -d \"out  dir\" 'a b'.java $HOME/*.java"),
            (std::vector<std::string>{"javac", "-d", "\"out  dir\"", "'a b'.java", "$HOME/*.java"}));
  EXPECT_EQ(SplitCommandWords(""), std::vector<std::string>{});
}

TEST(RunnerLaunch, WithoutATerminalOutputGoesToTheFileAndNothingWaits) {
  const std::vector<std::string> args{"ant", "run", "-$w", "-$p"};
  // With a terminal, it gets -e, then the runner and the arguments unchanged.
  EXPECT_EQ(BuildRunnerArgv("/opt/t/tolvex", args, "xterm"),
            (std::vector<std::string>{"xterm", "-e", "/opt/t/tolvex", "ant", "run", "-$w", "-$p"}));
  // Without one, -$w is dropped and -$f appended last; an -$f already present is not added again.
  EXPECT_EQ(BuildRunnerArgv("/opt/t/tolvex", args, ""),
            (std::vector<std::string>{"/opt/t/tolvex", "ant", "run", "-$p", "-$f"}));
  EXPECT_EQ(BuildRunnerArgv("/opt/t/tolvex", {"ant", "-$f", "-$w"}, ""),
            (std::vector<std::string>{"/opt/t/tolvex", "ant", "-$f"}));
}

// Object streams in both forms.
class RecordTest : public RunOptionsTest, public ::testing::WithParamInterface<bool> {
protected:
  std::string WriteRoot(Pobject* root, uint32_t magic, int16_t version) {
    // GetParam picks the form, true for text and false for binary; raw is kept because the buffer
    // moves into the stream, and its contents are read after WriteObject.
    auto buffer = std::make_unique<BufferOutputStream>(GetParam());
    BufferOutputStream* raw = buffer.get();
    ObjOutputStream out(std::move(buffer), magic,
                        std::make_unique<VersionManager>(ObjInputStream::kDefaultVersionKey, version));
    out.WriteObject(root);
    return raw->Contents();
  }
  // An object that is not a MakeRunOptions is deleted and null returned, with the EXPECT marking
  // the failure.
  std::unique_ptr<MakeRunOptions> ReadRoot(const std::string& bytes, uint32_t magic) {
    ObjInputStream in(std::make_unique<MemoryInputStream>(bytes, GetParam()), magic);
    Pobject* object = in.ReadObject();
    auto* options = dynamic_cast<MakeRunOptions*>(object);
    EXPECT_NE(options, nullptr);
    if (options == nullptr) delete object;
    return std::unique_ptr<MakeRunOptions>(options);
  }
};

// Writes a MakeRunOptions record in the layout of an older diagram-file version.
class OldRecord : public Pobject {
public:
  explicit OldRecord(int16_t version) : version_(version) {}
  int16_t GetClassId() const override { return MakeRunOptions::kClassId; }
  const char* GetClassName() const override { return "MakeRunOptions"; }
  void Write(ObjOutputStream& out) override {
    // The three 16-bit values come back as JDK level 2, optimize on and reserved 9; next come the
    // parent flag from version 536, both commands, the prompt flag from 537 and the redirect flag
    // from 544.
    out << uint16_t{2} << uint16_t{1} << uint16_t{9};
    if (version_ >= 536) out << false;
    out.WriteString(std::string("make all"));
    out.WriteString(std::string("make run"));
    if (version_ >= 537) out << false;
    if (version_ >= 544) out << true;
  }

private:
  int16_t version_;
};

TEST_P(RecordTest, ProjectRecordRoundTripsEveryField) {
  MakeRunOptions o;
  o.SetJdkLevel(2);
  o.SetOptimize(true);
  o.SetExecuteInParent(false);
  o.SetCompileCommand("javac -d \"out dir\" " + std::string(700, 'x'));
  o.SetRunCommand("");
  o.SetPromptBeforeClosing(false);
  o.SetRedirectOutput(true);
  // A project record at version 576, written and read back.
  auto back = ReadRoot(WriteRoot(&o, MakeRunOptions::kProjectMagic, 576), MakeRunOptions::kProjectMagic);
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->GetJdkLevel(), 2);
  EXPECT_TRUE(back->GetOptimize());
  EXPECT_EQ(back->GetReserved(), 0);
  EXPECT_FALSE(back->GetExecuteInParent());
  EXPECT_EQ(back->GetCompileCommand(), o.GetCompileCommand());
  EXPECT_EQ(back->GetRunCommand(), "");
  EXPECT_FALSE(back->GetPromptBeforeClosing());
  EXPECT_TRUE(back->GetRedirectOutput());

  // A project record has all eight fields whatever the version in its table.
  back = ReadRoot(WriteRoot(&o, MakeRunOptions::kProjectMagic, 500), MakeRunOptions::kProjectMagic);
  ASSERT_NE(back, nullptr);
  EXPECT_TRUE(back->GetRedirectOutput());
  EXPECT_EQ(back->GetCompileCommand(), o.GetCompileCommand());
}

TEST_P(RecordTest, DiagramRecordFollowsTheVersionGates) {
  struct Case {
    int16_t version;
    bool parent, prompt, redirect;
  };
  // The record's stored values are the opposite of the defaults, so each gate shows.
  const Case cases[] = {
      {535, true, true, false},   {536, false, true, false}, {537, false, false, false},
      {543, false, false, false}, {544, false, false, true}, {576, false, false, true},
  };
  // Traced: version 536 reads the stored parent flag as false but, having no prompt or redirect
  // field, keeps their defaults true and false; 544 is the first to read redirect as true.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.version);
    OldRecord old(c.version);
    auto back = ReadRoot(WriteRoot(&old, kDiagramMagic, c.version), kDiagramMagic);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->GetJdkLevel(), 2);
    EXPECT_TRUE(back->GetOptimize());
    EXPECT_EQ(back->GetReserved(), 9);
    EXPECT_EQ(back->GetExecuteInParent(), c.parent);
    EXPECT_EQ(back->GetCompileCommand(), "make all");
    EXPECT_EQ(back->GetRunCommand(), "make run");
    EXPECT_EQ(back->GetPromptBeforeClosing(), c.prompt);
    EXPECT_EQ(back->GetRedirectOutput(), c.redirect);
  }
}

TEST_P(RecordTest, TruncatedRecordThrows) {
  MakeRunOptions o;
  std::string bytes = WriteRoot(&o, MakeRunOptions::kProjectMagic, 576);
  // Cut inside the compile command.
  std::size_t cut = bytes.find("ant compile");
  ASSERT_NE(cut, std::string::npos);
  // Keeps only "ant " of the compile command, so reading runs out of data inside that string in
  // both forms.
  bytes.resize(cut + 4);
  ObjInputStream in(std::make_unique<MemoryInputStream>(bytes, GetParam()), MakeRunOptions::kProjectMagic);
  bool threw = false;
  try {
    // delete runs only if ReadObject returns; a throw skips it.
    delete in.ReadObject();
  } catch (const ZepsException&) {
    threw = true;  // the stream frees what it made
  }
  EXPECT_TRUE(threw);
}

// Runs each RecordTest in both forms, named Binary for false and Text for true.
INSTANTIATE_TEST_SUITE_P(Forms, RecordTest, ::testing::Values(false, true),
                         [](const auto& paramInfo) { return paramInfo.param ? "Text" : "Binary"; });

// Plays the user: records what the dialog was loaded with and changes it as told.
class FakeDialog : public CompileRunOptionsDialog {
public:
  // Becomes the runOptionsDialog through scoped_, so EditOptions reaches it while it lives.
  FakeDialog() { scoped_->runOptionsDialog = this; }
  // Copies what it was given into shown, applies edit if set, and answers Ok or Cancel by ok.
  DialogResult Run(wxWindow*, CompileRunOptionsTransfer& t) override {
    shown = t;
    if (edit) edit(t);
    return ok ? DialogResult::Ok : DialogResult::Cancel;
  }
  std::function<void(CompileRunOptionsTransfer&)> edit;
  bool ok = true;
  CompileRunOptionsTransfer shown;

private:
  ScopedCodegenServices scoped_;
};

TEST_F(RunOptionsTest, DialogShowsTheFieldsAndStoresThemBackOnOk) {
  struct Case {
    int16_t level;
    uint16_t radios[4];
    int16_t savedWhenUnchanged;
  };
  // Levels 0 and 1 both show the first radio, so 1 comes back as 0; 2 to 4 show the second to
  // fourth; 7 shows none and, with no radio set, stays 7.
  const Case cases[] = {
      {0, {1, 0, 0, 0}, 0}, {1, {1, 0, 0, 0}, 0}, {2, {0, 1, 0, 0}, 2},
      {3, {0, 0, 1, 0}, 3}, {4, {0, 0, 0, 1}, 4}, {7, {0, 0, 0, 0}, 7},
  };
  FakeDialog dialog;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    MakeRunOptions o;
    o.SetJdkLevel(c.level);
    // With no edit, what is stored is only what the loaded radios map back to.
    ASSERT_EQ(o.EditOptions(nullptr), DialogResult::Ok);
    const uint16_t shown[4] = {dialog.shown.jdk10, dialog.shown.jdk11, dialog.shown.jdk12, dialog.shown.jdk13};
    EXPECT_TRUE(std::equal(shown, shown + 4, c.radios));
    EXPECT_EQ(o.GetJdkLevel(), c.savedWhenUnchanged);
  }

  MakeRunOptions o;
  const std::string longCommand = "ant -f " + std::string(300, 'b') + " compile";
  o.SetCompileCommand(longCommand);
  // Moving the radio from jdk13 to jdk11 stores level 2; every flag flips and the run command
  // changes, while the long compile command is left alone.
  dialog.edit = [](CompileRunOptionsTransfer& t) {
    t.jdk13 = 0;
    t.jdk11 = 1;
    t.optimize = 1;
    t.executeInParent = 0;
    t.promptBeforeClosing = 0;
    t.redirectOutput = 1;
    t.runCommand = "mvn exec:java";
  };
  ASSERT_EQ(o.EditOptions(nullptr), DialogResult::Ok);
  // The dialog was loaded with the defaults and the 300-character command whole.
  EXPECT_EQ(dialog.shown.executeInParent, 1);
  EXPECT_EQ(dialog.shown.promptBeforeClosing, 1);
  EXPECT_EQ(dialog.shown.redirectOutput, 0);
  EXPECT_EQ(dialog.shown.compileCommand, longCommand);
  EXPECT_EQ(o.GetJdkLevel(), 2);
  EXPECT_TRUE(o.GetOptimize());
  EXPECT_FALSE(o.GetExecuteInParent());
  EXPECT_FALSE(o.GetPromptBeforeClosing());
  EXPECT_TRUE(o.GetRedirectOutput());
  EXPECT_EQ(o.GetCompileCommand(), longCommand);
  EXPECT_EQ(o.GetRunCommand(), "mvn exec:java");
}

TEST_F(RunOptionsTest, CancelOrNoDialogChangesNothing) {
  MakeRunOptions o;
  // Before any FakeDialog exists, EditOptions answers Cancel.
  EXPECT_EQ(o.EditOptions(nullptr), DialogResult::Cancel) << "no dialog installed";
  FakeDialog dialog;
  // This dialog edits every field but answers Cancel, so none of the edits may reach the options.
  dialog.ok = false;
  dialog.edit = [](CompileRunOptionsTransfer& t) {
    t.jdk13 = 0;
    t.jdk10 = 1;
    t.optimize = 1;
    t.executeInParent = 0;
    t.compileCommand = "changed";
  };
  EXPECT_EQ(o.EditOptions(nullptr), DialogResult::Cancel);
  EXPECT_EQ(o.GetJdkLevel(), 4);
  EXPECT_FALSE(o.GetOptimize());
  EXPECT_TRUE(o.GetExecuteInParent());
  EXPECT_EQ(o.GetCompileCommand(), "ant compile");
}

TEST_F(RunOptionsTest, LaunchPassesTheArgumentsUnexpandedToTheTerminal) {
  // The runner program sits beside the test binary.
  const std::string runner = GetProgramDirectory() + "/" + kRunnerName;
  ASSERT_TRUE(fs::exists(runner)) << "tolvex is built beside the tests";
  const fs::path log = dir / "terminal.log";
  // Its path has a space, so it must reach the launch as one word.
  const fs::path stub = dir / "stub terminal";
  // Each argument goes on its own line into a .part file that is then renamed, so the log appears
  // only when complete.
  std::ofstream(stub) << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"" << log.string()
                      << ".part\"\nmv \"" << log.string() << ".part\" \"" << log.string() << "\"\n";
  fs::permissions(stub, fs::perms::owner_all);
  WriteIni("[Options]\nterminal=" + stub.string() + "\ncompile=javac -d \"out dir\" $HOME/*.java\n");

  MessageBoxRecorder boxes;
  MakeRunOptions o;
  o.Compile();
  // Polls every 50 ms for up to 5 seconds.
  test_time::WaitUntil([&log] { return fs::exists(log); }, std::chrono::seconds(5),
                       [] { std::this_thread::sleep_for(std::chrono::milliseconds(50)); });
  // The terminal gets -e, the runner, the compile words with quotes kept, then -$w and -$p, and no
  // message box appears.
  EXPECT_EQ(ReadFile(log), "-e\n" + runner + "\njavac\n-d\n\"out dir\"\n$HOME/*.java\n-$w\n-$p\n");
  EXPECT_EQ(boxes.Count(), 0u);
}

// Without any terminal program the runner works without a window: the user is told what runs
// and where its output goes, and the output is there.
TEST_F(RunOptionsTest, WithoutATerminalTheUserIsToldWhereTheOutputGoes) {
  const std::string runner = GetProgramDirectory() + "/" + kRunnerName;
  ASSERT_TRUE(fs::exists(runner)) << "tolvex is built beside the tests";
  const fs::path project = dir / "project";
  fs::create_directories(project);
  const fs::path emptyBin = dir / "bin";
  fs::create_directories(emptyBin);
  // The named terminal does not exist, and with PATH set to an empty directory no fallback is
  // found.
  WriteIni("[Options]\nterminal=no-such-terminal\ncompile=echo compiled\n");
  const std::string oldPath = std::getenv("PATH") != nullptr ? std::getenv("PATH") : "";
  const fs::path oldCwd = fs::current_path();
  setenv("PATH", emptyBin.c_str(), 1);      // neither x-terminal-emulator nor xterm
  setenv("TOLVEX_VIEWER", "/bin/true", 1);  // nothing to show the file in
  fs::current_path(project);

  MessageBoxRecorder boxes;
  MakeRunOptions o;
  o.SetRedirectOutput(true);
  o.Compile();
  const fs::path output = dir / "_CommandOutput_.txt";  // the runner moves to the parent
  test_time::WaitUntil([&output] { return fs::exists(output) && fs::file_size(output) > 0; }, std::chrono::seconds(5),
                       [] { std::this_thread::sleep_for(std::chrono::milliseconds(50)); });

  // PATH, TOLVEX_VIEWER and the working directory are put back before the ASSERT, so a failure
  // leaves them unchanged.
  fs::current_path(oldCwd);
  setenv("PATH", oldPath.c_str(), 1);
  unsetenv("TOLVEX_VIEWER");
  // One message, captioned No terminal, naming the command without its -$ flags, the output file
  // and the [Options] section; the file holds the command's output.
  ASSERT_EQ(boxes.Count(), 1u);
  EXPECT_EQ(boxes.Last().caption, "No terminal");
  EXPECT_NE(boxes.Last().text.find("echo compiled"), std::string::npos) << boxes.Last().text;
  EXPECT_EQ(boxes.Last().text.find("-$"), std::string::npos) << boxes.Last().text;
  EXPECT_NE(boxes.Last().text.find(output.string()), std::string::npos) << boxes.Last().text;
  EXPECT_NE(boxes.Last().text.find("[Options]"), std::string::npos);
  EXPECT_EQ(ReadFile(output), "compiled\n");
}

}  // namespace

// The import lets the event loop in by a clock, not at every line read: a long file costs what its
// lines cost to parse, and the window still answers a few tens of times a second. Counted on the
// test's own clock, so that the count does not depend on the machine's speed.
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include "AppHarness.h"
#include "app/ToodApp.h"
#include "app/ToodFrame.h"
#include "app/import/ImportProgressWindow.h"
#include "app/menu/CommandIds.h"
#include "codegen/import/ImportServices.h"
#include "codegen/seams/CodegenServices.h"
#include "platform/MessageBox.h"
#include "support/ProjectFixture.h"

namespace {

// The test's clock: each reading is a tenth of a millisecond after the one before, as on a machine
// that reads a line in that time.
constexpr auto kLineTime = std::chrono::microseconds(100);
// How often the run lets the loop in, and how many messages a turn takes at most.
constexpr auto kTurnInterval = std::chrono::milliseconds(25);
constexpr long kMessagesPerTurn = 20;

long long g_readings = 0;
std::chrono::steady_clock::time_point LineClock() {
  return std::chrono::steady_clock::time_point(std::chrono::hours(1)) + kLineTime * g_readings++;
}

// The program's progress, with a message always waiting for the loop (a source of the toolkit's
// main loop, as the display's are): each one the loop takes is counted, and the next is added at
// the next line.
class CountTurns : public ImportProgress {
public:
  explicit CountTurns(AppImportProgress& real) : real_(real) {}
  ~CountTurns() override {
    using Remove = int (*)(unsigned);
    static const auto remove = reinterpret_cast<Remove>(dlsym(RTLD_DEFAULT, "g_source_remove"));
    if (waiting_ && remove != nullptr) remove(source_);
  }
  void Open() override { real_.Open(); }
  void Close() override { real_.Close(); }
  void ShowFile(const std::string& text) override { real_.ShowFile(text); }
  void ShowLine(long line) override {
    real_.ShowLine(line);
    ++lines;
  }
  void PumpOneMessage() override {
    using Callback = int (*)(void*);
    using AddIdle = unsigned (*)(int, Callback, void*, void*);
    static const auto addIdle = reinterpret_cast<AddIdle>(dlsym(RTLD_DEFAULT, "g_idle_add_full"));
    if (!waiting_ && addIdle != nullptr) {
      waiting_ = true;
      constexpr int kDefaultPriority = 0;  // as the display's messages
      source_ = addIdle(kDefaultPriority, &CountTurns::Taken, this, nullptr);
    }
    real_.PumpOneMessage();
  }
  void FileDone() override { real_.FileDone(); }
  void EnableMainWindow(bool enable) override { real_.EnableMainWindow(enable); }
  bool IsClassDetailsDialogOpen() override { return real_.IsClassDetailsDialogOpen(); }

  long lines = 0, taken = 0;

private:
  static int Taken(void* self) {
    auto* counting = static_cast<CountTurns*>(self);
    ++counting->taken;
    counting->waiting_ = false;
    return 0;  // taken once
  }

  AppImportProgress& real_;
  bool waiting_ = false;
  unsigned source_ = 0;
};

std::string LongClass(int methods) {
  std::string text = "public class Long {\n  int value;\n";
  for (int i = 0; i < methods; ++i)
    text += "  int m" + std::to_string(i) + "(int x) {\n    return x + " + std::to_string(i) + ";\n  }\n";
  return text + "}\n";
}

}  // namespace

// The frame's import command on a file of some thousands of lines: the loop takes messages in
// turns a clock's interval apart, not one per line, and still takes some all through the run.
TEST(ImportPacingTest, ALongFileLetsTheLoopInByTheClockNotAtEveryLine) {
  const std::string dir = MakeTestDirectory("import-pacing");
  const std::string config = dir + "/config", folder = dir + "/work";
  const std::string project = BuildFixtureProject(folder, config, {{"first.qdm", "First", 1}}, "first.qdm");
  std::filesystem::create_directories(folder + "/src");
  std::filesystem::create_directories(folder + "/out");
  std::ofstream(folder + "/src/Long.java") << LongClass(1200);
  std::ofstream(folder + "/run.imp") << "Long " << folder << "/src " << folder << "/out UTO\n";

  ScenarioResult r = RunAppScenario(
      {project}, config,
      [folder](ToodApp& app, Failures& f) {
        ToodFrame* frame = app.GetFrame();
        frame->DialogHooks().chooseImportSpec = [folder](bool save) {
          return save ? std::string() : folder + "/run.imp";
        };
        ImportProgress*& installed = GetCodegenServices().importProgress;
        auto* real = dynamic_cast<AppImportProgress*>(installed);
        SCENARIO_CHECK(f, real != nullptr);
        if (real == nullptr) return;
        CountTurns counted(*real);
        real->SetTurnClock(&LineClock);
        installed = &counted;
        SCENARIO_CHECK(f, frame->Execute(cmd::ImportUsingSpec));
        installed = real;
        real->SetTurnClock(&std::chrono::steady_clock::now);
        // A turn at the first line, then one each interval of the clock, read once per line between
        // turns; a turn takes a message per line until it has taken its share.
        const long linesPerInterval = kTurnInterval / kLineTime;
        const long most = kMessagesPerTurn * (counted.lines / linesPerInterval + 1);
        SCENARIO_CHECK(f, counted.lines > 3000);
        SCENARIO_CHECK(f, counted.taken <= most);
        SCENARIO_CHECK(f, counted.taken >= counted.lines / (linesPerInterval + kMessagesPerTurn) / 2);
        if (!f.empty())
          f.push_back(std::to_string(counted.lines) + " lines, " + std::to_string(counted.taken) +
                      " messages taken, at most " + std::to_string(most) + " expected");
      },
      [] { new MessageBoxRecorder; });  // answers the closing "Generation Complete"
  EXPECT_TRUE(r.finished);
  EXPECT_EQ(r.exitCode, 0) << r.failures;
  EXPECT_EQ(r.failures, "");
  std::filesystem::remove_all(dir);
}

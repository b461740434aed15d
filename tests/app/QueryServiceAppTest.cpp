// The query service of the running program: one copy serves it, a second copy says so and goes
// on without it; and the program itself survives its own exceptions.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <stdexcept>
#include <thread>

#include <wx/timer.h>

#include "AppHarness.h"
#include "app/ToodApp.h"
#include "app/ToodFrame.h"
#include "app/service/OODService.h"
#include "platform/MessageBox.h"
#include "support/ProjectFixture.h"
#include "support/TestTime.h"

extern char** environ;

namespace {

MessageBoxRecorder* g_boxes = nullptr;

void ExpectScenarioPassed(const ScenarioResult& r) {
  EXPECT_TRUE(r.finished);
  EXPECT_EQ(r.exitCode, 0) << r.failures;
  EXPECT_EQ(r.failures, "");
}

bool Shown(const std::string& text) {
  if (!g_boxes) return false;
  for (const MessageBoxRequest& box : g_boxes->Boxes())
    if (box.text.find(text) != std::string::npos) return true;
  return false;
}

// Runs the example client over a script against the socket; answers its transcript. pump runs
// while it waits (the program it talks to may be this one).
std::string Ask(const std::string& dir, const std::string& socket, const std::string& script,
                const std::function<void()>& pump) {
  const std::string in = dir + "/script.txt", out = dir + "/transcript.txt";
  std::ofstream(in) << script;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, in.c_str(), O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  std::string program = QUERY_TEST_CLIENT, path = socket, topic = "file";
  char* argv[] = {program.data(), path.data(), topic.data(), nullptr};
  pid_t pid = 0;
  int rc = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) return "cannot start the client";
  int status = 0;
  test_time::WaitUntil([&] { return ::waitpid(pid, &status, WNOHANG) != 0; }, std::chrono::seconds(10), pump);
  if (::waitpid(pid, &status, WNOHANG) == 0) {
    ::kill(pid, SIGKILL);
    ::waitpid(pid, &status, 0);
  }
  std::stringstream transcript;
  transcript << std::ifstream(out).rdbuf();
  return transcript.str();
}

void Sleep() { std::this_thread::sleep_for(std::chrono::milliseconds(20)); }

}  // namespace

TEST(QueryServiceAppTest, TheFirstCopyKeepsTheServiceAndAKilledCopysSocketIsReplaced) {
  const std::string dir = MakeTestDirectory("two_copies");
  const std::string run = dir + "/run", socket = run + "/tessary/OOD";
  std::filesystem::create_directories(run);
  std::filesystem::create_directories(dir + "/first");
  // The first copy: the real program.
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e)
    if (std::strncmp(*e, "XDG_RUNTIME_DIR=", 16) != 0 && std::strncmp(*e, "TESSARY_CONFIG_DIR=", 19) != 0)
      env.push_back(*e);
  env.push_back("XDG_RUNTIME_DIR=" + run);
  env.push_back("TESSARY_CONFIG_DIR=" + dir + "/first");
  std::vector<char*> envp;
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  std::string program = TESSARY_PROGRAM;
  char* argv[] = {program.data(), nullptr};
  pid_t first = 0;
  ASSERT_EQ(posix_spawn(&first, program.c_str(), nullptr, nullptr, argv, envp.data()), 0);
  std::string answer;
  const auto until = std::chrono::steady_clock::now() + test_time::Scaled(std::chrono::seconds(15));
  while (answer != "model name=Untitled\n" && std::chrono::steady_clock::now() < until) {
    std::this_thread::sleep_for(std::chrono::milliseconds(250));
    answer = Ask(dir, socket, "R model name\n", Sleep);
  }
  ASSERT_EQ(answer, "model name=Untitled\n");

  // A second copy: it reports why it has no service and runs on.
  auto useRun = [run] {
    ::setenv("XDG_RUNTIME_DIR", run.c_str(), 1);
    g_boxes = new MessageBoxRecorder;
  };
  ScenarioResult second = RunAppScenario(
      {}, dir + "/second",
      [](ToodApp& app, Failures& f) {
        SCENARIO_CHECK(f, app.GetQueryService() != nullptr);
        if (app.GetQueryService()) SCENARIO_CHECK(f, app.GetQueryService()->GetStatusText() == "One manager only");
        SCENARIO_CHECK(f, Shown("One manager only"));
        SCENARIO_CHECK(f, app.GetFrame() != nullptr && app.GetFrame()->IsShown());
      },
      useRun);
  ExpectScenarioPassed(second);
  // The first still answers.
  EXPECT_EQ(Ask(dir, socket, "R model name\n", Sleep), "model name=Untitled\n");

  // Killed, the first leaves its socket behind; the next copy replaces it.
  ::kill(first, SIGKILL);
  ::waitpid(first, nullptr, 0);
  EXPECT_TRUE(std::filesystem::exists(socket));
  ScenarioResult third = RunAppScenario(
      {}, dir + "/third",
      [&](ToodApp& app, Failures& f) {
        OODService* service = app.GetQueryService();
        SCENARIO_CHECK(f, service != nullptr && service->GetStatusText() == "ok");
        SCENARIO_CHECK(f, !Shown("One manager only"));
        SCENARIO_CHECK(f, Ask(dir, socket, "R model name\nX model itCategory\n", [] { PumpEvents(20); }) ==
                              "model name=Untitled\nmodel itCategory+\n");
      },
      useRun);
  ExpectScenarioPassed(third);
  std::filesystem::remove_all(dir);
}

TEST(QueryServiceAppTest, AnExceptionInAnEventHandlerIsReportedAndTheProgramGoesOn) {
  const std::string dir = MakeTestDirectory("exception");
  ScenarioResult r = RunAppScenario(
      {}, dir,
      [](ToodApp& app, Failures& f) {
        ToodFrame* frame = app.GetFrame();
        int ticks = 0;
        wxTimer failing(frame, 7001), steady(frame, 7002);
        frame->Bind(
            wxEVT_TIMER, [](wxTimerEvent&) { throw std::runtime_error("the handler broke"); }, 7001);
        frame->Bind(
            wxEVT_TIMER, [&ticks](wxTimerEvent&) { ++ticks; }, 7002);
        failing.StartOnce(20);
        SCENARIO_CHECK(f, PumpUntil([] { return Shown("the handler broke"); }));
        SCENARIO_CHECK(f, g_boxes && g_boxes->Count() == 1);
        // The loop runs on: later events are handled.
        steady.Start(20);
        SCENARIO_CHECK(f, PumpUntil([&ticks] { return ticks > 2; }));
        steady.Stop();
        SCENARIO_CHECK(f, GetMainFrame() == frame);
      },
      [] { g_boxes = new MessageBoxRecorder; });
  ExpectScenarioPassed(r);
  std::filesystem::remove_all(dir);
}

TEST(QueryServiceAppTest, ShutdownWithTheMainWindowStillOpenClosesItAndDoesNotThrow) {
  const std::string dir = MakeTestDirectory("exit_open");
  const std::string config = dir + "/config";
  const std::string project = BuildFixtureProject(dir + "/work", config, {{"first.qdm", "First", 3}}, "first.qdm");
  ScenarioResult r = RunAppScenario({project}, config, [](ToodApp& app, Failures& f) {
    SCENARIO_CHECK(f, app.GetFrame() && app.GetFrame()->HasProject());
    // The loop ended without the window being closed (as after an exception left it): the exit
    // step closes the project and the window while the services they use are still there.
    try {
      app.OnExit();
    } catch (const std::exception& e) {
      f.push_back(std::string("the exit step threw: ") + e.what());
    }
    SCENARIO_CHECK(f, GetMainFrame() == nullptr);
  });
  ExpectScenarioPassed(r);
  std::filesystem::remove_all(dir);
}

// Launches through the desktop's opener, chosen with the user's own keys from the Help menu: an
// opener that fails is reported with what could not be opened once it has ended, one that
// succeeds shows nothing, and the program goes on working while the opener runs.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <wx/timer.h>
#include <wx/uiaction.h>

#include "AppHarness.h"
#include "app/TSplash.h"
#include "app/ToodApp.h"
#include "app/ToodFrame.h"
#include "app/commands/FrameCommandText.h"
#include "app/menu/CommandIds.h"
#include "app/slate/TSlate.h"
#include "platform/MessageBox.h"
#include "support/OnScreen.h"
#include "support/RealPointer.h"
#include "support/TestTime.h"

namespace {

MessageBoxRecorder* g_boxes = nullptr;
std::string g_stubDir;

// The scenario's xdg-open: it waits the seconds in "delay", notes its argument in "ran" and ends
// with the status in "status".
void InstallStubOpener() {
  g_boxes = new MessageBoxRecorder;
  std::ofstream(g_stubDir + "/xdg-open") << "#!/bin/sh\n"
                                         << "sleep \"$(cat '" << g_stubDir << "/delay')\"\n"
                                         << "echo \"$1\" >> '" << g_stubDir << "/ran'\n"
                                         << "exit \"$(cat '" << g_stubDir << "/status')\"\n";
  ::chmod((g_stubDir + "/xdg-open").c_str(), 0755);
  const char* path = std::getenv("PATH");
  ::setenv("PATH", (g_stubDir + ":" + (path ? path : "/usr/bin:/bin")).c_str(), 1);
}

void SetStub(int status, double delaySeconds) {
  std::ofstream(g_stubDir + "/status") << status << "\n";
  std::ofstream(g_stubDir + "/delay") << delaySeconds << "\n";
  std::filesystem::remove(g_stubDir + "/ran");
}

bool StubRan() { return std::filesystem::exists(g_stubDir + "/ran"); }

// Help > Online demonstrations with the keyboard, the pointer resting on the main window.
void ChooseOnlineDemonstrations(ToodFrame& frame) {
  RealPointer mouse;
  mouse.MoveTo(frame.GetSlate(), wxPoint(40, 40));
  wxUIActionSimulator keys;
  keys.Char('h', wxMOD_ALT);
  // The letter is typed once the menu shows, as the user sees it open.
  test_time::WaitUntil([&frame] { return AnyMenuShown(frame.GetMenuBar()); }, std::chrono::seconds(10),
                       [] { PumpPointerEvents(10); });
  keys.Char('d');
}

template <class Done>
bool PumpUntil(Done done, int limitMs) {
  return test_time::WaitUntil(done, std::chrono::milliseconds(limitMs), [] { PumpEvents(20); });
}

TEST(DesktopOpenerTest, AFailingOpenerIsReportedWhenItEndsAndNeverHoldsTheProgram) {
  const std::string dir = MakeTestDirectory("opener");
  g_stubDir = dir + "/bin";
  std::filesystem::create_directories(g_stubDir);
  ScenarioResult r = RunAppScenario(
      {}, dir + "/config",
      [](ToodApp& app, Failures& f) {
        ToodFrame* frame = app.GetFrame();
        if (TSplash* splash = GetCurrentSplash()) splash->CloseSplash();
        frame->Raise();
        PumpEvents(300);
        const std::string page = WebPageAddress(cmd::Demonstrations);

        // No program for the page: the box names the page and the opener's reason.
        SetStub(3, 0);
        ChooseOnlineDemonstrations(*frame);
        SCENARIO_CHECK(f, PumpUntil(StubRan, 10000));
        SCENARIO_CHECK(f, PumpUntil([] { return g_boxes->Count() == 1; }, 5000));
        if (g_boxes->Count() == 1) {
          const MessageBoxRequest& box = g_boxes->Last();
          SCENARIO_CHECK(f, box.caption == "Failed to invoke application");
          SCENARIO_CHECK(f, box.text == "Failed to open:\n'" + page +
                                            "'.\n\nReason:\n'The desktop has no program that opens this document "
                                            "(xdg-open ended with exit status 3).'");
          SCENARIO_CHECK(f, box.icon == MbIcon::Exclamation);
        }

        // An opener that succeeds: nothing to say.
        SetStub(0, 0);
        ChooseOnlineDemonstrations(*frame);
        SCENARIO_CHECK(f, PumpUntil(StubRan, 10000));
        PumpEvents(500);
        SCENARIO_CHECK(f, g_boxes->Count() == 1);

        // An opener that takes a few seconds (two, times the tests' time factor) and then fails:
        // meanwhile the program answers its events; the box comes when the opener has ended.
        const int delay = test_time::ScaledSeconds(2);
        SetStub(4, delay);
        int ticks = 0;
        wxTimer timer;
        timer.Bind(wxEVT_TIMER, [&ticks](wxTimerEvent&) { ++ticks; });
        timer.Start(50);
        const auto chosen = std::chrono::steady_clock::now();
        ChooseOnlineDemonstrations(*frame);
        const int ticksAtChoice = ticks;
        // A program held while the opener runs would see no tick before it ends.
        PumpUntil([&] { return ticks - ticksAtChoice >= 3 || StubRan(); }, 1000 * delay);
        SCENARIO_CHECK(f, ticks - ticksAtChoice >= 3);
        SCENARIO_CHECK(f, !StubRan() && g_boxes->Count() == 1);
        SCENARIO_CHECK(f, PumpUntil(StubRan, 10000 + 1000 * delay));
        SCENARIO_CHECK(f, PumpUntil([] { return g_boxes->Count() == 2; }, 10000));
        timer.Stop();
        SCENARIO_CHECK(f, std::chrono::steady_clock::now() - chosen >= std::chrono::seconds(delay));
        if (g_boxes->Count() == 2)
          SCENARIO_CHECK(f, g_boxes->Last().text.find("(xdg-open ended with exit status 4)") != std::string::npos);
      },
      InstallStubOpener, 90);
  EXPECT_TRUE(r.finished);
  EXPECT_EQ(r.exitCode, 0) << r.failures;
  EXPECT_EQ(r.failures, "");
  std::filesystem::remove_all(dir);
}

}  // namespace

// The main window's furniture on the test display: the docked tool bar and its buttons, the
// splash and About box, the help window, and the query service of the running program.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include <wx/html/helpctrl.h>
#include <wx/html/helpfrm.h>
#include <wx/html/helpwnd.h>
#include <wx/html/htmlwin.h>

#include "AppHarness.h"
#include "app/HtmlHelpViewer.h"
#include "app/OODToolBar.h"
#include "app/TSplash.h"
#include "app/menu/CommandIds.h"

#include <wx/uiaction.h>
#include <wx/weakref.h>
#include "app/ToodApp.h"
#include "app/ToodFrame.h"
#include "app/service/OODService.h"
#include "app/slate/TSlate.h"
#include "platform/PlatformServices.h"
#include "platform/SystemPaths.h"
#include "support/TestTime.h"

extern char** environ;

namespace {

// How long this program has run (from /proc: its start in clock ticks since boot, and the uptime).
std::chrono::milliseconds ProgramAge() {
  std::ifstream statFile("/proc/self/stat");
  std::string stat((std::istreambuf_iterator<char>(statFile)), std::istreambuf_iterator<char>());
  std::istringstream fields(stat.substr(stat.rfind(')') + 1));
  std::string field;
  for (int i = 0; i < 20; ++i) fields >> field;  // the start time is the 20th field after the name
  double uptime = 0;
  std::ifstream("/proc/uptime") >> uptime;
  const double started = std::stod(field) / static_cast<double>(sysconf(_SC_CLK_TCK));
  return std::chrono::milliseconds(static_cast<long long>((uptime - started) * 1000));
}

void ExpectScenarioPassed(const ScenarioResult& r) {
  EXPECT_TRUE(r.finished);
  EXPECT_EQ(r.exitCode, 0) << r.failures;
  EXPECT_EQ(r.failures, "");
}

}  // namespace

TEST(FurnitureTest, TheToolBarShowsItsButtonsInOrderAboveTheSlate) {
  std::string dir = MakeTestDirectory("toolbar");
  ScenarioResult r = RunAppScenario({}, dir, [](ToodApp& app, Failures& f) {
    ToodFrame* frame = app.GetFrame();
    if (TSplash* splash = GetCurrentSplash()) splash->CloseSplash();
    OODToolBar* bar = frame->GetOODToolBar();
    SCENARIO_CHECK(f, bar != nullptr);
    if (!bar) return;
    PumpEvents(300);
    SCENARIO_CHECK(f, bar->IsShownOnScreen());
    SCENARIO_CHECK(f, bar->GetScreenRect().GetBottom() <= frame->GetSlate()->GetScreenRect().GetTop());
    // 0 a divider group (spacer, separator, spacer), -1 the class-name text.
    std::vector<int> seen;
    int lastRight = -1;
    for (size_t i = 0; i < bar->GetToolCount(); ++i) {
      wxAuiToolBarItem* item = bar->FindToolByIndex(static_cast<int>(i));
      if (item->GetId() == OODToolBar::kClassNameToolId) {
        seen.push_back(-1);
        continue;
      }
      switch (item->GetKind()) {
        case wxITEM_SEPARATOR:
          seen.push_back(0);
          break;
        case wxITEM_NORMAL: {
          seen.push_back(item->GetId());
          wxRect rect = bar->GetToolRect(item->GetId());
          SCENARIO_CHECK(f, rect.width >= 24 && rect.height >= 24 && rect.x > lastRight);
          lastRight = rect.GetRight();
          SCENARIO_CHECK(f, item->GetBitmapFor(bar).GetWidth() == 24 && item->GetBitmapFor(bar).GetHeight() == 24);
          // Enabled exactly when the frame's rule enables the command.
          SCENARIO_CHECK(f, bar->GetToolEnabled(item->GetId()) == frame->IsEnabled(item->GetId()));
          break;
        }
        default:
          break;
      }
    }
    std::vector<int> expected;
    for (const ToolBarSlot& slot : OODToolBar::GetLayout())
      expected.push_back(slot.kind == ToolBarSlot::Button ? slot.id : slot.kind == ToolBarSlot::Divider ? 0 : -1);
    SCENARIO_CHECK(f, seen == expected);
    SCENARIO_CHECK(f, bar->GetClassNameText() == "Class Name: none");
    bar->SetClassNameText("Alpha");
    SCENARIO_CHECK(f, bar->GetClassNameText() == "Class Name: Alpha");
  });
  ExpectScenarioPassed(r);
}

TEST(FurnitureTest, TheSplashClosesAfterFourSecondsOrOnSpaceAndTheAboutBoxWaits) {
  std::string dir = MakeTestDirectory("splash");
  ScenarioResult r = RunAppScenario({}, dir, [](ToodApp& app, Failures& f) {
    ToodFrame* frame = app.GetFrame();
    // The start-up splash is on show and waits four seconds to close by itself.
    // On a loaded machine the scenario may begin four seconds or more after the start, when the
    // splash has rightly closed by itself already.
    TSplash* startup = GetCurrentSplash();
    if (ProgramAge() < std::chrono::milliseconds(TSplash::kAutoCloseMs)) {
      SCENARIO_CHECK(f, startup != nullptr && startup->IsAutoClose() && startup->IsShown());
      if (startup) SCENARIO_CHECK(f, startup->GetAutoCloseMs() == 4000 && startup->IsWaitingToClose());
    }
    if (startup) startup->CloseSplash();

    // The clock decides, not the timer: a tick a millisecond early leaves the box up and waiting.
    const auto start = std::chrono::steady_clock::now();
    auto now = start;
    const SplashTiming fake{4000, [&now] { return now; }};
    auto tick = [](TSplash* box) {
      wxTimer source(box, TSplash::kTimerId);
      wxTimerEvent event(source);
      box->GetEventHandler()->ProcessEvent(event);
    };
    auto* splash = new TSplash(frame, true, fake);
    splash->Show();
    SCENARIO_CHECK(f, splash->FindWindow(TSplash::kVersionId)->GetLabel() == "Tessary Ver 7.5.1.0");
    now = start + std::chrono::milliseconds(3999);
    tick(splash);
    SCENARIO_CHECK(f, GetCurrentSplash() == splash && splash->IsWaitingToClose());
    now = start + std::chrono::milliseconds(4000);
    tick(splash);
    SCENARIO_CHECK(f, GetCurrentSplash() == nullptr);
    PumpEvents(50);

    // With the real clock and timer a short wait closes it by itself.
    new TSplash(frame, true, SplashTiming{30});
    SCENARIO_CHECK(f, GetCurrentSplash() != nullptr);
    const auto limit = std::chrono::steady_clock::now() + test_time::Scaled(std::chrono::seconds(10));
    while (GetCurrentSplash() != nullptr && std::chrono::steady_clock::now() < limit) PumpEvents(20);
    SCENARIO_CHECK(f, GetCurrentSplash() == nullptr);

    // A box that does not close by itself keeps no timer and ignores one; it closes on Space,
    // pressed in any window.
    auto* about = new TSplash(frame, false, fake);
    about->Show();
    SCENARIO_CHECK(f, !about->IsWaitingToClose());
    now += std::chrono::hours(1);
    tick(about);
    PumpEvents(50);
    SCENARIO_CHECK(f, GetCurrentSplash() == about);
    wxKeyEvent space(wxEVT_KEY_DOWN);
    space.m_keyCode = WXK_SPACE;
    space.SetEventObject(frame->GetSlate());
    frame->GetSlate()->GetEventHandler()->ProcessEvent(space);
    PumpEvents(200);
    SCENARIO_CHECK(f, GetCurrentSplash() == nullptr);

    // A real click anywhere, also beside the box, closes it.
    auto* clicked = new TSplash(frame, false);
    clicked->Show();
    PumpUntil([clicked] { return clicked->IsShownOnScreen(); });
    const wxPoint at = frame->GetSlate()->GetScreenRect().GetTopLeft() + wxPoint(20, 20);
    SCENARIO_CHECK(f, !clicked->GetScreenRect().Contains(at));
    wxUIActionSimulator mouse;
    mouse.MouseMove(at);
    PumpUntil([at] { return wxGetMousePosition() == at; });
    mouse.MouseClick();
    SCENARIO_CHECK(f, PumpUntil([] { return GetCurrentSplash() == nullptr; }));
  });
  ExpectScenarioPassed(r);
}

// A box that has the start-up splash for its owner (the splash is the active window when the
// box opens) outlives the splash's own close: the splash hides at its time and goes only after
// the box has ended, so that the box never has a destroyed owner.
TEST(FurnitureTest, TheSplashClosingUnderAModalBoxLeavesTheBoxItsOwner) {
  std::string dir = MakeTestDirectory("splash-under-box");
  ScenarioResult r = RunAppScenario({}, dir, [](ToodApp& app, Failures& f) {
    if (TSplash* startup = GetCurrentSplash()) startup->CloseSplash();
    PumpEvents(50);
    auto* splash = new TSplash(app.GetFrame(), true, SplashTiming{100});
    splash->Show();
    wxWeakRef<wxWindow> alive(splash);
    {
      wxDialog box(splash, wxID_ANY, "Question");
      // Answered once the splash's time has come under it (or once that is long overdue).
      const auto overdue = std::chrono::steady_clock::now() + test_time::Scaled(std::chrono::seconds(10));
      wxTimer answer;
      answer.Bind(wxEVT_TIMER, [&box, &alive, overdue](wxTimerEvent&) {
        if (box.IsModal() && (!alive || !alive->IsShown() || std::chrono::steady_clock::now() >= overdue))
          box.EndModal(wxID_OK);
      });
      answer.Start(20);
      SCENARIO_CHECK(f, box.ShowModal() == wxID_OK);
    }
    // Under the box the splash's time came: it is off the screen but still the box's owner.
    SCENARIO_CHECK(f, alive && !splash->IsShown() && GetCurrentSplash() == nullptr);
    const auto limit = std::chrono::steady_clock::now() + test_time::Scaled(std::chrono::seconds(10));
    while (alive && std::chrono::steady_clock::now() < limit) PumpEvents(20);
    SCENARIO_CHECK(f, !alive);
  });
  ExpectScenarioPassed(r);
}

// The splash holds the mouse; the slate takes it over (a press on a class that reached the slate
// while the box came up), and the box is closed meanwhile. The toolkit gives the mouse back to the
// box when the slate lets go: the box must still be there then (it was destroyed before, and the
// program crashed at the next release, often at the drag just before Exit).
TEST(FurnitureTest, TheSplashClosedUnderTheSlatesCaptureGoesOnlyOnceTheMouseIsBack) {
  std::string dir = MakeTestDirectory("splashcapture");
  ScenarioResult r = RunAppScenario({}, dir, [](ToodApp& app, Failures& f) {
    ToodFrame* frame = app.GetFrame();
    if (TSplash* splash = GetCurrentSplash()) splash->CloseSplash();
    PumpEvents(200);
    auto* box = new TSplash(frame, true);
    wxWeakRef<TSplash> alive(box);
    box->Show();
    const auto limit = std::chrono::steady_clock::now() + test_time::Scaled(std::chrono::seconds(5));
    while (wxWindow::GetCapture() != box && std::chrono::steady_clock::now() < limit) PumpEvents(20);
    SCENARIO_CHECK(f, wxWindow::GetCapture() == box);
    TSlate* slate = frame->GetSlate();
    slate->CaptureMouse();
    box->CloseSplash();
    PumpEvents(200);
    SCENARIO_CHECK(f, GetCurrentSplash() == nullptr);
    SCENARIO_CHECK(f, alive.get() != nullptr && !alive->IsShown());
    slate->ReleaseMouse();
    PumpEvents(300);
    SCENARIO_CHECK(f, alive.get() == nullptr);
    SCENARIO_CHECK(f, wxWindow::GetCapture() == nullptr);
  });
  ExpectScenarioPassed(r);
}

TEST(FurnitureTest, TheHelpWindowOpensTheContextsPage) {
  std::string dir = MakeTestDirectory("help");
  ScenarioResult r = RunAppScenario({}, dir, [](ToodApp&, Failures& f) {
    if (TSplash* splash = GetCurrentSplash()) splash->CloseSplash();
    HtmlHelpViewer viewer;
    const HelpCall call = *GetHelpMenuCall(cmd::TechnicalSupport);
    SCENARIO_CHECK(f, viewer.Show(GetHelpBookPath(call.file, GetProgramDirectory()), call.command, call.data));
    PumpEvents(300);
    wxHtmlHelpWindow* window = viewer.GetController()->GetHelpWindow();
    SCENARIO_CHECK(f, window != nullptr);
    if (window) SCENARIO_CHECK(f, window->GetHtmlWindow()->GetOpenedPage().EndsWith("context2.html"));
    SCENARIO_CHECK(f, viewer.Show(GetHelpBookPath("TUT.CHM", GetProgramDirectory()), kHelpDisplayTopic, 0));
    PumpEvents(300);
    if (window) SCENARIO_CHECK(f, window->GetHtmlWindow()->GetOpenedPage().EndsWith("tut.html"));
    if (wxHtmlHelpFrame* helpFrame = viewer.GetController()->GetFrame()) helpFrame->Close(true);
    PumpEvents(200);
  });
  ExpectScenarioPassed(r);
}

// The help window the Help menu opens is laid out before it shows, on a bare display and under a
// window manager (which passes the frame through a tiny size while showing it): GTK prints nothing
// on stderr (a tool bar or scroll bar laid out smaller than it can be drawn makes GTK complain).
TEST(FurnitureTest, TheHelpWindowOpensWithoutGtkWarnings) {
  std::string dir = MakeTestDirectory("helpquiet");
  ScenarioResult r = RunAppScenario({}, dir, [&dir](ToodApp& app, Failures& f) {
    if (TSplash* splash = GetCurrentSplash()) splash->CloseSplash();
    PumpEvents(200);
    auto* viewer = dynamic_cast<HtmlHelpViewer*>(GetPlatformServices().helpViewer);
    SCENARIO_CHECK(f, viewer != nullptr);
    if (!viewer) return;
    auto openHelp = [&](const std::string& how) {
      // Everything GTK says while the window opens and changes pages goes to a file.
      const std::string errPath = dir + "/stderr.txt";
      fflush(stderr);
      const int savedErr = dup(2);
      const int errFile = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      dup2(errFile, 2);
      close(errFile);
      for (int id : {cmd::TechnicalSupport, cmd::HelpIndex, cmd::Tutorial}) {
        wxCommandEvent help(wxEVT_MENU, id);
        app.GetFrame()->GetEventHandler()->ProcessEvent(help);
        PumpEvents(600);
      }
      wxHtmlHelpFrame* helpFrame = viewer->GetController() ? viewer->GetController()->GetFrame() : nullptr;
      SCENARIO_CHECK(f, helpFrame != nullptr && helpFrame->IsShownOnScreen());
      if (helpFrame) {
        const wxSize page = helpFrame->GetHelpWindow()->GetHtmlWindow()->GetClientSize();
        if (page.x <= 100 || page.y <= 100) f.push_back(how + ": the help page is laid out too small");
        helpFrame->Close(true);
      }
      PumpEvents(200);
      fflush(stderr);
      dup2(savedErr, 2);
      close(savedErr);
      std::ifstream in(errPath);
      std::stringstream said;
      said << in.rdbuf();
      if (said.str().find("Gtk-") != std::string::npos || said.str().find("GLib") != std::string::npos) {
        f.push_back(how + ": GTK complained while the help window opened:\n" + said.str());
      }
    };
    openHelp("bare display");

    std::string program = "openbox", option = "--sm-disable";
    char* argv[] = {program.data(), option.data(), nullptr};
    pid_t wm = 0;
    SCENARIO_CHECK(f, posix_spawnp(&wm, "openbox", nullptr, nullptr, argv, environ) == 0);
    if (wm <= 0) return;
    PumpEvents(1500);  // the window manager takes over the display
    SCENARIO_CHECK(f, waitpid(wm, nullptr, WNOHANG) == 0);
    openHelp("window manager");
    kill(wm, SIGTERM);
    waitpid(wm, nullptr, 0);
  });
  ExpectScenarioPassed(r);
}

TEST(FurnitureTest, TheRunningProgramAnswersQueriesAboutTheDiagramOnShow) {
  std::string dir = MakeTestDirectory("query");
  ScenarioResult r = RunAppScenario(
      {}, dir,
      [&dir](ToodApp& app, Failures& f) {
        OODService* service = app.GetQueryService();
        SCENARIO_CHECK(f, service != nullptr && service->GetStatusText() == "ok");
        if (!service) return;
        SCENARIO_CHECK(f, service->GetSocketPath() == dir + "/run/tessary/OOD");
        const std::string in = dir + "/script.txt", out = dir + "/transcript.txt";
        std::ofstream(in) << "R model name\nE category itClass\nR class name\nR bogus thing\n";
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 0, in.c_str(), O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        std::string program = QUERY_TEST_CLIENT, socket = service->GetSocketPath(), topic = "file";
        char* argv[] = {program.data(), socket.data(), topic.data(), nullptr};
        pid_t pid = 0;
        SCENARIO_CHECK(f, posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, environ) == 0);
        posix_spawn_file_actions_destroy(&actions);
        int status = 0;
        test_time::WaitUntil([&] { return ::waitpid(pid, &status, WNOHANG) != 0; }, std::chrono::seconds(20),
                             [] { PumpEvents(20); });
        std::stringstream transcript;
        transcript << std::ifstream(out).rdbuf();
        // The placeholder's blank diagram is on show: it has a name and no classes.
        SCENARIO_CHECK(f, transcript.str() == "model name=Untitled\nclass name!\nbogus thing!\n");
      },
      [&dir] {
        std::filesystem::create_directories(dir + "/run");
        ::setenv("XDG_RUNTIME_DIR", (dir + "/run").c_str(), 1);
      });
  ExpectScenarioPassed(r);
}

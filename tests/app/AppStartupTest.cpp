// Start-up and shutdown of the whole program on the test display.
#include <gtest/gtest.h>

#include <filesystem>

#include <wx/clipbrd.h>
#include <wx/dcmemory.h>
#include <wx/image.h>
#include <wx/menu.h>
#include <wx/statusbr.h>
#include <wx/uiaction.h>

#include "AppHarness.h"
#include "app/RecentFiles.h"
#include "app/TSplash.h"
#include "app/ToodApp.h"
#include "app/ToodFrame.h"
#include "app/menu/CommandIds.h"
#include "app/menu/MenuTable.h"
#include "app/slate/TSlate.h"
#include "model/util/Environment.h"
#include "platform/Profile.h"
#include "support/ProjectFixture.h"
#include "support/RealPointer.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>

namespace {

void ExpectScenarioPassed(const ScenarioResult& r) {
  EXPECT_TRUE(r.finished);
  EXPECT_EQ(r.exitCode, 0) << r.failures;
  EXPECT_EQ(r.failures, "");
}

std::string ReadIni(const std::string& dir, const char* section, const char* key, const char* def) {
  return ReadPrivateProfile(dir + "/tessary.ini").GetString(section, key, def, 2000);
}

}  // namespace

TEST(AppStartupTest, StartsWithoutArgumentShowingAnEmptySlateAndClosesCleanly) {
  std::string dir = MakeTestDirectory("noarg");
  ScenarioResult r = RunAppScenario({}, dir, [](ToodApp& app, Failures& f) {
    ToodFrame* frame = app.GetFrame();
    SCENARIO_CHECK(f, frame != nullptr);
    if (!frame) return;
    SCENARIO_CHECK(f, frame->IsShown());
    SCENARIO_CHECK(f, frame->GetTitle() == "Visual Stavemark, Tessary");
    SCENARIO_CHECK(f, app.GetCommandFile().empty());
    SCENARIO_CHECK(f, frame->GetSlate() != nullptr);
    // The placeholder's blank diagram is on show.
    SCENARIO_CHECK(f, frame->GetSlate()->GetIcons() != nullptr && frame->GetSlate()->GetIcons()->empty());
    SCENARIO_CHECK(f, frame->GetStatusBar() != nullptr);
    wxMenuBar* bar = frame->GetMenuBar();
    SCENARIO_CHECK(f, bar != nullptr && bar->GetMenuCount() == 9);
    if (bar) {
      SCENARIO_CHECK(f, bar->GetMenuLabel(0) == "&File");
      SCENARIO_CHECK(f, bar->GetMenuLabel(8) == "&Help");
      // Every command of the table is on the menu bar with its hint.
      for (int id : GetMenuCommandIds()) {
        wxMenuItem* item = bar->FindItem(id);
        SCENARIO_CHECK(f, item != nullptr);
        if (item) SCENARIO_CHECK(f, item->GetHelp() == wxString::FromUTF8(FindMenuCommand(id)->hint));
      }
      // The menus follow the enabling rule: no project command is enabled without a project;
      // the settings commands are.
      frame->DoMenuUpdates();
      for (int id : GetMenuCommandIds()) {
        bool enabled = bar->IsEnabled(id);
        if (FindMenuCommand(id)->rule == EnableRule::Project) SCENARIO_CHECK(f, !enabled);
        SCENARIO_CHECK(f, enabled == frame->IsEnabled(id));
      }
      for (int id : {cmd::EditorSettings, cmd::ConnectionAreaColor, cmd::ClassNameTextColor, cmd::BackgroundColor,
                     cmd::ClassNameSectionColor, cmd::Exit})
        SCENARIO_CHECK(f, bar->IsEnabled(id));
      SCENARIO_CHECK(f, !frame->Execute(cmd::ZoomIn));  // zoom in needs a project
    }
  });
  ExpectScenarioPassed(r);
  // The start is marked in the settings, and the display switches are written at exit.
  EXPECT_EQ(ReadIni(dir, "System", "init", ""), "1");
  EXPECT_EQ(ReadIni(dir, "System", "ShowInheritance", ""), "1");
  std::filesystem::remove_all(dir);
}

TEST(AppStartupTest, LinkDisplayCheckMarksFollowTheSettings) {
  std::string dir = MakeTestDirectory("switches");
  ASSERT_TRUE(UpdatePrivateProfile(dir + "/tessary.ini", [](ProfileFile& p) {
    p.Set("System", "ShowInheritance", "1");
    p.Set("System", "ShowAssociations", "0");
    p.Set("System", "ShowDepends", "0");
    p.Set("System", "init", "0");
  }));
  ScenarioResult r = RunAppScenario({}, dir, [](ToodApp& app, Failures& f) {
    wxMenuBar* bar = app.GetFrame()->GetMenuBar();
    SCENARIO_CHECK(f, bar->IsChecked(cmd::ShowInheritance));
    SCENARIO_CHECK(f, !bar->IsChecked(cmd::ShowAssociations));
    SCENARIO_CHECK(f, !bar->IsChecked(cmd::ShowDependencies));
  });
  ExpectScenarioPassed(r);
  EXPECT_EQ(ReadIni(dir, "System", "init", ""), "1");
  EXPECT_EQ(ReadIni(dir, "System", "ShowAssociations", ""), "0");
  std::filesystem::remove_all(dir);
}

TEST(AppStartupTest, RecentProjectsAreListedShortAndKept) {
  std::string dir = MakeTestDirectory("recent");
  ASSERT_TRUE(UpdatePrivateProfile(dir + "/tessary.ini", [](ProfileFile& p) {
    for (int i = 1; i <= 10; ++i)
      p.Set("Recent File List", "File" + std::to_string(i),
            "/home/someone/projects/number" + std::to_string(i) + "/model.qpj");
  }));
  ScenarioResult r = RunAppScenario({}, dir, [](ToodApp& app, Failures& f) {
    RecentFiles& files = app.GetRecentFiles();
    SCENARIO_CHECK(f, files.GetCount() == 10);
    wxMenuBar* bar = app.GetFrame()->GetMenuBar();
    wxMenuItem* first = bar->FindItem(RecentFiles::kFirstId);
    SCENARIO_CHECK(f, first != nullptr);
    if (first) SCENARIO_CHECK(f, first->GetItemLabel() == "&1 .../projects/number1/model.qpj");
    wxMenuItem* tenth = bar->FindItem(RecentFiles::kFirstId + 9);
    SCENARIO_CHECK(f, tenth != nullptr);
    if (tenth) SCENARIO_CHECK(f, tenth->GetItemLabel() == "&0 ...projects/number10/model.qpj");
    // Each one opens its project through the project controller.
    app.GetFrame()->DoMenuUpdates();
    SCENARIO_CHECK(f, bar->IsEnabled(RecentFiles::kFirstId));
  });
  ExpectScenarioPassed(r);
  EXPECT_EQ(ReadIni(dir, "Recent File List", "File1", ""), "/home/someone/projects/number1/model.qpj");
  EXPECT_EQ(ReadIni(dir, "Recent File List", "File10", ""), "/home/someone/projects/number10/model.qpj");
  std::filesystem::remove_all(dir);
}

TEST(AppStartupTest, SlateFitsTheEmptyDiagramToItsWindow) {
  std::string dir = MakeTestDirectory("fit");
  ScenarioResult r = RunAppScenario({}, dir, [](ToodApp& app, Failures& f) {
    ToodFrame* frame = app.GetFrame();
    TSlate* slate = frame->GetSlate();
    frame->SetSize(900, 700);
    PumpEvents(300);
    slate->FitAll();
    PumpEvents(100);
    wxSize c = slate->GetClientSize();
    SlateView expected;
    expected.SetClientSize(c.x, c.y);
    Rect e = SlateView::DiagramExtent({}, true, false);
    expected.ZoomToRect(e, e);
    SCENARIO_CHECK(f, c.x > 100 && c.y > 100);
    SCENARIO_CHECK(f, slate->View().Scale() == expected.Scale());
    SCENARIO_CHECK(f, slate->GetDiagramExtent(true) == e);
    // A new class goes 300 by 100 units from the centre of what is visible.
    Rect v = slate->GetVisibleLogicalRect();
    Rect n = frame->NewClassIconRect();
    int cx = (v.left + v.right) / 2;
    int cy = (v.top + v.bottom) / 2;
    SCENARIO_CHECK(f, n == (Rect{cx, cy, cx + 300, cy + 100}));
    // Zooming out from the fitted view and in again stays within the limits.
    slate->ZoomOut();
    SCENARIO_CHECK(f, slate->View().Scale() < expected.Scale());
    for (int i = 0; i < 30; ++i) slate->ZoomIn();
    SCENARIO_CHECK(f, slate->View().Scale() <= 1.0f);
    slate->ShowEntireSlate();
    SCENARIO_CHECK(f, slate->View().Scale() < 0.1f);
  });
  ExpectScenarioPassed(r);
  std::filesystem::remove_all(dir);
}

namespace {

// The child's standard error goes to a file, read back at the end of the scenario.
std::string g_stderrFile;
void CaptureStderr() {
  int fd = ::open(g_stderrFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  if (fd >= 0) {
    ::dup2(fd, 2);
    ::close(fd);
  }
}

}  // namespace

// The View menu's switches chosen by the user's keys: each choice turns its switch, and the check
// mark shows the new state (the toolkit turns a chosen item's mark before the command runs).
TEST(AppStartupTest, TheViewSwitchesTurnEachTimeTheUserChoosesThem) {
  std::string dir = MakeTestDirectory("viewswitches");
  std::string config = dir + "/config";
  std::string project = BuildFixtureProject(dir + "/work", config, {{"first.qdm", "First", 2}}, "first.qdm");
  ScenarioResult r = RunAppScenario({project}, config, [](ToodApp& app, Failures& f) {
    ToodFrame* frame = app.GetFrame();
    if (TSplash* splash = GetCurrentSplash()) splash->CloseSplash();
    frame->Raise();
    PumpEvents(300);
    wxMenuBar* bar = frame->GetMenuBar();
    Environment* env = GetEnvironment();
    SCENARIO_CHECK(f, env != nullptr && frame->HasProject());
    if (env == nullptr) return;
    auto choose = [frame](char mnemonic) {
      RealPointer mouse;
      mouse.MoveTo(frame->GetSlate(), wxPoint(40, 40));
      wxUIActionSimulator keys;
      keys.Char('v', wxMOD_ALT);
      PumpPointerEvents(300);
      keys.Char(mnemonic);
      PumpPointerEvents(300);
    };
    const bool associations = env->GetShowAssociations();
    for (bool expected : {!associations, associations}) {
      choose('s');
      SCENARIO_CHECK(f, env->GetShowAssociations() == expected);
      SCENARIO_CHECK(f, bar->IsChecked(cmd::ShowAssociations) == expected);
    }
    const bool phases = frame->GetSlate()->GetShowPhaseIcons();
    for (bool expected : {!phases, phases}) {
      choose('p');
      SCENARIO_CHECK(f, frame->GetSlate()->GetShowPhaseIcons() == expected);
      SCENARIO_CHECK(f, bar->IsChecked(cmd::ShowPhaseIcons) == expected);
    }
  });
  ExpectScenarioPassed(r);
  std::filesystem::remove_all(dir);
}

TEST(AppStartupTest, StartingWithAProjectAndResizingPrintsNoToolkitWarnings) {
  std::string dir = MakeTestDirectory("quiet");
  std::string config = dir + "/config";
  std::string project = BuildFixtureProject(dir + "/work", config, {{"first.qdm", "First", 3}}, "first.qdm");
  g_stderrFile = dir + "/stderr.txt";
  ScenarioResult r = RunAppScenario(
      {project}, config,
      [](ToodApp& app, Failures& f) {
        ToodFrame* frame = app.GetFrame();
        SCENARIO_CHECK(f, frame->HasProject());
        // Down to a window too small for its scroll bars and back.
        frame->Restore();
        for (wxSize size : {wxSize(800, 600), wxSize(200, 150), wxSize(60, 40), wxSize(1, 1), wxSize(1024, 700)}) {
          frame->SetSize(size);
          PumpEvents(150);
        }
        frame->Maximize();
        PumpEvents(200);
        std::fflush(stderr);
        std::ifstream in(g_stderrFile);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (text.find("Gtk-") != std::string::npos || text.find("GLib-") != std::string::npos)
          f.push_back("the toolkit warned:\n" + text);
      },
      CaptureStderr);
  ExpectScenarioPassed(r);
  std::filesystem::remove_all(dir);
}

namespace {

// Text for a selection that says when the selection lets go of it.
class TrackedText : public wxTextDataObject {
public:
  TrackedText(const wxString& text, std::function<void()> onRelease)
      : wxTextDataObject(text), onRelease_(std::move(onRelease)) {}
  ~TrackedText() override { onRelease_(); }

private:
  std::function<void()> onRelease_;
};

}  // namespace

TEST(AppStartupTest, ExitReleasesTheTextHeldForBothSelections) {
  // The inbuilt editor puts whatever is selected in it into the primary selection, copying
  // into the clipboard; text still held there at exit must be released, not left behind.
  std::string dir = MakeTestDirectory("selections");
  ScenarioResult r = RunAppScenario({}, dir, [](ToodApp&, Failures& f) {
    for (bool primary : {true, false}) {
      const std::string note =
          std::string("the text of the ") + (primary ? "primary" : "clipboard") + " selection was not released at exit";
      f.push_back(note);
      wxTheClipboard->UsePrimarySelection(primary);
      SCENARIO_CHECK(f, wxTheClipboard->Open());
      wxTheClipboard->SetData(new TrackedText("selected", [&f, note] { std::erase(f, note); }));
      wxTheClipboard->Close();
    }
    wxTheClipboard->UsePrimarySelection(false);
    PumpEvents(100);
  });
  ExpectScenarioPassed(r);
  std::filesystem::remove_all(dir);
}

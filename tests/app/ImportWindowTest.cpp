// The import in the program: the progress window shows the file and the line while a run goes
// on, its Cancel stops the run after the current file, members made meanwhile start in the last
// phase, and the frame answers the import command.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>

#include <wx/button.h>
#include <wx/timer.h>
#include <wx/toplevel.h>

#include "AppHarness.h"
#include "app/ToodApp.h"
#include "app/ToodFrame.h"
#include "app/import/ImportProgressWindow.h"
#include "app/menu/CommandIds.h"
#include "app/slate/TSlate.h"
#include "codegen/import/SourceImport.h"
#include "model/classmodel/CClass.h"
#include "platform/MessageBox.h"
#include "support/ProjectFixture.h"

// Last: its macros (None, Status) would rename names above.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

MessageBoxRecorder* g_boxes = nullptr;
void InstallRecorder() { g_boxes = new MessageBoxRecorder; }

CClass* FindShown(TSlate& slate, const std::string& name) {
  if (slate.GetIcons())
    for (Icon* icon : *slate.GetIcons())
      if (auto* c = dynamic_cast<CClass*>(icon); c && c->GetNameText() == name) return c;
  return nullptr;
}

// A class of many lines, so that the run lets window messages through for a while.
std::string LongClass(const std::string& name) {
  std::string text = "public class " + name + " {\n  int value;\n";
  for (int i = 0; i < 400; ++i)
    text += "  int m" + std::to_string(i) + "(int x) {\n    // line\n    return x + " + std::to_string(i) + ";\n  }\n";
  return text + "}\n";
}

// Presses Cancel of the progress window once, from inside the run, and notes what it showed.
class CancelDuringRun : public wxTimer {
public:
  void Notify() override {
    ImportProgressWindow* window = nullptr;
    for (wxWindow* top : wxTopLevelWindows)
      if (auto* w = dynamic_cast<ImportProgressWindow*>(top)) window = w;
    // Not yet (the window comes on screen before the first file is read): the timer fires again.
    if (!window || window->GetFileText().empty()) return;
    Stop();
    seen = true;
    fileText = window->GetFileText();
    lineText = window->GetLineText();
    windowOpen = IsImportWindowOpen();
    auto* cancel = dynamic_cast<wxButton*>(window->FindWindow(ImportProgressWindow::kCancel));
    if (cancel) {
      wxCommandEvent click(wxEVT_BUTTON, cancel->GetId());
      click.SetEventObject(cancel);
      cancel->ProcessWindowEvent(click);
    }
  }
  bool seen = false;
  bool windowOpen = false;
  std::string fileText, lineText;
};

// What the display shows of one control of the progress window: whether the window's own
// background is there (the window is on screen, not what lies below it), whether text is drawn
// on it, and a digest of the picture.
struct Shown {
  bool background = false;
  bool text = false;
  unsigned long digest = 0;
};

Shown ReadScreen(Display* display, const wxRect& r, const wxColour& background) {
  Shown shown;
  if (display == nullptr || r.width <= 0 || r.height <= 0) return shown;
  XImage* image = XGetImage(display, DefaultRootWindow(display), r.x, r.y, static_cast<unsigned>(r.width),
                            static_cast<unsigned>(r.height), AllPlanes, ZPixmap);
  if (image == nullptr) return shown;
  const unsigned long back = (static_cast<unsigned long>(background.Red()) << 16) |
                             (static_cast<unsigned long>(background.Green()) << 8) | background.Blue();
  int dark = 0;
  for (int y = 0; y < r.height; ++y) {
    for (int x = 0; x < r.width; ++x) {
      unsigned long p = XGetPixel(image, x, y) & 0xFFFFFF;
      shown.digest = shown.digest * 31 + p;
      if (p == back) shown.background = true;
      if (((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF) < 3 * 128) ++dark;
    }
  }
  XDestroyImage(image);
  shown.text = dark >= 5;
  return shown;
}

// Watches the display while an import runs: what the progress window's "File:" and "Line:"
// controls show.
class WatchProgress : public wxTimer {
public:
  WatchProgress() : display_(XOpenDisplay(nullptr)) {}
  ~WatchProgress() override {
    if (display_ != nullptr) XCloseDisplay(display_);
  }
  void Notify() override {
    ImportProgressWindow* window = nullptr;
    for (wxWindow* top : wxTopLevelWindows)
      if (auto* w = dynamic_cast<ImportProgressWindow*>(top)) window = w;
    if (window == nullptr) return;
    wxWindow* file = window->FindWindow(ImportProgressWindow::kFileText);
    wxWindow* line = window->FindWindow(ImportProgressWindow::kLineText);
    if (file == nullptr || line == nullptr) return;
    const wxColour background = file->GetParent()->GetBackgroundColour();
    Shown f = ReadScreen(display_, file->GetScreenRect(), background);
    Shown l = ReadScreen(display_, line->GetScreenRect(), background);
    if (f.background && f.text) files.insert(f.digest);
    if (l.background && l.text) lines.insert(l.digest);
  }
  std::set<unsigned long> files, lines;  // the different pictures seen with text on the window

private:
  Display* display_;
};

// A class of a package with many lines, so that the run takes a while.
std::string PackagedClass(const std::string& package, const std::string& name, int methods) {
  std::string text = "package " + package + ";\n\npublic class " + name + " {\n  int value;\n";
  for (int i = 0; i < methods; ++i)
    text += "  int m" + std::to_string(i) + "(int x) {\n    return x + " + std::to_string(i) + ";\n  }\n";
  return text + "}\n";
}

int RunCommand(const std::string& command, std::string& output) {
  output.clear();
  FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
  if (pipe == nullptr) return -1;
  char buffer[512];
  while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) output += buffer;
  return ::pclose(pipe);
}

}  // namespace

// The frame's import command into a destination none of whose levels exists: each level is made,
// the classes are imported and their files compile; while the run goes, the progress window
// shows the file being read and the line.
TEST(ImportWindowTest, ANestedDestinationIsMadeWhileTheWindowShowsTheFileAndLine) {
  std::string dir = MakeTestDirectory("import-nested");
  std::string config = dir + "/config";
  std::string folder = dir + "/work";
  std::string project = BuildFixtureProject(folder, config, {{"first.qdm", "First", 1}}, "first.qdm");
  const std::string package = "com.acme.shop.model";
  std::filesystem::create_directories(folder + "/src");
  std::ofstream(folder + "/src/Order.java") << PackagedClass(package, "Order", 300);
  std::ofstream(folder + "/src/Item.java") << PackagedClass(package, "Item", 2);
  std::ofstream(folder + "/run.imp") << "Order " << folder << "/src com/acme/shop/model UTO\n"
                                     << "Item " << folder << "/src com/acme/shop/model UTO\n";
  const std::string target = folder + "/com/acme/shop/model";

  ScenarioResult r = RunAppScenario(
      {project}, config,
      [folder, target](ToodApp& app, Failures& f) {
        ToodFrame* frame = app.GetFrame();
        frame->DialogHooks().chooseImportSpec = [folder](bool save) {
          return save ? std::string() : folder + "/run.imp";
        };
        g_boxes->Script(MbAnswer::Yes);  // create the destination
        WatchProgress watch;
        watch.Start(5);
        SCENARIO_CHECK(f, frame->Execute(cmd::ImportUsingSpec));
        watch.Stop();
        // What the window showed while the run went on: a file, then another (or the Keep
        // sections being written), and the line going on.
        SCENARIO_CHECK(f, watch.files.size() >= 2);
        SCENARIO_CHECK(f, watch.lines.size() >= 2);
        SCENARIO_CHECK(f, std::filesystem::is_directory(target));
        SCENARIO_CHECK(f, FindShown(*frame->GetSlate(), "Order") != nullptr);
        SCENARIO_CHECK(f, FindShown(*frame->GetSlate(), "Item") != nullptr);
        SCENARIO_CHECK(f, std::filesystem::exists(target + "/Order.java"));
        SCENARIO_CHECK(f, std::filesystem::exists(target + "/Item.java"));
        for (const MessageBoxRequest& box : g_boxes->Boxes())
          SCENARIO_CHECK(f, box.caption != "Create Directory Failed");
        SCENARIO_CHECK(f, g_boxes->Count() >= 1 && g_boxes->Last().text == "Generation Complete");
      },
      InstallRecorder, 120);
  EXPECT_TRUE(r.finished);
  EXPECT_EQ(r.exitCode, 0) << r.failures;
  EXPECT_EQ(r.failures, "");
  std::string output;
  EXPECT_EQ(RunCommand("javac -nowarn -d '" + dir + "/classes' '" + target + "/Order.java' '" + target + "/Item.java'",
                       output),
            0)
      << output;
  std::filesystem::remove_all(dir);
}

// A destination that cannot be made (a file stands where a directory must go) is reported as it
// fails, and the run ends saying that it failed, not that generation is complete.
TEST(ImportWindowTest, ADestinationThatCannotBeMadeEndsTheImportAsAFailure) {
  std::string dir = MakeTestDirectory("import-blocked");
  std::string config = dir + "/config";
  std::string folder = dir + "/work";
  std::string project = BuildFixtureProject(folder, config, {{"first.qdm", "First", 1}}, "first.qdm");
  std::filesystem::create_directories(folder + "/src");
  std::ofstream(folder + "/src/Order.java") << PackagedClass("com.acme", "Order", 1);
  std::ofstream(folder + "/com") << "a file, not a directory\n";
  std::ofstream(folder + "/run.imp") << "Order " << folder << "/src com/acme UTO\n";

  ScenarioResult r = RunAppScenario(
      {project}, config,
      [folder](ToodApp& app, Failures& f) {
        ToodFrame* frame = app.GetFrame();
        frame->DialogHooks().chooseImportSpec = [folder](bool save) {
          return save ? std::string() : folder + "/run.imp";
        };
        g_boxes->Script(MbAnswer::Yes);
        SCENARIO_CHECK(f, frame->Execute(cmd::ImportUsingSpec));
        SCENARIO_CHECK(f, FindShown(*frame->GetSlate(), "Order") == nullptr);
        bool reported = false, complete = false;
        for (const MessageBoxRequest& box : g_boxes->Boxes()) {
          reported = reported || box.caption == "Create Directory Failed";
          complete = complete || box.text.find("Complete") != std::string::npos;
        }
        SCENARIO_CHECK(f, reported);
        SCENARIO_CHECK(f, !complete);
        SCENARIO_CHECK(f, g_boxes->Count() >= 1 &&
                              g_boxes->Last().text == "Import failed: not every file was imported (see import.log)." &&
                              g_boxes->Last().caption == "Import");
      },
      InstallRecorder, 120);
  EXPECT_TRUE(r.finished);
  EXPECT_EQ(r.exitCode, 0) << r.failures;
  EXPECT_EQ(r.failures, "");
  std::filesystem::remove_all(dir);
}

TEST(ImportWindowTest, ShowsFileAndLineCancelStopsAfterTheFileAndMembersTakeTheLastPhase) {
  std::string dir = MakeTestDirectory("import-window");
  std::string config = dir + "/config";
  std::string folder = dir + "/work";
  std::string project = BuildFixtureProject(folder, config, {{"first.qdm", "First", 1}}, "first.qdm");
  std::filesystem::create_directories(folder + "/src");
  std::filesystem::create_directories(folder + "/out");
  std::ofstream(folder + "/src/Alpha.java") << LongClass("Alpha");
  std::ofstream(folder + "/src/Beta.java") << LongClass("Beta");
  std::ofstream(folder + "/run.imp") << "Alpha " << folder << "/src " << folder << "/out UTO\n"
                                     << "Beta " << folder << "/src " << folder << "/out UTO\n";

  ScenarioResult r = RunAppScenario(
      {project}, config,
      [folder](ToodApp& app, Failures& f) {
        ToodFrame* frame = app.GetFrame();
        SCENARIO_CHECK(f, frame->HasHandler(cmd::ImportUsingSpec));
        CancelDuringRun cancel;
        cancel.Start(1);
        RunImportSpec((folder + "/run.imp").c_str());
        cancel.Stop();
        SCENARIO_CHECK(f, cancel.seen);
        SCENARIO_CHECK(f, cancel.windowOpen);
        SCENARIO_CHECK(f, cancel.fileText == folder + "/src/Alpha.java");
        SCENARIO_CHECK(f, !cancel.lineText.empty());
        SCENARIO_CHECK(f, !IsImportWindowOpen());
        SCENARIO_CHECK(f, frame->wxWindow::IsEnabled());
        // The run stopped after the file it was reading.
        CClass* alpha = FindShown(*frame->GetSlate(), "Alpha");
        SCENARIO_CHECK(f, alpha != nullptr);
        SCENARIO_CHECK(f, FindShown(*frame->GetSlate(), "Beta") == nullptr);
        SCENARIO_CHECK(f, std::filesystem::exists(folder + "/out/Alpha.java"));
        SCENARIO_CHECK(f, !std::filesystem::exists(folder + "/out/Beta.java"));
        // Members made while the window was open start in the last phase.
        if (alpha) {
          SCENARIO_CHECK(f, alpha->GetMethods()->size() == 400u);
          for (Function* m : *alpha->GetMethods()) SCENARIO_CHECK(f, m->GetPhase() == 4);
          SCENARIO_CHECK(f, alpha->GetDataMembers()->size() == 1u && (*alpha->GetDataMembers())[0]->GetPhase() == 4);
        }
      },
      InstallRecorder);
  EXPECT_TRUE(r.finished);
  EXPECT_EQ(r.exitCode, 0) << r.failures;
  EXPECT_EQ(r.failures, "");
  std::filesystem::remove_all(dir);
}

// The import in the program: the progress window shows the file and the line while a run goes
// on, its Cancel stops the run after the current file, members made meanwhile start in the last
// phase, and the frame answers the import command.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <thread>
#include <utility>
#include <vector>

#include <wx/button.h>
#include <wx/timer.h>
#include <wx/toplevel.h>

#include "AppHarness.h"
#include "ImportTestSupport.h"
#include "app/ToodApp.h"
#include "app/ToodFrame.h"
#include "app/import/ImportProgressWindow.h"
#include "app/menu/CommandIds.h"
#include "app/slate/TSlate.h"
#include "codegen/import/SourceImport.h"
#include "codegen/seams/CodegenServices.h"
#include "model/classmodel/CClass.h"
#include "model/elements/TextLayout.h"
#include "model/seams/ModelServices.h"
#include "platform/MessageBox.h"
#include "support/ProjectFixture.h"
#include "support/TestTime.h"

// Last: its macros (None, Status) would rename names above.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

MessageBoxRecorder* g_boxes = nullptr;
void InstallRecorder() { g_boxes = new MessageBoxRecorder; }

using import_test::FindShown;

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

// The program's own progress window, watched as the import tells it what to show: the file being
// read and its line must come on screen as the first line is read, without the run going back to
// the event loop (nothing is dispatched while this waits for them).
class WatchFirstShown : public ImportProgress {
public:
  explicit WatchFirstShown(AppImportProgress& real) : real_(real), display_(XOpenDisplay(nullptr)) {}
  ~WatchFirstShown() override {
    if (display_ != nullptr) XCloseDisplay(display_);
  }
  void Open() override { real_.Open(); }
  void Close() override { real_.Close(); }
  void ShowFile(const std::string& text) override {
    real_.ShowFile(text);
    ++files;
  }
  void ShowLine(long line) override {
    real_.ShowLine(line);
    if (lines++ == 0) {
      unsigned long before = 0;
      lineShown = WaitShown(ImportProgressWindow::kLineText, before);
      before = 0;
      fileShown = WaitShown(ImportProgressWindow::kFileText, before);
    }
    // Every line takes a while, as on a slow machine: the run lasts long enough for the line
    // shown to change, however fast the parser is.
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  void PumpOneMessage() override { real_.PumpOneMessage(); }
  void FileDone() override { real_.FileDone(); }
  void EnableMainWindow(bool enable) override { real_.EnableMainWindow(enable); }
  bool IsClassDetailsDialogOpen() override { return real_.IsClassDetailsDialogOpen(); }

  int files = 0, lines = 0;
  bool fileShown = false, lineShown = false;

private:
  // Waits for text on the window's background in the control, other than the picture before.
  bool WaitShown(int id, unsigned long& before) {
    ImportProgressWindow* window = real_.GetWindow();
    wxWindow* control = window ? window->FindWindow(id) : nullptr;
    if (control == nullptr) return false;
    const wxRect rect = control->GetScreenRect();
    const wxColour background = control->GetParent()->GetBackgroundColour();
    const auto until = std::chrono::steady_clock::now() + test_time::Scaled(std::chrono::seconds(10));
    for (;;) {
      Shown shown = ReadScreen(display_, rect, background);
      if (shown.background && shown.text && shown.digest != before) {
        before = shown.digest;
        return true;
      }
      if (std::chrono::steady_clock::now() > until) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  }
  AppImportProgress& real_;
  Display* display_;
};

// A class of a package with many lines, so that the run takes a while.
std::string PackagedClass(const std::string& package, const std::string& name, int methods) {
  std::string text = "package " + package + ";\n\npublic class " + name + " {\n  int value;\n";
  for (int i = 0; i < methods; ++i)
    text += "  int m" + std::to_string(i) + "(int x) {\n    return x + " + std::to_string(i) + ";\n  }\n";
  return text + "}\n";
}

// A project of one class in a new folder, with the folders src and out beside it.
struct ImportProject {
  explicit ImportProject(const std::string& name)
      : dir(MakeTestDirectory(name)),
        config(dir + "/config"),
        folder(dir + "/work"),
        project(BuildFixtureProject(folder, config, {{"first.qdm", "First", 1}}, "first.qdm")) {
    std::filesystem::create_directories(folder + "/src");
    std::filesystem::create_directories(folder + "/out");
  }
  std::string dir, config, folder, project;
};

// Counts the layouts of one class: each measures the class's name once.
class CountLayouts : public TextMeasurer {
public:
  CountLayouts(TextMeasurer& real, std::string name) : real_(real), name_(std::move(name)) {}
  Point Extent(const std::string& line, int fontSlot) override {
    if (line == name_) ++layouts;
    return real_.Extent(line, fontSlot);
  }
  bool HasFont(int fontSlot) override { return real_.HasFont(fontSlot); }
  int layouts = 0;

private:
  TextMeasurer& real_;
  std::string name_;
};

using import_test::RunCommand;

}  // namespace

// The frame's import command into a destination none of whose levels exists: each level is made,
// the classes are imported and their files compile; while the run goes, the progress window
// shows the file being read and the line, also in a short run of small files.
TEST(ImportWindowTest, ANestedDestinationIsMadeWhileTheWindowShowsTheFileAndLine) {
  struct Row {
    const char* what;
    std::vector<std::pair<std::string, int>> classes;  // name, methods
    std::size_t pictures;                              // different pictures of the file and of the line at least
  };
  const Row rows[] = {
      {"a long file and a short one", {{"Order", 300}, {"Item", 2}}, 2},
      {"short files", {{"Cart", 1}, {"Line", 1}, {"Price", 1}, {"Stock", 1}, {"Tax", 1}, {"User", 1}}, 1},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    std::string dir = MakeTestDirectory("import-nested");
    std::string config = dir + "/config";
    std::string folder = dir + "/work";
    std::string project = BuildFixtureProject(folder, config, {{"first.qdm", "First", 1}}, "first.qdm");
    std::filesystem::create_directories(folder + "/src");
    std::ofstream spec(folder + "/run.imp");
    for (const auto& [name, methods] : row.classes) {
      std::ofstream(folder + "/src/" + name + ".java") << PackagedClass("com.acme.shop.model", name, methods);
      spec << name << " " << folder << "/src com/acme/shop/model UTO\n";
    }
    spec.close();
    const std::string target = folder + "/com/acme/shop/model";
    const std::vector<std::pair<std::string, int>> classes = row.classes;
    const std::size_t pictures = row.pictures;

    ScenarioResult r = RunAppScenario(
        {project}, config,
        [folder, target, classes, pictures](ToodApp& app, Failures& f) {
          ToodFrame* frame = app.GetFrame();
          frame->DialogHooks().chooseImportSpec = [folder](bool save) {
            return save ? std::string() : folder + "/run.imp";
          };
          g_boxes->Script(MbAnswer::Yes);  // create the destination
          ImportProgress*& installed = GetCodegenServices().importProgress;
          auto* real = dynamic_cast<AppImportProgress*>(installed);
          SCENARIO_CHECK(f, real != nullptr);
          if (real == nullptr) return;
          WatchFirstShown first(*real);
          installed = &first;
          WatchProgress watch;
          watch.Start(5);
          SCENARIO_CHECK(f, frame->Execute(cmd::ImportUsingSpec));
          watch.Stop();
          installed = real;
          SCENARIO_CHECK(f, first.files > 0 && first.fileShown);
          SCENARIO_CHECK(f, first.lines > 0 && first.lineShown);
          // What the window showed while the run went on: a file, and the line going on.
          SCENARIO_CHECK(f, !watch.files.empty());
          SCENARIO_CHECK(f, watch.lines.size() >= pictures);
          SCENARIO_CHECK(f, std::filesystem::is_directory(target));
          for (const auto& c : classes) {
            SCENARIO_CHECK(f, FindShown(*frame->GetSlate(), c.first) != nullptr);
            SCENARIO_CHECK(f, std::filesystem::exists(target + "/" + c.first + ".java"));
          }
          for (const MessageBoxRequest& box : g_boxes->Boxes())
            SCENARIO_CHECK(f, box.caption != "Create Directory Failed");
          SCENARIO_CHECK(f, g_boxes->Count() >= 1 && g_boxes->Last().text == "Generation Complete");
        },
        InstallRecorder, 120);
    EXPECT_TRUE(r.finished);
    EXPECT_EQ(r.exitCode, 0) << r.failures;
    EXPECT_EQ(r.failures, "");
    std::string files, output;
    for (const auto& c : row.classes) files += " '" + target + "/" + c.first + ".java'";
    EXPECT_EQ(RunCommand("javac -nowarn -d '" + dir + "/classes'" + files, output), 0) << output;
    std::filesystem::remove_all(dir);
  }
}

// A class imported through the frame's command is laid out, and the slate painted, as often
// whatever the class's length: the class's layout waits for the end of its file and the slate's
// paint for the end of the run, which lets the event loop in a few tens of times a second, not
// at every line read. Counted, not timed.
TEST(ImportWindowTest, AClassIsLaidOutAndPaintedAsOftenHoweverLongItIs) {
  struct Run {
    std::string name;
    int methods;
    int layouts = 0, paints = 0;
  };
  std::vector<Run> runs = {{"Short", 5}, {"Long", 800}};
  const ImportProject p("import-counts");
  const std::string& folder = p.folder;
  for (const Run& run : runs) {
    std::ofstream(folder + "/src/" + run.name + ".java") << PackagedClass("shop", run.name, run.methods);
    std::ofstream(folder + "/" + run.name + ".imp") << run.name << " " << folder << "/src " << folder << "/out UTO\n";
  }

  ScenarioResult r = RunAppScenario(
      {p.project}, p.config,
      [folder, &runs](ToodApp& app, Failures& f) {
        ToodFrame* frame = app.GetFrame();
        TSlate* slate = frame->GetSlate();
        // The handler stays bound after the scenario: it counts into the run being imported only.
        auto paints = std::make_shared<int*>(nullptr);
        slate->Bind(wxEVT_PAINT, [paints](wxPaintEvent& event) {
          if (*paints != nullptr) ++**paints;
          event.Skip();
        });
        TextMeasurer* measurer = GetModelServices().textMeasurer;
        for (Run& run : runs) {
          CountLayouts layouts(*measurer, run.name);
          GetModelServices().textMeasurer = &layouts;
          *paints = &run.paints;
          const std::string spec = folder + "/" + run.name + ".imp";
          frame->DialogHooks().chooseImportSpec = [spec](bool save) { return save ? std::string() : spec; };
          SCENARIO_CHECK(f, frame->Execute(cmd::ImportUsingSpec));
          GetModelServices().textMeasurer = measurer;
          run.layouts = layouts.layouts;
          // Once the run is over the slate paints what came in.
          int after = 0;
          *paints = &after;
          SCENARIO_CHECK(f, !slate->IsFrozen());
          SCENARIO_CHECK(f, PumpUntil([&after] { return after > 0; }));
          *paints = nullptr;
          // Laid out once its file was done: laying it out again changes nothing.
          CClass* cls = FindShown(*slate, run.name);
          SCENARIO_CHECK(f, cls != nullptr);
          if (cls == nullptr) continue;
          SCENARIO_CHECK(f, cls->GetMethods()->size() == static_cast<std::size_t>(run.methods));
          Rect imported, again;
          cls->GetBoundingRect(imported);
          cls->RecalcLayout();
          cls->GetBoundingRect(again);
          SCENARIO_CHECK(f, imported == again);
        }
        const Run& shortRun = runs.front();
        const Run& longRun = runs.back();
        SCENARIO_CHECK(f, shortRun.layouts >= 1 && longRun.layouts >= 1);
        SCENARIO_CHECK(f, longRun.layouts <= shortRun.layouts + 1);
        SCENARIO_CHECK(f, longRun.paints <= shortRun.paints + 4);
        if (!f.empty())
          for (const Run& run : runs)
            f.push_back(run.name + ": " + std::to_string(run.layouts) + " layouts, " + std::to_string(run.paints) +
                        " paints");
      },
      InstallRecorder);
  EXPECT_TRUE(r.finished);
  EXPECT_EQ(r.exitCode, 0) << r.failures;
  EXPECT_EQ(r.failures, "");
  std::filesystem::remove_all(p.dir);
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
  const ImportProject p("import-window");
  const std::string& folder = p.folder;
  std::ofstream(folder + "/src/Alpha.java") << LongClass("Alpha");
  std::ofstream(folder + "/src/Beta.java") << LongClass("Beta");
  std::ofstream(folder + "/run.imp") << "Alpha " << folder << "/src " << folder << "/out UTO\n"
                                     << "Beta " << folder << "/src " << folder << "/out UTO\n";

  ScenarioResult r = RunAppScenario(
      {p.project}, p.config,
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
  std::filesystem::remove_all(p.dir);
}

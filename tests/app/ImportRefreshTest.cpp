// The import through the frame's command keeps what the code means and what the user has: the
// initialisers run in their order, importing the same files again refreshes their classes, a
// fresh import leaves no backups, a destination folder is the folder named, and the slate keeps
// showing its classes while the import runs.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/dcscreen.h>
#include <wx/frame.h>

#include "AppHarness.h"
#include "ImportTestSupport.h"
#include "app/ToodApp.h"
#include "app/ToodFrame.h"
#include "app/import/ImportProgressWindow.h"
#include "app/menu/CommandIds.h"
#include "app/slate/TSlate.h"
#include "codegen/java/JavaTestSupport.h"
#include "codegen/seams/CodegenServices.h"
#include "model/classmodel/CClass.h"
#include "model/elements/RectOps.h"
#include "platform/MessageBox.h"
#include "support/ProjectFixture.h"
#include "support/TestTime.h"

namespace fs = std::filesystem;

namespace {

MessageBoxRecorder* g_boxes = nullptr;
void InstallRecorder() { g_boxes = new MessageBoxRecorder; }

using import_test::FindShown;

// A project of one diagram in a new folder, with the sources in src.
struct Project {
  explicit Project(const std::string& name, int classes = 1)
      : dir(MakeTestDirectory(name)),
        config(dir + "/config"),
        folder(dir + "/work"),
        project(BuildFixtureProject(folder, config, {{"first.qdm", "First", classes}}, "first.qdm")) {
    fs::create_directories(folder + "/src");
  }
  ~Project() { fs::remove_all(dir); }
  // Writes src/name.java.
  void Source(const std::string& name, const std::string& text) const {
    std::ofstream(folder + "/src/" + name + ".java") << text;
  }
  // Writes a specification that imports the named sources into destination as managed classes.
  std::string Spec(const std::vector<std::string>& names, const std::string& destination,
                   const std::string& file = "run.imp") const {
    std::ofstream spec(folder + "/" + file);
    for (const std::string& n : names) spec << n << " " << folder << "/src " << destination << " UTO\n";
    return folder + "/" + file;
  }
  std::string dir, config, folder, project;
};

// Chooses File > Import Using Import Spec, the file dialog answering spec.
void ImportThroughTheMenu(ToodFrame& frame, const std::string& spec) {
  frame.DialogHooks().chooseImportSpec = [spec](bool save) { return save ? std::string() : spec; };
  ChooseMenu(frame, cmd::ImportUsingSpec);
}

using import_test::RunCommand;

std::vector<std::string> FilesEndingIn(const std::string& dir, const std::string& extension) {
  std::vector<std::string> found;
  std::error_code error;
  for (const auto& entry : fs::recursive_directory_iterator(dir, error))
    if (entry.path().extension() == extension) found.push_back(entry.path().string());
  return found;
}

// The program's own progress window with a hook at each line read; with pumpAll every line lets
// the event loop take all that waits (and then calls onPump), as a machine where the run reaches
// the loop at every line.
class HookedProgress : public ImportProgress {
public:
  explicit HookedProgress(AppImportProgress& real) : real_(real) {}
  void Open() override { real_.Open(); }
  void Close() override { real_.Close(); }
  void ShowFile(const std::string& text) override { real_.ShowFile(text); }
  void ShowLine(long line) override {
    real_.ShowLine(line);
    if (onLine) onLine();
  }
  void PumpOneMessage() override {
    if (!pumpAll) return real_.PumpOneMessage();
    while (wxTheApp->Pending()) wxTheApp->Dispatch();
    if (onPump) onPump();
  }
  void FileDone() override { real_.FileDone(); }
  void EnableMainWindow(bool enable) override { real_.EnableMainWindow(enable); }
  bool IsClassDetailsDialogOpen() override { return real_.IsClassDetailsDialogOpen(); }

  std::function<void()> onLine, onPump;
  bool pumpAll = false;

private:
  AppImportProgress& real_;
};

// Installs a HookedProgress over the program's for the life of the object.
struct InstallHooked {
  InstallHooked() : installed(GetCodegenServices().importProgress) {
    real = dynamic_cast<AppImportProgress*>(installed);
    if (real != nullptr) {
      hooked = std::make_unique<HookedProgress>(*real);
      installed = hooked.get();
    }
  }
  ~InstallHooked() {
    if (real != nullptr) installed = real;
  }
  ImportProgress*& installed;
  AppImportProgress* real = nullptr;
  std::unique_ptr<HookedProgress> hooked;
};

// Counts the slate's paints into *target while it is set.
std::shared_ptr<int*> CountPaints(TSlate& slate) {
  auto target = std::make_shared<int*>(nullptr);
  slate.Bind(wxEVT_PAINT, [target](wxPaintEvent& event) {
    if (*target != nullptr) ++**target;
    event.Skip();
  });
  return target;
}

// The dark pixels (lines and text) on screen within the class's rectangle.
int DarkPixelsOf(TSlate& slate, CClass& cls) {
  Rect b;
  cls.GetBoundingRect(b);
  Point topLeft = slate.ToDevice(Point{b.left, b.top});
  Point bottomRight = slate.ToDevice(Point{b.right, b.bottom});
  wxRect r(slate.ClientToScreen(wxPoint(topLeft.x, topLeft.y)),
           slate.ClientToScreen(wxPoint(bottomRight.x, bottomRight.y)));
  r.Intersect(slate.GetScreenRect());
  if (r.IsEmpty()) return 0;
  wxScreenDC screen;
  wxBitmap bitmap(r.width, r.height);
  {
    wxMemoryDC memory(bitmap);
    memory.Blit(0, 0, r.width, r.height, &screen, r.x, r.y);
  }
  wxImage image = bitmap.ConvertToImage();
  int dark = 0;
  for (int y = 0; y < r.height; ++y)
    for (int x = 0; x < r.width; ++x)
      if (image.GetRed(x, y) + image.GetGreen(x, y) + image.GetBlue(x, y) < 3 * 100) ++dark;
  return dark;
}

// Covers the slate with a window of its own and takes it away, as another window moved over it
// does, then waits for the slate to paint what it uncovered; answers the dark pixels then shown
// in the class's rectangle (-1: no paint came).
int UncoverAndRead(TSlate& slate, CClass& cls, const std::shared_ptr<int*>& paints) {
  int painted = 0;
  auto* cover = new wxFrame(nullptr, wxID_ANY, "cover", slate.GetScreenPosition(), slate.GetSize(),
                            wxFRAME_NO_TASKBAR | wxBORDER_NONE);
  cover->SetBackgroundColour(*wxWHITE);
  cover->Show();
  cover->Update();
  PumpUntil([cover] { return cover->IsShownOnScreen(); });
  PumpEvents(50);
  *paints = &painted;
  cover->Destroy();
  const bool came = PumpUntil([&painted] { return painted > 0; });
  *paints = nullptr;
  return came ? DarkPixelsOf(slate, cls) : -1;
}

bool JavaAvailable() { return std::system("javac -version >/dev/null 2>&1") == 0; }

}  // namespace

// Initialisers and field initialisers keep their order: the imported classes, compiled and run,
// print what the originals print.
TEST(ImportRefreshTest, InitializersKeepTheirPlaceSoTheClassesBehaveAsTheOriginals) {
  if (!JavaAvailable()) GTEST_SKIP() << "javac not available";
  struct Fixture {
    const char* name;
    const char* body;
  };
  const Fixture fixtures[] = {
      {"Twice",
       "  int base = 1;\n  { base = 10; }\n  int twice = base * 2;\n"
       "  public static void main(String[] a) { System.out.println(new Twice().twice); }\n"},
      {"Count",
       "  { count = 5; }\n  private int count = 1;\n"
       "  public static void main(String[] a) { System.out.println(new Count().count); }\n"},
      {"Later",
       "  final int x;\n  { x = 4; }\n  int y = x + 1;\n  int twice() { return y * 2; }\n"
       "  { y = y + 100; }\n  int z = y;\n"
       "  public static void main(String[] a) { Later l = new Later(); System.out.println(l.x + \" \" + l.y "
       "+ \" \" + l.z + \" \" + l.twice()); }\n"},
      {"Mixed",
       "  static int s = 1;\n  static { s = 7; }\n  static int t = s * 3;\n  int i = t;\n  { i += 1; }\n"
       "  int j = i;\n  public static void main(String[] a) { Mixed m = new Mixed(); "
       "System.out.println(s + \" \" + t + \" \" + m.i + \" \" + m.j); }\n"},
  };
  const Project p("import-initializers");
  std::vector<std::string> names, originals;
  fs::create_directories(p.folder + "/shop");
  fs::create_directories(p.dir + "/original/shop");
  for (const Fixture& fixture : fixtures) {
    std::string text = std::string("package shop;\n\npublic class ") + fixture.name + " {\n" + fixture.body + "}\n";
    p.Source(fixture.name, text);
    std::ofstream(p.dir + "/original/shop/" + fixture.name + ".java") << text;
    names.push_back(fixture.name);
    originals.push_back(p.dir + "/original/shop/" + std::string(fixture.name) + ".java");
  }
  const std::string spec = p.Spec(names, "shop");
  ScenarioResult r = RunAppScenario(
      {p.project}, p.config,
      [spec](ToodApp& app, Failures& f) {
        ImportThroughTheMenu(*app.GetFrame(), spec);
        SCENARIO_CHECK(f, FindShown(*app.GetFrame()->GetSlate(), "Twice") != nullptr);
      },
      InstallRecorder, 120);
  ASSERT_TRUE(r.finished);
  ASSERT_EQ(r.failures, "");
  std::vector<std::string> written;
  for (const std::string& n : names) written.push_back(p.folder + "/shop/" + n + ".java");
  ASSERT_EQ(Javac(originals, p.dir + "/before"), 0);
  ASSERT_EQ(Javac(written, p.dir + "/after"), 0);
  for (const std::string& n : names) {
    SCOPED_TRACE(n);
    std::string expected, got;
    ASSERT_EQ(RunCommand("java -cp '" + p.dir + "/before' shop." + n, expected), 0) << expected;
    ASSERT_EQ(RunCommand("java -cp '" + p.dir + "/after' shop." + n, got), 0) << got;
    EXPECT_EQ(got, expected);
  }
}

// Importing files the project manages already, from updated sources, refreshes their classes:
// no box per class, every class still managing its file, the members those of the sources (none
// of the old beside them), files that compile, and later edits reach the files. The first import
// leaves no backups of files that were not there before it.
TEST(ImportRefreshTest, ImportingTheSameFilesAgainRefreshesTheirClassesAndAFreshImportLeavesNoBackups) {
  if (!JavaAvailable()) GTEST_SKIP() << "javac not available";
  const Project p("import-refresh");
  const std::string destination = p.folder + "/shop";
  fs::create_directories(destination);
  p.Source("Base",
           "package shop;\n\npublic class Base {\n  protected int size = 2;\n"
           "  public int size() { return size; }\n}\n");
  p.Source("Shown", "package shop;\n\npublic interface Shown {\n  String show();\n}\n");
  p.Source("Gauge",
           "package shop;\n\n/** A gauge. */\npublic class Gauge extends Base implements Shown {\n"
           "  private int level = 3;\n  public String show() { return \"level \" + level; }\n}\n");
  const std::vector<std::string> names = {"Base", "Shown", "Gauge"};
  const std::string spec = p.Spec(names, "shop");
  const std::string folder = p.folder;
  ScenarioResult r = RunAppScenario(
      {p.project}, p.config,
      [&](ToodApp& app, Failures& f) {
        ToodFrame* frame = app.GetFrame();
        TSlate* slate = frame->GetSlate();
        ImportThroughTheMenu(*frame, spec);
        SCENARIO_CHECK(f, FindShown(*slate, "Gauge") != nullptr);
        // Nothing stood in the destination before: nothing is backed up.
        for (const std::string& backup : FilesEndingIn(destination, ".jbk")) f.push_back("backup left: " + backup);

        // The sources change, and are imported again.
        std::ofstream(folder + "/src/Gauge.java")
            << "package shop;\n\n/** A gauge. */\npublic class Gauge extends Base implements Shown {\n"
               "  private int height = 4;\n  public String show() { return \"height \" + height; }\n"
               "  public void grow() { height += size(); }\n}\n";
        g_boxes->Clear();
        ImportThroughTheMenu(*frame, spec);
        // One box: the end of the run.
        for (const MessageBoxRequest& box : g_boxes->Boxes())
          if (box.text != "Generation Complete") f.push_back("box: " + box.text.substr(0, 80));
        SCENARIO_CHECK(f, g_boxes->Count() == 1);
        for (const std::string& name : names) {
          CClass* cls = FindShown(*slate, name);
          SCENARIO_CHECK(f, cls != nullptr && cls->IsCodeManaged());
        }
        CClass* gauge = FindShown(*slate, "Gauge");
        if (gauge == nullptr) return;
        std::vector<std::string> fields, methods;
        for (Data* d : *gauge->GetDataMembers()) fields.push_back(d->GetName());
        for (Function* m : *gauge->GetMethods()) methods.push_back(m->GetName());
        SCENARIO_CHECK(f, fields == std::vector<std::string>{"height"});
        SCENARIO_CHECK(f, (methods == std::vector<std::string>{"show", "grow"}));
        std::string text = ReadBytes(destination + "/Gauge.java");
        SCENARIO_CHECK(f, text.find("height += size();") != std::string::npos);
        SCENARIO_CHECK(f, text.find("level") == std::string::npos);

        // The same files once more: nothing changes.
        g_boxes->Clear();
        ImportThroughTheMenu(*frame, spec);
        SCENARIO_CHECK(f, g_boxes->Count() == 1);
        SCENARIO_CHECK(f, ReadBytes(destination + "/Gauge.java") == text);
        SCENARIO_CHECK(f, gauge == FindShown(*slate, "Gauge") && gauge->IsCodeManaged());
        SCENARIO_CHECK(f, gauge->GetDataMembers()->size() == 1u && gauge->GetMethods()->size() == 2u);
        // And the project's own files read back: nothing changes either.
        std::ofstream(folder + "/own.imp") << "Gauge " << destination << " shop UTO\n";
        g_boxes->Clear();
        ImportThroughTheMenu(*frame, folder + "/own.imp");
        SCENARIO_CHECK(f, g_boxes->Count() == 1);
        SCENARIO_CHECK(f, ReadBytes(destination + "/Gauge.java") == text);
        SCENARIO_CHECK(f, gauge->GetDataMembers()->size() == 1u && gauge->GetMethods()->size() == 2u);

        // A later edit in the model reaches the file.
        (*gauge->GetDataMembers())[0]->SetName("depth");
        ChooseMenu(*frame, cmd::ResyncAll);
        SCENARIO_CHECK(f, ReadBytes(destination + "/Gauge.java").find("int depth = 4;") != std::string::npos);
        (*gauge->GetDataMembers())[0]->SetName("height");
        ChooseMenu(*frame, cmd::ResyncAll);
      },
      InstallRecorder, 120);
  ASSERT_TRUE(r.finished);
  EXPECT_EQ(r.failures, "");
  std::vector<std::string> written;
  for (const std::string& n : names) written.push_back(destination + "/" + n + ".java");
  EXPECT_EQ(Javac(written, p.dir + "/classes"), 0);
}

// A destination folder with a dot in its name is the folder named, and no package can name it:
// the file is refused with a message that names the folder, nothing is written beside it.
TEST(ImportRefreshTest, ADestinationFolderWithADotIsRefusedNotSplitIntoTwoPackages) {
  const Project p("import-dotted");
  fs::create_directories(p.folder + "/my.lib");
  fs::create_directories(p.folder + "/dials");
  p.Source("Gauge", "package my.lib;\n\npublic class Gauge {\n  int level;\n}\n");
  p.Source("Dial", "public class Dial {\n  int turn;\n}\n");
  std::ofstream(p.folder + "/run.imp") << "Gauge " << p.folder << "/src my.lib UTO\n"
                                       << "Dial " << p.folder << "/src dials UTO\n";
  const std::string spec = p.folder + "/run.imp";
  ScenarioResult r = RunAppScenario(
      {p.project}, p.config,
      [spec](ToodApp& app, Failures& f) {
        ImportThroughTheMenu(*app.GetFrame(), spec);
        bool refused = false;
        for (const MessageBoxRequest& box : g_boxes->Boxes())
          refused = refused || (box.caption == "Gauge" && box.text.find("\"my.lib\"") != std::string::npos &&
                                box.text.find("no Java package name") != std::string::npos);
        SCENARIO_CHECK(f, refused);
        SCENARIO_CHECK(f, FindShown(*app.GetFrame()->GetSlate(), "Gauge") == nullptr);
        // The next line is imported all the same.
        SCENARIO_CHECK(f, FindShown(*app.GetFrame()->GetSlate(), "Dial") != nullptr);
        SCENARIO_CHECK(f, g_boxes->Last().text == "Import failed: not every file was imported (see import.log).");
      },
      InstallRecorder, 120);
  ASSERT_TRUE(r.finished);
  EXPECT_EQ(r.failures, "");
  EXPECT_FALSE(fs::exists(p.folder + "/my"));
  EXPECT_TRUE(fs::is_empty(p.folder + "/my.lib"));
  EXPECT_TRUE(fs::exists(p.folder + "/dials/Dial.java"));
  if (JavaAvailable()) {
    EXPECT_EQ(Javac({p.folder + "/dials/Dial.java"}, p.dir + "/classes"), 0);
  }
  EXPECT_NE(ReadBytes(p.folder + "/import.log").find("the destination folder \"my.lib\" is no package name"),
            std::string::npos);
}

// While an import runs, and under its closing box, the slate keeps showing the classes it holds
// when the system asks it to paint (here: a window over it taken away).
TEST(ImportRefreshTest, TheSlateShowsItsClassesDuringTheImportAndUnderItsClosingBox) {
  const Project p("import-slate-shown");
  fs::create_directories(p.folder + "/out");
  // A second class in the file: the run ends with its closing box.
  p.Source("Gauge", "public class Gauge {\n  int level;\n}\nclass Helper {\n  int help;\n}\n");
  const std::string spec = p.Spec({"Gauge"}, "out");
  ScenarioResult r = RunAppScenario(
      {p.project}, p.config,
      [spec](ToodApp& app, Failures& f) {
        ToodFrame* frame = app.GetFrame();
        TSlate* slate = frame->GetSlate();
        CClass* shown = FindShown(*slate, "Class0");
        SCENARIO_CHECK(f, shown != nullptr);
        if (shown == nullptr) return;
        auto paints = CountPaints(*slate);
        PumpEvents(100);
        const int before = DarkPixelsOf(*slate, *shown);
        SCENARIO_CHECK(f, before > 20);
        InstallHooked hook;
        SCENARIO_CHECK(f, hook.hooked != nullptr);
        if (hook.hooked == nullptr) return;
        int during = -2, underBox = -2;
        hook.hooked->onLine = [&] {
          if (during != -2) return;
          // The progress window stays clear of the class.
          if (ImportProgressWindow* window = hook.real->GetWindow())
            window->Move(slate->GetScreenRect().GetRight() - window->GetSize().x,
                         slate->GetScreenRect().GetBottom() - window->GetSize().y);
          during = UncoverAndRead(*slate, *shown, paints);
        };
        struct BoxWatch : MessageBoxRecorder {
          std::function<void()> onClosing;
          MbAnswer Show(const MessageBoxRequest& request) override {
            if (request.text == "Read warnings/errors in import.log" && onClosing) onClosing();
            return MessageBoxRecorder::Show(request);
          }
        } boxes;
        boxes.onClosing = [&] { underBox = UncoverAndRead(*slate, *shown, paints); };
        ImportThroughTheMenu(*frame, spec);
        SCENARIO_CHECK(f, FindShown(*slate, "Gauge") != nullptr);
        if (during < before / 2 || underBox < before / 2)
          f.push_back("dark pixels of the class: " + std::to_string(before) + " before, " + std::to_string(during) +
                      " during the import, " + std::to_string(underBox) + " under its closing box");
      },
      InstallRecorder, 120);
  ASSERT_TRUE(r.finished);
  EXPECT_EQ(r.failures, "");
}

// Classes imported come on the slate once the run is over, not a repaint per file or per turn of
// the event loop: with the loop taking what waits at every line read and the display drawing at
// once, a run of many files paints the slate no more often than a run of two. Counted, not timed.
TEST(ImportRefreshTest, TheSlateIsNotRepaintedPerFileWhileTheImportRuns) {
  const Project p("import-slate-paints");
  fs::create_directories(p.folder + "/out");
  struct Run {
    int files;
    int paints = 0;
  };
  std::vector<Run> runs = {{2}, {16}};
  for (const Run& run : runs) {
    std::vector<std::string> names;
    for (int i = 0; i < run.files; ++i) {
      std::string name = "C" + std::to_string(run.files) + "x" + std::to_string(i);
      p.Source(name, "public class " + name + " {\n  int a;\n  int b() { return a; }\n}\n");
      names.push_back(name);
    }
    p.Spec(names, "out", "run" + std::to_string(run.files) + ".imp");
  }
  const std::string folder = p.folder;
  ScenarioResult r = RunAppScenario(
      {p.project}, p.config,
      [&runs, folder](ToodApp& app, Failures& f) {
        ToodFrame* frame = app.GetFrame();
        TSlate* slate = frame->GetSlate();
        auto paints = CountPaints(*slate);
        InstallHooked hook;
        SCENARIO_CHECK(f, hook.hooked != nullptr);
        if (hook.hooked == nullptr) return;
        hook.hooked->pumpAll = true;
        // What waits to be drawn is drawn at once, as a fast display does.
        hook.hooked->onPump = [slate] { slate->Update(); };
        for (Run& run : runs) {
          PumpEvents(50);
          *paints = &run.paints;
          ImportThroughTheMenu(*frame, folder + "/run" + std::to_string(run.files) + ".imp");
          *paints = nullptr;
          SCENARIO_CHECK(f, FindShown(*slate, "C" + std::to_string(run.files) + "x0") != nullptr);
          // And the slate shows them once the run is over.
          int after = 0;
          *paints = &after;
          SCENARIO_CHECK(f, PumpUntil([&after] { return after > 0; }));
          *paints = nullptr;
        }
        if (runs[1].paints > runs[0].paints + 2)
          f.push_back("paints while importing: " + std::to_string(runs[0].paints) + " for 2 files, " +
                      std::to_string(runs[1].paints) + " for 16");
      },
      InstallRecorder, 120);
  ASSERT_TRUE(r.finished);
  EXPECT_EQ(r.failures, "");
}

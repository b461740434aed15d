// The program with its project controller: the placeholder, a project named on the command line
// (its last diagram shown), a refused diagram file, recent projects, and what closing saves.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include <wx/menu.h>

#include "AppHarness.h"
#include "app/RecentFiles.h"
#include "app/ToodApp.h"
#include "app/ToodFrame.h"
#include "app/menu/CommandIds.h"
#include "app/slate/TSlate.h"
#include "codegen/import/ImportServices.h"
#include "codegen/java/JavaWriterServices.h"
#include "model/classmodel/CClass.h"
#include "model/controller/ProjectUiController.h"
#include "model/project/Diagram.h"
#include "model/project/DiagramRef.h"
#include "model/project/ModelRepository.h"
#include "model/projectseams/ProjectState.h"
#include "platform/MessageBox.h"
#include "support/ProjectFixture.h"

namespace {

// The program's own title: with no project the frame shows it alone, and with a project it closes
// the "diagram, project - title" form checked below.
constexpr const char* kTitle = "Visual Stavemark, Tessary";

// A scenario passes only when the child program finished in time, exited with 0 and recorded no
// failure; the failures ride on the exit-code check so that a nonzero exit also shows what the
// child saw.
void ExpectScenarioPassed(const ScenarioResult& r) {
  EXPECT_TRUE(r.finished);
  EXPECT_EQ(r.exitCode, 0) << r.failures;
  EXPECT_EQ(r.failures, "");
}

// A recorder that lives for the whole child process, installed before the program starts.
MessageBoxRecorder* g_boxes = nullptr;
// Passed to RunAppScenario as the step run before start-up, so boxes shown while the program
// opens, such as the refusal of a diagram file or a diagram that cannot be read, are caught.
void InstallRecorder() { g_boxes = new MessageBoxRecorder; }

// Counts only the icons that are classes, so links and other icons on the slate do not count; a
// slate without an icon list gives 0.
std::size_t ClassesShown(TSlate& slate) {
  std::size_t n = 0;
  if (slate.GetIcons())
    for (Icon* icon : *slate.GetIcons()) n += dynamic_cast<CClass*>(icon) != nullptr;
  return n;
}

// Answers "none" when the controller has no current diagram, so a comparison with a file name
// fails instead of following a null pointer.
std::string CurrentDiagramFile(ToodFrame& frame) {
  DiagramRef* ref = frame.GetController()->GetCurrentDiagram();
  return ref ? ref->GetFileName() : std::string("none");
}

}  // namespace

// No project is named, and the test folder itself serves as the configuration folder.
TEST(ProjectWiringTest, WithoutArgumentThePlaceholderDiagramIsShownAndProjectCommandsAreOff) {
  std::string dir = MakeTestDirectory("placeholder");
  ScenarioResult r = RunAppScenario({}, dir, [](ToodApp& app, Failures& f) {
    ToodFrame* frame = app.GetFrame();
    ProjectUiController* controller = frame->GetController();
    // The controller reached through the global accessor must be the frame's own one, not a second
    // one.
    SCENARIO_CHECK(f, GetProjectUiController() == controller);
    SCENARIO_CHECK(f, !controller->HasProject());
    SCENARIO_CHECK(f, frame->GetModelRepository() == nullptr);
    DiagramRef* blank = controller->GetPlaceholderRef();
    SCENARIO_CHECK(f, blank != nullptr && controller->GetCurrentDiagram() == blank);
    ClassDiagram* shown = frame->GetSlate()->GetDiagram();
    // The slate's diagram and the placeholder's are compared as Diagram pointers, since the slate
    // hands out a ClassDiagram.
    SCENARIO_CHECK(f, shown != nullptr && static_cast<Diagram*>(shown) == blank->GetDiagram());
    SCENARIO_CHECK(f, GetCurrentClassDiagram() == shown);
    SCENARIO_CHECK(f, frame->GetTitle() == kTitle);
    // Each of these commands needs a project, so each must be off.
    for (int id : {cmd::SaveProject, cmd::ZoomIn, cmd::Compile, cmd::Run}) SCENARIO_CHECK(f, !frame->IsEnabled(id));
    // Without a project nothing is compiled, run or saved.
    SCENARIO_CHECK(f, !frame->Execute(cmd::Compile));
  });
  ExpectScenarioPassed(r);
  std::filesystem::remove_all(dir);
}

// Two diagrams with 2 and 3 classes, and "second.qdm" named as the last one shown, so the 3
// classes counted below tell which diagram opened.
TEST(ProjectWiringTest, AProjectOnTheCommandLineShowsItsLastDiagramAndClosesWithoutChangingItsFiles) {
  std::string dir = MakeTestDirectory("project");
  std::string config = dir + "/config";
  std::string folder = dir + "/work";
  std::string project =
      BuildFixtureProject(folder, config, {{"first.qdm", "First", 2}, {"second.qdm", "Second", 3}}, "second.qdm");
  // The bytes are read before the run so the files can be compared after the program has closed
  // and saved.
  const std::string projectBytes = FileBytes(project);
  const std::string firstBytes = FileBytes(folder + "/first.qdm");
  const std::string secondBytes = FileBytes(folder + "/second.qdm");
  // An empty read would let the later byte comparisons pass without proving anything.
  ASSERT_FALSE(projectBytes.empty());
  ASSERT_FALSE(secondBytes.empty());

  // The project path is captured to build the expected title and the expected first recent entry.
  ScenarioResult r = RunAppScenario({project}, config, [project](ToodApp& app, Failures& f) {
    ToodFrame* frame = app.GetFrame();
    ProjectUiController* controller = frame->GetController();
    SCENARIO_CHECK(f, controller->HasProject());
    SCENARIO_CHECK(f, frame->GetModelRepository() != nullptr);
    SCENARIO_CHECK(f, CurrentDiagramFile(*frame) == "second.qdm");
    TSlate* slate = frame->GetSlate();
    DiagramRef* ref = controller->GetCurrentDiagram();
    SCENARIO_CHECK(f, ref && slate->GetDiagram() && static_cast<Diagram*>(slate->GetDiagram()) == ref->GetDiagram());
    SCENARIO_CHECK(f, ClassesShown(*slate) == 3);
    SCENARIO_CHECK(f, GetCurrentClassDiagram() == slate->GetDiagram());
    // The classes draw on the slate.
    if (slate->GetIcons())
      for (Icon* icon : *slate->GetIcons()) SCENARIO_CHECK(f, icon->GetWindow() == slate);
    // "diagram, project - title"
    SCENARIO_CHECK(f, frame->GetTitle().utf8_string() == "Second, " + project + " - " + kTitle);
    // The project commands are on; compile and run go to the project's options.
    frame->DoMenuUpdates();
    for (int id : {cmd::SaveProject, cmd::ZoomIn, cmd::FitAll, cmd::Compile, cmd::Run})
      SCENARIO_CHECK(f, frame->IsEnabled(id) && frame->GetMenuBar()->IsEnabled(id));
    auto* repository = frame->GetModelRepository();
    SCENARIO_CHECK(f, repository && repository->GetRunOptions() != nullptr);
    // The project joined the recent projects.
    SCENARIO_CHECK(
        f, app.GetRecentFiles().GetCount() >= 1 && app.GetRecentFiles().GetHistoryFile(0).utf8_string() == project);
  });
  ExpectScenarioPassed(r);
  // Nothing changed: closing saved the project and the diagram without changing a byte.
  EXPECT_EQ(FileBytes(project), projectBytes);
  EXPECT_EQ(FileBytes(folder + "/first.qdm"), firstBytes);
  EXPECT_EQ(FileBytes(folder + "/second.qdm"), secondBytes);
  std::filesystem::remove_all(dir);
}

TEST(ProjectWiringTest, ClosingSavesAChangedDiagram) {
  std::string dir = MakeTestDirectory("changed");
  std::string config = dir + "/config";
  std::string folder = dir + "/work";
  // Content far from the margin is moved up to it when it is shown, so the diagram changes.
  std::string project = BuildFixtureProject(folder, config, {{"far.qdm", "Far", 2, 500, 400}}, "far.qdm");
  // The diagram is read before the run so each class's position can be compared after the save on
  // closing.
  DiagramSummary before = ReadDiagramSummary(folder + "/far.qdm");
  ASSERT_TRUE(before.loaded);
  ASSERT_EQ(before.classNames.size(), 2u);

  ScenarioResult r = RunAppScenario({project}, config, [](ToodApp& app, Failures& f) {
    TSlate* slate = app.GetFrame()->GetSlate();
    Rect e = slate->GetDiagramExtent(false);
    // The content now starts at the 30,30 margin.
    SCENARIO_CHECK(f, e.left == 30 && e.top == 30);
    // A managed class placed as the import places them: found again by its name.
    ImportedClassAttributes placed;
    placed.name = "Added";
    placed.package = "fixture";
    placed.fileName = "Added.java";
    placed.library = false;
    // Asking again with the same attributes must give back the same icon, not a duplicate.
    CClass* added = slate->FindOrCreateClassIcon(placed);
    SCENARIO_CHECK(f, added != nullptr);
    SCENARIO_CHECK(f, slate->FindOrCreateClassIcon(placed) == added);
    SCENARIO_CHECK(f, slate->FindClassIcon("Added") == added);
    // The 2 fixture classes plus "Added".
    SCENARIO_CHECK(f, ClassesShown(*slate) == 3);
    // The import places its classes through the slate: a library class takes new attributes,
    // a code-managed one keeps its own.
    SCENARIO_CHECK(f, &GetSlateAccess() == static_cast<SlateAccess*>(slate));
    // The pending flag is cleared so the next check sees only whether this import created a class.
    SetNewClassPending(false);
    ImportedClassAttributes lib;
    lib.name = "Lib";
    lib.package = "fixture";
    lib.fileName = "Lib.java";
    lib.description = "first";
    CClass* imported = GetSlateAccess().FindOrCreateClassIcon(lib);
    SCENARIO_CHECK(f, imported != nullptr && IsNewClassPending());
    // The same library class with another file name: the same icon comes back, its file field
    // taking "Library.java".
    lib.fileName = "Library.java";
    SCENARIO_CHECK(f, GetSlateAccess().FindOrCreateClassIcon(lib) == imported);
    if (imported) SCENARIO_CHECK(f, imported->GetFieldText(1) == "Library.java" && imported->GetWindow() == slate);
    ImportedClassAttributes managed;
    managed.name = "Added";
    managed.package = "fixture";
    managed.fileName = "Other.java";
    // A code-managed class asked for with another file name comes back unchanged and keeps
    // "Added.java".
    SCENARIO_CHECK(f, GetSlateAccess().FindOrCreateClassIcon(managed) == added);
    if (added) SCENARIO_CHECK(f, added->GetFieldText(1) == "Added.java");
    // A class of that name in another package is another class: the managed one is not it.
    managed.package = "elsewhere";
    CClass* other = GetSlateAccess().FindOrCreateClassIcon(managed);
    SCENARIO_CHECK(f, other != nullptr && other != added && IsNewClassPending());
    if (other) SCENARIO_CHECK(f, other->GetPackage() == "elsewhere");
    if (added) SCENARIO_CHECK(f, added->GetPackage() == "fixture");
    SetNewClassPending(false);
    // The 2 fixture classes, "Added", "Lib" and the "Added" of package "elsewhere".
    SCENARIO_CHECK(f, ClassesShown(*slate) == 5);
  });
  ExpectScenarioPassed(r);
  DiagramSummary after = ReadDiagramSummary(folder + "/far.qdm");
  ASSERT_TRUE(after.loaded);
  // The saved diagram keeps the fixture classes first, then the added ones in the order they were
  // made.
  ASSERT_EQ(after.classNames.size(), 5u);
  EXPECT_EQ(after.classNames[2], "Added");
  EXPECT_EQ(after.classNames[3], "Lib");
  EXPECT_EQ(after.classNames[4], "Added");
  // Every fixture class moved up and left by the same offset, and it was saved.
  const int32_t dx = after.lefts[0] - before.lefts[0];
  const int32_t dy = after.tops[0] - before.tops[0];
  EXPECT_LT(dx, -400);
  EXPECT_LT(dy, -300);
  // The second class moved by the same offset: the content shifts as a whole.
  EXPECT_EQ(after.lefts[1] - before.lefts[1], dx);
  EXPECT_EQ(after.tops[1] - before.tops[1], dy);
  std::filesystem::remove_all(dir);
}

// A diagram file, with its extension in capitals, is named directly instead of a project.
TEST(ProjectWiringTest, ADiagramFileOnTheCommandLineIsRefusedAndTheProgramRunsOn) {
  std::string dir = MakeTestDirectory("diagramarg");
  std::string config = dir + "/config";
  std::string diagram = dir + "/lonely.QDM";
  // These bytes are not a diagram; they must still be there unchanged after the program closes.
  std::string bytes = "not opened at all";
  {
    FILE* out = std::fopen(diagram.c_str(), "wb");
    ASSERT_NE(out, nullptr);
    std::fwrite(bytes.data(), 1, bytes.size(), out);
    std::fclose(out);
  }
  ScenarioResult r = RunAppScenario(
      {diagram}, config,
      [](ToodApp& app, Failures& f) {
        // Exactly one box: the refusal, and no second error after it.
        SCENARIO_CHECK(f, g_boxes != nullptr && g_boxes->Count() == 1);
        if (g_boxes && g_boxes->Count() >= 1) {
          const MessageBoxRequest& box = g_boxes->Boxes()[0];
          SCENARIO_CHECK(f, box.text ==
                                "Project management enhancement:\n\r\n\r.qdm and .qdw diagram files are now opened in "
                                "the context of a project. Please open the project that contains this project "
                                "file.\n\rIf no such project exists then create a new project using File | New "
                                "Project... and the refresh the diagram list for that project to make it aware of "
                                "any .qdm or .qdw diagram file(s)");
          SCENARIO_CHECK(f, box.caption == "Opening a diagram file from outside a project.");
          SCENARIO_CHECK(f, box.icon == MbIcon::Exclamation);
        }
        ToodFrame* frame = app.GetFrame();
        SCENARIO_CHECK(f, frame->IsShown());
        SCENARIO_CHECK(f, !frame->GetController()->HasProject());
        // With the file refused, the placeholder stays the current diagram.
        SCENARIO_CHECK(f, frame->GetController()->GetCurrentDiagram() == frame->GetController()->GetPlaceholderRef());
        SCENARIO_CHECK(f, frame->GetSlate()->GetDiagram() != nullptr);
        // It runs on: the view commands that need no project still work.
        frame->GetSlate()->FitAll();
        PumpEvents(100);
      },
      &InstallRecorder);
  ExpectScenarioPassed(r);
  // The refused file was neither opened for writing nor saved on closing.
  EXPECT_EQ(FileBytes(diagram), bytes);
  std::filesystem::remove_all(dir);
}

// The project names no last diagram, and the program starts without an argument, so the project
// opens only through the recent list.
TEST(ProjectWiringTest, ARecentProjectOpensFromTheMenu) {
  std::string dir = MakeTestDirectory("recentopen");
  std::string config = dir + "/config";
  std::string folder = dir + "/work";
  std::string project = BuildFixtureProject(folder, config, {{"only.qdm", "Only", 1}}, "");
  ScenarioResult r = RunAppScenario({}, config, [project](ToodApp& app, Failures& f) {
    ToodFrame* frame = app.GetFrame();
    SCENARIO_CHECK(f, !frame->GetController()->HasProject());
    // The new entry becomes the first in the history, so the menu event with the first recent id
    // opens it, as a click on that item would.
    app.GetRecentFiles().AddFileToHistory(wxString::FromUTF8(project));
    wxCommandEvent choose(wxEVT_MENU, RecentFiles::kFirstId);
    choose.SetEventObject(frame);
    frame->ProcessWindowEvent(choose);
    // Lets the opening that the event starts finish before it is checked.
    PumpEvents(100);
    SCENARIO_CHECK(f, frame->GetController()->HasProject());
    // With no last diagram named, the project's only diagram is the one shown.
    SCENARIO_CHECK(f, CurrentDiagramFile(*frame) == "only.qdm");
    SCENARIO_CHECK(f, frame->GetTitle().utf8_string() == "Only, " + project + " - " + kTitle);
    SCENARIO_CHECK(f, ClassesShown(*frame->GetSlate()) == 1);
  });
  ExpectScenarioPassed(r);
  std::filesystem::remove_all(dir);
}

TEST(ProjectWiringTest, ADiagramFileThatCannotBeReadIsNeverOverwritten) {
  std::string dir = MakeTestDirectory("unreadable");
  std::string config = dir + "/config";
  std::string folder = dir + "/work";
  std::string project = BuildFixtureProject(folder, config, {{"broken.qdm", "Broken", 1}}, "broken.qdm");
  // The first 40 bytes of a valid diagram, written back in its place, leave a file that cannot be
  // read.
  const std::string damaged = FileBytes(folder + "/broken.qdm").substr(0, 40);
  {
    FILE* out = std::fopen((folder + "/broken.qdm").c_str(), "wb");
    ASSERT_NE(out, nullptr);
    std::fwrite(damaged.data(), 1, damaged.size(), out);
    std::fclose(out);
  }
  ScenarioResult r = RunAppScenario(
      {project}, config,
      [](ToodApp& app, Failures& f) {
        ToodFrame* frame = app.GetFrame();
        SCENARIO_CHECK(f, frame->GetController()->HasProject());
        SCENARIO_CHECK(f, CurrentDiagramFile(*frame) == "broken.qdm");
        // The user was told; the slate shows nothing rather than a blank diagram in its place.
        SCENARIO_CHECK(f, g_boxes != nullptr && g_boxes->Count() >= 1);
        if (g_boxes && g_boxes->Count() >= 1) SCENARIO_CHECK(f, g_boxes->Last().caption == "Diagram not loaded");
        // Nothing is shown, so closing has no diagram that could be saved over the damaged file.
        SCENARIO_CHECK(f, frame->GetSlate()->GetDiagram() == nullptr);
      },
      &InstallRecorder);
  ExpectScenarioPassed(r);
  // After closing, the file still holds only the 40 damaged bytes.
  EXPECT_EQ(FileBytes(folder + "/broken.qdm"), damaged);
  std::filesystem::remove_all(dir);
}

// The project controller: opening, switching and closing projects and diagrams, the placeholder,
// the recent-diagram history with back and forward, and the recent-files list.
#include <fstream>
#include <sstream>

#include "ControllerFixture.h"
#include "model/controller/WorkingDirectory.h"
#include "model/project/Diagram.h"
#include "model/project/UnloadedDiagramProject.h"
#include "platform/SystemPaths.h"

namespace {

// The test compares this whole text with the message box, so any change to the controller's
// wording, including the "\n\r" pairs, must be made here as well.
const char* const kDiagramFileMessage =
    "Project management enhancement:\n\r\n\r.qdm and .qdw diagram files are now opened in the context of a "
    "project. Please open the project that contains this project file.\n\rIf no such project exists then "
    "create a new project using File | New Project... and the refresh the diagram list for that project to "
    "make it aware of any .qdm or .qdw diagram file(s)";

// Reads the file's bytes unchanged in binary mode, so saved content can be searched; a file that
// cannot be opened yields an empty string, and a find on it gives npos.
std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

}  // namespace

// Before any open there is no project, and both global accessors hand out this fixture's
// controller.
TEST_F(ControllerTest, StartsWithoutProjectAndShowsPlaceholderAfterFailedOpen) {
  EXPECT_EQ(controller->GetProject(), nullptr);
  EXPECT_EQ(&GetProjectController(), controller.get());
  EXPECT_EQ(GetProjectUiController(), controller.get());

  // The directory is recorded first so the failed open can be checked for having changed into
  // "other" and then changed back.
  std::string before = CurrentDirectory();
  std::filesystem::create_directories(dir.Path() + "/other");
  // The file exists but does not hold a project, so reading it fails rather than finding it
  // missing.
  std::ofstream(dir.Path() + "/other/bad.qdtprj") << "this is no project";
  DiagramProject* result = controller->OpenProject(dir.Path() + "/other/bad.qdtprj", "", true);

  // With no project open, a failed open returns the placeholder rather than null, and the
  // placeholder becomes the shown diagram.
  EXPECT_EQ(result, controller->GetPlaceholder());
  EXPECT_FALSE(controller->HasProject());
  EXPECT_EQ(controller->GetCurrentDiagram(), controller->GetPlaceholderRef());
  EXPECT_EQ(CurrentDirectory(), before) << "a failed open returns to the directory it left";
  // A failed open records nothing: no history entry and no recent-files entry.
  EXPECT_TRUE(HistoryFiles().empty());
  EXPECT_TRUE(application.recentFiles.empty());

  // A missing file and an empty path open nothing either.
  EXPECT_EQ(controller->OpenProject(dir.Path() + "/nowhere/x.qdtprj", "", true), controller->GetPlaceholder());
  // An empty path also yields the placeholder, and like the missing file it leaves the working
  // directory alone.
  EXPECT_EQ(controller->OpenProject("", "", true), controller->GetPlaceholder());
  EXPECT_EQ(CurrentDirectory(), before);
}

// A successful open changes into the project's directory, shows only the requested diagram with
// one slate open call, and adds one history entry and one recent-files entry.
TEST_F(ControllerTest, OpensProjectInItsDirectoryShowsRequestedDiagramAndRecordsIt) {
  std::string path = MakeProjectOnDisk("p1", "one.qdtprj", {"a.qdm", "b.qdm"});
  DiagramProject* project = controller->OpenProject(path, "b.qdm", true);

  ASSERT_NE(project, nullptr);
  EXPECT_TRUE(controller->HasProject());
  EXPECT_EQ(project->GetFileName(), path);
  EXPECT_EQ(CurrentDirectory(), dir.Path() + "/p1");
  EXPECT_EQ(CurrentFile(), "b.qdm");
  EXPECT_EQ(slate.calls, (std::vector<std::string>{"open:b.qdm"}));
  EXPECT_EQ(HistoryFiles(), (std::vector<std::string>{"b.qdm"}));
  EXPECT_EQ(application.recentFiles, (std::vector<std::string>{path}));

  // An unknown diagram name gives the default diagram (the one the history last showed).
  slate.calls.clear();
  controller->SetCurrentProject(project, "zzz.qdm", false);
  // The fallback is b.qdm, the diagram the history last showed, and not a.qdm, which comes first
  // in the project's list.
  EXPECT_EQ(CurrentFile(), "b.qdm");
}

// The open project is opened first, so the refusals can be checked for leaving its diagram,
// history and directory exactly as they were.
TEST_F(ControllerTest, DiagramFilePathsAreRefusedWithTheMessageAndChangeNothing) {
  std::string path = MakeProjectOnDisk("p1", "one.qdtprj", {"a.qdm"});
  DiagramProject* project = controller->OpenProject(path, "", true);
  std::vector<std::string> history = HistoryFiles();
  std::string cwd = CurrentDirectory();

  // The names mix upper and lower case, so the extension check ignores case; a.qdm is a diagram of
  // the open project itself and is still refused.
  for (const char* name : {"a.qdm", "model.qdw", "MODEL.QDW", "Other.Qdm"}) {
    SCOPED_TRACE(name);
    boxes.Clear();
    slate.calls.clear();
    // A refused path returns the project already open, not null and not the placeholder.
    EXPECT_EQ(controller->OpenProject(dir.Path() + "/p1/" + name, "", true), project);
    ASSERT_EQ(boxes.Count(), 1u);
    EXPECT_EQ(boxes.Last().text, kDiagramFileMessage);
    EXPECT_EQ(boxes.Last().caption, "Opening a diagram file from outside a project.");
    EXPECT_EQ(boxes.Last().icon, MbIcon::Exclamation);
    EXPECT_EQ(controller->GetProject(), project);
    EXPECT_EQ(CurrentFile(), "a.qdm");
    // No slate call at all means the shown diagram was neither detached nor reopened.
    EXPECT_TRUE(slate.calls.empty());
    EXPECT_EQ(HistoryFiles(), history);
    EXPECT_EQ(CurrentDirectory(), cwd);
  }
}

// After the first open the project file is damaged on disk, so any reread of it would fail
// visibly.
TEST_F(ControllerTest, SamePathInAnotherCaseIsNotReread) {
  std::string path = MakeProjectOnDisk("p1", "one.qdtprj", {"a.qdm", "b.qdm"});
  DiagramProject* project = controller->OpenProject(path, "a.qdm", true);
  // Were the file read again it would now fail and leave the open project.
  std::ofstream(path, std::ios::trunc) << "damaged";
  // "one.qdtprj" is 10 characters, so ".../p1/one.qdtprj" becomes ".../p1/ONE.QDTPRJ"; the same
  // file is named in other case, and the controller must match it to the open project.
  std::string upper = path.substr(0, path.size() - 10) + "ONE.QDTPRJ";

  boxes.Clear();
  EXPECT_EQ(controller->OpenProject(upper, "b.qdm", true), project);
  EXPECT_EQ(controller->GetProject(), project);
  EXPECT_EQ(CurrentFile(), "b.qdm") << "only the requested diagram is shown";
  // No message box shows that the damaged file was never read.
  EXPECT_EQ(boxes.Count(), 0u);
  std::ofstream(path, std::ios::trunc) << "";  // the project is saved on close: no check of the bytes here
}

// A second project is opened over a first one, and the second open fails.
TEST_F(ControllerTest, FailedOpenKeepsTheOpenProjectAndItsDirectory) {
  std::string path = MakeProjectOnDisk("p1", "one.qdtprj", {"a.qdm"});
  DiagramProject* project = controller->OpenProject(path, "", true);
  std::filesystem::create_directories(dir.Path() + "/p2");
  std::ofstream(dir.Path() + "/p2/bad.qdtprj") << "no project";

  EXPECT_EQ(controller->OpenProject(dir.Path() + "/p2/bad.qdtprj", "", true), project);
  EXPECT_EQ(controller->GetProject(), project);
  EXPECT_EQ(CurrentFile(), "a.qdm");
  // The directory stays at p1 even though the failed open had to look in p2.
  EXPECT_EQ(CurrentDirectory(), dir.Path() + "/p1");
}

TEST_F(ControllerTest, SwitchingToThePlaceholderNeitherSavesNorEntersHistory) {
  std::string path = MakeProjectOnDisk("p1", "one.qdtprj", {"a.qdm"});
  controller->OpenProject(path, "", true);
  std::vector<std::string> history = HistoryFiles();

  boxes.Clear();
  // The placeholder is shown through the ordinary diagram switch, yet the history is left
  // unchanged.
  controller->SetCurrentDiagram(controller->GetPlaceholderRef(), true);
  EXPECT_EQ(controller->GetCurrentDiagram(), controller->GetPlaceholderRef());
  EXPECT_EQ(HistoryFiles(), history);

  // Leaving the placeholder again does not save it: no "should not be saved" warning.
  controller->SetCurrentDiagram(controller->GetPlaceholderRef(), true);
  Show("a.qdm");
  // The placeholder is left by showing a.qdm; a save of the placeholder would have raised a box,
  // and none appears.
  EXPECT_EQ(boxes.Count(), 0u);
  EXPECT_EQ(HistoryFiles(), history);
}

TEST_F(ControllerTest, LeavingADiagramSavesIt) {
  std::string path = MakeProjectOnDisk("p1", "one.qdtprj", {"a.qdm", "b.qdm"});
  controller->OpenProject(path, "a.qdm", true);
  DiagramRef* a = controller->GetCurrentDiagram();
  ASSERT_NE(a->GetDiagram(), nullptr);
  a->GetDiagram()->SetName("RenamedWhileShown");
  // The rename is only in memory so far; the file on disk does not have it yet.
  EXPECT_EQ(Slurp(dir.Path() + "/p1/a.qdm").find("RenamedWhileShown"), std::string::npos);

  Show("b.qdm");
  EXPECT_NE(Slurp(dir.Path() + "/p1/a.qdm").find("RenamedWhileShown"), std::string::npos);
  // The slate detaches the old diagram before it opens the new one.
  EXPECT_EQ(slate.calls, (std::vector<std::string>{"open:a.qdm", "detach", "open:b.qdm"}));
}

TEST_F(ControllerTest, BackAndForwardWalkTheHistory) {
  std::string path = MakeProjectOnDisk("p1", "one.qdtprj", {"a.qdm", "b.qdm", "c.qdm"});
  controller->OpenProject(path, "a.qdm", true);
  Show("b.qdm");
  Show("c.qdm");
  EXPECT_EQ(HistoryFiles(), (std::vector<std::string>{"a.qdm", "b.qdm", "c.qdm"}));

  // Each step has the file expected on show and the file the history marks as current; only a peek
  // makes the two differ.
  struct Step {
    const char* action;
    const char* shown;
    const char* historyCurrent;
  } steps[] = {
      {"back", "b.qdm", "b.qdm"},    {"back", "a.qdm", "a.qdm"},    {"back", "a.qdm", "a.qdm"},
      {"forward", "b.qdm", "b.qdm"}, {"peek", "a.qdm", "b.qdm"},    {"forward", "c.qdm", "c.qdm"},
      {"forward", "c.qdm", "c.qdm"}, {"history", "c.qdm", "c.qdm"},
  };
  for (const Step& step : steps) {
    std::string action = step.action;
    if (action == "back") controller->GoBack(false);
    if (action == "peek") controller->GoBack(true);
    if (action == "forward") controller->GoForward();
    if (action == "history") controller->OpenHistoryDiagram();
    EXPECT_EQ(CurrentFile(), step.shown) << action;
    EXPECT_EQ(HistoryCurrent(), step.historyCurrent) << action;
    EXPECT_EQ(HistoryFiles(), (std::vector<std::string>{"a.qdm", "b.qdm", "c.qdm"})) << "walking never adds";
  }
}

// The history holds diagrams from both projects, so walking it reopens whichever project owns the
// entry.
TEST_F(ControllerTest, HistoryCrossesProjects) {
  std::string one = MakeProjectOnDisk("p1", "one.qdtprj", {"a.qdm"});
  std::string two = MakeProjectOnDisk("p2", "two.qdtprj", {"x.qdm"});
  controller->OpenProject(one, "", true);
  DiagramProject* second = controller->OpenProject(two, "", true);
  EXPECT_EQ(controller->GetProject(), second);
  EXPECT_EQ(CurrentDirectory(), dir.Path() + "/p2");

  // Going back reopens project one and changes the working directory back to p1.
  controller->GoBack(false);
  EXPECT_EQ(controller->GetProject()->GetFileName(), one);
  EXPECT_EQ(CurrentFile(), "a.qdm");
  EXPECT_EQ(CurrentDirectory(), dir.Path() + "/p1");
  controller->GoForward();
  EXPECT_EQ(controller->GetProject()->GetFileName(), two);
  // Every project open adds to the recent-files list in order, including opens made by back and
  // forward, and repeats are kept: one, two, then one from back, then two from forward.
  EXPECT_EQ(application.recentFiles, (std::vector<std::string>{one, two, one, two}));
}

TEST_F(ControllerTest, CloseProjectSavesAndShowsThePlaceholder) {
  std::string path = MakeProjectOnDisk("p1", "one.qdtprj", {"a.qdm"});
  controller->OpenProject(path, "", true);
  controller->GetCurrentDiagram()->GetDiagram()->SetName("SavedOnClose");
  // The project name is changed so the saved project file can be checked for it.
  Repository()->SetProjectName("Closing project");
  slate.calls.clear();

  controller->CloseProject();
  EXPECT_EQ(controller->GetProject(), nullptr);
  EXPECT_FALSE(controller->HasProject());
  EXPECT_EQ(controller->GetCurrentDiagram(), controller->GetPlaceholderRef());
  // Closing writes both the project file and the shown diagram.
  EXPECT_NE(Slurp(path).find("Closing project"), std::string::npos);
  EXPECT_NE(Slurp(dir.Path() + "/p1/a.qdm").find("SavedOnClose"), std::string::npos);
  // This is the exact slate sequence of a close: two detaches, then an open with an empty name for
  // the placeholder.
  EXPECT_EQ(slate.calls, (std::vector<std::string>{"detach", "detach", "open:"}));
  // Closing keeps the history, so the closed project's diagram can be reached again.
  EXPECT_EQ(HistoryFiles(), (std::vector<std::string>{"a.qdm"}));

  // With no history entry left to show, the history command shows the placeholder.
  controller->OpenProject(path, "", true);
  environment->RemoveRecentDiagram(path, "a.qdm");
  // With the history emptied, the history command closes the reopened project and falls back to
  // the placeholder.
  controller->OpenHistoryDiagram();
  EXPECT_FALSE(controller->HasProject());
  EXPECT_EQ(controller->GetCurrentDiagram(), controller->GetPlaceholderRef());
}

TEST_F(ControllerTest, ClosingAtExitSavesTheOpenProject) {
  std::string path = MakeProjectOnDisk("p1", "one.qdtprj", {"a.qdm"});
  controller->OpenProject(path, "", true);
  controller->GetCurrentDiagram()->GetDiagram()->SetName("SavedAtExit");
  controller->CloseProject();
  // The controller is destroyed after the close, and the file is checked afterwards, so the save
  // happened no later than the close.
  controller.reset();
  EXPECT_NE(Slurp(dir.Path() + "/p1/a.qdm").find("SavedAtExit"), std::string::npos);
  EXPECT_NE(&GetProjectController(), nullptr);
  // Once the controller is gone, the UI accessor returns null, while the plain controller accessor
  // still returns a reference.
  EXPECT_EQ(GetProjectUiController(), nullptr);
}

TEST_F(ControllerTest, RefreshDiagramListAddsNewFilesUnderTheWaitCursor) {
  std::string path = MakeProjectOnDisk("p1", "one.qdtprj", {"a.qdm"});
  controller->OpenProject(path, "", true);
  // A copy of a valid diagram file gives the refresh a new diagram that it can read.
  std::filesystem::copy_file(dir.Path() + "/p1/a.qdm", dir.Path() + "/p1/b.qdm");
  // The return value counts the diagrams added, here one.
  EXPECT_EQ(controller->RefreshDiagramList(), 1);
  // The wait-cursor count is back to zero, so every wait cursor the refresh showed was ended.
  EXPECT_EQ(application.waitCursors, 0);
  EXPECT_NE(Repository()->FindDiagramByFileName("b.qdm"), nullptr);
}

TEST_F(ControllerTest, NewDiagramThroughThePropertiesDialog) {
  std::string path = MakeProjectOnDisk("p1", "one.qdtprj", {"a.qdm"});
  controller->OpenProject(path, "", true);

  // Cancelled: nothing is added.
  controller->EditDiagramProperties(true);
  EXPECT_EQ(dialogs.diagramRuns, 1);
  EXPECT_EQ(Repository()->GetDiagramCount(), 1);

  // This script stands for a user who names the diagram and its file, then accepts by returning 1.
  dialogs.diagramScript = [](ClassDiagramRef& ref, bool newDiagram) {
    EXPECT_TRUE(newDiagram);
    ref.GetDiagram()->SetName("Second");
    ref.SetFileName("second.qdm");
    return 1;
  };
  controller->EditDiagramProperties(true);
  EXPECT_EQ(Repository()->GetDiagramCount(), 2);
  // An accepted new diagram is shown, written to disk, listed in the project file, made current in
  // the history, and shown in the caption.
  EXPECT_EQ(CurrentFile(), "second.qdm");
  EXPECT_EQ(controller->GetCurrentDiagram()->GetName(), "Second");
  EXPECT_TRUE(std::filesystem::exists(dir.Path() + "/p1/second.qdm"));
  EXPECT_NE(Slurp(path).find("second.qdm"), std::string::npos);
  EXPECT_EQ(HistoryCurrent(), "second.qdm");
  EXPECT_GE(application.captionUpdates, 1);
}

// The diagram on show is replaced on disk by a file this program cannot read: the reload gives
// up, and neither that nor showing, leaving or closing afterwards writes the old diagram (or a
// blank one) over the file.
TEST_F(ControllerTest, UnreadableReloadOfTheShownDiagramLeavesTheFile) {
  std::string path = MakeProjectOnDisk("p1", "one.qdtprj", {"a.qdm", "b.qdm"});
  controller->OpenProject(path, "a.qdm", true);
  // The cast is needed because Load and GetSeenTime belong to the class-diagram reference.
  auto* a = dynamic_cast<ClassDiagramRef*>(controller->GetCurrentDiagram());
  ASSERT_NE(a, nullptr);
  a->GetDiagram()->SetName("OldCopyInMemory");
  const std::string file = dir.Path() + "/p1/a.qdm";
  const std::string foreign = "written by another program";
  std::ofstream(file, std::ios::trunc | std::ios::binary) << foreign;
  // The file's time is set later than the time the reference last saw, so Load takes the file as
  // changed on disk and rereads it.
  ASSERT_TRUE(SetFileModificationTime(file, a->GetSeenTime() + 7000000000LL));

  // The reread fails, Load gives null, the foreign bytes stay, and the controller stops showing
  // the diagram it could not read.
  EXPECT_EQ(a->Load(), nullptr);
  EXPECT_EQ(Slurp(file), foreign);
  EXPECT_EQ(controller->GetCurrentDiagram(), controller->GetPlaceholderRef());

  // Showing a.qdm again, leaving it and closing the project must each leave the foreign file as it
  // is.
  Show("a.qdm");
  Show("b.qdm");
  controller->CloseProject();
  EXPECT_EQ(Slurp(file), foreign);
}

namespace {

// A project walk drops the shown diagram once its file is gone: the controller must not keep
// the dropped reference (closing the project would read freed memory).
TEST_F(ControllerTest, WalkDroppingTheShownDiagramLeavesNoDanglingReference) {
  std::string path = MakeProjectOnDisk("p1", "one.qdtprj", {"a.qdm", "b.qdm"});
  controller->OpenProject(path, "a.qdm", true);
  auto* a = dynamic_cast<ClassDiagramRef*>(controller->GetCurrentDiagram());
  ASSERT_NE(a, nullptr);
  ASSERT_EQ(a->GetFileName(), "a.qdm");
  // The diagram is saved, its file deleted and its content unloaded, so the refresh that follows
  // finds the shown diagram's file gone.
  a->Save();
  std::filesystem::remove(dir.Path() + "/p1/a.qdm");
  a->Unload();
  controller->RefreshDiagramList();
  EXPECT_EQ(Repository()->FindDiagramByFileName("a.qdm"), nullptr);
  // The refresh dropped a.qdm, so the controller must now show something else; the close below
  // would otherwise use the dropped reference.
  EXPECT_NE(controller->GetCurrentDiagram(), a);
  controller->CloseProject();
  EXPECT_FALSE(controller->HasProject());
}

}  // namespace

namespace {

// The project file and its diagram are saved as one batch: a diagram the user leaves read only
// keeps the project file as it was too, and the failure is told; a save that succeeds leaves the
// shown diagram as saved (not taken for one changed on disk).
TEST_F(ControllerTest, SavingTheProjectWritesItsFileAndDiagramTogether) {
  std::string path = MakeProjectOnDisk("p1", "one.qdtprj", {"a.qdm"});
  const std::string diagramPath = dir.Path() + "/p1/a.qdm";
  controller->OpenProject(path, "a.qdm", true);
  auto* ref = dynamic_cast<ClassDiagramRef*>(controller->GetCurrentDiagram());
  ASSERT_NE(ref, nullptr);
  ref->GetDiagram()->SetName("SavedTogether");
  Repository()->SetProjectName("Saved with its diagram");
  const std::string oldProject = Slurp(path), oldDiagram = Slurp(diagramPath);
  {
    // The guard lives only inside the braces, so the second save below runs after it is gone.
    ReadOnlyGuard guard(diagramPath);
    // Where the platform cannot make the file read only, the test is skipped instead of failing.
    if (!guard.Ok()) GTEST_SKIP() << "cannot make a file read-only here";
    boxes.Clear();
    controller->SaveProject();  // the read-only prompt is not scripted: the user cancels
  }
  // Refusing the diagram's write also keeps the project file's old bytes: the two files succeed or
  // fail together.
  EXPECT_EQ(Slurp(path), oldProject);
  EXPECT_EQ(Slurp(diagramPath), oldDiagram);
  ASSERT_FALSE(boxes.Boxes().empty());
  EXPECT_NE(boxes.Last().text.find("keep their previous contents"), std::string::npos) << boxes.Last().text;

  boxes.Clear();
  controller->SaveProject();
  EXPECT_EQ(boxes.Count(), 0u);
  EXPECT_NE(Slurp(path).find("Saved with its diagram"), std::string::npos);
  EXPECT_NE(Slurp(diagramPath).find("SavedTogether"), std::string::npos);
  // After a save that succeeds, the seen time equals the file's time, so Load does not take the
  // file as changed on disk.
  EXPECT_EQ(ref->GetSeenTime(), ref->GetFileTime());
  Diagram* shown = ref->GetDiagram();
  // Load returns the same Diagram object, showing that nothing was read again.
  EXPECT_EQ(ref->Load(), shown);  // kept, not read again
}

}  // namespace

// Saving (Ctrl+S) with the diagram file replaced by a FIFO: the save returns at once, the user is
// told which file was not written, and the project file is written all the same.
TEST_F(ControllerTest, SavingOverAFifoRefusesItAndWritesTheProject) {
  std::string path = MakeProjectOnDisk("p1", "one.qdtprj", {"a.qdm"});
  controller->OpenProject(path, "a.qdm", true);
  controller->GetCurrentDiagram()->GetDiagram()->SetName("NotSavedIntoAPipe");
  Repository()->SetProjectName("Saved beside a pipe");
  const std::string diagram = dir.Path() + "/p1/a.qdm";
  std::filesystem::remove(diagram);
  // The diagram file is replaced by a FIFO at the same path.
  ASSERT_TRUE(MakeFifo(diagram));
  boxes.Clear();

  // On POSIX, opening a FIFO for writing blocks until a reader opens it; ReturnsPromptly checks
  // that the save ends without waiting there.
  EXPECT_TRUE(ReturnsPromptly({diagram}, [&] { controller->SaveDiagramAndProject(); })) << "waited in open";
  // The save neither removed nor replaced the FIFO.
  EXPECT_TRUE(IsFifo(diagram));
  EXPECT_NE(Slurp(path).find("Saved beside a pipe"), std::string::npos);
  ASSERT_EQ(boxes.Count(), 1u);
  // The single box names the refused path in quotes.
  EXPECT_NE(boxes.Last().text.find("'" + diagram + "' is not a regular file"), std::string::npos) << boxes.Last().text;

  // The quiet save of the exit names it as well.
  std::string why;
  // The quiet save returns false and puts the reason into why instead of raising another box.
  EXPECT_TRUE(ReturnsPromptly({diagram}, [&] { EXPECT_FALSE(controller->SaveProjectQuietly(why)); }));
  EXPECT_NE(why.find(diagram), std::string::npos) << why;
  EXPECT_EQ(boxes.Count(), 1u);
  controller->DiscardProject();
}

// The main menu's commands driven as a user would, with the dialogs answered by scripts: from a
// start without a project a project is made, a class added, saved, closed and opened again.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <wx/menu.h>

#include "AppHarness.h"
#include "app/ProgramServices.h"
#include "app/ToodApp.h"
#include "app/ToodFrame.h"
#include "app/dialogs/model/PersistenceOptionsModel.h"
#include "app/menu/CommandIds.h"
#include "app/menu/MenuTable.h"
#include "app/slate/TSlate.h"
#include "codegen/seams/CodegenServices.h"
#include "codegen/persist/PersistenceGenerators.h"
#include "model/classmodel/CClass.h"
#include "model/controller/ControllerApplication.h"
#include "model/controller/ProjectOptions.h"
#include "model/elements/IconManager.h"
#include "model/project/Diagram.h"
#include "model/project/ModelRepository.h"
#include "platform/MessageBox.h"
#include "support/ProjectFixture.h"

namespace {

// Made by InstallRecorder, which is passed to RunAppScenario as its setup step, so every message
// box the program shows is recorded.
MessageBoxRecorder* g_boxes = nullptr;
void InstallRecorder() { g_boxes = new MessageBoxRecorder; }

// Cancels diagram properties. It answers project options only for a new project, filling in
// projectFile and the name "Scripted"; for any other project it cancels.
class ScriptedProjectDialogs : public ProjectDialogs {
public:
  std::string projectFile;
  DialogResult RunDiagramProperties(wxWindow*, ClassDiagramRef&, bool) override { return DialogResult::Cancel; }
  DialogResult RunProjectOptions(wxWindow*, ProjectOptionsData& data, bool newProject) override {
    if (!newProject) return DialogResult::Cancel;
    data.projectFile = projectFile;
    data.projectName = "Scripted";
    return DialogResult::Ok;
  }
};

// The class dialog names the new class and confirms.
class ScriptedWriterUi : public AppJavaWriterUi {
public:
  DialogResult RunClassDialog(wxWindow*, CClass&, ClassDialogData& data) override {
    data.name = "Widget";
    data.package = "";
    return DialogResult::Ok;
  }
};

// Returns nullptr when the frame has no slate, as well as when no class of that name is shown.
CClass* FindShown(ToodFrame& frame, const std::string& name) {
  return frame.GetSlate() ? frame.GetSlate()->FindClassIcon(name) : nullptr;
}

// After DoMenuUpdates, each menu command must be enabled exactly when IsCommandEnabled says so for
// the current project state and handler. The check is made twice: once through the frame, and once
// through the menu bar with a named failure.
void ExpectMenuFollowsTheRule(ToodFrame& frame, Failures& f) {
  frame.DoMenuUpdates();
  for (int id : GetMenuCommandIds()) {
    const bool expected = IsCommandEnabled(id, frame.HasProject(), frame.HasHandler(id));
    SCENARIO_CHECK(f, frame.IsEnabled(id) == expected);
    if (frame.GetMenuBar()->IsEnabled(id) != expected)
      f.push_back("menu item " + std::to_string(id) + " does not follow the enabling rule");
  }
}

// Sends every command of the menu as choosing its item does, with the handlers stopped before
// they run: the enabled ones must arrive, the disabled ones must not; none lacks a handler.
void ExpectEveryCommandReachesItsHandler(ToodFrame& frame, Failures& f) {
  // Menu states are brought up to date first, because each command's arrival below is compared
  // with the menu bar's enabled state.
  frame.DoMenuUpdates();
  std::vector<int> arrived;
  // Records each command that arrives and returns false, which stops it before its handler runs,
  // so sending every command has no effect on the program.
  frame.DialogHooks().beforeCommand = [&](int id) {
    arrived.push_back(id);
    return false;
  };
  for (int id : GetMenuCommandIds()) {
    // A command without a handler is reported but still sent; the arrival check below reports it
    // again if it should have arrived.
    if (!frame.HasHandler(id)) f.push_back("command " + std::to_string(id) + " has no handler");
    wxMenuItem* item = frame.GetMenuBar()->FindItem(id);
    if (!item || !item->GetMenu()) {
      f.push_back("command " + std::to_string(id) + " is not on the menu bar");
      continue;
    }
    arrived.clear();
    // For a checkable item the current checked state is sent, as choosing it would; other items
    // send -1.
    item->GetMenu()->SendEvent(id, item->IsCheckable() ? int(item->IsChecked()) : -1);
    // A command counts as reached only if exactly one command arrived and it is this one.
    const bool reached = arrived.size() == 1 && arrived[0] == id;
    if (reached != frame.GetMenuBar()->IsEnabled(id))
      f.push_back("command " + std::to_string(id) + (reached ? " ran while disabled" : " did not reach its handler"));
  }
  // The hook is removed so the Execute calls that follow run their handlers.
  frame.DialogHooks().beforeCommand = nullptr;
}

}  // namespace

TEST(FrameCommandsTest, ANewProjectMadeThroughTheMenuKeepsItsClassAcrossSaveCloseAndOpen) {
  std::string dir = MakeTestDirectory("framecommands");
  std::string config = dir + "/config";
  std::string work = dir + "/work";
  std::filesystem::create_directories(work);
  const std::string project = work + "/scripted.qdtprj";
  ScenarioResult r = RunAppScenario(
      {}, config,
      [&](ToodApp& app, Failures& f) {
        ToodFrame* frame = app.GetFrame();
        // Starting with no project, some commands stay enabled and those that need a project are
        // disabled.
        SCENARIO_CHECK(f, !frame->HasProject());
        // Without a project: New, Open, Exit, the settings and help entries stay usable.
        for (int id : {cmd::NewProject, cmd::OpenProject, cmd::Exit, cmd::EditorSettings, cmd::BackgroundColor})
          SCENARIO_CHECK(f, frame->IsEnabled(id));
        for (int id : {cmd::SaveProject, cmd::SaveProjectAs, cmd::NewDiagram, cmd::NewClass, cmd::RefreshDiagramList})
          SCENARIO_CHECK(f, !frame->IsEnabled(id));
        // The rule is checked both before and after a project exists, so both sides of
        // IsCommandEnabled are covered.
        ExpectMenuFollowsTheRule(*frame, f);
        ExpectEveryCommandReachesItsHandler(*frame, f);

        ScriptedProjectDialogs dialogs;
        dialogs.projectFile = project;
        frame->GetController()->SetDialogs(&dialogs);
        ScriptedWriterUi writerUi;
        // The program's writer UI is kept and put back at the end, so the scripted one is never
        // left installed.
        JavaWriterUi* savedUi = GetCodegenServices().javaUi;
        GetCodegenServices().javaUi = &writerUi;

        // New Project goes through RunProjectOptions with newProject true, which supplies the
        // path; the project file must exist right after.
        SCENARIO_CHECK(f, frame->Execute(cmd::NewProject));
        SCENARIO_CHECK(f, frame->HasProject());
        SCENARIO_CHECK(f, std::filesystem::exists(project));
        // The new project's diagram may have no name yet: the caption never starts with ", ".
        SCENARIO_CHECK(f, frame->GetTitle().utf8_string().rfind(", ", 0) == std::string::npos);
        ExpectMenuFollowsTheRule(*frame, f);
        ExpectEveryCommandReachesItsHandler(*frame, f);

        // The scripted class dialog names the class Widget with an empty package; its source is
        // expected directly in the work directory.
        SCENARIO_CHECK(f, frame->Execute(cmd::NewClass));
        SCENARIO_CHECK(f, FindShown(*frame, "Widget") != nullptr);
        SCENARIO_CHECK(f, std::filesystem::exists(work + "/Widget.java"));
        SCENARIO_CHECK(f, frame->Execute(cmd::SaveProject));

        // Open Project closes the open one first; the dialog then picks the same file again.
        std::vector<std::string> offered{work + "/old.QMR", project};
        // Open requests get the offered paths in turn, while save requests get an empty string.
        // The test expects old.QMR to be refused with a box, after which the same project file is
        // picked and opened.
        frame->DialogHooks().chooseProjectFile = [&](bool save, const std::string&) {
          if (save || offered.empty()) return std::string();
          std::string next = offered.front();
          offered.erase(offered.begin());
          return next;
        };
        // Counting first means only the box raised by Open is checked.
        std::size_t boxesBefore = g_boxes->Count();
        SCENARIO_CHECK(f, frame->Execute(cmd::OpenProject));
        SCENARIO_CHECK(f, g_boxes->Count() == boxesBefore + 1);
        if (g_boxes->Count() > boxesBefore)
          SCENARIO_CHECK(f, g_boxes->Boxes()[boxesBefore].caption == "Incorrect project file extension");
        SCENARIO_CHECK(f, frame->HasProject());
        SCENARIO_CHECK(f, frame->GetModelRepository() && frame->GetModelRepository()->GetFileName() == project);
        SCENARIO_CHECK(f, FindShown(*frame, "Widget") != nullptr);

        // The diagram list, its refresh and the progress report.
        g_boxes->Clear();
        // The new project's only diagram is listed as "untitled.qdm" followed by "\n\r".
        SCENARIO_CHECK(f, frame->Execute(cmd::ListDiagrams));
        SCENARIO_CHECK(f, g_boxes->Count() == 1 && g_boxes->Last().caption == "Diagrams in this project" &&
                              g_boxes->Last().text == "untitled.qdm\n\r");
        SCENARIO_CHECK(f, frame->Execute(cmd::RefreshDiagramList));
        // A refresh with nothing changed adds a second box, "Project unchanged".
        SCENARIO_CHECK(f, g_boxes->Count() == 2 && g_boxes->Last().caption == "Project unchanged");
        SCENARIO_CHECK(f, frame->Execute(cmd::ProgressReport));
        SCENARIO_CHECK(f, g_boxes->Last().text == "A progress report has been generated to 'progress.csv'");
        // The report is written into the project's directory; its header row and the row for
        // Widget are checked.
        std::ifstream csv(work + "/progress.csv");
        std::string header, row;
        std::getline(csv, header);
        std::getline(csv, row);
        SCENARIO_CHECK(f, header == "\"Package\",\"Class\",\"Estimate\",\"Phase\",\"Progress\",\"Remaining\"");
        SCENARIO_CHECK(f, row.find("\"Widget\"") != std::string::npos);

        // Save As: a bare name gets the project extension; another directory is only used
        // after the warning is confirmed.
        frame->DialogHooks().chooseProjectFile = [&](bool save, const std::string&) {
          // The save dialog returns a name with no extension, and the saved project must get
          // ".qdtprj" appended.
          return save ? work + "/renamed" : std::string();
        };
        SCENARIO_CHECK(f, frame->Execute(cmd::SaveProjectAs));
        SCENARIO_CHECK(f, frame->GetModelRepository()->GetFileName() == work + "/renamed.qdtprj");
        SCENARIO_CHECK(f, std::filesystem::exists(work + "/renamed.qdtprj"));
        std::filesystem::create_directories(dir + "/elsewhere");
        // Saving into a directory other than the project's raises the "Save Project As" warning.
        frame->DialogHooks().chooseProjectFile = [&](bool save, const std::string&) {
          return save ? dir + "/elsewhere/moved.qdtprj" : std::string();
        };
        g_boxes->Clear();
        // No answer is scripted for the warning, and the test expects the project to stay
        // renamed.qdtprj with no file written elsewhere.
        SCENARIO_CHECK(f, frame->Execute(cmd::SaveProjectAs));
        SCENARIO_CHECK(f, g_boxes->Count() == 1 && g_boxes->Last().caption == "Save Project As");
        SCENARIO_CHECK(f, frame->GetModelRepository()->GetFileName() == work + "/renamed.qdtprj");
        SCENARIO_CHECK(f, !std::filesystem::exists(dir + "/elsewhere/moved.qdtprj"));

        // The tiling dialog refuses a mosaic out of range.
        frame->DialogHooks().tileOptions = [](std::string& a, std::string& d) {
          // These two values must be refused by the tiling command with "Out of range".
          a = "7";
          d = "1";
          return true;
        };
        g_boxes->Clear();
        SCENARIO_CHECK(f, frame->Execute(cmd::TileOptions));
        SCENARIO_CHECK(f, g_boxes->Count() == 1 && g_boxes->Last().caption == "Out of range");

        // Restores the writer UI and the controller's dialogs, so the program's own are used after
        // this scenario.
        GetCodegenServices().javaUi = savedUi;
        frame->GetController()->SetDialogs(nullptr);
      },
      InstallRecorder, 90);
  EXPECT_TRUE(r.finished);
  EXPECT_EQ(r.exitCode, 0) << r.failures;
  EXPECT_EQ(r.failures, "");
  std::filesystem::remove_all(dir);
}

TEST(FrameCommandsTest, DiagramCommandsActOnTheDiagramOnShow) {
  std::string dir = MakeTestDirectory("diagramcommands");
  std::string config = dir + "/config";
  std::string work = dir + "/work";
  // A fixture project with one diagram, first.qdm; the checks below expect its classes Class0 and
  // Class1.
  std::string project = BuildFixtureProject(work, config, {{"first.qdm", "First", 2}}, "first.qdm");
  std::filesystem::create_directories(work + "/src");
  std::ofstream(work + "/src/Imported.java") << "public class Imported {\n  int count;\n}\n";
  // The import spec names the class, the source directory and the output directory; the import
  // below is expected to write Imported.java into work.
  std::ofstream(work + "/run.imp") << "Imported " << work << "/src " << work << " UTO\n";
  ScenarioResult r = RunAppScenario(
      {project}, config,
      [&](ToodApp& app, Failures& f) {
        ToodFrame* frame = app.GetFrame();
        SCENARIO_CHECK(f, frame->HasProject());
        ClassDiagram* diagram = frame->GetSlate()->GetDiagram();
        SCENARIO_CHECK(f, diagram != nullptr);
        if (!diagram) return;

        // Persistence options: Hibernate chosen with the dialog's values; the diagram is saved.
        const std::string before = FileBytes(work + "/first.qdm");
        frame->DialogHooks().persistenceOptions = [](const PersistenceOptionsModel& model, PersistenceOptionsData& d) {
          // Finds the position of the Hibernate entry among the model's targets and reports that
          // index as the chosen target.
          for (std::size_t i = 0; i < model.Targets().size(); ++i)
            if (model.Targets()[i].controlId == PersistenceTargetChoice::kIdHibernate) d.target = static_cast<int>(i);
          d.joinTableForOneToMany = true;
          d.lockColumn = "STAMP";
          return DialogResult::Ok;
        };
        SCENARIO_CHECK(f, frame->Execute(cmd::PersistenceOptions));
        // The generator made for the Hibernate choice must be an OODBGen_POET holding the
        // join-table and lock-column choices.
        auto* hibernate = dynamic_cast<OODBGen_POET*>(diagram->GetGenerator());
        SCENARIO_CHECK(f, hibernate != nullptr);
        SCENARIO_CHECK(f, hibernate && hibernate->UsesJoinTableForOneToMany());
        SCENARIO_CHECK(f, hibernate && hibernate->GetOptimisticLockColumn() == "STAMP");
        SCENARIO_CHECK(f, FileBytes(work + "/first.qdm") != before);
        // Cancel changes nothing.
        frame->DialogHooks().persistenceOptions = [](const PersistenceOptionsModel&, PersistenceOptionsData& d) {
          d.lockColumn = "OTHER";
          return DialogResult::Cancel;
        };
        // Cancel must leave the very same generator object in place with its lock column
        // unchanged, even though the hook set "OTHER".
        SCENARIO_CHECK(f, frame->Execute(cmd::PersistenceOptions));
        SCENARIO_CHECK(f, diagram->GetGenerator() == hibernate);
        SCENARIO_CHECK(f, hibernate && hibernate->GetOptimisticLockColumn() == "STAMP");

        // Regenerating: all classes (the fixture's classes have no source yet, which each
        // reports), then the selected ones (none selected says so).
        SCENARIO_CHECK(f, frame->Execute(cmd::ResyncAll));
        // Regenerating every class writes the fixture classes under work/fixture and ends with
        // "Generation Complete".
        SCENARIO_CHECK(f, g_boxes->Count() >= 1 && g_boxes->Last().text == "Generation Complete");
        SCENARIO_CHECK(f, std::filesystem::exists(work + "/fixture/Class0.java"));
        SCENARIO_CHECK(f, std::filesystem::exists(work + "/fixture/Class1.java"));
        // The selection is cleared, so the next command takes the "No class selected" path.
        GetSelection().ClearSelection();
        g_boxes->Clear();
        SCENARIO_CHECK(f, frame->Execute(cmd::ResyncSelected));
        SCENARIO_CHECK(f, g_boxes->Count() == 1 && g_boxes->Last().caption == "No class selected");
        CClass* first = FindShown(*frame, "Class0");
        SCENARIO_CHECK(f, first != nullptr);
        if (first) {
          // With Class0 selected, regeneration succeeds, adding a second box.
          GetSelection().SetSelected(first, true);
          SCENARIO_CHECK(f, frame->Execute(cmd::ResyncSelected));
          SCENARIO_CHECK(f, g_boxes->Count() == 2 && g_boxes->Last().text == "Code Generation Complete");
        }

        // The manifest of the Hibernate diagram, named after the diagram file.
        g_boxes->Clear();
        SCENARIO_CHECK(f, frame->Execute(cmd::PersistenceManifest));
        SCENARIO_CHECK(f, g_boxes->Count() == 1 && g_boxes->Last().caption == "Persistence Manifest");
        // The manifest is named after the diagram file first.qdm.
        SCENARIO_CHECK(f, std::filesystem::exists(work + "/first.hibernate_manifest.xml"));

        // Delete asks before a managed class goes with its source; Yes deletes both.
        if (first) {
          // Yes is queued for the question Delete asks, so both the class and its source go.
          g_boxes->Script(MbAnswer::Yes);
          SCENARIO_CHECK(f, frame->Execute(cmd::Delete));
          SCENARIO_CHECK(f, g_boxes->Last().caption == "Delete Class");
          SCENARIO_CHECK(f, FindShown(*frame, "Class0") == nullptr);
          SCENARIO_CHECK(f, !std::filesystem::exists(work + "/fixture/Class0.java"));
        }

        // Importing ends by writing every class of the diagram again.
        frame->DialogHooks().chooseImportSpec = [&](bool save) { return save ? std::string() : work + "/run.imp"; };
        g_boxes->Clear();
        // The import reads run.imp through the hook above; the class must then be shown, its
        // source written into work, and the last box must read "Generation Complete".
        SCENARIO_CHECK(f, frame->Execute(cmd::ImportUsingSpec));
        SCENARIO_CHECK(f, FindShown(*frame, "Imported") != nullptr);
        SCENARIO_CHECK(f, std::filesystem::exists(work + "/Imported.java"));
        SCENARIO_CHECK(f, g_boxes->Count() >= 1 && g_boxes->Last().text == "Generation Complete");
      },
      InstallRecorder, 90);
  EXPECT_TRUE(r.finished);
  EXPECT_EQ(r.exitCode, 0) << r.failures;
  EXPECT_EQ(r.failures, "");
  std::filesystem::remove_all(dir);
}

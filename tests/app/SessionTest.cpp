// A user's session on the running program: commands chosen from the menu, real dialogs answered
// where they show, printing without a printer, the inbuilt editor over the members dialog, a new
// project's package, and leaving a project whose files are read only.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <utility>

#include <wx/app.h>
#include <wx/checkbox.h>
#include <wx/dialog.h>
#include <wx/menu.h>
#include <wx/textctrl.h>
#include <wx/timer.h>
#include <wx/uiaction.h>
#include <wx/vlbox.h>
#include <wx/weakref.h>

#include "AppHarness.h"
#include "app/OODToolBar.h"
#include "app/TSplash.h"
#include "app/ToodApp.h"
#include "app/ToodFrame.h"
#include "app/dialogs/MembersDialog.h"
#include "app/dialogs/ProjectDialogs.h"
#include "app/editor/EditorServices.h"
#include "app/editor/InBuiltEditor.h"
#include "app/menu/CommandIds.h"
#include "app/slate/TSlate.h"
#include "model/classmodel/CClass.h"
#include "model/classmodel/Data.h"
#include "model/controller/ProjectUiController.h"
#include "model/elements/IconManager.h"
#include "model/project/Diagram.h"
#include "model/project/DiagramRef.h"
#include "model/project/ModelRepository.h"
#include "model/projectseams/ProjectState.h"
#include "platform/AtomicFile.h"
#include "platform/MessageBox.h"
#include "platform/PlatformServices.h"
#include "platform/SystemPaths.h"
#include "platform/TestSupport.h"
#include "support/ProjectFixture.h"
#include "support/TestTime.h"

namespace {

MessageBoxRecorder* g_boxes = nullptr;
void InstallRecorder() { g_boxes = new MessageBoxRecorder; }

void ExpectScenarioPassed(const ScenarioResult& r) {
  EXPECT_TRUE(r.finished) << "the program did not finish in time";
  EXPECT_EQ(r.exitCode, 0) << r.failures;
  EXPECT_EQ(r.failures, "");
}

void CloseSplash() {
  if (TSplash* splash = GetCurrentSplash()) splash->CloseSplash();
  PumpEvents(100);
}

// A file written by a second copy of the program: new bytes and a last-write time of its own.
bool WriteAsAnotherCopy(const std::string& path, const std::string& bytes) {
  int64_t before = 0;
  GetFileModificationTime(path, before);
  return WriteFileAtomically(path, bytes).ok && SetFileModificationTime(path, before + 7000000000LL);
}

std::vector<std::string> BoxCaptions() {
  std::vector<std::string> captions;
  for (const MessageBoxRequest& box : g_boxes->Boxes()) captions.push_back(box.caption);
  return captions;
}

// A project whose one diagram, Bee, holds two classes, in a test folder of its own.
struct BeeProject {
  explicit BeeProject(const std::string& name, const std::string& file = "bee.qdm")
      : dir(MakeTestDirectory(name)),
        config(dir + "/config"),
        folder(dir + "/work"),
        project(BuildFixtureProject(folder, config, {{file, "Bee", 2}}, file)),
        diagram(folder + "/" + file) {}
  std::string dir, config, folder, project, diagram;
};

// A second copy writes the project and the diagram after this one read them; the user will
// answer the two questions that follow with `answer`.
bool AnotherCopyWritesBoth(const BeeProject& bee, MbAnswer answer) {
  const bool written = WriteAsAnotherCopy(bee.project, "the other copy's project") &&
                       WriteAsAnotherCopy(bee.diagram, "the other copy's diagram");
  g_boxes->Clear();
  g_boxes->Script(answer);
  g_boxes->Script(answer);
  return written;
}

// A project made through the real wizard: name, default package and file typed in, Next to the
// end (an application project).
void NewProjectThroughTheWizard(ToodFrame& frame, const std::string& file, const std::string& package, Failures& f) {
  bool seen = false;
  WhenModalShows([&](wxDialog& wizard) {
    seen = true;
    auto text = [&wizard](int id, const std::string& value) {
      if (auto* edit = dynamic_cast<wxTextCtrl*>(wizard.FindWindow(id))) edit->ChangeValue(wxString::FromUTF8(value));
    };
    text(TProjectOptionDialog::kIdProjectName, "Session");
    text(TProjectOptionDialog::kIdDefaultPackage, package);
    Press(&wizard, TProjectOptionDialog::kIdNext);
    text(TProjectOptionDialog::kIdProjectFile, file);
    Press(&wizard, TProjectOptionDialog::kIdNext);
    Press(&wizard, TProjectOptionDialog::kIdNext);
    if (wizard.IsModal()) wizard.EndModal(wxID_CANCEL);
  });
  ChooseMenu(frame, cmd::NewProject);
  SCENARIO_CHECK(f, seen);
}

}  // namespace

// Without a default printer the print commands say so at once and print nothing; nothing
// waits for a printer, and the window closes afterwards as always.
TEST(SessionTest, PrintingWithoutADefaultPrinterSaysSoAndReturns) {
  std::string dir = MakeTestDirectory("noprinter");
  ScenarioResult r = RunAppScenario(
      {}, dir,
      [&](ToodApp& app, Failures& f) {
        ToodFrame* frame = app.GetFrame();
        CloseSplash();
        NewProjectThroughTheWizard(*frame, dir + "/print.qdtprj", "", f);
        SCENARIO_CHECK(f, frame->HasProject());
        for (int id : {cmd::PrintSlate, cmd::PrintAllClassDocs}) {
          g_boxes->Clear();
          const auto start = std::chrono::steady_clock::now();
          ChooseMenu(*frame, id);
          SCENARIO_CHECK(f, std::chrono::steady_clock::now() - start < test_time::Scaled(std::chrono::seconds(10)));
          SCENARIO_CHECK(f, g_boxes->Count() == 1);
          if (g_boxes->Count() == 1) {
            SCENARIO_CHECK(f, g_boxes->Last().caption == "No default printer");
            SCENARIO_CHECK(f,
                           g_boxes->Last().text == "There is no default printer. Please add a printer and try again.");
            SCENARIO_CHECK(f, g_boxes->Last().taskModal);
          }
        }
        PumpEvents(200);
      },
      [] {
        InstallRecorder();
        // No CUPS server of this test's: the program must find no default printer.
        setenv("CUPS_SERVER", "/nonexistent/cups.sock", 1);
        unsetenv("LPDEST");
        unsetenv("PRINTER");
      },
      60);
  ExpectScenarioPassed(r);
}

// The default package typed into the wizard of a new project is the package of its first
// diagram, and so of the classes made on it.
TEST(SessionTest, ANewProjectsFirstDiagramTakesTheWizardsPackage) {
  std::string dir = MakeTestDirectory("newpackage");
  ScenarioResult r = RunAppScenario(
      {}, dir,
      [&](ToodApp& app, Failures& f) {
        ToodFrame* frame = app.GetFrame();
        CloseSplash();
        NewProjectThroughTheWizard(*frame, dir + "/pkg.qdtprj", "com.acme.shop", f);
        SCENARIO_CHECK(f, frame->HasProject());
        ClassDiagram* diagram = GetCurrentClassDiagram();
        SCENARIO_CHECK(f, diagram != nullptr);
        if (diagram == nullptr) return;
        SCENARIO_CHECK(f, diagram->GetDefaultPackage() == "com\\acme\\shop");
        CClass cls(frame->GetSlate(), "Basket", Rect{0, 0, 300, 100});
        SCENARIO_CHECK(f, cls.GetPackage() == "com\\acme\\shop");
      },
      InstallRecorder, 60);
  ExpectScenarioPassed(r);
}

// The phase-checking dialog as it shows: its third box reads "&Check Phase Consistency &Now".
TEST(SessionTest, ThePhaseCheckingDialogShowsItsBoxes) {
  std::string dir = MakeTestDirectory("phasedialog");
  ScenarioResult r = RunAppScenario(
      {}, dir,
      [&](ToodApp& app, Failures& f) {
        ToodFrame* frame = app.GetFrame();
        CloseSplash();
        NewProjectThroughTheWizard(*frame, dir + "/phase.qdtprj", "", f);
        std::string title, label;
        WhenModalShows([&](wxDialog& dialog) {
          title = dialog.GetTitle().utf8_string();
          if (auto* box = dynamic_cast<wxCheckBox*>(dialog.FindWindow(ToodFrame::kIdCheckPhaseNow)))
            label = box->GetLabel().utf8_string();
          dialog.EndModal(wxID_CANCEL);
        });
        ChooseMenu(*frame, cmd::PhaseMonitoring);
        SCENARIO_CHECK(f, title == "Development Phase Consistency Checking");
        SCENARIO_CHECK(f, label == "&Check Phase Consistency &Now");
      },
      InstallRecorder, 60);
  ExpectScenarioPassed(r);
}

// The inbuilt editor opened from the members dialog leaves that dialog modal: a click on the
// main window's Members button afterwards opens no second members dialog.
TEST(SessionTest, TheMembersDialogStaysModalAfterTheInbuiltEditorCloses) {
  std::string dir = MakeTestDirectory("membersmodal");
  ScenarioResult r = RunAppScenario(
      {}, dir,
      [&dir](ToodApp& app, Failures& f) {
        ToodFrame* frame = app.GetFrame();
        TSlate* slate = frame->GetSlate();
        CloseSplash();
        NewProjectThroughTheWizard(*frame, dir + "/modal.qdtprj", "", f);
        SCENARIO_CHECK(f, frame->HasProject() && slate->GetDiagram() != nullptr);
        if (!frame->HasProject() || slate->GetDiagram() == nullptr) return;
        auto* cls = new CClass(slate, "Counter", Rect{100, 100, 400, 200});
        slate->AddIcon(cls);
        GetSelection().SelectIcons({cls});
        frame->DoMenuUpdates();
        PumpEvents(300);
        OODToolBar* bar = frame->GetOODToolBar();
        const wxRect tool = bar->GetToolRect(cmd::ClassMembers);
        const wxPoint membersButton =
            bar->ClientToScreen(tool.GetPosition() + wxPoint(tool.width / 2, tool.height / 2));

        int dialogsSeen = 0;
        int dialogsAtOnce = 0;
        WhenModalShows([&](wxDialog& members) {
          ++dialogsSeen;
          // The Keep-section editor, as the class's Keep buttons open it, closed with Cancel.
          InBuiltEditor::SetOpenHook([](InBuiltEditor& editor) { editor.CmCancel(); });
          EditorWriterUi editors;
          std::string text = "// kept";
          editors.EditCode(&members, "KeepWithinClass", text);
          InBuiltEditor::SetOpenHook(nullptr);
          PumpEvents(300);
          // A second members dialog would run its own modal loop: a watcher counts and ends it.
          wxTimer watcher;
          watcher.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
            int n = 0;
            for (wxWindow* w : wxTopLevelWindows)
              if (dynamic_cast<TFeatureDialog*>(w) != nullptr && w->IsShown()) ++n;
            dialogsAtOnce = std::max(dialogsAtOnce, n);
            for (wxWindow* w : wxTopLevelWindows)
              if (auto* other = dynamic_cast<TFeatureDialog*>(w);
                  other != nullptr && other != &members && other->IsModal())
                other->EndModal(wxID_OK);
          });
          watcher.Start(50);
          // A real click on the main window's Members button while the dialog is open.
          wxUIActionSimulator mouse;
          mouse.MouseMove(membersButton);
          PumpEvents(100);
          mouse.MouseClick();
          PumpEvents(800);
          watcher.Stop();
          members.EndModal(wxID_OK);
        });
        ChooseMenu(*frame, cmd::ClassMembers);
        PumpEvents(300);
        SCENARIO_CHECK(f, dialogsSeen == 1);
        SCENARIO_CHECK(f, dialogsAtOnce == 1);
      },
      InstallRecorder, 60);
  ExpectScenarioPassed(r);
}

// Escape closes the members dialog as its Close button does: at once, after the inbuilt editor
// was opened from it and closed again, and after a member's properties were changed.
TEST(SessionTest, EscapeClosesTheMembersDialogAlsoAfterAnEdit) {
  std::string dir = MakeTestDirectory("membersescape");
  ScenarioResult r = RunAppScenario(
      {}, dir,
      [&dir](ToodApp& app, Failures& f) {
        ToodFrame* frame = app.GetFrame();
        TSlate* slate = frame->GetSlate();
        CloseSplash();
        NewProjectThroughTheWizard(*frame, dir + "/escape.qdtprj", "", f);
        SCENARIO_CHECK(f, frame->HasProject() && slate->GetDiagram() != nullptr);
        if (!frame->HasProject() || slate->GetDiagram() == nullptr) return;
        auto* cls = new CClass(slate, "Counter", Rect{100, 100, 400, 200});
        cls->AddDataMember(new Data(cls, "int", "count", "", false, false, kAccessPrivate, "0"));
        slate->AddIcon(cls);
        enum class Edit { None, Editor, Properties };
        for (Edit edit : {Edit::None, Edit::Editor, Edit::Properties}) {
          GetSelection().SelectIcons({cls});
          bool closedByEscape = false;
          WhenModalShows([&](wxDialog& members) {
            if (edit == Edit::Editor) {
              InBuiltEditor::SetOpenHook([](InBuiltEditor& editor) { editor.CmCancel(); });
              EditorWriterUi editors;
              std::string text = "// kept";
              editors.EditCode(&members, "KeepWithinClass", text);
              InBuiltEditor::SetOpenHook(nullptr);
              PumpEvents(300);
            } else if (edit == Edit::Properties) {
              // The attribute's properties dialog, confirmed as it opens.
              int confirmed = 0;
              wxTimer confirm;
              confirm.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
                for (wxWindow* w : wxTopLevelWindows)
                  if (auto* d = dynamic_cast<wxDialog*>(w); d != nullptr && d != &members && d->IsModal()) {
                    ++confirmed;
                    d->EndModal(wxID_OK);
                  }
              });
              confirm.Start(100);
              if (auto* list = dynamic_cast<wxVListBox*>(members.FindWindow(TFeatureDialog::kIdDataList))) {
                list->SetSelection(0);
                wxCommandEvent selected(wxEVT_LISTBOX, TFeatureDialog::kIdDataList);
                selected.SetEventObject(list);
                selected.SetInt(0);
                list->GetEventHandler()->ProcessEvent(selected);
              }
              Press(&members, TFeatureDialog::kIdDataProperties);
              confirm.Stop();
              SCENARIO_CHECK(f, confirmed == 1);
              PumpEvents(300);
            }
            wxUIActionSimulator keys;
            keys.MouseMove(members.GetScreenRect().GetPosition() + wxPoint(40, 40));
            PumpEvents(100);
            keys.Char(WXK_ESCAPE);
            PumpUntil([&members] { return !members.IsModal(); }, 2);
            closedByEscape = !members.IsModal();
            if (members.IsModal()) members.EndModal(wxID_CANCEL);
          });
          ChooseMenu(*frame, cmd::ClassMembers);
          PumpEvents(300);
          SCENARIO_CHECK(f, closedByEscape);
          if (!closedByEscape)
            f.push_back(edit == Edit::None     ? "at once"
                        : edit == Edit::Editor ? "after the editor"
                                               : "after properties");
        }
      },
      InstallRecorder, 60);
  ExpectScenarioPassed(r);
}

// A new project, saved, whose two files then change and are checked in (made read only).
struct ReadOnlyProject {
  std::string projectFile, diagramFile;
  std::optional<ReadOnlyGuard> projectLock, diagramLock;

  // False, with the reason among the failures, when the project cannot be made here.
  bool Make(ToodFrame& frame, const std::string& dir, Failures& f) {
    projectFile = dir + "/ro.qdtprj";
    NewProjectThroughTheWizard(frame, projectFile, "", f);
    ModelRepository* repository = frame.GetModelRepository();
    ClassDiagram* diagram = GetCurrentClassDiagram();
    SCENARIO_CHECK(f, repository != nullptr && diagram != nullptr);
    if (repository == nullptr || diagram == nullptr) return false;
    ChooseMenu(frame, cmd::SaveProject);
    diagramFile = dir + "/untitled.qdm";
    SCENARIO_CHECK(f, std::filesystem::exists(diagramFile));
    repository->SetCompany("Changed Ltd");
    diagram->SetName("Changed");
    projectLock.emplace(projectFile);
    diagramLock.emplace(diagramFile);
    if (!projectLock->Ok() || !diagramLock->Ok()) {
      f.push_back("cannot make a file read only here");
      return false;
    }
    return true;
  }
};

// Leaving a project whose files are read only asks once about each file, then says what was
// not saved: No keeps the program open, Yes ends it.
TEST(SessionTest, ExitWithReadOnlyFilesAsksOnceAboutEachAndSaysWhy) {
  std::string dir = MakeTestDirectory("readonlyexit");
  ScenarioResult r = RunAppScenario(
      {}, dir,
      [&](ToodApp& app, Failures& f) {
        ToodFrame* frame = app.GetFrame();
        CloseSplash();
        ReadOnlyProject project;
        if (!project.Make(*frame, dir, f)) return;
        const std::string& projectFile = project.projectFile;
        const std::string& diagramFile = project.diagramFile;

        g_boxes->Clear();
        g_boxes->Script(MbAnswer::Cancel);  // the project file stays read only
        g_boxes->Script(MbAnswer::Cancel);  // so does the diagram file
        g_boxes->Script(MbAnswer::No);      // and the program stays
        ChooseMenu(*frame, cmd::Exit);
        PumpEvents(300);
        SCENARIO_CHECK(f, GetMainFrame() == frame);
        SCENARIO_CHECK(f, g_boxes->Count() == 3);
        if (g_boxes->Count() == 3) {
          const auto& boxes = g_boxes->Boxes();
          SCENARIO_CHECK(f, boxes[0].text.rfind("File is read only: " + projectFile, 0) == 0);
          SCENARIO_CHECK(f, boxes[1].text.rfind("File is read only: " + diagramFile, 0) == 0);
          SCENARIO_CHECK(f, boxes[2].caption == "Exit");
          SCENARIO_CHECK(f, boxes[2].buttons == MbButtons::YesNo);
          SCENARIO_CHECK(f, boxes[2].text.find("read only") != std::string::npos);
        }

        g_boxes->Clear();
        g_boxes->Script(MbAnswer::Cancel);
        g_boxes->Script(MbAnswer::Cancel);
        g_boxes->Script(MbAnswer::Yes);
        ChooseMenu(*frame, cmd::Exit);
        PumpEvents(300);
        SCENARIO_CHECK(f, g_boxes->Count() == 3);
        if (g_boxes->Count() != 3)
          for (const MessageBoxRequest& box : g_boxes->Boxes()) f.push_back("box: " + box.caption + ": " + box.text);
        SCENARIO_CHECK(f, GetMainFrame() == nullptr);
      },
      InstallRecorder, 60);
  ExpectScenarioPassed(r);
}

// Runs the recorder's boxes as a modal box does: while the first one is up, the event loop
// turns and a second close request reaches the main window.
class BoxesWithASecondClose : public MessageBoxHandler {
public:
  explicit BoxesWithASecondClose(std::function<void()> secondClose) : secondClose_(std::move(secondClose)) {
    previous_ = std::exchange(GetPlatformServices().messageBoxes, this);
  }
  ~BoxesWithASecondClose() override { GetPlatformServices().messageBoxes = previous_; }

  MbAnswer Show(const MessageBoxRequest& request) override {
    if (secondClose_) {
      std::exchange(secondClose_, nullptr)();
      PumpEvents(200);
    }
    return g_boxes->Show(request);
  }

private:
  std::function<void()> secondClose_;
  MessageBoxHandler* previous_;
};

// A second close request (the window manager's, or Exit chosen again) that comes while Exit is
// asking about the read-only files is part of that Exit: each file is asked about once, then
// the one "Exit" box, and the window goes once.
TEST(SessionTest, ASecondCloseWhileExitAsksAboutReadOnlyFilesIsPartOfTheFirst) {
  for (const char* how : {"close", "exit"}) {
    SCOPED_TRACE(how);
    std::string dir = MakeTestDirectory(std::string("readonlyexit2") + how);
    ScenarioResult r = RunAppScenario(
        {}, dir,
        [&](ToodApp& app, Failures& f) {
          ToodFrame* frame = app.GetFrame();
          CloseSplash();
          ReadOnlyProject project;
          if (!project.Make(*frame, dir, f)) return;
          const std::string& projectFile = project.projectFile;
          const std::string& diagramFile = project.diagramFile;
          const bool viaExit = std::string(how) == "exit";
          wxWeakRef<ToodFrame> window(frame);
          BoxesWithASecondClose boxes([window, viaExit] {
            window->CallAfter([window, viaExit] {
              if (!window) return;
              if (viaExit) {
                wxCommandEvent exit(wxEVT_MENU, cmd::Exit);
                window->GetEventHandler()->ProcessEvent(exit);
              } else {
                window->Close();
              }
            });
          });
          g_boxes->Clear();
          g_boxes->Script(MbAnswer::Cancel);  // the project file stays read only
          g_boxes->Script(MbAnswer::Cancel);  // so does the diagram file
          g_boxes->Script(MbAnswer::Yes);     // and the program ends all the same
          ChooseMenu(*frame, cmd::Exit);
          PumpEvents(300);
          SCENARIO_CHECK(f, g_boxes->Count() == 3);
          if (g_boxes->Count() != 3)
            for (const MessageBoxRequest& box : g_boxes->Boxes()) f.push_back("box: " + box.caption + ": " + box.text);
          if (g_boxes->Count() == 3) {
            const auto& shown = g_boxes->Boxes();
            SCENARIO_CHECK(f, shown[0].text.rfind("File is read only: " + projectFile, 0) == 0);
            SCENARIO_CHECK(f, shown[1].text.rfind("File is read only: " + diagramFile, 0) == 0);
            SCENARIO_CHECK(f, shown[2].caption == "Exit");
          }
          SCENARIO_CHECK(f, GetMainFrame() == nullptr);
          SCENARIO_CHECK(f, !window);
        },
        InstallRecorder, 60);
    ExpectScenarioPassed(r);
  }
}

// File > New Diagram... with a file name that leads out of the project folder, and with the
// name of the diagram the project has: each is refused in the dialog, which stays open; nothing
// is written over diagram Bee, and the project lists it once, also after Exit.
TEST(SessionTest, ANewDiagramNeverTakesTheFileOfAnExistingOne) {
  const BeeProject fixture("newdiagramname", "Bee.qdm");
  const std::string &dir = fixture.dir, &config = fixture.config, &folder = fixture.folder, &project = fixture.project;
  const std::string beeBytes = FileBytes(folder + "/Bee.qdm");
  ASSERT_FALSE(beeBytes.empty());
  ScenarioResult r = RunAppScenario(
      {project}, config,
      [&](ToodApp& app, Failures& f) {
        ToodFrame* frame = app.GetFrame();
        CloseSplash();
        SCENARIO_CHECK(f, frame->HasProject());
        struct Typed {
          std::string name, fileName;  // an empty fileName: the one the name proposes
        };
        for (const Typed& typed : {Typed{"Bee", "../Bee"}, Typed{"Bee", ""}, Typed{"Bee", "../work/Bee"}}) {
          bool seen = false, stayedOpen = false;
          std::string proposed;
          g_boxes->Clear();
          WhenModalShows([&](wxDialog& dialog) {
            seen = true;
            auto* name = dynamic_cast<wxTextCtrl*>(dialog.FindWindow(TDiagramPropertiesDialog::kIdName));
            auto* file = dynamic_cast<wxTextCtrl*>(dialog.FindWindow(TDiagramPropertiesDialog::kIdFileName));
            if (name == nullptr || file == nullptr) {
              dialog.EndModal(wxID_CANCEL);
              return;
            }
            name->SetValue(wxString::FromUTF8(typed.name));  // proposes the file name, as typing does
            if (!typed.fileName.empty()) file->SetValue(wxString::FromUTF8(typed.fileName));
            proposed = file->GetValue().utf8_string();
            Press(&dialog, kIdOk);
            stayedOpen = dialog.IsModal();
            if (dialog.IsModal()) dialog.EndModal(wxID_CANCEL);
          });
          ChooseMenu(*frame, cmd::NewDiagram);
          PumpEvents(200);
          SCENARIO_CHECK(f, seen);
          SCENARIO_CHECK(f, typed.fileName.empty() ? proposed == "Bee" : proposed == typed.fileName);
          SCENARIO_CHECK(f, stayedOpen);
          SCENARIO_CHECK(f, g_boxes->Count() == 1);
          if (g_boxes->Count() != 1) {
            for (const MessageBoxRequest& box : g_boxes->Boxes()) f.push_back("box: " + box.caption + ": " + box.text);
            continue;
          }
          SCENARIO_CHECK(f, g_boxes->Last().caption == (typed.fileName.empty() ? "Diagram already exists"
                                                                              : "Filename contains illegal characters"));
        }
        ModelRepository* repository = frame->GetModelRepository();
        SCENARIO_CHECK(f, repository != nullptr &&
                              repository->GetDiagramFileNames() == std::vector<std::string>{"Bee.qdm"});
        DiagramRef* current = frame->GetController()->GetCurrentDiagram();
        SCENARIO_CHECK(f, current != nullptr && current->GetFileName() == "Bee.qdm");
        ChooseMenu(*frame, cmd::SaveProject);
      },
      InstallRecorder, 60);
  ExpectScenarioPassed(r);
  // Nothing outside the project folder, nothing over Bee, one Bee in the project file.
  EXPECT_FALSE(std::filesystem::exists(dir + "/Bee.qdm"));
  DiagramSummary bee = ReadDiagramSummary(folder + "/Bee.qdm");
  EXPECT_TRUE(bee.loaded);
  EXPECT_EQ(bee.classNames.size(), 2u);
  EXPECT_EQ(FileBytes(folder + "/Bee.qdm"), beeBytes);
  EXPECT_EQ(FileBytes(project).find("../Bee"), std::string::npos);
}

// Two copies of the program on one project: the other copy writes the project and diagram
// files after this one read them. Saving asks about each file: No keeps the other copy's file,
// Yes writes this copy's; a file nobody else changed is saved without a question.
TEST(SessionTest, SavingOverFilesAnotherCopyChangedAsksFirst) {
  const BeeProject copy("othercopysave");
  const std::string &project = copy.project, &diagram = copy.diagram;
  ScenarioResult r = RunAppScenario(
      {project}, copy.config,
      [&](ToodApp& app, Failures& f) {
        ToodFrame* frame = app.GetFrame();
        CloseSplash();
        ModelRepository* repository = frame->GetModelRepository();
        ClassDiagram* shown = frame->GetSlate()->GetDiagram();
        SCENARIO_CHECK(f, repository != nullptr && shown != nullptr);
        if (repository == nullptr || shown == nullptr) return;
        const std::vector<std::string> asked = {"File changed by another program", "File changed by another program"};

        // A change of this copy's, and the other copy's files.
        repository->SetCompany("This copy");
        shown->SetName("This copy");
        SCENARIO_CHECK(f, AnotherCopyWritesBoth(copy, MbAnswer::No));
        ChooseMenu(*frame, cmd::SaveProject);
        SCENARIO_CHECK(f, BoxCaptions() == asked);
        if (g_boxes->Count() == 2) {
          SCENARIO_CHECK(f, g_boxes->Boxes()[0].text.find(project) != std::string::npos);
          SCENARIO_CHECK(f, g_boxes->Boxes()[1].text.find(diagram) != std::string::npos);
          SCENARIO_CHECK(f, g_boxes->Boxes()[0].buttons == MbButtons::YesNo);
        }
        SCENARIO_CHECK(f, FileBytes(project) == "the other copy's project");
        SCENARIO_CHECK(f, FileBytes(diagram) == "the other copy's diagram");

        // Asked again on the next save: Yes writes this copy's files.
        g_boxes->Clear();
        g_boxes->Script(MbAnswer::Yes);
        g_boxes->Script(MbAnswer::Yes);
        ChooseMenu(*frame, cmd::SaveProject);
        SCENARIO_CHECK(f, BoxCaptions() == asked);
        SCENARIO_CHECK(f, FileBytes(project).find("This copy") != std::string::npos);
        SCENARIO_CHECK(f, FileBytes(diagram).find("This copy") != std::string::npos);

        // The files are this copy's again: changes are saved without a question.
        g_boxes->Clear();
        repository->SetCompany("This copy, later");
        shown->SetName("This copy, later");
        ChooseMenu(*frame, cmd::SaveProject);
        SCENARIO_CHECK(f, g_boxes->Count() == 0);
        SCENARIO_CHECK(f, FileBytes(project).find("This copy, later") != std::string::npos);
        SCENARIO_CHECK(f, FileBytes(diagram).find("This copy, later") != std::string::npos);
      },
      InstallRecorder, 60);
  ExpectScenarioPassed(r);
  DiagramSummary bee = ReadDiagramSummary(diagram);
  EXPECT_TRUE(bee.loaded);
  EXPECT_EQ(bee.classNames.size(), 2u);
}

// The save on Exit asks in the same way; No keeps the other copy's files, and the program ends
// without more questions.
TEST(SessionTest, ExitKeepsFilesAnotherCopyChangedWhenTheUserSaysSo) {
  const BeeProject copy("othercopyexit");
  const std::string &project = copy.project, &diagram = copy.diagram;
  ScenarioResult r = RunAppScenario(
      {project}, copy.config,
      [&](ToodApp& app, Failures& f) {
        ToodFrame* frame = app.GetFrame();
        CloseSplash();
        SCENARIO_CHECK(f, frame->HasProject());
        SCENARIO_CHECK(f, AnotherCopyWritesBoth(copy, MbAnswer::No));
        ChooseMenu(*frame, cmd::Exit);
        PumpEvents(300);
        SCENARIO_CHECK(f, BoxCaptions() == std::vector<std::string>({"File changed by another program",
                                                                     "File changed by another program"}));
        SCENARIO_CHECK(f, GetMainFrame() == nullptr);
      },
      InstallRecorder, 60);
  ExpectScenarioPassed(r);
  EXPECT_EQ(FileBytes(project), "the other copy's project");
  EXPECT_EQ(FileBytes(diagram), "the other copy's diagram");
}

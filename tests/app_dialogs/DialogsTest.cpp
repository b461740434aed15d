// Each dialog on the test display: it opens with its controls and texts, works its controls,
// and closes with OK and with Cancel.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <wx/app.h>
#include <wx/checkbox.h>
#include <wx/choicdlg.h>
#include <wx/choice.h>
#include <wx/listbox.h>
#include <wx/listctrl.h>
#include <wx/radiobut.h>
#include <wx/textctrl.h>

#include "DialogHarness.h"
#include "app/dialogs/ClassDialogs.h"
#include "app/dialogs/CodeDialogs.h"
#include "app/dialogs/DialogBases.h"
#include "app/dialogs/DialogServices.h"
#include "app/dialogs/DragListBox.h"
#include "app/dialogs/ProjectDialogs.h"
#include "app/dialogs/model/DialogText.h"
#include "codegen/seams/CodegenServices.h"
#include "codegen/run/MakeRunOptions.h"
#include "model/project/DiagramRef.h"
#include "model/project/ModelRepository.h"
#include "model/project/ProjectTestSupport.h"

namespace {

void SetText(wxWindow* dialog, int id, const std::string& text) {
  auto* edit = dynamic_cast<wxTextCtrl*>(dialog->FindWindow(id));
  ASSERT_NE(edit, nullptr) << id;
  edit->SetValue(wxString::FromUTF8(text));
}

ClassDialogData SampleClassData() {
  ClassDialogData d;
  d.name = "EnterClassName";
  d.package = "com.acme";
  d.description = "first\nsecond";
  d.accessChoices = {"public", "protected", "private", "package"};
  d.modifierChoices = {"normal", "abstract", "final"};
  d.strategyChoices = {"a", "b", "c", "d"};
  d.estimate = "5";
  d.progress = "10";
  return d;
}

class ClassDialogTest : public ::testing::Test {
protected:
  MessageBoxRecorder boxes;
  CClass cls{nullptr, "EnterClassName", Rect{0, 0, 300, 100}};
};

TEST_F(ClassDialogTest, PhaseSevenShowsFirstEntryAndStoresItOnOk) {
  ClassDialogData d = SampleClassData();
  uint16_t phase = 7;
  ClassDialog dialog(nullptr, cls, d, &phase);
  dialog.SetClassFinder([](const std::string& name) { return name == "Taken"; });
  int result = RunModal(dialog, [&] {
    EXPECT_EQ(dialog.GetPhaseCombo()->GetSelection(), 0);
    EXPECT_EQ(LabelOf(&dialog, 410), "Imports...");
    EXPECT_EQ(LabelOf(&dialog, 411), "Within Class...");
    EXPECT_EQ(LabelOf(&dialog, 10), "Extra Persistence Directives...");
    EXPECT_EQ(LabelOf(&dialog, 777), "&Help");
    EXPECT_EQ(LabelOf(&dialog, 104),
              "Non managed .java file (no code generation or synchronization will occur for this class)");
    EXPECT_EQ(dialog.GetItemText(112), "first\nsecond");
    EXPECT_EQ(dialog.GetTitle(), "Class Properties");
    // The default name and another class's name are refused; the dialog stays open.
    Click(&dialog, 1);
    EXPECT_TRUE(dialog.IsModal());
    EXPECT_EQ(boxes.Last().text, "You must change the class name");
    SetText(&dialog, 101, "Taken");
    Click(&dialog, 1);
    EXPECT_TRUE(dialog.IsModal());
    EXPECT_EQ(boxes.Last().text, "A class of that name already exists");
    EXPECT_EQ(phase, 7);
    SetText(&dialog, 101, "Shape");
    SetText(&dialog, 167, "101");
    Click(&dialog, 1);
    EXPECT_TRUE(dialog.IsModal());
    EXPECT_EQ(boxes.Last().text, "Value is not in the range 0 to 100.");
    SetText(&dialog, 167, "100");
    SetText(&dialog, 112, std::string(7100, 'd'));
    Click(&dialog, 1);
  });
  EXPECT_EQ(result, wxID_OK);
  EXPECT_EQ(phase, 0);
  EXPECT_EQ(d.name, "Shape");
  EXPECT_EQ(d.description.size(), 7000u);
}

TEST_F(ClassDialogTest, CancelLeavesPhaseAndDataAlone) {
  ClassDialogData d = SampleClassData();
  uint16_t phase = 3;
  ClassDialog dialog(nullptr, cls, d, &phase);
  int result = RunModal(dialog, [&] {
    EXPECT_EQ(dialog.GetPhaseCombo()->GetSelection(), 3);
    dialog.GetPhaseCombo()->SetSelection(1);
    SetText(&dialog, 101, "Other");
    Click(&dialog, 2);
  });
  EXPECT_EQ(result, wxID_CANCEL);
  EXPECT_EQ(phase, 3);
  EXPECT_EQ(d.name, "EnterClassName");
}

// GTK refuses a text longer than its field's limit outright: a stored value that long opens cut
// to the limit (whole characters), never empty, and OK stores the cut text back.
TEST_F(ClassDialogTest, AStoredTextLongerThanItsFieldOpensCutNotEmpty) {
  const std::string ae = "\xc3\xa9";
  std::string wide;
  for (int i = 0; i < 400; ++i) wide += ae;
  for (const std::string& package : {std::string(400, 'p'), wide}) {
    ClassDialogData d = SampleClassData();
    d.package = package;
    ClassDialog dialog(nullptr, cls, d, nullptr);
    std::string shown;
    int result = RunModal(dialog, [&] {
      shown = dialog.GetItemText(109);
      SetText(&dialog, 101, "Shape");
      Click(&dialog, 1);
    });
    EXPECT_EQ(result, wxID_OK);
    EXPECT_EQ(CountChars(shown), 300u);
    EXPECT_EQ(package.rfind(shown, 0), 0u);
    EXPECT_EQ(d.package, shown);
  }
}

struct NamedLinks : BaseLinkAccess {
  std::map<Icon*, std::string> names;
  std::string GetBaseClassName(Icon* link) override { return names[link]; }
};

TEST_F(ClassDialogTest, InheritanceDialogReordersOnOkOnly) {
  NamedLinks access;
  ScopedDialogServices services;
  services->baseLinks = &access;
  Icon a(nullptr, nullptr), b(nullptr, nullptr);
  access.names = {{&a, "A"}, {&b, "B"}};
  BaseLinkArray links(3, 3, false);
  links.Add(&a);
  links.Add(&b);
  {
    InheritenceDlg dialog(nullptr, "Shape", links);
    int result = RunModal(dialog, [&] {
      EXPECT_EQ(dialog.GetTitle(), "Shape");
      EXPECT_EQ(dialog.GetList()->GetString(0), "A");
      EXPECT_EQ(LabelOf(&dialog, 102), "Public");
      EXPECT_EQ(LabelOf(&dialog, 104), "Protected");
      EXPECT_EQ(LabelOf(&dialog, 107), "Modify");
      EXPECT_TRUE(dynamic_cast<wxRadioButton*>(dialog.FindWindow(102))->GetValue());
      // The drag list tells the dialog of the drop as a dragged row would.
      dialog.GetList()->NotifyDrop(DragListDrop{dialog.GetList(), dialog.GetList(), 1, 0});
      EXPECT_EQ(dialog.GetList()->GetString(0), "B");
      Click(&dialog, 2);
    });
    EXPECT_EQ(result, wxID_CANCEL);
    EXPECT_EQ(links[0], &a);
  }
  {
    InheritenceDlg dialog(nullptr, "Shape", links);
    int result = RunModal(dialog, [&] {
      EXPECT_FALSE(dialog.DropItem(0, 0));
      EXPECT_TRUE(dialog.DropItem(1, 0));
      Click(&dialog, 1);
    });
    EXPECT_EQ(result, wxID_OK);
    EXPECT_EQ(links[0], &b);
    EXPECT_EQ(links[1], &a);
  }
}

TEST_F(ClassDialogTest, ClassListCentresOnTheSelectedClass) {
  CClass tall(nullptr, "Tall", Rect{0, 0, 300, 9000});
  std::vector<CClass*> classes{&cls, &tall};
  Rect zoomed{};
  ClassListActions actions;
  actions.zoomTo = [&](const Rect& r) { zoomed = r; };
  {
    ClassListDlg dialog(nullptr, classes, actions);
    int result = RunModal(dialog, [&] {
      EXPECT_EQ(dialog.GetTitle(), "Classes: Listed by name");
      EXPECT_EQ(dialog.GetList()->GetCount(), 2u);
      EXPECT_EQ(LabelOf(&dialog, 1), "Center View");
      EXPECT_EQ(LabelOf(&dialog, 2), "Close");
      dialog.GetList()->SetSelection(1);
      Click(&dialog, 1);
    });
    EXPECT_EQ(result, wxID_OK);
    EXPECT_EQ(zoomed.bottom - zoomed.top, 4000);
  }
  ClassListDlg dialog(nullptr, classes, actions);
  EXPECT_EQ(RunModal(dialog, [&] { Click(&dialog, 2); }), wxID_CANCEL);
}

// ----- project and diagram dialogs

class ProjectDialogsTest : public ProjectTest {
protected:
  ProjectDialogsTest() { project = ModelRepository::CreateProject(Proj("p.qdtprj")); }
  ModelRepository* project = nullptr;  // owned by the project controller
};

TEST_F(ProjectDialogsTest, WizardWalksTheNewApplicationProjectPages) {
  ProjectOptionsData data;
  data.projectFile = Proj("new.qdtprj");
  data.projectName = "Untitled";
  TProjectOptionDialog dialog(nullptr, data, true);
  int result = RunModal(dialog, [&] {
    EXPECT_EQ(dialog.GetTitle(), "Project Options");
    EXPECT_EQ(LabelOf(&dialog, 109), "Project Details");
    EXPECT_EQ(LabelOf(&dialog, 112), "&Next");
    EXPECT_EQ(LabelOf(&dialog, 113), "&Back");
    EXPECT_EQ(LabelOf(&dialog, 2), "&Cancel");
    EXPECT_FALSE(dialog.FindWindow(113)->IsEnabled());
    EXPECT_EQ(LabelOf(&dialog, 106), "Default package eg., com.acme.clients.coyote");
    SetText(&dialog, 108, "com.acme");
    Click(&dialog, 112);
    EXPECT_EQ(LabelOf(&dialog, 109), "Project Filename");
    EXPECT_FALSE(dialog.FindWindow(114)->IsEnabled());
    EXPECT_TRUE(dialog.FindWindow(115)->IsShownOnScreen());
    Click(&dialog, 112);
    EXPECT_EQ(LabelOf(&dialog, 109), "Type of Application");
    EXPECT_EQ(LabelOf(&dialog, 112), "&Finish");
    Click(&dialog, 112);
  });
  EXPECT_EQ(result, wxID_OK);
  EXPECT_FALSE(data.applet);
  EXPECT_EQ(data.defaultPackage, "com\\acme");
}

TEST_F(ProjectDialogsTest, WizardOfAnAppletProjectEndsOnTheAppletPage) {
  ProjectOptionsData data;
  data.applet = true;
  data.mainAppletClass = "Demo";
  TProjectOptionDialog dialog(nullptr, data, false);
  int result = RunModal(dialog, [&] {
    Click(&dialog, 112);
    EXPECT_EQ(LabelOf(&dialog, 109), "Applet Details");
    EXPECT_EQ(LabelOf(&dialog, 118), "&Width ");
    EXPECT_EQ(LabelOf(&dialog, 117), "Demo");
    SetText(&dialog, 121, "640");
    SetText(&dialog, 122, "480");
    EXPECT_EQ(LabelOf(&dialog, 112), "&Finish");
    Click(&dialog, 112);
  });
  EXPECT_EQ(result, wxID_OK);
  EXPECT_EQ(data.appletWidth, 640);
  EXPECT_EQ(data.appletHeight, 480);

  TProjectOptionDialog cancelled(nullptr, data, false);
  EXPECT_EQ(RunModal(cancelled, [&] { Click(&cancelled, 2); }), wxID_CANCEL);
}

// The size is on the applet page only: a stored size out of range never keeps an application
// project's wizard from closing, and stays as it was; on the applet page it is refused until
// corrected.
TEST_F(ProjectDialogsTest, AnOutOfRangeAppletSizeOnlyMattersWhereItIsShown) {
  ProjectOptionsData data;
  data.projectName = "Plain";
  data.appletWidth = -5;
  data.appletHeight = 200;
  TProjectOptionDialog plain(nullptr, data, false);
  EXPECT_EQ(RunModal(plain,
                     [&] {
                       EXPECT_EQ(LabelOf(&plain, 112), "&Finish");
                       Click(&plain, 112);
                     }),
            wxID_OK);
  EXPECT_EQ(boxes.Count(), 0u);
  EXPECT_EQ(data.appletWidth, -5);

  data.applet = true;
  data.mainAppletClass = "Demo";
  TProjectOptionDialog applet(nullptr, data, false);
  EXPECT_EQ(RunModal(applet,
                     [&] {
                       Click(&applet, 112);
                       EXPECT_EQ(LabelOf(&applet, 109), "Applet Details");
                       EXPECT_EQ(LabelOf(&applet, 121), "-5");
                       Click(&applet, 112);
                       EXPECT_EQ(boxes.Count(), 1u);
                       EXPECT_TRUE(applet.IsModal());
                       SetText(&applet, 121, "320");
                       Click(&applet, 112);
                     }),
            wxID_OK);
  EXPECT_EQ(data.appletWidth, 320);
}

TEST_F(ProjectDialogsTest, DiagramPropertiesProposeTheFileNameAndStore) {
  ClassDiagramRef ref(project, "untitled");
  ref.CreateNewDiagram();
  {
    TDiagramPropertiesDialog dialog(nullptr, ref, true);
    int result = RunModal(dialog, [&] {
      EXPECT_EQ(dialog.GetTitle(), "Diagram Properties");
      EXPECT_EQ(LabelOf(&dialog, 111), "Filename (exluding path and extension)");
      EXPECT_FALSE(dialog.FindWindow(110)->IsEnabled());
      SetText(&dialog, 102, "My #Diagram!_x-2");
      EXPECT_EQ(LabelOf(&dialog, 112), "My Diagram_x-2");
      Click(&dialog, 1);
    });
    EXPECT_EQ(result, wxID_OK);
  }
  EXPECT_EQ(ref.GetFileName(), "My Diagram_x-2.qdm");
  TDiagramPropertiesDialog existing(nullptr, ref, false);
  int result = RunModal(existing, [&] {
    EXPECT_EQ(LabelOf(&existing, 111), "Filename (exluding path)");
    EXPECT_FALSE(existing.FindWindow(112)->IsEnabled());
    SetText(&existing, 102, "Changed");
    Click(&existing, 2);
  });
  EXPECT_EQ(result, wxID_CANCEL);
  EXPECT_EQ(ref.GetName(), "My #Diagram!_x-2");
}

TEST_F(ProjectDialogsTest, ExplorerRecentAndCategoryDialogsChooseOnOk) {
  DiagramRef* chosen = nullptr;
  {
    TDiagramExplorerDialog dialog(nullptr, *project, chosen);
    int result = RunModal(dialog, [&] {
      EXPECT_EQ(LabelOf(&dialog, 1), "Open");
      EXPECT_EQ(dialog.GetCategoryCombo()->GetStringSelection(), "All");
      ASSERT_EQ(dialog.GetDiagramList()->GetCount(), 1u);
      Click(&dialog, 1);
      EXPECT_EQ(boxes.Last().caption, "No diagram selected");
      dialog.GetDiagramList()->SetSelection(0);
      Click(&dialog, 1);
    });
    EXPECT_EQ(result, wxID_OK);
    EXPECT_EQ(chosen, project->GetDefaultDiagram());
  }
  ProjectDiagramRef entry;
  {
    TRecentDiagramsDialog dialog(nullptr, {ProjectDiagramRef("/p/a.qdtprj", "x.qdm", "X")}, entry);
    int result = RunModal(dialog, [&] {
      EXPECT_EQ(dialog.GetTitle(), "Recently used diagrams");
      dialog.GetList()->Select(0);
      Click(&dialog, 1);
    });
    EXPECT_EQ(result, wxID_OK);
    EXPECT_EQ(entry.GetProjectFile(), "/p/a.qdtprj");
  }
  std::string code = environment->GetCategories().front()->GetCode();
  {
    TStereotypeSelectorDialog dialog(nullptr, code);
    int result = RunModal(dialog, [&] {
      EXPECT_EQ(dialog.GetTitle(), "Category Selector");
      EXPECT_EQ(dialog.GetList()->GetSelection(), 0);
      dialog.GetList()->SetSelection(1);
      Click(&dialog, 1);
    });
    EXPECT_EQ(result, wxID_OK);
    EXPECT_EQ(code, environment->GetCategories()[1]->GetCode());
  }
  TStereotypeSelectorDialog cancelled(nullptr, code);
  EXPECT_EQ(RunModal(cancelled, [&] { Click(&cancelled, 2); }), wxID_CANCEL);
}

// ----- code dialogs

TEST_F(ProjectDialogsTest, BuildImportSpecAppendsLines) {
  std::filesystem::create_directories(Proj("src"));
  std::ofstream(Proj("src/A.java")) << "x";
  std::ofstream(Proj("src/B.test.java")) << "x";
  BuildImpDlg dialog(nullptr, "x.imp");
  int result = RunModal(dialog, [&] {
    EXPECT_EQ(dialog.GetTitle(), "Build Import Specification File");
    EXPECT_EQ(LabelOf(&dialog, 109), "x.imp");
    EXPECT_EQ(LabelOf(&dialog, 105), "Add Import Filenames");
    EXPECT_FALSE(dialog.FindWindow(101)->IsShown());
    SetText(&dialog, 103, "src");
    SetText(&dialog, 104, "gui");
    Click(&dialog, 105);
    EXPECT_EQ(boxes.Last().text, "2 class file names added to x.imp");
    Click(&dialog, 2);
  });
  EXPECT_EQ(result, wxID_CANCEL);
  EXPECT_EQ(ReadFile(Proj("x.imp")), "A \"src\" \"gui\" U\nB.test \"src\" \"gui\" U\n");
}

// A dialog whose contents are narrower than its title is widened, so that the window manager
// can show the whole title beside its icon and buttons (about 100 pixels).
TEST(DialogTitleTest, TheRelationshipChoiceShowsItsWholeTitle) {
  wxArrayString entries;
  entries.Add("Association");
  entries.Add("Inheritance");
  wxSingleChoiceDialog dialog(nullptr, "", "Type of relationship", entries);
  WidenForTitle(&dialog);
  EXPECT_GE(dialog.GetSize().x, dialog.GetTextExtent("Type of relationship").x + 100);
  const int wide = dialog.GetSize().x;
  WidenForTitle(&dialog);
  EXPECT_EQ(dialog.GetSize().x, wide);
}

TEST(CompileRunOptionsDialogTest, OptionsAreStoredAndReadBack) {
  MessageBoxRecorder boxes;
  AppCompileRunOptionsDialog installed;
  ScopedCodegenServices seams;
  seams->runOptionsDialog = &installed;
  MakeRunOptions options;
  options.SetJdkLevel(1);
  options.SetCompileCommand("ant compile");
  options.SetRunCommand("ant run");
  wxDialog* shown = nullptr;
  auto script = [&](const std::function<void(wxDialog&)>& body) {
    // The dialog EditOptions makes is the one top-level dialog that comes up.
    wxTheApp->CallAfter([&, body] {
      for (wxWindow* w : wxTopLevelWindows)
        if (auto* d = dynamic_cast<CompileRunOptionsDlg*>(w); d != nullptr && d->IsModal()) shown = d;
      if (shown != nullptr) body(*shown);
    });
  };
  script([](wxDialog& d) {
    EXPECT_EQ(d.GetTitle(), "Compile and Run Options");
    EXPECT_TRUE(dynamic_cast<wxRadioButton*>(d.FindWindow(110))->GetValue());
    // The group around the radio buttons is wide enough for its whole label.
    wxWindow* group = d.FindWindow(110)->GetParent();
    EXPECT_EQ(group->GetLabel(), "Compiler/SDK Version");
    EXPECT_GE(group->GetSize().x, group->GetTextExtent(group->GetLabel()).x + 16);
    EXPECT_EQ(LabelOf(&d, 112), "Execute in parent directory (turn on if using ant or maven)");
    dynamic_cast<wxRadioButton*>(d.FindWindow(111))->SetValue(true);
    dynamic_cast<wxCheckBox*>(d.FindWindow(102))->SetValue(true);
    dynamic_cast<wxCheckBox*>(d.FindWindow(112))->SetValue(false);
    dynamic_cast<wxCheckBox*>(d.FindWindow(114))->SetValue(true);
    SetText(&d, 104, "mvn compile");
    SetText(&d, 105, "mvn exec:java");
    Click(&d, 1);
  });
  ASSERT_EQ(options.EditOptions(nullptr), DialogResult::Ok);
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(options.GetJdkLevel(), 2);
  EXPECT_TRUE(options.GetOptimize());
  EXPECT_FALSE(options.GetExecuteInParent());
  EXPECT_TRUE(options.GetRedirectOutput());
  EXPECT_TRUE(options.GetPromptBeforeClosing());
  EXPECT_EQ(options.GetCompileCommand(), "mvn compile");
  EXPECT_EQ(options.GetRunCommand(), "mvn exec:java");

  shown = nullptr;
  script([](wxDialog& d) {
    EXPECT_TRUE(dynamic_cast<wxRadioButton*>(d.FindWindow(111))->GetValue());
    EXPECT_FALSE(dynamic_cast<wxCheckBox*>(d.FindWindow(112))->GetValue());
    EXPECT_EQ(LabelOf(&d, 104), "mvn compile");
    SetText(&d, 104, "changed");
    Click(&d, 2);
  });
  EXPECT_EQ(options.EditOptions(nullptr), DialogResult::Cancel);
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(options.GetCompileCommand(), "mvn compile");
  seams.Restore();
}

}  // namespace

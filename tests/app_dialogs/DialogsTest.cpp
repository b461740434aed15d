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
#include "codegen/run/MakeRunOptions.h"
#include "codegen/seams/CodegenServices.h"
#include "model/project/DiagramRef.h"
#include "model/project/ModelRepository.h"
#include "model/project/ProjectTestSupport.h"

namespace {

// Looks the control up by id and fails the test if it is not a text field; the fatal assertion
// returns only from this helper, so the caller carries on. The text is taken as UTF-8, so a
// std::string holding non-ASCII letters reaches the field as those letters.
void SetText(wxWindow* dialog, int id, const std::string& text) {
  auto* edit = dynamic_cast<wxTextCtrl*>(dialog->FindWindow(id));
  ASSERT_NE(edit, nullptr) << id;
  edit->SetValue(wxString::FromUTF8(text));
}

// The name equals the fixture class's name, which the class dialog refuses on OK. The description
// has two lines so that its newline is seen to survive the round trip. The progress starts in
// range.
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

// Each test reads boxes through Last() and Count() to see which message a dialog raised and how
// many.
class ClassDialogTest : public ::testing::Test {
protected:
  MessageBoxRecorder boxes;
  CClass cls{nullptr, "EnterClassName", Rect{0, 0, 300, 100}};
};

// Phase 7 opens with the combo on entry 0, and a successful OK writes that selection, 0, back into
// phase.
TEST_F(ClassDialogTest, PhaseSevenShowsFirstEntryAndStoresItOnOk) {
  ClassDialogData d = SampleClassData();
  uint16_t phase = 7;
  ClassDialog dialog(nullptr, cls, d, &phase);
  dialog.SetClassFinder([](const std::string& name) { return name == "Taken"; });
  // The body runs while the dialog is modal; the value returned is the code the dialog ended with.
  int result = RunModal(dialog, [&] {
    EXPECT_EQ(dialog.GetPhaseCombo()->GetSelection(), 0);
    EXPECT_EQ(LabelOf(&dialog, ClassDialog::kIdKeepBefore), "Imports...");
    EXPECT_EQ(LabelOf(&dialog, ClassDialog::kIdKeepWithin), "Within Class...");
    EXPECT_EQ(LabelOf(&dialog, kIdPersistence), "Extra Persistence Directives...");
    EXPECT_EQ(LabelOf(&dialog, kIdHelp), "&Help");
    EXPECT_EQ(LabelOf(&dialog, ClassDialog::kIdLibrary),
              "Non managed .java file (no code generation or synchronization will occur for this class)");
    EXPECT_EQ(dialog.GetItemText(ClassDialog::kIdDescription), "first\nsecond");
    EXPECT_EQ(dialog.GetTitle(), "Class Properties");
    // The default name and another class's name are refused; the dialog stays open.
    Click(&dialog, kIdOk);
    // A refused OK leaves the dialog modal and raises a message. The name rules are tried in this
    // order: the unchanged default name, a name the finder reports as taken ("Taken"), then an
    // empty name.
    EXPECT_TRUE(dialog.IsModal());
    EXPECT_EQ(boxes.Last().text, "You must change the class name");
    SetText(&dialog, ClassDialog::kIdName, "Taken");
    Click(&dialog, kIdOk);
    EXPECT_TRUE(dialog.IsModal());
    EXPECT_EQ(boxes.Last().text, "A class of that name already exists");
    SetText(&dialog, ClassDialog::kIdName, "");
    Click(&dialog, kIdOk);
    EXPECT_TRUE(dialog.IsModal());
    EXPECT_EQ(boxes.Last().text, "The class must have a name");
    // The three refused OKs stored nothing, so phase still holds its opening value.
    EXPECT_EQ(phase, 7);
    SetText(&dialog, ClassDialog::kIdName, "Shape");
    // 101 is one past the top of the range 0 to 100 and is refused; 100, the top itself, is
    // accepted below.
    SetText(&dialog, ClassDialog::kIdProgress, "101");
    Click(&dialog, kIdOk);
    EXPECT_TRUE(dialog.IsModal());
    EXPECT_EQ(boxes.Last().text, "Value is not in the range 0 to 100.");
    SetText(&dialog, ClassDialog::kIdProgress, "100");
    // A 7100-character description does not stop OK; it is stored cut to 7000 characters, as the
    // check after the dialog expects.
    SetText(&dialog, ClassDialog::kIdDescription, std::string(7100, 'd'));
    Click(&dialog, kIdOk);
  });
  EXPECT_EQ(result, wxID_OK);
  EXPECT_EQ(phase, 0);
  EXPECT_EQ(d.name, "Shape");
  EXPECT_EQ(d.description.size(), 7000u);
}

// A name or package javac would refuse is refused in the dialog, which stays open; a package the
// dialog showed (an import's destination folder) may stay as it is.
TEST_F(ClassDialogTest, NamesAndPackagesThatAreNoJavaAreRefused) {
  // A package beginning with a point, which the checks below refuse when typed, is the value the
  // dialog opened with, so OK accepts it unchanged.
  ClassDialogData d = SampleClassData();
  d.package = ".home.u.imported";
  ClassDialog dialog(nullptr, cls, d, nullptr);
  // No name counts as taken, so every refusal here comes from the identifier or package rules.
  dialog.SetClassFinder([](const std::string&) { return false; });
  const std::string notJava =
      "The class name must be a Java identifier: letters, digits, _ and $, not beginning with a digit and not a Java "
      "keyword";
  const std::string badPackage =
      "The package must be a Java package name such as com.acme.clients: Java identifiers separated by points";
  int result = RunModal(dialog, [&] {
    // In turn: a keyword, a leading digit, a hyphen, "var", and a name holding a point.
    for (const char* name : {"class", "9Lives", "Foo-Bar", "var", "a.B"}) {
      SetText(&dialog, ClassDialog::kIdName, name);
      Click(&dialog, kIdOk);
      ASSERT_TRUE(dialog.IsModal()) << name;
      EXPECT_EQ(boxes.Last().text, notJava) << name;
    }
    // This name is set before the package loop so that every refusal there comes from the package;
    // it is also the name OK finally stores.
    SetText(&dialog, ClassDialog::kIdName, "Gr\u00f6\u00dfe Box");
    // In turn: a leading point, only points, an empty part between points, a keyword as a part, a
    // hyphen, and a trailing point.
    for (const char* package : {".x.y", "..", "a..b", "com.class", "my-app.x", "x.y."}) {
      SetText(&dialog, ClassDialog::kIdPackage, package);
      Click(&dialog, kIdOk);
      ASSERT_TRUE(dialog.IsModal()) << package;
      EXPECT_EQ(boxes.Last().text, badPackage) << package;
    }
    // Back to the value the dialog opened with, which passes.
    SetText(&dialog, ClassDialog::kIdPackage, ".home.u.imported");
    Click(&dialog, kIdOk);
  });
  EXPECT_EQ(result, wxID_OK);
  EXPECT_EQ(d.name, "Gr\u00f6\u00dfe Box");
  EXPECT_EQ(d.package, ".home.u.imported");
}

// Phase 3 opens on combo entry 3, unlike phase 7, which opens on entry 0.
TEST_F(ClassDialogTest, CancelLeavesPhaseAndDataAlone) {
  ClassDialogData d = SampleClassData();
  uint16_t phase = 3;
  ClassDialog dialog(nullptr, cls, d, &phase);
  int result = RunModal(dialog, [&] {
    EXPECT_EQ(dialog.GetPhaseCombo()->GetSelection(), 3);
    dialog.GetPhaseCombo()->SetSelection(1);
    SetText(&dialog, ClassDialog::kIdName, "Other");
    Click(&dialog, kIdCancel);
  });
  EXPECT_EQ(result, wxID_CANCEL);
  EXPECT_EQ(phase, 3);
  EXPECT_EQ(d.name, "EnterClassName");
}

// GTK refuses a text longer than its field's limit outright: a stored value that long opens cut
// to the limit (whole characters), never empty, and OK stores the cut text back.
TEST_F(ClassDialogTest, AStoredTextLongerThanItsFieldOpensCutNotEmpty) {
  // One character written as a two-byte UTF-8 sequence; 400 of them make 800 bytes.
  const std::string ae = "\xc3\xa9";
  std::string wide;
  for (int i = 0; i < 400; ++i) wide += ae;
  // Two stored packages, each 400 characters long: one of single bytes and one of two-byte
  // characters, so the cut must count characters, not bytes.
  for (const std::string& package : {std::string(400, 'p'), wide}) {
    ClassDialogData d = SampleClassData();
    d.package = package;
    ClassDialog dialog(nullptr, cls, d, nullptr);
    std::string shown;
    int result = RunModal(dialog, [&] {
      shown = dialog.GetItemText(ClassDialog::kIdPackage);
      SetText(&dialog, ClassDialog::kIdName, "Shape");
      Click(&dialog, kIdOk);
    });
    EXPECT_EQ(result, wxID_OK);
    // The field shows 300 characters: 300 bytes for the first package and 600 bytes for the
    // second, with no sequence split.
    EXPECT_EQ(CountChars(shown), 300u);
    // rfind from position 0 returns 0 only when the stored package begins with the shown text, so
    // the cut keeps the front.
    EXPECT_EQ(package.rfind(shown, 0), 0u);
    EXPECT_EQ(d.package, shown);
  }
}

// Gives each base link the name the list shows. operator[] yields an empty name for a link it was
// not given.
struct NamedLinks : BaseLinkAccess {
  std::map<Icon*, std::string> names;
  std::string GetBaseClassName(Icon* link) override { return names[link]; }
};

// The first dialog reorders its list and is cancelled; the second reorders and is confirmed. Only
// the second changes the order in links.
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
      EXPECT_EQ(LabelOf(&dialog, InheritenceDlg::kIdPublic), "Public");
      EXPECT_EQ(LabelOf(&dialog, InheritenceDlg::kIdProtected), "Protected");
      EXPECT_EQ(LabelOf(&dialog, InheritenceDlg::kIdModify), "Modify");
      EXPECT_TRUE(dynamic_cast<wxRadioButton*>(dialog.FindWindow(InheritenceDlg::kIdPublic))->GetValue());
      // The drag list tells the dialog of the drop as a dragged row would.
      dialog.GetList()->NotifyDrop(DragListDrop{dialog.GetList(), dialog.GetList(), 1, 0});
      EXPECT_EQ(dialog.GetList()->GetString(0), "B");
      Click(&dialog, kIdCancel);
    });
    EXPECT_EQ(result, wxID_CANCEL);
    // Cancel keeps the array's order even though the list showed B first.
    EXPECT_EQ(links[0], &a);
  }
  {
    InheritenceDlg dialog(nullptr, "Shape", links);
    int result = RunModal(dialog, [&] {
      // Dropping a row on itself reports false; moving row 1 onto row 0 reports true and puts B
      // first.
      EXPECT_FALSE(dialog.DropItem(0, 0));
      EXPECT_TRUE(dialog.DropItem(1, 0));
      Click(&dialog, kIdOk);
    });
    EXPECT_EQ(result, wxID_OK);
    // OK writes the list's order back, so B now comes before A.
    EXPECT_EQ(links[0], &b);
    EXPECT_EQ(links[1], &a);
  }
}

// The second class is 9000 high. Centring on it hands zoomTo a rectangle 4000 high, so the class
// is not fitted whole into the view.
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
      EXPECT_EQ(LabelOf(&dialog, kIdOk), "Center View");
      EXPECT_EQ(LabelOf(&dialog, kIdCancel), "Close");
      // In order by name, "EnterClassName" comes before "Tall", so row 1 is the tall class.
      dialog.GetList()->SetSelection(1);
      Click(&dialog, kIdOk);
    });
    EXPECT_EQ(result, wxID_OK);
    EXPECT_EQ(zoomed.bottom - zoomed.top, 4000);
  }
  // Close ends the dialog with Cancel.
  ClassListDlg dialog(nullptr, classes, actions);
  EXPECT_EQ(RunModal(dialog, [&] { Click(&dialog, kIdCancel); }), wxID_CANCEL);
}

// ----- project and diagram dialogs

class ProjectDialogsTest : public ProjectTest {
protected:
  // Each test starts from a freshly created project file.
  ProjectDialogsTest() { project = ModelRepository::CreateProject(Proj("p.qdtprj")); }
  ModelRepository* project = nullptr;  // owned by the project controller
};

// A wizard opened for a new project walks three pages: details, file name, and type of
// application. The last page's Next reads Finish and closes with OK.
TEST_F(ProjectDialogsTest, WizardWalksTheNewApplicationProjectPages) {
  ProjectOptionsData data;
  data.projectFile = Proj("new.qdtprj");
  data.projectName = "Untitled";
  TProjectOptionDialog dialog(nullptr, data, true);
  int result = RunModal(dialog, [&] {
    EXPECT_EQ(dialog.GetTitle(), "Project Options");
    EXPECT_EQ(LabelOf(&dialog, TProjectOptionDialog::kIdGroup), "Project Details");
    EXPECT_EQ(LabelOf(&dialog, TProjectOptionDialog::kIdNext), "&Next");
    EXPECT_EQ(LabelOf(&dialog, TProjectOptionDialog::kIdBack), "&Back");
    EXPECT_EQ(LabelOf(&dialog, kIdCancel), "&Cancel");
    // Back is disabled on the first page because there is nothing to go back to.
    EXPECT_FALSE(dialog.FindWindow(TProjectOptionDialog::kIdBack)->IsEnabled());
    EXPECT_EQ(LabelOf(&dialog, TProjectOptionDialog::kIdPackageHint), "Default package eg., com.acme.clients.coyote");
    SetText(&dialog, TProjectOptionDialog::kIdDefaultPackage, "com.acme");
    Click(&dialog, TProjectOptionDialog::kIdNext);
    EXPECT_EQ(LabelOf(&dialog, TProjectOptionDialog::kIdGroup), "Project Filename");
    // The project file name is not edited directly; the Change button beside it is shown instead.
    EXPECT_FALSE(dialog.FindWindow(TProjectOptionDialog::kIdProjectFile)->IsEnabled());
    EXPECT_TRUE(dialog.FindWindow(TProjectOptionDialog::kIdChange)->IsShownOnScreen());
    Click(&dialog, TProjectOptionDialog::kIdNext);
    EXPECT_EQ(LabelOf(&dialog, TProjectOptionDialog::kIdGroup), "Type of Application");
    EXPECT_EQ(LabelOf(&dialog, TProjectOptionDialog::kIdNext), "&Finish");
    Click(&dialog, TProjectOptionDialog::kIdNext);
  });
  EXPECT_EQ(result, wxID_OK);
  EXPECT_FALSE(data.applet);
  // The package is stored with its points turned into backslashes: "com.acme" becomes "com\acme".
  EXPECT_EQ(data.defaultPackage, "com\\acme");
}

// Opened for an existing applet project, one Next reaches the applet page, where Next already
// reads Finish.
TEST_F(ProjectDialogsTest, WizardOfAnAppletProjectEndsOnTheAppletPage) {
  ProjectOptionsData data;
  data.applet = true;
  data.mainAppletClass = "Demo";
  TProjectOptionDialog dialog(nullptr, data, false);
  int result = RunModal(dialog, [&] {
    Click(&dialog, TProjectOptionDialog::kIdNext);
    EXPECT_EQ(LabelOf(&dialog, TProjectOptionDialog::kIdGroup), "Applet Details");
    EXPECT_EQ(LabelOf(&dialog, TProjectOptionDialog::kIdWidthLabel), "&Width ");
    EXPECT_EQ(LabelOf(&dialog, TProjectOptionDialog::kIdAppletClass), "Demo");
    SetText(&dialog, TProjectOptionDialog::kIdWidth, "640");
    SetText(&dialog, TProjectOptionDialog::kIdHeight, "480");
    EXPECT_EQ(LabelOf(&dialog, TProjectOptionDialog::kIdNext), "&Finish");
    Click(&dialog, TProjectOptionDialog::kIdNext);
  });
  EXPECT_EQ(result, wxID_OK);
  // The texts typed into the size fields are stored as numbers.
  EXPECT_EQ(data.appletWidth, 640);
  EXPECT_EQ(data.appletHeight, 480);

  // The same data, now holding the stored size, opens again and Cancel ends the dialog.
  TProjectOptionDialog cancelled(nullptr, data, false);
  EXPECT_EQ(RunModal(cancelled, [&] { Click(&cancelled, kIdCancel); }), wxID_CANCEL);
}

// The size is on the applet page only: a stored size out of range never keeps an application
// project's wizard from closing, and stays as it was; on the applet page it is refused until
// corrected.
TEST_F(ProjectDialogsTest, AnOutOfRangeAppletSizeOnlyMattersWhereItIsShown) {
  // An application project whose stored width is -5: its wizard finishes from the first page
  // without a message, and the width is left as it was.
  ProjectOptionsData data;
  data.projectName = "Plain";
  data.appletWidth = -5;
  data.appletHeight = 200;
  TProjectOptionDialog plain(nullptr, data, false);
  EXPECT_EQ(RunModal(plain,
                     [&] {
                       EXPECT_EQ(LabelOf(&plain, TProjectOptionDialog::kIdNext), "&Finish");
                       Click(&plain, TProjectOptionDialog::kIdNext);
                     }),
            wxID_OK);
  EXPECT_EQ(boxes.Count(), 0u);
  EXPECT_EQ(data.appletWidth, -5);

  data.applet = true;
  data.mainAppletClass = "Demo";
  // The same data as an applet project: the page shows "-5", Finish is refused with one message,
  // and 320 is then accepted.
  TProjectOptionDialog applet(nullptr, data, false);
  EXPECT_EQ(RunModal(applet,
                     [&] {
                       Click(&applet, TProjectOptionDialog::kIdNext);
                       EXPECT_EQ(LabelOf(&applet, TProjectOptionDialog::kIdGroup), "Applet Details");
                       EXPECT_EQ(LabelOf(&applet, TProjectOptionDialog::kIdWidth), "-5");
                       Click(&applet, TProjectOptionDialog::kIdNext);
                       EXPECT_EQ(boxes.Count(), 1u);
                       EXPECT_TRUE(applet.IsModal());
                       SetText(&applet, TProjectOptionDialog::kIdWidth, "320");
                       Click(&applet, TProjectOptionDialog::kIdNext);
                     }),
            wxID_OK);
  EXPECT_EQ(data.appletWidth, 320);
}

// The file name is proposed from the diagram name: "My #Diagram!_x-2" drops '#' and '!' and keeps
// the spaces, '_' and '-'.
TEST_F(ProjectDialogsTest, DiagramPropertiesProposeTheFileNameAndStore) {
  ClassDiagramRef ref(project, "untitled");
  ref.CreateNewDiagram();
  {
    TDiagramPropertiesDialog dialog(nullptr, ref, true);
    int result = RunModal(dialog, [&] {
      EXPECT_EQ(dialog.GetTitle(), "Diagram Properties");
      EXPECT_EQ(LabelOf(&dialog, TDiagramPropertiesDialog::kIdFileNameLabel), "Filename (exluding path and extension)");
      EXPECT_FALSE(dialog.FindWindow(TDiagramPropertiesDialog::kIdRename)->IsEnabled());
      SetText(&dialog, TDiagramPropertiesDialog::kIdName, "My #Diagram!_x-2");
      EXPECT_EQ(LabelOf(&dialog, TDiagramPropertiesDialog::kIdFileName), "My Diagram_x-2");
      Click(&dialog, kIdOk);
    });
    EXPECT_EQ(result, wxID_OK);
  }
  // The extension is added to the proposed name when it is stored.
  EXPECT_EQ(ref.GetFileName(), "My Diagram_x-2.qdm");
  // For an existing diagram the file name field is disabled and its label leaves out the
  // extension. Cancel keeps the name stored by the first dialog.
  TDiagramPropertiesDialog existing(nullptr, ref, false);
  int result = RunModal(existing, [&] {
    EXPECT_EQ(LabelOf(&existing, TDiagramPropertiesDialog::kIdFileNameLabel), "Filename (exluding path)");
    EXPECT_FALSE(existing.FindWindow(TDiagramPropertiesDialog::kIdFileName)->IsEnabled());
    SetText(&existing, TDiagramPropertiesDialog::kIdName, "Changed");
    Click(&existing, kIdCancel);
  });
  EXPECT_EQ(result, wxID_CANCEL);
  EXPECT_EQ(ref.GetName(), "My #Diagram!_x-2");
}

// New classes take these packages: what would make no Java package line is refused, the dialog
// stays open and nothing is stored.
TEST_F(ProjectDialogsTest, DefaultPackagesThatAreNoJavaAreRefused) {
  // The same package rule applies in two dialogs: the diagram's properties and both package fields
  // of the project wizard.
  const std::string badPackage =
      "The package must be a Java package name such as com.acme.clients: Java identifiers separated by points";
  ClassDiagramRef* ref = project->AddDiagramFile("d.qdm", true);
  ASSERT_NE(ref, nullptr);
  {
    TDiagramPropertiesDialog dialog(nullptr, *ref, false);
    int result = RunModal(dialog, [&] {
      // In turn: a leading point, a path with a slash, a trailing point, and a keyword as the
      // first part.
      for (const char* package : {".x.y", "../up", "com.acme.", "int.x"}) {
        SetText(&dialog, TDiagramPropertiesDialog::kIdPackage, package);
        Click(&dialog, kIdOk);
        ASSERT_TRUE(dialog.IsModal()) << package;
        EXPECT_EQ(boxes.Last().text, badPackage) << package;
      }
      SetText(&dialog, TDiagramPropertiesDialog::kIdPackage, "com.acme.shop");
      Click(&dialog, kIdOk);
    });
    EXPECT_EQ(result, wxID_OK);
  }
  // Stored with backslashes in place of points, as the wizard stores its packages.
  EXPECT_EQ(ref->GetClassDiagram()->GetDefaultPackage(), "com\\acme\\shop");

  ProjectOptionsData data;
  data.projectName = "Plain";
  TProjectOptionDialog wizard(nullptr, data, false);
  int result = RunModal(wizard, [&] {
    // Each package field in turn gets a bad value that is refused, then a good one, so the next
    // field's refusal is its own; the final Next then closes the wizard.
    for (int id : {TProjectOptionDialog::kIdDefaultPackage, TProjectOptionDialog::kIdBindingPackage}) {
      SetText(&wizard, id, ".x.y");
      Click(&wizard, TProjectOptionDialog::kIdNext);
      ASSERT_TRUE(wizard.IsModal()) << id;
      EXPECT_EQ(boxes.Last().text, badPackage) << id;
      SetText(&wizard, id, "org.example");
    }
    Click(&wizard, TProjectOptionDialog::kIdNext);
  });
  EXPECT_EQ(result, wxID_OK);
  EXPECT_EQ(data.defaultPackage, "org\\example");
  EXPECT_EQ(data.bindingPackage, "org\\example");
}

// The explorer, the recent-diagrams list and the category selector each write their choice into
// the caller's variable when OK is clicked.
TEST_F(ProjectDialogsTest, ExplorerRecentAndCategoryDialogsChooseOnOk) {
  DiagramRef* chosen = nullptr;
  {
    TDiagramExplorerDialog dialog(nullptr, *project, chosen);
    int result = RunModal(dialog, [&] {
      EXPECT_EQ(LabelOf(&dialog, kIdOk), "Open");
      EXPECT_EQ(dialog.GetCategoryCombo()->GetStringSelection(), "All");
      ASSERT_EQ(dialog.GetDiagramList()->GetCount(), 1u);
      // OK with no row selected raises a message captioned "No diagram selected" and does not
      // close the dialog.
      Click(&dialog, kIdOk);
      EXPECT_EQ(boxes.Last().caption, "No diagram selected");
      dialog.GetDiagramList()->SetSelection(0);
      Click(&dialog, kIdOk);
    });
    EXPECT_EQ(result, wxID_OK);
    // The project's single listed diagram is its default diagram.
    EXPECT_EQ(chosen, project->GetDefaultDiagram());
  }
  ProjectDiagramRef entry;
  {
    TRecentDiagramsDialog dialog(nullptr, {ProjectDiagramRef("/p/a.qdtprj", "x.qdm", "X")}, entry);
    int result = RunModal(dialog, [&] {
      EXPECT_EQ(dialog.GetTitle(), "Recently used diagrams");
      dialog.GetList()->Select(0);
      Click(&dialog, kIdOk);
    });
    EXPECT_EQ(result, wxID_OK);
    EXPECT_EQ(entry.GetProjectFile(), "/p/a.qdtprj");
  }
  // The first category's code opens the selector on row 0; choosing row 1 gives the second
  // category's code.
  std::string code = environment->GetCategories().front()->GetCode();
  {
    TStereotypeSelectorDialog dialog(nullptr, code);
    int result = RunModal(dialog, [&] {
      EXPECT_EQ(dialog.GetTitle(), "Category Selector");
      EXPECT_EQ(dialog.GetList()->GetSelection(), 0);
      dialog.GetList()->SetSelection(1);
      Click(&dialog, kIdOk);
    });
    EXPECT_EQ(result, wxID_OK);
    EXPECT_EQ(code, environment->GetCategories()[1]->GetCode());
  }
  TStereotypeSelectorDialog cancelled(nullptr, code);
  EXPECT_EQ(RunModal(cancelled, [&] { Click(&cancelled, kIdCancel); }), wxID_CANCEL);
}

// ----- code dialogs

TEST_F(ProjectDialogsTest, BuildImportSpecAppendsLines) {
  // The two source files are reported as "A" and "B.test": only the final ".java" is dropped from
  // each name.
  std::filesystem::create_directories(Proj("src"));
  std::ofstream(Proj("src/A.java")) << "x";
  std::ofstream(Proj("src/B.test.java")) << "x";
  BuildImpDlg dialog(nullptr, "x.imp");
  int result = RunModal(dialog, [&] {
    EXPECT_EQ(dialog.GetTitle(), "Build Import Specification File");
    EXPECT_EQ(LabelOf(&dialog, BuildImpDlg::kIdSpecFile), "x.imp");
    EXPECT_EQ(LabelOf(&dialog, BuildImpDlg::kIdAdd), "Add Import Filenames");
    EXPECT_FALSE(dialog.FindWindow(BuildImpDlg::kIdHeaderExtension)->IsShown());
    SetText(&dialog, BuildImpDlg::kIdSourceDir, "src");
    SetText(&dialog, BuildImpDlg::kIdDestinationDir, "gui");
    // Add appends to the spec file at once, so Cancel afterwards keeps what was written.
    Click(&dialog, BuildImpDlg::kIdAdd);
    EXPECT_EQ(boxes.Last().text, "2 class file names added to x.imp");
    Click(&dialog, kIdCancel);
  });
  EXPECT_EQ(result, wxID_CANCEL);
  // Each line holds the class name, the quoted source and destination folders, and "U".
  EXPECT_EQ(ReadFile(Proj("x.imp")), "A \"src\" \"gui\" U\nB.test \"src\" \"gui\" U\n");
}

// A dialog whose contents are narrower than its title is widened, so that the window manager
// can show the whole title beside its icon and buttons (about 100 pixels).
TEST(DialogTitleTest, TheRelationshipChoiceShowsItsWholeTitle) {
  wxArrayString entries;
  entries.Add("Association");
  entries.Add("Inheritance");
  wxSingleChoiceDialog dialog(nullptr, "", "Type of relationship", entries);
  // The width must exceed the title's text width by at least 100 pixels.
  WidenForTitle(&dialog);
  EXPECT_GE(dialog.GetSize().x, dialog.GetTextExtent("Type of relationship").x + 100);
  const int wide = dialog.GetSize().x;
  // A second call leaves an already wide enough dialog as it is.
  WidenForTitle(&dialog);
  EXPECT_EQ(dialog.GetSize().x, wide);
}

// EditOptions shows its dialog modally and returns only once the dialog closes, so each script is
// queued before the call and runs from within the dialog's modal loop.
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
  // body is copied into the queued call because the parameter it refers to no longer exists once
  // script returns; shown is captured by reference so the test can check that a dialog was found.
  auto script = [&](const std::function<void(wxDialog&)>& body) {
    // The dialog EditOptions makes is the one top-level dialog that comes up.
    wxTheApp->CallAfter([&, body] {
      // Only a modal CompileRunOptionsDlg is taken; if none is found, shown stays null and the
      // check after EditOptions fails.
      for (wxWindow* w : wxTopLevelWindows)
        if (auto* d = dynamic_cast<CompileRunOptionsDlg*>(w); d != nullptr && d->IsModal()) shown = d;
      if (shown != nullptr) body(*shown);
    });
  };
  script([](wxDialog& d) {
    EXPECT_EQ(d.GetTitle(), "Compile and Run Options");
    // JDK level 1 opens with this button selected; the button chosen below stores level 2.
    EXPECT_TRUE(dynamic_cast<wxRadioButton*>(d.FindWindow(CompileRunOptionsDlg::kIdJdk10))->GetValue());
    // The group around the radio buttons is wide enough for its whole label.
    wxWindow* group = d.FindWindow(CompileRunOptionsDlg::kIdJdk10)->GetParent();
    EXPECT_EQ(group->GetLabel(), "Compiler/SDK Version");
    // 16 pixels of room beyond the label text are required for the group's frame.
    EXPECT_GE(group->GetSize().x, group->GetTextExtent(group->GetLabel()).x + 16);
    EXPECT_EQ(LabelOf(&d, CompileRunOptionsDlg::kIdExecuteInParent),
              "Execute in parent directory (turn on if using ant or maven)");
    dynamic_cast<wxRadioButton*>(d.FindWindow(CompileRunOptionsDlg::kIdJdk11))->SetValue(true);
    dynamic_cast<wxCheckBox*>(d.FindWindow(CompileRunOptionsDlg::kIdOptimize))->SetValue(true);
    dynamic_cast<wxCheckBox*>(d.FindWindow(CompileRunOptionsDlg::kIdExecuteInParent))->SetValue(false);
    dynamic_cast<wxCheckBox*>(d.FindWindow(CompileRunOptionsDlg::kIdRedirectOutput))->SetValue(true);
    SetText(&d, CompileRunOptionsDlg::kIdCompileCommand, "mvn compile");
    SetText(&d, CompileRunOptionsDlg::kIdRunCommand, "mvn exec:java");
    Click(&d, kIdOk);
  });
  ASSERT_EQ(options.EditOptions(nullptr), DialogResult::Ok);
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(options.GetJdkLevel(), 2);
  EXPECT_TRUE(options.GetOptimize());
  EXPECT_FALSE(options.GetExecuteInParent());
  EXPECT_TRUE(options.GetRedirectOutput());
  // The test never sets this option, yet it is expected on.
  EXPECT_TRUE(options.GetPromptBeforeClosing());
  EXPECT_EQ(options.GetCompileCommand(), "mvn compile");
  EXPECT_EQ(options.GetRunCommand(), "mvn exec:java");

  shown = nullptr;
  script([](wxDialog& d) {
    // The second dialog opens with the values the first one stored.
    EXPECT_TRUE(dynamic_cast<wxRadioButton*>(d.FindWindow(CompileRunOptionsDlg::kIdJdk11))->GetValue());
    EXPECT_FALSE(dynamic_cast<wxCheckBox*>(d.FindWindow(CompileRunOptionsDlg::kIdExecuteInParent))->GetValue());
    EXPECT_EQ(LabelOf(&d, CompileRunOptionsDlg::kIdCompileCommand), "mvn compile");
    SetText(&d, CompileRunOptionsDlg::kIdCompileCommand, "changed");
    Click(&d, kIdCancel);
  });
  EXPECT_EQ(options.EditOptions(nullptr), DialogResult::Cancel);
  ASSERT_NE(shown, nullptr);
  // Cancel leaves the stored command as it was, though the field was changed.
  EXPECT_EQ(options.GetCompileCommand(), "mvn compile");
  seams.Restore();
}

}  // namespace

// The dialogs' rules without a display: texts, the phase chooser, diagram properties, the
// project wizard's pages, class-name checks, base-link order, member order and the
// import-specification lines.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>

#include "app/dialogs/DialogServices.h"
#include "app/dialogs/model/ClassDialogModel.h"
#include "app/dialogs/model/DiagramPropertiesModel.h"
#include "app/dialogs/model/DialogText.h"
#include "app/dialogs/model/ImportSpecBuilder.h"
#include "app/dialogs/model/InheritanceModel.h"
#include "app/dialogs/model/ListDialogModels.h"
#include "app/dialogs/model/MemberPropertiesModel.h"
#include "app/dialogs/model/OrderedList.h"
#include "app/dialogs/model/PhaseChoice.h"
#include "app/dialogs/model/ProjectOptionsWizard.h"
#include "codegen/java/JavaWriterServices.h"
#include "model/classmodel/Relationship.h"
#include "model/project/DiagramFile.h"
#include "model/project/DiagramRef.h"
#include "model/project/ModelRepository.h"
#include "model/project/ProjectTestSupport.h"
#include "model/projectseams/ProjectSeams.h"
#include "model/seams/ModelServices.h"
#include "platform/ServiceCheck.h"

namespace {

// Text goes to a control with CR LF turned into LF and comes back with CR LF stored as LF, so
// "one\ntwo" survives the round trip unchanged, and an empty text stays empty.
TEST(DialogTextTest, MultiLineTextsKeepLfAndCutOnStoring) {
  EXPECT_EQ(TextFromControl(TextForControl("one\ntwo")), "one\ntwo");
  EXPECT_EQ(TextFromControl("one\r\ntwo\r\n"), "one\ntwo\n");
  EXPECT_EQ(TextForControl("a\r\nb"), "a\nb");
  EXPECT_EQ(TextFromControl(""), "");
  // Characters, not bytes, and never half of a UTF-8 sequence.
  EXPECT_EQ(ClipText("\xC2\xA9"
                     "abc",
                     2),
            "\xC2\xA9"
            "a");
  // A limit longer than the text returns the text unchanged.
  EXPECT_EQ(ClipText("abc", 5), "abc");
  // 8000 characters is over the description limit, and 100 is over the name limit, so ClipFields
  // has something to cut in both fields.
  std::string longText(8000, 'x');
  ClassDialogData d;
  d.description = longText;
  d.name = std::string(100, 'n');
  // ClipFields cuts the struct in place: the description goes from 8000 to 7000 characters and the
  // name from 100 to 80.
  ClassDialogModel::ClipFields(d);
  EXPECT_EQ(d.description.size(), 7000u);
  EXPECT_EQ(d.name.size(), 80u);
}

// SelectionFor sets its flag by reference. A stored phase of 3 shows as row 3 with no beep, while
// 7 is out of range, shows as row 0 and sets the beep.
TEST(PhaseChoiceTest, OutOfRangeWordShowsFirstEntryAndStoresIt) {
  bool beep = false;
  EXPECT_EQ(PhaseChoice::SelectionFor(3, beep), 3);
  EXPECT_FALSE(beep);
  EXPECT_EQ(PhaseChoice::SelectionFor(7, beep), 0);
  EXPECT_TRUE(beep);
  // Stored turns a selection into the stored word. Row 0 stays 0 and -1, meaning no row chosen,
  // also stores 0.
  EXPECT_EQ(PhaseChoice::Stored(0), 0);
  EXPECT_EQ(PhaseChoice::Stored(-1), 0);
  // Name gives "Implementation" for index 2 and "P?" for any index outside the list, above or
  // below.
  EXPECT_EQ(PhaseChoice::Name(2), "Implementation");
  EXPECT_EQ(PhaseChoice::Name(5), "P?");
  EXPECT_EQ(PhaseChoice::Name(-1), "P?");
}

TEST(ClassDialogModelTest, NameChecks) {
  // The predicate answers whether a name is already on the diagram. Here only "Other" is, and
  // CheckName takes the entered text, the stored name and this predicate.
  auto onDiagram = [](const std::string& name) { return name == "Other"; };
  using ClassDialogModel::CheckName;
  using ClassDialogModel::NameCheck;
  // The default placeholder name is refused as DefaultName even when the stored name is the same
  // placeholder.
  EXPECT_EQ(CheckName("EnterClassName", "EnterClassName", onDiagram), NameCheck::DefaultName);
  EXPECT_EQ(CheckName("Other", "Mine", onDiagram), NameCheck::Duplicate);
  // An unchanged name is accepted although the predicate says every name exists, so the duplicate
  // check only applies to a changed name.
  EXPECT_EQ(CheckName("Mine", "Mine", [](const std::string&) { return true; }), NameCheck::Ok);
  EXPECT_EQ(CheckName("Fresh", "Mine", onDiagram), NameCheck::Ok);
  // Blank and whitespace-only entries are all Empty, whatever the predicate says.
  for (const char* blank : {"", " ", " \t "}) EXPECT_EQ(CheckName(blank, "Mine", onDiagram), NameCheck::Empty);
  // A new name must be a Java identifier (its blanks become underscores); a stored one stands.
  for (const char* bad : {"class", "9Lives", "Foo-Bar", "var", "a.b", "null"})
    EXPECT_EQ(CheckName(bad, "Mine", onDiagram), NameCheck::NotJava) << bad;
  // Digits after the first character, underscores, a space, a leading $ and non-ASCII letters all
  // pass.
  for (const char* good : {"Lives9", "Foo_Bar", "Foo Bar", "$Proxy", "Gr\u00f6\u00dfe"})
    EXPECT_EQ(CheckName(good, "Mine", onDiagram), NameCheck::Ok) << good;
  // "Foo-Bar" is refused as NotJava when newly entered, but accepted here because it equals the
  // stored name.
  EXPECT_EQ(CheckName("Foo-Bar", "Foo-Bar", onDiagram), NameCheck::Ok);
  // A class so named hides java.util and the rest from its package's files.
  for (const char* hiding : {"java", "javax", "String", "Object"})
    EXPECT_EQ(CheckName(hiding, "Mine", onDiagram), NameCheck::HidesPackage) << hiding;
  // The hiding check is exact and case-sensitive: "Java", "javafx" and "java_" are not in the
  // refused set.
  for (const char* good : {"Java", "javafx", "java_"}) EXPECT_EQ(CheckName(good, "Mine", onDiagram), NameCheck::Ok);
  // The HidesPackage text is pinned to the JavaRules constant, not to a literal, so both places
  // show the same wording.
  EXPECT_STREQ(ClassDialogModel::Message(NameCheck::HidesPackage), JavaRules::kClassNameHidesPackage);
  EXPECT_STREQ(ClassDialogModel::Message(NameCheck::NotJava),
               "The class name must be a Java identifier: letters, digits, _ and $, not beginning with a digit and "
               "not a Java keyword");
  EXPECT_STREQ(ClassDialogModel::Message(NameCheck::Empty), "The class must have a name");
  EXPECT_STREQ(ClassDialogModel::Message(NameCheck::DefaultName), "You must change the class name");
  EXPECT_STREQ(ClassDialogModel::Message(NameCheck::Duplicate), "A class of that name already exists");
  // CheckRange returns an empty string for an accepted value. Both bounds are inclusive and
  // surrounding spaces are ignored, so " 42 " passes.
  for (const char* good : {"0", "100", " 42 "}) EXPECT_EQ(ClassDialogModel::CheckRange(good, 0, 100), "") << good;
  // An empty entry, 101, -1, trailing letters and a value too large for an int all get the same
  // message, so a huge number is refused rather than wrapped into range.
  for (const char* bad : {"", "101", "-1", "4x", "99999999999"})
    EXPECT_EQ(ClassDialogModel::CheckRange(bad, 0, 100), "Value is not in the range 0 to 100.") << bad;
}

TEST(MemberPropertiesModelTest, NameChecks) {
  using namespace MemberPropertiesModel;
  DataDialogData data;
  data.name = "width";
  MethodDialogData method;
  method.name = "area";
  // Each case pairs an entry with the refusal expected from each dialog, where an empty string
  // means the name is accepted.
  struct Case {
    const char* entered;
    const char* data;    // the refusal of the data-member dialog
    const char* method;  // the refusal of the method dialog
  };
  // Array brackets, keywords, a leading digit and a hyphen are refused. A blank inside the name,
  // the word "record" and the text "static init" are accepted as new names for both kinds of
  // member.
  const Case cases[] = {{"", kDataNameMissing, kMethodNameMissing},
                        {"  ", kDataNameMissing, kMethodNameMissing},
                        {"height", "", ""},
                        {"new name", "", ""},
                        {"values[]", kNameNotJava, kNameNotJava},
                        {"grid[][]", kNameNotJava, kNameNotJava},
                        {"int", kNameNotJava, kNameNotJava},
                        {"2nd", kNameNotJava, kNameNotJava},
                        {"a-b", kNameNotJava, kNameNotJava},
                        {"buf[10]", kNameNotJava, kNameNotJava},
                        {"record", "", ""},
                        {"static init", "", ""}};
  // Every method case runs with the static flag both off and on, which shows the flag changes
  // nothing for a method that is not an initializer.
  for (const Case& c : cases) {
    EXPECT_EQ(CheckDataName(c.entered, data), c.data) << c.entered;
    EXPECT_EQ(CheckMethodName(c.entered, false, method), c.method) << c.entered;
    EXPECT_EQ(CheckMethodName(c.entered, true, method), c.method) << c.entered;
  }
  // A name stored before stands as it is.
  data.name = "buf[10]";
  // The stored "buf[10]" is accepted only because the entry equals it, while the same entry as a
  // new name was refused above.
  EXPECT_EQ(CheckDataName("buf[10]", data), "");
  // A static initializer stays one while it is static and has no name of its own.
  MethodDialogData initializer;
  initializer.name = "static init";
  initializer.staticInitializer = true;
  // For an initializer, CheckMethodName accepts its own text or an empty entry only while static
  // is on. With static off, both count as a missing name.
  for (const char* entered : {"static init", ""}) {
    EXPECT_EQ(CheckMethodName(entered, true, initializer), "") << entered;
    EXPECT_EQ(CheckMethodName(entered, false, initializer), kMethodNameMissing) << entered;
  }
  // With static off, a real name such as "setUp" is accepted, so the initializer becomes an
  // ordinary method.
  EXPECT_EQ(CheckMethodName("setUp", false, initializer), "");
  // A keyword stays refused even for an initializer.
  EXPECT_EQ(CheckMethodName("static", true, initializer), kNameNotJava);
}

TEST(MemberPropertiesModelTest, TypeAndValueChecks) {
  using namespace MemberPropertiesModel;
  // The type is trimmed before the check, so blank entries and " void " are both refused as a
  // missing data type.
  for (const char* type : {"", "  ", "void", " void "}) EXPECT_EQ(CheckDataType(type), kDataTypeMissing) << type;
  // Array, qualified and generic type texts are accepted as they stand.
  for (const char* type : {"int", "String[]", "java.util.List<String>"}) EXPECT_EQ(CheckDataType(type), "") << type;
  DataDialogData data;
  // An ordinary data member may have no initial value, but an interface member must have one, and
  // a blank entry counts as none.
  EXPECT_EQ(CheckDataInitialValue("", data), "");
  data.interfaceMember = true;
  EXPECT_EQ(CheckDataInitialValue(" ", data), kInterfaceValueMissing);
  EXPECT_EQ(CheckDataInitialValue("10", data), "");

  MethodDialogData method;
  method.name = "area";
  // CheckMethodType takes the type, the entered name, the static flag and the method. An ordinary
  // method with a blank type is refused.
  EXPECT_EQ(CheckMethodType(" ", "area", false, method), kMethodTypeMissing);
  EXPECT_EQ(CheckMethodType("void", "area", false, method), "");
  method.constructor = true;
  // A constructor may leave its type empty.
  EXPECT_EQ(CheckMethodType("", "Shape", false, method), "");
  MethodDialogData initializer;
  initializer.name = "static init";
  initializer.staticInitializer = true;
  // An initializer may leave its type empty only while it keeps "static init" as its name and
  // stays static. Renamed to "setUp", it needs a type.
  EXPECT_EQ(CheckMethodType("", "static init", true, initializer), "");
  EXPECT_EQ(CheckMethodType("", "setUp", true, initializer), kMethodTypeMissing);
}

TEST(PackageChecksTest, ADialogTakesAJavaPackageOrTheTextItShowed) {
  // Both '.' and '/' separate levels, an empty package is accepted, and a single segment is
  // enough.
  for (const char* good : {"", "com.acme", "com/acme", "x"}) EXPECT_TRUE(PackageMayStand(good, "")) << good;
  // A leading point, an empty segment, an absolute path, a keyword segment, a hyphen and a
  // trailing point are each refused when nothing was shown.
  for (const char* bad : {".x.y", "..", "a..b", "/tmp/x", "com.class", "my-app", "x.y."})
    EXPECT_FALSE(PackageMayStand(bad, "")) << bad;
  // A folder chosen for an import is shown with points and may stay as it is.
  EXPECT_TRUE(PackageMayStand(".home.u.dest", ".home.u.dest"));
  EXPECT_FALSE(PackageMayStand(".home.u.other", ".home.u.dest"));
  // Java keeps java and the packages below it: refused, and told so.
  for (const char* platform : {"java", "java.lang", "java.util.more", "java/x"}) {
    EXPECT_FALSE(PackageMayStand(platform, "")) << platform;
    EXPECT_STREQ(PackageRefusal(platform), kPackageOfJava) << platform;
  }
  EXPECT_TRUE(PackageMayStand("javax.swing", ""));
  // Refusals that are not about java or an obscuring name use the general message.
  EXPECT_STREQ(PackageRefusal("my-app"), kPackageRefused);
  // java.lang's classes obscure a package of their name wherever code names it.
  for (const char* obscured : {"Object", "String.util", "Thread/x"}) {
    EXPECT_FALSE(PackageMayStand(obscured, "")) << obscured;
    EXPECT_STREQ(PackageRefusal(obscured), kPackageObscured) << obscured;
  }
  EXPECT_TRUE(PackageMayStand("org.Object", ""));
}

// ----- project wizard

struct WizardCase {
  bool newProject;
  bool applet;
  std::vector<std::pair<int, std::string>> flow;  // page and Next text after each Next
};

TEST(ProjectOptionsWizardTest, PageFlows) {
  {
    // A new application project: 1, 2, 3, and Finish on 3 once "Java Application" is chosen.
    ProjectOptionsData data;
    // A new project has four pages, and on page 1 Back is shown but disabled. The button texts
    // carry '&' as the accelerator marker.
    ProjectOptionsWizard w(data, true);
    EXPECT_EQ(w.GetLastPage(), 4);
    EXPECT_TRUE(w.BackShown());
    EXPECT_FALSE(w.BackEnabled());
    EXPECT_EQ(w.NextText(), "&Next");
    // Next reports Moved when it changes page and Finish when the wizard should close, and Back
    // becomes enabled once past page 1.
    EXPECT_EQ(w.Next(), ProjectOptionsWizard::Step::Moved);
    EXPECT_EQ(w.GetPage(), 2);
    EXPECT_TRUE(w.BackEnabled());
    EXPECT_EQ(w.Next(), ProjectOptionsWizard::Step::Moved);
    EXPECT_EQ(w.GetPage(), 3);
    EXPECT_EQ(w.NextText(), "&Finish");
    EXPECT_EQ(w.Next(), ProjectOptionsWizard::Step::Finish);
  }
  {
    // A new applet project goes on to the applet page and finishes there; Back walks back.
    ProjectOptionsData data;
    ProjectOptionsWizard w(data, true);
    w.Next();
    w.Next();
    // Choosing applet on page 3 changes the flow while standing there, so the button text turns
    // from Finish back to Next.
    w.SetApplet(true);
    EXPECT_EQ(w.NextText(), "&Next");
    EXPECT_EQ(w.Next(), ProjectOptionsWizard::Step::Moved);
    EXPECT_EQ(w.GetPage(), 4);
    EXPECT_EQ(w.NextText(), "&Finish");
    // Back from page 4 returns to 3. The next Next then moves to 4 again, and the one after that
    // finishes.
    w.Back();
    EXPECT_EQ(w.GetPage(), 3);
    w.Next();
    EXPECT_EQ(w.Next(), ProjectOptionsWizard::Step::Finish);
  }
  {
    // Editing an application project: page 1 only.
    ProjectOptionsData data;
    // Editing an application shows only page 1, so Back is hidden and the first Next finishes.
    ProjectOptionsWizard w(data, false);
    EXPECT_EQ(w.GetLastPage(), 1);
    EXPECT_FALSE(w.BackShown());
    EXPECT_EQ(w.NextText(), "&Finish");
    EXPECT_EQ(w.Next(), ProjectOptionsWizard::Step::Finish);
  }
  {
    // Editing an applet project: pages 1 and 4, and Back from 4 returns to 1.
    ProjectOptionsData data;
    data.applet = true;
    // Editing an applet project skips pages 2 and 3: Next from page 1 lands on 4, and Back from 4
    // goes straight to 1.
    ProjectOptionsWizard w(data, false);
    EXPECT_EQ(w.GetLastPage(), 4);
    EXPECT_EQ(w.Next(), ProjectOptionsWizard::Step::Moved);
    EXPECT_EQ(w.GetPage(), 4);
    EXPECT_EQ(w.NextText(), "&Finish");
    w.Back();
    EXPECT_EQ(w.GetPage(), 1);
  }
  // PageTitle is static, so a title can be read without a wizard.
  EXPECT_EQ(ProjectOptionsWizard::PageTitle(3), "Type of Application");
}

class WizardCloseTest : public ::testing::Test {
protected:
  // Each test gets its own temporary folder, and a recorder that keeps each message box's text and
  // caption and answers with scripted replies.
  TempDir dir;
  MessageBoxRecorder boxes;
};

TEST_F(WizardCloseTest, ReadsControlsAndChecksAppletClassAndExistingFile) {
  ProjectOptionsData data;
  data.appletWidth = 1;
  ProjectOptionsWizard w(data, true);
  // Load turns the data into control strings, so the numeric width of 1 shows as "1".
  ProjectOptionsControls c = w.Load();
  EXPECT_EQ(c.width, "1");
  c.projectName = std::string(400, 'p');
  c.defaultPackage = "com.acme.x";
  c.copyright = "line1\r\nline2";
  c.width = "640";
  c.height = "480";
  c.applet = true;
  // An applet project with an empty main class fails Close with exactly one box.
  c.mainAppletClass = "";
  c.projectFile = dir.File("p.qdtprj");
  EXPECT_FALSE(w.Close(c));
  ASSERT_EQ(boxes.Count(), 1u);
  EXPECT_EQ(boxes.Last().text, "Must specify applet class name");
  EXPECT_EQ(boxes.Last().caption, "Tessary");

  // A size beyond what is stored is refused, not wrapped.
  c.mainAppletClass = "Hello";
  boxes.Clear();
  // 4294967936 is 2^32 + 640, which 32-bit arithmetic would wrap to 640. It is refused like -1 and
  // "12px", each with one box stating the range.
  for (const char* size : {"4294967936", "-1", "12px"}) {
    c.width = size;
    EXPECT_FALSE(w.Close(c)) << size;
    ASSERT_EQ(boxes.Count(), 1u);
    EXPECT_EQ(boxes.Last().text, "\"Width\" must be a whole number from 0 to 2147483647.");
    EXPECT_EQ(boxes.Last().caption, "Out of range");
    boxes.Clear();
  }
  c.width = "640";
  // A passing Close stores the values: the name is cut from 400 to 300 characters, package points
  // become backslashes, CR LF becomes LF, and width and height are parsed.
  EXPECT_TRUE(w.Close(c));
  EXPECT_EQ(data.projectName.size(), 300u);
  EXPECT_EQ(data.defaultPackage, "com\\acme\\x");
  EXPECT_EQ(data.copyright, "line1\nline2");
  EXPECT_EQ(data.appletWidth, 640);
  EXPECT_EQ(data.appletHeight, 480);
  EXPECT_TRUE(data.applet);

  // For a new project, an existing project file makes Close ask under "New Project". Answering No
  // keeps the wizard open and Yes lets it close; Script queues the answer to the next box.
  std::ofstream(dir.File("p.qdtprj")) << "x";
  boxes.Script(MbAnswer::No);
  EXPECT_FALSE(w.Close(c));
  EXPECT_EQ(boxes.Last().caption, "New Project");
  boxes.Script(MbAnswer::Yes);
  EXPECT_TRUE(w.Close(c));
}

// The wizard names the package it refuses the way the class dialog does.
TEST_F(WizardCloseTest, AJavaPlatformPackageIsRefusedWithItsOwnMessage) {
  struct Case {
    const char *defaultPackage, *bindingPackage, *message;
  };
  ProjectOptionsData data;
  ProjectOptionsWizard w(data, false);
  ProjectOptionsControls c = w.Load();
  // The default package and the binding package are both checked, each failure showing one box
  // captioned "Package not valid". With "my-app" and "java", only the default package's general
  // refusal appears. A non-identifier character inside a segment counts as a general refusal.
  for (const Case& k : {Case{"java.util", "", kPackageOfJava}, Case{"com.acme", "java", kPackageOfJava},
                        Case{"my-app", "java", kPackageRefused}, Case{"com.acme", "com.a\u2014b", kPackageRefused}}) {
    c.defaultPackage = k.defaultPackage;
    c.bindingPackage = k.bindingPackage;
    boxes.Clear();
    EXPECT_FALSE(w.Close(c)) << k.defaultPackage << " " << k.bindingPackage;
    ASSERT_EQ(boxes.Count(), 1u);
    EXPECT_EQ(boxes.Last().text, k.message);
    EXPECT_EQ(boxes.Last().caption, "Package not valid");
  }
}

// ----- diagram properties

class DiagramPropertiesTest : public ProjectTest {
protected:
  // ProjectTest provides the Proj paths in a project folder, and the repository is created there
  // before each test.
  DiagramPropertiesTest() { project = ModelRepository::CreateProject(Proj("p.qdtprj")); }

  // The ref is made for the given file name with a fresh empty diagram, and the caller owns the
  // returned ref.
  std::unique_ptr<ClassDiagramRef> NewRef(const std::string& fileName) {
    auto ref = std::make_unique<ClassDiagramRef>(project, fileName);
    ref->CreateNewDiagram();
    return ref;
  }

  ModelRepository* project = nullptr;  // owned by the project controller
};

TEST_F(DiagramPropertiesTest, NameProposesFileName) {
  // Characters other than letters, digits, spaces, '_' and '-' are dropped: "#" and "!" disappear,
  // so "My #Diagram!_x-2" becomes "My Diagram_x-2".
  EXPECT_EQ(DiagramPropertiesModel::FileNameFromName("My #Diagram!_x-2"), "My Diagram_x-2");
}

TEST_F(DiagramPropertiesTest, NewDiagramStoresTextsAndFileName) {
  auto ref = NewRef("untitled");
  // The true flag opens the model for a new diagram. Close adds ".qdm", keeps the name as typed
  // and stores the package with backslashes, but writes no file to disk.
  DiagramPropertiesModel model(*ref, true);
  DiagramPropertiesValues v = model.Load();
  v.name = "My #Diagram!_x-2";
  v.fileName = DiagramPropertiesModel::FileNameFromName(v.name);
  v.description = "d";
  v.package = "com.acme";
  boxes.Clear();
  ASSERT_TRUE(model.Close(v));
  EXPECT_EQ(boxes.Count(), 0u);
  EXPECT_EQ(ref->GetFileName(), "My Diagram_x-2.qdm");
  EXPECT_EQ(ref->GetName(), "My #Diagram!_x-2");
  EXPECT_EQ(ref->GetClassDiagram()->GetDefaultPackage(), "com\\acme");
  EXPECT_FALSE(std::filesystem::exists(Proj("My Diagram_x-2.qdm")));
}

TEST_F(DiagramPropertiesTest, RefusedNewNamesLeaveNoFile) {
  struct Case {
    std::string name, fileName, caption;
  };
  // A file on disk and a file the project lists but has not written both count as taken.
  std::ofstream(Proj("Taken.qdm")) << "x";
  // Listed by the project, its file not written yet.
  ASSERT_NE(project->AddDiagramFile("Listed.qdm", false), nullptr);
  // Any folder part, "..", a backslash or an over-long name is refused as illegal. An empty name
  // is checked before the file name, and a name like "#!" that yields no file name gets its own
  // caption.
  const std::vector<Case> cases = {
      {"Taken", "Taken", "Diagram already exists"},
      {"Listed", "Listed", "Diagram already exists"},
      {"Deep", "no/such/dir", "Filename contains illegal characters"},
      // A folder in the name: the file checked would not be the file written.
      {"Taken", "../Taken", "Filename contains illegal characters"},
      {"Taken", "../proj/Taken", "Filename contains illegal characters"},
      {"Up", "..", "Filename contains illegal characters"},
      {"Back", "a\\b", "Filename contains illegal characters"},
      {"Long", std::string(300, 'L'), "Filename contains illegal characters"},
      {"", "", "No diagram name"},
      {"#!", "", "No diagram filename"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.caption + " " + c.fileName.substr(0, 20));
    auto ref = NewRef("untitled");
    DiagramPropertiesModel model(*ref, true);
    DiagramPropertiesValues v = model.Load();
    v.name = c.name;
    v.fileName = c.fileName;
    // Counting the folder's entries before and after shows that a refused Close creates nothing,
    // and the ref keeps "untitled".
    int before = CountEntries(Proj(""));
    boxes.Clear();
    EXPECT_FALSE(model.Close(v));
    ASSERT_EQ(boxes.Count(), 1u);
    EXPECT_EQ(boxes.Last().caption, c.caption);
    EXPECT_EQ(CountEntries(Proj("")), before);
    EXPECT_EQ(ref->GetFileName(), "untitled");
  }
}

TEST_F(DiagramPropertiesTest, BinaryFileIsConvertedAndOldOneDeletedOnlyAfterWriting) {
  std::ofstream(Proj("Old.qdw")) << "binary";
  auto ref = NewRef("Old.qdw");
  // The false flag edits an existing diagram on a .qdw file. The first scripted Yes agrees to
  // convert it, and the Ok answers the success box, so exactly two boxes appear.
  DiagramPropertiesModel model(*ref, false);
  DiagramPropertiesValues v = model.Load();
  v.name = "Old";
  boxes.Clear();
  boxes.Script(MbAnswer::Yes);
  boxes.Script(MbAnswer::Ok);
  ASSERT_TRUE(model.Close(v));
  ASSERT_EQ(boxes.Count(), 2u);
  EXPECT_EQ(boxes.Boxes()[1].caption, "New .qdm file saved");
  // After the write, the ref is renamed to .qdm, the new file exists and the .qdw is gone.
  EXPECT_EQ(ref->GetFileName(), "Old.qdm");
  EXPECT_TRUE(std::filesystem::exists(Proj("Old.qdm")));
  EXPECT_FALSE(std::filesystem::exists(Proj("Old.qdw")));
}

TEST_F(DiagramPropertiesTest, ConversionStopsWhenQdmExistsOrCannotBeWritten) {
  std::ofstream(Proj("Old.qdw")) << "binary";
  std::ofstream(Proj("Old.qdm")) << "text";
  {
    // When Old.qdm already exists, the second box is captioned with that file name, the ref stays
    // on .qdw and the existing .qdm keeps its text. Close still returns true.
    auto ref = NewRef("Old.qdw");
    DiagramPropertiesModel model(*ref, false);
    boxes.Clear();
    boxes.Script(MbAnswer::Yes);
    ASSERT_TRUE(model.Close(model.Load()));
    ASSERT_EQ(boxes.Count(), 2u);
    EXPECT_EQ(boxes.Last().caption, "Old.qdm");
    EXPECT_EQ(ref->GetFileName(), "Old.qdw");
    EXPECT_EQ(ReadBytes(Proj("Old.qdm")), "text");
  }
  std::filesystem::remove(Proj("Old.qdm"));
  // A slate whose save fails: the old file is neither deleted nor asked about.
  struct FailingSlate : SlateAccess {
    DiagramSaveOutcome SaveDiagram(ClassDiagram*, const std::string&,
                                   const std::function<bool(const std::string&)>&) override {
      return DiagramSaveOutcome::Failed;
    }
  } slate;
  // The scoped services let the test install its own slate, and Restore puts the previous services
  // back before the slate goes out of scope.
  ScopedModelServices ownSeams;
  ownSeams->slate = &slate;
  auto ref = NewRef("Old.qdw");
  DiagramPropertiesModel model(*ref, false);
  boxes.Clear();
  boxes.Script(MbAnswer::Yes);
  boxes.Script(MbAnswer::Ok);
  ASSERT_TRUE(model.Close(model.Load()));
  ASSERT_EQ(boxes.Count(), 2u);
  // A failed save still shows a second box, but not the success box, and both the .qdw file and
  // the ref's file name are kept.
  EXPECT_NE(boxes.Last().caption, "New .qdm file saved");
  EXPECT_EQ(ref->GetFileName(), "Old.qdw");
  EXPECT_TRUE(std::filesystem::exists(Proj("Old.qdw")));
  ownSeams.Restore();
}

// ----- list dialogs

TEST_F(DiagramPropertiesTest, ExplorerOpensOnAllAndRemembersTheChosenCategory) {
  project->AddDiagramFile("b.qdm", true);
  DiagramExplorerModel explorer(*project);
  // The explorer opens on the category whose code is "0ALL" and whose name is "All".
  int all = explorer.GetInitialCategory();
  ASSERT_GE(all, 0);
  EXPECT_EQ(explorer.GetCodes()[static_cast<std::size_t>(all)], "0ALL");
  EXPECT_EQ(explorer.GetCategoryNames()[static_cast<std::size_t>(all)], "All");
  boxes.Clear();
  // Choose takes a category and a row. A row of -1 or a category of -1 each shows its own box and
  // returns null.
  EXPECT_EQ(explorer.Choose(all, -1), nullptr);
  EXPECT_EQ(boxes.Last().caption, "No diagram selected");
  EXPECT_EQ(explorer.Choose(-1, 0), nullptr);
  EXPECT_EQ(boxes.Last().caption, "No diagram category selected");
  std::vector<DiagramRef*> diagrams = explorer.GetDiagrams(all);
  ASSERT_EQ(diagrams.size(), 2u);
  // A valid choice returns the chosen diagram's ref and records its category code in the project
  // as the explorer category.
  EXPECT_EQ(explorer.Choose(all, 1), diagrams[1]);
  EXPECT_EQ(project->GetExplorerCategory(), "0ALL");
}

TEST(ListDialogModelsTest, RecentDiagramsAndCategorySelector) {
  MessageBoxRecorder boxes;
  RecentDiagramsModel recent({ProjectDiagramRef("/p/a.qdtprj", "x.qdm", "X")});
  // Each recent line is the project path and the diagram name, separated by a tab.
  EXPECT_EQ(recent.GetLines(), std::vector<std::string>{"/p/a.qdtprj\tX"});
  ProjectDiagramRef chosen;
  // Choose refuses row -1 with a box and fills the out-parameter only on success.
  EXPECT_FALSE(recent.Choose(-1, chosen));
  EXPECT_EQ(boxes.Last().text, "Please select a diagram");
  ASSERT_TRUE(recent.Choose(0, chosen));
  EXPECT_EQ(chosen.GetDiagramFile(), "x.qdm");

  Stereotype model("MODEL", "Model", "the model"), view("VIEWG", "View", "the view");
  // The initial row is the one whose code matches the given code, here "VIEWG" at row 1. Choose
  // writes the chosen row's code back through its reference.
  CategorySelectorModel selector({&model, &view}, "VIEWG");
  EXPECT_EQ(selector.GetInitialRow(), 1);
  EXPECT_EQ(selector.GetDescription(1), "the view");
  std::string code = "VIEWG";
  EXPECT_FALSE(selector.Choose(-1, code));
  EXPECT_EQ(boxes.Last().text, "Please select a diagram category");
  ASSERT_TRUE(selector.Choose(0, code));
  EXPECT_EQ(code, "MODEL");
}

// ----- ordered lists

// Base links whose names, access and indices the test keeps.
struct FakeLinkAccess : BaseLinkAccess {
  std::map<Icon*, std::string> names;
  std::map<Icon*, uint16_t> access;
  std::map<Icon*, int> indices;
  // Indexing the map inserts an empty name for a link never set. GetAccess returns 1 for a link
  // without an entry, so a test can tell which links SetAccess actually wrote.
  std::string GetBaseClassName(Icon* link) override { return names[link]; }
  uint16_t GetAccess(Icon* link) override { return access.count(link) ? access[link] : 1; }
  void SetAccess(Icon* link, uint16_t value) override { access[link] = value; }
  void SetBaseIndex(Icon* link, int index) override { indices[link] = index; }
};

class InheritanceModelTest : public ::testing::Test {
protected:
  // The fake is declared before the services member, so members are destroyed in reverse order and
  // the services go first while the fake still exists.
  InheritanceModelTest() { services->baseLinks = &fake; }
  FakeLinkAccess fake;
  ScopedDialogServices services;
  MessageBoxRecorder boxes;
  // These icons serve only as distinct link pointers and are never drawn.
  Icon a{nullptr, nullptr}, b{nullptr, nullptr};
};

TEST_F(InheritanceModelTest, DraggingTheSecondBaseAboveTheFirstReordersTheLinks) {
  fake.names = {{&a, "A"}, {&b, "B"}};
  BaseLinkArray links(3, 3, false);
  links.Add(&a);
  links.Add(&b);
  InheritanceModel model(links);
  // Dropping a row on itself reports no change. Dropping row 1 on row 0 moves it in the dialog's
  // rows at once, but the links move only when Store runs.
  EXPECT_FALSE(model.Drop(1, 1));
  ASSERT_TRUE(model.Drop(1, 0));
  EXPECT_EQ(model.GetRowText(0), "B");
  // Store writes the new order into the array and gives each link its new index through
  // SetBaseIndex, so b ends at 0 and a at 1.
  model.Store();
  ASSERT_EQ(links.size(), 2u);
  EXPECT_EQ(links[0], &b);
  EXPECT_EQ(links[1], &a);
  EXPECT_EQ(fake.indices[&b], 0);
  EXPECT_EQ(fake.indices[&a], 1);
  EXPECT_EQ(boxes.Count(), 0u);
}

TEST_F(InheritanceModelTest, RowsCarryTheirLinkSoSameNamedBasesStayApart) {
  fake.names = {{&a, "Same"}, {&b, "Same"}};
  fake.access[&b] = 2;
  BaseLinkArray links(3, 3, false);
  links.Add(&a);
  links.Add(&b);
  InheritanceModel model(links);
  // Rows hold the links themselves, so with equal names the access of 2 read for row 1 is b's and
  // shows as protected.
  EXPECT_TRUE(model.Show(1).isProtected);
  // SetPublic writes 1 to b only, and a's access is never written.
  model.SetPublic(1);
  EXPECT_EQ(fake.access[&b], 1);
  EXPECT_EQ(fake.access.count(&a), 0u);
  model.Drop(1, 0);
  model.Store();
  EXPECT_EQ(links[0], &b);
  EXPECT_EQ(links[1], &a);
  // After the reorder, row 1 is a. Its access of 3 is not shown as a state, and Show reports it
  // with a box reading "E7".
  fake.access[&a] = 3;
  model.Show(1);
  EXPECT_EQ(boxes.Last().text, "E7");
}

TEST_F(InheritanceModelTest, WithoutAnInstalledLinkAccessTheRowsFailLoudly) {
  services->baseLinks = nullptr;
  // Within this scope, using a service that is not installed throws ServiceNotInstalled, and its
  // message names the missing interface.
  ScopedServiceFailureThrows throws;
  BaseLinkArray links(3, 3, false);
  links.Add(&a);
  InheritanceModel model(links);
  try {
    model.GetRowText(0);
    ADD_FAILURE() << "a row was named without a link access";
  } catch (const ServiceNotInstalled& e) {
    EXPECT_STREQ(e.what(), "internal error: BaseLinkAccess not installed");
  }
}

// OrderedMemberList reorders the class's own array in place, and its flag says whether the class
// is stored in an ordered stream.
TEST(OrderedMemberListTest, ReorderAsksOnlyForPersistentDataUnderAnOrderedStream) {
  MessageBoxRecorder boxes;
  CClass cls(nullptr, "C", Rect{0, 0, 100, 100});
  cls.SetPersistent(true);
  auto* x = new Data(&cls, "int", "x", "", false, false, 1, "0");
  auto* y = new Data(&cls, "int", "y", "", false, false, 1, "0");
  x->SetPersistent(true);
  cls.AddDataMember(x);
  cls.AddDataMember(y);
  DataArray& members = *cls.GetDataMembers();
  {
    OrderedMemberList<Data> list(members, true);
    // A move onto the same row reports no change and asks nothing.
    EXPECT_FALSE(list.Reorder(0, 0));
    // x is persistent under an ordered stream, so moving it asks first. No leaves the order
    // unchanged and IsChanged false; Yes moves it and marks the list changed.
    boxes.Script(MbAnswer::No);
    EXPECT_FALSE(list.Reorder(0, 1));
    EXPECT_EQ(boxes.Last().caption, "Reordering data members");
    EXPECT_EQ(members[0], x);
    EXPECT_FALSE(list.IsChanged());
    boxes.Script(MbAnswer::Yes);
    EXPECT_TRUE(list.Reorder(0, 1));
    EXPECT_EQ(members[0], y);
    EXPECT_TRUE(list.IsChanged());
  }
  boxes.Clear();
  OrderedMemberList<Data> unordered(members, false);
  // With the flag false, the same persistent member moves back to the top without a box.
  EXPECT_TRUE(unordered.Reorder(1, 0));
  EXPECT_EQ(boxes.Count(), 0u);
  EXPECT_EQ(members[0], x);
  // Added after the selected row; a member already listed is not added twice.
  auto* z = new Data(&cls, "int", "z", "", false, false, 1, "0");
  // AddMember places the member after the selected row, returning its new row 1. A second add of
  // the same member returns -1.
  EXPECT_EQ(unordered.AddMember(z, 0), 1);
  EXPECT_EQ(members[1], z);
  EXPECT_EQ(unordered.AddMember(z, -1), -1);
}

// ----- import specification

class ImportSpecTest : public ::testing::Test {
protected:
  // The source folder holds two Java files, one with more than one dot in its name, and a text
  // file that the builder should ignore.
  ImportSpecTest() {
    std::filesystem::create_directories(dir.File("src"));
    for (const char* name : {"A.java", "B.test.java", "notes.txt"}) std::ofstream(dir.File("src/") + name) << "x";
  }
  TempDir dir;
};

TEST_F(ImportSpecTest, OneLinePerJavaFileKeepingMultiDotNames) {
  ImportSpecRequest r;
  r.specFile = dir.File("x.imp");
  r.searchDir = dir.File("src");
  r.destinationDir = "gui";
  // Each .java file becomes one line: the name without ".java", the quoted source folder (shown as
  // "." when none is set), the quoted destination, and the flags "U" when neither box is checked.
  ImportSpecResult result = ImportSpecBuilder::Append(r);
  ASSERT_TRUE(result.written);
  EXPECT_EQ(result.message, "2 class file names added to " + r.specFile);
  EXPECT_EQ(ReadFile(r.specFile), "A \".\" \"gui\" U\nB.test \".\" \"gui\" U\n");
  // Twice appends twice; the flags follow the check boxes.
  r.sourceDir = "/my src";
  r.library = true;
  r.persistent = true;
  // A second Append adds to the file instead of replacing it. A source folder with a space is
  // quoted, and library plus persistent gives "LP".
  ImportSpecBuilder::Append(r);
  EXPECT_EQ(ReadFile(r.specFile),
            "A \".\" \"gui\" U\nB.test \".\" \"gui\" U\n"
            "A \"/my src\" \"gui\" LP\nB.test \"/my src\" \"gui\" LP\n");
}

TEST_F(ImportSpecTest, FieldsTheImportCannotReadAreLeftOutAndAnUnwritableFileIsReported) {
  ImportSpecRequest r;
  r.specFile = dir.File("x.imp");
  r.searchDir = dir.File("src");
  r.destinationDir = "say \"hi\"";
  // A destination containing a quote cannot be written into a line, so both files are skipped,
  // none are added, and the file reads as empty.
  ImportSpecResult result = ImportSpecBuilder::Append(r);
  EXPECT_EQ(result.added, 0);
  EXPECT_EQ(result.skipped, 2);
  EXPECT_EQ(ReadFile(r.specFile), "");
  // MakeLine returns an empty line for a file name with a space and for a field containing a
  // newline.
  EXPECT_EQ(ImportSpecBuilder::MakeLine("Two words.java", ImportSpecRequest{}), "");
  EXPECT_EQ(ImportSpecBuilder::MakeLine("a.java", ImportSpecRequest{"", "new\nline", "", "", false, false}), "");

  // When the spec file's folder does not exist, Append reports that it cannot be written and does
  // not create the file.
  r.specFile = dir.File("missing/x.imp");
  r.destinationDir = "gui";
  result = ImportSpecBuilder::Append(r);
  EXPECT_FALSE(result.written);
  EXPECT_NE(result.message.find("can not be written"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(r.specFile));
}

// The lines are added to the file in one step: a write that fails half way (a full disk) leaves
// the file exactly as it was, not with some of the lines.
TEST_F(ImportSpecTest, AFailedWriteLeavesTheFileAsItWas) {
  ImportSpecRequest r;
  r.specFile = dir.File("x.imp");
  r.searchDir = dir.File("src");
  std::ofstream(r.specFile) << "Old \".\" \".\" U\n";
  const std::string target = r.specFile;
  // The hook returns an errno for a path. ENOSPC for the spec file makes its write fail as if the
  // disk were full, and it is cleared right after the one call so the retry writes normally.
  SetWriteFailureForTests([target](const std::string& path) { return path == target ? ENOSPC : 0; });
  ImportSpecResult result = ImportSpecBuilder::Append(r);
  SetWriteFailureForTests(nullptr);
  EXPECT_FALSE(result.written);
  EXPECT_NE(result.message.find("can not be written"), std::string::npos);
  EXPECT_EQ(ReadFile(r.specFile), "Old \".\" \".\" U\n");
  // Only src and x.imp remain, so the failed attempt leaves no temporary file.
  EXPECT_EQ(CountEntries(dir.Path()), 2);  // src and x.imp: no temporary left behind
  // The retry appends both lines after the old line, which the failed attempt left untouched.
  result = ImportSpecBuilder::Append(r);
  EXPECT_TRUE(result.written);
  EXPECT_EQ(ReadFile(r.specFile), "Old \".\" \".\" U\nA \".\" \".\" U\nB.test \".\" \".\" U\n");
}

}  // namespace

// The base-class order dialog on real inheritance links: access, virtual flag and order are the
// links' own.
TEST(InheritanceModelOnLinks, ReadsAndSetsTheLinksThemselves) {
  MessageBoxRecorder boxes;
  CClass sub(nullptr, "Sub", Rect{0, 0, 100, 100});
  CClass first(nullptr, "First", Rect{0, 300, 100, 400});
  CClass second(nullptr, "Second", Rect{300, 300, 400, 400});
  // Marking the second class as an interface lets Sub have two bases, since a class extends one
  // class and implements interfaces.
  second.SetFlags(kClassFlagInterface);  // a class extends one class and implements interfaces
  std::unique_ptr<BaseClassRef> toFirst(sub.AddBaseClass(&first, 1, false));
  // The second link is added with 2 and true, which Show reads back as protected and virtual. The
  // unique_ptrs own the returned links for this test.
  std::unique_ptr<BaseClassRef> toSecond(sub.AddBaseClass(&second, 2, true));
  ASSERT_TRUE(toFirst && toSecond);
  InheritanceModel model(*sub.GetBaseLinks());
  EXPECT_EQ(model.GetRowText(0), "First");
  InheritanceModel::LinkState s = model.Show(1);
  EXPECT_TRUE(s.isProtected);
  EXPECT_TRUE(s.isVirtual);
  // Changes act on the links at once: SetPublic stores 1 as the link's value and SetVirtual sets
  // its flag.
  model.SetPublic(1);
  EXPECT_EQ(toSecond->GetValue16(), 1);
  model.SetVirtual(0, true);
  EXPECT_TRUE(toFirst->GetFlag());
  ASSERT_TRUE(model.Drop(1, 0));
  // Store moves the second link to the front of Sub's base links and gives it index 0, and the
  // first link index 1.
  model.Store();
  EXPECT_EQ(sub.GetBaseLinks()->At(0), toSecond.get());
  EXPECT_EQ(toSecond->GetBaseIndex(), 0);
  EXPECT_EQ(toFirst->GetBaseIndex(), 1);
  EXPECT_EQ(boxes.Count(), 0u);
  // Each link is detached explicitly before its unique_ptr deletes it.
  toFirst->Detach(nullptr);
  toSecond->Detach(nullptr);
}

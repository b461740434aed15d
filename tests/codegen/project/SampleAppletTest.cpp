// The sample applet of a new applet project: the classes, the managed file with its paint
// method and imports, an existing file never lost silently, and the whole new-project flow.
#include <filesystem>

#include "codegen/java/JavaTestSupport.h"
#include "codegen/project/JavaSampleApplet.h"
#include "model/ModelFactory.h"
#include "model/seams/ModelServices.h"
#include "model/controller/ControllerApplication.h"
#include "model/controller/ProjectOptions.h"
#include "model/controller/ProjectUiController.h"
#include "model/controller/WorkingDirectory.h"
#include "model/elements/TextLayout.h"
#include "model/project/Diagram.h"
#include "model/project/DiagramRef.h"
#include "model/project/ModelRepository.h"
#include "model/projectseams/ProjectSeams.h"
#include "model/projectseams/ProjectState.h"
#include "model/util/Environment.h"
#include "model/util/System.h"
#include "platform/TestSupport.h"

namespace {

// The expected keep-before-class section: the marker line and two imports, each line ending in
// CRLF.
const char* const kKeepBeforeClass = "// -[KeepBeforeClass]-\r\nimport java.awt.*;\r\nimport java.applet.*;\r\n";
// The expected paint method, tab-indented with CRLF line ends and none after the closing brace.
const char* const kPaintMethod =
    "public void paint(Graphics g)\r\n{\r\n\tFont f = new Font(\"TimesRoman\", Font.BOLD, 36);\r\n"
    "\tg.setFont(f);\r\n\tg.setColor(Color.blue);\r\n\tg.drawString(\"Tessary\", 40, 40);\r\n}";

// Keeps the icons the sample places, in order, and makes inheritance links the writers see.
class SampleAppFake : public SlateAccess {
public:
  explicit SampleAppFake(FakeProject& project) : project_(project) {}
  // When refuses is set, returns false and keeps nothing, leaving the icon with the caller;
  // otherwise records it in order and adds it to the fake's diagram.
  bool AddIcon(Icon* icon) override {
    if (refuses) return false;
    added.push_back(icon);
    diagram.AddIcon(icon);
    return true;
  }
  // Counts calls; the first test expects exactly one.
  void FitAll() override { ++fits; }
  // Checks the arguments the sample must pass, then makes a bare icon attached to both classes,
  // adds it to the derived class's base links and records base under derived in the project's
  // bases map, so GetBaseClasses and the writers see the base; ownership returns to the caller
  // while links keeps a raw pointer.
  std::unique_ptr<Icon> AddBaseClass(CClass& derived, CClass& base, int kind, bool flag) override {
    EXPECT_EQ(kind, 1);
    EXPECT_TRUE(flag);
    auto link = std::make_unique<Icon>(nullptr, nullptr);
    link->Attach(&derived);
    link->Attach(&base);
    derived.GetBaseLinks()->Add(link.get());
    project_.bases[&derived].push_back(&base);
    links.push_back(link.get());
    return link;
  }
  bool refuses = false;  // no diagram on show: every icon is refused
  ClassDiagram diagram;
  std::vector<Icon*> added;
  std::vector<Icon*> links;
  int fits = 0;

private:
  FakeProject& project_;
};

class SampleAppletTest : public JavaWriterTest {
protected:
  void SetUp() override {
    JavaWriterTest::SetUp();
    RegisterModelClasses();
    slateSeams->slate = &app;
  }
  void TearDown() override {
    slateSeams.Restore();
    JavaWriterTest::TearDown();
  }
  // Null when i is past the end or the icon is not a class, so ASSERT_NE catches both.
  CClass* AddedClass(std::size_t i) { return i < app.added.size() ? dynamic_cast<CClass*>(app.added[i]) : nullptr; }

  ScopedModelServices slateSeams;
  // The project belongs to the base fixture, so it exists before this member is constructed.
  SampleAppFake app{project};
  ControllerApplication application;
  ModelRepository repository;
  JavaSampleApplet sample;
};

}  // namespace

TEST_F(SampleAppletTest, MakesTheAppletClassItsBaseTheLinkAndTheManagedFile) {
  ASSERT_TRUE(sample.MakeSampleApplet(repository, "Hello", application));

  ASSERT_EQ(app.added.size(), 3u);
  CClass* hello = AddedClass(0);
  CClass* base = AddedClass(1);
  ASSERT_NE(hello, nullptr);
  ASSERT_NE(base, nullptr);
  // The order checked is applet class, base, then the link the fake returned from AddBaseClass.
  EXPECT_EQ(app.added[2], app.links.at(0)) << "the applet class, its base, then the link";
  EXPECT_EQ(app.fits, 1);

  EXPECT_EQ(base->GetNameText(), "Applet");
  EXPECT_EQ(base->GetPackage(), "java.applet");
  EXPECT_TRUE(base->IsLibraryClass());
  EXPECT_EQ(base->GetModifierKind(), kModifierAbstract);
  EXPECT_EQ(hello->GetNameText(), "Hello");
  EXPECT_EQ(hello->GetFileName(), "Hello.java");
  EXPECT_EQ(hello->GetPackage(), "") << "the project's default package, never the project file's path";
  EXPECT_FALSE(hello->IsLibraryClass());
  EXPECT_EQ(hello->GetBaseClasses(), std::vector<CClass*>{base});
  ASSERT_EQ(hello->GetMethods()->size(), 1u);
  Function* paint = (*hello->GetMethods())[0];
  EXPECT_STREQ(paint->GetName(), "paint");
  EXPECT_STREQ(paint->GetParameters(), "Graphics g");
  EXPECT_EQ(paint->GetKind(), 3);

  std::string text = ReadBytes(project.dir + "/Hello.java");
  EXPECT_NE(text.find(kKeepBeforeClass), std::string::npos) << text;
  EXPECT_NE(text.find(kPaintMethod), std::string::npos) << text;
  EXPECT_NE(text.find("class Hello extends Applet"), std::string::npos) << text;
  // Guards against the extension being added to a file name that already has it.
  EXPECT_EQ(text.find("Hello.java.java"), std::string::npos);
  // No file existed, so no question is asked.
  EXPECT_EQ(boxes.Count(), 0u);
}

// With no diagram to take them, the classes and the link are freed, none left behind.
TEST_F(SampleAppletTest, IconsTheSlateRefusesAreFreed) {
  app.refuses = true;
  // Counted before the run; the same count afterwards means both refused classes and the link were
  // deleted.
  const int before = Icon::GetLiveCount();
  ASSERT_TRUE(sample.MakeSampleApplet(repository, "Hello", application));
  ASSERT_EQ(app.links.size(), 1u);
  EXPECT_TRUE(app.added.empty());
  EXPECT_EQ(Icon::GetLiveCount(), before);
}

TEST_F(SampleAppletTest, TheClassLiesInTheProjectsDefaultPackage) {
  // A slash-separated default package: the file goes to com/acme/Hello.java while the package
  // statement uses dots.
  repository.SetDefaultPackage("com/acme");
  ASSERT_TRUE(sample.MakeSampleApplet(repository, "Hello", application));
  std::string text = ReadBytes(project.dir + "/com/acme/Hello.java");
  EXPECT_NE(text.find("package com.acme;"), std::string::npos);
  EXPECT_NE(text.find(kPaintMethod), std::string::npos);
}

TEST_F(SampleAppletTest, AnExistingFileIsReplacedOnlyWhenTheUserAgreesAndThenKeptAsBackup) {
  const std::string path = project.dir + "/Hello.java";
  const std::string mine = "// my own Hello\r\nclass Hello {}\r\n";

  WriteBytes(path, mine);
  // First round: the user answers No, so the call fails, the file keeps its bytes, nothing reaches
  // the slate and no backup is made.
  boxes.Script(MbAnswer::No);
  EXPECT_FALSE(sample.MakeSampleApplet(repository, "Hello", application));
  ASSERT_EQ(boxes.Count(), 1u);
  EXPECT_EQ(boxes.Last().buttons, MbButtons::YesNo);
  EXPECT_NE(boxes.Last().text.find(path), std::string::npos);
  EXPECT_EQ(ReadBytes(path), mine);
  EXPECT_TRUE(app.added.empty());
  EXPECT_FALSE(std::filesystem::exists(path + ".bak"));

  boxes.Clear();
  // Second round: Yes with a .bak already present; the old file goes to .bak1, .bak stays
  // untouched, and the one message names .bak1.
  boxes.Script(MbAnswer::Yes);
  WriteBytes(path + ".bak", "an older keepsake");
  EXPECT_TRUE(sample.MakeSampleApplet(repository, "Hello", application));
  EXPECT_EQ(boxes.Count(), 1u);
  EXPECT_NE(boxes.Last().text.find(path + ".bak1"), std::string::npos);
  EXPECT_NE(ReadBytes(path).find(kPaintMethod), std::string::npos);
  EXPECT_EQ(ReadBytes(path + ".bak1"), mine);
  EXPECT_EQ(ReadBytes(path + ".bak"), "an older keepsake");
}

// The whole new-project flow with the wizard's answers scripted: the project file, its first
// diagram, the applet's managed file and the page, all in the new project's directory.
class NewAppletProjectTest : public SampleAppletTest {
protected:
  // The working directory is saved before it changes, settings and project state are reset before
  // the Environment and controller are made, and the controller is wired to the application and
  // scripted dialogs.
  void SetUp() override {
    SampleAppletTest::SetUp();
    startDir = std::filesystem::current_path();
    config = std::make_unique<ScopedEnv>("TESSARY_CONFIG_DIR", project.dir + "/config");
    System::ResetState();
    ResetProjectState();
    modelSeams->textMeasurer = &measurer;
    environment = std::make_unique<Environment>();
    std::filesystem::current_path(project.dir);
    controller = std::make_unique<ProjectUiController>();
    controller->SetApplication(&application);
    controller->SetDialogs(&dialogs);
    modelSeams->sampleApplet = &sample;
  }
  void TearDown() override {
    // Reverses SetUp: the sample seam and controller go first, and the working directory returns
    // before the settings variable and the base fixture.
    modelSeams->sampleApplet = nullptr;
    controller.reset();
    environment.reset();
    modelSeams.Restore();
    ResetProjectState();
    System::ResetState();
    std::filesystem::current_path(startDir);
    config.reset();
    SampleAppletTest::TearDown();
  }

  class Measurer : public TextMeasurer {
  public:
    // 8 per character and 16 high, whatever the second argument.
    Point Extent(const std::string& line, int) override { return Point{static_cast<int32_t>(line.size() * 8), 16}; }
  };
  class Dialogs : public ProjectDialogs {
  public:
    // The diagram properties dialog is cancelled.
    DialogResult RunDiagramProperties(wxWindow*, ClassDiagramRef&, bool) override { return DialogResult::Cancel; }
    // Plays the new-project wizard: asserts a new project, then fills the file, name, applet flag
    // and main applet class.
    DialogResult RunProjectOptions(wxWindow*, ProjectOptionsData& data, bool newProject) override {
      EXPECT_TRUE(newProject);
      data.projectFile = projectFile;
      data.projectName = "Hello world";
      data.applet = true;
      data.mainAppletClass = "Hello";
      return DialogResult::Ok;
    }
    std::string projectFile;
  };

  ScopedModelServices modelSeams;
  std::filesystem::path startDir;
  std::unique_ptr<ScopedEnv> config;
  Measurer measurer;
  Dialogs dialogs;
  std::unique_ptr<Environment> environment;
  std::unique_ptr<ProjectUiController> controller;
};

TEST_F(NewAppletProjectTest, WritesProjectDiagramClassFileAndPage) {
  const std::string home = project.dir;
  const std::string newDir = home + "/hello";
  std::filesystem::create_directories(newDir);
  dialogs.projectFile = newDir + "/hello.qdtprj";
  // Switched so the writers resolve into newDir; set back at the end.
  project.dir = newDir;  // the writers resolve files in the new project's directory

  // Set beforehand and expected cleared once EditProjectProperties returns.
  SetNewProjectFlag(true);
  controller->EditProjectProperties();

  EXPECT_FALSE(GetNewProjectFlag());
  ASSERT_TRUE(controller->HasProject());
  EXPECT_EQ(controller->GetProject()->GetFileName(), newDir + "/hello.qdtprj");
  // The working directory follows the new project.
  EXPECT_EQ(CurrentDirectory(), newDir);
  EXPECT_NE(ReadBytes(newDir + "/hello.qdtprj").find("Hello world"), std::string::npos);
  EXPECT_TRUE(std::filesystem::exists(newDir + "/untitled.qdm"));
  std::string java = ReadBytes(newDir + "/Hello.java");
  EXPECT_NE(java.find(kPaintMethod), std::string::npos);
  EXPECT_NE(java.find(kKeepBeforeClass), std::string::npos);
  // The page is checked byte for byte, with CRLF ends, and loads Hello.class.
  EXPECT_EQ(ReadBytes(newDir + "/index.html"),
            "<HTML>\r\n<applet code=\"Hello.class\" width=300 height=200 align=middle>\r\n"
            "You need a Java powered web browser to see this Java applet.\r\n</applet>\r\n</HTML>\r\n");
  // The page lands only in newDir, never in the fixture's first directory.
  EXPECT_FALSE(std::filesystem::exists(home + "/index.html"));
  project.dir = home;
}

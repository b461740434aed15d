// The project options flow: the record filled for a new and for an open project, creating a
// project in its own directory, cancelling, and the sample applet page.
#include <fstream>
#include <sstream>

#include "ControllerFixture.h"
#include "model/classmodel/CClass.h"
#include "model/controller/WorkingDirectory.h"
#include "model/project/Diagram.h"

namespace {

// Reads the whole file in binary mode, so the line ends are compared exactly as written.
std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The page expected on disk for class Hello at 300 by 200. Its CR LF line ends differ from the LF
// text MakeAppletPage answers.
const char* const kHelloPage =
    "<HTML>\r\n<applet code=\"Hello.class\" width=300 height=200 align=middle>\r\n"
    "You need a Java powered web browser to see this Java applet.\r\n</applet>\r\n</HTML>\r\n";

// Records what the sample maker was asked to make.
class ControllerSampleMakerFake : public SampleAppletMaker {
public:
  bool MakeSampleApplet(ModelRepository& project, const std::string& className, ControllerApplication&) override {
    // Records the project file, the class name and the working directory at the time of the call.
    // This shows the sample is made after moving into the new project's directory. It always
    // reports success.
    calls.push_back(project.GetFileName() + "|" + className + "|" + CurrentDirectory());
    return true;
  }
  std::vector<std::string> calls;
};

class ProjectOptionsTest : public ControllerTest {
protected:
  // Installs the fake as the sample-applet seam; the destructor removes it before the fixture
  // restores the other seams.
  ProjectOptionsTest() { seams->sampleApplet = &maker; }
  ~ProjectOptionsTest() override { seams->sampleApplet = nullptr; }

  // Opens a project in p1 that lists a.qdm, beside a diagram file it does not list.
  std::string OpenFirstProject() {
    std::string path = MakeProjectOnDisk("p1", "one.qdtprj", {"a.qdm"});
    // stray.qdm sits in p1 but is not listed in the project. It lets the tests show that a new
    // project does not take up the files of the directory it starts from.
    std::filesystem::copy_file(dir.Path() + "/p1/a.qdm", dir.Path() + "/p1/stray.qdm");
    controller->OpenProject(path, "", true);
    return path;
  }

  // The wizard answers OK with a new project file in p2.
  void AnswerNewProject(bool applet, const std::string& className = "Hello") {
    std::filesystem::create_directories(dir.Path() + "/p2");
    // The values are captured by copy because the script runs later, inside EditProjectProperties;
    // answering 1 means OK.
    dialogs.optionsScript = [this, applet, className](ProjectOptionsData& data) {
      data.projectFile = dir.Path() + "/p2/fresh.qdtprj";
      data.projectName = "Fresh project";
      data.designer = "Ann";
      data.company = "Acme";
      data.defaultPackage = "com/acme";
      data.applet = applet;
      data.mainAppletClass = className;
      return 1;
    };
  }

  ControllerSampleMakerFake maker;
};

}  // namespace

TEST_F(ProjectOptionsTest, NewApplicationProjectIsCreatedInItsOwnDirectory) {
  std::string first = OpenFirstProject();
  AnswerNewProject(false);
  // The flag selects new-project mode. The record the dialog sees is filled with defaults placed
  // in the open project's directory p1, not with the script's answers.
  SetNewProjectFlag(true);
  controller->EditProjectProperties();

  ASSERT_EQ(dialogs.seenOptions.size(), 1u);
  const ProjectOptionsData& seen = dialogs.seenOptions[0];
  EXPECT_TRUE(dialogs.seenNewProject[0]);
  EXPECT_EQ(seen.projectFile, dir.Path() + "/p1/untitled.qdtprj");
  EXPECT_EQ(seen.projectName, "Untitled");
  EXPECT_EQ(seen.copyright, "\xC2\xA9 20XX. MyCompany Inc. All rights reserved.");
  EXPECT_EQ(seen.mainAppletClass, "MyApplet");
  EXPECT_FALSE(seen.applet);
  EXPECT_EQ(seen.appletWidth, 300);
  EXPECT_EQ(seen.appletHeight, 200);
  EXPECT_TRUE(seen.defaultPackage.empty() && seen.bindingPackage.empty() && seen.bindingClass.empty());

  std::string fresh = dir.Path() + "/p2/fresh.qdtprj";
  ModelRepository* project = Repository();
  ASSERT_NE(project, nullptr);
  EXPECT_EQ(project->GetFileName(), fresh);
  EXPECT_EQ(CurrentDirectory(), dir.Path() + "/p2");
  // After OK, the working directory moves to p2, and the new project lists only the blank
  // untitled.qdm it created there.
  EXPECT_EQ(project->GetDiagramFileNames(), std::vector<std::string>{"untitled.qdm"})
      << "the diagrams of the directory the program was in are not adopted";
  EXPECT_TRUE(std::filesystem::exists(dir.Path() + "/p2/untitled.qdm"));
  EXPECT_NE(Slurp(fresh).find("Fresh project"), std::string::npos) << "the details reach the project file";
  EXPECT_EQ(project->GetAuthor(), "Ann");
  EXPECT_EQ(project->GetDefaultPackage(), "com/acme");
  // The flag is cleared, no page or sample is made for an application, the new diagram is current,
  // and the first project file is left on disk.
  EXPECT_FALSE(GetNewProjectFlag());
  EXPECT_FALSE(std::filesystem::exists(dir.Path() + "/p2/index.html"));
  EXPECT_TRUE(maker.calls.empty());
  EXPECT_EQ(CurrentFile(), "untitled.qdm");
  EXPECT_EQ(application.recentFiles.back(), fresh);
  EXPECT_TRUE(std::filesystem::exists(first));
}

TEST_F(ProjectOptionsTest, CancelledNewProjectCreatesNothingAndReturnsToTheHistory) {
  std::string first = OpenFirstProject();
  SetNewProjectFlag(true);
  std::filesystem::create_directories(dir.Path() + "/p2");
  dialogs.optionsScript = [this](ProjectOptionsData& data) {
    data.projectFile = dir.Path() + "/p2/fresh.qdtprj";
    // Any answer other than 1 cancels. Nothing is written, the flag stays set, and the first
    // project stays open with its diagram.
    return 2;
  };
  controller->EditProjectProperties();

  EXPECT_FALSE(std::filesystem::exists(dir.Path() + "/p2/fresh.qdtprj"));
  EXPECT_TRUE(GetNewProjectFlag());
  ASSERT_TRUE(controller->HasProject());
  EXPECT_EQ(controller->GetProject()->GetFileName(), first);
  EXPECT_EQ(CurrentFile(), "a.qdm");
}

TEST_F(ProjectOptionsTest, NewAppletProjectWritesThePageAndAsksForTheSample) {
  OpenFirstProject();
  AnswerNewProject(true, "Hello");
  SetNewProjectFlag(true);
  controller->EditProjectProperties();

  ASSERT_EQ(maker.calls.size(), 1u);
  // The sample maker runs once, with the new project's path, the class name and p2 as the working
  // directory. The page is written into p2 and not p1.
  EXPECT_EQ(maker.calls[0], dir.Path() + "/p2/fresh.qdtprj|Hello|" + dir.Path() + "/p2");
  EXPECT_EQ(Slurp(dir.Path() + "/p2/index.html"), kHelloPage);
  EXPECT_FALSE(std::filesystem::exists(dir.Path() + "/p1/index.html"));
  EXPECT_FALSE(GetNewProjectFlag());
}

TEST_F(ProjectOptionsTest, AnExistingPageIsReplacedOnlyWhenTheUserAgrees) {
  struct Case {
    const char* before;
    MbAnswer answer;
    bool asked;
    const char* after;
  } cases[] = {
      {"<p>my own page</p>", MbAnswer::No, true, "<p>my own page</p>"},
      {"<p>my own page</p>", MbAnswer::Yes, true, kHelloPage},
      {kHelloPage, MbAnswer::No, false, kHelloPage},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.before);
    TempDir target;
    std::ofstream(target.File("index.html"), std::ios::binary) << c.before;
    // The recorder is cleared and scripted for each case, so the count and the answer belong to
    // that case alone.
    boxes.Clear();
    boxes.Script(c.answer);
    WriteAppletPage(target.Path(), "Hello", 300, 200);
    EXPECT_EQ(boxes.Count(), c.asked ? 1u : 0u);
    if (c.asked) {
      EXPECT_EQ(boxes.Last().buttons, MbButtons::YesNo);
      EXPECT_NE(boxes.Last().text.find(target.File("index.html")), std::string::npos);
    }
    EXPECT_EQ(Slurp(target.File("index.html")), c.after);
  }
  // The page text takes the class name, the width and the height, with LF line ends.
  EXPECT_EQ(MakeAppletPage("Demo", 640, 480),
            "<HTML>\n<applet code=\"Demo.class\" width=640 height=480 align=middle>\n"
            "You need a Java powered web browser to see this Java applet.\n</applet>\n</HTML>\n");
}

TEST_F(ProjectOptionsTest, EditModeShowsTheProjectAndTheAppletOnTheDiagram) {
  OpenFirstProject();
  ModelRepository* project = Repository();
  project->SetProjectName("Shop");
  project->SetAuthor("Bea");
  project->SetCompany("Cogs Ltd");
  project->SetCopyright("(c) Cogs");
  project->SetDefaultPackage("com/cogs");
  project->SetBindingClassPackage("com/cogs/ui");
  project->SetBindingClassName("Binder");
  project->SetAppletSize(640, 480);

  // "Applet" with its subclass Demo on the diagram shown.
  ClassDiagram* diagram = GetCurrentClassDiagram();
  ASSERT_NE(diagram, nullptr);
  // The base class Applet sits in the java.applet package. The link icon, attached to both classes
  // and added to Demo's base links, makes Demo its subclass on the shown diagram.
  auto* base = new CClass(nullptr, "Applet", "", "java.applet", "", true, false, true, "", "", false, "");
  auto* demo = new CClass(nullptr, "Demo", "Demo.java", "", "", false, false, false, "", "", false, "");
  auto* link = new Icon(nullptr, nullptr);
  link->Attach(demo);
  link->Attach(base);
  demo->GetBaseLinks()->Add(link);
  diagram->AddIcon(demo);
  diagram->AddIcon(base);
  diagram->AddIcon(link);

  SetNewProjectFlag(false);
  dialogs.optionsScript = [](ProjectOptionsData& data) {
    data.projectName = "Shop 2";
    data.appletWidth = 800;
    return 1;
  };
  controller->EditProjectProperties();

  ASSERT_EQ(dialogs.seenOptions.size(), 1u);
  const ProjectOptionsData& seen = dialogs.seenOptions[0];
  EXPECT_FALSE(dialogs.seenNewProject[0]);
  EXPECT_EQ(seen.projectName, "Shop");
  EXPECT_EQ(seen.designer, "Bea");
  EXPECT_EQ(seen.company, "Cogs Ltd");
  EXPECT_EQ(seen.copyright, "(c) Cogs");
  EXPECT_EQ(seen.defaultPackage, "com/cogs");
  EXPECT_EQ(seen.bindingPackage, "com/cogs/ui");
  EXPECT_EQ(seen.bindingClass, "Binder");
  EXPECT_EQ(seen.appletWidth, 640);
  EXPECT_EQ(seen.appletHeight, 480);
  EXPECT_TRUE(seen.applet);
  EXPECT_EQ(seen.mainAppletClass, "Demo");
  // In edit mode the record shows the stored project values, and the applet is found from Demo on
  // the diagram. The project file field carries the current diagram's file name.
  EXPECT_EQ(seen.projectFile, "a.qdm");

  EXPECT_EQ(project->GetProjectName(), "Shop 2");
  int32_t width = 0, height = 0;
  project->GetAppletSize(width, height);
  EXPECT_EQ(width, 800);
  EXPECT_TRUE(maker.calls.empty());
  EXPECT_FALSE(std::filesystem::exists(dir.Path() + "/p1/index.html"));
  // The OK answer updates the project and saves it to one.qdtprj, with no sample and no page made.
  EXPECT_NE(Slurp(dir.Path() + "/p1/one.qdtprj").find("Shop 2"), std::string::npos);
}

TEST_F(ProjectOptionsTest, WithoutProjectOrNewProjectFlagNothingRuns) {
  SetNewProjectFlag(false);
  // With no project open and the new-project flag off, no dialog is run.
  controller->EditProjectProperties();
  EXPECT_TRUE(dialogs.seenOptions.empty());
}

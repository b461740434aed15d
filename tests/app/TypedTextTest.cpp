// Text a user types through the program's own dialogs, wherever the writer puts it: a diagram
// name, the diagram's analyst, the project's name and copyright and a class description holding "*/", "\u" and line breaks stay
// inside the class comment, and a generic class whose name holds "$" keeps one header through
// every regeneration, after the project is reopened too. The written files compile.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <wx/checkbox.h>

#include "AppHarness.h"
#include "app/TSplash.h"
#include "app/ToodApp.h"
#include "app/ToodFrame.h"
#include "app/dialogs/ClassDialogs.h"
#include "app/dialogs/DialogBases.h"
#include "app/dialogs/MemberPropertiesDialogs.h"
#include "app/dialogs/MembersDialog.h"
#include "app/dialogs/ProjectDialogs.h"
#include "app/menu/CommandIds.h"
#include "app/slate/TSlate.h"
#include "codegen/java/ClassPE.h"
#include "codegen/java/JavaTestSupport.h"
#include "model/classmodel/CClass.h"
#include "model/elements/IconManager.h"
#include "platform/MessageBox.h"
#include "support/ProjectFixture.h"

namespace {

MessageBoxRecorder* g_boxes = nullptr;

std::string PathOf(CClass* c) { return std::unique_ptr<ClassPE>(ClassPE::Create(c))->GetFilePath(); }


// Every Java file below folder, compiled together: javac's exit status.
int CompileAll(const std::string& folder, const std::string& classes) {
  std::vector<std::string> files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
    if (entry.path().extension() == ".java") files.push_back(entry.path().string());
  std::filesystem::create_directories(classes);
  return files.empty() ? -1 : Javac(files, classes);
}

std::size_t Count(const std::string& text, const std::string& what) {
  std::size_t n = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// Opens the class's properties from the frame's menu with the class selected; script fills the
// dialog and presses OK. Answers whether the dialog was shown and closed.
bool RunClassDetails(ToodFrame& frame, CClass& cls, const std::function<void(ClassDialog&)>& script) {
  GetSelection().ClearSelection();
  GetSelection().SetSelected(&cls, true);
  bool closed = false;
  WhenShown fill([&] {
    auto* dialog = ShownDialog<ClassDialog>();
    if (dialog == nullptr) return false;
    script(*dialog);
    Press(dialog, kIdOk);
    closed = !dialog->IsModal();
    if (!closed) dialog->EndModal(wxID_CANCEL);
    return true;
  });
  ChooseMenu(frame, cmd::ClassDetails);
  PumpUntil([&] { return fill.Done(); });
  return fill.Done() && closed;
}

// Chooses the frame's command, types each field of the dialog it shows and presses OK: whether
// the dialog closed.
bool TypeAndConfirm(ToodFrame& frame, int command, const std::vector<std::pair<int, std::string>>& fields) {
  bool shown = false, closed = false;
  WhenModalShows([&](wxDialog& dialog) {
    shown = true;
    for (const auto& [id, text] : fields) SetFieldText(&dialog, id, text);
    Press(&dialog, kIdOk);
    closed = !dialog.IsModal();
    if (!closed) dialog.EndModal(wxID_CANCEL);
  });
  ChooseMenu(frame, command);
  PumpUntil([&] { return shown; });
  return closed;
}


}  // namespace

TEST(TypedTextTest, NamesAndDescriptionsTypedInDialogsStayInsideTheClassComment) {
  if (std::system("javac -version >/dev/null 2>&1") != 0) GTEST_SKIP() << "javac not available";
  const std::string dir = MakeTestDirectory("typedtext");
  const std::string config = dir + "/config";
  const std::string folder = dir + "/work";
  const std::string project = BuildFixtureProject(folder, config, {{"plan.qdm", "Plan", 2}}, "plan.qdm");
  const std::string diagramName = "Plan */ B";
  const std::string analyst = "Ada \\u */\nLovelace";
  const std::string projectName = "Proj */ \\u end";
  const std::string copyright = "(c) C:\\users\\ada */ 2026";
  const std::string description = "Kept in C:\\users\\ada\n*/ public class Evil {\n\\u002a/ done *";
  // The scenario runs in a child process: what it wrote is read from the disk afterwards.
  const std::string toolPath = folder + "/fixture/Class0.java", otherPath = folder + "/fixture/Class1.java";
  ScenarioResult r = RunAppScenario(
      {project}, config,
      [&](ToodApp& app, Failures& f) {
        ToodFrame* frame = app.GetFrame();
        TSlate* slate = frame->GetSlate();
        if (TSplash* splash = GetCurrentSplash()) splash->CloseSplash();
        CClass* c0 = slate->FindClassIcon("Class0");
        CClass* c1 = slate->FindClassIcon("Class1");
        SCENARIO_CHECK(f, c0 != nullptr && c1 != nullptr);
        if (c0 == nullptr || c1 == nullptr) return;
        for (CClass* c : {c0, c1}) std::unique_ptr<ClassPE>(ClassPE::Create(c))->CreateFile();
        // Class1's file as a class comment ended early left it: the declaration after the comment
        // holds the rest of the comment.
        const std::string damaged = ReadBytes(PathOf(c1));
        const std::size_t at = damaged.find(" * Diagram    : Plan");
        SCENARIO_CHECK(f, at != std::string::npos);
        if (at == std::string::npos) return;
        WriteBytes(PathOf(c1), damaged.substr(0, at) + " * Diagram    : Plan */ B" +
                                   damaged.substr(at + std::string(" * Diagram    : Plan").size()));

        // Diagram > Diagram Properties: the name and the analyst.
        SCENARIO_CHECK(f, TypeAndConfirm(*frame, cmd::DiagramProperties,
                                         {{TDiagramPropertiesDialog::kIdName, diagramName},
                                          {TDiagramPropertiesDialog::kIdAnalyst, analyst}}));
        // Project > Project Properties: the project's name and copyright notice.
        SCENARIO_CHECK(f, TypeAndConfirm(*frame, cmd::ProjectProperties,
                                         {{TProjectOptionDialog::kIdProjectName, projectName},
                                          {TProjectOptionDialog::kIdCopyright, copyright}}));

        // Class Properties: the description.
        SCENARIO_CHECK(f, RunClassDetails(*frame, *c0, [&](ClassDialog& dialog) {
          SetFieldText(&dialog, ClassDialog::kIdDescription, description);
        }));
        ChooseMenu(*frame, cmd::ResyncAll);
        SCENARIO_CHECK(f, PathOf(c0) == toolPath && PathOf(c1) == otherPath);
        const std::string tool = ReadBytes(toolPath), other = ReadBytes(otherPath);
        // A second regeneration reads the first one's file: nothing changes.
        ChooseMenu(*frame, cmd::ResyncAll);
        SCENARIO_CHECK(f, ReadBytes(toolPath) == tool);
        SCENARIO_CHECK(f, ReadBytes(otherPath) == other);
      },
      [] { g_boxes = new MessageBoxRecorder; }, 90);
  ExpectPassed(r);
  const std::string tool = ReadBytes(toolPath), other = ReadBytes(otherPath);
  EXPECT_EQ(CompileAll(folder, dir + "/classes"), 0) << tool << "\n" << other;
  EXPECT_NE(tool.find(" * Diagram    : Plan *&#47; B\r\n"), std::string::npos) << tool;
  EXPECT_NE(tool.find(" * @author Ada &#92;u *&#47;&#10;Lovelace\r\n"), std::string::npos) << tool;
  EXPECT_NE(tool.find(" * Project    : Proj *&#47; &#92;u end\r\n"), std::string::npos) << tool;
  EXPECT_NE(tool.find(" * (c) C:&#92;users\\ada *&#47; 2026\r\n"), std::string::npos) << tool;
  EXPECT_EQ(tool.find("\\u"), std::string::npos) << tool;
  // The damaged file is written again from the model: its declaration is the class's own.
  EXPECT_NE(other.find(" */\r\npublic \r\nclass Class1\r\n"), std::string::npos) << other;
  EXPECT_EQ(Count(other, "Project    :"), 1u) << other;
  std::filesystem::remove_all(dir);
}

TEST(TypedTextTest, AGenericClassNamedWithADollarKeepsOneHeaderThroughRegenerationsAndReopening) {
  if (std::system("javac -version >/dev/null 2>&1") != 0) GTEST_SKIP() << "javac not available";
  const std::string dir = MakeTestDirectory("gendollar");
  const std::string config = dir + "/config";
  const std::string folder = dir + "/work";
  const std::string project = BuildFixtureProject(folder, config, {{"gen.qdm", "Gen", 1}}, "gen.qdm");
  // The scenarios run in child processes: what they wrote is read from the disk between them.
  const std::string path = folder + "/fixture/Gen$D.java";
  std::string afterMember, afterReopen;
  ScenarioResult first = RunAppScenario(
      {project}, config,
      [&](ToodApp& app, Failures& f) {
        ToodFrame* frame = app.GetFrame();
        TSlate* slate = frame->GetSlate();
        if (TSplash* splash = GetCurrentSplash()) splash->CloseSplash();
        CClass* cls = slate->FindClassIcon("Class0");
        SCENARIO_CHECK(f, cls != nullptr);
        if (cls == nullptr) return;
        std::unique_ptr<ClassPE>(ClassPE::Create(cls))->CreateFile();
        // Class Properties: the name, Generic class ticked, its type parameter.
        SCENARIO_CHECK(f, RunClassDetails(*frame, *cls, [](ClassDialog& dialog) {
          SetFieldText(&dialog, ClassDialog::kIdName, "Gen$D");
          Tick(&dialog, ClassDialog::kIdTemplate, true);
          SetFieldText(&dialog, ClassDialog::kIdTemplateParams, "T extends Number");
        }));
        SCENARIO_CHECK(f, cls->GetNameText() == "Gen$D");
        // A data member from the members dialog.
        WhenShown data([&] {
          auto* dialog = ShownDialog<DataDialog>();
          if (dialog == nullptr) return false;
          SetFieldText(dialog, DataDialog::kIdType, "T");
          SetFieldText(dialog, DataDialog::kIdName, "amount");
          g_boxes->Script(MbAnswer::Yes);  // its getter and setter
          Press(dialog, kIdOk);
          return true;
        });
        WhenShown members([&] {
          auto* dialog = ShownDialog<TFeatureDialog>();
          if (dialog == nullptr || ShownDialog<DataDialog>() != nullptr) return false;
          Press(dialog, TFeatureDialog::kIdNewData);
          Press(dialog, kIdOk);
          return true;
        });
        SCENARIO_CHECK(f, cls->HandleCommand(slate, CClass::kCmClassMembers));
        SCENARIO_CHECK(f, members.Done() && data.Done());
        SCENARIO_CHECK(f, PathOf(cls) == path);
        ChooseMenu(*frame, cmd::SaveProject);
      },
      [] { g_boxes = new MessageBoxRecorder; }, 90);
  ExpectPassed(first);
  afterMember = ReadBytes(path);
  // Reopened, the class knows only what the project file holds; each regeneration reads the header.
  ScenarioResult second = RunAppScenario(
      {project}, config,
      [&](ToodApp& app, Failures& f) {
        ToodFrame* frame = app.GetFrame();
        if (TSplash* splash = GetCurrentSplash()) splash->CloseSplash();
        SCENARIO_CHECK(f, frame->GetSlate()->FindClassIcon("Gen$D") != nullptr);
        for (int i = 0; i < 2; ++i) {
          ChooseMenu(*frame, cmd::ResyncAll);
        }
      },
      [] { g_boxes = new MessageBoxRecorder; }, 90);
  ExpectPassed(second);
  afterReopen = ReadBytes(path);
  for (const std::string& text : {afterMember, afterReopen}) {
    EXPECT_NE(text.find("\r\nclass Gen$D<T extends Number>\r\n\r\n{"), std::string::npos) << text;
    EXPECT_EQ(Count(text, "extends Number"), 1u) << text;
    EXPECT_NE(text.find("private T amount;"), std::string::npos) << text;
  }
  EXPECT_EQ(afterReopen, afterMember);
  EXPECT_EQ(CompileAll(folder, dir + "/classes"), 0) << afterReopen;
  std::filesystem::remove_all(dir);
}

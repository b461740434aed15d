// The members dialog behind the class's context command on the main frame: a data member added
// there reaches the class's managed file, which still compiles.
#include <gtest/gtest.h>

#include <filesystem>

#include "AppHarness.h"
#include "app/ToodApp.h"
#include "app/ToodFrame.h"
#include "app/dialogs/DialogBases.h"
#include "app/dialogs/DragListBox.h"
#include "app/dialogs/MembersDialog.h"
#include "app/slate/TSlate.h"
#include "codegen/java/JavaTestSupport.h"
#include "codegen/java/MemberClipboard.h"
#include "model/classmodel/Data.h"
#include "model/project/Diagram.h"
#include "model/project/DiagramRef.h"

namespace {

// Looks through the top-level windows for the first members dialog and returns it, or null when
// none is open.
TFeatureDialog* FindMembersDialog() {
  for (wxWindow* w : wxTopLevelWindows)
    if (auto* dialog = dynamic_cast<TFeatureDialog*>(w)) return dialog;
  return nullptr;
}

}  // namespace

TEST(MembersDialogWiringTest, AMemberAddedInTheDialogReachesTheManagedFile) {
  std::string dir = MakeTestDirectory("members");
  ScenarioResult r = RunAppScenario({}, dir, [&dir](ToodApp& app, Failures& f) {
    ToodFrame* frame = app.GetFrame();
    TSlate* slate = frame->GetSlate();
    ScopedCodegenServices codegen;
    FakeProject project;
    project.dir = dir;
    FakeUi ui;
    // Fills in the data dialog without showing it: a member named count of type int, and 1 as the
    // dialog's result.
    ui.dataDialog = [](DataDialogData& d) {
      d.name = "count";
      d.type = "int";
      return 1;
    };
    codegen->javaProject = &project;
    codegen->javaUi = &ui;
    MessageBoxRecorder boxes;
    // The Yes answers the getter/setter question, which is why the class later holds one data
    // member and two methods.
    boxes.Script(MbAnswer::Yes);  // the getter and setter
    setenv("XDG_RUNTIME_DIR", dir.c_str(), 1);

    ClassDiagramRef ref(nullptr, "members.tod");
    auto* diagram = static_cast<ClassDiagram*>(ref.CreateNewDiagram());
    auto* cls = new CClass(nullptr, "Counter", Rect{100, 100, 400, 200});
    diagram->AddIcon(cls);
    slate->SetDiagram(diagram);
    {
      ClassPEj writer(cls);
      SCENARIO_CHECK(f, writer.WriteFile(true) >= 0);
    }
    bool sawDialog = false;
    std::string caption;
    std::size_t rows = 0;
    // Queued to run on the event loop; it only acts if the members dialog is open by then, and
    // sawDialog records whether it was.
    frame->CallAfter([&] {
      TFeatureDialog* dialog = FindMembersDialog();
      if (dialog == nullptr) return;
      sawDialog = true;
      caption = dialog->GetTitle().utf8_string();
      Press(dialog, TFeatureDialog::kIdNewData);
      // Rows are counted after New and before OK, so the list should already show the added
      // member.
      rows = dialog->GetList(MemberListSide::DataMembers)->GetItemCount();
      Press(dialog, kIdOk);
    });
    SCENARIO_CHECK(f, cls->HandleCommand(slate, CClass::kCmClassMembers));
    SCENARIO_CHECK(f, sawDialog);
    SCENARIO_CHECK(f, caption == "Members of class: Counter");
    SCENARIO_CHECK(f, rows == 1);
    SCENARIO_CHECK(f, cls->GetDataMembers()->size() == 1);
    SCENARIO_CHECK(f, cls->GetMethods()->size() == 2);
    const std::string path = ClassPE::Create(cls)->GetFilePath(false);
    // Passing 0 to rfind checks that the file path starts with the test's folder.
    SCENARIO_CHECK(f, path.rfind(dir, 0) == 0);
    const std::string text = ReadBytes(path);
    SCENARIO_CHECK(f, text.find("int count;") != std::string::npos);
    SCENARIO_CHECK(f, text.find("return count;") != std::string::npos);
    SCENARIO_CHECK(f, text.find("this.count = count;") != std::string::npos);
    std::filesystem::create_directories(dir + "/classes");
    SCENARIO_CHECK(f, Javac({path}, dir + "/classes") == 0);
    // The diagram is detached and the member clipboards are reset before the scenario ends, so the
    // next scenario starts without them.
    slate->DetachDiagram();
    ResetMemberClipboards();
  });
  EXPECT_TRUE(r.finished);
  EXPECT_EQ(r.exitCode, 0) << r.failures;
  std::filesystem::remove_all(dir);
}

// A data member of a persistent class dragged with the user's own mouse (the display's pointer
// and button) onto another row of the members dialog: the class's member list and the written
// source take the new order when the dialog closes.
#include <gtest/gtest.h>

#include <filesystem>

#include "AppHarness.h"
#include "app/TSplash.h"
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
#include "support/RealPointer.h"

namespace {

// Scans every top-level window and returns the first shown TFeatureDialog, or nullptr. The queued
// call below runs while HandleCommand is still showing the dialog, so this is how it gets hold of
// the dialog.
TFeatureDialog* FindMembersDialog() {
  for (wxWindow* w : wxTopLevelWindows)
    if (auto* dialog = dynamic_cast<TFeatureDialog*>(w); dialog != nullptr && dialog->IsShown()) return dialog;
  return nullptr;
}

// Copies the data member names in the class's list order, so a snapshot can be compared with the
// expected order.
std::vector<std::string> Names(CClass& cls) {
  std::vector<std::string> names;
  for (Data* d : *cls.GetDataMembers()) names.emplace_back(d->GetName());
  return names;
}

}  // namespace

TEST(DragReorderTest, AMemberDraggedOntoAnotherRowMovesAndReachesTheFile) {
  std::string dir = MakeTestDirectory("dragreorder");
  ScenarioResult r = RunAppScenario({}, dir, [&dir](ToodApp& app, Failures& f) {
    ToodFrame* frame = app.GetFrame();
    TSlate* slate = frame->GetSlate();
    if (TSplash* splash = GetCurrentSplash()) splash->CloseSplash();
    ScopedCodegenServices codegen;
    FakeProject project;
    project.dir = dir;
    FakeUi ui;
    int made = 0;
    // Each New Data press is answered here: made counts up, so the names are 'A'+0, 'A'+1, 'A'+2,
    // giving fieldA, fieldB and fieldC, all of type int; returning 1 confirms the dialog.
    ui.dataDialog = [&made](DataDialogData& d) {
      d.name = std::string("field") + static_cast<char>('A' + made++);
      d.type = "int";
      return 1;
    };
    codegen->javaProject = &project;
    codegen->javaUi = &ui;
    // No getters and setters; the order question (when a generator asks it) is answered Yes.
    MessageBoxRecorder boxes;
    setenv("XDG_RUNTIME_DIR", dir.c_str(), 1);

    ClassDiagramRef ref(nullptr, "drag.tod");
    auto* diagram = static_cast<ClassDiagram*>(ref.CreateNewDiagram());
    auto* cls = new CClass(nullptr, "Stored", Rect{100, 100, 400, 200});
    cls->SetPersistent(true);
    diagram->AddIcon(cls);
    slate->SetDiagram(diagram);
    {
      // The source is written once before the dialog opens, in its own block, so the file exists
      // with the class in it and the reorder has a file to reach.
      ClassPEj writer(cls);
      SCENARIO_CHECK(f, writer.WriteFile(true) >= 0);
    }
    bool sawDialog = false;
    std::vector<std::string> afterDrag;
    frame->CallAfter([&] {
      TFeatureDialog* dialog = FindMembersDialog();
      if (dialog == nullptr) return;
      sawDialog = true;
      // Three presses create fieldA, fieldB and fieldC through ui.dataDialog above, in that row
      // order.
      for (int i = 0; i < 3; ++i) Press(dialog, TFeatureDialog::kIdNewData);
      UserOrderedLister* list = dialog->GetList(MemberListSide::DataMembers);
      dialog->Raise();
      PumpPointerEvents(300);
      for (Data* d : *cls->GetDataMembers()) d->SetPersistent(true);
      // With h the row height, 2 * h + h / 2 is the middle of the third row and h / 2 the middle
      // of the first; with h = 20 the drag goes from y = 50 to y = 10.
      const int h = UserOrderedLister::kRowHeight;
      // fieldC (third row) dragged up onto the first row.
      boxes.Script(MbAnswer::Yes);
      RealPointer mouse;
      mouse.Drag(list, wxPoint(120, 2 * h + h / 2), wxPoint(120, h / 2));
      // The order is taken before OK, so it shows what the drag alone did, apart from anything
      // closing the dialog adds.
      afterDrag = Names(*cls);
      Press(dialog, kIdOk);
    });
    // Opens the members dialog; the lambda queued with CallAfter runs inside it, and the checks
    // below only hold once it has closed.
    SCENARIO_CHECK(f, cls->HandleCommand(slate, CClass::kCmClassMembers));
    SCENARIO_CHECK(f, sawDialog);
    SCENARIO_CHECK(f, afterDrag == (std::vector<std::string>{"fieldC", "fieldA", "fieldB"}));
    const std::string text = ReadBytes(ClassPE::Create(cls)->GetFilePath(false));
    const auto a = text.find("int fieldA;"), b = text.find("int fieldB;"), c = text.find("int fieldC;");
    SCENARIO_CHECK(f, a != std::string::npos && b != std::string::npos && c != std::string::npos);
    // The written fields must follow the dragged order: fieldC before fieldA before fieldB.
    SCENARIO_CHECK(f, c < a && a < b);
    // The diagram is detached and the member clipboards reset, so nothing from this scenario
    // carries into later ones.
    slate->DetachDiagram();
    ResetMemberClipboards();
  });
  EXPECT_TRUE(r.finished);
  EXPECT_EQ(r.exitCode, 0) << r.failures;
  EXPECT_EQ(r.failures, "");
  std::filesystem::remove_all(dir);
}

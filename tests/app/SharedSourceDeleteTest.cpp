// A managed class deleted on the diagram on show, with yes to deleting its source, while another
// diagram of the project, not shown since the program started, holds a managed class that writes
// the same file: the file stays, hand-written Keep code and all, and that diagram is only looked
// into (not loaded, not asked about, not written). One whose file cannot be read might hold such
// a class and keeps the file too; one that holds only other classes lets it go.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "AppHarness.h"
#include "app/TSplash.h"
#include "app/ToodApp.h"
#include "app/ToodFrame.h"
#include "app/menu/CommandIds.h"
#include "app/slate/TSlate.h"
#include "codegen/java/JavaTestSupport.h"
#include "model/classmodel/CClass.h"
#include "model/controller/ProjectUiController.h"
#include "model/elements/IconManager.h"
#include "model/project/Diagram.h"
#include "model/project/DiagramRef.h"
#include "model/project/ModelRepository.h"
#include "platform/MessageBox.h"
#include "support/ProjectFixture.h"

namespace {

MessageBoxRecorder* g_boxes = nullptr;
void InstallRecorder() { g_boxes = new MessageBoxRecorder; }

std::string Data(const std::string& name) { return std::string(TESSARY_TEST_DATA) + "/" + name; }

// A left click on the slate at a logical point, as the window receives it.
void ClickAt(TSlate& slate, Point logical) {
  const Point d = slate.ToDevice(logical);
  for (wxEventType type : {wxEVT_LEFT_DOWN, wxEVT_LEFT_UP}) {
    wxMouseEvent event(type);
    event.SetEventObject(&slate);
    event.SetPosition(wxPoint(d.x, d.y));
    event.m_leftDown = type == wxEVT_LEFT_DOWN;
    slate.GetEventHandler()->ProcessEvent(event);
  }
}

ClassDiagramRef* DiagramListedAs(ModelRepository& project, const std::string& fileName) {
  for (DiagramRef* ref : *project.GetDiagrams())
    if (ref->GetFileName() == fileName) return dynamic_cast<ClassDiagramRef*>(ref);
  return nullptr;
}

TEST(SharedSourceDeleteTest, DeletingAClassKeepsTheFileAClassOfADiagramNotInMemoryWrites) {
  struct Case {
    const char* project;  // lists first.qdm, shown at the start, and the other diagram
    const char* other;    // the other diagram's file
    bool kept;
  };
  const Case cases[] = {
      {"shared/shared.qdtprj", "shared/second.qdm", true},
      {"shared/shared-binary.qdtprj", "shared/second.qdw", true},
      // Order's package spelled otherwise: the same directory, so the same file.
      {"shared/shared.qdtprj", "shared/second-spelled.qdm", true},
      {"shared/shared-binary.qdtprj", "shared/second-spelled.qdw", true},
      // An old diagram, whose loading would ask about relationship access methods.
      {"shared/shared.qdtprj", "golden/diagram-560.qdm", true},
      // Cut short: what it holds cannot be known.
      {"shared/shared.qdtprj", "shared/second-damaged.qdm", true},
      // Its Order manages no source; its managed class writes another file.
      {"shared/shared.qdtprj", "shared/second-unmanaged.qdm", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.other);
    const std::string dir = MakeTestDirectory("shareddelete");
    const std::string config = dir + "/config";
    const std::string folder = dir + "/work";
    // The binary project lists the other diagram as second.qdw, the other as second.qdm.
    const std::string otherName = std::string("second.") + (std::string(c.other).back() == 'w' ? "qdw" : "qdm");
    const std::string source = folder + "/com/example/shop/Order.java";
    std::filesystem::create_directories(folder + "/com/example/shop");
    std::filesystem::create_directories(config);
    std::filesystem::copy_file(Data(c.project), folder + "/shared.qdtprj");
    std::filesystem::copy_file(Data("shared/first.qdm"), folder + "/first.qdm");
    std::filesystem::copy_file(Data(c.other), folder + "/" + otherName);
    std::filesystem::copy_file(Data("shared/Order.java"), source);
    const std::string otherBytes = FileBytes(folder + "/" + otherName);

    ScenarioResult r = RunAppScenario(
        {folder + "/shared.qdtprj"}, config,
        [&](ToodApp& app, Failures& f) {
          ToodFrame* frame = app.GetFrame();
          TSlate* slate = frame->GetSlate();
          if (TSplash* splash = GetCurrentSplash()) splash->CloseSplash();
          SCENARIO_CHECK(f, PumpUntil([slate] { return slate->FindClassIcon("Order") != nullptr; }));
          auto* project = dynamic_cast<ModelRepository*>(frame->GetController()->GetCurrentProject());
          ClassDiagramRef* other = project != nullptr ? DiagramListedAs(*project, otherName) : nullptr;
          CClass* order = slate->FindClassIcon("Order");
          SCENARIO_CHECK(f, other != nullptr && other->GetClassDiagram() == nullptr);
          SCENARIO_CHECK(f, order != nullptr && !order->IsLibraryClass());
          if (other == nullptr || order == nullptr) return;
          const Rect at = order->RectValue();
          ClickAt(*slate, Point{(at.left + at.right) / 2, (at.top + at.bottom) / 2});
          SCENARIO_CHECK(f, GetSelection().GetSingleSelection() == order);
          const std::size_t boxes = g_boxes->Count();
          g_boxes->Script(MbAnswer::Yes);  // "Deleting a non library class will also delete its source."
          ChooseMenu(*frame, cmd::Delete);
          SCENARIO_CHECK(f, PumpUntil([slate] { return slate->FindClassIcon("Order") == nullptr; }));
          // The question alone: the other diagram was looked into without a word.
          SCENARIO_CHECK(f, g_boxes->Count() == boxes + 1);
          SCENARIO_CHECK(f, g_boxes->Count() > boxes && g_boxes->Last().caption == "Delete Class");
          SCENARIO_CHECK(f, other->GetClassDiagram() == nullptr && other->GetSeenTime() == 0);
          SCENARIO_CHECK(f, std::filesystem::exists(source) == c.kept);
        },
        InstallRecorder, 90);
    EXPECT_TRUE(r.finished);
    EXPECT_EQ(r.exitCode, 0) << r.failures;
    EXPECT_EQ(r.failures, "");
    EXPECT_EQ(FileBytes(folder + "/" + otherName), otherBytes);
    if (c.kept) {
      EXPECT_EQ(FileBytes(source), FileBytes(Data("shared/Order.java")));
      EXPECT_EQ(Javac({source}, dir + "/classes"), 0);
    } else {
      EXPECT_FALSE(std::filesystem::exists(source));
    }
    std::filesystem::remove_all(dir);
  }
}

// A diagram whose two managed classes write one file (names or packages typed differently) is
// not opened: a delete of either would take the other's file.
TEST(SharedSourceDeleteTest, ADiagramWhoseTwoClassesWriteOneFileIsNotOpened) {
  for (const char* fixture : {"shared/same-file-name.qdm", "shared/same-file-package.qdw"}) {
    SCOPED_TRACE(fixture);
    const std::string dir = MakeTestDirectory("shareddelete");
    const std::string config = dir + "/config";
    const std::string folder = dir + "/work";
    const std::string file = std::string("same.") + (std::string(fixture).back() == 'w' ? "qdw" : "qdm");
    const std::string project = BuildFixtureProject(folder, config, {{file, "Same", 0, 30, 30}}, file);
    std::filesystem::copy_file(Data(fixture), folder + "/" + file, std::filesystem::copy_options::overwrite_existing);
    const std::string bytes = FileBytes(folder + "/" + file);
    ScenarioResult r = RunAppScenario(
        {project}, config,
        [](ToodApp& app, Failures& f) {
          if (TSplash* splash = GetCurrentSplash()) splash->CloseSplash();
          auto refused = [] {
            for (const MessageBoxRequest& box : g_boxes->Boxes())
              if (box.text.find("two classes manage the same source file") != std::string::npos) return true;
            return false;
          };
          SCENARIO_CHECK(f, PumpUntil(refused));
          ClassDiagram* shown = app.GetFrame()->GetSlate()->GetDiagram();
          SCENARIO_CHECK(f, shown == nullptr || shown->GetIcons() == nullptr || shown->GetIcons()->size() == 0);
        },
        InstallRecorder, 90);
    EXPECT_TRUE(r.finished);
    EXPECT_EQ(r.exitCode, 0) << r.failures;
    EXPECT_EQ(r.failures, "");
    // Left as it was, for a program that can tell the two classes apart.
    EXPECT_EQ(FileBytes(folder + "/" + file), bytes);
    std::filesystem::remove_all(dir);
  }
}

}  // namespace

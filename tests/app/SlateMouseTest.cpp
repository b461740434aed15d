// The slate driven by mouse events as the window receives them: a class dragged, a band of
// classes selected, two classes connected; the diagram saved on closing holds the result.
// Also the diagram operations that need the slate: normalising, deleting, the one-class rule.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "AppHarness.h"
#include "app/OODToolBar.h"
#include "app/ToodApp.h"
#include "app/ToodFrame.h"
#include "app/print/DefaultPrinter.h"
#include "app/slate/TSlate.h"
#include "codegen/persist/PersistenceGenerators.h"
#include "model/seams/ModelServices.h"
#include "model/classmodel/CClass.h"
#include "model/elements/DragState.h"
#include "model/elements/IconManager.h"
#include "model/classmodel/Relationship.h"
#include "model/project/Diagram.h"
#include "model/projectseams/ProjectSeams.h"
#include "platform/AtomicFile.h"
#include "platform/MessageBox.h"
#include "support/ProjectFixture.h"

namespace {

MessageBoxRecorder* g_boxes = nullptr;
void InstallRecorder() { g_boxes = new MessageBoxRecorder; }

void Send(TSlate& slate, wxEventType type, Point logical, bool leftDown, bool shift = false) {
  const Point d = slate.ToDevice(logical);
  wxMouseEvent event(type);
  event.SetEventObject(&slate);
  event.SetPosition(wxPoint(d.x, d.y));
  event.m_leftDown = leftDown;
  event.m_shiftDown = shift;
  slate.GetEventHandler()->ProcessEvent(event);
}

void Drag(TSlate& slate, Point from, Point to, bool shift = false) {
  Send(slate, wxEVT_LEFT_DOWN, from, true, shift);
  Send(slate, wxEVT_MOTION, Point{(from.x + to.x) / 2, (from.y + to.y) / 2}, true, shift);
  Send(slate, wxEVT_MOTION, to, true, shift);
  Send(slate, wxEVT_LEFT_UP, to, false, shift);
}

CClass* ClassNamed(TSlate& slate, const char* name) { return slate.FindClassIcon(name); }

// Counts the package-metadata batches and how many boxes were shown when each ended.
class BatchRecorder : public ProjectCodeServices {
public:
  struct Batch : CodeBatch {
    explicit Batch(BatchRecorder& r) : recorder(r) {}
    ~Batch() override {
      ++recorder.ended;
      recorder.boxesAtEnd = g_boxes->Count();
    }
    BatchRecorder& recorder;
  };
  std::unique_ptr<CodeBatch> BeginCodeBatch() override {
    ++begun;
    return std::make_unique<Batch>(*this);
  }
  int begun = 0;
  int ended = 0;
  std::size_t boxesAtEnd = 0;
};

}  // namespace

TEST(SlateMouseTest, DragSelectAndConnectWithTheMouseAndTheSavedDiagramHoldsThem) {
  std::string dir = MakeTestDirectory("slatemouse");
  std::string config = dir + "/config";
  std::string folder = dir + "/work";
  // Class0 (30,30)-(230,110), Class1 at x 330, Class2 at x 630.
  std::string project = BuildFixtureProject(folder, config, {{"mouse.qdm", "Mouse", 3, 30, 30}}, "mouse.qdm");

  ScenarioResult r = RunAppScenario(
      {project}, config,
      [](ToodApp& app, Failures& f) {
        TSlate* slate = app.GetFrame()->GetSlate();
        PumpEvents(200);
        CClass* c0 = ClassNamed(*slate, "Class0");
        CClass* c1 = ClassNamed(*slate, "Class1");
        CClass* c2 = ClassNamed(*slate, "Class2");
        SCENARIO_CHECK(f, c0 && c1 && c2);
        if (!c0 || !c1 || !c2) return;
        // Hovering names the class under the pointer in the tool bar, and "none" off it.
        OODToolBar* bar = app.GetFrame()->GetOODToolBar();
        Send(*slate, wxEVT_MOTION, Point{700, 80}, false);
        SCENARIO_CHECK(f, bar->GetClassNameText() == "Class Name: Class2");
        Send(*slate, wxEVT_MOTION, Point{100, 300}, false);
        SCENARIO_CHECK(f, bar->GetClassNameText() == "Class Name: none");
        // Move Class2 down by 300 from a point in its body.
        Drag(*slate, Point{700, 80}, Point{700, 380});
        SCENARIO_CHECK(f, c2->RectValue().top == 330 && c2->RectValue().left == 630);
        SCENARIO_CHECK(f, GetDragState().buttonState == 0 && !slate->HasCapture());
        // A Shift band round Class0 and Class1 selects them only.
        GetSelection().ClearSelection();
        Drag(*slate, Point{10, 10}, Point{560, 150}, true);
        SCENARIO_CHECK(f, c0->IsSelected() && c1->IsSelected() && !c2->IsSelected());
        SCENARIO_CHECK(f, GetSelection().Size() == 2);
        GetSelection().ClearSelection();
        // From the moved Class2's launch strip (clear of the title note) to Class1: one-to-many.
        TSlate::SetRelationshipChooser([](wxWindow*, const RelationshipChoice& choice, std::string& chosen) {
          chosen = choice.entries.size() == 14 ? "1 to m" : "";
          return true;
        });
        Drag(*slate, Point{700, 335}, Point{400, 90});
        TSlate::SetRelationshipChooser(nullptr);
        int associations = 0, chains = 0;
        for (Icon* icon : *slate->GetIcons()) {
          associations += dynamic_cast<AssociationChain*>(icon) != nullptr;
          chains += dynamic_cast<LinkChain*>(icon) != nullptr;
        }
        SCENARIO_CHECK(f, associations == 1 && chains == 1);
        SCENARIO_CHECK(f, GetDragState().buttonState == 0 && !slate->HasCapture());
      },
      InstallRecorder);
  EXPECT_TRUE(r.finished);
  EXPECT_EQ(r.failures, "");
  DiagramSummary after = ReadDiagramSummary(folder + "/mouse.qdm");
  ASSERT_TRUE(after.loaded);
  ASSERT_EQ(after.classNames.size(), 3u);
  EXPECT_EQ(after.tops[2], 330);
  EXPECT_EQ(after.lefts[2], 630);
  EXPECT_EQ(after.tops[0], 30);
  ASSERT_EQ(after.associations.size(), 1u);
  std::filesystem::remove_all(dir);
}

TEST(SlateMouseTest, ShowingMovesFarContentToTheMarginAndDeletingNeedsOneSelection) {
  std::string dir = MakeTestDirectory("slatemanage");
  std::string config = dir + "/config";
  std::string folder = dir + "/work";
  std::string project = BuildFixtureProject(folder, config, {{"far.qdm", "Far", 2, 500, 400}}, "far.qdm");
  ScenarioResult r = RunAppScenario(
      {project}, config,
      [](ToodApp& app, Failures& f) {
        TSlate* slate = app.GetFrame()->GetSlate();
        CClass* c0 = ClassNamed(*slate, "Class0");
        CClass* c1 = ClassNamed(*slate, "Class1");
        SCENARIO_CHECK(f, c0 && c1);
        if (!c0 || !c1) return;
        // The content (the title note's frame starts 10 units before the first class at
        // (500, 400)) now starts at the margin; everything moved by the same offset.
        const Rect e = slate->GetDiagramExtent(false);
        SCENARIO_CHECK(f, e.left == 30 && e.top == 30);
        SCENARIO_CHECK(f, c0->RectValue().left == 40 && c0->RectValue().top == 40);
        SCENARIO_CHECK(f, c1->RectValue().left == 340 && c1->RectValue().top == 40);
        SCENARIO_CHECK(f, slate->GetIcon(0) != nullptr && slate->GetIcon(-1) == nullptr &&
                              slate->GetIcon(static_cast<int>(slate->GetIcons()->size())) == nullptr);
        g_boxes->Clear();
        GetSelection().SelectIcons({c0, c1});
        slate->DeleteSelection();
        SCENARIO_CHECK(f, g_boxes->Count() == 1 && g_boxes->Last().text == "Select one item only");
        slate->ShowClassDetails();
        SCENARIO_CHECK(f, g_boxes->Count() == 2 && g_boxes->Last().text == "One and only one class must be selected");
        // A class with links asks about them first; No keeps class and link.
        const int c0Links = c0->GetAttachedCount(), c1Links = c1->GetAttachedCount();
        Icon* link = c1->AddBaseClass(c0, 1, false).release();
        SCENARIO_CHECK(f, link != nullptr && slate->AddIcon(link));
        GetSelection().ClearSelection();
        GetSelection().SetSelected(c1, true);
        g_boxes->Clear();
        g_boxes->Script(MbAnswer::No);
        slate->DeleteSelection();
        SCENARIO_CHECK(f, g_boxes->Count() == 1 && g_boxes->Last().caption == "Class has relationships");
        SCENARIO_CHECK(f, slate->FindClassIcon("Class1") == c1 && c0->GetAttachedCount() == c0Links + 1);
        // Yes takes the link off both classes and the diagram before the class question.
        g_boxes->Script(MbAnswer::Yes);
        g_boxes->Script(MbAnswer::No);
        slate->DeleteSelection();
        SCENARIO_CHECK(f, g_boxes->Count() == 3 && g_boxes->Last().caption == "Delete Class");
        SCENARIO_CHECK(f, c0->GetAttachedCount() == c0Links && c1->GetAttachedCount() == c1Links);
        SCENARIO_CHECK(f, std::none_of(slate->GetIcons()->begin(), slate->GetIcons()->end(),
                                       [](Icon* i) { return dynamic_cast<LinkChain*>(i) != nullptr; }));
        // A managed class is deleted only when the question is answered Yes.
        g_boxes->Script(MbAnswer::No);
        slate->DeleteSelection();
        SCENARIO_CHECK(f, g_boxes->Last().caption == "Delete Class" && slate->FindClassIcon("Class1") == c1);
        g_boxes->Script(MbAnswer::Yes);
        slate->DeleteSelection();
        SCENARIO_CHECK(f, slate->FindClassIcon("Class1") == nullptr);
        // Regenerating with nothing selected says so; so does printing.
        GetSelection().ClearSelection();
        g_boxes->Clear();
        slate->ProcessSelectedClasses(2, 0, true);
        SCENARIO_CHECK(f, g_boxes->Count() == 1 && g_boxes->Last().caption == "No class selected");
        // Printing asks for the default printer first.
        slate->ProcessSelectedClasses(3, 0, true);
        SCENARIO_CHECK(
            f, g_boxes->Count() == 2 &&
                   g_boxes->Last().caption == (HasDefaultPrinter() ? "No class selected" : "No default printer"));
        // Regenerating runs in one package-metadata batch that ends before the run is reported.
        BatchRecorder code;
        ScopedModelServices seams;
        seams->code = &code;
        g_boxes->Clear();
        GetSelection().SetSelected(c0, true);
        slate->ProcessSelectedClasses(2, 0, true);
        // (The fixture's class has no file yet: its writer warns before it writes one.)
        SCENARIO_CHECK(f, code.begun == 1 && code.ended == 1 && code.boxesAtEnd + 1 == g_boxes->Count());
        SCENARIO_CHECK(
            f, g_boxes->Last().text == "Code Generation Complete" && g_boxes->Last().caption == "Selected Classes");
        const std::size_t shown = g_boxes->Count();
        slate->ProcessSelectedClasses(2, 1, false);
        SCENARIO_CHECK(f, code.begun == 2 && code.ended == 2 && g_boxes->Count() == shown);
        seams.Restore();
        // The manifest is named after the diagram file and lists the persistent managed class.
        slate->GetDiagram()->SetGenerator(std::make_unique<OODBGen_POET>());
        c0->SetPersistent(true);
        g_boxes->Clear();
        slate->GeneratePersistenceManifest();
        SCENARIO_CHECK(
            f, g_boxes->Count() == 1 && g_boxes->Last().text.find("far.hibernate_manifest.xml") != std::string::npos);
        std::string manifest;
        SCENARIO_CHECK(f, ReadWholeFile("far.hibernate_manifest.xml", manifest) &&
                              manifest == "        <mapping resource=\"fixture/Class0.hbm.xml\"/>\n");
      },
      InstallRecorder);
  EXPECT_TRUE(r.finished);
  EXPECT_EQ(r.failures, "");
  std::filesystem::remove_all(dir);
}

// The program shows links: the main frame makes the symbol table, and the View menu's three
// switches hide and show inheritance links, associations and dependencies, with their check
// marks and settings following; a diagram holding links is saved when the program closes.
#include <gtest/gtest.h>

#include <filesystem>

#include <wx/menu.h>

#include "AppHarness.h"
#include "app/ToodApp.h"
#include "app/ToodFrame.h"
#include "app/menu/CommandIds.h"
#include "app/slate/TSlate.h"
#include "model/seams/ModelServices.h"
#include "model/classmodel/CClass.h"
#include "model/elements/Notation.h"
#include "model/classmodel/Relationship.h"
#include "model/elements/TextLayout.h"
#include "model/project/Diagram.h"
#include "model/project/DiagramFile.h"
#include "model/util/Environment.h"
#include "model/util/Geometry.h"
#include "platform/MessageBox.h"
#include "platform/Profile.h"
#include "support/ProjectFixture.h"

namespace {

// Draws an association of the given kind from a's centre to b's centre as if the user had dragged
// it, then releases Make's unique_ptr and hands the raw pointer to the slate, so the caller must
// not delete it.
AssociationChain* Associate(TSlate& slate, CClass* a, CClass* b, int kind) {
  const Point pa = GetRectCentre(a->RectValue()), pb = GetRectCentre(b->RectValue());
  LinkChain drawn(&slate, a, pa.x, pa.y);
  // Point 0 is a's centre from the constructor, and point 1 is set to b's centre, making a
  // two-point line.
  drawn.SetPoint(1, pb);
  AssociationChain* made = AssociationChain::Make(&slate, drawn, b, kind, false).release();
  slate.AddIcon(made);
  return made;
}

// A recorder that lives for the whole child process: nothing here may ask the user anything.
MessageBoxRecorder* g_boxes = nullptr;
void InstallRecorder() { g_boxes = new MessageBoxRecorder; }

// A scenario passes only if it finished, exited with 0 and reported no failures; on a non-zero
// exit the failure text is printed with the mismatch.
void ExpectScenarioPassed(const ScenarioResult& r) {
  EXPECT_TRUE(r.finished);
  EXPECT_EQ(r.exitCode, 0) << r.failures;
  EXPECT_EQ(r.failures, "");
}

}  // namespace

TEST(LinkDisplayTest, TheViewSwitchesHideAndShowEachKindOfLink) {
  std::string dir = MakeTestDirectory("links");
  std::string config = dir + "/config";
  std::string folder = dir + "/work";
  std::string project = BuildFixtureProject(folder, config, {{"links.qdm", "Links", 4}}, "links.qdm");

  ScenarioResult r = RunAppScenario(
      {project}, config,
      [](ToodApp& app, Failures& f) {
        ToodFrame* frame = app.GetFrame();
        SCENARIO_CHECK(f, GetNotationManager() != nullptr);
        TSlate* slate = frame->GetSlate();
        std::vector<CClass*> classes;
        for (Icon* icon : *slate->GetIcons())
          if (auto* cls = dynamic_cast<CClass*>(icon)) classes.push_back(cls);
        // The fixture diagram holds four classes, and the indices below need all four, so the
        // scenario stops early otherwise.
        SCENARIO_CHECK(f, classes.size() == 4);
        if (classes.size() != 4) return;
        // The fixture classes have no managed sources to regenerate.
        for (CClass* cls : classes) cls->SetLibraryClass(true);
        // Class 0 inherits from class 1; the released link is handed to the slate like the
        // associations.
        BaseClassRef* inherit = classes[0]->AddBaseClass(classes[1], 1, false).release();
        SCENARIO_CHECK(f, inherit != nullptr);
        slate->AddIcon(inherit);
        AssociationChain* uses = Associate(*slate, classes[0], classes[2], 2);
        AssociationChain* depends = Associate(*slate, classes[0], classes[3], 6);
        // Kinds 2 and 6 must draw with pen styles 0 and 1, which is how this test tells the
        // association from the dependency.
        SCENARIO_CHECK(f, uses->GetPenStyle() == 0 && depends->GetPenStyle() == 1);
        wxMenuBar* bar = frame->GetMenuBar();
        Environment* env = GetEnvironment();
        // The order is inheritance, association, dependency, matching the three View switches.
        auto shown = [&]() { return std::vector<bool>{inherit->IsVisible(), uses->IsVisible(), depends->IsVisible()}; };
        // Before any switch is used, all three links must be visible and every menu item checked.
        slate->ApplyLinkVisibility(false);
        SCENARIO_CHECK(f, shown() == (std::vector<bool>{true, true, true}));
        SCENARIO_CHECK(f, bar->IsChecked(cmd::ShowInheritance) && bar->IsChecked(cmd::ShowAssociations) &&
                              bar->IsChecked(cmd::ShowDependencies));

        // Each Execute flips one switch: inheritance off gives {false,true,true}, dependencies off
        // gives {false,true,false}, associations off hides all, and inheritance on gives
        // {true,false,false}. The check marks and Environment settings follow each flip.
        SCENARIO_CHECK(f, frame->Execute(cmd::ShowInheritance));
        SCENARIO_CHECK(f, shown() == (std::vector<bool>{false, true, true}));
        SCENARIO_CHECK(f, !bar->IsChecked(cmd::ShowInheritance) && !env->GetShowInheritance());
        SCENARIO_CHECK(f, frame->Execute(cmd::ShowDependencies));
        SCENARIO_CHECK(f, shown() == (std::vector<bool>{false, true, false}));
        SCENARIO_CHECK(f, frame->Execute(cmd::ShowAssociations));
        SCENARIO_CHECK(f, shown() == (std::vector<bool>{false, false, false}));
        SCENARIO_CHECK(f, !env->GetShowAssociations() && !env->GetShowDepends());
        SCENARIO_CHECK(f, frame->Execute(cmd::ShowInheritance));
        SCENARIO_CHECK(f, shown() == (std::vector<bool>{true, false, false}));
        SCENARIO_CHECK(f, bar->IsChecked(cmd::ShowInheritance) && env->GetShowInheritance());
        // A hidden link is not hit.
        const Point mid = GetMidpoint(uses->GetFirstPoint(), uses->GetLastPoint());
        // The midpoint of a hidden association must find nothing, so hidden links cannot be
        // clicked.
        SCENARIO_CHECK(f, uses->HitTest(mid.x, mid.y) == nullptr);
        SCENARIO_CHECK(f, g_boxes != nullptr && g_boxes->Count() == 0);
        // Each recorded box's text is added as a failure, so an unexpected message shows up in the
        // report.
        if (g_boxes)
          for (const MessageBoxRequest& box : g_boxes->Boxes()) f.push_back("box: " + box.text);
      },
      InstallRecorder);
  ExpectScenarioPassed(r);
  // Closing saved the diagram with its three links, and the switches went to the settings. This
  // process has no display: the role labels are measured with a fixed measurer.
  struct Fixed : TextMeasurer {
    // Each byte counts as 10 units wide and every line as 20 high; for example, "role" measures 40
    // by 20.
    Point Extent(const std::string& line, int) override { return Point{static_cast<int32_t>(line.size()) * 10, 20}; }
  } measurer;
  ScopedModelServices seams;
  seams->textMeasurer = &measurer;
  // Reads the file written when the program closed, to count the links it saved.
  DiagramReadResult saved = ReadDiagramBytes(FileBytes(folder + "/links.qdm"), true, "links");
  ASSERT_EQ(saved.status, DiagramReadStatus::Loaded) << saved.why;
  int inheritance = 0, associations = 0;
  for (Icon* icon : *saved.diagram->GetIcons()) {
    // Each bool adds 0 or 1, counting icons of each link type.
    inheritance += dynamic_cast<BaseClassRef*>(icon) != nullptr;
    associations += dynamic_cast<AssociationChain*>(icon) != nullptr;
  }
  EXPECT_EQ(inheritance, 1);
  EXPECT_EQ(associations, 2);
  // The last switch states were inheritance on and the other two off, so the settings file must
  // hold 1, 0 and 0.
  const std::string settings = FileBytes(config + "/tessary.ini");
  EXPECT_NE(settings.find("ShowInheritance=1"), std::string::npos) << settings;
  EXPECT_NE(settings.find("ShowAssociations=0"), std::string::npos) << settings;
  EXPECT_NE(settings.find("ShowDepends=0"), std::string::npos) << settings;
  // The diagram is dropped before the seams are restored, while the local measurer is still in
  // scope.
  saved.diagram.reset();
  seams.Restore();
  std::filesystem::remove_all(dir);
}

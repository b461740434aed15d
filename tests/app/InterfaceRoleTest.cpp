// Associations drawn with the user's own mouse between an interface and a class, each kind chosen
// in the real "Type of relationship" dialog: one that would give the interface a role (a field,
// which Java refuses there) is refused with a message and leaves nothing on the slate, one that
// gives it none is made; in an end's dialog the end whose role the interface would hold cannot be
// made navigable. The written Java files compile together.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include <wx/choice.h>

#include "AppHarness.h"
#include "app/TSplash.h"
#include "app/ToodApp.h"
#include "app/ToodFrame.h"
#include "app/dialogs/ReferenceDialogs.h"
#include "app/slate/TSlate.h"
#include "codegen/java/ClassPE.h"
#include "codegen/java/JavaTestSupport.h"
#include "model/classmodel/CClass.h"
#include "model/classmodel/CardinalityAnchor.h"
#include "model/classmodel/Relationship.h"
#include "platform/MessageBox.h"
#include "support/ProjectFixture.h"
#include "support/RealPointer.h"

namespace {

MessageBoxRecorder* g_boxes = nullptr;

std::string PathOf(CClass* c) { return std::unique_ptr<ClassPE>(ClassPE::Create(c))->GetFilePath(); }

wxPoint Centre(wxWindow* w) { return wxPoint(w->GetClientSize().x / 2, w->GetClientSize().y / 2); }

void ClickOn(RealPointer& mouse, wxWindow* w, wxPoint at) {
  mouse.MoveTo(w, at);
  mouse.Click();
}

}  // namespace

TEST(InterfaceRoleTest, AnAssociationThatWouldGiveAnInterfaceARoleIsRefusedAndTheJavaStillCompiles) {
  if (std::system("javac -version >/dev/null 2>&1") != 0) GTEST_SKIP() << "javac not available";
  const std::string dir = MakeTestDirectory("interfacerole");
  const std::string config = dir + "/config";
  // Class0 becomes the interface, Class1 stays a class.
  const std::string project = BuildFixtureProject(dir + "/work", config, {{"roles.qdm", "Roles", 2, 30, 30}}, "roles.qdm");
  ScenarioResult r = RunAppScenario(
      {project}, config,
      [&dir](ToodApp& app, Failures& f) {
        ToodFrame* frame = &RaisedFrame(app);
        TSlate* slate = frame->GetSlate();
        CClass* c[2] = {slate->FindClassIcon("Class0"), slate->FindClassIcon("Class1")};
        SCENARIO_CHECK(f, c[0] && c[1]);
        if (!c[0] || !c[1]) return;
        SCENARIO_CHECK(f, c[0]->ConvertToInterface());
        for (CClass* k : c) std::unique_ptr<ClassPE>(ClassPE::Create(k))->CreateFile();
        SCENARIO_CHECK(f, FileBytes(PathOf(c[0])).find("interface Class0") != std::string::npos);
        // The new diagram's hint lies over the top bars: it goes first.
        RemoveNewDiagramHint(*slate);
        PumpPointerEvents(200);
        RealPointer mouse;
        auto device = [&](Point p) {
          const Point d = slate->ToDevice(p);
          return wxPoint(d.x, d.y);
        };
        auto strip = [&](int i) { return device(Point{c[i]->RectValue().left + 100, c[i]->RectValue().top + 8}); };
        auto body = [&](int i) { return device(Point{c[i]->RectValue().left + 100, c[i]->RectValue().top + 60}); };
        auto associations = [&] {
          return std::count_if(slate->GetIcons()->begin(), slate->GetIcons()->end(),
                               [](Icon* icon) { return dynamic_cast<AssociationChain*>(icon) != nullptr; });
        };

        struct Case {
          int from, to;
          const char* entry;
          bool refused;
        };
        const Case cases[] = {
            {0, 1, "1 to m", true},                 // the interface would hold Class1s
            {1, 0, "1 to 1 bidirectional", true},   // the interface would hold the way back
            {0, 1, "depends", false},               // a dependency names no role
            {1, 0, "1 to m", false},                // the class holds the interfaces
        };
        long made = 0;
        for (const Case& k : cases) {
          const std::size_t failuresBefore = f.size();
          g_boxes->Clear();
          {
            WhenShown answer([&] { return ChooseRelationshipEntry(mouse, k.entry); });
            mouse.Drag(slate, strip(k.from), body(k.to));
            SCENARIO_CHECK(f, answer.Done());
          }
          PumpPointerEvents(200);
          if (!k.refused) ++made;
          SCENARIO_CHECK(f, associations() == made);
          SCENARIO_CHECK(f, g_boxes->Count() == (k.refused ? 1u : 0u));
          if (k.refused)
            SCENARIO_CHECK(f, g_boxes->Count() > 0 && g_boxes->Last().text ==
                                                          "An interface can hold no association role: draw a "
                                                          "one-way association from the class to the interface");
          if (f.size() > failuresBefore) f.push_back(std::string("drawing ") + k.entry);
        }

        // The end at Class1 of the last association: its role would be the interface's.
        AssociationChain* last = nullptr;
        for (Icon* icon : *slate->GetIcons())
          if (auto* a = dynamic_cast<AssociationChain*>(icon); a != nullptr && a->GetSource() == c[1]) last = a;
        SCENARIO_CHECK(f, last != nullptr);
        if (last == nullptr) return;
        CardinalityAnchor* end = last->GetAnchor(0);
        SCENARIO_CHECK(f, end->GetNavigability() == kNavNone);
        g_boxes->Clear();
        bool refusedShown = false;
        WhenShown details([&] {
          auto* d = ShownDialog<ReferenceDetails>();
          if (d == nullptr) return false;
          PumpPointerEvents(150);
          if (auto* kind = dynamic_cast<wxChoice*>(d->FindWindow(ReferenceDetails::kIdKind)))
            kind->SetStringSelection("uses");
          if (wxWindow* ok = d->FindWindow(kIdOk)) ClickOn(mouse, ok, Centre(ok));
          PumpPointerEvents(200);
          // OK was refused: the dialog is still there, and Cancel closes it.
          refusedShown = d->IsShown() && g_boxes->Count() == 1;
          if (wxWindow* cancel = d->FindWindow(kIdCancel)) ClickOn(mouse, cancel, Centre(cancel));
          return true;
        });
        end->HandleCommand(slate, kCmEndProperties);
        SCENARIO_CHECK(f, PumpUntil([&] { return details.Done(); }));
        SCENARIO_CHECK(f, refusedShown);
        SCENARIO_CHECK(f, g_boxes->Count() > 0 &&
                              g_boxes->Last().text ==
                                  "The interface Class0 can hold no association role: leave this end's kind at \"none\"");
        SCENARIO_CHECK(f, end->GetNavigability() == kNavNone);
        SCENARIO_CHECK(f, FieldNamesOf(*c[0]).empty());

        std::filesystem::create_directories(dir + "/classes");
        if (Javac({PathOf(c[0]), PathOf(c[1])}, dir + "/classes") != 0)
          f.push_back("no longer compiles:\n" + FileBytes(PathOf(c[0])) + "\n" + FileBytes(PathOf(c[1])));
      },
      [] { g_boxes = new MessageBoxRecorder; }, 120);
  EXPECT_TRUE(r.finished);
  EXPECT_EQ(r.exitCode, 0) << r.failures;
  EXPECT_EQ(r.failures, "");
  std::filesystem::remove_all(dir);
}

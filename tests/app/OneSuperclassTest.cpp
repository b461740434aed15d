// A class that extends a class is dragged, with the user's own mouse, from its top bar to a
// second class and the real "Type of relationship" dialog is answered with OK on the offered
// "Extends": the program says that a class can extend only one class and keeps no second link,
// and the written Java files still compile together.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <wx/choicdlg.h>
#include <wx/listbox.h>

#include "AppHarness.h"
#include "app/TSplash.h"
#include "app/ToodApp.h"
#include "app/ToodFrame.h"
#include "app/slate/TSlate.h"
#include "codegen/java/ClassPE.h"
#include "model/classmodel/CClass.h"
#include "model/classmodel/Relationship.h"
#include "platform/MessageBox.h"
#include "support/ProjectFixture.h"
#include "support/RealPointer.h"

namespace {

MessageBoxRecorder* g_boxes = nullptr;

std::string PathOf(CClass* c) { return std::unique_ptr<ClassPE>(ClassPE::Create(c))->GetFilePath(); }

std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Answers the shown relationship dialog with a click on OK, its preselected entry kept; offered
// gets the entries it lists.
bool ClickOkOnTheChoice(RealPointer& mouse, std::vector<std::string>& offered) {
  auto* dialog = ShownDialog<wxSingleChoiceDialog>();
  if (dialog == nullptr) return false;
  PumpPointerEvents(150);
  for (wxWindow* child : dialog->GetChildren())
    if (auto* list = dynamic_cast<wxListBox*>(child))
      for (unsigned i = 0; i < list->GetCount(); ++i) offered.push_back(list->GetString(i).utf8_string());
  if (wxWindow* ok = dialog->FindWindow(wxID_OK)) {
    mouse.MoveTo(ok, wxPoint(ok->GetClientSize().x / 2, ok->GetClientSize().y / 2));
    mouse.Click();
  }
  return true;
}

}  // namespace

TEST(OneSuperclassTest, ASecondSuperclassDrawnOnTheSlateIsRefusedAndTheJavaStillCompiles) {
  if (std::system("javac -version >/dev/null 2>&1") != 0) GTEST_SKIP() << "javac not available";
  const std::string dir = MakeTestDirectory("onesuperclass");
  const std::string config = dir + "/config";
  // Class0 (the settlement), Class1 (the cash payment) and Class2 (the card payment), 300 apart.
  const std::string project =
      BuildFixtureProject(dir + "/work", config, {{"pay.qdm", "Pay", 3, 30, 30}}, "pay.qdm");
  ScenarioResult r = RunAppScenario(
      {project}, config,
      [&dir](ToodApp& app, Failures& f) {
        ToodFrame* frame = &RaisedFrame(app);
        TSlate* slate = frame->GetSlate();
        CClass* c[3] = {slate->FindClassIcon("Class0"), slate->FindClassIcon("Class1"), slate->FindClassIcon("Class2")};
        SCENARIO_CHECK(f, c[0] && c[1] && c[2]);
        if (!c[0] || !c[1] || !c[2]) return;
        for (CClass* k : c) std::unique_ptr<ClassPE>(ClassPE::Create(k))->CreateFile();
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
        auto inherits = [&] {
          return std::count_if(slate->GetIcons()->begin(), slate->GetIcons()->end(),
                               [](Icon* icon) { return dynamic_cast<BaseClassRef*>(icon) != nullptr; });
        };

        // The first superclass is drawn as the user draws it.
        std::vector<std::string> offered;
        {
          WhenShown answer([&] { return ClickOkOnTheChoice(mouse, offered); });
          mouse.Drag(slate, strip(1), body(0));
          SCENARIO_CHECK(f, answer.Done());
        }
        SCENARIO_CHECK(f, !offered.empty() && offered[0] == "Extends");
        SCENARIO_CHECK(f, inherits() == 1);
        SCENARIO_CHECK(f, Slurp(PathOf(c[1])).find("class Class1 extends Class0\r\n{") != std::string::npos);

        // A second one: "Extends" is offered again, and OK is refused with a message.
        offered.clear();
        g_boxes->Clear();
        {
          WhenShown answer([&] { return ClickOkOnTheChoice(mouse, offered); });
          mouse.Drag(slate, strip(1), body(2));
          SCENARIO_CHECK(f, answer.Done());
        }
        PumpPointerEvents(200);
        SCENARIO_CHECK(f, !offered.empty() && offered[0] == "Extends");
        SCENARIO_CHECK(f, g_boxes->Count() == 1);
        SCENARIO_CHECK(f, g_boxes->Count() > 0 && g_boxes->Last().text == "A class can extend only one class");
        SCENARIO_CHECK(f, inherits() == 1);
        SCENARIO_CHECK(f, c[1]->GetBaseClasses() == std::vector<CClass*>{c[0]});
        SCENARIO_CHECK(f, c[2]->GetAttachedCount() == 0);
        const std::string text = Slurp(PathOf(c[1]));
        SCENARIO_CHECK(f, text.find("class Class1 extends Class0\r\n{") != std::string::npos);
        SCENARIO_CHECK(f, text.find("Class2") == std::string::npos);

        std::string command = "javac -nowarn -d '" + dir + "/classes'";
        for (CClass* k : c) command += " '" + PathOf(k) + "'";
        command += " > '" + dir + "/javac.log' 2>&1";
        const bool compiled = std::system(command.c_str()) == 0;
        SCENARIO_CHECK(f, compiled);
        if (!compiled) f.push_back(text + "\n" + Slurp(dir + "/javac.log"));
      },
      [] { g_boxes = new MessageBoxRecorder; }, 90);
  EXPECT_TRUE(r.finished);
  EXPECT_EQ(r.exitCode, 0) << r.failures;
  EXPECT_EQ(r.failures, "");
  std::filesystem::remove_all(dir);
}

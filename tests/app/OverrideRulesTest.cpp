// A method and the method of the same signature in a class it extends must agree as Java wants:
// through the members dialog and the user's own mouse, an accessor that would return another type
// than the one it overrides is not made (the data member is), the method dialog stays open on such
// a method, and an Extends link drawn between two classes whose getters return different types is
// refused. The written files compile.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <wx/choicdlg.h>

#include "AppHarness.h"
#include "app/TSplash.h"
#include "app/ToodApp.h"
#include "app/ToodFrame.h"
#include "app/dialogs/MemberPropertiesDialogs.h"
#include "app/dialogs/MembersDialog.h"
#include "app/slate/TSlate.h"
#include "codegen/java/ClassPE.h"
#include "codegen/java/JavaTestSupport.h"
#include "model/classmodel/CClass.h"
#include "model/classmodel/Data.h"
#include "model/classmodel/Function.h"
#include "model/classmodel/JavaRules.h"
#include "model/classmodel/Relationship.h"
#include "platform/MessageBox.h"
#include "support/ProjectFixture.h"
#include "support/RealPointer.h"

namespace {

MessageBoxRecorder* g_boxes = nullptr;

std::string PathOf(CClass* c) { return std::unique_ptr<ClassPE>(ClassPE::Create(c))->GetFilePath(); }

std::vector<std::string> MethodNames(const CClass& cls) {
  std::vector<std::string> names;
  for (const Function* m : *cls.GetMethods()) names.push_back(m->GetName());
  return names;
}

// Adds a data member of that type and name to cls through its members dialog, answering Yes to
// the accessors. Answers the texts of the message boxes shown meanwhile, past that question.
std::vector<std::string> NewDataWithAccessors(TSlate& slate, CClass& cls, Failures& f, const char* type,
                                              const char* name) {
  const std::size_t before = g_boxes->Count();
  WhenShown data([&] {
    auto* dialog = ShownDialog<DataDialog>();
    if (dialog == nullptr) return false;
    SetFieldText(dialog, DataDialog::kIdType, type);
    SetFieldText(dialog, DataDialog::kIdName, name);
    g_boxes->Script(MbAnswer::Yes);  // the getter and setter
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
  SCENARIO_CHECK(f, cls.HandleCommand(&slate, CClass::kCmClassMembers));
  SCENARIO_CHECK(f, members.Done() && data.Done());
  std::vector<std::string> texts;
  for (std::size_t i = before; i < g_boxes->Count(); ++i)
    if (g_boxes->Boxes()[i].caption != "Automatic getter/setter creation") texts.push_back(g_boxes->Boxes()[i].text);
  return texts;
}

// Proposes, in cls's members dialog, a new general method of that result type, name and
// static-ness. Answers "closed" when the method dialog closed, else the message it gave (then
// it is cancelled).
std::string NewMethod(TSlate& slate, CClass& cls, Failures& f, const char* type, const char* name, bool isStatic) {
  std::string answer = "not shown";
  WhenShown method([&] {
    auto* dialog = ShownDialog<MethodDialog>();
    if (dialog == nullptr) return false;
    SetFieldText(dialog, MethodDialog::kIdType, type);
    SetFieldText(dialog, MethodDialog::kIdName, name);
    Tick(dialog, MethodDialog::kIdStatic, isStatic);
    answer = TryConfirm(*g_boxes, dialog, MethodDialog::kIdName, name);
    if (answer != "closed") Press(dialog, kIdCancel);
    return true;
  });
  WhenShown kind([&] {
    auto* dialog = ShownDialog<wxSingleChoiceDialog>();
    if (dialog == nullptr) return false;
    Press(dialog, wxID_OK);  // "General"
    return true;
  });
  WhenShown members([&] {
    auto* dialog = ShownDialog<TFeatureDialog>();
    if (dialog == nullptr || ShownDialog<MethodDialog>() != nullptr) return false;
    Press(dialog, TFeatureDialog::kIdNewMethod);
    Press(dialog, kIdOk);
    return true;
  });
  SCENARIO_CHECK(f, cls.HandleCommand(&slate, CClass::kCmClassMembers));
  SCENARIO_CHECK(f, members.Done() && kind.Done() && method.Done());
  return answer;
}

}  // namespace

TEST(OverrideRulesTest, AccessorsAndExtendsLinksKeepOverridingMethodsCompatible) {
  if (std::system("javac -version >/dev/null 2>&1") != 0) GTEST_SKIP() << "javac not available";
  const std::string dir = MakeTestDirectory("overrides");
  const std::string config = dir + "/config";
  const std::string project = BuildFixtureProject(dir + "/work", config, {{"core.qdm", "Core", 3, 30, 30}}, "core.qdm");
  // The scenario runs in a child process: the files are found where the fixture puts them.
  std::vector<std::string> paths;
  for (const char* name : {"Class0", "Class1", "Class2"}) paths.push_back(dir + "/work/fixture/" + name + ".java");
  ScenarioResult r = RunAppScenario(
      {project}, config,
      [&](ToodApp& app, Failures& f) {
        ToodFrame* frame = app.GetFrame();
        TSlate* slate = frame->GetSlate();
        if (TSplash* splash = GetCurrentSplash()) splash->CloseSplash();
        frame->Raise();
        PumpPointerEvents(300);
        CClass* c[3] = {slate->FindClassIcon("Class0"), slate->FindClassIcon("Class1"), slate->FindClassIcon("Class2")};
        SCENARIO_CHECK(f, c[0] && c[1] && c[2]);
        if (!c[0] || !c[1] || !c[2]) return;
        for (int i = 0; i < 3; ++i) {
          std::unique_ptr<ClassPE>(ClassPE::Create(c[i]))->CreateFile();
          SCENARIO_CHECK(f, PathOf(c[i]) == paths[static_cast<std::size_t>(i)]);
        }
        RemoveNewDiagramHint(*slate);
        PumpPointerEvents(200);
        RealPointer mouse;
        auto device = [&](Point p) {
          const Point d = slate->ToDevice(p);
          return wxPoint(d.x, d.y);
        };
        // The icons grow with their members and overlap: a point of class i that no other covers.
        auto clear = [&](int i, int dy) {
          const Rect own = c[i]->RectValue();
          for (int32_t x = own.left + 10; x < own.right - 10; x += 10) {
            bool covered = false;
            for (int k = 0; k < 3; ++k) {
              const Rect other = c[k]->RectValue();
              covered = covered || (k != i && x >= other.left && x <= other.right);
            }
            if (!covered) return device(Point{x, own.top + dy});
          }
          return device(Point{own.left + 10, own.top + dy});
        };
        auto strip = [&](int i) { return clear(i, 8); };
        auto body = [&](int i) { return clear(i, 60); };
        auto extend = [&](int sub, int base) {
          g_boxes->Clear();
          WhenShown answer([&] { return ChooseRelationshipEntry(mouse, "Extends"); });
          mouse.Drag(slate, strip(sub), body(base));
          SCENARIO_CHECK(f, answer.Done());
          PumpPointerEvents(200);
        };

        // Class0 extends Class2.
        extend(0, 2);
        SCENARIO_CHECK(f, c[0]->GetBaseClasses() == std::vector<CClass*>{c[2]});

        // Class2's getName returns Class2; Class0's would return double: only its setter, which
        // takes another parameter type, is made, beside the data member.
        SCENARIO_CHECK(f, NewDataWithAccessors(*slate, *c[2], f, "Class2", "name").empty());
        const std::vector<std::string> boxes = NewDataWithAccessors(*slate, *c[0], f, "double", "name");
        const std::vector<std::string> refused{std::string(JavaRules::kOverrideReturnType) +
                                               ": Class0.getName() and Class2.getName()"};
        SCENARIO_CHECK(f, boxes == refused);
        if (boxes != refused)
          for (const std::string& b : boxes) f.push_back("box: " + b);
        SCENARIO_CHECK(f, c[0]->GetDataMembers()->size() == 1);
        SCENARIO_CHECK(f, MethodNames(*c[0]) == std::vector<std::string>{"setName"});

        // The method dialog keeps such a method out, from above and from below, and stays open.
        const std::vector<std::string> answers{NewMethod(*slate, *c[0], f, "Class2", "getName", true),
                                               NewMethod(*slate, *c[2], f, "int", "setName", false),
                                               NewMethod(*slate, *c[0], f, "Class0", "getName", false)};
        const std::vector<std::string> expected{
            std::string(JavaRules::kOverrideStatic) + ": Class0.getName() and Class2.getName()",
            "closed",  // another parameter list than Class0's setName(double)
            "closed"};  // a subclass of Class2
        SCENARIO_CHECK(f, answers == expected);
        if (answers != expected)
          for (const std::string& a : answers) f.push_back("answer: " + a);
        SCENARIO_CHECK(f, MethodNames(*c[0]) == (std::vector<std::string>{"setName", "getName"}));

        // Class1's getName returns int: Class2 may not extend it, and no link is made.
        SCENARIO_CHECK(f, NewDataWithAccessors(*slate, *c[1], f, "int", "name").empty());
        extend(2, 1);
        const std::string linkRefused =
            std::string(JavaRules::kOverrideReturnType) + ": Class2.getName() and Class1.getName()";
        const bool told = g_boxes->Count() == 1 && g_boxes->Last().text == linkRefused;
        SCENARIO_CHECK(f, told);
        if (!told)
          for (const MessageBoxRequest& b : g_boxes->Boxes()) f.push_back("box: " + b.text);
        SCENARIO_CHECK(f, c[2]->GetBaseClasses().empty());
      },
      [] { g_boxes = new MessageBoxRecorder; }, 120);
  EXPECT_TRUE(r.finished);
  EXPECT_EQ(r.exitCode, 0) << r.failures;
  EXPECT_EQ(r.failures, "");
  std::filesystem::create_directories(dir + "/classes");
  EXPECT_EQ(Javac(paths, dir + "/classes"), 0) << ReadBytes(paths[0]) << ReadBytes(paths[2]);
  EXPECT_NE(ReadBytes(paths[0]).find("double name"), std::string::npos);
  std::filesystem::remove_all(dir);
}

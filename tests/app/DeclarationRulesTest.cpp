// Declarations the program writes from what a user sets in its own dialogs follow Java's rules for
// their context: a final data member given accessors gets its getter only (no method may assign
// it), and the written files compile.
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
#include "app/dialogs/ClassDialogs.h"
#include "app/dialogs/DialogBases.h"
#include "app/dialogs/MemberPropertiesDialogs.h"
#include "app/dialogs/MembersDialog.h"
#include "app/dialogs/DragListBox.h"
#include "app/slate/TSlate.h"
#include "codegen/java/ClassPE.h"
#include "codegen/java/JavaTestSupport.h"
#include "codegen/java/JavaText.h"
#include "codegen/java/MemberPE.h"
#include "model/classmodel/CClass.h"
#include "model/classmodel/Function.h"
#include "model/classmodel/JavaRules.h"
#include "platform/MessageBox.h"
#include "model/classmodel/Relationship.h"
#include "support/ProjectFixture.h"
#include "support/RealPointer.h"

namespace {

MessageBoxRecorder* g_boxes = nullptr;

// Runs body in the program on a project whose one diagram holds Class0 with its file written,
// then compiles that file. Answers the file's text, read from the disk (the scenario runs in a
// child process).
// With a second class, Class1 of package org.lend has its file too, compiled beside.
std::string RunOnClass0(const std::string& name, const std::function<void(TSlate&, CClass*, Failures&)>& body,
                        bool withClass1 = false, const std::string& class1File = "org/lend/Class1.java") {
  const std::string dir = MakeTestDirectory(name);
  const std::string config = dir + "/config";
  const std::string folder = dir + "/work";
  const std::string project = BuildFixtureProject(
      folder, config, {{"core.qdm", "Core", withClass1 ? 2 : 1, 30, 30, {"fixture", "org.lend"}}}, "core.qdm");
  const std::string path = folder + "/fixture/Class0.java";
  const std::string other = folder + "/" + class1File;
  ScenarioResult r = RunAppScenario(
      {project}, config,
      [&](ToodApp& app, Failures& f) {
        TSlate* slate = app.GetFrame()->GetSlate();
        if (TSplash* splash = GetCurrentSplash()) splash->CloseSplash();
        CClass* cls = slate->FindClassIcon("Class0");
        SCENARIO_CHECK(f, cls != nullptr);
        if (cls == nullptr) return;
        std::unique_ptr<ClassPE> writer(ClassPE::Create(cls));
        writer->CreateFile();
        SCENARIO_CHECK(f, writer->GetFilePath() == path);
        if (CClass* second = withClass1 ? slate->FindClassIcon("Class1") : nullptr)
          std::unique_ptr<ClassPE>(ClassPE::Create(second))->CreateFile();
        body(*slate, cls, f);
      },
      [] { g_boxes = new MessageBoxRecorder; }, 90);
  ExpectPassed(r);
  const std::string text = ReadBytes(path);
  std::filesystem::create_directories(dir + "/classes");
  std::vector<std::string> files{path};
  if (withClass1) files.push_back(other);
  EXPECT_EQ(Javac(files, dir + "/classes"), 0) << text;
  std::filesystem::remove_all(dir);
  return text;
}

// Presses OK of a member dialog: "closed" when it closed, else the message it gave (then it is
// cancelled).
std::string Confirm(wxDialog& dialog) {
  const std::size_t before = g_boxes->Count();
  Press(&dialog, kIdOk);
  if (!dialog.IsModal()) return "closed";
  const std::string message = g_boxes->Count() > before ? g_boxes->Last().text : "no message";
  Press(&dialog, kIdCancel);
  return message;
}

// Presses button id of the members dialog; the data or method dialog it opens gets fill, then
// Confirm. A new method is a general one, or a constructor.
template <class T>
std::string Through(TFeatureDialog& members, int id, const std::function<void(T&)>& fill, bool constructor = false) {
  std::string answer = "not shown";
  WhenShown kind([&] { return AnswerMethodKind(constructor); });
  WhenShown member([&] {
    T* dialog = ShownDialog<T>();
    if (dialog == nullptr) return false;
    fill(*dialog);
    answer = Confirm(*dialog);
    return true;
  });
  Press(&members, id);
  return answer;
}

// Selects the row of the member named name (a method: with those parameters, when given), as a
// click on it does.
void SelectMember(TFeatureDialog& members, MemberListSide side, const std::string& name,
                  const char* parameters = nullptr) {
  int row = -1;
  if (side == MemberListSide::DataMembers) {
    const auto& list = members.GetModel().GetDataList().GetMembers();
    for (std::size_t i = 0; i < list.size(); ++i)
      if (name == list.At(i)->GetName()) row = static_cast<int>(i);
  } else {
    const auto& list = members.GetModel().GetMethodList().GetMembers();
    for (std::size_t i = 0; i < list.size(); ++i)
      if (name == list.At(i)->GetName() &&
          (parameters == nullptr || std::string(parameters) == list.At(i)->GetParameters()))
        row = static_cast<int>(i);
  }
  UserOrderedLister* lister = members.GetList(side);
  lister->SetSelection(row);
  wxCommandEvent e(wxEVT_LISTBOX, lister->GetId());
  e.SetEventObject(lister);
  e.SetInt(row);
  lister->GetEventHandler()->ProcessEvent(e);
}

// Runs script on Class0's members dialog, then closes it.
void OnMembers(TSlate& slate, CClass* cls, Failures& f, const std::function<void(TFeatureDialog&)>& script) {
  bool ran = false;
  WhenShown members([&] {
    auto* dialog = ShownDialog<TFeatureDialog>();
    if (dialog == nullptr) return false;
    script(*dialog);
    Press(dialog, kIdOk);
    ran = true;
    return true;
  });
  SCENARIO_CHECK(f, cls->HandleCommand(&slate, CClass::kCmClassMembers));
  SCENARIO_CHECK(f, ran);
}

std::function<void(DataDialog&)> DataFields(const char* type, const char* name, const char* value, bool isStatic,
                                            bool isFinal) {
  return [=](DataDialog& d) {
    SetFieldText(&d, DataDialog::kIdType, type);
    SetFieldText(&d, DataDialog::kIdName, name);
    SetFieldText(&d, DataDialog::kIdInitialValue, value);
    Tick(&d, DataDialog::kIdStatic, isStatic);
    Tick(&d, DataDialog::kIdFinal, isFinal);
  };
}

std::function<void(MethodDialog&)> MethodFields(const char* type, const char* name) {
  return [=](MethodDialog& d) {
    SetFieldText(&d, MethodDialog::kIdType, type);
    SetFieldText(&d, MethodDialog::kIdName, name);
  };
}

std::function<void(MethodDialog&)> MethodFields(const char* type, const char* name, const char* parameters,
                                                bool isStatic) {
  return [=](MethodDialog& d) {
    MethodFields(type, name)(d);
    SetFieldText(&d, MethodDialog::kIdParameters, parameters);
    Tick(&d, MethodDialog::kIdStatic, isStatic);
  };
}

std::function<void(MethodDialog&)> Native(bool on) {
  return [=](MethodDialog& d) { Tick(&d, MethodDialog::kIdNative, on); };
}

void Check(Failures& f, const std::vector<std::string>& answers, const std::vector<std::string>& expected) {
  SCENARIO_CHECK(f, answers == expected);
  if (answers != expected)
    for (const std::string& a : answers) f.push_back("answer: " + a);
}

std::vector<std::string> MethodNames(const CClass& cls) {
  std::vector<std::string> names;
  for (const Function* m : *cls.GetMethods()) names.push_back(m->GetName());
  return names;
}

// Adds a data member to the class of the members dialog, answering Yes to its accessors. Answers
// "closed" when the data dialog closed, then the texts of the message boxes shown past that
// question.
std::vector<std::string> NewDataWithAccessors(TFeatureDialog& members, const char* type, const char* name) {
  const std::size_t before = g_boxes->Count();
  g_boxes->Script(MbAnswer::Yes);
  std::vector<std::string> answers{
      Through<DataDialog>(members, TFeatureDialog::kIdNewData, DataFields(type, name, "", false, false))};
  for (std::size_t i = before; i < g_boxes->Count(); ++i)
    if (g_boxes->Boxes()[i].caption != "Automatic getter/setter creation") answers.push_back(g_boxes->Boxes()[i].text);
  return answers;
}

}  // namespace

// A final data member without an initial value is taken once the class has a constructor to
// assign it (static: a static initializer), and that constructor then stays while it is needed.
TEST(DeclarationRulesTest, AFinalDataMemberWithoutAValueWaitsForWhatAssignsIt) {
  if (std::system("javac -version >/dev/null 2>&1") != 0) GTEST_SKIP() << "javac not available";
  const std::string text = RunOnClass0("blankfinal", [](TSlate& slate, CClass* cls, Failures& f) {
    std::vector<std::string> answers;
    OnMembers(slate, cls, f, [&](TFeatureDialog& d) {
      using F = TFeatureDialog;
      answers.push_back(Through<DataDialog>(d, F::kIdNewData, DataFields("short", "x", "", false, true)));
      answers.push_back(Through<DataDialog>(d, F::kIdNewData, DataFields("long", "y", "", true, true)));
      answers.push_back(Through<MethodDialog>(d, F::kIdNewMethod, [](MethodDialog&) {}, true));
      g_boxes->Script(MbAnswer::No);  // no accessors
      answers.push_back(Through<DataDialog>(d, F::kIdNewData, DataFields("short", "x", "", false, true)));
      answers.push_back(Through<DataDialog>(d, F::kIdNewData, DataFields("long", "y", "", true, true)));
      // The constructor assigns x, as its developer writes it.
      Function* constructor = nullptr;
      for (Function* m : *cls->GetMethods())
        if (m->GetKind() == kKindConstructor) constructor = m;
      SCENARIO_CHECK(f, constructor != nullptr);
      if (constructor == nullptr) return;
      MethodPE::Create(constructor)->EditBody(&d, "{\n    x = 1;\n}");
      const std::size_t before = g_boxes->Count();
      SelectMember(d, MemberListSide::Methods, constructor->GetName());
      Press(&d, F::kIdCutMethod);
      answers.push_back(g_boxes->Count() > before ? g_boxes->Last().text : "cut");
    });
    // A static initializer, as an imported class has one, assigns y; it then stays one.
    auto* initializer = new Function(cls, "", "", "", "", kKindMethod, true, false, false, true, false, false,
                                     kAccessPublic, nullptr);
    cls->AddMethod(initializer);
    MethodPE::GetInstance(initializer)->Added();
    OnMembers(slate, cls, f, [&](TFeatureDialog& d) {
      using F = TFeatureDialog;
      answers.push_back(Through<DataDialog>(d, F::kIdNewData, DataFields("long", "y", "", true, true)));
      for (Function* m : *cls->GetMethods())
        if (JavaRules::IsStaticInitializer(*m)) MethodPE::Create(m)->EditBody(&d, "{\n    y = 2;\n}");
      SelectMember(d, MemberListSide::Methods, "static init");
      answers.push_back(Through<MethodDialog>(d, F::kIdMethodProperties, MethodFields("void", "setUp", "", true)));
    });
    Check(f, answers,
          {JavaRules::kBlankFinalField, JavaRules::kBlankStaticFinalField, "closed", "closed",
           JavaRules::kBlankStaticFinalField, std::string(JavaRules::kLastConstructor) + "x", "closed",
           std::string(JavaRules::kLastStaticInitializer) + "y"});
    SCENARIO_CHECK(f, cls->GetDataMembers()->size() == 2);
  });
  EXPECT_NE(text.find("short x;"), std::string::npos) << text;
  EXPECT_NE(text.find("Class0()"), std::string::npos) << text;
  EXPECT_NE(text.find("y = 2;"), std::string::npos) << text;
  EXPECT_EQ(text.find("setUp"), std::string::npos) << text;
}

// A data member whose setter the class has is not made final: the setter assigns it.
TEST(DeclarationRulesTest, ADataMemberWithASetterIsNotMadeFinal) {
  if (std::system("javac -version >/dev/null 2>&1") != 0) GTEST_SKIP() << "javac not available";
  const std::string text = RunOnClass0("finalsetter", [](TSlate& slate, CClass* cls, Failures& f) {
    std::vector<std::string> answers;
    OnMembers(slate, cls, f, [&](TFeatureDialog& d) {
      g_boxes->Script(MbAnswer::Yes);  // the getter and setter
      answers.push_back(Through<DataDialog>(d, TFeatureDialog::kIdNewData, DataFields("int", "a$b", "0", false, false)));
      SelectMember(d, MemberListSide::DataMembers, "a$b");
      answers.push_back(Through<DataDialog>(d, TFeatureDialog::kIdDataProperties,
                                            [](DataDialog& dd) { Tick(&dd, DataDialog::kIdFinal, true); }));
    });
    Check(f, answers, {"closed", std::string(JavaRules::kFinalFieldSetter) + "setA$b"});
    SCENARIO_CHECK(f, cls->GetMethods()->size() == 2);
  });
  const std::size_t field = text.find("int a$b = 0;");
  ASSERT_NE(field, std::string::npos) << text;
  EXPECT_EQ(text.substr(text.rfind('\n', field), field - text.rfind('\n', field)).find("final"), std::string::npos)
      << text;
}

// A method made native keeps no body behind its ";" (a body its developer wrote keeps the dialog
// open), and one no longer native gets a body that returns its result again.
TEST(DeclarationRulesTest, AMethodsBodyFollowsItsNativeFlag) {
  if (std::system("javac -version >/dev/null 2>&1") != 0) GTEST_SKIP() << "javac not available";
  const std::string text = RunOnClass0("native", [](TSlate& slate, CClass* cls, Failures& f) {
    std::vector<std::string> answers;
    OnMembers(slate, cls, f, [&](TFeatureDialog& d) {
      using F = TFeatureDialog;
      for (const char* name : {"count", "size", "total"})
        answers.push_back(Through<MethodDialog>(d, F::kIdNewMethod, MethodFields("int", name)));
      for (Function* m : *cls->GetMethods())
        if (std::string(m->GetName()) == "total") MethodPE::Create(m)->EditBody(&d, "{\n    return 7;\n}");
      for (const char* name : {"count", "size", "total"}) {
        SelectMember(d, MemberListSide::Methods, name);
        answers.push_back(Through<MethodDialog>(d, F::kIdMethodProperties, Native(true)));
      }
      SelectMember(d, MemberListSide::Methods, "count");
      answers.push_back(Through<MethodDialog>(d, F::kIdMethodProperties, Native(false)));
    });
    Check(f, answers, {"closed", "closed", "closed", "closed", "closed", kNativeLosesBody, "closed"});
  });
  EXPECT_NE(text.find("native int size();"), std::string::npos) << text;
  EXPECT_NE(text.find("return 7;"), std::string::npos) << text;
  EXPECT_NE(text.find("public int count()"), std::string::npos) << text;
}

// Methods typed with a class of another package, added and changed in the members dialog:
// the file has the import when the dialog closes, with no regeneration asked for.
TEST(DeclarationRulesTest, AMethodsTypesAreImportedWhenTheMembersDialogCloses) {
  if (std::system("javac -version >/dev/null 2>&1") != 0) GTEST_SKIP() << "javac not available";
  const std::string text = RunOnClass0(
      "methodimports",
      [](TSlate& slate, CClass* cls, Failures& f) {
        std::vector<std::string> answers;
        OnMembers(slate, cls, f, [&](TFeatureDialog& d) {
          using F = TFeatureDialog;
          answers.push_back(Through<MethodDialog>(d, F::kIdNewMethod, MethodFields("Class1", "next")));
          answers.push_back(Through<MethodDialog>(d, F::kIdNewMethod, MethodFields("int", "size")));
          SelectMember(d, MemberListSide::Methods, "size");
          answers.push_back(Through<MethodDialog>(d, F::kIdMethodProperties, [](MethodDialog& m) {
            SetFieldText(&m, MethodDialog::kIdParameters, "java.util.List<Class1> items");
          }));
        });
        Check(f, answers, {"closed", "closed", "closed"});
      },
      true);
  EXPECT_NE(text.find("import org.lend.Class1;"), std::string::npos) << text;
}

// Class0's data member and method are typed with Class1; Class1 then moves to another package in
// its class dialog: Class0's file imports it from there.
TEST(DeclarationRulesTest, AnImportFollowsAClassMovedToAnotherPackage) {
  if (std::system("javac -version >/dev/null 2>&1") != 0) GTEST_SKIP() << "javac not available";
  const std::string text = RunOnClass0(
      "moveimport",
      [](TSlate& slate, CClass* cls, Failures& f) {
        std::vector<std::string> answers;
        OnMembers(slate, cls, f, [&](TFeatureDialog& d) {
          using F = TFeatureDialog;
          answers.push_back(Through<DataDialog>(d, F::kIdNewData, DataFields("Class1", "next", "", false, false)));
          answers.push_back(Through<MethodDialog>(d, F::kIdNewMethod, MethodFields("Class1", "first")));
        });
        Check(f, answers, {"closed", "closed"});
        CClass* moved = slate.FindClassIcon("Class1");
        SCENARIO_CHECK(f, moved != nullptr);
        if (moved == nullptr) return;
        auto* frame = dynamic_cast<ToodFrame*>(wxGetTopLevelParent(&slate));
        SCENARIO_CHECK(f, frame != nullptr);
        if (frame == nullptr) return;
        const std::vector<std::string> outcome =
            TryClassDialog(*frame, *g_boxes, *moved, 1, [](wxDialog* dialog, std::size_t) {
              SetFieldText(dialog, ClassDialog::kIdPackage, "org.shop");
            });
        SCENARIO_CHECK(f, outcome == std::vector<std::string>{"closed"});
        if (outcome != std::vector<std::string>{"closed"})
          for (const std::string& o : outcome) f.push_back("class dialog: " + o);
        SCENARIO_CHECK(f, PathToPackage(moved->GetPackage()) == "org.shop");
      },
      true, "org/shop/Class1.java");
  EXPECT_NE(text.find("import org.shop.Class1;"), std::string::npos) << text;
}

TEST(DeclarationRulesTest, AFinalDataMemberGivenAccessorsGetsItsGetterOnly) {
  if (std::system("javac -version >/dev/null 2>&1") != 0) GTEST_SKIP() << "javac not available";
  const std::string text = RunOnClass0("finalaccess", [](TSlate& slate, CClass* cls, Failures& f) {
    WhenShown data([&] {
      auto* dialog = ShownDialog<DataDialog>();
      if (dialog == nullptr) return false;
      SetFieldText(dialog, DataDialog::kIdType, "int");
      SetFieldText(dialog, DataDialog::kIdName, "limit");
      SetFieldText(dialog, DataDialog::kIdInitialValue, "5");
      Tick(dialog, DataDialog::kIdFinal, true);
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
    SCENARIO_CHECK(f, cls->HandleCommand(&slate, CClass::kCmClassMembers));
    SCENARIO_CHECK(f, members.Done() && data.Done());
    SCENARIO_CHECK(f, cls->GetDataMembers()->size() == 1);
    SCENARIO_CHECK(f, cls->GetMethods()->size() == 1);
  });
  EXPECT_NE(text.find("final int limit = 5;"), std::string::npos) << text;
  EXPECT_NE(text.find("getLimit()"), std::string::npos) << text;
  EXPECT_EQ(text.find("setLimit("), std::string::npos) << text;
}

// A method's Exceptions field holding what Java cannot throw (a primitive, an array, a
// parameterized type) keeps the method dialog open with the rule; class names are taken, and the
// file compiles.
TEST(DeclarationRulesTest, AMethodThrowsOnlyClassNames) {
  if (std::system("javac -version >/dev/null 2>&1") != 0) GTEST_SKIP() << "javac not available";
  const std::string text = RunOnClass0("throws", [](TSlate& slate, CClass* cls, Failures& f) {
    std::vector<std::string> answers;
    WhenShown method([&] {
      auto* dialog = ShownDialog<MethodDialog>();
      if (dialog == nullptr) return false;
      SetFieldText(dialog, MethodDialog::kIdName, "load");
      for (const char* thrown : {"int", "java.io.IOException[]", "java.util.List<String>", "Exception,",
                                 "java.io.IOException, IllegalStateException"}) {
        SetFieldText(dialog, MethodDialog::kIdExceptions, thrown);
        const std::size_t before = g_boxes->Count();
        Press(dialog, kIdOk);
        if (!dialog->IsModal()) {
          answers.push_back("closed");
          return true;
        }
        answers.push_back(g_boxes->Count() > before ? g_boxes->Last().text : "no message");
      }
      Press(dialog, kIdCancel);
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
    SCENARIO_CHECK(f, cls->HandleCommand(&slate, CClass::kCmClassMembers));
    SCENARIO_CHECK(f, members.Done() && kind.Done() && method.Done());
    std::vector<std::string> expected(4, JavaRules::kExceptionsNotJava);
    expected.push_back("closed");
    SCENARIO_CHECK(f, answers == expected);
    if (answers != expected)
      for (const std::string& a : answers) f.push_back(a);
  });
  EXPECT_NE(text.find("throws java.io.IOException, IllegalStateException"), std::string::npos) << text;
}

// A method and the method of the same signature in a class it extends agree as Java wants: an
// accessor that would return another type than the one it overrides is not made (its data member
// is), the method dialog stays open on such a method, and an Extends link drawn with the mouse
// between two classes whose getters return different types is refused. The files compile.
TEST(DeclarationRulesTest, AMethodAgreesWithTheMethodItOverrides) {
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
        ToodFrame* frame = &RaisedFrame(app);
        TSlate* slate = frame->GetSlate();
        CClass* c[3] = {slate->FindClassIcon("Class0"), slate->FindClassIcon("Class1"), slate->FindClassIcon("Class2")};
        SCENARIO_CHECK(f, c[0] && c[1] && c[2]);
        if (!c[0] || !c[1] || !c[2]) return;
        for (int i = 0; i < 3; ++i) {
          std::unique_ptr<ClassPE>(ClassPE::Create(c[i]))->CreateFile();
          SCENARIO_CHECK(f, std::unique_ptr<ClassPE>(ClassPE::Create(c[i]))->GetFilePath() == paths[i]);
        }
        RemoveNewDiagramHint(*slate);
        PumpPointerEvents(200);
        RealPointer mouse;
        // The icons grow with their members and overlap: a point of class i that no other covers.
        auto clear = [&](int i, int dy) {
          const Rect own = c[i]->RectValue();
          int32_t x = own.left + 10;
          for (bool covered = true; covered && x < own.right - 10; x += covered ? 10 : 0) {
            covered = false;
            for (int k = 0; k < 3; ++k)
              covered = covered || (k != i && x >= c[k]->RectValue().left && x <= c[k]->RectValue().right);
          }
          const Point d = slate->ToDevice(Point{x, own.top + dy});
          return wxPoint(d.x, d.y);
        };
        auto extend = [&](int sub, int base) {
          g_boxes->Clear();
          WhenShown answer([&] { return ChooseRelationshipEntry(mouse, "Extends"); });
          mouse.Drag(slate, clear(sub, 8), clear(base, 60));
          SCENARIO_CHECK(f, answer.Done());
          PumpPointerEvents(200);
        };
        using F = TFeatureDialog;
        const std::string returnRule = JavaRules::kOverrideReturnType;

        // Class0 extends Class2.
        extend(0, 2);
        SCENARIO_CHECK(f, c[0]->GetBaseClasses() == std::vector<CClass*>{c[2]});

        // Class2's getName returns Class2; Class0's would return double: only its setter, which
        // takes another parameter type, is made, beside the data member.
        std::vector<std::string> answers;
        OnMembers(*slate, c[2], f, [&](F& d) { answers = NewDataWithAccessors(d, "Class2", "name"); });
        Check(f, answers, {"closed"});
        OnMembers(*slate, c[0], f, [&](F& d) { answers = NewDataWithAccessors(d, "double", "name"); });
        Check(f, answers, {"closed", returnRule + ": Class0.getName() and Class2.getName()"});
        SCENARIO_CHECK(f, c[0]->GetDataMembers()->size() == 1);
        SCENARIO_CHECK(f, MethodNames(*c[0]) == std::vector<std::string>{"setName"});

        // The method dialog keeps such a method out, from below and above, and stays open.
        answers.clear();
        OnMembers(*slate, c[0], f, [&](F& d) {
          answers.push_back(Through<MethodDialog>(d, F::kIdNewMethod, MethodFields("Class2", "getName", "", true)));
          answers.push_back(Through<MethodDialog>(d, F::kIdNewMethod, MethodFields("Class0", "getName", "", false)));
        });
        OnMembers(*slate, c[2], f, [&](F& d) {
          answers.push_back(Through<MethodDialog>(d, F::kIdNewMethod, MethodFields("void", "setName", "double value", true)));
          answers.push_back(Through<MethodDialog>(d, F::kIdNewMethod, MethodFields("int", "setName", "", false)));
        });
        Check(f, answers,
              {std::string(JavaRules::kOverrideStatic) + ": Class0.getName() and Class2.getName()",
               "closed",  // a subclass of Class2
               std::string(JavaRules::kOverrideStatic) + ": Class0.setName(double) and Class2.setName(double)",
               "closed"});  // no parameter: not Class0's setName(double)
        SCENARIO_CHECK(f, MethodNames(*c[0]) == (std::vector<std::string>{"setName", "getName"}));

        // Class1's getName returns int: Class2 may not extend it, and no link is made.
        OnMembers(*slate, c[1], f, [&](F& d) { answers = NewDataWithAccessors(d, "int", "name"); });
        Check(f, answers, {"closed"});
        extend(2, 1);
        answers.clear();
        for (const MessageBoxRequest& box : g_boxes->Boxes()) answers.push_back(box.text);
        Check(f, answers, {returnRule + ": Class2.getName() and Class1.getName()"});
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

// Two methods of one name whose parameters differ only in their names, final or annotations are
// one signature to javac: the second is not added, new or edited into it.
TEST(DeclarationRulesTest, AMethodOfAnotherMethodsSignatureIsRefused) {
  if (std::system("javac -version >/dev/null 2>&1") != 0) GTEST_SKIP() << "javac not available";
  const std::string text = RunOnClass0("signature", [](TSlate& slate, CClass* cls, Failures& f) {
    std::vector<std::string> said;
    OnMembers(slate, cls, f, [&](TFeatureDialog& d) {
      using F = TFeatureDialog;
      Through<MethodDialog>(d, F::kIdNewMethod, MethodFields("double", "rate", "final int n", false));
      for (const char* parameters : {"int a", "@Deprecated int count", "long n"}) {
        g_boxes->Clear();
        Through<MethodDialog>(d, F::kIdNewMethod, MethodFields("int", "rate", parameters, false));
        said.push_back(g_boxes->Count() > 0 ? g_boxes->Last().text : "added");
      }
      SelectMember(d, MemberListSide::Methods, "rate", "long n");
      g_boxes->Clear();
      Through<MethodDialog>(d, F::kIdMethodProperties, [](MethodDialog& m) {
        SetFieldText(&m, MethodDialog::kIdParameters, "final int other");
      });
      said.push_back(g_boxes->Count() > 0 ? g_boxes->Last().text : "changed");
    });
    const std::string duplicate = "Duplicate function signatures not allowed";
    Check(f, said, {duplicate, duplicate, "added", duplicate});
    SCENARIO_CHECK(f, cls->GetMethods()->size() == 2);
  });
  EXPECT_NE(text.find("rate(final int n)"), std::string::npos) << text;
  EXPECT_NE(text.find("rate(long n)"), std::string::npos) << text;
}

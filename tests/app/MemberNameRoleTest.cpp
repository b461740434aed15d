// Members given in the program's own members dialog and its data-member and method dialogs: a
// data member may not take the name of a field the class's file declares already (an association
// role or another data member), and a method whose return type is changed later gets the body of
// its new type while its body is still the one the program wrote; a method's modifiers, parameters
// and return type follow Java's rules for it in its class. The files compile.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include <wx/choicdlg.h>
#include <wx/timer.h>

#include "AppHarness.h"
#include "app/TSplash.h"
#include "app/ToodApp.h"
#include "app/ToodFrame.h"
#include "app/dialogs/DialogBases.h"
#include "app/dialogs/MemberPropertiesDialogs.h"
#include "app/dialogs/MembersDialog.h"
#include "app/dialogs/model/MemberPropertiesModel.h"
#include "app/slate/TSlate.h"
#include "codegen/java/JavaTestSupport.h"
#include "codegen/java/MemberClipboard.h"
#include "model/classmodel/CClass.h"
#include "model/classmodel/CardinalityAnchor.h"
#include "model/classmodel/Data.h"
#include "model/classmodel/Function.h"
#include "model/classmodel/JavaRules.h"
#include "model/classmodel/Relationship.h"
#include "model/util/Geometry.h"
#include "platform/MessageBox.h"
#include "support/ProjectFixture.h"

namespace {

MessageBoxRecorder* g_boxes = nullptr;
void InstallRecorder() { g_boxes = new MessageBoxRecorder; }

std::string PathOf(CClass* c) { return std::unique_ptr<ClassPE>(ClassPE::Create(c))->GetFilePath(); }

// The row of the member of that name in its list (the class's own list), -1 for none.
template <class List>
int RowOf(const List* list, const std::string& name) {
  for (std::size_t i = 0; list != nullptr && i < list->size(); ++i)
    if ((*list)[i] != nullptr && name == (*list)[i]->GetName()) return static_cast<int>(i);
  return -1;
}

// Tries the names in turn until the dialog closes; the answers in order. A dialog that never
// closes is cancelled.
std::vector<std::string> AttemptNames(wxDialog* dialog, int id, const std::vector<std::string>& names) {
  std::vector<std::string> answers;
  for (const std::string& name : names) {
    answers.push_back(TryConfirm(*g_boxes, dialog, id, name));
    if (answers.back() == "closed") return answers;
  }
  Press(dialog, kIdCancel);
  return answers;
}

int Occurrences(const std::string& text, const std::string& part) {
  int n = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

// Runs body in the program on a fixture diagram of two classes, Class0 and Class1, whose files are
// written first, with the members dialog of Class0 open; dir is the test's folder.
void RunInMembersDialog(const std::string& name,
                        const std::function<void(TSlate&, CClass&, CClass&, Failures&)>& before,
                        const std::function<void(TFeatureDialog&, CClass&, Failures&)>& inDialog,
                        const std::function<void(CClass&, CClass&, Failures&)>& after, const std::string& dir) {
  const std::string config = dir + "/config";
  const std::string diagram = name + ".qdm";
  const std::string project = BuildFixtureProject(dir + "/work", config, {{diagram, name, 2, 30, 30}}, diagram);
  ScenarioResult r = RunAppScenario(
      {project}, config,
      [&](ToodApp& app, Failures& f) {
        TSlate* slate = app.GetFrame()->GetSlate();
        if (TSplash* splash = GetCurrentSplash()) splash->CloseSplash();
        CClass* first = slate->FindClassIcon("Class0");
        CClass* second = slate->FindClassIcon("Class1");
        SCENARIO_CHECK(f, first != nullptr && second != nullptr);
        if (!first || !second) return;
        for (CClass* c : {first, second}) std::unique_ptr<ClassPE>(ClassPE::Create(c))->CreateFile();
        before(*slate, *first, *second, f);
        WhenShown members([&] {
          auto* dialog = ShownDialog<TFeatureDialog>();
          if (dialog == nullptr) return false;
          inDialog(*dialog, *first, f);
          Press(dialog, kIdOk);
          return true;
        });
        SCENARIO_CHECK(f, first->HandleCommand(slate, CClass::kCmClassMembers));
        SCENARIO_CHECK(f, members.Done());
        after(*first, *second, f);
        ResetMemberClipboards();
      },
      InstallRecorder, 90);
  EXPECT_TRUE(r.finished);
  EXPECT_EQ(r.exitCode, 0) << r.failures;
  EXPECT_EQ(r.failures, "");
}

// Gives order the role lineItems of an association to item, and a data member total.
void AddRoleAndTotal(TSlate& slate, CClass& order, CClass& item, Failures& f) {
  const Point from = GetRectCentre(order.RectValue()), to = GetRectCentre(item.RectValue());
  LinkChain drawn(&slate, &order, from.x, from.y);
  drawn.SetPoint(1, to);
  AssociationChain* assoc = AssociationChain::Make(&slate, drawn, &item, 2, false).release();
  SCENARIO_CHECK(f, assoc != nullptr);
  if (!assoc) return;
  slate.AddIcon(assoc);
  assoc->GetAnchor(1)->SetRoleName("lineItems");
  order.AddDataMember(new Data(&order, "int", "total", "", false, false, kAccessPrivate, "0"));
  std::unique_ptr<ClassPE>(ClassPE::Create(&order))->RegenerateFile();
  SCENARIO_CHECK(f, Occurrences(FileBytes(PathOf(&order)), " lineItems;") == 1);
}

}  // namespace

// Class0 holds the role lineItems of its association to Class1 and a data member total: a new
// data member and a renamed one may take neither name, and the dialog says why and stays open.
TEST(MemberNameRoleTest, ADataMemberTakesNoNameTheClassAlreadyDeclares) {
  if (std::system("javac -version >/dev/null 2>&1") != 0) GTEST_SKIP() << "javac not available";
  const std::string dir = MakeTestDirectory("memberrole");
  const std::string role =
      "The class Class0 already has an association role of this name: please give the data member a name of its own";
  std::vector<std::string> added, renamed;
  RunInMembersDialog(
      "memberrole", AddRoleAndTotal,
      [&](TFeatureDialog& members, CClass& cls, Failures& f) {
        WhenShown newData([&] {
          auto* dialog = ShownDialog<DataDialog>();
          if (dialog == nullptr) return false;
          SetFieldText(dialog, DataDialog::kIdType, "int");
          g_boxes->Script(MbAnswer::No);  // no getter and setter for the member that is taken
          added = AttemptNames(dialog, DataDialog::kIdName, {"lineItems", "count"});
          return true;
        });
        Press(&members, TFeatureDialog::kIdNewData);
        WhenShown rename([&] {
          auto* dialog = ShownDialog<DataDialog>();
          if (dialog == nullptr) return false;
          // The member's own name stands; the others are taken.
          renamed = AttemptNames(dialog, DataDialog::kIdName, {"lineItems", "total", "count"});
          return true;
        });
        members.GetModel().Select(MemberListSide::DataMembers, RowOf(cls.GetDataMembers(), "count"));
        Press(&members, TFeatureDialog::kIdDataProperties);
        SCENARIO_CHECK(f, newData.Done() && rename.Done());
      },
      [&](CClass& order, CClass& item, Failures& f) {
        SCENARIO_CHECK(f, (added == std::vector<std::string>{role, "closed"}));
        SCENARIO_CHECK(f, (renamed == std::vector<std::string>{role, "No duplicate data members", "closed"}));
        SCENARIO_CHECK(f, order.GetDataMembers()->size() == 2);
        const std::string text = FileBytes(PathOf(&order));
        SCENARIO_CHECK(f, text.find("int count;") != std::string::npos);
        SCENARIO_CHECK(f, Occurrences(text, " lineItems;") == 1);
        SCENARIO_CHECK(f, Occurrences(text, " total = 0;") == 1);
        std::filesystem::create_directories(dir + "/classes");
        SCENARIO_CHECK(f, Javac({PathOf(&order), PathOf(&item)}, dir + "/classes") == 0);
        if (!f.empty()) f.push_back(text);
      },
      dir);
  std::filesystem::remove_all(dir);
}

// Methods made with the dialogs and given another return type later: a body the program wrote
// (empty, or the default return of the former type) becomes the one of the new type; a body the
// developer wrote in the file stays as it is.
TEST(MemberNameRoleTest, AMethodsWrittenBodyFollowsItsNewReturnType) {
  if (std::system("javac -version >/dev/null 2>&1") != 0) GTEST_SKIP() << "javac not available";
  const std::string dir = MakeTestDirectory("methodtype");
  struct Case {
    const char* name;
    const char* type;
    const char* written;  // the body the developer writes into the file, or null
    const char* later;
    const char* result;  // the method's text afterwards
  };
  const Case cases[] = {
      {"area", "void", nullptr, "int", "int area() {\r\n  return 0;\r\n}"},
      {"count", "int", nullptr, "void", "void count() {\r\n}"},
      {"label", "String", nullptr, "boolean", "boolean label() {\r\n  return false;\r\n}"},
      {"width", "long", nullptr, "java.util.List<String>", "java.util.List<String> width() {\r\n  return null;\r\n}"},
      {"side", "void", "{\r\n  throw new IllegalStateException(\"unset\");\r\n}", "int",
       "int side() {\r\n  throw new IllegalStateException(\"unset\");\r\n}"},
      {"size", "int", "{\r\n  return 7;\r\n}", "long", "long size() {\r\n  return 7;\r\n}"},
  };
  RunInMembersDialog(
      "methodtype", [](TSlate&, CClass&, CClass&, Failures&) {},
      [&](TFeatureDialog& members, CClass& cls, Failures& f) {
        for (const Case& c : cases) {
          WhenShown kind([&] {
            auto* dialog = ShownDialog<wxSingleChoiceDialog>();
            if (dialog == nullptr) return false;
            Press(dialog, wxID_OK);  // "General"
            return true;
          });
          std::string made, changed;
          WhenShown create([&] {
            auto* dialog = ShownDialog<MethodDialog>();
            if (dialog == nullptr) return false;
            SetFieldText(dialog, MethodDialog::kIdType, c.type);
            made = TryConfirm(*g_boxes, dialog, MethodDialog::kIdName, c.name);
            return true;
          });
          Press(&members, TFeatureDialog::kIdNewMethod);
          SCENARIO_CHECK(f, kind.Done() && create.Done() && made == "closed");
          const std::string path = PathOf(&cls);
          if (c.written != nullptr) {
            // The developer replaces the body the program wrote.
            std::string text = FileBytes(path);
            const std::size_t open = text.find(std::string(c.name) + "() {");
            const std::size_t close = text.find('}', open);
            SCENARIO_CHECK(f, open != std::string::npos && close != std::string::npos);
            if (open == std::string::npos || close == std::string::npos) continue;
            const std::size_t brace = text.find('{', open);
            text.replace(brace, close + 1 - brace, c.written);
            WriteBytes(path, text);
          }
          const int row = RowOf(cls.GetMethods(), c.name);
          SCENARIO_CHECK(f, row >= 0);
          WhenShown retype([&] {
            auto* dialog = ShownDialog<MethodDialog>();
            if (dialog == nullptr) return false;
            changed = TryConfirm(*g_boxes, dialog, MethodDialog::kIdType, c.later);
            return true;
          });
          members.GetModel().Select(MemberListSide::Methods, row);
          Press(&members, TFeatureDialog::kIdMethodProperties);
          SCENARIO_CHECK(f, retype.Done() && changed == "closed");
        }
      },
      [&](CClass& cls, CClass&, Failures& f) {
        const std::string text = FileBytes(PathOf(&cls));
        for (const Case& c : cases)
          if (text.find(c.result) == std::string::npos) f.push_back(std::string("not found: ") + c.result);
        std::filesystem::create_directories(dir + "/classes");
        SCENARIO_CHECK(f, Javac({PathOf(&cls)}, dir + "/classes") == 0);
        if (!f.empty()) f.push_back(text);
      },
      dir);
  std::filesystem::remove_all(dir);
}

// The member clipboard is a file outside the program: a data member pasted from it into Class0
// (which holds the role lineItems and the data member total) must make a field Java takes, or it
// is refused with the data-member dialog's own message and never reaches the file.
TEST(MemberNameRoleTest, APastedDataMemberTakesNoNameJavaRefuses) {
  if (std::system("javac -version >/dev/null 2>&1") != 0) GTEST_SKIP() << "javac not available";
  const std::string dir = MakeTestDirectory("pasterole");
  struct Case {
    const char* name;
    const char* type;
    std::string said;  // the refusal, empty when the member joins the class
  };
  const Case cases[] = {
      {"lineItems", "int",
       "The class Class0 already has an association role of this name: please give the data member a name of its "
       "own"},
      {"2nd", "int", MemberPropertiesModel::kNameNotJava},
      {"class", "int", MemberPropertiesModel::kNameNotJava},
      {"a b", "int", MemberPropertiesModel::kNameNotJava},
      {"", "int", MemberPropertiesModel::kNameNotJava},
      {"note", "void", MemberPropertiesModel::kDataTypeMissing},
      {"total", "int", "No duplicate data members"},
      {"count", "int", ""},
  };
  std::vector<std::string> said;
  RunInMembersDialog(
      "pasterole", AddRoleAndTotal,
      [&](TFeatureDialog& members, CClass& cls, Failures& f) {
        for (const Case& c : cases) {
          Data carried(&cls, c.type, c.name, "", false, false, kAccessPrivate, "");
          SCENARIO_CHECK(f, WriteMemberClipboard(MemberClipboardKind::DataMembers, {&carried}));
          g_boxes->Clear();
          g_boxes->Script(MbAnswer::No);  // no getter and setter for a member that joins
          Press(&members, TFeatureDialog::kIdPasteData);
          // A member that joins is asked about its accessors; a refused one only says why.
          std::string text = "no message";
          for (const MessageBoxRequest& box : g_boxes->Boxes())
            if (box.caption != "Automatic getter/setter creation") text = box.text;
          said.push_back(c.said.empty() && text == "no message" ? "" : text);
          g_boxes->Clear();
        }
      },
      [&](CClass& order, CClass& item, Failures& f) {
        for (std::size_t i = 0; i < std::size(cases); ++i)
          if (i >= said.size() || said[i] != cases[i].said)
            f.push_back(std::string("pasting '") + cases[i].name + "' said: " + (i < said.size() ? said[i] : "-"));
        SCENARIO_CHECK(f, order.GetDataMembers()->size() == 2);
        SCENARIO_CHECK(f, RowOf(order.GetDataMembers(), "count") >= 0);
        const std::string text = FileBytes(PathOf(&order));
        SCENARIO_CHECK(f, Occurrences(text, " lineItems;") == 1);
        SCENARIO_CHECK(f, Occurrences(text, " count;") == 1);
        std::filesystem::create_directories(dir + "/classes");
        SCENARIO_CHECK(f, Javac({PathOf(&order), PathOf(&item)}, dir + "/classes") == 0);
        if (!f.empty()) f.push_back(text);
      },
      dir);
  std::filesystem::remove_all(dir);
}

// A method of an interface ticked static in the method dialog: Java takes it only with a body, so
// it is written public static with one, not abstract. The file compiles.
TEST(MemberNameRoleTest, AStaticMethodOfAnInterfaceGetsABody) {
  if (std::system("javac -version >/dev/null 2>&1") != 0) GTEST_SKIP() << "javac not available";
  const std::string dir = MakeTestDirectory("staticiface");
  std::string made;
  RunInMembersDialog(
      "staticiface",
      [](TSlate& slate, CClass& shape, CClass&, Failures& f) {
        shape.HandleCommand(&slate, CClass::kCmConvertToInterface);
        SCENARIO_CHECK(f, shape.IsInterface());
      },
      [&](TFeatureDialog& members, CClass&, Failures& f) {
        WhenShown create([&] {
          auto* dialog = ShownDialog<MethodDialog>();
          if (dialog == nullptr) return false;
          SetFieldText(dialog, MethodDialog::kIdType, "int");
          SetCheck(dialog, MethodDialog::kIdStatic, true);
          made = TryConfirm(*g_boxes, dialog, MethodDialog::kIdName, "count");
          if (made != "closed") Press(dialog, kIdCancel);
          return true;
        });
        Press(&members, TFeatureDialog::kIdNewMethod);
        SCENARIO_CHECK(f, create.Done() && made == "closed");
      },
      [&](CClass& shape, CClass&, Failures& f) {
        const std::string text = FileBytes(PathOf(&shape));
        SCENARIO_CHECK(f, text.find("interface Class0") != std::string::npos);
        SCENARIO_CHECK(f, text.find("public static int count() {") != std::string::npos);
        SCENARIO_CHECK(f, text.find("abstract int count") == std::string::npos);
        std::filesystem::create_directories(dir + "/classes");
        SCENARIO_CHECK(f, Javac({PathOf(&shape)}, dir + "/classes") == 0);
        if (!f.empty()) f.push_back(text);
      },
      dir);
  std::filesystem::remove_all(dir);
}

// Parameters and a constructor's return type typed into the method dialog are read as javac reads
// them: a parameter with a sign no name takes, a default value, a keyword for a name or nothing
// after a comma, and a return type for a constructor, keep the dialog open with the rule; what
// Java takes is written and compiles.
TEST(MemberNameRoleTest, AMethodsParametersAndAConstructorsReturnTypeFollowJava) {
  if (std::system("javac -version >/dev/null 2>&1") != 0) GTEST_SKIP() << "javac not available";
  const std::string dir = MakeTestDirectory("parameters");
  const std::vector<std::string> parameters = {"double x\u2014y",
                                               "int a = 5, String s",
                                               "int class,",
                                               "int n,",
                                               "int x, int x",
                                               "int... xs, int n",
                                               "double x, java.util.List<String> names"};
  std::vector<std::string> methodAnswers, constructorAnswers;
  RunInMembersDialog(
      "parameters", [](TSlate&, CClass&, CClass&, Failures&) {},
      [&](TFeatureDialog& members, CClass&, Failures& f) {
        for (bool constructor : {false, true}) {
          WhenShown kind([&] { return AnswerMethodKind(constructor); });
          WhenShown create([&] {
            auto* dialog = ShownDialog<MethodDialog>();
            if (dialog == nullptr) return false;
            if (constructor) {
              constructorAnswers = AttemptNames(dialog, MethodDialog::kIdType, {"int", "<T>"});
            } else {
              SetFieldText(dialog, MethodDialog::kIdName, "area");
              SetFieldText(dialog, MethodDialog::kIdType, "double");
              methodAnswers = AttemptNames(dialog, MethodDialog::kIdParameters, parameters);
            }
            return true;
          });
          Press(&members, TFeatureDialog::kIdNewMethod);
          SCENARIO_CHECK(f, kind.Done() && create.Done());
        }
      },
      [&](CClass& cls, CClass&, Failures& f) {
        const std::string form = JavaRules::kParameterNotJava;
        const std::vector<std::string> expected = {form + "\"double x\u2014y\"",
                                                   form + "\"int a = 5\"",
                                                   form + "\"int class\"",
                                                   form + "\"\"",
                                                   std::string(JavaRules::kParameterTwice) + "x",
                                                   JavaRules::kParameterVarargs,
                                                   "closed"};
        SCENARIO_CHECK(f, methodAnswers == expected);
        SCENARIO_CHECK(f, (constructorAnswers == std::vector<std::string>{JavaRules::kConstructorType, "closed"}));
        const std::string text = FileBytes(PathOf(&cls));
        SCENARIO_CHECK(f, text.find("double area(double x, java.util.List<String> names) {") != std::string::npos);
        SCENARIO_CHECK(f, text.find("public <T> Class0() {") != std::string::npos);
        SCENARIO_CHECK(f, text.find("int Class0(") == std::string::npos);
        std::filesystem::create_directories(dir + "/classes");
        SCENARIO_CHECK(f, Javac({PathOf(&cls)}, dir + "/classes") == 0);
        if (!f.empty()) {
          for (const std::string& answer : methodAnswers) f.push_back("method: " + answer);
          for (const std::string& answer : constructorAnswers) f.push_back("constructor: " + answer);
          f.push_back(text);
        }
      },
      dir);
  std::filesystem::remove_all(dir);
}

// Methods pasted into an interface from the member clipboard (a file anyone may write): a static
// one keeps its body, an abstract one is public, and what Java refuses in an interface or in any
// class (a constructor, a synchronized method, a default value, an abstract static method) is
// refused with the rule and never reaches the file. The file compiles.
TEST(MemberNameRoleTest, AMethodPastedIntoAnInterfaceFollowsJava) {
  if (std::system("javac -version >/dev/null 2>&1") != 0) GTEST_SKIP() << "javac not available";
  const std::string dir = MakeTestDirectory("pastemethod");
  struct Case {
    const char* name;
    int32_t kind;
    bool isStatic;
    int modifierKind;
    uint16_t javaModifiers;
    const char* parameters;
    std::string said;  // the refusal, empty when the method joins
  };
  const Case cases[] = {
      {"twice", kKindMethod, true, kModifierNormal, 0, "int x", ""},
      {"size", kKindMethod, false, kModifierNormal, 0, "", ""},
      {"Class0", kKindConstructor, false, kModifierNormal, 0, "", JavaRules::kInterfaceConstructor},
      {"lock", kKindMethod, false, kModifierNormal, 1, "", JavaRules::kInterfaceMethod},
      {"scale", kKindMethod, false, kModifierAbstract, 0, "int a = 5",
       std::string(JavaRules::kParameterNotJava) + "\"int a = 5\""},
      {"goto", kKindMethod, false, kModifierAbstract, 0, "", JavaRules::kNameNotJava},
  };
  std::vector<std::string> said;
  RunInMembersDialog(
      "pastemethod",
      [](TSlate& slate, CClass& shape, CClass&, Failures& f) {
        shape.HandleCommand(&slate, CClass::kCmConvertToInterface);
        SCENARIO_CHECK(f, shape.IsInterface());
      },
      [&](TFeatureDialog& members, CClass&, Failures& f) {
        CClass carrier(nullptr, "Carrier", Rect{0, 0, 10, 10});
        for (const Case& c : cases) {
          Function carried(&carrier, c.kind == kKindConstructor ? "no type" : "int", c.name, c.parameters, "", c.kind,
                           c.isStatic, false, false, true, false, false, kAccessProtected, "");
          carried.SetModifierKind(c.modifierKind);
          carried.SetJavaModifiers(c.javaModifiers);
          SCENARIO_CHECK(f, WriteMemberClipboard(MemberClipboardKind::Methods, {&carried}));
          g_boxes->Clear();
          Press(&members, TFeatureDialog::kIdPasteMethods);
          said.push_back(g_boxes->Count() == 0 ? "" : g_boxes->Last().text);
        }
      },
      [&](CClass& shape, CClass&, Failures& f) {
        for (std::size_t i = 0; i < std::size(cases); ++i)
          if (i >= said.size() || said[i] != cases[i].said)
            f.push_back(std::string("pasting '") + cases[i].name + "' said: " + (i < said.size() ? said[i] : "-"));
        SCENARIO_CHECK(f, shape.GetMethods()->size() == 2);
        const std::string text = FileBytes(PathOf(&shape));
        SCENARIO_CHECK(f, text.find("public static int twice(int x)\r\n{") != std::string::npos);
        SCENARIO_CHECK(f, text.find("public abstract int size();") != std::string::npos);
        std::filesystem::create_directories(dir + "/classes");
        SCENARIO_CHECK(f, Javac({PathOf(&shape)}, dir + "/classes") == 0);
        if (!f.empty()) f.push_back(text);
      },
      dir);
  std::filesystem::remove_all(dir);
}

// A data member's type typed into its dialog is read as javac reads it: a name after the type, a
// type argument list left open or a path keeps the dialog open with the rule. The file compiles.
TEST(MemberNameRoleTest, ADataMembersTypeIsReadAsJavaReadsIt) {
  if (std::system("javac -version >/dev/null 2>&1") != 0) GTEST_SKIP() << "javac not available";
  const std::string dir = MakeTestDirectory("datatype");
  std::vector<std::string> answers;
  RunInMembersDialog(
      "datatype", [](TSlate&, CClass&, CClass&, Failures&) {},
      [&](TFeatureDialog& members, CClass&, Failures& f) {
        WhenShown create([&] {
          auto* dialog = ShownDialog<DataDialog>();
          if (dialog == nullptr) return false;
          SetFieldText(dialog, DataDialog::kIdName, "names");
          g_boxes->Script(MbAnswer::No);  // no getter and setter
          answers = AttemptNames(dialog, DataDialog::kIdType,
                                 {"int x", "java.util.List<String", "C:\\users\\ada", "java.util.List<String>"});
          return true;
        });
        Press(&members, TFeatureDialog::kIdNewData);
        SCENARIO_CHECK(f, create.Done());
      },
      [&](CClass& cls, CClass&, Failures& f) {
        SCENARIO_CHECK(f, answers == (std::vector<std::string>{JavaRules::kTypeNotJava, JavaRules::kTypeNotJava,
                                                               JavaRules::kTypeNotJava, "closed"}));
        const std::string text = FileBytes(PathOf(&cls));
        SCENARIO_CHECK(f, text.find("java.util.List<String> names;") != std::string::npos);
        std::filesystem::create_directories(dir + "/classes");
        SCENARIO_CHECK(f, Javac({PathOf(&cls)}, dir + "/classes") == 0);
        if (!f.empty()) {
          for (const std::string& answer : answers) f.push_back("said: " + answer);
          f.push_back(text);
        }
      },
      dir);
  std::filesystem::remove_all(dir);
}

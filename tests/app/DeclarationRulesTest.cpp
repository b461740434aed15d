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
#include "app/dialogs/DialogBases.h"
#include "app/dialogs/MemberPropertiesDialogs.h"
#include "app/dialogs/MembersDialog.h"
#include "app/slate/TSlate.h"
#include "codegen/java/ClassPE.h"
#include "codegen/java/JavaTestSupport.h"
#include "model/classmodel/CClass.h"
#include "model/classmodel/JavaRules.h"
#include "platform/MessageBox.h"
#include "support/ProjectFixture.h"

namespace {

MessageBoxRecorder* g_boxes = nullptr;

// Runs body in the program on a project whose one diagram holds Class0 with its file written,
// then compiles that file. Answers the file's text, read from the disk (the scenario runs in a
// child process).
std::string RunOnClass0(const std::string& name, const std::function<void(TSlate&, CClass*, Failures&)>& body) {
  const std::string dir = MakeTestDirectory(name);
  const std::string config = dir + "/config";
  const std::string folder = dir + "/work";
  const std::string project = BuildFixtureProject(folder, config, {{"core.qdm", "Core", 1}}, "core.qdm");
  const std::string path = folder + "/fixture/Class0.java";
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
        body(*slate, cls, f);
      },
      [] { g_boxes = new MessageBoxRecorder; }, 90);
  ExpectPassed(r);
  const std::string text = ReadBytes(path);
  std::filesystem::create_directories(dir + "/classes");
  EXPECT_EQ(Javac({path}, dir + "/classes"), 0) << text;
  std::filesystem::remove_all(dir);
  return text;
}

}  // namespace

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

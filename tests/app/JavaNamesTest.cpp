// Names and packages typed into the program's own class and member dialogs, and packages read
// from a diagram file: what javac would refuse is refused in the dialog, which stays open, and
// every class file is written below the project's folder (unless an import chose a folder of its
// own) with a package line that names its directory. The files compile. The test owns every
// folder it looks at: the program's writes are recorded as it attempts them, and the place each
// class's file goes is asked of the program, never read off the state of the machine's root.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <mutex>

#include <wx/textctrl.h>
#include <wx/timer.h>

#include "AppHarness.h"
#include "app/TSplash.h"
#include "app/ToodApp.h"
#include "app/ToodFrame.h"
#include "app/dialogs/ClassDialogs.h"
#include "app/dialogs/DialogBases.h"
#include "app/dialogs/MemberPropertiesDialogs.h"
#include "app/dialogs/MembersDialog.h"
#include "app/menu/CommandIds.h"
#include "app/slate/TSlate.h"
#include "codegen/java/ClassPE.h"
#include "codegen/java/JavaTestSupport.h"
#include "codegen/java/MemberClipboard.h"
#include "model/classmodel/CClass.h"
#include "model/elements/IconManager.h"
#include "platform/AtomicFile.h"
#include "platform/MessageBox.h"
#include "support/ProjectFixture.h"

namespace {

MessageBoxRecorder* g_boxes = nullptr;
// Every file the program sets out to write, in the order it does.
std::mutex g_writesLock;
std::vector<std::string>* g_writes = nullptr;
void InstallRecorder() {
  g_boxes = new MessageBoxRecorder;
  g_writes = new std::vector<std::string>;
  SetWriteFailureForTests([](const std::string& target) {
    std::lock_guard<std::mutex> hold(g_writesLock);
    g_writes->push_back(target);
    return 0;
  });
}

bool IsWithin(const std::string& path, const std::string& folder) { return path.rfind(folder + "/", 0) == 0; }

void Type(wxWindow* dialog, int id, const std::string& text) {
  if (auto* edit = dynamic_cast<wxTextCtrl*>(dialog->FindWindow(id))) edit->SetValue(wxString::FromUTF8(text));
}

// Types text into field id and presses OK: the message shown when the dialog stayed open, else
// "closed".
std::string Attempt(wxDialog* dialog, int id, const std::string& text) {
  Type(dialog, id, text);
  const std::size_t before = g_boxes->Count();
  Press(dialog, kIdOk);
  if (!dialog->IsModal()) return "closed";
  return g_boxes->Count() > before ? g_boxes->Last().text : "no message";
}

const char* const kClassNameRule =
    "The class name must be a Java identifier: letters, digits, _ and $, not beginning with a digit and not a Java "
    "keyword";
const char* const kMemberNameRule =
    "The name must be a Java identifier: letters, digits, _ and $, not beginning with a digit and not a Java keyword";
const char* const kPackageRule =
    "The package must be a Java package name such as com.acme.clients: Java identifiers separated by points";
const char* const kJavaPackageRule =
    "The package must not be java or begin with java.: Java keeps those packages for its own classes";

}  // namespace

TEST(JavaNamesTest, TheDialogsRefuseWhatJavaRefusesAndEveryFileCompiles) {
  const std::string dir = MakeTestDirectory("javanames");
  const std::string config = dir + "/config";
  const std::string folder = dir + "/work";
  const std::string elsewhere = dir + "/elsewhere";
  // Packages as a hand-made or old diagram file holds them, and an import's destination folders
  // (outside the project, and below it).
  FixtureDiagram diagram{"names.qdm", "Names", 4};
  diagram.packages = {".x.y", "..\\..\\up", elsewhere, folder + "/com/acme"};
  const std::string project = BuildFixtureProject(folder, config, {diagram}, "names.qdm");
  ScenarioResult r = RunAppScenario(
      {project}, config,
      [&](ToodApp& app, Failures& f) {
        ToodFrame* frame = app.GetFrame();
        TSlate* slate = frame->GetSlate();
        if (TSplash* splash = GetCurrentSplash()) splash->CloseSplash();

        // A new class: names and packages javac refuses are refused, the dialog stays open.
        std::vector<std::string> answers;
        WhenShown classDialog([&] {
          auto* dialog = ShownDialog<ClassDialog>();
          if (dialog == nullptr) return false;
          // Besides keywords and ASCII signs: an em dash, a multiplication sign, a no-break space, a
          // superscript digit first, an invisible zero-width space.
          for (const char* name : {"class", "9Lives", "Foo-Bar", "record", "Foo\u2014Bar", "Foo\u00d7", "Foo\u00a0Bar",
                                   "\u00b2Square", "Zero\u200bWidth"}) {
            answers.push_back(Attempt(dialog, ClassDialog::kIdName, name));
            if (answers.back() == "closed") return true;
          }
          Type(dialog, ClassDialog::kIdName, "Lives");
          for (const char* package : {".x.y", "../up", "x..y", "x.a\u2014b", "java.lang", "java", "java.util.more"}) {
            answers.push_back(Attempt(dialog, ClassDialog::kIdPackage, package));
            if (answers.back() == "closed") return true;
          }
          answers.push_back(Attempt(dialog, ClassDialog::kIdPackage, "x.y"));
          return true;
        });
        wxCommandEvent newClass(wxEVT_MENU, cmd::NewClass);
        frame->GetEventHandler()->ProcessEvent(newClass);
        SCENARIO_CHECK(f, classDialog.Done());
        std::vector<std::string> expected(9, kClassNameRule);
        expected.insert(expected.end(), 4, kPackageRule);
        expected.insert(expected.end(), 3, kJavaPackageRule);
        expected.push_back("closed");
        SCENARIO_CHECK(f, answers == expected);
        CClass* lives = slate->FindClassIcon("Lives");
        SCENARIO_CHECK(f, lives != nullptr);
        if (lives == nullptr) return;

        // Its members: a data member without a name or with a keyword for one is refused, then
        // named; a method's name cleared is refused.
        std::vector<std::string> dataAnswers, methodAnswers;
        WhenShown dataDialog([&] {
          auto* dialog = ShownDialog<DataDialog>();
          if (dialog == nullptr) return false;
          for (const char* name : {"", "int", "a-b", "x\u2014y", "a\u200bb"}) {
            dataAnswers.push_back(Attempt(dialog, DataDialog::kIdName, name));
            if (dataAnswers.back() == "closed") return true;
          }
          Type(dialog, DataDialog::kIdType, "int");
          g_boxes->Script(MbAnswer::Yes);  // the getter and setter
          // Letters of other scripts stay allowed.
          dataAnswers.push_back(Attempt(dialog, DataDialog::kIdName, "gr\u00f6\u00dfe"));
          return true;
        });
        WhenShown methodDialog([&] {
          auto* dialog = ShownDialog<MethodDialog>();
          if (dialog == nullptr) return false;
          for (const char* name : {"", "return", "x\u00b2"}) {
            methodAnswers.push_back(Attempt(dialog, MethodDialog::kIdName, name));
            if (methodAnswers.back() == "closed") return true;
          }
          Press(dialog, kIdCancel);
          return true;
        });
        WhenShown members([&] {
          auto* dialog = ShownDialog<TFeatureDialog>();
          if (dialog == nullptr || ShownDialog<DataDialog>() != nullptr) return false;
          Press(dialog, TFeatureDialog::kIdNewData);
          dialog->GetModel().Select(MemberListSide::Methods, 0);
          Press(dialog, TFeatureDialog::kIdMethodProperties);
          Press(dialog, kIdOk);
          return true;
        });
        SCENARIO_CHECK(f, lives->HandleCommand(slate, CClass::kCmClassMembers));
        SCENARIO_CHECK(f, members.Done() && dataDialog.Done() && methodDialog.Done());
        SCENARIO_CHECK(
            f, (dataAnswers == std::vector<std::string>{"The data member must have a name", kMemberNameRule,
                                                        kMemberNameRule, kMemberNameRule, kMemberNameRule, "closed"}));
        SCENARIO_CHECK(f, (methodAnswers ==
                           std::vector<std::string>{"The method must have a name", kMemberNameRule, kMemberNameRule}));
        SCENARIO_CHECK(f, lives->GetMethods()->size() == 2);

        // The classes read from the file: their dialogs confirmed as they are write their files.
        for (const char* name : {"Class0", "Class1", "Class2", "Class3"}) {
          CClass* cls = slate->FindClassIcon(name);
          SCENARIO_CHECK(f, cls != nullptr);
          if (cls == nullptr) continue;
          GetSelection().ClearSelection();
          GetSelection().SetSelected(cls, true);
          std::string answer;
          WhenShown confirm([&] {
            auto* dialog = ShownDialog<ClassDialog>();
            if (dialog == nullptr) return false;
            answer = Attempt(dialog, ClassDialog::kIdName, name);
            return true;
          });
          wxCommandEvent details(wxEVT_MENU, cmd::ClassDetails);
          frame->GetEventHandler()->ProcessEvent(details);
          SCENARIO_CHECK(f, confirm.Done() && answer == "closed");
        }
        // Where the program puts each class's file: below the project's folder, the import's
        // folder outside it for the class that has one.
        for (const char* name : {"Lives", "Class0", "Class1", "Class2", "Class3"}) {
          CClass* cls = slate->FindClassIcon(name);
          if (cls == nullptr) continue;
          const std::string path = ClassPE::Create(cls)->GetFilePath();
          if (!IsWithin(path, std::string(name) == "Class2" ? elsewhere : folder))
            f.push_back(std::string(name) + "'s file goes to " + path);
        }
        // Nothing the program wrote lies outside the test's own folder.
        {
          std::lock_guard<std::mutex> hold(g_writesLock);
          SCENARIO_CHECK(f, !g_writes->empty());
          for (const std::string& target : *g_writes)
            if (!IsWithin(target, dir)) f.push_back("written outside the test's folder: " + target);
        }
        ResetMemberClipboards();
      },
      InstallRecorder, 90);
  EXPECT_TRUE(r.finished);
  EXPECT_EQ(r.exitCode, 0) << r.failures;
  EXPECT_EQ(r.failures, "");

  const std::string lives = folder + "/x/y/Lives.java";
  const std::string fromFile = folder + "/x/y/Class0.java";
  const std::string up = folder + "/up/Class1.java";
  for (const std::string& path : {lives, fromFile, up}) EXPECT_TRUE(std::filesystem::exists(path)) << path;
  EXPECT_NE(ReadBytes(lives).find("package x.y;"), std::string::npos);
  EXPECT_NE(ReadBytes(lives).find("int gr\u00f6\u00dfe;"), std::string::npos);
  EXPECT_NE(ReadBytes(fromFile).find("package x.y;"), std::string::npos);
  EXPECT_NE(ReadBytes(up).find("package up;"), std::string::npos);
  // The import's folder stays the class's folder; Java names it from the project's folder, and
  // one outside the project not at all.
  const std::string outside = elsewhere + "/Class2.java", below = folder + "/com/acme/Class3.java";
  EXPECT_TRUE(std::filesystem::exists(outside));
  EXPECT_EQ(ReadBytes(outside).find("package "), std::string::npos) << ReadBytes(outside);
  EXPECT_NE(ReadBytes(below).find("package com.acme;"), std::string::npos) << ReadBytes(below);
  std::filesystem::create_directories(dir + "/classes");
  EXPECT_EQ(Javac({lives, fromFile, up, below}, dir + "/classes"), 0);
  EXPECT_EQ(Javac({outside}, dir + "/classes"), 0);
  std::filesystem::remove_all(dir);
}

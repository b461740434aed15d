// Classes used across packages, as a user draws links and edits classes in the real program: a link
// that would make a class name one its package cannot see (a class of the default package, a class
// that is not public in another package) is refused with the rule and leaves nothing on the slate;
// the class dialog refuses an access or a package that would hide a class from one that names it.
// Deleting an association takes its role fields out of both files. The written Java compiles.
#include <gtest/gtest.h>

#include <algorithm>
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
#include "app/dialogs/model/DialogText.h"
#include "app/menu/CommandIds.h"
#include "app/slate/TSlate.h"
#include "codegen/java/ClassPE.h"
#include "codegen/java/ClassUses.h"
#include "codegen/java/JavaTestSupport.h"
#include "model/classmodel/CClass.h"
#include "model/classmodel/JavaRules.h"
#include "model/classmodel/LinkChain.h"
#include "model/classmodel/Relationship.h"
#include "model/elements/IconManager.h"
#include "platform/MessageBox.h"
#include "support/ProjectFixture.h"
#include "support/RealPointer.h"

namespace {

MessageBoxRecorder* g_boxes = nullptr;

std::string PathOf(CClass* c) { return std::unique_ptr<ClassPE>(ClassPE::Create(c))->GetFilePath(); }

// What a scenario is given: the frame, its slate, the fixture's classes with their files written,
// and a mouse that draws a link between two of them, answering the relationship dialog.
struct Desk {
  ToodFrame* frame;
  TSlate* slate;
  std::vector<CClass*> classes;
  std::function<void(int, int, const char*)> draw;
};

// Runs body on a one-diagram project of classes in the given packages (paths; "" the default
// package); then compiles every class's file together.
void RunOnClasses(const std::string& name, const std::vector<std::string>& packages,
                  const std::function<void(Desk&, Failures&)>& body) {
  if (std::system("javac -version >/dev/null 2>&1") != 0) GTEST_SKIP() << "javac not available";
  const std::string dir = MakeTestDirectory(name);
  const std::string config = dir + "/config";
  const int count = static_cast<int>(packages.size());
  const std::string project =
      BuildFixtureProject(dir + "/work", config, {{"vis.qdm", "Vis", count, 30, 30, packages}}, "vis.qdm");
  ScenarioResult r = RunAppScenario(
      {project}, config,
      [&](ToodApp& app, Failures& f) {
        Desk desk{app.GetFrame(), app.GetFrame()->GetSlate(), {}, {}};
        if (TSplash* splash = GetCurrentSplash()) splash->CloseSplash();
        desk.frame->Raise();
        PumpPointerEvents(300);
        for (int i = 0; i < count; ++i) {
          desk.classes.push_back(desk.slate->FindClassIcon("Class" + std::to_string(i)));
          SCENARIO_CHECK(f, desk.classes.back() != nullptr);
          if (desk.classes.back() == nullptr) return;
        }
        for (CClass* k : desk.classes) std::unique_ptr<ClassPE>(ClassPE::Create(k))->CreateFile();
        RemoveNewDiagramHint(*desk.slate);
        PumpPointerEvents(200);
        RealPointer mouse;
        desk.draw = [&](int from, int to, const char* entry) {
          auto device = [&](CClass* c, int dy) {
            const Point d = desk.slate->ToDevice(Point{c->RectValue().left + 100, c->RectValue().top + dy});
            return wxPoint(d.x, d.y);
          };
          WhenShown answer([&] { return ChooseRelationshipEntry(mouse, entry); });
          mouse.Drag(desk.slate, device(desk.classes[from], 8), device(desk.classes[to], 60));
          SCENARIO_CHECK(f, PumpUntil([&] { return answer.Done(); }));
          PumpPointerEvents(200);
        };
        body(desk, f);
        std::filesystem::create_directories(dir + "/classes");
        std::vector<std::string> files;
        for (CClass* k : desk.classes) files.push_back(PathOf(k));
        if (Javac(files, dir + "/classes") != 0)
          for (CClass* k : desk.classes) f.push_back("no longer compiles:\n" + FileBytes(PathOf(k)));
      },
      [] { g_boxes = new MessageBoxRecorder; }, 150);
  EXPECT_TRUE(r.finished);
  EXPECT_EQ(r.exitCode, 0) << r.failures;
  EXPECT_EQ(r.failures, "");
  std::filesystem::remove_all(dir);
}

long LinksOn(TSlate& slate) {
  return std::count_if(slate.GetIcons()->begin(), slate.GetIcons()->end(),
                       [](Icon* icon) { return dynamic_cast<LinkChain*>(icon) != nullptr; });
}

// Opens cls's members dialog, makes a new data member or (general) method, and types each text
// into its field in turn until the dialog closes (Cancel after the last). Answers each outcome.
std::vector<std::string> TypeIntoNewMember(Desk& desk, CClass* cls, bool method, int field,
                                           const std::vector<std::string>& typed, Failures& f) {
  std::vector<std::string> answers;
  WhenShown member([&] {
    wxDialog* dialog = method ? static_cast<wxDialog*>(ShownDialog<MethodDialog>())
                              : static_cast<wxDialog*>(ShownDialog<DataDialog>());
    if (dialog == nullptr) return false;
    SetFieldText(dialog, DataDialog::kIdName, method ? "make" : "part");
    for (const std::string& text : typed) {
      g_boxes->Script(MbAnswer::No);  // no getter and setter
      answers.push_back(TryConfirm(*g_boxes, dialog, field, text));
      if (answers.back() == "closed") return true;
    }
    Press(dialog, kIdCancel);
    return true;
  });
  // A new method asks its kind first: "General".
  WhenShown kind([&] { return !method || AnswerMethodKind(false); });
  WhenShown members([&] {
    auto* dialog = ShownDialog<TFeatureDialog>();
    if (dialog == nullptr || ShownDialog<DataDialog>() != nullptr || ShownDialog<MethodDialog>() != nullptr)
      return false;
    Press(dialog, method ? TFeatureDialog::kIdNewMethod : TFeatureDialog::kIdNewData);
    Press(dialog, kIdOk);
    return true;
  });
  SCENARIO_CHECK(f, cls->HandleCommand(desk.slate, CClass::kCmClassMembers));
  SCENARIO_CHECK(f, members.Done() && member.Done());
  return answers;
}

std::string Used(const char* rule, const char* user, const char* used) {
  return std::string(rule) + " (" + user + " uses " + used + ")";
}

}  // namespace

TEST(ClassVisibilityTest, ALinkToAClassTheOtherPackageCannotSeeIsRefused) {
  // Class1 has no package; Class3 is not public.
  RunOnClasses("vislinks", {"org/lend", "", "org/lend/model", "org/lend/model"}, [](Desk& desk, Failures& f) {
    desk.classes[3]->SetAccess(kAccessPackage);
    std::unique_ptr<ClassPE>(ClassPE::Create(desk.classes[3]))->RegenerateFile();
    struct Case {
      int from, to;
      const char* entry;
      std::string refusal;  // empty: the link is made
    };
    const Case cases[] = {
        {0, 1, "1 to m", Used(JavaRules::kUsesDefaultPackage, "Class0", "Class1")},
        {0, 1, "Extends", Used(JavaRules::kUsesDefaultPackage, "Class0", "Class1")},
        {0, 3, "1 to m", Used(JavaRules::kUsesHiddenClass, "Class0", "Class3")},
        {0, 3, "Extends", Used(JavaRules::kUsesHiddenClass, "Class0", "Class3")},
        {1, 0, "1 to m", ""},  // the default package sees public classes of any package
        {2, 3, "1 to m", ""},  // Class3's own package sees it
        {1, 2, "Extends", ""},
    };
    long made = 0;
    for (const Case& k : cases) {
      g_boxes->Clear();
      desk.draw(k.from, k.to, k.entry);
      if (k.refusal.empty()) ++made;
      const std::string said = g_boxes->Count() > 0 ? g_boxes->Last().text : std::string();
      if (LinksOn(*desk.slate) != made || said != k.refusal)
        f.push_back("Class" + std::to_string(k.from) + " " + k.entry + " Class" + std::to_string(k.to) + ": " +
                    std::to_string(LinksOn(*desk.slate)) + " links, said \"" + said + "\"");
    }
  });
}

TEST(ClassVisibilityTest, TheClassDialogKeepsAClassVisibleToTheClassesThatNameIt) {
  RunOnClasses("visdialog", {"org/lend", "org/lend/model"}, [](Desk& desk, Failures& f) {
    // Class0 holds a role of type Class1, so its file imports Class1.
    desk.draw(0, 1, "1 to m");
    SCENARIO_CHECK(f, LinksOn(*desk.slate) == 1);
    // In the class dialog of cls: each (access, package) in turn until the dialog closes. Access:
    // public, protected, private, package.
    auto details = [&](CClass* cls, const std::vector<std::pair<int, std::string>>& picks) {
      return TryClassDialog(*desk.frame, *g_boxes, *cls, picks.size(), [&](wxDialog* dialog, std::size_t i) {
        SetChoice(dialog, ClassDialog::kIdAccess, picks[i].first);
        SetFieldText(dialog, ClassDialog::kIdPackage, picks[i].second);
      });
    };
    CClass* holder = desk.classes[0];
    CClass* role = desk.classes[1];
    const std::string hidden = Used(JavaRules::kUsesHiddenClass, "Class0", "Class1");
    const std::string nameless = Used(JavaRules::kUsesDefaultPackage, "Class0", "Class1");
    SCENARIO_CHECK(f, details(role, {{3, "org.lend.model"}, {0, ""}, {3, "org.lend"}}) ==
                          (std::vector<std::string>{hidden, nameless, "closed"}));
    // Moved beside the class that names it, it may be package-private.
    SCENARIO_CHECK(f, role->GetAccess() == kAccessPackage);
    SCENARIO_CHECK(f, JavaRules::JavaPackageOf(*role) == "org.lend");
    // Class0 may not leave the package of the class it names now that it is not public.
    SCENARIO_CHECK(f, details(holder, {{0, "org.lend.model"}, {0, "org.lend"}}) ==
                          (std::vector<std::string>{hidden, "closed"}));
    SCENARIO_CHECK(f, JavaRules::JavaPackageOf(*holder) == "org.lend");
  });
}

TEST(ClassVisibilityTest, DeletingAnAssociationTakesItsRolesOutOfBothFiles) {
  RunOnClasses("visdelete", {"org/lend", "org/lend/model"}, [](Desk& desk, Failures& f) {
    struct Case {
      int from, to;
      const char* entry;
    };
    // An association of a class with itself too: its two ends leave the one class in turn.
    const Case cases[] = {{0, 1, "1 to m"}, {0, 1, "1 to 1 bidirectional"}, {0, 1, "depends"},
                          {0, 0, "1 to m"}, {1, 1, "1 to 1 bidirectional"}, {1, 1, "m to m"}};
    for (const auto& [from, to, entry] : cases) {
      desk.draw(from, to, entry);
      LinkChain* link = nullptr;
      for (Icon* icon : *desk.slate->GetIcons())
        if (auto* l = dynamic_cast<LinkChain*>(icon)) link = l;
      SCENARIO_CHECK(f, link != nullptr);
      if (link == nullptr) return;
      link->HandleCommand(desk.slate, kCmLinkDelete);  // what the link's menu entry runs
      PumpPointerEvents(100);
      SCENARIO_CHECK(f, LinksOn(*desk.slate) == 0);
      for (CClass* k : desk.classes) {
        const std::string text = FileBytes(PathOf(k));
        if (text.find("class0") != std::string::npos || text.find("class1") != std::string::npos)
          f.push_back("Class" + std::to_string(from) + " " + entry + " Class" + std::to_string(to) +
                      ": a role stays in " + k->GetNameText() + ":\n" + text);
      }
    }
  });
}

TEST(ClassVisibilityTest, AMemberTypedWithAClassItsPackageCannotSeeIsRefused) {
  // Class1 has no package; Class2 is not public.
  RunOnClasses("vismembers", {"org/lend", "", "org/lend/model"}, [](Desk& desk, Failures& f) {
    desk.classes[2]->SetAccess(kAccessPackage);
    std::unique_ptr<ClassPE>(ClassPE::Create(desk.classes[2]))->RegenerateFile();
    CClass* cls = desk.classes[0];
    const std::string nameless = Used(JavaRules::kUsesDefaultPackage, "Class0", "Class1");
    const std::string hidden = Used(JavaRules::kUsesHiddenClass, "Class0", "Class2");
    // Each text typed into the new member's field in turn, until the dialog closes.
    struct Case {
      bool method;
      int field;
      std::vector<std::string> typed;
      std::vector<std::string> answers;
    };
    const Case cases[] = {
        {false, DataDialog::kIdType, {"Class1", "java.util.List<Class2>", "Class2[]", "String"},
         {nameless, hidden, hidden, "closed"}},
        {true, MethodDialog::kIdType, {"Class1", "Class2", "void"}, {nameless, hidden, "closed"}},
        {true, MethodDialog::kIdParameters, {"Class1 pump", "int n, Class2 tool", "int n"},
         {nameless, hidden, "closed"}},
    };
    std::size_t fields = 0, methods = 0;
    for (const Case& k : cases) {
      const std::vector<std::string> answers = TypeIntoNewMember(desk, cls, k.method, k.field, k.typed, f);
      SCENARIO_CHECK(f, answers == k.answers);
      ++(k.method ? methods : fields);
      SCENARIO_CHECK(f, cls->GetDataMembers() != nullptr && cls->GetDataMembers()->size() == fields);
      SCENARIO_CHECK(f, (cls->GetMethods() != nullptr ? cls->GetMethods()->size() : 0) == methods);
      if (answers != k.answers)
        for (const std::string& a : answers) f.push_back("said: " + a);
    }
  });
}

// Class1 stands in two packages, neither Class0's: a member typed Class1 names neither, and the
// dialog asks for the one meant; typed with its package it is taken, and the file compiles.
TEST(ClassVisibilityTest, AMemberTypedWithANameClassesOfTwoPackagesHaveIsRefused) {
  RunOnClasses("visambiguous", {"org/lend", "org/a", "org/b"}, [](Desk& desk, Failures& f) {
    desk.classes[2]->SetName("Class1");
    std::unique_ptr<ClassPE>(ClassPE::Create(desk.classes[2]))->CreateFile();
    const std::string ambiguous = std::string(kAmbiguousClassName) +
                                  "Class1 (org.a, org.b): type the one meant with its package, such as org.b.Class1";
    const std::vector<std::string> answers =
        TypeIntoNewMember(desk, desk.classes[0], false, DataDialog::kIdType, {"Class1", "org.b.Class1"}, f);
    SCENARIO_CHECK(f, (answers == std::vector<std::string>{ambiguous, "closed"}));
    if (answers != std::vector<std::string>{ambiguous, "closed"})
      for (const std::string& a : answers) f.push_back("said: " + a);
  });
}

// A member typed Class1 in org.a means org.a.Class1 while org.b has a Class1 too: moved to another
// package, its class imports the Class1 it meant.
TEST(ClassVisibilityTest, AClassMovedToAnotherPackageKeepsTheClassesItsMembersMeant) {
  RunOnClasses("vismoved", {"org/a", "org/a", "org/b"}, [](Desk& desk, Failures& f) {
    desk.classes[2]->SetName("Class1");
    std::unique_ptr<ClassPE>(ClassPE::Create(desk.classes[2]))->CreateFile();
    SCENARIO_CHECK(f, TypeIntoNewMember(desk, desk.classes[0], false, DataDialog::kIdType, {"Class1"}, f) ==
                          std::vector<std::string>{"closed"});
    // A package that java.lang's Object would obscure is refused first.
    const std::vector<std::string> moved =
        TryClassDialog(*desk.frame, *g_boxes, *desk.classes[0], 2, [](wxDialog* dialog, std::size_t i) {
          SetFieldText(dialog, ClassDialog::kIdPackage, i == 0 ? "Object.x" : "org.lend");
        });
    SCENARIO_CHECK(f, (moved == std::vector<std::string>{kPackageObscured, "closed"}));
    SCENARIO_CHECK(f, JavaRules::JavaPackageOf(*desk.classes[0]) == "org.lend");
    SCENARIO_CHECK(f, FileBytes(PathOf(desk.classes[0])).find("import org.a.Class1;") != std::string::npos);
  });
}

// The same while one of the two Class1 is not public. The member still means org.a's: not public,
// Class0 could not name it from another package, so the move is refused and Class0 stays where its
// file compiles; public, it is imported, whatever org.b's is.
TEST(ClassVisibilityTest, AMoveIsAskedOfTheClassAMemberMeansAmongClassesOfOneName) {
  for (const bool meantHidden : {true, false}) {
    SCOPED_TRACE(meantHidden ? "org.a.Class1 not public" : "org.b.Class1 not public");
    RunOnClasses("vismovedhidden", {"org/a", "org/a", "org/b"}, [meantHidden](Desk& desk, Failures& f) {
      desk.classes[2]->SetName("Class1");
      CClass* hidden = desk.classes[meantHidden ? 1 : 2];
      hidden->SetAccess(kAccessPackage);
      for (CClass* c : {desk.classes[1], desk.classes[2]}) std::unique_ptr<ClassPE>(ClassPE::Create(c))->CreateFile();
      SCENARIO_CHECK(f, TypeIntoNewMember(desk, desk.classes[0], false, DataDialog::kIdType, {"Class1"}, f) ==
                            std::vector<std::string>{"closed"});
      const std::vector<std::string> moved =
          TryClassDialog(*desk.frame, *g_boxes, *desk.classes[0], 1,
                         [](wxDialog* dialog, std::size_t) { SetFieldText(dialog, ClassDialog::kIdPackage, "org.lend"); });
      if (meantHidden) {
        SCENARIO_CHECK(f, (moved == std::vector<std::string>{std::string(JavaRules::kUsesHiddenClass) +
                                                              " (Class0 uses Class1)"}));
        SCENARIO_CHECK(f, JavaRules::JavaPackageOf(*desk.classes[0]) == "org.a");
      } else {
        SCENARIO_CHECK(f, moved == std::vector<std::string>{"closed"});
        SCENARIO_CHECK(f, FileBytes(PathOf(desk.classes[0])).find("import org.a.Class1;") != std::string::npos);
      }
    });
  }
}

// A member of Class0 (org.lend) typed Pump before any class had that name: a new class Pump is
// refused the default package, where Class0 could not name it, and taken in org.lend.
TEST(ClassVisibilityTest, ANewClassNamedByAMemberMustBeVisibleToIt) {
  RunOnClasses("visnew", {"org/lend"}, [](Desk& desk, Failures& f) {
    SCENARIO_CHECK(f, TypeIntoNewMember(desk, desk.classes[0], false, DataDialog::kIdType, {"Pump"}, f) ==
                          std::vector<std::string>{"closed"});
    for (const char* package : {"", "org.lend"}) {
      g_boxes->Clear();
      WhenShown fill([&] {
        auto* dialog = ShownDialog<ClassDialog>();
        if (dialog == nullptr) return false;
        SetFieldText(dialog, ClassDialog::kIdName, "Pump");
        SetFieldText(dialog, ClassDialog::kIdPackage, package);
        Press(dialog, kIdOk);
        if (dialog->IsModal()) Press(dialog, kIdCancel);
        return true;
      });
      ChooseMenu(*desk.frame, cmd::NewClass);
      SCENARIO_CHECK(f, fill.Done());
      CClass* pump = desk.slate->FindClassIcon("Pump");
      if (*package == '\0') {
        SCENARIO_CHECK(f, pump == nullptr && g_boxes->Count() == 1 &&
                              g_boxes->Last().text == std::string(JavaRules::kUsesDefaultPackage) + " (Class0 uses Pump)");
      } else {
        SCENARIO_CHECK(f, pump != nullptr && g_boxes->Count() == 0);
        if (pump == nullptr) return;
        SCENARIO_CHECK(f, JavaRules::JavaPackageOf(*pump) == "org.lend");
        desk.classes.push_back(pump);
      }
    }
  });
}

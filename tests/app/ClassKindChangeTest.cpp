// A class turned into an interface, or an interface into a class, from the class's own menu on the
// slate (right click, "Actions"): a change that would leave an inheritance link Java refuses (an
// interface extending a class, a class extending two classes) is refused with a message naming
// the link, and the written Java files still compile together.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <wx/menu.h>
#include <wx/uiaction.h>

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
#include "codegen/java/MemberPE.h"
#include "model/classmodel/CClass.h"
#include "model/classmodel/CardinalityAnchor.h"
#include "model/classmodel/Function.h"
#include "model/classmodel/JavaRules.h"
#include "model/classmodel/Relationship.h"
#include "model/elements/IconManager.h"
#include "model/util/Geometry.h"
#include "platform/MessageBox.h"
#include "support/ProjectFixture.h"
#include "support/RealPointer.h"

namespace {

MessageBoxRecorder* g_boxes = nullptr;

std::string PathOf(CClass* c) { return std::unique_ptr<ClassPE>(ClassPE::Create(c))->GetFilePath(); }

// Right-clicks the class's body with the user's mouse and, in the menu that opens, goes with the
// keyboard to "Actions" and takes its first entry (the kind change the menu offers). offered gets
// that entry's text; answers whether the menu opened and closed again.
bool ChooseKindChange(TSlate& slate, CClass& cls, RealPointer& mouse, std::string& offered) {
  bool opened = false;
  auto read = [&](wxMenuEvent& event) {
    event.Skip();
    wxMenu* menu = event.GetMenu();
    if (menu == nullptr || opened) return;
    for (int id : {CClass::kCmConvertToInterface, CClass::kCmConvertToClass})
      if (wxMenuItem* item = menu->FindItem(id)) offered = item->GetItemLabelText().utf8_string();
    opened = true;
  };
  slate.Bind(wxEVT_MENU_OPEN, read);
  WhenShown choose([&] {
    if (!opened) return false;
    PumpPointerEvents(150);
    wxUIActionSimulator keys;
    // Properties, Attributes/Methods, the Keep sections, Extends/Implements, Associations, Actions.
    for (int i = 0; i < 6; ++i) {
      keys.Char(WXK_DOWN);
      PumpPointerEvents(60);
    }
    keys.Char(WXK_RIGHT);
    PumpPointerEvents(150);
    keys.Char(WXK_RETURN);
    PumpPointerEvents(150);
    return true;
  });
  const Point body = slate.ToDevice(Point{cls.RectValue().left + 100, cls.RectValue().top + 60});
  mouse.MoveTo(&slate, wxPoint(body.x, body.y));
  wxUIActionSimulator button;
  button.MouseClick(wxMOUSE_BTN_RIGHT);
  PumpUntil([&] { return choose.Done(); });
  PumpPointerEvents(300);
  slate.Unbind(wxEVT_MENU_OPEN, read);
  return opened && choose.Done();
}

// Runs body in the program on a project whose one diagram holds nothing but the class name that
// the import (Tools' import specification, as the user runs it) read from source; dir is the
// test's folder.
void RunOnImported(const std::string& dir, const std::string& name, const std::string& source,
                   const std::function<void(ToodFrame&, TSlate&, CClass&, Failures&)>& body) {
  const std::string config = dir + "/config";
  const std::string work = dir + "/work";
  const std::string project = BuildFixtureProject(work, config, {{"imported.qdm", "Imported", 0}}, "imported.qdm");
  std::filesystem::create_directories(work + "/src");
  std::ofstream(work + "/src/" + name + ".java") << source;
  std::ofstream(work + "/run.imp") << name << " " << work << "/src " << work << " UTO\n";
  ScenarioResult r = RunAppScenario(
      {project}, config,
      [&](ToodApp& app, Failures& f) {
        ToodFrame* frame = &RaisedFrame(app);
        TSlate* slate = frame->GetSlate();
        RemoveNewDiagramHint(*slate);
        frame->DialogHooks().chooseImportSpec = [&](bool save) { return save ? std::string() : work + "/run.imp"; };
        SCENARIO_CHECK(f, frame->Execute(cmd::ImportUsingSpec));
        CClass* cls = slate->FindClassIcon(name);
        SCENARIO_CHECK(f, cls != nullptr);
        if (cls == nullptr) return;
        g_boxes->Clear();
        body(*frame, *slate, *cls, f);
        std::filesystem::create_directories(dir + "/classes");
        SCENARIO_CHECK(f, Javac({PathOf(cls)}, dir + "/classes") == 0);
        if (!f.empty()) f.push_back(FileBytes(PathOf(cls)));
      },
      [] { g_boxes = new MessageBoxRecorder; }, 120);
  EXPECT_TRUE(r.finished);
  EXPECT_EQ(r.exitCode, 0) << r.failures;
  EXPECT_EQ(r.failures, "");
}

}  // namespace

TEST(ClassKindChangeTest, AKindChangeThatWouldBreakAnInheritanceLinkIsRefused) {
  if (std::system("javac -version >/dev/null 2>&1") != 0) GTEST_SKIP() << "javac not available";
  const std::string dir = MakeTestDirectory("kindchange");
  const std::string config = dir + "/config";
  const std::string project = BuildFixtureProject(dir + "/work", config, {{"kind.qdm", "Kind", 5, 30, 30}}, "kind.qdm");
  ScenarioResult r = RunAppScenario(
      {project}, config,
      [&dir](ToodApp& app, Failures& f) {
        ToodFrame* frame = &RaisedFrame(app);
        TSlate* slate = frame->GetSlate();
        CClass* c[5] = {};
        for (int i = 0; i < 5; ++i) {
          c[i] = slate->FindClassIcon("Class" + std::to_string(i));
          SCENARIO_CHECK(f, c[i] != nullptr);
          if (c[i] == nullptr) return;
        }
        for (CClass* k : c) std::unique_ptr<ClassPE>(ClassPE::Create(k))->CreateFile();
        // The new diagram's hint may lie over the classes: it goes first.
        RemoveNewDiagramHint(*slate);
        auto link = [&](int sub, int base) {
          return [&, sub, base] {
            BaseClassRef* made = c[sub]->AddBaseClass(c[base], 1, false).release();
            SCENARIO_CHECK(f, made != nullptr);
            if (made != nullptr) slate->AddIcon(made);
          };
        };
        Function* area = nullptr;
        RealPointer mouse;
        const std::string toInterface = "Cannot convert this class to an interface class";
        const std::string toClass = "Cannot convert this class to an implementation class";
        struct Step {
          int cls;                     // the class whose menu is used
          std::function<void()> made;  // what is made on the diagram first, if anything
          const char* offered;
          bool interfaceAfter;  // the class's kind afterwards
          std::string caption;  // the refusal's caption, empty when the change is made
          const char* text;
        };
        const Step steps[] = {
            // Class1 extends the class Class0: an interface could not.
            {1, link(1, 0), "Convert to Interface", false, toInterface,
             "Class1 extends Class0. An interface can extend only interfaces: remove that relationship first."},
            // Two interfaces with nothing in the way.
            {2, nullptr, "Convert to Interface", true, "", nullptr},
            {3, nullptr, "Convert to Interface", true, "", nullptr},
            // The interface Class3 extends the interface Class2, which may then not become a class.
            {2, link(3, 2), "Convert to Implementation class", true, toClass,
             "Class3 extends Class2. An interface can extend only interfaces: remove that relationship first."},
            // Class1, which extends Class0, implements Class3: Class3 as a class would be a second
            // superclass of Class1.
            {3, link(1, 3), "Convert to Implementation class", true, toClass,
             "Class1 implements Class3. A class can extend only one class: remove that relationship first."},
            // Class0 as an interface: Class1, which extended it, implements it beside Class3.
            {0, nullptr, "Convert to Interface", true, "", nullptr},
            // With no class left among Class1's bases, Class3 may become its superclass.
            {3, nullptr, "Convert to Implementation class", false, "", nullptr},
            // An interface's methods are public, and it holds no association role.
            {4,
             [&] {
               area = new Function(c[4], "int", "area", "", "", kKindMethod, false, false, false, true, false, true,
                                   kAccessProtected, nullptr);
               c[4]->AddMethod(area);
               c[4]->SetModifierKind(kModifierAbstract);
               std::unique_ptr<ClassPE>(ClassPE::Create(c[4]))->RegenerateFile();
               MethodPE::GetInstance(area)->Added();
             },
             "Convert to Interface", false, toInterface, "All methods must be public prior to becoming an interface."},
            {4,
             [&] {
               MethodSignature before(*area);
               area->SetAccess(kAccessPublic);
               MethodPE::GetInstance(area)->UpdateSignature(before);
               const Point from = GetRectCentre(c[4]->RectValue()), to = GetRectCentre(c[0]->RectValue());
               LinkChain drawn(slate, c[4], from.x, from.y);
               drawn.SetPoint(1, to);
               AssociationChain* parts = AssociationChain::Make(slate, drawn, c[0], 2, false).release();
               SCENARIO_CHECK(f, parts != nullptr);
               if (parts == nullptr) return;
               slate->AddIcon(parts);
               parts->GetAnchor(1)->SetRoleName("parts");
               std::unique_ptr<ClassPE>(ClassPE::Create(c[4]))->RegenerateFile();
             },
             "Convert to Interface", false, toInterface,
             "Class must hold no association roles prior to becoming an interface."},
        };
        std::filesystem::create_directories(dir + "/classes");
        std::vector<std::string> files;
        for (CClass* k : c) files.push_back(PathOf(k));
        for (const Step& step : steps) {
          if (step.made) step.made();
          g_boxes->Clear();
          std::string offered;
          SCENARIO_CHECK(f, ChooseKindChange(*slate, *c[step.cls], mouse, offered));
          SCENARIO_CHECK(f, offered == step.offered);
          SCENARIO_CHECK(f, c[step.cls]->IsInterface() == step.interfaceAfter);
          if (step.caption.empty()) {
            SCENARIO_CHECK(f, g_boxes->Count() == 0);
          } else {
            SCENARIO_CHECK(f, g_boxes->Count() == 1);
            if (g_boxes->Count() == 1) {
              SCENARIO_CHECK(f, g_boxes->Last().caption == step.caption);
              SCENARIO_CHECK(f, g_boxes->Last().text == step.text);
              if (g_boxes->Last().text != step.text) f.push_back("said: " + g_boxes->Last().text);
            }
          }
          // Whatever was made or refused, the files compile together.
          if (Javac(files, dir + "/classes") != 0) {
            f.push_back("no longer compiles after the change of Class" + std::to_string(step.cls));
            break;
          }
        }

        SCENARIO_CHECK(
            f, FileBytes(PathOf(c[1])).find("class Class1 extends Class3 implements Class0\r\n{") != std::string::npos);
        SCENARIO_CHECK(f, FileBytes(PathOf(c[3])).find("class Class3 implements Class2\r\n{") != std::string::npos);
        if (!f.empty())
          for (CClass* k : c) f.push_back(FileBytes(PathOf(k)));
      },
      [] { g_boxes = new MessageBoxRecorder; }, 120);
  EXPECT_TRUE(r.finished);
  EXPECT_EQ(r.exitCode, 0) << r.failures;
  EXPECT_EQ(r.failures, "");
  std::filesystem::remove_all(dir);
}

// An interface read by the import, which extends a library interface and declares a method without
// a body, turned into a class from its menu: Java takes that class only as an abstract class that
// implements the library interface, with the method still abstract. The file compiles.
TEST(ClassKindChangeTest, AnImportedInterfaceTurnedIntoAClassStaysAbstractAndCompiles) {
  if (std::system("javac -version >/dev/null 2>&1") != 0) GTEST_SKIP() << "javac not available";
  const std::string dir = MakeTestDirectory("convertimport");
  RunOnImported(dir, "Pump", "public interface Pump extends Runnable {\n  void go();\n}\n",
                [](ToodFrame&, TSlate& slate, CClass& pump, Failures& f) {
                  SCENARIO_CHECK(f, pump.IsInterface());
                  RealPointer mouse;
                  std::string offered;
                  SCENARIO_CHECK(f, ChooseKindChange(slate, pump, mouse, offered));
                  SCENARIO_CHECK(f, offered == "Convert to Implementation class");
                  SCENARIO_CHECK(f, !pump.IsInterface());
                  const std::string text = FileBytes(PathOf(&pump));
                  SCENARIO_CHECK(f, text.find("abstract \r\nclass Pump implements Runnable\r\n{") != std::string::npos);
                  SCENARIO_CHECK(f, text.find("abstract void go();") != std::string::npos);
                });
  std::filesystem::remove_all(dir);
}

// Made non managing in its Class Details, an imported interface keeps its kind: its file, which no
// icon manages now, declares it, and the classes that implement it are written for that kind.
TEST(ClassKindChangeTest, AClassWhoseFileNoIconManagesKeepsTheKindTheFileDeclares) {
  if (std::system("javac -version >/dev/null 2>&1") != 0) GTEST_SKIP() << "javac not available";
  const std::string dir = MakeTestDirectory("convertunmanaged");
  RunOnImported(dir, "Pump", "public interface Pump {\n  void go();\n}\n",
                [](ToodFrame& frame, TSlate& slate, CClass& pump, Failures& f) {
                  WhenShown details([&] {
                    auto* d = ShownDialog<ClassDialog>();
                    if (d == nullptr) return false;
                    SetCheck(d, ClassDialog::kIdLibrary, true);
                    Press(d, kIdOk);
                    return true;
                  });
                  GetSelection().ClearSelection();
                  GetSelection().SetSelected(&pump, true);
                  ChooseMenu(frame, cmd::ClassDetails);
                  SCENARIO_CHECK(f, PumpUntil([&] { return details.Done(); }) && pump.IsLibraryClass());
                  const std::string before = FileBytes(PathOf(&pump));
                  g_boxes->Clear();
                  pump.HandleCommand(&slate, CClass::kCmConvertToClass);
                  SCENARIO_CHECK(f, g_boxes->Count() == 1 &&
                                        g_boxes->Last().text.find("not managed by Tessary") != std::string::npos);
                  SCENARIO_CHECK(f, pump.IsInterface());
                  SCENARIO_CHECK(f, FileBytes(PathOf(&pump)) == before);
                });
  std::filesystem::remove_all(dir);
}

// The class dialog asks Java's rules for the header: a class of its own file that is private, a
// final class that another class extends, or type parameters Java refuses keep the dialog open
// with the rule, and nothing changes; a drawn link to a final class is refused. The files compile.
TEST(ClassKindChangeTest, AClassHeaderJavaRefusesKeepsTheClassDialogOpen) {
  if (std::system("javac -version >/dev/null 2>&1") != 0) GTEST_SKIP() << "javac not available";
  const std::string dir = MakeTestDirectory("classheader");
  const std::string config = dir + "/config";
  const std::string project = BuildFixtureProject(dir + "/work", config, {{"head.qdm", "Head", 3, 30, 30}}, "head.qdm");
  ScenarioResult r = RunAppScenario(
      {project}, config,
      [&dir](ToodApp& app, Failures& f) {
        ToodFrame* frame = app.GetFrame();
        TSlate* slate = frame->GetSlate();
        if (TSplash* splash = GetCurrentSplash()) splash->CloseSplash();
        CClass* c[3] = {};
        for (int i = 0; i < 3; ++i) {
          c[i] = slate->FindClassIcon("Class" + std::to_string(i));
          SCENARIO_CHECK(f, c[i] != nullptr);
          if (c[i] == nullptr) return;
        }
        for (CClass* k : c) std::unique_ptr<ClassPE>(ClassPE::Create(k))->CreateFile();
        BaseClassRef* link = c[1]->AddBaseClass(c[0], 1, false).release();
        SCENARIO_CHECK(f, link != nullptr);
        if (link != nullptr) slate->AddIcon(link);

        // In the class dialog of cls: each (access, modifier) pick in turn until the dialog closes.
        auto details = [&](CClass* cls, const std::vector<std::pair<int, int>>& picks) {
          return TryClassDialog(*frame, *g_boxes, *cls, picks.size(), [&](wxDialog* dialog, std::size_t i) {
            SetChoice(dialog, ClassDialog::kIdAccess, picks[i].first);
            SetChoice(dialog, ClassDialog::kIdOverride, picks[i].second);
          });
        };
        // Access: public, protected, private, package; modifier: normal, abstract, final.
        SCENARIO_CHECK(f,
                       details(c[0], {{2, 0}, {1, 0}, {0, 2}, {3, 1}}) ==
                           (std::vector<std::string>{JavaRules::kTopLevelAccess, JavaRules::kTopLevelAccess,
                                                     std::string(JavaRules::kFinalHasSubclass) + "Class1", "closed"}));
        SCENARIO_CHECK(f, c[0]->GetAccess() == kAccessPackage && c[0]->GetModifierKind() == kModifierAbstract);
        SCENARIO_CHECK(f, details(c[2], {{0, 2}}) == std::vector<std::string>{"closed"});
        SCENARIO_CHECK(f, c[2]->GetModifierKind() == kModifierFinal);
        // A generic class's type parameters are read as Java reads them.
        std::vector<std::string> generic;
        WhenShown parameters([&] {
          auto* dialog = ShownDialog<ClassDialog>();
          if (dialog == nullptr) return false;
          SetCheck(dialog, ClassDialog::kIdTemplate, true);
          for (const char* typed : {"T extends", "int", "T extends Number"}) {
            SetFieldText(dialog, ClassDialog::kIdTemplateParams, typed);
            generic.push_back(TryConfirm(*g_boxes, dialog, ClassDialog::kIdName, "Class2"));
            if (generic.back() == "closed") return true;
          }
          Press(dialog, kIdCancel);
          return true;
        });
        GetSelection().ClearSelection();
        GetSelection().SetSelected(c[2], true);
        wxCommandEvent event(wxEVT_MENU, cmd::ClassDetails);
        frame->GetEventHandler()->ProcessEvent(event);
        SCENARIO_CHECK(f, parameters.Done());
        SCENARIO_CHECK(f, generic == (std::vector<std::string>{JavaRules::kTypeParametersNotJava,
                                                               JavaRules::kTypeParametersNotJava, "closed"}));
        g_boxes->Clear();
        SCENARIO_CHECK(f, c[0]->AddBaseClass(c[2], 1, false) == nullptr);
        SCENARIO_CHECK(f, g_boxes->Count() == 1 && g_boxes->Last().text == JavaRules::kExtendsFinal);

        std::filesystem::create_directories(dir + "/classes");
        std::vector<std::string> files;
        for (CClass* k : c) files.push_back(PathOf(k));
        SCENARIO_CHECK(f, Javac(files, dir + "/classes") == 0);
        if (!f.empty())
          for (CClass* k : c) f.push_back(FileBytes(PathOf(k)));
      },
      [] { g_boxes = new MessageBoxRecorder; }, 120);
  EXPECT_TRUE(r.finished);
  EXPECT_EQ(r.exitCode, 0) << r.failures;
  EXPECT_EQ(r.failures, "");
  std::filesystem::remove_all(dir);
}

// An imported interface's default, static and private methods opened in the method dialog and
// confirmed as they are: each keeps its body and its form, as Java 17 has them. The file compiles.
TEST(ClassKindChangeTest, AnInterfacesMethodsWithBodiesKeepThemThroughTheMethodDialog) {
  if (std::system("javac -version >/dev/null 2>&1") != 0) GTEST_SKIP() << "javac not available";
  const std::string dir = MakeTestDirectory("ifacebodies");
  const std::string source =
      "public interface Sized {\n  int size();\n"
      "  default boolean isEmpty() {\n    return size() == 0;\n  }\n"
      "  static int twice(int x) {\n    return 2 * x;\n  }\n"
      "  private int helper() {\n    return 7;\n  }\n}\n";
  RunOnImported(dir, "Sized", source, [](ToodFrame&, TSlate& slate, CClass& sized, Failures& f) {
    SCENARIO_CHECK(f, sized.IsInterface() && sized.GetMethods() != nullptr);
    if (sized.GetMethods() == nullptr) return;
    const std::size_t count = sized.GetMethods()->size();
    SCENARIO_CHECK(f, count == 4);
    std::vector<std::string> answers;
    WhenShown members([&] {
      auto* dialog = ShownDialog<TFeatureDialog>();
      if (dialog == nullptr) return false;
      for (std::size_t row = 0; row < count; ++row) {
        WhenShown confirm([&] {
          auto* method = ShownDialog<MethodDialog>();
          if (method == nullptr) return false;
          Press(method, kIdOk);
          answers.push_back(method->IsModal() ? "stayed open" : "closed");
          return true;
        });
        dialog->GetModel().Select(MemberListSide::Methods, static_cast<int>(row));
        Press(dialog, TFeatureDialog::kIdMethodProperties);
        SCENARIO_CHECK(f, confirm.Done());
      }
      Press(dialog, kIdOk);
      return true;
    });
    SCENARIO_CHECK(f, sized.HandleCommand(&slate, CClass::kCmClassMembers));
    SCENARIO_CHECK(f, members.Done());
    SCENARIO_CHECK(f, answers == std::vector<std::string>(count, "closed"));
    const std::string text = FileBytes(PathOf(&sized));
    for (const char* kept : {"return size() == 0;", "return 2 * x;", "return 7;"})
      if (text.find(kept) == std::string::npos) f.push_back(std::string("lost: ") + kept);
    SCENARIO_CHECK(f, text.find("abstract int size();") != std::string::npos);
    for (const MessageBoxRequest& box : g_boxes->Boxes()) f.push_back("said: " + box.text);
  });
  std::filesystem::remove_all(dir);
}

// A class moved or renamed in the class dialog of the running program, with the other diagrams
// updated: every class that names it (through a link on any diagram, or a member's type) names it
// where it now is, and a simple name that classes of two packages come to share is written so
// that javac takes the class each file meant. Every file is compiled with javac.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "AppHarness.h"
#include "app/TSplash.h"
#include "app/ToodApp.h"
#include "app/ToodFrame.h"
#include "app/dialogs/ClassDialogs.h"
#include "app/dialogs/DialogBases.h"
#include "app/menu/CommandIds.h"
#include "app/slate/TSlate.h"
#include "codegen/java/ClassPE.h"
#include "codegen/java/JavaTestSupport.h"
#include "codegen/java/MemberPE.h"
#include "model/classmodel/CClass.h"
#include "model/classmodel/Function.h"
#include "model/classmodel/Relationship.h"
#include "model/elements/IconManager.h"
#include "model/util/Geometry.h"
#include "platform/MessageBox.h"
#include "support/ProjectFixture.h"

namespace {

MessageBoxRecorder* g_boxes = nullptr;

// The running program on two diagrams: Core and Loans, each with classes of the given packages.
struct Desk {
  ToodFrame* frame;
  // Shows the diagram listed under fileName, its new-diagram hint taken off.
  bool Show(const std::string& fileName) {
    const bool shown = ShowDiagram(frame, fileName);
    RemoveNewDiagramHint(*frame->GetSlate());
    return shown;
  }
  // The shown diagram's fixture class ClassN, named and placed, managing its file or not.
  CClass* Make(int fixture, const std::string& name, const std::string& package, bool managed = true) {
    CClass* c = frame->GetSlate()->FindClassIcon("Class" + std::to_string(fixture));
    if (c == nullptr) return nullptr;
    c->SetName(name);
    c->SetPackage(package);
    c->SetLibraryClass(!managed);
    if (managed) std::unique_ptr<ClassPE>(ClassPE::Create(c))->CreateFile();
    return c;
  }
  // A navigable association from one class to another, drawn on the shown diagram.
  bool Associate(CClass* from, CClass* to) {
    TSlate* slate = frame->GetSlate();
    const Point a = GetRectCentre(from->RectValue()), b = GetRectCentre(to->RectValue());
    LinkChain drawn(slate, from, a.x, a.y);
    drawn.SetPoint(1, b);
    AssociationChain* made = AssociationChain::Make(slate, drawn, to, 2, false).release();
    if (made != nullptr) slate->AddIcon(made);
    return made != nullptr;
  }
  void Method(CClass* owner, const std::string& type) {
    auto* f = new Function(owner, type.c_str(), "find", "", "", kKindMethod, false, false, false, true, false, false,
                           kAccessPublic, nullptr);
    owner->AddMethod(f);
    MethodPE::GetInstance(f)->Added();
  }
  // Class Details of cls with name and package typed, answering Yes to updating the other diagrams.
  bool Edit(CClass* cls, const std::string& name, const std::string& package) {
    GetSelection().ClearSelection();
    GetSelection().SetSelected(cls, true);
    g_boxes->Script(MbAnswer::Yes);
    refusal.clear();
    bool shown = false;
    WhenShown dialog([&] {
      auto* d = ShownDialog<ClassDialog>();
      if (d == nullptr) return false;
      shown = true;
      SetFieldText(d, ClassDialog::kIdName, name);
      SetFieldText(d, ClassDialog::kIdPackage, package);
      g_boxes->Clear();
      Press(d, kIdOk);
      // Refused: the dialog stays open with the reason said.
      if (ShownDialog<ClassDialog>() != nullptr) {
        refusal = g_boxes->Count() > 0 ? g_boxes->Last().text : "refused";
        Press(d, kIdCancel);
      }
      return true;
    });
    ChooseMenu(*frame, cmd::ClassDetails);
    PumpUntil([&] { return dialog.Done(); });
    PumpEvents(50);
    return shown && refusal.empty() && ShownDialog<ClassDialog>() == nullptr;
  }
  std::string refusal;
};

std::string PathOf(CClass* c) { return std::unique_ptr<ClassPE>(ClassPE::Create(c))->GetFilePath(); }

// Runs step on Core (corePackages) and Loans (loansPackages), Core shown first; then compiles the
// files of the classes step answers, with the file of each class that should import a class of
// another package checked for its line.
struct Expect {
  CClass* cls;
  std::string line;  // in cls's file; empty: none checked
};
void RunOnCoreAndLoans(const std::string& trace, const std::vector<std::string>& corePackages,
                       const std::vector<std::string>& loansPackages,
                       const std::function<std::vector<Expect>(Desk&, Failures&)>& step) {
  SCOPED_TRACE(trace);
  const std::string dir = MakeTestDirectory("follow");
  const std::string config = dir + "/config";
  const std::string project = BuildFixtureProject(
      dir + "/work", config,
      {{"core.qdm", "Core", static_cast<int>(corePackages.size()), 30, 30, corePackages},
       {"loans.qdm", "Loans", static_cast<int>(loansPackages.size()), 30, 30, loansPackages}},
      "core.qdm");
  ScenarioResult r = RunAppScenario(
      {project}, config,
      [&](ToodApp& app, Failures& f) {
        if (TSplash* splash = GetCurrentSplash()) splash->CloseSplash();
        Desk desk{app.GetFrame()};
        SCENARIO_CHECK(f, desk.Show("core.qdm"));
        const std::vector<Expect> expected = step(desk, f);
        std::vector<std::string> files;
        for (const Expect& e : expected) {
          if (e.cls == nullptr) return;
          const std::string file = PathOf(e.cls);
          if (std::find(files.begin(), files.end(), file) == files.end()) files.push_back(file);
          if (!e.line.empty() && FileBytes(file).find(e.line) == std::string::npos)
            f.push_back(file + " lacks " + e.line + ":\n" + FileBytes(file));
        }
        std::filesystem::create_directories(dir + "/classes");
        if (Javac(files, dir + "/classes") != 0)
          for (const std::string& file : files) f.push_back(file + ":\n" + FileBytes(file));
      },
      [] { g_boxes = new MessageBoxRecorder; }, 90);
  ExpectPassed(r);
  std::filesystem::remove_all(dir);
}

}  // namespace

// A class moved in the class dialog, the other diagrams following: a class whose member names it
// imports it from where it now is, and a moved class whose member's type is a name that classes of
// two packages have still names the class it meant.
TEST(ImportsFollowClassesTest, AClassMovedOnAnyDiagramIsImportedFromWhereItNowIs) {
  if (std::system("javac -version >/dev/null 2>&1") != 0) GTEST_SKIP() << "javac not available";
  // Core manages Service and Book; Loans shows Book without managing it. Service's method returns
  // Book; Book is moved on Loans.
  RunOnCoreAndLoans("a member's type, moved from a non-managing icon", {"org\\lend\\service", "org\\lend\\model"},
                    {"org\\lend\\model"}, [](Desk& desk, Failures& f) -> std::vector<Expect> {
                      CClass* service = desk.Make(0, "Service", "org\\lend\\service");
                      CClass* book = desk.Make(1, "Book", "org\\lend\\model");
                      SCENARIO_CHECK(f, service != nullptr && book != nullptr);
                      if (service == nullptr || book == nullptr) return {{nullptr, ""}};
                      desk.Method(service, "Book");
                      SCENARIO_CHECK(f, desk.Show("loans.qdm"));
                      CClass* shown = desk.Make(0, "Book", "org\\lend\\model", false);
                      SCENARIO_CHECK(f, shown != nullptr && desk.Edit(shown, "Book", "org.lend.stock"));
                      return {{service, "import org.lend.stock.Book;"}, {book, ""}};
                    });
  // Item of Core (org.lend.model) returns Part, which is Item's own package's class; Loans has a
  // Part of org.lend. Item moves to org.lend.sale: it still means the Part it saw before.
  RunOnCoreAndLoans("a member's type that two packages have, its class moved", {"org\\lend\\model", "org\\lend\\model"},
                    {"org\\lend"}, [](Desk& desk, Failures& f) -> std::vector<Expect> {
                      CClass* item = desk.Make(0, "Item", "org\\lend\\model");
                      CClass* part = desk.Make(1, "Part", "org\\lend\\model");
                      SCENARIO_CHECK(f, desk.Show("loans.qdm"));
                      CClass* other = desk.Make(0, "Part", "org\\lend");
                      SCENARIO_CHECK(f, item != nullptr && part != nullptr && other != nullptr);
                      if (item == nullptr || part == nullptr || other == nullptr) return {{nullptr, ""}};
                      desk.Method(item, "Part");
                      SCENARIO_CHECK(f, desk.Show("core.qdm"));
                      SCENARIO_CHECK(f, desk.Edit(item, "Item", "org.lend.sale"));
                      return {{item, "import org.lend.model.Part;"}, {part, ""}, {other, ""}};
                    });
}

// Links to classes whose simple name classes of two packages have (neither the holder's own):
// the holder names each with its package, however the name came to be shared (a class renamed on
// Loans, where it is not managed, following on Core).
TEST(ImportsFollowClassesTest, LinkedClassesOfOneNameInTwoPackagesAreNamedWithTheirPackages) {
  if (std::system("javac -version >/dev/null 2>&1") != 0) GTEST_SKIP() << "javac not available";
  for (const char* second : {"Book", "Volume"})
    RunOnCoreAndLoans(second, {"org\\lend\\service", "org\\lend\\model", "org\\lend\\stock"}, {"org\\lend\\stock"},
                      [second](Desk& desk, Failures& f) -> std::vector<Expect> {
                        CClass* service = desk.Make(0, "Service", "org\\lend\\service");
                        CClass* book = desk.Make(1, "Book", "org\\lend\\model");
                        CClass* other = desk.Make(2, second, "org\\lend\\stock");
                        SCENARIO_CHECK(f, service != nullptr && book != nullptr && other != nullptr);
                        if (service == nullptr || book == nullptr || other == nullptr) return {{nullptr, ""}};
                        SCENARIO_CHECK(f, desk.Associate(service, book));
                        SCENARIO_CHECK(f, desk.Associate(service, other));
                        if (other->GetNameText() != "Book") {
                          SCENARIO_CHECK(f, desk.Show("loans.qdm"));
                          CClass* shown = desk.Make(0, second, "org\\lend\\stock", false);
                          SCENARIO_CHECK(f, shown != nullptr && desk.Edit(shown, "Book", "org.lend.stock"));
                          if (!desk.refusal.empty()) f.push_back("refused: " + desk.refusal);
                          SCENARIO_CHECK(f, other->GetNameText() == "Book");
                        }
                        return {{service, "org.lend.stock.Book[]"}, {service, "org.lend.model.Book[]"}, {book, ""},
                                {other, ""}};
                      });
}

// Bases whose simple name is the class's own, or one that classes of two packages have: the class
// names each with its package in its extends clause, with no import that would clash.
TEST(ImportsFollowClassesTest, ABaseOfASharedSimpleNameIsNamedWithItsPackage) {
  if (std::system("javac -version >/dev/null 2>&1") != 0) GTEST_SKIP() << "javac not available";
  RunOnCoreAndLoans("bases", {"org\\lend\\model", "org\\lend\\stock", "org\\lend\\service"}, {"org\\lend\\stock"},
                    [](Desk& desk, Failures& f) -> std::vector<Expect> {
                      CClass* node = desk.Make(0, "Node", "org\\lend\\model");
                      CClass* stockNode = desk.Make(1, "Node", "org\\lend\\stock");
                      CClass* service = desk.Make(2, "Service", "org\\lend\\service");
                      SCENARIO_CHECK(f, node != nullptr && stockNode != nullptr && service != nullptr);
                      if (node == nullptr || stockNode == nullptr || service == nullptr) return {{nullptr, ""}};
                      for (auto [derived, base] : {std::pair{node, stockNode}, std::pair{service, node}}) {
                        BaseClassRef* link = derived->AddBaseClass(base, 1, false).release();
                        SCENARIO_CHECK(f, link != nullptr);
                        if (link == nullptr) return {{nullptr, ""}};
                        desk.frame->GetSlate()->AddIcon(link);
                        std::unique_ptr<ClassPE>(ClassPE::Create(derived))->RegenerateFile();
                      }
                      for (CClass* c : {node, service})
                        if (FileBytes(PathOf(c)).find("import org.lend.") != std::string::npos)
                          f.push_back(c->GetNameText() + " imports a base:\n" + FileBytes(PathOf(c)));
                      return {{node, "class Node extends org.lend.stock.Node"},
                              {service, "class Service extends org.lend.model.Node"},
                              {stockNode, ""}};
                    });
}

// Classes of other packages that a class's members name, and classes that several diagrams hold,
// in the running program: an import stays while a member still names its class, whatever link or
// icon goes; a class shown on a second diagram writes one file, which no step on one diagram
// strips, moves or overwrites behind the other's back. Every file is compiled with javac.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <wx/checkbox.h>
#include <wx/choicdlg.h>

#include "AppHarness.h"
#include "app/TSplash.h"
#include "app/ToodApp.h"
#include "app/ToodFrame.h"
#include "app/dialogs/ClassDialogs.h"
#include "app/dialogs/DialogBases.h"
#include "app/dialogs/MemberPropertiesDialogs.h"
#include "app/dialogs/MembersDialog.h"
#include "app/dialogs/ReferenceDialogs.h"
#include "app/menu/CommandIds.h"
#include "app/slate/TSlate.h"
#include "codegen/java/ClassPE.h"
#include "codegen/java/JavaTestSupport.h"
#include "codegen/java/MemberPE.h"
#include "model/classmodel/CClass.h"
#include "model/classmodel/CardinalityAnchor.h"
#include "model/classmodel/JavaRules.h"
#include "model/classmodel/Data.h"
#include "model/classmodel/Function.h"
#include "model/classmodel/Relationship.h"
#include "model/controller/ProjectUiController.h"
#include "model/elements/IconManager.h"
#include "model/project/Diagram.h"
#include "model/project/DiagramFile.h"
#include "model/project/DiagramRef.h"
#include "model/project/ModelRepository.h"
#include "model/projectseams/ProjectSeams.h"
#include "model/util/Geometry.h"
#include "platform/MessageBox.h"
#include "support/ProjectFixture.h"

namespace {

MessageBoxRecorder* g_boxes = nullptr;
void InstallRecorder() { g_boxes = new MessageBoxRecorder; }

std::string PathOf(CClass* c) { return std::unique_ptr<ClassPE>(ClassPE::Create(c))->GetFilePath(); }

// Names a fixture class and gives it its file, as the class dialog of a new class does.
CClass* MakeClass(TSlate& slate, const std::string& fixtureName, const std::string& name, const std::string& package) {
  CClass* c = slate.FindClassIcon(fixtureName);
  if (c == nullptr) return nullptr;
  c->SetName(name);
  c->SetPackage(package);
  std::unique_ptr<ClassPE>(ClassPE::Create(c))->CreateFile();
  return c;
}

AssociationChain* Associate(TSlate& slate, CClass* from, CClass* to) {
  const Point a = GetRectCentre(from->RectValue()), b = GetRectCentre(to->RectValue());
  LinkChain drawn(&slate, from, a.x, a.y);
  drawn.SetPoint(1, b);
  AssociationChain* made = AssociationChain::Make(&slate, drawn, to, 2, false).release();
  if (made != nullptr) slate.AddIcon(made);
  return made;
}

bool Compiles(const std::vector<std::string>& files, const std::string& dir, Failures& f) {
  std::filesystem::create_directories(dir + "/classes");
  if (Javac(files, dir + "/classes") == 0) return true;
  for (const std::string& file : files) f.push_back(file + ":\n" + FileBytes(file));
  return false;
}

}  // namespace

// LoanService's method returns and takes Book, and LoanService has a link to Book: taking the link
// off, and then Book's icon (Book staying on the other diagram), leaves the import the method needs.
TEST(ClassFilesAcrossDiagramsTest, AnImportStaysWhileAMemberNamesItsClass) {
  if (std::system("javac -version >/dev/null 2>&1") != 0) GTEST_SKIP() << "javac not available";
  const std::string dir = MakeTestDirectory("classfiles");
  const std::string config = dir + "/config";
  const std::string project =
      BuildFixtureProject(dir + "/work", config,
                          {{"core.qdm", "Core", 2, 30, 30, {"org\\lend\\service", "org\\lend\\model"}},
                           {"shelf.qdm", "Shelf", 1, 30, 30, {"org\\lend\\model"}}},
                          "core.qdm");
  ScenarioResult r = RunAppScenario(
      {project}, config,
      [&dir](ToodApp& app, Failures& f) {
        ToodFrame* frame = app.GetFrame();
        TSlate* slate = frame->GetSlate();
        if (TSplash* splash = GetCurrentSplash()) splash->CloseSplash();
        SCENARIO_CHECK(f, ShowDiagram(frame, "shelf.qdm"));
        CClass* shelved = MakeClass(*slate, "Class0", "Book", "org\\lend\\model");
        SCENARIO_CHECK(f, ShowDiagram(frame, "core.qdm"));
        RemoveNewDiagramHint(*slate);
        CClass* service = MakeClass(*slate, "Class0", "LoanService", "org\\lend\\service");
        CClass* book = slate->FindClassIcon("Class1");
        SCENARIO_CHECK(f, shelved != nullptr && service != nullptr && book != nullptr);
        if (shelved == nullptr || service == nullptr || book == nullptr) return;
        // Book of Core writes no file of its own: the one of Shelf does.
        book->SetName("Book");
        book->SetLibraryClass(true);
        auto* find = new Function(service, "Book", "find", "java.util.List<Book> books, String isbn", "", kKindMethod,
                                  false, false, false, true, false, false, kAccessPublic, nullptr);
        service->AddMethod(find);
        MethodPE::GetInstance(find)->Added();
        SCENARIO_CHECK(f, Associate(*slate, service, book) != nullptr);
        std::unique_ptr<ClassPE>(ClassPE::Create(service))->RegenerateFile();
        const std::string line = "import org.lend.model.Book;";
        const std::vector<std::string> files = {PathOf(service), PathOf(shelved)};
        SCENARIO_CHECK(f, FileBytes(files[0]).find(line) != std::string::npos);
        SCENARIO_CHECK(f, Compiles(files, dir, f));

        // The link's own "Delete Relationship".
        Icon* link = nullptr;
        for (Icon* icon : *slate->GetDiagram()->GetIcons())
          if (dynamic_cast<AssociationChain*>(icon)) link = icon;
        SCENARIO_CHECK(f, link != nullptr);
        if (link == nullptr) return;
        GetSelection().ClearSelection();
        GetSelection().SetSelected(link, true);
        link->HandleCommand(slate, kCmLinkDelete);
        PumpEvents(50);
        SCENARIO_CHECK(f, service->GetAttachedCount() == 0);
        SCENARIO_CHECK(f, FileBytes(files[0]).find(line) != std::string::npos);
        SCENARIO_CHECK(f, Compiles(files, dir, f));

        // Book's icon, with a link again, deleted from Core by the Delete command.
        SCENARIO_CHECK(f, Associate(*slate, service, book) != nullptr);
        GetSelection().ClearSelection();
        GetSelection().SetSelected(book, true);
        g_boxes->Script(MbAnswer::Yes);  // remove its relationships
        ChooseMenu(*frame, cmd::Delete);
        PumpEvents(50);
        SCENARIO_CHECK(f, slate->FindClassIcon("Book") == nullptr);
        // Resynchronized, now with Book only on the other diagram.
        GetSelection().ClearSelection();
        GetSelection().SetSelected(service, true);
        ChooseMenu(*frame, cmd::ResyncSelected);
        PumpEvents(50);
        SCENARIO_CHECK(f, FileBytes(files[0]).find(line) != std::string::npos);
        SCENARIO_CHECK(f, Compiles(files, dir, f));
      },
      InstallRecorder, 90);
  ExpectPassed(r);
  std::filesystem::remove_all(dir);
}

namespace {

// Ticks or unticks the dialog's "Non managed .java file" box as a click on it does.
void SetNonManaged(wxDialog& dialog, bool on) {
  auto* box = dynamic_cast<wxCheckBox*>(dialog.FindWindow(ClassDialog::kIdLibrary));
  if (box == nullptr || box->GetValue() == on) return;
  box->SetValue(on);
  wxCommandEvent click(wxEVT_CHECKBOX, ClassDialog::kIdLibrary);
  click.SetEventObject(box);
  click.SetInt(on ? 1 : 0);
  box->GetEventHandler()->ProcessEvent(click);
}
void UntickNonManaged(wxDialog& dialog) { SetNonManaged(dialog, false); }

// Runs the frame's command on the class (selected alone) with script run on its class dialog;
// answers whether the dialog showed and closed.
bool OnClassDialog(ToodFrame* frame, CClass* cls, int command, const std::function<void(wxDialog&)>& script) {
  GetSelection().ClearSelection();
  if (cls != nullptr) GetSelection().SetSelected(cls, true);
  bool shown = false;
  WhenShown dialog([&] {
    auto* d = ShownDialog<ClassDialog>();
    if (d == nullptr) return false;
    shown = true;
    script(*d);
    Press(d, kIdOk);
    if (d->IsModal()) Press(d, kIdCancel);  // refused: the dialog stays open
    return true;
  });
  ChooseMenu(*frame, command);
  PumpUntil([&] { return dialog.Done(); });
  return shown && ShownDialog<ClassDialog>() == nullptr;
}

// Book of org.lend.model with its seven fields, managed, its file written.
CClass* MakeBook(TSlate& slate) {
  CClass* book = MakeClass(slate, "Class0", "Book", "org\\lend\\model");
  if (book == nullptr) return nullptr;
  const char* fields[][2] = {
      {"String", "title"}, {"String", "isbn"},  {"int", "pages"}, {"java.util.List<String>", "authors"},
      {"double", "price"}, {"boolean", "lent"}, {"long", "shelf"}};
  for (auto& field : fields)
    book->AddDataMember(new Data(book, field[0], field[1], "", false, false, kAccessPrivate, ""));
  std::unique_ptr<ClassPE>(ClassPE::Create(book))->RegenerateFile();
  return book;
}

bool SawBoxWith(const std::string& text) {
  for (const MessageBoxRequest& box : g_boxes->Boxes())
    if (box.text.find(text) != std::string::npos) return true;
  return false;
}

}  // namespace

// Core manages Book and its fields; on Loans an icon of Book that manages no source, added as
// such or made so by the program's own warning, gets its box unticked: Book.java is not written
// from that empty icon; the icon stays non-managing and the warning says why.
TEST(ClassFilesAcrossDiagramsTest, UntickingNonManagedOnASecondIconOfAClassKeepsItsFile) {
  if (std::system("javac -version >/dev/null 2>&1") != 0) GTEST_SKIP() << "javac not available";
  for (int how : {cmd::AddUnmanagedClass, cmd::NewClass}) {
    SCOPED_TRACE(how);
    const std::string dir = MakeTestDirectory("classfiles");
    const std::string config = dir + "/config";
    const std::string project = BuildFixtureProject(
        dir + "/work", config,
        {{"core.qdm", "Core", 1, 30, 30, {"org\\lend\\model"}}, {"loans.qdm", "Loans", 0, 30, 30}}, "core.qdm");
    ScenarioResult r = RunAppScenario(
        {project}, config,
        [&dir, how](ToodApp& app, Failures& f) {
          ToodFrame* frame = app.GetFrame();
          TSlate* slate = frame->GetSlate();
          if (TSplash* splash = GetCurrentSplash()) splash->CloseSplash();
          SCENARIO_CHECK(f, ShowDiagram(frame, "core.qdm"));
          CClass* book = MakeBook(*slate);
          SCENARIO_CHECK(f, book != nullptr);
          if (book == nullptr) return;
          const std::string path = PathOf(book);
          const std::string before = FileBytes(path);
          SCENARIO_CHECK(f, before.find("authors") != std::string::npos);
          // The icon that manages the file may stop and start again: its own file, no warning.
          SCENARIO_CHECK(f, OnClassDialog(frame, book, cmd::ClassDetails, [](wxDialog& d) { SetNonManaged(d, true); }));
          SCENARIO_CHECK(f, book->IsLibraryClass());
          SCENARIO_CHECK(f, OnClassDialog(frame, book, cmd::ClassDetails, UntickNonManaged));
          SCENARIO_CHECK(f, !book->IsLibraryClass() && !SawBoxWith("already exists for this class"));
          SCENARIO_CHECK(f, FileBytes(path) == before);

          SCENARIO_CHECK(f, ShowDiagram(frame, "loans.qdm"));
          RemoveNewDiagramHint(*slate);
          CClass* icon = nullptr;
          SCENARIO_CHECK(f, OnClassDialog(frame, nullptr, how, [](wxDialog& d) {
                           SetFieldText(&d, ClassDialog::kIdName, "Book");
                           SetFieldText(&d, ClassDialog::kIdPackage, "org.lend.model");
                         }));
          icon = slate->FindClassIcon("Book");
          SCENARIO_CHECK(f, icon != nullptr && icon->IsLibraryClass());
          if (icon == nullptr) return;
          SCENARIO_CHECK(f, FileBytes(path) == before);

          g_boxes->Clear();
          SCENARIO_CHECK(f, OnClassDialog(frame, icon, cmd::ClassDetails, UntickNonManaged));
          PumpEvents(50);
          SCENARIO_CHECK(f, SawBoxWith("already exists for this class"));
          SCENARIO_CHECK(f, icon->IsLibraryClass());
          SCENARIO_CHECK(f, FileBytes(path) == before);
          SCENARIO_CHECK(f, Compiles({path}, dir, f));

          // Once Core's icon manages the file no more, Loans' icon may: it takes Book's members
          // from Core's icon, and the file keeps its fields.
          SCENARIO_CHECK(f, ShowDiagram(frame, "core.qdm"));
          SCENARIO_CHECK(f, OnClassDialog(frame, book, cmd::ClassDetails, [](wxDialog& d) { SetNonManaged(d, true); }));
          SCENARIO_CHECK(f, ShowDiagram(frame, "loans.qdm"));
          icon = slate->FindClassIcon("Book");
          SCENARIO_CHECK(f, icon != nullptr);
          if (icon == nullptr) return;
          SCENARIO_CHECK(f, OnClassDialog(frame, icon, cmd::ClassDetails, UntickNonManaged));
          SCENARIO_CHECK(f, !icon->IsLibraryClass());
          SCENARIO_CHECK(f, icon->GetDataMembers()->size() == book->GetDataMembers()->size());
          SCENARIO_CHECK(f, FileBytes(path).find("authors") != std::string::npos);
          SCENARIO_CHECK(f, Compiles({path}, dir, f));
        },
        InstallRecorder, 90);
    ExpectPassed(r);
    std::filesystem::remove_all(dir);
  }
}

// First and Second both manage Invoice, whose file holds hand-written Keep text. Renamed to Bill
// (or moved to the package billing) on First: with no to updating the other diagrams, Second's
// Invoice keeps its file, Keep text and all, and First's class writes its new file from it; with
// yes, Second's class follows to the new file, with the description edited with the rename, and the
// old file, which no class writes any more, goes.
TEST(ClassFilesAcrossDiagramsTest, RenamingAClassThatAnotherDiagramHoldsKeepsItsFile) {
  if (std::system("javac -version >/dev/null 2>&1") != 0) GTEST_SKIP() << "javac not available";
  struct Edit {
    int field;
    const char* value;
    const char* name;  // the class's name afterwards
  };
  for (Edit edit : {Edit{ClassDialog::kIdName, "Bill", "Bill"}, Edit{ClassDialog::kIdPackage, "billing", "Invoice"}})
    for (MbAnswer answer : {MbAnswer::No, MbAnswer::Yes}) {
      const bool follow = answer == MbAnswer::Yes;
      SCOPED_TRACE(std::string(edit.value) + (follow ? " yes" : " no"));
      const std::string dir = MakeTestDirectory("classfiles");
      const std::string config = dir + "/config";
      const std::string project = BuildFixtureProject(
          dir + "/work", config,
          {{"first.qdm", "First", 1, 30, 30, {"shop"}}, {"second.qdm", "Second", 1, 30, 30, {"shop"}}}, "first.qdm");
      ScenarioResult r = RunAppScenario(
          {project}, config,
          [&dir, answer, follow, edit](ToodApp& app, Failures& f) {
            ToodFrame* frame = app.GetFrame();
            TSlate* slate = frame->GetSlate();
            if (TSplash* splash = GetCurrentSplash()) splash->CloseSplash();
            SCENARIO_CHECK(f, ShowDiagram(frame, "second.qdm"));
            CClass* second = MakeClass(*slate, "Class0", "Invoice", "shop");
            SCENARIO_CHECK(f, second != nullptr);
            if (second == nullptr) return;
            const std::string invoice = PathOf(second);
            std::istringstream keep("  // Keep_Hand: written by hand\n  int total() { return 42; }\n");
            std::unique_ptr<ClassPEj>(new ClassPEj(second))->ReplaceSection(nullptr, "KeepWithinClass", keep);
            SCENARIO_CHECK(f, FileBytes(invoice).find("Keep_Hand") != std::string::npos);
            SCENARIO_CHECK(f, ShowDiagram(frame, "first.qdm"));
            RemoveNewDiagramHint(*slate);
            // The same class, managed on First too (as diagrams of older projects have it).
            CClass* first = slate->FindClassIcon("Class0");
            SCENARIO_CHECK(f, first != nullptr);
            if (first == nullptr) return;
            first->SetName("Invoice");
            first->SetPackage("shop");

            g_boxes->Clear();
            g_boxes->Script(answer);  // "Class name or package/path changed."
            SCENARIO_CHECK(f, OnClassDialog(frame, first, cmd::ClassDetails,
                                            [&edit](wxDialog& d) {
                                              SetFieldText(&d, edit.field, edit.value);
                                              SetFieldText(&d, ClassDialog::kIdDescription, "Billed monthly");
                                            }));
            PumpEvents(50);
            SCENARIO_CHECK(f, SawBoxWith("Do you wish to automatically update all other class diagrams"));
            SCENARIO_CHECK(f, !SawBoxWith("File already exists"));
            const std::string bill = PathOf(first);
            SCENARIO_CHECK(f, FileBytes(bill).find("Keep_Hand") != std::string::npos);
            SCENARIO_CHECK(f, bill != invoice);
            SCENARIO_CHECK(f, FileBytes(bill).find(std::string("class ") + edit.name) != std::string::npos);

            // Second's class resynchronized.
            SCENARIO_CHECK(f, ShowDiagram(frame, "second.qdm"));
            CClass* held = slate->FindClassIcon(follow ? edit.name : "Invoice");
            SCENARIO_CHECK(f, held != nullptr);
            if (held == nullptr) return;
            GetSelection().ClearSelection();
            GetSelection().SetSelected(held, true);
            ChooseMenu(*frame, cmd::ResyncSelected);
            PumpEvents(50);
            SCENARIO_CHECK(f, PathOf(held) == (follow ? bill : invoice));
            SCENARIO_CHECK(f, FileBytes(PathOf(held)).find("Keep_Hand") != std::string::npos);
            // What was edited with the rename is the class's, on both diagrams and in the file.
            SCENARIO_CHECK(f, first->GetDescription() == "Billed monthly");
            SCENARIO_CHECK(f, (held->GetDescription() == "Billed monthly") == follow);
            SCENARIO_CHECK(f, FileBytes(bill).find("Billed monthly") != std::string::npos);
            SCENARIO_CHECK(f, std::filesystem::exists(invoice) == !follow);
            std::vector<std::string> files = {bill};
            if (!follow) files.push_back(invoice);
            SCENARIO_CHECK(f, Compiles(files, dir, f));
          },
          InstallRecorder, 90);
      ExpectPassed(r);
      std::filesystem::remove_all(dir);
    }
}

// Core manages Book; on Loans a class of Book's package renamed to Book is refused with a message
// (whatever is answered to overwriting): Book.java keeps its fields, the class its old name.
namespace {

// Runs a scenario on a project of two diagrams, Core (a class of each of corePackages) and Loans
// (Class0 of org.lend.model), and any more diagrams after them, with Core shown.
void RunOnCoreAndLoans(const std::function<void(ToodFrame*, TSlate&, const std::string&, Failures&)>& scenario,
                       const std::vector<std::string>& corePackages = {"org\\lend\\model"},
                       const std::vector<FixtureDiagram>& more = {}) {
  const std::string dir = MakeTestDirectory("classfiles");
  const std::string config = dir + "/config";
  std::vector<FixtureDiagram> diagrams = {
      {"core.qdm", "Core", static_cast<int>(corePackages.size()), 30, 30, corePackages},
      {"loans.qdm", "Loans", 1, 30, 30, {"org\\lend\\model"}}};
  diagrams.insert(diagrams.end(), more.begin(), more.end());
  const std::string project = BuildFixtureProject(dir + "/work", config, diagrams, "core.qdm");
  ScenarioResult r = RunAppScenario(
      {project}, config,
      [&dir, &scenario](ToodApp& app, Failures& f) {
        ToodFrame* frame = app.GetFrame();
        if (TSplash* splash = GetCurrentSplash()) splash->CloseSplash();
        SCENARIO_CHECK(f, ShowDiagram(frame, "core.qdm"));
        scenario(frame, *frame->GetSlate(), dir, f);
      },
      InstallRecorder, 90);
  ExpectPassed(r);
  std::filesystem::remove_all(dir);
}

}  // namespace

TEST(ClassFilesAcrossDiagramsTest, RenamingOntoAFileAnotherDiagramsClassManagesIsRefused) {
  if (std::system("javac -version >/dev/null 2>&1") != 0) GTEST_SKIP() << "javac not available";
  RunOnCoreAndLoans([](ToodFrame* frame, TSlate& slateRef, const std::string& dir, Failures& f) {
    TSlate* slate = &slateRef;
    CClass* book = MakeBook(*slate);
    SCENARIO_CHECK(f, ShowDiagram(frame, "loans.qdm"));
    RemoveNewDiagramHint(*slate);
    CClass* loan = MakeClass(*slate, "Class0", "Loan", "org\\lend\\model");
    SCENARIO_CHECK(f, book != nullptr && loan != nullptr);
    if (book == nullptr || loan == nullptr) return;
    const std::string path = PathOf(book), loanPath = PathOf(loan);
    const std::string before = FileBytes(path);
    g_boxes->Clear();
    for (int i = 0; i < 3; ++i) g_boxes->Script(MbAnswer::Yes);
    SCENARIO_CHECK(f, OnClassDialog(frame, loan, cmd::ClassDetails,
                                    [](wxDialog& d) { SetFieldText(&d, ClassDialog::kIdName, "Book"); }));
    PumpEvents(50);
    SCENARIO_CHECK(f, SawBoxWith("is managed by another class icon"));
    SCENARIO_CHECK(f, loan->GetNameText() == "Loan");
    SCENARIO_CHECK(f, FileBytes(path) == before);
    SCENARIO_CHECK(f, FileBytes(loanPath).find("class Loan") != std::string::npos);
    SCENARIO_CHECK(f, Compiles({path, loanPath}, dir, f));
  });
}

// Core manages Book and its fields; Loans holds an empty icon of Book that manages the same file,
// or one that does not manage it. Turning Loans' Book into an interface from its context command is
// refused with a message: the file would become an interface holding Core's fields, or the other
// classes would take Book for the interface the file is not. The file stays as it was and compiles.
TEST(ClassFilesAcrossDiagramsTest, AKindChangeOnOneIconOfAClassThatAnotherDiagramManagesIsRefused) {
  if (std::system("javac -version >/dev/null 2>&1") != 0) GTEST_SKIP() << "javac not available";
  for (const bool managing : {true, false})
  RunOnCoreAndLoans([managing](ToodFrame* frame, TSlate& slateRef, const std::string& dir, Failures& f) {
    TSlate* slate = &slateRef;
    CClass* book = MakeBook(*slate);
    SCENARIO_CHECK(f, book != nullptr);
    if (book == nullptr) return;
    const std::string path = PathOf(book);
    const std::string before = FileBytes(path);
    SCENARIO_CHECK(f, ShowDiagram(frame, "loans.qdm"));
    RemoveNewDiagramHint(*slate);
    CClass* icon = slate->FindClassIcon("Class0");
    SCENARIO_CHECK(f, icon != nullptr);
    if (icon == nullptr) return;
    icon->SetName("Book");
    icon->SetLibraryClass(!managing);
    SCENARIO_CHECK(f, PathOf(icon) == path);
    g_boxes->Clear();
    icon->HandleCommand(slate, CClass::kCmConvertToInterface);
    PumpEvents(50);
    SCENARIO_CHECK(f, SawBoxWith("manages this class's source file"));
    SCENARIO_CHECK(f, !icon->IsInterface());
    SCENARIO_CHECK(f, FileBytes(path) == before);
    SCENARIO_CHECK(f, Compiles({path}, dir, f));
  });
}

namespace {

// Adds a member to cls through its members dialog, filling the member's own dialog with fill.
template <class MemberDialog>
bool AddMemberThroughDialog(TSlate& slate, CClass* cls, int newButton, const std::function<void(wxDialog&)>& fill) {
  WhenShown member([&] {
    auto* dialog = ShownDialog<MemberDialog>();
    if (dialog == nullptr) return false;
    fill(*dialog);
    Press(dialog, kIdOk);
    return true;
  });
  // A new method's kind is asked first: "General".
  WhenShown kind([&] {
    auto* dialog = ShownDialog<wxSingleChoiceDialog>();
    if (dialog == nullptr) return false;
    Press(dialog, wxID_OK);
    return true;
  });
  WhenShown members([&] {
    auto* dialog = ShownDialog<TFeatureDialog>();
    if (dialog == nullptr || ShownDialog<MemberDialog>() != nullptr || ShownDialog<wxSingleChoiceDialog>() != nullptr)
      return false;
    Press(dialog, newButton);
    Press(dialog, kIdOk);
    return true;
  });
  return cls->HandleCommand(&slate, CClass::kCmClassMembers) && members.Done() && member.Done();
}

}  // namespace

namespace {

struct StoredClass {
  bool found = false;
  std::size_t members = 0;
  int modifierKind = -1;
};

// The class of that name on the diagram listed under fileName, as its file holds it now.
StoredClass StoredClassOf(ToodFrame* frame, const std::string& fileName, const std::string& name) {
  StoredClass out;
  auto* project = dynamic_cast<ModelRepository*>(frame->GetController()->GetCurrentProject());
  auto* ref = project != nullptr ? dynamic_cast<ClassDiagramRef*>(project->FindDiagramByFileName(fileName)) : nullptr;
  if (ref == nullptr) return out;
  std::string bytes = FileBytes(ref->GetFilePath());
  const DiagramReadResult read = ReadDiagramBytes(std::move(bytes), !IsBinaryDiagramPath(fileName), fileName, true);
  if (read.diagram == nullptr) return out;
  for (Icon* icon : *read.diagram->GetIcons())
    if (auto* cls = dynamic_cast<CClass*>(icon); cls != nullptr && cls->GetNameText() == name) {
      out.found = true;
      out.members = cls->GetDataMembers()->size() + cls->GetMethods()->size();
      out.modifierKind = cls->GetModifierKind();
    }
  return out;
}

}  // namespace

// Core and Loans both manage Class0. A member added on Core's icon, then Loans shown and the whole
// project resynchronized (which writes the file from every diagram's icon): the file keeps the
// member, Loans' icon holds it too, and the file compiles.
TEST(ClassFilesAcrossDiagramsTest, AMemberAddedOnOneDiagramStaysWhenTheProjectIsResynchronized) {
  if (std::system("javac -version >/dev/null 2>&1") != 0) GTEST_SKIP() << "javac not available";
  struct Case {
    const char* name;
    std::function<bool(TSlate&, CClass*)> add;
    const char* written;  // a text the file holds afterwards
  };
  const std::vector<Case> cases = {
      {"field with accessors",
       [](TSlate& slate, CClass* cls) {
         return AddMemberThroughDialog<DataDialog>(slate, cls, TFeatureDialog::kIdNewData, [](wxDialog& d) {
           SetFieldText(&d, DataDialog::kIdType, "int");
           SetFieldText(&d, DataDialog::kIdName, "pages");
           g_boxes->Script(MbAnswer::Yes);  // the getter and setter
         });
       },
       "private int pages;"},
      {"abstract method",
       [](TSlate& slate, CClass* cls) {
         return AddMemberThroughDialog<MethodDialog>(slate, cls, TFeatureDialog::kIdNewMethod, [](wxDialog& d) {
           SetFieldText(&d, MethodDialog::kIdName, "area");
           SetFieldText(&d, MethodDialog::kIdType, "double");
           SetChoice(&d, MethodDialog::kIdModifier, kModifierAbstract);
         });
       },
       "abstract double area();"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RunOnCoreAndLoans([&c](ToodFrame* frame, TSlate& slate, const std::string& dir, Failures& f) {
      CClass* core = slate.FindClassIcon("Class0");
      SCENARIO_CHECK(f, core != nullptr);
      if (core == nullptr) return;
      std::unique_ptr<ClassPE>(ClassPE::Create(core))->CreateFile();
      const std::string path = PathOf(core);
      SCENARIO_CHECK(f, c.add(slate, core));
      SCENARIO_CHECK(f, FileBytes(path).find(c.written) != std::string::npos);
      // Loans, never shown yet, is stored with the member too: whichever diagram is opened first
      // later writes the same file.
      const StoredClass stored = StoredClassOf(frame, "loans.qdm", "Class0");
      SCENARIO_CHECK(f, stored.found && stored.members == core->GetDataMembers()->size() + core->GetMethods()->size() &&
                            stored.modifierKind == core->GetModifierKind());

      SCENARIO_CHECK(f, ShowDiagram(frame, "loans.qdm"));
      CClass* loans = slate.FindClassIcon("Class0");
      SCENARIO_CHECK(f, loans != nullptr && loans != core);
      if (loans == nullptr) return;
      ChooseMenu(*frame, cmd::ResyncProject);
      PumpEvents(50);
      SCENARIO_CHECK(f, SawBoxWith("have been resynchronized"));
      SCENARIO_CHECK(f, loans->GetDataMembers()->size() == core->GetDataMembers()->size());
      SCENARIO_CHECK(f, loans->GetMethods()->size() == core->GetMethods()->size());
      SCENARIO_CHECK(f, loans->GetModifierKind() == core->GetModifierKind());
      SCENARIO_CHECK(f, FileBytes(path).find(c.written) != std::string::npos);
      SCENARIO_CHECK(f, Compiles({path}, dir, f));
    });
  }
}

namespace {

// On the diagram on show, Class0 (of org.lend.model) and Class1 (of org.lend) get their files, and
// Class0 a link extending Class1, which imports it. The two files, or none when that failed.
std::vector<std::string> ExtendClass1(TSlate& slate, Failures& f) {
  CClass* derived = slate.FindClassIcon("Class0");
  CClass* base = slate.FindClassIcon("Class1");
  SCENARIO_CHECK(f, derived != nullptr && base != nullptr);
  if (derived == nullptr || base == nullptr) return {};
  for (CClass* c : {derived, base}) std::unique_ptr<ClassPE>(ClassPE::Create(c))->CreateFile();
  BaseClassRef* link = derived->AddBaseClass(base, 1, false).release();
  SCENARIO_CHECK(f, link != nullptr);
  if (link == nullptr) return {};
  slate.AddIcon(link);
  std::unique_ptr<ClassPE>(ClassPE::Create(derived))->RegenerateFile();
  const std::vector<std::string> files = {PathOf(derived), PathOf(base)};
  SCENARIO_CHECK(f, FileBytes(files[0]).find("import org.lend.Class1;") != std::string::npos);
  return files;
}

}  // namespace

// Core manages Class0 of org.lend.model extending Class1 of org.lend through a link; Loans holds
// Class0 without Class1 or the link. Resynchronizing the project writes the file from Loans' icon
// too, which takes the base from the file's old declaration: its import stays, and it compiles.
TEST(ClassFilesAcrossDiagramsTest, ABaseKeptFromTheOldDeclarationKeepsItsImport) {
  if (std::system("javac -version >/dev/null 2>&1") != 0) GTEST_SKIP() << "javac not available";
  RunOnCoreAndLoans(
      [](ToodFrame* frame, TSlate& slate, const std::string& dir, Failures& f) {
        const std::vector<std::string> files = ExtendClass1(slate, f);
        if (files.empty()) return;
        const std::string line = "import org.lend.Class1;";

        SCENARIO_CHECK(f, ShowDiagram(frame, "loans.qdm"));
        ChooseMenu(*frame, cmd::ResyncProject);
        PumpEvents(50);
        SCENARIO_CHECK(f, SawBoxWith("have been resynchronized"));
        SCENARIO_CHECK(f, FileBytes(files[0]).find("extends Class1") != std::string::npos);
        SCENARIO_CHECK(f, FileBytes(files[0]).find(line) != std::string::npos);
        SCENARIO_CHECK(f, Compiles(files, dir, f));
      },
      {"org\\lend\\model", "org\\lend"});
}

namespace {

// Imports the Java file at path into package (as a folder path) through an import specification
// that File > Import Using Import Spec reads, as a user brings a class the project wrote over.
void ImportThroughSpec(ToodFrame* frame, const std::string& dir, const std::string& path, const std::string& package) {
  const std::filesystem::path file(path);
  const std::string source = dir + "/import";
  std::filesystem::create_directories(source);
  std::filesystem::copy_file(file, source + "/" + file.filename().string(),
                             std::filesystem::copy_options::overwrite_existing);
  const std::string spec = source + "/run.imp";
  std::ofstream(spec) << file.stem().string() << " " << source << " " << package << " UTO\n";
  frame->DialogHooks().chooseImportSpec = [spec](bool save) { return save ? std::string() : spec; };
  ChooseMenu(*frame, cmd::ImportUsingSpec);
  frame->DialogHooks().chooseImportSpec = nullptr;
  PumpEvents(50);
}

// The members of a class as lines "type name(parameters)", sorted, for comparing two icons (the
// order of the methods is the list's, which the file's need not be).
std::vector<std::string> MemberLines(const CClass& cls) {
  std::vector<std::string> lines;
  for (Data* d : *cls.GetDataMembers()) lines.push_back(std::string(d->GetType()) + " " + d->GetName());
  for (Function* m : *cls.GetMethods())
    lines.push_back(std::string(m->GetType()) + " " + m->GetName() + "(" + m->GetParameters() + ")");
  std::sort(lines.begin(), lines.end());
  return lines;
}

}  // namespace

// Core manages Class1 of org.lend, given a field with accessors; Loans does not show it. The file
// the project wrote for it, imported on Loans through an import specification, gives Loans an icon
// of Class1 holding what Core's holds, and resynchronizing the project leaves a file that compiles.
TEST(ClassFilesAcrossDiagramsTest, AClassFileImportedOnASecondDiagramGivesIconsAlike) {
  if (std::system("javac -version >/dev/null 2>&1") != 0) GTEST_SKIP() << "javac not available";
  RunOnCoreAndLoans(
      [](ToodFrame* frame, TSlate& slate, const std::string& dir, Failures& f) {
        CClass* core = slate.FindClassIcon("Class1");
        SCENARIO_CHECK(f, core != nullptr);
        if (core == nullptr) return;
        std::unique_ptr<ClassPE>(ClassPE::Create(core))->CreateFile();
        SCENARIO_CHECK(f, AddMemberThroughDialog<DataDialog>(slate, core, TFeatureDialog::kIdNewData, [](wxDialog& d) {
          SetFieldText(&d, DataDialog::kIdType, "int");
          SetFieldText(&d, DataDialog::kIdName, "pages");
          g_boxes->Script(MbAnswer::Yes);  // the getter and setter
        }));
        const std::string path = PathOf(core);
        const std::vector<std::string> held = MemberLines(*core);
        SCENARIO_CHECK(f, held.size() == 3);

        SCENARIO_CHECK(f, ShowDiagram(frame, "loans.qdm"));
        ImportThroughSpec(frame, dir, path, "org/lend");
        CClass* loans = slate.FindClassIcon("Class1");
        SCENARIO_CHECK(f, loans != nullptr && loans != core);
        if (loans == nullptr) return;
        SCENARIO_CHECK(f, PathOf(loans) == path);
        SCENARIO_CHECK(f, MemberLines(*loans) == held);
        SCENARIO_CHECK(f, MemberLines(*core) == held);
        SCENARIO_CHECK(f, Compiles({path}, dir, f));

        ChooseMenu(*frame, cmd::ResyncProject);
        PumpEvents(50);
        SCENARIO_CHECK(f, MemberLines(*loans) == MemberLines(*core));
        SCENARIO_CHECK(f, FileBytes(path).find("private int pages;") != std::string::npos);
        SCENARIO_CHECK(f, Compiles({path}, dir, f));
        if (MemberLines(*loans) != held)
          for (const std::string& line : MemberLines(*loans)) f.push_back("Loans: " + line);
      },
      {"org\\lend\\model", "org\\lend"});
}

// Core manages Class0 of org.lend.model extending Class1 of org.lend through a link; Loans and
// Admin hold Class0 alone. On Admin, Class0 is deleted and its file imported again: the base the
// file names is the project's org.lend.Class1, and resynchronizing the project, in which Loans'
// icon writes the base from the file's old declaration after Core's, keeps the base's import.
TEST(ClassFilesAcrossDiagramsTest, AClassDeletedAndImportedAgainKeepsItsBasesImport) {
  if (std::system("javac -version >/dev/null 2>&1") != 0) GTEST_SKIP() << "javac not available";
  RunOnCoreAndLoans(
      [](ToodFrame* frame, TSlate& slate, const std::string& dir, Failures& f) {
        const std::vector<std::string> files = ExtendClass1(slate, f);
        if (files.empty()) return;
        const std::string line = "import org.lend.Class1;";

        SCENARIO_CHECK(f, ShowDiagram(frame, "admin.qdm"));
        RemoveNewDiagramHint(slate);
        CClass* admin = slate.FindClassIcon("Class0");
        SCENARIO_CHECK(f, admin != nullptr);
        GetSelection().ClearSelection();
        GetSelection().SetSelected(admin, true);
        g_boxes->Script(MbAnswer::Yes);  // deleting it
        ChooseMenu(*frame, cmd::Delete);
        PumpEvents(50);
        SCENARIO_CHECK(f, slate.FindClassIcon("Class0") == nullptr);
        SCENARIO_CHECK(f, FileBytes(files[0]).find("extends Class1") != std::string::npos);

        ImportThroughSpec(frame, dir, files[0], "org/lend/model");
        CClass* imported = slate.FindClassIcon("Class0");
        SCENARIO_CHECK(f, imported != nullptr);
        if (imported == nullptr) return;
        const std::vector<CClass*> bases = imported->GetBaseClasses();
        SCENARIO_CHECK(f, bases.size() == 1 && ClassPackageKey(bases.front()->GetPackage()) == "org.lend");
        SCENARIO_CHECK(f, Compiles(files, dir, f));

        ChooseMenu(*frame, cmd::ResyncProject);
        PumpEvents(50);
        SCENARIO_CHECK(f, SawBoxWith("have been resynchronized"));
        SCENARIO_CHECK(f, FileBytes(files[0]).find("extends Class1") != std::string::npos);
        SCENARIO_CHECK(f, FileBytes(files[0]).find(line) != std::string::npos);
        SCENARIO_CHECK(f, Compiles(files, dir, f));
      },
      {"org\\lend\\model", "org\\lend"}, {{"admin.qdm", "Admin", 1, 30, 30, {"org\\lend\\model"}}});
}

// Core manages Class0 of org.lend.model, whose method returns Class1 of org.lend; no link names
// Class1. On Loans the user adds an icon for the non managed class Class1 of org.lend, typing
// package access: the icon that manages Class1's file says what Class1 is, so the new icon shows it
// public. Its "Non managed .java file" box unticked, it stays non managing, as Core's icon writes
// the file; resynchronizing the project keeps Class0's import of Class1.
TEST(ClassFilesAcrossDiagramsTest, ANonManagingIconOfAClassLeavesTheImportsOfItsUsers) {
  if (std::system("javac -version >/dev/null 2>&1") != 0) GTEST_SKIP() << "javac not available";
  RunOnCoreAndLoans(
      [](ToodFrame* frame, TSlate& slate, const std::string& dir, Failures& f) {
        CClass* user = slate.FindClassIcon("Class0");
        CClass* used = slate.FindClassIcon("Class1");
        SCENARIO_CHECK(f, user != nullptr && used != nullptr);
        if (user == nullptr || used == nullptr) return;
        ChooseMenu(*frame, cmd::ResyncProject);
        SCENARIO_CHECK(f, AddMemberThroughDialog<MethodDialog>(slate, user, TFeatureDialog::kIdNewMethod, [](wxDialog& d) {
          SetFieldText(&d, MethodDialog::kIdName, "find");
          SetFieldText(&d, MethodDialog::kIdType, "Class1");
        }));
        const std::vector<std::string> files = {PathOf(user), PathOf(used)};
        const std::string line = "import org.lend.Class1;";
        SCENARIO_CHECK(f, FileBytes(files[0]).find(line) != std::string::npos);

        SCENARIO_CHECK(f, ShowDiagram(frame, "loans.qdm"));
        RemoveNewDiagramHint(slate);
        SCENARIO_CHECK(f, OnClassDialog(frame, nullptr, cmd::AddUnmanagedClass, [](wxDialog& d) {
          SetFieldText(&d, ClassDialog::kIdName, "Class1");
          SetFieldText(&d, ClassDialog::kIdPackage, "org.lend");
          SetChoice(&d, ClassDialog::kIdAccess, kAccessPackage - kAccessPublic);
        }));
        CClass* icon = slate.FindClassIcon("Class1");
        SCENARIO_CHECK(f, icon != nullptr && icon->IsLibraryClass());
        if (icon == nullptr) return;
        SCENARIO_CHECK(f, icon->GetAccess() == kAccessPublic);
        g_boxes->Clear();
        bool refused = false;
        WhenShown details([&] {
          auto* d = ShownDialog<ClassDialog>();
          if (d == nullptr) return false;
          UntickNonManaged(*d);
          Press(d, kIdOk);
          refused = ShownDialog<ClassDialog>() != nullptr;
          if (refused) Press(d, kIdCancel);
          return true;
        });
        GetSelection().ClearSelection();
        GetSelection().SetSelected(icon, true);
        ChooseMenu(*frame, cmd::ClassDetails);
        PumpUntil([&] { return details.Done(); });
        SCENARIO_CHECK(f, refused || SawBoxWith("already exists"));
        SCENARIO_CHECK(f, icon->IsLibraryClass());

        ChooseMenu(*frame, cmd::ResyncProject);
        PumpEvents(50);
        SCENARIO_CHECK(f, FileBytes(files[0]).find(line) != std::string::npos);
        SCENARIO_CHECK(f, Compiles(files, dir, f));
      },
      {"org\\lend\\model", "org\\lend"});
}

// Core manages Book and its fields (its package kept with dots, as an older project has it); on
// Loans an icon of Book added with "Add icon for a non managed class..." is renamed Loan in its
// Class Details, its box unticked or not, answering yes or no to updating the other diagrams, with
// Core in memory or not (as after the project is reopened on Loans). The file of Loan that any
// icon writes holds Book's fields, never the empty icon's none, and compiles.
TEST(ClassFilesAcrossDiagramsTest, RenamingASecondIconOfAClassKeepsItsMembers) {
  if (std::system("javac -version >/dev/null 2>&1") != 0) GTEST_SKIP() << "javac not available";
  struct Case {
    bool untick;
    MbAnswer answer;
    bool coreInMemory;
  };
  for (Case c : {Case{true, MbAnswer::No, true}, Case{true, MbAnswer::Yes, true}, Case{false, MbAnswer::Yes, true},
                 Case{true, MbAnswer::No, false}, Case{true, MbAnswer::Yes, false}}) {
    const bool follow = c.answer == MbAnswer::Yes;
    SCOPED_TRACE(std::string(c.untick ? "unticked, " : "non managed, ") + (follow ? "yes" : "no") +
                 (c.coreInMemory ? "" : ", Core not in memory"));
    RunOnCoreAndLoans([c, follow](ToodFrame* frame, TSlate& slateRef, const std::string& dir, Failures& f) {
      TSlate* slate = &slateRef;
      CClass* book = MakeBook(*slate);
      SCENARIO_CHECK(f, book != nullptr);
      if (book == nullptr) return;
      book->SetPackage("org.lend.model");
      const std::string bookPath = PathOf(book);
      SCENARIO_CHECK(f, ShowDiagram(frame, "loans.qdm"));
      RemoveNewDiagramHint(*slate);
      auto* project = dynamic_cast<ModelRepository*>(frame->GetController()->GetCurrentProject());
      auto* core = dynamic_cast<ClassDiagramRef*>(project->FindDiagramByFileName("core.qdm"));
      SCENARIO_CHECK(f, core != nullptr && core->Save());
      if (core == nullptr) return;
      if (!c.coreInMemory) {
        core->Unload();
        book = nullptr;
      }
      SCENARIO_CHECK(f, OnClassDialog(frame, nullptr, cmd::AddUnmanagedClass, [](wxDialog& d) {
                       SetFieldText(&d, ClassDialog::kIdName, "Book");
                       SetFieldText(&d, ClassDialog::kIdPackage, "org.lend.model");
                     }));
      CClass* icon = slate->FindClassIcon("Book");
      SCENARIO_CHECK(f, icon != nullptr && icon != book && icon->IsLibraryClass());
      if (icon == nullptr) return;

      g_boxes->Clear();
      g_boxes->Script(c.answer);  // "Class name or package/path changed."
      SCENARIO_CHECK(f, OnClassDialog(frame, icon, cmd::ClassDetails, [c](wxDialog& d) {
                       SetFieldText(&d, ClassDialog::kIdName, "Loan");
                       if (c.untick) UntickNonManaged(d);
                     }));
      PumpEvents(50);
      SCENARIO_CHECK(f, icon->GetNameText() == "Loan");
      if (book != nullptr) SCENARIO_CHECK(f, book->GetNameText() == (follow ? "Loan" : "Book"));
      SCENARIO_CHECK(f, StoredClassOf(frame, "core.qdm", follow ? "Loan" : "Book").members == 7);
      const std::string loanPath = PathOf(icon);
      std::vector<std::string> files = {loanPath};
      if (!follow) files.push_back(bookPath);
      for (const std::string& file : files) {
        SCENARIO_CHECK(f, FileBytes(file).find("authors;") != std::string::npos);
        SCENARIO_CHECK(f, FileBytes(file).find("private long shelf;") != std::string::npos);
      }
      if (c.untick) SCENARIO_CHECK(f, icon->GetDataMembers()->size() == 7);
      SCENARIO_CHECK(f, std::filesystem::exists(bookPath) == !follow);
      SCENARIO_CHECK(f, Compiles(files, dir, f));
    });
  }
}

// Core manages Shelf of the default package, whose field is of Pump, also of the default package.
// On Loans, Shelf's icon that manages no file is moved to org.lend in its Class Details: refused,
// for Shelf's file, which takes the field wherever the class goes, could not name Pump there.
TEST(ClassFilesAcrossDiagramsTest, AMoveFromAnyIconOfAClassAsksWhatTheClassNamesOnEveryDiagram) {
  if (std::system("javac -version >/dev/null 2>&1") != 0) GTEST_SKIP() << "javac not available";
  RunOnCoreAndLoans(
      [](ToodFrame* frame, TSlate& slate, const std::string& dir, Failures& f) {
        CClass* shelf = MakeClass(slate, "Class0", "Shelf", "");
        CClass* pump = MakeClass(slate, "Class1", "Pump", "");
        SCENARIO_CHECK(f, shelf != nullptr && pump != nullptr);
        if (shelf == nullptr || pump == nullptr) return;
        shelf->AddDataMember(new Data(shelf, "Pump", "pump", "", false, false, kAccessPrivate, ""));
        std::unique_ptr<ClassPE>(ClassPE::Create(shelf))->RegenerateFile();
        const std::vector<std::string> files = {PathOf(shelf), PathOf(pump)};

        SCENARIO_CHECK(f, ShowDiagram(frame, "loans.qdm"));
        RemoveNewDiagramHint(slate);
        SCENARIO_CHECK(f, OnClassDialog(frame, nullptr, cmd::AddUnmanagedClass,
                                        [](wxDialog& d) { SetFieldText(&d, ClassDialog::kIdName, "Shelf"); }));
        CClass* icon = slate.FindClassIcon("Shelf");
        SCENARIO_CHECK(f, icon != nullptr && icon->IsLibraryClass());
        if (icon == nullptr) return;
        const std::vector<std::string> answers =
            TryClassDialog(*frame, *g_boxes, *icon, 1,
                           [](wxDialog* d, std::size_t) { SetFieldText(d, ClassDialog::kIdPackage, "org.lend"); });
        const std::string refused = std::string(JavaRules::kUsesDefaultPackage) + " (Shelf uses Pump)";
        SCENARIO_CHECK(f, answers == std::vector<std::string>{refused});
        SCENARIO_CHECK(f, icon->GetPackage().empty() && PathOf(shelf) == files[0]);
        SCENARIO_CHECK(f, Compiles(files, dir, f));
      },
      {"", ""});
}

// Core and Loans both manage Class0 of org.lend.model; on Core it holds the role owner of an
// association to Class1, on Loans no link. Both icons write the one file, so a data member owner
// added on Loans is refused with why, as it is on Core; and Loans' data member total is a name
// Core's end may not take for its role. The file compiles.
TEST(ClassFilesAcrossDiagramsTest, AFieldAndARoleOfAClassOnTwoDiagramsTakeNoOneName) {
  if (std::system("javac -version >/dev/null 2>&1") != 0) GTEST_SKIP() << "javac not available";
  RunOnCoreAndLoans(
      [](ToodFrame* frame, TSlate& slate, const std::string& dir, Failures& f) {
        CClass* core = slate.FindClassIcon("Class0");
        CClass* other = slate.FindClassIcon("Class1");
        SCENARIO_CHECK(f, core != nullptr && other != nullptr);
        if (core == nullptr || other == nullptr) return;
        for (CClass* c : {core, other}) std::unique_ptr<ClassPE>(ClassPE::Create(c))->CreateFile();
        AssociationChain* link = Associate(slate, core, other);
        SCENARIO_CHECK(f, link != nullptr);
        if (link == nullptr) return;
        CardinalityAnchor* end = link->GetClassAt(link->GetAnchor(1), false) == core ? link->GetAnchor(1) : link->GetAnchor(0);
        end->SetRoleName("owner");
        std::unique_ptr<ClassPE>(ClassPE::Create(core))->RegenerateFile();

        SCENARIO_CHECK(f, ShowDiagram(frame, "loans.qdm"));
        CClass* loans = slate.FindClassIcon("Class0");
        SCENARIO_CHECK(f, loans != nullptr && loans != core);
        if (loans == nullptr) return;
        std::vector<std::string> answers;
        SCENARIO_CHECK(f, AddMemberThroughDialog<DataDialog>(slate, loans, TFeatureDialog::kIdNewData, [&](wxDialog& d) {
          SetFieldText(&d, DataDialog::kIdType, "int");
          g_boxes->Script(MbAnswer::No);  // no getter and setter
          answers.push_back(TryConfirm(*g_boxes, &d, DataDialog::kIdName, "owner"));
          SetFieldText(&d, DataDialog::kIdName, "total");
        }));
        SCENARIO_CHECK(f, (answers == std::vector<std::string>{"The class Class0 already has an association role of "
                                                               "this name: please give the data member a name of its own"}));
        SCENARIO_CHECK(f, loans->GetDataMembers()->size() == 1 && loans->GetDataMembers()->At(0)->GetName() == std::string("total"));

        SCENARIO_CHECK(f, ShowDiagram(frame, "core.qdm"));
        std::string roleAnswer;
        WhenShown details([&] {
          auto* d = ShownDialog<ReferenceDetails>();
          if (d == nullptr) return false;
          roleAnswer = TryConfirm(*g_boxes, d, ReferenceDetails::kIdRole, "total");
          if (roleAnswer != "closed") Press(d, kIdCancel);
          return true;
        });
        end->HandleCommand(&slate, kCmEndProperties);
        SCENARIO_CHECK(f, details.Done());
        SCENARIO_CHECK(f, roleAnswer ==
                              "The class Class0 already has a field of this name: please give the role a name of its own");
        SCENARIO_CHECK(f, end->GetRoleName() == "owner");
        const std::string path = PathOf(core);
        SCENARIO_CHECK(f, FileBytes(path).find(" total") != std::string::npos);
        SCENARIO_CHECK(f, Compiles({path, PathOf(other)}, dir, f));
      },
      {"org\\lend\\model", "org\\lend\\model"});
}

// Core and Loans both manage Class0 of org.lend.model. Core's Class0 is made an icon that manages
// no file, of package access, in its Class Details; then Core's Class1 of org.lend is given a field
// of Class0, which Loans' icon says is public. With Loans not read (as after the project is reopened
// on Core), the project's resynchronization writes Class1 from what Core holds: the import of
// Class0 stays, for Loans' icon writes Class0's file, and the file compiles.
TEST(ClassFilesAcrossDiagramsTest, AnIconThatManagesNoFileLeavesAnImportWhileTheOneThatDoesIsNotRead) {
  if (std::system("javac -version >/dev/null 2>&1") != 0) GTEST_SKIP() << "javac not available";
  RunOnCoreAndLoans(
      [](ToodFrame* frame, TSlate& slate, const std::string& dir, Failures& f) {
        CClass* item = slate.FindClassIcon("Class0");
        CClass* user = slate.FindClassIcon("Class1");
        SCENARIO_CHECK(f, item != nullptr && user != nullptr);
        if (item == nullptr || user == nullptr) return;
        for (CClass* c : {item, user}) std::unique_ptr<ClassPE>(ClassPE::Create(c))->CreateFile();
        const std::vector<std::string> files = {PathOf(item), PathOf(user)};
        SCENARIO_CHECK(f, ShowDiagram(frame, "loans.qdm"));
        SCENARIO_CHECK(f, ShowDiagram(frame, "core.qdm"));
        SCENARIO_CHECK(f, OnClassDialog(frame, item, cmd::ClassDetails, [](wxDialog& d) {
          SetNonManaged(d, true);
          SetChoice(&d, ClassDialog::kIdAccess, kAccessPackage - 1);
        }));
        SCENARIO_CHECK(f, item->IsLibraryClass() && item->GetAccess() == kAccessPackage);
        SCENARIO_CHECK(f, AddMemberThroughDialog<DataDialog>(slate, user, TFeatureDialog::kIdNewData, [](wxDialog& d) {
          SetFieldText(&d, DataDialog::kIdType, "Class0");
          SetFieldText(&d, DataDialog::kIdName, "item");
          g_boxes->Script(MbAnswer::No);  // no getter and setter
        }));
        const std::string import = "import org.lend.model.Class0;";
        SCENARIO_CHECK(f, FileBytes(files[1]).find(import) != std::string::npos);

        auto* project = dynamic_cast<ModelRepository*>(frame->GetController()->GetCurrentProject());
        auto* loans = dynamic_cast<ClassDiagramRef*>(project->FindDiagramByFileName("loans.qdm"));
        SCENARIO_CHECK(f, loans != nullptr && loans->Save());
        if (loans == nullptr) return;
        loans->Unload();
        ChooseMenu(*frame, cmd::ResyncProject);
        PumpEvents(50);
        SCENARIO_CHECK(f, FileBytes(files[1]).find(import) != std::string::npos);
        SCENARIO_CHECK(f, Compiles(files, dir, f));
      },
      {"org\\lend\\model", "org\\lend"});
}

// Admin holds Class0 of org.lend.model with a link to Class1 of org.lend; Core manages Class1 of
// org.lend.model. Admin's Class1 moved to org.lend.model and given package access in one Class
// Details is refused, as the file there is Core's class's: nothing the dialog held is taken, so
// Class1 stays public for Class0, whose file compiles.
TEST(ClassFilesAcrossDiagramsTest, AMoveOntoAnotherIconsFileTakesNothingTheDialogHeld) {
  if (std::system("javac -version >/dev/null 2>&1") != 0) GTEST_SKIP() << "javac not available";
  RunOnCoreAndLoans(
      [](ToodFrame* frame, TSlate& slate, const std::string& dir, Failures& f) {
        for (const char* name : {"Class0", "Class1"})
          if (CClass* c = slate.FindClassIcon(name)) std::unique_ptr<ClassPE>(ClassPE::Create(c))->CreateFile();
        SCENARIO_CHECK(f, ShowDiagram(frame, "admin.qdm"));
        CClass* user = slate.FindClassIcon("Class0");
        CClass* used = slate.FindClassIcon("Class1");
        SCENARIO_CHECK(f, user != nullptr && used != nullptr);
        if (user == nullptr || used == nullptr) return;
        std::unique_ptr<ClassPE>(ClassPE::Create(used))->CreateFile();
        SCENARIO_CHECK(f, Associate(slate, user, used) != nullptr);
        std::unique_ptr<ClassPE>(ClassPE::Create(user))->RegenerateFile();
        const std::vector<std::string> files = {PathOf(user), PathOf(used)};
        SCENARIO_CHECK(f, Compiles(files, dir, f));

        g_boxes->Clear();
        SCENARIO_CHECK(f, OnClassDialog(frame, used, cmd::ClassDetails, [](wxDialog& d) {
          SetFieldText(&d, ClassDialog::kIdPackage, "org.lend.model");
          SetChoice(&d, ClassDialog::kIdAccess, kAccessPackage - 1);
        }));
        SCENARIO_CHECK(f, SawBoxWith("is managed by another class icon"));
        SCENARIO_CHECK(f, used->GetAccess() == kAccessPublic && PathOf(used) == files[1]);
        ChooseMenu(*frame, cmd::ResyncProject);
        PumpEvents(50);
        SCENARIO_CHECK(f, Compiles(files, dir, f));
      },
      {"org\\lend\\model", "org\\lend\\model"}, {{"admin.qdm", "Admin", 2, 30, 30, {"org\\lend\\model", "org\\lend"}}});
}

// Core manages Pump of org.lend.model, turned into an interface. On Loans, "Add icon for a non
// managed class..." Pump gives an icon of the interface: Loans' Class0 given Pump as its base
// implements it, and its file compiles.
TEST(ClassFilesAcrossDiagramsTest, ANonManagingIconAddedForAClassShowsTheKindItsFileDeclares) {
  if (std::system("javac -version >/dev/null 2>&1") != 0) GTEST_SKIP() << "javac not available";
  RunOnCoreAndLoans([](ToodFrame* frame, TSlate& slate, const std::string& dir, Failures& f) {
    CClass* pump = MakeClass(slate, "Class0", "Pump", "org\\lend\\model");
    SCENARIO_CHECK(f, pump != nullptr);
    if (pump == nullptr) return;
    pump->HandleCommand(&slate, CClass::kCmConvertToInterface);
    PumpEvents(50);
    SCENARIO_CHECK(f, pump->IsInterface());

    SCENARIO_CHECK(f, ShowDiagram(frame, "loans.qdm"));
    RemoveNewDiagramHint(slate);
    SCENARIO_CHECK(f, OnClassDialog(frame, nullptr, cmd::AddUnmanagedClass, [](wxDialog& d) {
      SetFieldText(&d, ClassDialog::kIdName, "Pump");
      SetFieldText(&d, ClassDialog::kIdPackage, "org.lend.model");
    }));
    CClass* icon = slate.FindClassIcon("Pump");
    CClass* user = slate.FindClassIcon("Class0");
    SCENARIO_CHECK(f, icon != nullptr && user != nullptr && icon->IsLibraryClass() && icon->IsInterface());
    if (icon == nullptr || user == nullptr) return;
    std::unique_ptr<ClassPE>(ClassPE::Create(user))->CreateFile();
    BaseClassRef* link = user->AddBaseClass(icon, 1, false).release();
    SCENARIO_CHECK(f, link != nullptr);
    if (link == nullptr) return;
    slate.AddIcon(link);
    std::unique_ptr<ClassPE>(ClassPE::Create(user))->RegenerateFile();
    SCENARIO_CHECK(f, FileBytes(PathOf(user)).find("implements Pump") != std::string::npos);
    SCENARIO_CHECK(f, Compiles({PathOf(user), PathOf(icon)}, dir, f));
  });
}

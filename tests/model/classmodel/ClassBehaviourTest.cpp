// Class behaviour: layout from the measured texts, link re-routing, the context menu and its
// commands, the phase rule, file extensions, the properties edit, conversions and phases.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "model/classmodel/CClass.h"
#include "model/classmodel/ClassModelHooks.h"
#include "model/classmodel/Phase.h"
#include "model/elements/ContextMenu.h"
#include "model/elements/IconManager.h"
#include "model/elements/TextLayout.h"
#include "model/projectseams/ProjectSeams.h"
#include "model/project/ProjectVisitors.h"
#include "platform/MessageBox.h"
#include "platform/StringTable.h"
#include "tests/model/classmodel/ClassModelTestUtil.h"

namespace {

// Every character 10 units wide, 20 high; records the font slots asked for.
class SlotMeasurer : public TextMeasurer {
public:
  // Records the slot each text was last measured in, keyed by the text, so a later measurement of
  // the same text overwrites the earlier slot; the width is 10 per character, so "area: void"
  // measures 100 by 20.
  Point Extent(const std::string& line, int slot) override {
    measured[line] = slot;
    return Point{static_cast<int32_t>(line.size()) * 10, 20};
  }
  // Only the slot named by emptySlot lacks a font; with the default -1 every slot has one, and the
  // layout test sets 0 to take the name's font away.
  bool HasFont(int slot) override { return slot != emptySlot; }
  std::map<std::string, int> measured;
  int emptySlot = -1;
};

// A code injector the Ui double makes: it keeps only the kind it was made with, which
// GetCodeInjectorKind reads back and the injector tests compare.
class Injector : public Pobject {
public:
  explicit Injector(int k) : kind(k) {}
  int16_t GetClassId() const override { return 14150; }
  const char* GetClassName() const override { return "Injector"; }
  int kind;
};

// A link icon whose association flag is both what IsAssociation reports and what RerouteLink
// checks against the flag the class passes; true unless a test clears it.
class Link : public Icon {
public:
  Link() : Icon(nullptr, nullptr) {}
  int16_t GetTypeCode() const override { return kIconTypeLink; }
  bool association = true;
};

// Reports the phase and mapping switches from its public fields and records what the class asks of
// it as plain strings the tests compare.
class Context : public ClassModelContext {
public:
  bool GetAutoPhaseChecking() override { return autoPhase; }
  bool GetSilentPhaseChecking() override { return silent; }
  bool GetShowPhaseIcons() override { return showIcons; }
  // Joins the three arguments with "|" into askedPath, e.g. "com.acme|A|java", and returns a path
  // in a directory that does not exist, so viewing the source ends in "Source file not found".
  std::string MakeClassFilePath(const std::string& package, const std::string& name, const std::string& ext) override {
    askedPath = package + "|" + name + "|" + ext;
    return "/nonexistent/" + name + "." + ext;
  }
  bool HasMappingFiles() override { return mappingFiles; }
  std::string GetMappingFileExtension(CClass&) override { return "hbm.xml"; }
  // Keeps the old name, the new name and the package as one string, e.g. "Old->New@pkg", which the
  // properties test expects.
  void PropagateClassChange(const CClass& old, const std::string& name, const std::string& package,
                            const std::string&) override {
    propagated = old.GetNameText() + "->" + name + "@" + package;
  }
  bool autoPhase = true, silent = false, showIcons = false, mappingFiles = false;
  std::string askedPath, propagated;
};

class Ui : public ClassModelUi {
public:
  void RegenerateSource(CClass&) override { ++regenerated; }
  void EditKeepSection(CClass&, const std::string& section) override { edited = section; }
  // Applies the queued rename and always answers Ok, so EditProperties sees a changed name only
  // while rename is set.
  DialogResult RunClassDialog(wxWindow*, CClass& cls) override {
    if (rename) cls.SetName(rename);
    return DialogResult::Ok;
  }
  bool IsNewClassPending() override { return pending; }
  // Records which dialog template the class chose and cancels; HandleClassCommand still answers 1
  // for the members command.
  DialogResult ShowMembersDialog(wxWindow*, CClass&, int templateId) override {
    membersTemplate = templateId;
    return DialogResult::Cancel;
  }
  int GetScreenWidth() override { return screenWidth; }
  std::unique_ptr<Pobject> MakeCodeInjector(int kind) override { return std::make_unique<Injector>(kind); }
  // The cast holds only for injectors that are Injector objects, as every injector in these tests
  // is.
  int GetCodeInjectorKind(Pobject* p) override { return static_cast<Injector*>(p)->kind; }
  // Counts each reroute per link and fails the test at once if the association flag the class
  // passed differs from the link's own.
  void RerouteLink(Icon& link, bool association) override {
    ++reroutes[&link];
    EXPECT_EQ(association, static_cast<Link&>(link).association);
  }
  bool IsAssociation(const Icon& link) override { return static_cast<const Link&>(link).association; }
  DialogResult RunInheritanceDialog(wxWindow*, CClass&) override {
    return confirmInheritance ? DialogResult::Ok : DialogResult::Cancel;
  }
  // Always cancels, which is why the injector properties command answers 2 once an injector is
  // held.
  DialogResult ConfigureCodeInjector(SlateWindow*, CClass&, Pobject*) override { return DialogResult::Cancel; }
  void UpdateGeneralization(CClass&) override { ++generalizations; }
  bool confirmInheritance = false;
  int generalizations = 0;
  int regenerated = 0, membersTemplate = 0, screenWidth = 1024;
  std::string edited;
  const char* rename = nullptr;
  bool pending = false;
  std::map<Icon*, int> reroutes;
};

class Surface : public SlateAccess {
public:
  void Invalidate() override { ++repaints; }
  int repaints = 0;
};

// Installs the doubles into the seams after the base fixture has registered the classes and reset
// the state, and loads the real string table so message texts and captions compare exactly.
class ClassBehaviour : public ClassModelTest {
protected:
  void SetUp() override {
    ClassModelTest::SetUp();
    seams->textMeasurer = &measurer;
    seams->classModel = &context;
    seams->classModelUi = &ui;
    seams->slate = &surface;
    SetStringTablePath(
        (std::filesystem::path(TESSARY_TEST_DATA) / "../../resources/strings.txt").lexically_normal().string());
  }
  // Restores the seams and empties the string table before the base TearDown resets the
  // class-model state.
  void TearDown() override {
    seams.Restore();
    ResetStringTable();
    ClassModelTest::TearDown();
  }
  // The fixture keeps every class; each starts at a 10 by 10 rectangle at the origin with no
  // parent.
  CClass* Make(const char* name) {
    classes.push_back(std::make_unique<CClass>(nullptr, name, Rect{0, 0, 10, 10}));
    return classes.back().get();
  }
  // Visibility is set before the member joins the class; the pointer is returned so a test can
  // change its phase afterwards.
  Data* AddData(CClass* c, const char* name, const char* type, bool shown = true, bool isStatic = false) {
    auto* d = new Data(c, type, name, "", isStatic, false, kAccessPublic, "");
    d->SetShownInIcon(shown);
    c->AddDataMember(d);
    return d;
  }
  // The modifier kind is set before the method joins the class, so an abstract method is already
  // abstract when the class sees it.
  Function* AddMethod(CClass* c, const char* name, int modifier = kModifierNormal) {
    auto* f = new Function(c, "void", name, "", "", 0, false, false, false, true, false, false, kAccessPublic, "");
    f->SetModifierKind(modifier);
    c->AddMethod(f);
    return f;
  }
  SlotMeasurer measurer;
  Context context;
  Ui ui;
  Surface surface;
  MessageBoxRecorder boxes;
  // Declared last, so the classes are destroyed before the doubles and the recorder declared above
  // them.
  std::vector<std::unique_ptr<CClass>> classes;
};

// Heights traced: 100 for the name alone and 60 more per shown member; B's hidden data member adds
// nothing, so its one shown data member and one method give 220.
TEST_F(ClassBehaviour, LayoutFollowsTheNameAndTheShownMembers) {
  CClass* plain = Make("A");
  plain->RecalcLayout();
  EXPECT_EQ(plain->RectValue(), (Rect{0, 0, 160, 100})) << "100 wide, 50 margin, an even number of steps";

  CClass* two = Make("B");
  AddData(two, "x", "int");
  AddData(two, "hidden", "int", false);
  AddMethod(two, "run");
  two->RecalcLayout();
  EXPECT_EQ(two->RectValue(), (Rect{0, 0, 160, 220})) << "60 per shown member";

  CClass* wide = Make("AVeryLongClassName");                 // 180 wide
  AddData(wide, "counter", "java.lang.String", true, true);  // "counter: java.lang.String" 250
  wide->RecalcLayout();
  // The wider of the name (180) and the member line (250) plus the 50 margin gives 300; one shown
  // member gives 100 + 60 = 160.
  EXPECT_EQ(wide->RectValue(), (Rect{0, 0, 300, 160}));
  EXPECT_EQ(measurer.measured["counter: java.lang.String"], 6) << "a static member is underlined";
  EXPECT_EQ(measurer.measured["AVeryLongClassName"], 0);

  CClass* abstractClass = Make("Shape");
  abstractClass->SetModifierKind(kModifierAbstract);
  AddMethod(abstractClass, "area", kModifierAbstract);
  abstractClass->RecalcLayout();
  // An abstract class's name and an abstract method's line are both measured in slot 5.
  EXPECT_EQ(measurer.measured["Shape"], 5);
  EXPECT_EQ(measurer.measured["area: void"], 5);

  // With slot 0 gone the name is not measured; the given width 95 plus the 50 margin, 145, rounds
  // up to 160, and the height 40 stays.
  measurer.emptySlot = 0;
  CClass* noFont = Make("C");
  noFont->SetRect(Rect{0, 0, 95, 40});
  noFont->RecalcLayout();
  EXPECT_EQ(noFont->RectValue(), (Rect{0, 0, 160, 40})) << "without the font only the margin and the snap apply";
}

// Each link attached to the class is re-routed exactly once, whether a base link, an association,
// or a self-association attached at both ends.
TEST_F(ClassBehaviour, LayoutReroutesEveryAttachedLinkOnce) {
  CClass* cls = Make("A");
  CClass* other = Make("B");
  Link base, association, self;
  base.association = false;
  base.Attach(cls);
  base.Attach(other);
  association.Attach(cls);
  association.Attach(other);
  self.Attach(cls);
  self.Attach(cls);  // a self-association is attached twice
  cls->RecalcLayout();
  EXPECT_EQ(ui.reroutes[&base], 1);
  EXPECT_EQ(ui.reroutes[&association], 1);
  EXPECT_EQ(ui.reroutes[&self], 1);
  EXPECT_EQ(boxes.Count(), 0u);

  // Sixteen self-associations: the 16th reports "MXSR" and is re-routed at each of its ends.
  CClass* busy = Make("C");
  std::vector<std::unique_ptr<Link>> loops;
  // Each loop is attached at both of its ends to the same class.
  for (int i = 0; i < 16; ++i) {
    loops.push_back(std::make_unique<Link>());
    loops.back()->Attach(busy);
    loops.back()->Attach(busy);
  }
  busy->RecalcLayout();
  // The first fifteen self-associations are re-routed once each, as in the small case above.
  for (int i = 0; i < 15; ++i) EXPECT_EQ(ui.reroutes[loops[i].get()], 1);
  EXPECT_EQ(ui.reroutes[loops[15].get()], 2);
  // Both messages are recorded; only the last one's text is compared.
  ASSERT_EQ(boxes.Count(), 2u);
  EXPECT_EQ(boxes.Last().text, "MXSR");
  // The classes outlive these links in the fixture, so every attachment, two for each
  // self-association, is undone before the links go out of scope.
  for (auto& l : loops) {
    l->Detach(busy);
    l->Detach(busy);
  }
  self.Detach(cls);
  self.Detach(cls);
  base.Detach(cls);
  base.Detach(other);
  association.Detach(cls);
  association.Detach(other);
}

// Flattens a menu into strings such as "Actions/23013 Convert to Interface", with " [x]" for a
// checked item; a separator shows as "0 ", command 0 with no text.
std::vector<std::string> Describe(const ContextMenu& menu) {
  std::vector<std::string> out;
  for (const ContextMenu::Item& item : menu.Items())
    out.push_back((item.submenu.empty() ? "" : item.submenu + "/") + std::to_string(item.command) + " " + item.text +
                  (item.checked ? " [x]" : ""));
  return out;
}

TEST_F(ClassBehaviour, ContextMenuListsTheCommandsInOrder) {
  CClass* cls = Make("A");
  ContextMenu menu;
  // A plain class builds the menu and answers true, with no message box.
  EXPECT_TRUE(cls->BuildContextMenu(menu));
  const std::vector<std::string> expected = {
      "23003 Properties...",
      "23004 Attributes/Methods...",
      "0 ",
      "Edit 'Keep' section/23006 Auxiliary imports...",
      "Edit 'Keep' section/23007 Auxiliary code within class dec...",
      "0 ",
      "23005 Extends/Implements...",
      "23017 Associations...",
      "0 ",
      "Actions/23013 Convert to Interface",
      "Actions/23010 Make all members visible in class icon",
      "Actions/23030 Hide getters/setters in class icon",
      "Code injection wizards/23020 Properties...",
      "Code injection wizards/0 ",
      "Code injection wizards/23021 None [x]",
      "Code injection wizards/23022 Transaction Managing Proxy",
      "Code injection wizards/23023 Custom Proxy",
      "Code injection wizards/23024 Log4J Logging",
      "0 ",
      "23015 View class source file...",
  };
  EXPECT_EQ(Describe(menu), expected);

  // An interface offers the way back; the held injector carries the mark; a persistent class
  // of a generator with mapping files can view its mapping file.
  cls->SetFlags(kClassFlagInterface);
  cls->SetCodeInjector(std::make_unique<Injector>(kInjectorLogger));
  context.mappingFiles = true;
  ContextMenu second;
  cls->BuildContextMenu(second);
  std::vector<std::string> items = Describe(second);
  // The indexes match the plain menu above: the interface swaps the conversion at 9, and the held
  // logger moves the check from None at 14 to Log4J Logging at 17.
  EXPECT_EQ(items[9], "Actions/23014 Convert to Implementation class");
  EXPECT_EQ(items[14], "Code injection wizards/23021 None");
  EXPECT_EQ(items[17], "Code injection wizards/23024 Log4J Logging [x]");
  EXPECT_EQ(items.back(), "23016 View mapping file...");
  // Mapping files alone are not enough: once the class is not persistent the last item goes back
  // to the source file.
  cls->SetPersistent(false);
  ContextMenu third;
  cls->BuildContextMenu(third);
  EXPECT_EQ(Describe(third).back(), "23015 View class source file...");
  EXPECT_EQ(boxes.Count(), 0u);
}

// Bottoms traced: four members shown give 100 + 4 * 60 = 340; hiding getX and setX leaves x and
// Get, 100 + 2 * 60 = 220, so both commands lay the class out again.
TEST_F(ClassBehaviour, MemberVisibilityCommands) {
  CClass* cls = Make("A");
  Data* d = AddData(cls, "x", "int", false);
  Function* getter = AddMethod(cls, "getX");
  Function* setter = AddMethod(cls, "setX");
  Function* capital = AddMethod(cls, "Get");
  getter->SetShownInIcon(false);
  EXPECT_EQ(cls->HandleClassCommand(nullptr, CClass::kCmShowAllMembers), 0);
  EXPECT_TRUE(d->IsShownInIcon() && getter->IsShownInIcon() && setter->IsShownInIcon());
  EXPECT_EQ(cls->RectValue().bottom, 100 + 4 * 60);
  cls->HandleClassCommand(nullptr, CClass::kCmHideAccessors);
  EXPECT_FALSE(getter->IsShownInIcon());
  EXPECT_FALSE(setter->IsShownInIcon());
  EXPECT_TRUE(capital->IsShownInIcon()) << "the prefix is case-sensitive";
  EXPECT_TRUE(d->IsShownInIcon());
  EXPECT_EQ(cls->RectValue().bottom, 100 + 2 * 60);
}

// Each refusal leaves the class as it was and reports through a message box whose caption or text
// is checked here.
TEST_F(ClassBehaviour, ConversionsBetweenClassAndInterface) {
  CClass* cls = Make("A");
  Data* d = AddData(cls, "x", "int");
  EXPECT_EQ(cls->HandleClassCommand(nullptr, CClass::kCmConvertToInterface), 0);
  EXPECT_FALSE(cls->IsInterface()) << "a single data member prevents it";
  EXPECT_EQ(boxes.Last().caption, "Cannot convert this class to an interface class");
  cls->GetDataMembers()->Destroy(d);
  AddMethod(cls, "run", kModifierNormal);
  EXPECT_FALSE(cls->ConvertToInterface()) << "a method that is not abstract prevents it";
  cls->GetMethods()->Flush();
  AddMethod(cls, "run", kModifierAbstract);
  // A superclass kept from the source (a library class no link names) stays a superclass.
  CClass::SourceDeclaration source;
  source.extends = {"Thread"};
  cls->SetSourceDeclaration(source);
  boxes.Clear();
  EXPECT_FALSE(cls->ConvertToInterface());
  EXPECT_EQ(boxes.Last().text, "A extends Thread. An interface can extend only interfaces.");
  // With the source's extends part emptied and only an abstract method left, conversion succeeds,
  // makes the class abstract and regenerates the source once.
  cls->SetSourceDeclaration({});
  cls->HandleClassCommand(nullptr, CClass::kCmConvertToInterface);
  EXPECT_TRUE(cls->IsInterface());
  EXPECT_EQ(cls->GetModifierKind(), kModifierAbstract);
  EXPECT_EQ(ui.regenerated, 1);

  // Only the template flag survives ConvertToClass; the interface flag and the other set bit are
  // cleared, and the source is regenerated a second time.
  cls->SetFlags(kClassFlagInterface | kClassFlagTemplate | 0x40);
  cls->HandleClassCommand(nullptr, CClass::kCmConvertToClass);
  EXPECT_EQ(cls->GetFlags(), kClassFlagTemplate) << "the template bit stays, all others go";
  EXPECT_EQ(ui.regenerated, 2);
  boxes.Clear();
  // A second conversion finds no interface flag and refuses.
  EXPECT_FALSE(cls->ConvertToClass());
  EXPECT_EQ(boxes.Last().text, "Maybe it is already a class");
  EXPECT_EQ(boxes.Last().caption, "Cannot convert this class to an implementation class");

  CClass* other = Make("B");
  AddMethod(other, "area", kModifierAbstract);
  // One abstract method makes the class abstract, which counts as a third regeneration.
  other->UpdateAbstractState(nullptr);
  EXPECT_EQ(other->GetModifierKind(), kModifierAbstract);
  EXPECT_EQ(ui.regenerated, 3);
}

// Return values traced: 0 when nothing is held or nothing changes, 1 when the held injector
// changes, 2 when its configuration dialog is cancelled; only the changes regenerate the source.
TEST_F(ClassBehaviour, InjectorCommands) {
  CClass* cls = Make("A");
  EXPECT_EQ(cls->HandleClassCommand(nullptr, CClass::kCmInjectorNone), 0) << "nothing to remove";
  EXPECT_EQ(cls->HandleClassCommand(nullptr, CClass::kCmInjectorProperties), 0);
  EXPECT_EQ(boxes.Last().caption, "No Pattern Wizard selected");
  EXPECT_EQ(cls->HandleClassCommand(nullptr, CClass::kCmInjectorTxnProxy), 1);
  EXPECT_EQ(ui.regenerated, 1);
  EXPECT_EQ(cls->HandleClassCommand(nullptr, CClass::kCmInjectorTxnProxy), 0) << "the kind held already";
  EXPECT_EQ(ui.regenerated, 1);
  EXPECT_EQ(cls->HandleClassCommand(nullptr, CClass::kCmInjectorLogger), 1);
  // Choosing another kind replaces the held injector instead of adding a second one.
  ASSERT_EQ(cls->GetCodeInjectors()->size(), 1u);
  EXPECT_EQ(static_cast<Injector*>(cls->GetCodeInjector(0))->kind, kInjectorLogger);
  EXPECT_EQ(cls->HandleClassCommand(nullptr, CClass::kCmInjectorProperties), 2)
      << "the configuration was not confirmed";
  // Removing the logger regenerates, the third count after the proxy and the logger.
  EXPECT_EQ(cls->HandleClassCommand(nullptr, CClass::kCmInjectorNone), 1);
  EXPECT_EQ(cls->GetCodeInjector(0), nullptr);
  EXPECT_EQ(ui.regenerated, 3);
}

// Each command raises exactly one box here: without a base link, an association, a source file or
// mapping files the class only reports.
TEST_F(ClassBehaviour, MessagesOfTheInformationCommands) {
  CClass* cls = Make("A");
  cls->SetPackage("com.acme");
  struct Case {
    int command;
    const char* caption;
  };
  const Case cases[] = {
      {CClass::kCmClassBases, "Inheritance Properties"},
      {CClass::kCmClassAssociations, "Associations"},
      {CClass::kCmViewSource, "Source file not found"},
      {CClass::kCmViewMapping, "Meta data not applicable"},
  };
  for (const Case& c : cases) {
    boxes.Clear();
    cls->HandleClassCommand(nullptr, c.command);
    ASSERT_EQ(boxes.Count(), 1u) << c.command;
    EXPECT_EQ(boxes.Last().caption, c.caption);
  }
  // The source command built the file path from the package, the name and the "java" extension.
  EXPECT_EQ(context.askedPath, "com.acme|A|java");

  // With a base link the order dialog opens; only a confirmed one rewrites the extends part.
  Link base;
  cls->GetBaseLinks()->Add(&base);
  boxes.Clear();
  // With a base link the command answers 1 whether or not the dialog is confirmed; an unconfirmed
  // one leaves the generalization alone.
  EXPECT_EQ(cls->HandleClassCommand(nullptr, CClass::kCmClassBases), 1);
  EXPECT_EQ(ui.generalizations, 0);
  ui.confirmInheritance = true;
  cls->HandleClassCommand(nullptr, CClass::kCmClassBases);
  // A confirmed order repaints once and updates the generalization once, without a message.
  EXPECT_EQ(surface.repaints, 1);
  EXPECT_EQ(ui.generalizations, 1);
  EXPECT_EQ(boxes.Count(), 0u);
  cls->GetBaseLinks()->Detach(&base);
  // A library class refuses to edit its keep sections, with a box and no editor.
  cls->SetLibraryClass(true);
  cls->HandleClassCommand(nullptr, CClass::kCmKeepBeforeClass);
  EXPECT_EQ(boxes.Last().caption, "Library class");
  EXPECT_TRUE(ui.edited.empty());
  cls->SetLibraryClass(false);
  cls->HandleClassCommand(nullptr, CClass::kCmKeepWithinClass);
  EXPECT_EQ(ui.edited, "KeepWithinClass");
  // A screen 1024 wide gets the wide template; 799 wide gets the narrow one.
  EXPECT_EQ(cls->HandleClassCommand(nullptr, CClass::kCmClassMembers), 1);
  EXPECT_EQ(ui.membersTemplate, kMembersDialogWide);
  ui.screenWidth = 799;
  cls->ShowMembersDialog(nullptr);
  EXPECT_EQ(ui.membersTemplate, kMembersDialogNarrow);
}

// Phases run from 0, Analysis, to 4, Complete. First case traced: a Testing class with members at
// 0 and 4 falls only to 2, Implementation. SyncPhaseWithMembers returns true when the phase stays.
TEST_F(ClassBehaviour, PhaseRule) {
  struct Case {
    uint16_t phase;
    std::vector<uint16_t> members;
    bool force, autoPhase, silent;
    MbAnswer answer;
    uint16_t expected;
    bool unchanged;
    std::size_t boxCount;
  };
  const Case cases[] = {
      {3, {0, 4}, false, true, false, MbAnswer::Yes, 2, false, 1},  // falls, never below Implementation
      {4, {3}, false, true, false, MbAnswer::Yes, 3, false, 1},
      {4, {3}, false, true, true, MbAnswer::Yes, 3, false, 0},      // silent
      {3, {4, 4}, false, true, false, MbAnswer::Yes, 4, false, 1},  // advance when asked
      {3, {4}, false, true, true, MbAnswer::No, 3, true, 1},        // asked even when silent
      {2, {}, false, true, false, MbAnswer::Yes, 4, false, 1},      // no members: Complete
      {0, {4}, true, true, false, MbAnswer::Yes, 0, true, 0},       // Analysis never changes
      {1, {0}, true, true, false, MbAnswer::Yes, 1, true, 0},       // nor Design
      {3, {0}, false, false, false, MbAnswer::Yes, 3, true, 0},     // switch off
      {3, {0}, true, false, false, MbAnswer::Yes, 2, false, 1},     // forced
      {2, {2, 3}, false, true, false, MbAnswer::Yes, 2, true, 0},
  };
  // The case index labels each failure.
  int i = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(i++);
    MessageBoxRecorder caseBoxes;  // a fresh script for each case
    CClass* cls = Make("Account");
    cls->SetPhase(c.phase);
    // Each case makes a new class, so members never carry over; all of them are named x.
    for (uint16_t p : c.members) AddData(cls, "x", "int")->SetPhase(p);
    context.autoPhase = c.autoPhase;
    context.silent = c.silent;
    caseBoxes.Script(c.answer);
    EXPECT_EQ(cls->SyncPhaseWithMembers(c.force), c.unchanged);
    EXPECT_EQ(cls->GetPhase(), c.expected);
    EXPECT_EQ(caseBoxes.Count(), c.boxCount);
  }
  // The texts are compared with the fixture's recorder after the loop, once the per-case recorders
  // are gone.
  boxes.Clear();
  CClass* testing = Make("Account");
  testing->SetPhase(3);
  AddData(testing, "x", "int")->SetPhase(0);
  testing->SyncPhaseWithMembers(false);
  EXPECT_EQ(boxes.Last().text,
            "The development phase of class (Account) has been changed from 'Testing' back to "
            "'Implementation' due to a member's phase");
  boxes.Clear();
  boxes.Script(MbAnswer::No);
  CClass* done = Make("Account");
  done->SetPhase(3);
  // A class with no members is asked to advance to Complete; the scripted No keeps it at Testing.
  done->SyncPhaseWithMembers(false);
  EXPECT_EQ(boxes.Last().text,
            "The members of class (Account) are all at least in the 'Complete' phase.\nDo you "
            "wish to advance the class' phase from 'Testing' to 'Complete'?");
  EXPECT_EQ(boxes.Last().caption, "Advance Phase?");
  EXPECT_EQ(boxes.Last().buttons, MbButtons::YesNo);
}

// Kinds traced: 0 is the header, 1 the mapping file while persistent and the header otherwise, 2
// the source; backups have their own extensions, and any other kind gives "xxx_" and a box.
TEST_F(ClassBehaviour, FileExtensions) {
  CClass* cls = Make("A");
  cls->SetHeaderExtension("hpp");
  cls->SetSourceExtension("java");
  struct Case {
    int kind;
    bool backup, persistent;
    const char* expected;
  };
  const Case cases[] = {
      {0, false, true, "hpp"},  {0, true, true, "h~"},     {1, false, true, "hbm.xml"}, {1, false, false, "hpp"},
      {1, true, true, "pbk_"},  {1, true, false, "nbk_"},  {2, false, true, "java"},    {2, true, true, "jbk"},
      {7, false, true, "xxx_"}, {-1, true, false, "xxx_"},
  };
  for (const Case& c : cases) {
    cls->SetPersistent(c.persistent);
    EXPECT_EQ(cls->GetFileExtension(c.kind, c.backup), c.expected) << c.kind << c.backup << c.persistent;
  }
  // Two boxes, one for kind 7 and one for kind -1.
  ASSERT_EQ(boxes.Count(), 2u);
  EXPECT_EQ(boxes.Last().text, "Unknown file type");
}

// A changed name answered with Yes propagates the old name, the new name and the package.
TEST_F(ClassBehaviour, EditPropertiesOffersToUpdateTheOtherDiagrams) {
  CClass* cls = Make("Old");
  cls->SetPackage("pkg");
  ui.rename = "New";
  boxes.Script(MbAnswer::Yes);
  EXPECT_EQ(cls->EditProperties(nullptr), DialogResult::Ok);
  ASSERT_EQ(boxes.Count(), 1u);
  EXPECT_EQ(boxes.Boxes()[0].caption, "Class name or package/path changed.");
  EXPECT_EQ(context.propagated, "Old->New@pkg");

  boxes.Clear();
  context.propagated.clear();
  ui.rename = "Newer";
  ui.pending = true;
  // A pending new class changes its name without the question.
  cls->EditProperties(nullptr);
  EXPECT_EQ(boxes.Count(), 0u) << "a new class has no other diagrams to update";
  ui.pending = false;
  ui.rename = nullptr;
  // With no rename there is no question and nothing is propagated.
  cls->EditProperties(nullptr);
  EXPECT_EQ(boxes.Count(), 0u) << "nothing changed";
  EXPECT_TRUE(context.propagated.empty());
}

// Counts every class it is handed.
class ClassCounter : public DiagramProjectVisitor {
public:
  void VisitClass(CClass*) override { ++visits; }
  int visits = 0;
};

TEST_F(ClassBehaviour, VisitorsSkipLibraryClassesUnlessAsked) {
  CClass* cls = Make("A");
  ClassCounter counter;
  // The first visit counts; the same class as a library class is skipped until the visitor asks
  // for library classes.
  cls->AcceptVisitor(counter);
  cls->SetLibraryClass(true);
  cls->AcceptVisitor(counter);
  EXPECT_EQ(counter.visits, 1);
  counter.SetVisitLibraryClasses(true);
  cls->AcceptVisitor(counter);
  EXPECT_EQ(counter.visits, 2);
}

// Phases below 0 and above 4 are named "P?".
TEST_F(ClassBehaviour, PhaseNamesAndPrintedForm) {
  const char* names[] = {"P?", "Analysis", "Design", "Implementation", "Testing", "Complete", "P?"};
  for (int p = -1; p <= 5; ++p) EXPECT_STREQ(GetPhaseName(p), names[p + 1]);

  const Rect r{10, 30, 60, 80};  // 50 by 50: bars every 12, 8 high
  // Analysis draws four filled bars, each full width, 8 high and 12 apart: the last spans 66 to
  // 74.
  PhasePrintShape analysis = GetPhasePrintShape(r, 0);
  ASSERT_EQ(analysis.bars.size(), 4u);
  EXPECT_TRUE(analysis.tick.empty());
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(analysis.bars[i].rect, (Rect{10, 30 + i * 12, 60, 38 + i * 12}));
    EXPECT_TRUE(analysis.bars[i].filled);
  }
  // Testing, phase 3, fills only the lowest bar.
  PhasePrintShape testing = GetPhasePrintShape(r, 3);
  EXPECT_FALSE(testing.bars[0].filled || testing.bars[1].filled || testing.bars[2].filled);
  EXPECT_TRUE(testing.bars[3].filled) << "only the lowest bar";
  // Complete draws no bars but a tick from the left edge at 64 down to the bottom at x 26 and up
  // to the top at x 48.
  PhasePrintShape complete = GetPhasePrintShape(r, 4);
  EXPECT_TRUE(complete.bars.empty());
  EXPECT_EQ(complete.tick, (std::vector<Point>{{10, 64}, {26, 80}, {48, 30}}));

  // Once the images are freed their size reads 0 by 0 and asking for it raises a box.
  FreePhaseImages();
  int w = -1, h = -1;
  GetPhaseImageSize(w, h);
  EXPECT_EQ(w, 0);
  EXPECT_EQ(h, 0);
  EXPECT_EQ(boxes.Last().text, "Phase bitmap not loaded");
}

// IsLaunchStripHit is class-wide and follows the last HitTest, so each is read right after its
// test: y 10 lies in the strip of this 160 by 100 class, y 50 does not.
TEST_F(ClassBehaviour, HitsAndPresses) {
  CClass* cls = Make("A");
  cls->SetRect(Rect{0, 0, 160, 100});
  EXPECT_EQ(cls->HitTest(50, 10), cls);
  EXPECT_TRUE(CClass::IsLaunchStripHit());
  // A plain left press in the strip starts a connect drag.
  EXPECT_EQ(cls->OnLButtonDown(50, 10, 0), kDragConnect);
  EXPECT_EQ(cls->HitTest(50, 50), cls);
  EXPECT_FALSE(CClass::IsLaunchStripHit());
  EXPECT_EQ(cls->HitTest(500, 50), nullptr);
  EXPECT_EQ(cls->OnRButtonDown(50, 50, 0), kShowContextMenu);
  // With shift the same point starts a move instead.
  EXPECT_EQ(cls->OnLButtonDown(50, 10, kKeyShift), kDragMove);
  EXPECT_TRUE(cls->IsSelected()) << "shift selects the class with its subclasses";
  // The selection is program-wide, so it is cleared before the class goes away with the fixture.
  GetSelection().ClearSelection();
}

}  // namespace

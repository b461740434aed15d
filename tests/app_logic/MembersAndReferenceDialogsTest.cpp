// The members dialog's commands on a class and its managed source, the association-end dialogs'
// stores and option words, and the persistence directives dialog's Apply, all without a window.
#include <cstdlib>
#include <filesystem>

#include "app/dialogs/model/MembersDialogModel.h"
#include "app/dialogs/model/PersistenceDirectivesModel.h"
#include "app/dialogs/model/ReferenceDialogModels.h"
#include "codegen/CodegenFactory.h"
#include "codegen/java/JavaClassModelUi.h"
#include "codegen/java/JavaTestSupport.h"
#include "codegen/java/MemberClipboard.h"
#include "codegen/persist/PersistenceGenerators.h"
#include "model/ModelFactory.h"
#include "model/classmodel/CardinalityAnchor.h"
#include "model/classmodel/Data.h"
#include "model/classmodel/Function.h"
#include "model/classmodel/LinkChain.h"
#include "model/classmodel/PersistenceDirectives.h"
#include "model/classmodel/Relationship.h"
#include "model/elements/TextLayout.h"
#include "model/project/Diagram.h"
#include "model/projectseams/ProjectState.h"
#include "model/seams/ModelServices.h"
#include "model/util/System.h"
#include "platform/Profile.h"

namespace {

// Sets an environment variable for the object's lifetime and puts the previous state back on
// destruction, so tests can point configuration and clipboard locations at their own project
// directory.
class ScopedEnv {
public:
  ScopedEnv(const char* name, const std::string& value) : name_(name) {
    // The earlier value is recorded before it is overwritten; had_ separates "was unset" from "was
    // set to an empty string", so the destructor can pick between restoring and removing.
    if (const char* o = std::getenv(name)) old_ = o, had_ = true;
    // The third argument 1 makes setenv overwrite an existing value rather than leave it.
    setenv(name, value.c_str(), 1);
  }
  ~ScopedEnv() {
    // A variable that did not exist before is removed again rather than left set to an empty
    // string.
    if (had_)
      setenv(name_, old_.c_str(), 1);
    else
      unsetenv(name_);
  }

private:
  // Only the pointer is kept, so the name must outlive the object; every caller here passes a
  // string literal.
  const char* name_;
  std::string old_;
  bool had_ = false;
};

// Gives text layout predictable sizes whatever fonts the machine has: each byte of a line is 10
// units wide and every line is 20 high, so "abc" measures 30 by 20.
class FixedMeasurer : public TextMeasurer {
public:
  Point Extent(const std::string& line, int) override { return Point{static_cast<int32_t>(line.size()) * 10, 20}; }
};

// ---- members dialog ----------------------------------------------------------------------------

class MembersDialogTest : public JavaWriterTest {
protected:
  // The base SetUp runs first, as the calls below use the project it prepares. The member
  // clipboards are reset so that a copy made by an earlier test cannot be pasted here.
  void SetUp() override {
    JavaWriterTest::SetUp();
    RegisterModelClasses();
    RegisterCodegenClasses();
    ResetMemberClipboards();
    // XDG_RUNTIME_DIR is where the member clipboard is written; the cut test below makes that
    // location unwritable and expects the cut to fail.
    runtime = std::make_unique<ScopedEnv>("XDG_RUNTIME_DIR", project.dir);
    modelSeams->classModelUi = &classUi;
  }
  // Runs in reverse order to SetUp: the services and the environment are restored and the
  // clipboards emptied before the base fixture tears the project down.
  void TearDown() override {
    modelSeams.Restore();
    runtime.reset();
    ResetMemberClipboards();
    JavaWriterTest::TearDown();
  }
  // The data-member dialog confirms with a name and a type.
  void AnswerDataDialog(const std::string& name, const std::string& type) {
    // The lambda captures name and type by value because it runs after AnswerDataDialog has
    // returned. Returning 1 confirms the dialog, which the tests rely on to have the member added.
    ui.dataDialog = [name, type](DataDialogData& d) {
      d.name = name;
      d.type = type;
      return 1;
    };
  }
  // Returns the names in the class's own list order, methods when methods is true and data members
  // otherwise, so whole lists can be compared at once.
  static std::vector<std::string> Names(CClass* c, bool methods) {
    std::vector<std::string> names;
    if (methods)
      for (Function* f : *c->GetMethods()) names.push_back(f->GetName());
    else
      for (Data* d : *c->GetDataMembers()) names.push_back(d->GetName());
    return names;
  }

  ScopedModelServices modelSeams;
  JavaClassModelUi classUi;
  std::unique_ptr<ScopedEnv> runtime;
};

TEST_F(MembersDialogTest, NewDataMemberWithAccessorsWritesTheirBodies) {
  CClass* c = MakeClass("Counter");
  // The class must have a managed source file first; the tests then check what each command writes
  // into that file.
  ASSERT_GE(Generate(c, true), 0);
  MembersDialogModel model(*c, nullptr);
  AnswerDataDialog("count", "int");
  // Answers Yes to the question that follows the new member, which is what makes the getter and
  // setter appear.
  boxes.Script(MbAnswer::Yes);
  model.NewDataMember();

  EXPECT_EQ(Names(c, false), std::vector<std::string>{"count"});
  ASSERT_EQ(c->GetMethods()->size(), 2u);
  // The getter is expected before the setter, and both are named from the member with its first
  // letter raised: "count" gives getCount and setCount.
  Function* getter = (*c->GetMethods())[0];
  Function* setter = (*c->GetMethods())[1];
  EXPECT_STREQ(getter->GetName(), "getCount");
  EXPECT_STREQ(getter->GetType(), "int");
  EXPECT_STREQ(getter->GetParameters(), "");
  EXPECT_STREQ(getter->GetDescription(), "Returns count");
  EXPECT_STREQ(setter->GetName(), "setCount");
  EXPECT_STREQ(setter->GetType(), "void");
  EXPECT_STREQ(setter->GetParameters(), "int count");
  EXPECT_STREQ(setter->GetDescription(), "Sets count");
  for (Function* f : {getter, setter}) {
    EXPECT_EQ(f->GetAccess(), kAccessPublic);
    EXPECT_FALSE(f->IsStatic() || f->IsAbstract());
    EXPECT_EQ(f->GetModifierKind(), kModifierNormal);
  }
  EXPECT_EQ(GetterBody("count"), "{\n    return count;\n}");
  EXPECT_EQ(SetterBody("count"), "{\n    this.count = count;\n}");
  const std::string text = FileText(c);
  // The bodies must reach the written source as well as come back from GetterBody and SetterBody.
  EXPECT_NE(text.find(Crlf("getCount()\n{\n    return count;\n}")), std::string::npos) << text;
  EXPECT_NE(text.find(Crlf("setCount(int count)\n{\n    this.count = count;\n}")), std::string::npos) << text;
  EXPECT_NE(text.find("int count;"), std::string::npos) << text;
  // Close answers Ok because the class changed while the dialog was open.
  EXPECT_EQ(model.Close(), DialogResult::Ok);
}

TEST_F(MembersDialogTest, DuplicatesAreRefusedButCaseMakesADifferentMember) {
  CClass* c = MakeClass("Counter");
  ASSERT_GE(Generate(c, true), 0);
  MembersDialogModel model(*c, nullptr);
  // The second "count" is refused. "Count" is accepted because names are compared with case, which
  // leaves two members.
  for (const char* name : {"count", "count", "Count"}) {
    AnswerDataDialog(name, "int");
    // Answers No to the accessor question so that no methods are added along with the members.
    boxes.Script(MbAnswer::No);
    boxes.Clear();
    model.NewDataMember();
  }
  EXPECT_EQ(Names(c, false), (std::vector<std::string>{"count", "Count"}));
  // The refused one reported before the accessor question of the last.
  boxes.Clear();
  // No answer is scripted this time. The single box counted below is the refusal, so a duplicate
  // is reported before any accessor question would be asked.
  AnswerDataDialog("count", "long");
  model.NewDataMember();
  ASSERT_EQ(boxes.Count(), 1u);
  EXPECT_EQ(boxes.Last().text, "No duplicate data members");
  EXPECT_EQ(c->GetDataMembers()->size(), 2u);
}

TEST_F(MembersDialogTest, InterfacesTakeNoDataMembersAndPastedMethodsBecomeAbstract) {
  CClass* source = MakeClass("Source");
  Function* run = AddMethod(source, "void", "run", "int times");
  ASSERT_GE(Generate(source, true), 0);
  CClass* face = MakeClass("Runner");
  // Adds the interface flag and keeps the class's other flags.
  face->SetFlags(static_cast<uint16_t>(face->GetFlags() | kClassFlagInterface));
  ASSERT_GE(Generate(face, true), 0);

  MembersDialogModel sourceDialog(*source, nullptr);
  sourceDialog.Select(MemberListSide::Methods, 0);
  // Copy only fills the clipboard; the source keeps its method, as the next line checks.
  sourceDialog.Copy(MemberListSide::Methods);
  EXPECT_EQ(source->GetMethods()->size(), 1u);

  MembersDialogModel faceDialog(*face, nullptr);
  boxes.Clear();
  // An interface refuses a new data member with one box, and pasting data members into it is
  // refused too.
  faceDialog.NewDataMember();
  ASSERT_EQ(boxes.Count(), 1u);
  EXPECT_EQ(boxes.Last().caption, "Add new data member failed");
  faceDialog.PasteDataMembers();
  EXPECT_EQ(boxes.Last().caption, "Paste data member failed");
  // Pasting methods into an interface creates new Function objects that are made abstract, rather
  // than adding the copied one.
  faceDialog.PasteMethods();
  ASSERT_EQ(face->GetMethods()->size(), 1u);
  EXPECT_TRUE((*face->GetMethods())[0]->IsAbstract());
  EXPECT_NE((*face->GetMethods())[0], run);
}

TEST_F(MembersDialogTest, CutAndPasteMoveAMethodWithItsBody) {
  CClass* from = MakeClass("From");
  Function* total = AddMethod(from, "int", "total");
  ASSERT_GE(Generate(from, true), 0);
  // Puts a hand-written body, including its comment, into the source so the move can be checked
  // for carrying it along.
  MethodPE::Create(total)->EditBody(nullptr, "{\n    return 7; // by hand\n}");
  CClass* to = MakeClass("To");
  ASSERT_GE(Generate(to, true), 0);

  MembersDialogModel fromDialog(*from, nullptr);
  fromDialog.Select(MemberListSide::Methods, 0);
  // Cut removes the method from both the class and its file.
  fromDialog.Cut(MemberListSide::Methods);
  EXPECT_TRUE(from->GetMethods()->IsEmpty());
  EXPECT_EQ(FileText(from).find("total"), std::string::npos);

  MembersDialogModel toDialog(*to, nullptr);
  toDialog.PasteMethods();
  ASSERT_EQ(Names(to, true), std::vector<std::string>{"total"});
  // The pasted Function keeps no body text of its own, yet the hand-written body shows up in the
  // target file, so the body goes by way of the clipboard into the source.
  EXPECT_EQ((*to->GetMethods())[0]->GetBodyText(), nullptr);
  EXPECT_NE(FileText(to).find(Crlf("{\n    return 7; // by hand\n}")), std::string::npos) << FileText(to);
  // Pasting the same signature again is refused.
  boxes.Clear();
  // The clipboard still holds the method after a paste, so a second paste is tried, and refused as
  // a duplicate signature.
  toDialog.PasteMethods();
  EXPECT_EQ(to->GetMethods()->size(), 1u);
  EXPECT_EQ(boxes.Last().text, "Duplicate function signatures not allowed");
}

// A method's properties may not give it another method's signature (the file would hold it twice):
// it keeps its own name and parameters, and takes the rest.
TEST_F(MembersDialogTest, PropertiesRefuseAnotherMethodsSignature) {
  CClass* c = MakeClass("Animal");
  AddMethod(c, "void", "speak", "int times");
  AddMethod(c, "void", "setName", "String name");
  ASSERT_GE(Generate(c, true), 0);
  MembersDialogModel model(*c, nullptr);
  // Index 1 is setName. The dialog below answers with speak's exact name and parameters.
  model.Select(MemberListSide::Methods, 1);
  ui.methodDialog = [](MethodDialogData& d) {
    d.name = "speak";
    d.parameters = "int times";
    d.description = "Says its name";
    return 1;
  };
  boxes.Clear();
  // The clash is reported once. The method keeps its name and parameters and still takes the new
  // description.
  model.MethodActivated(false);
  ASSERT_EQ(boxes.Count(), 1u);
  EXPECT_EQ(boxes.Last().text, "Duplicate function signatures not allowed");
  EXPECT_EQ(Names(c, true), (std::vector<std::string>{"speak", "setName"}));
  EXPECT_STREQ((*c->GetMethods())[1]->GetParameters(), "String name");
  EXPECT_STREQ((*c->GetMethods())[1]->GetDescription(), "Says its name");
  const std::string text = FileText(c);
  // find and rfind give the same position only when speak(int times) appears once in the file.
  EXPECT_EQ(text.find("speak(int times)"), text.rfind("speak(int times)")) << text;

  // Another name of its own is taken.
  ui.methodDialog = [](MethodDialogData& d) {
    d.name = "rename";
    return 1;
  };
  // This answer sets only a name no other method has, and it is accepted.
  model.MethodActivated(false);
  EXPECT_EQ(Names(c, true), (std::vector<std::string>{"speak", "rename"}));
}

TEST_F(MembersDialogTest, CutKeepsAMemberWhoseClipboardCouldNotBeWritten) {
  CClass* c = MakeClass("Keep");
  AddData(c, "int", "count");
  AddMethod(c, "void", "run");
  ASSERT_GE(Generate(c, true), 0);
  const std::string before = FileText(c);
  const std::string blocked = project.dir + "/blocked";
  // A regular file stands where the runtime directory should be, so the clipboard cannot be
  // created under it.
  WriteBytes(blocked, "x");
  // This overrides the fixture's XDG_RUNTIME_DIR and hands the fixture's value back at the end of
  // the test, before TearDown restores the original.
  ScopedEnv elsewhere("XDG_RUNTIME_DIR", blocked);
  MembersDialogModel model(*c, nullptr);
  model.Select(MemberListSide::DataMembers, 0);
  model.Select(MemberListSide::Methods, 0);
  boxes.Clear();
  model.Cut(MemberListSide::DataMembers);
  model.Cut(MemberListSide::Methods);
  // Each failed cut shows one box and removes nothing: both lists keep their member and the file
  // stays byte for byte as it was.
  EXPECT_EQ(boxes.Count(), 2u);
  EXPECT_EQ(boxes.Last().text, "Could not paste");
  EXPECT_EQ(c->GetDataMembers()->size(), 1u);
  EXPECT_EQ(c->GetMethods()->size(), 1u);
  EXPECT_EQ(FileText(c), before);
}

TEST_F(MembersDialogTest, PasteBeforeAnyCopyReportsClipboardEmpty) {
  CClass* c = MakeClass("Empty");
  MembersDialogModel model(*c, nullptr);
  boxes.Clear();
  // SetUp reset the clipboards, so both pastes find nothing and report it.
  model.PasteDataMembers();
  model.PasteMethods();
  ASSERT_EQ(boxes.Count(), 2u);
  EXPECT_EQ(boxes.Boxes()[0].text, "clipboard empty");
  EXPECT_EQ(boxes.Boxes()[1].text, "clipboard empty");
}

TEST_F(MembersDialogTest, ReorderingDataRegeneratesOnCloseAndNothingChangedAnswersCancel) {
  CClass* c = MakeClass("Pair");
  AddData(c, "int", "first");
  AddData(c, "int", "second");
  ASSERT_GE(Generate(c, true), 0);
  {
    // A dialog closed without changes answers Cancel, and that leaves the file as it is for the
    // next check.
    MembersDialogModel untouched(*c, nullptr);
    EXPECT_EQ(untouched.Close(), DialogResult::Cancel);
  }
  MembersDialogModel model(*c, nullptr);
  // Moving the member at index 1 to index 0 takes the selection with it. The file is rewritten
  // only on Close, with second before first.
  ASSERT_TRUE(model.Reorder(MemberListSide::DataMembers, 1, 0));
  EXPECT_EQ(model.GetSelection(MemberListSide::DataMembers), 0);
  EXPECT_EQ(model.Close(), DialogResult::Ok);
  // The icon is marked stale because the class it draws has changed.
  EXPECT_TRUE(model.IsIconStale());
  const std::string text = FileText(c);
  ASSERT_NE(text.find("int second;"), std::string::npos);
  EXPECT_LT(text.find("int second;"), text.find("int first;"));
  EXPECT_EQ(c->GetDataListSelection(), 0);
}

// ---- association ends --------------------------------------------------------------------------

class RecordingEditor : public ReferenceOptionsEditor {
public:
  // Records the dialog kind and cardinality it was opened with, writes newOption into the options
  // it is given and clears the getter switch. This shows whether those values reach the end only
  // through Store.
  DialogResult EditReferenceOptions(wxWindow*, ReferenceDialogKind k, OODBGenerator&, CardinalityAnchor&, int card,
                                    ReferenceOptions& options) override {
    kind = k;
    cardinality = card;
    options.option = newOption;
    options.getter = false;
    return answer;
  }
  // Set to Cancel to act as the user dismissing the dialog.
  DialogResult answer = DialogResult::Ok;
  // The option word written on every call; the code-generation test expects exactly this value to
  // reach the end after OK.
  uint16_t newOption = 0x81;
  ReferenceDialogKind kind = ReferenceDialogKind::CustomOnly;
  int cardinality = -1;
};

class ReferenceDialogTest : public JavaWriterTest {
protected:
  void SetUp() override {
    JavaWriterTest::SetUp();
    // The mapping files go to the working directory, as the program's go to the project's: the
    // test's own one, not the one the tests run in.
    previousDir = std::filesystem::current_path();
    // The working directory is switched to the project directory and switched back in TearDown, so
    // mapping files written during a test stay inside its project.
    std::filesystem::current_path(project.dir);
    RegisterModelClasses();
    RegisterCodegenClasses();
    // The settings file read by Ini() sits under this directory. It is created right after the
    // variable is set, before anything writes there.
    config = std::make_unique<ScopedEnv>("TESSARY_CONFIG_DIR", project.dir + "/config");
    std::filesystem::create_directories(project.dir + "/config");
    modelSeams->textMeasurer = &measurer;
    modelSeams->referenceOptions = &editor;
    generator = new OODBGen_POET();
    // The diagram takes ownership of the generator; the raw pointer is kept so the options models
    // can be given it.
    diagram.SetGenerator(std::unique_ptr<OODBGenerator>(generator));
    // The diagram is made the current one so the code under test can find it; TearDown clears this
    // before anything else.
    SetCurrentClassDiagram(&diagram);
    // The two classes sit 400 units apart horizontally, centred at (100, 50) and (700, 50).
    order = Add("Order", Rect{0, 0, 200, 100});
    item = Add("LineItem", Rect{600, 0, 800, 100});
  }
  void TearDown() override {
    SetCurrentClassDiagram(nullptr);
    modelSeams.Restore();
    config.reset();
    std::filesystem::current_path(previousDir);
    JavaWriterTest::TearDown();
  }
  std::filesystem::path previousDir;
  CClass* Add(const char* name, Rect r) {
    auto* cls = new CClass(nullptr, name, r);
    diagram.AddIcon(cls);
    return cls;
  }
  // The end at LineItem of Order -> LineItem.
  CardinalityAnchor* End(bool bidirectional) {
    // The association is drawn from Order's centre to LineItem's centre. Each call adds a new
    // association, so a test can give Order several ends.
    const Point a = GetRectCentre(order->RectValue()), b = GetRectCentre(item->RectValue());
    LinkChain drawn(nullptr, order, a.x, a.y);
    drawn.SetPoint(1, b);
    // release() gives up the unique_ptr's hold, and AddIcon then receives the association.
    AssociationChain* assoc = AssociationChain::Make(nullptr, drawn, item, 2, bidirectional).release();
    diagram.AddIcon(assoc);
    return assoc->GetAnchor(1);
  }
  // Reads the whole settings file, so tests can check which template sections the models wrote
  // into it.
  std::string Ini() { return ReadBytes(project.dir + "/config/" + kSettingsFile); }

  ScopedModelServices modelSeams;
  std::unique_ptr<ScopedEnv> config;
  FixedMeasurer measurer;
  RecordingEditor editor;
  ClassDiagram diagram;
  OODBGen_POET* generator = nullptr;  // owned by the diagram
  CClass* order = nullptr;
  CClass* item = nullptr;
};

TEST_F(ReferenceDialogTest, DetailsWithNothingChangedAnswerCancel) {
  CardinalityAnchor* end = End(false);
  end->SetRoleName("items");
  const uint16_t option = *end->GetReferenceOption();
  ReferenceDetailsModel model(*end);
  EXPECT_EQ(model.otherClass, "Order");
  // A many cardinality adds "(s)" to the class name; a single one shows the name alone.
  EXPECT_EQ(model.ClassText(kCard0ToMany), "LineItem(s)");
  EXPECT_EQ(model.ClassText(kCardOne), "LineItem");
  // Store compares the fields with the end's values and answers Cancel when nothing differs,
  // leaving role and option as they were.
  EXPECT_EQ(model.Store(), DialogResult::Cancel);
  EXPECT_EQ(end->GetStoredRoleName(), "items");
  EXPECT_EQ(*end->GetReferenceOption(), option);
}

TEST_F(ReferenceDialogTest, EmptyRoleOfABidirectionalEndBecomesUnnamedRole) {
  CardinalityAnchor* end = End(true);
  ReferenceDetailsModel model(*end);
  model.kind = kNavUses;
  // With the kind set to uses, an empty role on a bidirectional end is stored as "unnamedRole".
  model.role.clear();
  EXPECT_EQ(model.Store(), DialogResult::Ok);
  EXPECT_EQ(end->GetStoredRoleName(), "unnamedRole");
}

// A role names a field of the class at the other end: one that class already has (a data member,
// or the role of another association's end) is refused, an empty role too when the default name is
// taken; the end's own stored role stands.
TEST_F(ReferenceDialogTest, ARoleTheOtherClassAlreadyHasAsAFieldIsRefused) {
  // Order gets a data member "total", and the role "unnamedRole" is already used by another end,
  // so an empty role, which would default to that name, is refused too.
  order->AddDataMember(new Data(order, "int", "total", "", false, false, kAccessPrivate, "0"));
  CardinalityAnchor* first = End(false);
  first->SetRoleName("items");
  CardinalityAnchor* second = End(false);
  second->SetRoleName("unnamedRole");
  CardinalityAnchor* end = End(false);
  end->SetRoleName("others");
  const std::string taken = "The class Order already has a field of this name: please give the role a name of its own";
  ReferenceDetailsModel model(*end);
  model.kind = kNavUses;
  struct Case {
    const char* role;
    std::string refusal;
  };
  // "Items" passes because the comparison is case-sensitive. A dash, a superscript digit and a
  // zero-width space are not valid in a Java name, but non-ASCII letters are, as "größe" shows.
  for (const Case& c : {Case{"total", taken}, Case{"items", taken}, Case{"", taken}, Case{"class", kRoleNotJava},
                        Case{"others", ""}, Case{"moreItems", ""}, Case{"Items", ""}, Case{"a\u2014b", kRoleNotJava},
                        Case{"x\u00b2", kRoleNotJava}, Case{"a\u200bb", kRoleNotJava}, Case{"gr\u00f6\u00dfe", ""}}) {
    model.role = c.role;
    EXPECT_EQ(model.CheckRole(), c.refusal) << c.role;
  }
  // An end's own stored role is not counted against it, so the end that already holds "items"
  // passes.
  ReferenceDetailsModel own(*first);
  own.kind = kNavUses;
  EXPECT_EQ(own.CheckRole(), "");
}

TEST_F(ReferenceDialogTest, KindNoneClearsTheOptionsLowByteAndTheRole) {
  CardinalityAnchor* end = End(false);
  end->SetRoleName("items");
  *end->GetReferenceOption() = 0x12C3;
  ReferenceDetailsModel model(*end);
  model.kind = kNavNone;
  EXPECT_EQ(model.Store(), DialogResult::Ok);
  // Kind none clears only the low byte: 0x12C3 becomes 0x1200, and the role is emptied too.
  EXPECT_EQ(*end->GetReferenceOption(), 0x1200);
  EXPECT_EQ(end->GetStoredRoleName(), "");
}

TEST_F(ReferenceDialogTest, CodeGenerationIsEditedOnACopyAndStoredOnlyOnOk) {
  CardinalityAnchor* end = End(false);
  *end->GetReferenceOption() = 0xC0;
  {
    ReferenceDetailsModel cancelled(*end);
    editor.answer = DialogResult::Cancel;
    // The editor reports the kind it was opened with and the cardinality passed here. Its Cancel
    // keeps the model unchanged, so Store answers Cancel as well.
    EXPECT_EQ(cancelled.EditCodeGeneration(nullptr, kCard0ToMany), DialogResult::Cancel);
    EXPECT_EQ(editor.kind, ReferenceDialogKind::Orm);
    EXPECT_EQ(editor.cardinality, kCard0ToMany);
    EXPECT_EQ(cancelled.Store(), DialogResult::Cancel);
  }
  // The cancelled dialog left the end's option and getter switch as they were.
  EXPECT_EQ(*end->GetReferenceOption(), 0xC0);
  EXPECT_TRUE(end->GetGenerateGetter());
  ReferenceDetailsModel model(*end);
  editor.answer = DialogResult::Ok;
  // The editor writes 0x81 and a cleared getter into the model's copy only.
  EXPECT_EQ(model.EditCodeGeneration(nullptr, kCard0ToMany), DialogResult::Ok);
  // Nothing reaches the end before OK.
  EXPECT_EQ(*end->GetReferenceOption(), 0xC0);
  EXPECT_TRUE(end->GetGenerateGetter());
  // Store alone copies the edited option and getter switch onto the end.
  EXPECT_EQ(model.Store(), DialogResult::Ok);
  EXPECT_EQ(*end->GetReferenceOption(), 0x81);
  EXPECT_FALSE(end->GetGenerateGetter());
}

TEST_F(ReferenceDialogTest, MissingTemplatesAreWrittenWithTheirDefaults) {
  ReferenceOptions options;
  // Building the model writes any missing template sections into the settings file:
  // [CustomCodeGenRef_1] for single cardinalities and [CustomCodeGenRef_m] for many.
  ReferenceOptionsModel single(ReferenceDialogKind::CustomOnly, generator, kCardOne, options);
  const std::string ini = Ini();
  EXPECT_NE(ini.find("[CustomCodeGenRef_1]"), std::string::npos) << ini;
  EXPECT_NE(ini.find("1=Object,%c %r%s"), std::string::npos) << ini;
  EXPECT_NE(ini.find("[CustomCodeGenRef_m]"), std::string::npos) << ini;
  EXPECT_NE(ini.find("1=Array,%c[] %r%s"), std::string::npos) << ini;
  EXPECT_NE(ini.find("2=Vector,Vector %r%s"), std::string::npos) << ini;
  EXPECT_EQ(single.GetCustomNames(), std::vector<std::string>{"Object"});
  ReferenceOptionsModel many(ReferenceDialogKind::CustomOnly, generator, kCard1ToMany, options);
  EXPECT_EQ(many.GetCustomNames(), (std::vector<std::string>{"Array", "Vector"}));
  // The lookup ignores case and counts from 1, so "vector" finds entry 2 and a missing name
  // answers 0.
  EXPECT_EQ(many.FindCustomEntry("vector"), 2);
  EXPECT_EQ(many.FindCustomEntry("List"), 0);
  // Existing templates are never rewritten.
  ASSERT_TRUE(WritePrivateProfileString("CustomCodeGenRef_m", "2", "Linked,LinkedList %r%s", kSettingsFile));
  // The entry rewritten by hand above is read back unchanged. A section that already exists is
  // only read, never filled with defaults again, and 0-to-many uses the same section as 1-to-many.
  ReferenceOptionsModel again(ReferenceDialogKind::CustomOnly, generator, kCard0ToMany, options);
  EXPECT_EQ(again.GetCustomNames(), (std::vector<std::string>{"Array", "Linked"}));
}

TEST_F(ReferenceDialogTest, CustomTemplateThenNoneKeepTheHighByte) {
  ReferenceOptions options;
  options.option = 0x1280;
  ReferenceOptionsModel custom(ReferenceDialogKind::CustomOnly, generator, kCard0ToMany, options);
  // The word 0x1280 opens with the built-in choice selected.
  EXPECT_EQ(custom.choice, ReferenceChoice::BuiltIn);
  custom.choice = ReferenceChoice::Custom;
  custom.customSelection = "Vector";
  EXPECT_EQ(custom.ApplyChoice(), DialogResult::Ok);
  // The custom choice puts the template's entry number in the low byte and keeps the high byte:
  // Vector is entry 2, so 0x1280 becomes 0x1202.
  EXPECT_EQ(options.option, 0x1202);
  ReferenceOptionsModel none(ReferenceDialogKind::CustomOnly, generator, kCard0ToMany, options);
  // Reopened on 0x1202, the model shows the custom choice with Vector selected.
  EXPECT_EQ(none.choice, ReferenceChoice::Custom);
  EXPECT_EQ(none.customSelection, "Vector");
  none.choice = ReferenceChoice::None;
  // None clears the low byte only: 0x1202 becomes 0x1200. Applying again with nothing changed
  // answers Cancel.
  EXPECT_EQ(none.ApplyChoice(), DialogResult::Ok);
  EXPECT_EQ(options.option, 0x1200);
  ReferenceOptionsModel unchanged(ReferenceDialogKind::CustomOnly, generator, kCard0ToMany, options);
  EXPECT_EQ(unchanged.ApplyChoice(), DialogResult::Cancel);
}

TEST_F(ReferenceDialogTest, OrmDialogListsContainersStoresLazinessAndSwitches) {
  ReferenceOptions options;
  // Compared with 0x0080, which is row 0 without lazy stored further down, this shows 0x01 as the
  // row and 0x40 as the lazy bit.
  options.option = 0x00C1;  // built-in row 1, lazy
  ReferenceOptionsModel many(ReferenceDialogKind::Orm, generator, kCard0ToMany, options);
  ASSERT_GE(many.GetBuiltInNames().size(), 2u);
  EXPECT_EQ(many.GetBuiltInLabel(), "Hibernate Persistence");
  EXPECT_EQ(many.builtInSelection, 1);
  EXPECT_TRUE(many.lazy);
  // Each built-in name holds " as ".
  for (const std::string& name : many.GetBuiltInNames()) EXPECT_NE(name.find(" as "), std::string::npos) << name;
  // Applying with nothing changed answers Cancel and leaves the word as it was.
  EXPECT_EQ(many.ApplyChoice(), DialogResult::Cancel);

  ReferenceOptionsModel single(ReferenceDialogKind::Orm, generator, kCardOne, options);
  EXPECT_EQ(single.GetBuiltInNames(), std::vector<std::string>{"Single Reference"});
  single.builtInSelection = -1;
  boxes.Clear();
  // A selection of -1 means no implementation was chosen, so CanClose refuses with a box.
  EXPECT_FALSE(single.CanClose());
  EXPECT_EQ(boxes.Last().caption, "Reference has no implementation specified");
  single.builtInSelection = 0;
  single.lazy = false;
  single.adder = false;  // disabled for a single end, still stored
  EXPECT_TRUE(single.CanClose());
  EXPECT_EQ(single.ApplyChoice(), DialogResult::Ok);
  // Row 0 without lazy gives 0x0080. The adder switch is kept separately from the word.
  EXPECT_EQ(options.option, 0x0080);
  EXPECT_FALSE(options.adder);
  ReferenceOptionsModel switchesOnly(ReferenceDialogKind::Orm, generator, kCardOne, options);
  switchesOnly.remover = false;
  // Changing a switch alone still answers Ok, but the option word stays 0x0080.
  EXPECT_EQ(switchesOnly.ApplyChoice(), DialogResult::Ok);
  EXPECT_EQ(options.option, 0x0080);
  EXPECT_FALSE(options.remover);
}

// The role is cut in whole characters: fifteen 'é' stay fifteen, forty become twenty-nine, and
// the Java written for the end holds valid UTF-8.
TEST_F(ReferenceDialogTest, TheRoleIsCutInWholeCharacters) {
  // Checks well-formed UTF-8 sequences. The lead byte gives the length: below 0x80 one byte,
  // 110xxxxx two, 1110xxxx three, 11110xxx four, anything else fails.
  auto validUtf8 = [](const std::string& text) {
    for (std::size_t i = 0; i < text.size();) {
      const auto c = static_cast<unsigned char>(text[i]);
      const std::size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
      // A sequence that would run past the end of the text fails. Each following byte must have
      // the form 10xxxxxx.
      if (n == 0 || i + n > text.size()) return false;
      for (std::size_t k = 1; k < n; ++k)
        if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return false;
      i += n;
    }
    return true;
  };
  std::string e15, e29, e40;
  // Each é takes two bytes here: e15 is 30 bytes, e29 58 bytes, and e40, which is e29 twice, 116
  // bytes.
  for (int i = 0; i < 15; ++i) e15 += "\xC3\xA9";
  for (int i = 0; i < 29; ++i) e29 += "\xC3\xA9";
  e40 = e29 + e29;
  const struct {
    std::string typed;
    std::string stored;
  } cases[] = {{e15, e15}, {e40, e29}, {"x" + e40, "x" + e29.substr(0, 56)}};
  // e15 is stored whole, e40 comes back as e29, and "x" + e40 comes back as x followed by 28 é (57
  // bytes). No é is ever split across the cut.
  for (const auto& c : cases) {
    CardinalityAnchor* end = End(false);
    ReferenceDetailsModel model(*end);
    model.role = c.typed;
    model.Store();
    EXPECT_EQ(end->GetStoredRoleName(), c.stored);
    EXPECT_TRUE(validUtf8(end->GetStoredRoleName()));
  }
  // Order's Java holds the fields for the roles of every end made above, so it must also be valid
  // UTF-8 and contain the uncut role.
  ASSERT_EQ(Generate(order, true), 0);
  const std::string java = FileText(order);
  EXPECT_NE(java.find(e15), std::string::npos);
  EXPECT_TRUE(validUtf8(java));
}

// The C++ targets' dialogs: their built-in lists and the word a choice stores, also when the
// end took a custom template before (the streaming containers own only the low four bits of it,
// Versant's link kinds the low seven).
TEST_F(ReferenceDialogTest, StreamingAndVersantChoicesReplaceACustomTemplate) {
  // Each case gives a dialog kind and cardinality, the built-in names and label it shows, the row
  // chosen and the option word expected afterwards.
  const struct {
    ReferenceDialogKind kind;
    int cardinality;
    std::vector<std::string> names;
    const char* label;
    int chosen;
    uint16_t stored;
  } cases[] = {
      {ReferenceDialogKind::Owl1,
       kCardOne,
       {"Pointer"},
       "Use container as specified in Options|Persistence",
       0,
       0x12B0},
      {ReferenceDialogKind::Owl2,
       kCard0ToMany,
       {"Array", "Sorted Array"},
       "Use container as specified in Options|Persistence",
       1,
       0x12B1},
      {ReferenceDialogKind::Versant, kCard0To1, {"Link", "LinkAny", "BiLink"}, "Versant", 2, 0x1282},
      {ReferenceDialogKind::Versant, kCard1ToMany, {"LinkVstr", "LinkVstrAny", "BiLinkVstr"}, "Versant", 1, 0x1281},
      {ReferenceDialogKind::Versant, kCard1ToMany, {"LinkVstr", "LinkVstrAny", "BiLinkVstr"}, "Versant", -1, 0x1280},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << static_cast<int>(c.kind) << " " << c.cardinality << " " << c.chosen);
    ReferenceOptions options;
    // Worked example for the streaming kinds: 0x1231 loses its low four bits, gains 0x80 and takes
    // the row, so row 0 gives 0x12B0. Versant clears the low seven bits instead, so row 2 gives
    // 0x1282.
    options.option = 0x1231;  // custom template 0x31, a high byte of its own
    // No generator is passed; these kinds have their built-in lists without one.
    ReferenceOptionsModel model(c.kind, nullptr, c.cardinality, options);
    EXPECT_TRUE(model.HasBuiltIns());
    EXPECT_FALSE(model.HasAccessors());
    EXPECT_EQ(model.GetBuiltInNames(), c.names);
    EXPECT_EQ(model.GetBuiltInLabel(), c.label);
    EXPECT_EQ(model.choice, ReferenceChoice::Custom);
    // The built-in choice replaces the custom template the word held before.
    model.choice = ReferenceChoice::BuiltIn;
    model.builtInSelection = c.chosen;
    EXPECT_TRUE(model.CanClose());
    EXPECT_EQ(model.ApplyChoice(), DialogResult::Ok);
    EXPECT_EQ(options.option, c.stored);
    // Opened again, the dialog shows the choice.
    ReferenceOptionsModel again(c.kind, nullptr, c.cardinality, options);
    EXPECT_EQ(again.choice, ReferenceChoice::BuiltIn);
    // A row of -1 stores 0x1280, which reopens with row 0 selected.
    EXPECT_EQ(again.builtInSelection, c.chosen < 0 ? 0 : c.chosen);
  }
}

// ---- persistence directives --------------------------------------------------------------------

class FakeProvider : public PersistenceDirectivesProvider {
public:
  // Creates the directives the first time they are asked for, so HasPersistenceDirectives reports
  // whether anything has asked yet.
  PersistenceDirectives* GetPersistenceDirectives() override {
    if (!directives) directives = std::make_unique<PersistenceDirectives>();
    return directives.get();
  }
  void SetPersistenceDirectives(std::unique_ptr<PersistenceDirectives> d) override { directives = std::move(d); }
  bool HasPersistenceDirectives() const override { return directives != nullptr; }
  std::string GetMappingElementName() override { return "property"; }
  std::string GetMappingSubelementName() override { return subelement; }
  // The mapping is built from the current first text, so it shows whether Apply stored the
  // attributes.
  std::string GetGeneratedMapping() override {
    return "<property " + (directives ? directives->GetFirstText() : std::string()) + "/>";
  }
  int GetHelpContextId() const override { return 46; }
  std::string GetColumnNameLabel() const override { return "Column name of database field"; }

  std::unique_ptr<PersistenceDirectives> directives;
  std::string subelement;
};

TEST(PersistenceDirectivesModelTest, ApplyStoresShowsTheNewMappingAndRenamesCancel) {
  FakeProvider provider;
  PersistenceDirectivesModel model(provider);
  // Load fills the captions and labels from the provider's element names. It must not create the
  // directives, as the check below confirms.
  model.Load();
  EXPECT_EQ(model.caption, "Extra 'property' Persistence Directives");
  EXPECT_EQ(model.columnNameLabel, "Column name of database field");
  EXPECT_EQ(model.elementLabel, "Extra attributes for the 'property' element");
  EXPECT_EQ(model.secondLabel, "Extra subelements for the 'property' element (Not applicable to all ORMs)");
  EXPECT_EQ(model.generated, "<property />");
  EXPECT_FALSE(provider.HasPersistenceDirectives());
  EXPECT_EQ(model.cancelLabel, "Cancel");

  // The attributes are typed with CRLF line breaks; Apply stores them with plain LF, and the
  // generated mapping shows that form.
  model.elementAttributes = "length=\"20\"\r\nunique=\"true\"";
  model.secondText = "<column/>";
  model.columnName = "QTY";
  // After Apply the cancel button reads Close, as the changes are already stored.
  model.Apply();
  EXPECT_EQ(model.cancelLabel, "Close");
  ASSERT_TRUE(provider.HasPersistenceDirectives());
  EXPECT_EQ(provider.directives->GetFirstText(), "length=\"20\"\nunique=\"true\"");
  EXPECT_EQ(provider.directives->GetSecondText(), "<column/>");
  EXPECT_EQ(provider.directives->GetThirdText(), "QTY");
  EXPECT_EQ(model.generated, "<property length=\"20\"\nunique=\"true\"/>");

  // Once the provider names a subelement, the next Load labels the second field for that
  // subelement's attributes.
  provider.subelement = "column";
  model.Load();
  EXPECT_EQ(model.secondLabel, "Extra attributes for the 'column' subelement");
}

}  // namespace

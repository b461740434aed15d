// The persistence options of a diagram without a display: what the dialog shows for a
// generator, which generator OK leaves on the diagram, and the checked class-id field.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "app/dialogs/model/DialogText.h"
#include "app/dialogs/model/PersistenceOptionsModel.h"
#include "codegen/persist/CppPersistTargets.h"
#include "codegen/persist/JdoGenerators.h"
#include "codegen/persist/PersistenceGenerators.h"
#include "model/project/Diagram.h"

namespace {

// The index of the program's target with that radio control.
int TargetIndex(int controlId) {
  // Searches the program's target list from the front and returns the position of the entry whose
  // radio control matches.
  std::span<const PersistenceTargetChoice> targets = ProgramPersistenceTargets();
  for (std::size_t i = 0; i < targets.size(); ++i)
    if (targets[i].controlId == controlId) return static_cast<int>(i);
  // -2 is returned when no entry carries that control id; it is never a valid index into the span.
  return -2;
}

std::span<const PersistenceTargetChoice> Targets() { return ProgramPersistenceTargets(); }

// These positions are computed once at namespace scope, so the tests compare Load().target against
// the program's own ordering instead of fixed numbers.
const int kHibernate = TargetIndex(PersistenceTargetChoice::kIdHibernate),
          kGui = TargetIndex(PersistenceTargetChoice::kIdGui), kJdo = TargetIndex(PersistenceTargetChoice::kIdJdo),
          kNone = TargetIndex(PersistenceTargetChoice::kIdNone);

// Yields nullptr for any generator that is not an OODBGen_Jdo, which lets callers assert on the
// result before dereferencing it.
JdoGen* VendorOf(OODBGenerator* g) {
  auto* jdo = dynamic_cast<OODBGen_Jdo*>(g);
  return jdo ? jdo->GetJdoVendor() : nullptr;
}

}  // namespace

// A plain OODBGenerator loads as the None target with vendor 0 and container library 0, lock mode
// 1 with column "VERSION", meta-data scope 1 ("Package"), and the first class id as the text "0".
TEST(PersistenceOptionsTest, ThePlainGeneratorShowsNoneAndTheFirstVendor) {
  std::span<const PersistenceTargetChoice> targets = Targets();
  ClassDiagram diagram;
  diagram.SetGenerator(std::make_unique<OODBGenerator>());
  PersistenceOptionsModel model(diagram, targets);
  PersistenceOptionsData d = model.Load();
  EXPECT_EQ(d.containerLibrary, 0);
  EXPECT_EQ(d.target, kNone);
  // ASSERT rather than EXPECT, so vendors[4] is never read from a shorter list.
  ASSERT_EQ(d.vendors.size(), 5u);
  EXPECT_EQ(d.vendors[0], "Generic JDO 2 Compliant Vendor");
  EXPECT_EQ(d.vendors[4], "Versant Open Access 4.x (JDO1)");
  EXPECT_EQ(d.vendor, 0);
  EXPECT_EQ(d.inheritanceMappings.size(), 3u);
  EXPECT_EQ(d.lockModes, (std::vector<std::string>{"No optimistic locking", "Version number", "Time stamp",
                                                   "Compare column values"}));
  EXPECT_EQ(d.metaDataScopes, (std::vector<std::string>{"Class", "Package"}));
  EXPECT_EQ(d.metaDataScope, 1);
  EXPECT_EQ(d.lockMode, 1);
  EXPECT_EQ(d.lockColumn, "VERSION");
  EXPECT_EQ(d.firstClassId, "0");
}

// Each generator kind loads as the index of its own target; kinds with no entry in the list, ODMG
// and MgdRelationGen here, load as kKeepGenerator.
TEST(PersistenceOptionsTest, EachGeneratorIsShownAsItsTarget) {
  std::span<const PersistenceTargetChoice> targets = Targets();
  struct Case {
    OODBGenerator* generator;
    int target;
  };
  // Each generator is allocated raw and handed to a fresh diagram inside the loop, so that diagram
  // owns it for exactly one iteration.
  for (Case c :
       {Case{new OODBGen_POET, kHibernate}, Case{new GuiMgdRelationGen, kGui}, Case{new OODBGen_Jdo, kJdo},
        Case{new OODBGenerator, kNone}, Case{new OODBGen_Versant, TargetIndex(PersistenceTargetChoice::kIdVersant)},
        Case{new OODBGen_OWL1_0, TargetIndex(PersistenceTargetChoice::kIdOwl1)},
        Case{new OODBGen_OWL2, TargetIndex(PersistenceTargetChoice::kIdOwl2)},
        Case{new OODBGen_Zeps, TargetIndex(PersistenceTargetChoice::kIdZeps)},
        Case{new OODBGen_ODMG(nullptr), PersistenceOptionsData::kKeepGenerator},
        Case{new MgdRelationGen, PersistenceOptionsData::kKeepGenerator}}) {
    ClassDiagram diagram;
    diagram.SetGenerator(std::unique_ptr<OODBGenerator>(c.generator));
    // c.generator is still alive here because the diagram that owns it lives until the end of the
    // iteration; its class name labels a failing case.
    EXPECT_EQ(PersistenceOptionsModel(diagram, targets).Load().target, c.target) << c.generator->GetClassName();
  }
  // The vendor list shows the flavour a JDO generator holds.
  ClassDiagram diagram;
  auto* jdo = new OODBGen_Jdo;
  // With vendor 3 set, Load reports 3, so the vendor index comes from the held vendor and not from
  // the default of 0.
  jdo->SetJdoVendor(JdoGen::CreateVendor(3));
  diagram.SetGenerator(std::unique_ptr<OODBGenerator>(jdo));
  EXPECT_EQ(PersistenceOptionsModel(diagram, targets).Load().vendor, 3);
}

// Switching targets replaces the generator: choosing Hibernate on a JDO diagram leaves an
// OODBGen_POET that carries every value from the data.
TEST(PersistenceOptionsTest, ChoosingHibernateOnAJdoDiagramMakesAHibernateGeneratorWithTheDialogsValues) {
  std::span<const PersistenceTargetChoice> targets = Targets();
  ClassDiagram diagram;
  diagram.SetGenerator(std::make_unique<OODBGen_Jdo>());
  PersistenceOptionsModel model(diagram, targets);
  PersistenceOptionsData d = model.Load();
  d.target = kHibernate;
  d.containerLibrary = 1;
  d.joinTableForOneToMany = true;
  d.twoJoinTablesForManyToMany = true;
  d.inheritanceMapping = 2;
  d.metaDataScope = 0;
  d.lockMode = 2;
  d.lockColumn = "STAMP";
  d.databaseFileName = "shop.db";
  d.firstClassId = "1200";
  // Check returns an empty string when the data is acceptable; the ASSERT keeps Store from running
  // on refused data.
  ASSERT_EQ(model.Check(d), "");
  model.Store(d);
  auto* g = dynamic_cast<OODBGen_POET*>(diagram.GetGenerator());
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(diagram.GetContainerLibrary(), 1);
  EXPECT_TRUE(g->UsesJoinTableForOneToMany());
  EXPECT_TRUE(g->UsesTwoJoinTablesForManyToMany());
  EXPECT_EQ(g->GetInheritanceMapping(), 2);
  EXPECT_EQ(g->GetMetaDataScope(), 0);
  EXPECT_EQ(g->GetOptimisticLockMode(), 2);
  EXPECT_EQ(g->GetOptimisticLockColumn(), "STAMP");
  EXPECT_EQ(g->GetDatabaseFileName(), "shop.db");
  // The class id typed as the text "1200" is stored as the integer 1200.
  EXPECT_EQ(g->GetFirstClassId(), 1200);
}

TEST(PersistenceOptionsTest, ConfirmingJdoKeepsTheGeneratorAndReplacesOnlyItsVendor) {
  std::span<const PersistenceTargetChoice> targets = Targets();
  ClassDiagram diagram;
  auto* original = new OODBGen_Jdo;
  original->SetJoinTableForOneToMany(true);
  diagram.SetGenerator(std::unique_ptr<OODBGenerator>(original));
  PersistenceOptionsModel model(diagram, targets);
  PersistenceOptionsData d = model.Load();
  ASSERT_EQ(d.target, kJdo);
  EXPECT_TRUE(d.joinTableForOneToMany);
  // The old vendor is kept only so that its address can be compared after Store.
  JdoGen* oldVendor = original->GetJdoVendor();
  d.vendor = 1;
  model.Store(d);
  // Keeping the JDO target leaves the same generator object in place; only its vendor object is
  // new (index 1), and settings such as the join table survive.
  EXPECT_EQ(diagram.GetGenerator(), original);
  ASSERT_NE(original->GetJdoVendor(), nullptr);
  EXPECT_NE(original->GetJdoVendor(), oldVendor);
  EXPECT_EQ(original->GetJdoVendor()->GetVendorIndex(), 1);
  EXPECT_TRUE(original->UsesJoinTableForOneToMany());

  // Chosen from another target, the new generator gets the vendor selected.
  ClassDiagram plain;
  // Here the target changes from None to JDO, so a new generator is made, and it takes the vendor
  // index from the data (3).
  plain.SetGenerator(std::make_unique<OODBGenerator>());
  PersistenceOptionsModel plainModel(plain, targets);
  PersistenceOptionsData p = plainModel.Load();
  p.target = kJdo;
  p.vendor = 3;
  plainModel.Store(p);
  // ASSERT first, because VendorOf returns nullptr for a non-JDO generator.
  ASSERT_NE(VendorOf(plain.GetGenerator()), nullptr);
  EXPECT_EQ(VendorOf(plain.GetGenerator())->GetVendorIndex(), 3);
}

TEST(PersistenceOptionsTest, AGeneratorWithoutAChoiceSurvivesOkUnlessAnotherTargetIsPicked) {
  std::span<const PersistenceTargetChoice> targets = Targets();
  ClassDiagram diagram;
  // The dialog has no choice for the ODMG target (it is only ever read from a file).
  auto* unlisted = new OODBGen_ODMG(nullptr);
  diagram.SetGenerator(std::unique_ptr<OODBGenerator>(unlisted));
  PersistenceOptionsModel model(diagram, targets);
  PersistenceOptionsData d = model.Load();
  // keptGenerator names the class of the generator that is being held, here "OODBGen_ODMG".
  EXPECT_EQ(d.target, PersistenceOptionsData::kKeepGenerator);
  EXPECT_EQ(d.keptGenerator, "OODBGen_ODMG");
  d.lockMode = 0;
  // With kKeepGenerator as the target, Store keeps the same object but still writes the dialog's
  // fields onto it, such as lock mode 0.
  model.Store(d);
  ASSERT_EQ(diagram.GetGenerator(), unlisted);
  EXPECT_EQ(unlisted->GetOptimisticLockMode(), 0);

  // Picking "None" is a choice: the plain generator takes its place.
  d.target = kNone;
  // kNone replaces even an unlisted generator, and the data's lock mode is carried over to the new
  // plain generator.
  model.Store(d);
  ASSERT_NE(diagram.GetGenerator(), nullptr);
  // typeid requires the exact type, so a subclass of OODBGenerator would fail this check.
  EXPECT_EQ(typeid(*diagram.GetGenerator()), typeid(OODBGenerator));
  EXPECT_EQ(diagram.GetGenerator()->GetOptimisticLockMode(), 0);
}

TEST(PersistenceOptionsTest, TheClassIdRangeIsCheckedToWhatIsStored) {
  std::span<const PersistenceTargetChoice> targets = Targets();
  ClassDiagram diagram;
  diagram.SetGenerator(std::make_unique<OODBGenerator>());
  PersistenceOptionsModel model(diagram, targets);
  PersistenceOptionsData d = model.Load();
  // The rejected inputs are: above the top of the range, negative, trailing letters, empty, and
  // too large for a 64-bit integer. All of them produce the same message.
  for (const char* refused : {"65536", "70000", "-1", "12a", "", "99999999999999999999"}) {
    d.firstClassId = refused;
    EXPECT_EQ(model.Check(d), "\"Start of Class ID Range\" must be a whole number from 0 to 65535.") << refused;
  }
  // The upper bound is inclusive: 65535 passes Check and is stored as that number.
  d.firstClassId = "65535";
  EXPECT_EQ(model.Check(d), "");
  model.Store(d);
  EXPECT_EQ(diagram.GetGenerator()->GetFirstClassId(), 65535);
}

// Stored values that have no entry in a list load as -1, meaning no selection. What Store does
// with -1 differs between the two fields.
TEST(PersistenceOptionsTest, UnlistedValuesAreShownWithoutSelectionAndKept) {
  std::span<const PersistenceTargetChoice> targets = Targets();
  ClassDiagram diagram;
  auto* g = new OODBGen_POET;
  g->SetMetaDataScope(2);
  g->SetOptimisticLockColumn(std::string(40, 'C'));
  diagram.SetGenerator(std::unique_ptr<OODBGenerator>(g));
  diagram.SetContainerLibrary(7);
  PersistenceOptionsModel model(diagram, targets);
  PersistenceOptionsData d = model.Load();
  EXPECT_EQ(d.containerLibrary, -1);
  EXPECT_EQ(d.metaDataScope, -1);
  // A stored column longer than the field is shown cut to fit.
  EXPECT_EQ(d.lockColumn, std::string(29, 'C'));
  model.Store(d);
  EXPECT_EQ(g->GetMetaDataScope(), 2);
  // The meta-data scope of 2 survives Store, but a container library loaded as -1 is stored as 1,
  // not as the original 7.
  EXPECT_EQ(diagram.GetContainerLibrary(), 1);
}

// The target list ends with None, which matches a plain generator exactly; every other target is
// tested against the kind of generator it makes.
TEST(PersistenceOptionsTest, TheProgramOffersItsGeneratorsAndNoneLast) {
  std::span<const PersistenceTargetChoice> targets = ProgramPersistenceTargets();
  ASSERT_FALSE(targets.empty());
  OODBGenerator plain;
  EXPECT_TRUE(targets.back().isExactly(plain));
  EXPECT_STREQ(targets.back().label, "None");
  // Every target but the last recognises only its own kind; a subclass comes before its base.
  for (std::size_t i = 0; i + 1 < targets.size(); ++i) {
    EXPECT_FALSE(targets[i].isKindOf(plain)) << targets[i].label;
    // Every earlier target j must reject what target i makes; otherwise a front-to-back search
    // would stop at a base class before reaching its subclass.
    std::unique_ptr<OODBGenerator> made = targets[i].make();
    EXPECT_TRUE(targets[i].isExactly(*made)) << targets[i].label;
    for (std::size_t j = 0; j < i; ++j)
      EXPECT_FALSE(targets[j].isKindOf(*made)) << targets[j].label << " hides " << targets[i].label;
  }
}

// ReadWholeNumber returns the value only when the whole text, apart from surrounding blanks, is
// one integer within the inclusive range [min, max]; otherwise it returns nullopt.
TEST(DialogTextTest, WholeNumbersAreReadWithinTheirRange) {
  struct Case {
    const char* text;
    long long min, max;
    std::optional<long long> value;
  };
  // " 7 " passes because outer blanks are ignored, but "1 2" is refused. A lone "-" and the empty
  // string are refused, and 2147483648 is refused as one over max.
  for (Case c : {Case{"12", 0, 99, 12}, Case{" 7 ", 1, 9, 7}, Case{"0", 0, 5, 0}, Case{"-3", -5, 5, -3},
                 Case{"100", 0, 99, std::nullopt}, Case{"abc", 0, 99, std::nullopt}, Case{"1 2", 0, 99, std::nullopt},
                 Case{"", 0, 99, std::nullopt}, Case{"-", 0, 99, std::nullopt},
                 Case{"2147483648", 0, 2147483647, std::nullopt}, Case{"2147483647", 0, 2147483647, 2147483647LL}})
    EXPECT_EQ(ReadWholeNumber(c.text, c.min, c.max), c.value) << c.text;
}

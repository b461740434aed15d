// The persistence options of a class diagram.
#include "app/dialogs/model/PersistenceOptionsModel.h"

#include "app/dialogs/model/DialogText.h"
#include "codegen/persist/CppPersistTargets.h"
#include "codegen/persist/JdoGenerators.h"
#include "codegen/persist/PersistenceGenerators.h"
#include "model/project/Diagram.h"

std::span<const PersistenceTargetChoice> ProgramPersistenceTargets() {
  // One line per generator the program has; a subclass comes before its base.
  static const PersistenceTargetChoice kTargets[] = {
      TargetChoice<OODBGen_Versant>(PersistenceTargetChoice::kIdVersant, "Versant Object Technology"),
      TargetChoice<OODBGen_POET>(PersistenceTargetChoice::kIdHibernate, "Hibernate Object/Relational Mapper"),
      TargetChoice<GuiMgdRelationGen>(PersistenceTargetChoice::kIdGui, "GUI classes bound to domain objects"),
      TargetChoice<OODBGen_Jdo>(PersistenceTargetChoice::kIdJdo, "Java Data Objects (JDO) Specification"),
      TargetChoice<OODBGen_OWL1_0>(PersistenceTargetChoice::kIdOwl1, "Borland 3.x Object Streaming (serializing)"),
      TargetChoice<OODBGen_OWL2>(PersistenceTargetChoice::kIdOwl2, "Borland 4.x-5.x Object Streaming (serializing)"),
      TargetChoice<OODBGen_Zeps>(PersistenceTargetChoice::kIdZeps, "Zeps Object Streaming (serializing)"),
      TargetChoice<OODBGenerator>(PersistenceTargetChoice::kIdNone, "None"),
  };
  return kTargets;
}

namespace {

// The selection of a list of count entries showing value; -1 when the value is not listed.
int Selection(int value, int count) { return value >= 0 && value < count ? value : -1; }

}  // namespace

PersistenceOptionsModel::PersistenceOptionsModel(ClassDiagram& diagram,
                                                 std::span<const PersistenceTargetChoice> targets)
    : diagram_(diagram), targets_(targets) {}

int PersistenceOptionsModel::VendorTarget() const {
  for (std::size_t i = 0; i < targets_.size(); ++i)
    if (targets_[i].vendorNames) return static_cast<int>(i);
  return -1;
}

PersistenceOptionsData PersistenceOptionsModel::Load() const {
  PersistenceOptionsData d;
  const uint16_t library = diagram_.GetContainerLibrary();
  d.containerLibrary = library <= 1 ? library : -1;

  OODBGenerator fallback;
  const OODBGenerator* g = diagram_.GetGenerator();
  if (!g) g = &fallback;
  // The first target the generator is or derives from. The plain generator's choice is taken
  // only for a plain generator: a generator of a kind the dialog does not offer is kept as it
  // is unless the user picks another target.
  d.target = PersistenceOptionsData::kKeepGenerator;
  for (std::size_t i = 0; i < targets_.size(); ++i) {
    const PersistenceTargetChoice& t = targets_[i];
    const bool plain = t.isExactly(fallback);
    if (plain ? t.isExactly(*g) : t.isKindOf(*g)) {
      d.target = static_cast<int>(i);
      break;
    }
  }
  if (d.target == PersistenceOptionsData::kKeepGenerator) d.keptGenerator = g->GetClassName();

  d.joinTableForOneToMany = g->UsesJoinTableForOneToMany();
  d.twoJoinTablesForManyToMany = g->UsesTwoJoinTablesForManyToMany();

  const int vendorTarget = VendorTarget();
  if (vendorTarget >= 0) {
    const PersistenceTargetChoice& t = targets_[static_cast<std::size_t>(vendorTarget)];
    d.vendors = t.vendorNames();
    d.vendor = t.isKindOf(*g) ? Selection(t.vendorIndex(*g), static_cast<int>(d.vendors.size())) : 0;
  } else {
    d.vendor = -1;
  }
  for (int i = 0; i < 3; ++i) d.inheritanceMappings.emplace_back(OODBGenerator::GetInheritanceMappingName(i));
  d.inheritanceMapping = Selection(g->GetInheritanceMapping(), 3);
  for (int i = 0; i < 4; ++i) d.lockModes.emplace_back(OODBGenerator::GetOptimisticLockModeName(i));
  d.lockMode = Selection(g->GetOptimisticLockMode(), 4);
  for (int i = 0; i < 2; ++i) d.metaDataScopes.emplace_back(OODBGenerator::GetMetaDataScopeName(i));
  d.metaDataScope = Selection(g->GetMetaDataScope(), 2);

  d.lockColumn = ClipText(g->GetOptimisticLockColumn(), kLockColumnChars);
  d.databaseFileName = ClipText(g->GetDatabaseFileName(), kDatabaseFileChars);
  d.firstClassId = std::to_string(g->GetFirstClassId());
  return d;
}

std::string PersistenceOptionsModel::Check(const PersistenceOptionsData& data) const {
  if (!ReadWholeNumber(data.firstClassId, 0, 65535)) return NumberRangeMessage("Start of Class ID Range", 0, 65535);
  return std::string();
}

void PersistenceOptionsModel::Store(const PersistenceOptionsData& data) {
  diagram_.SetContainerLibrary(data.containerLibrary == 0 ? 0 : 1);

  if (data.target >= 0 && static_cast<std::size_t>(data.target) < targets_.size()) {
    const PersistenceTargetChoice& t = targets_[static_cast<std::size_t>(data.target)];
    OODBGenerator* current = diagram_.GetGenerator();
    if (!current || !t.isExactly(*current)) diagram_.SetGenerator(t.make());
    // The chosen flavour replaces the one held, on a new generator and on the one kept.
    if (t.setVendor && diagram_.GetGenerator())
      t.setVendor(*diagram_.GetGenerator(), data.vendor >= 0 ? data.vendor : 0);
  }
  OODBGenerator* g = diagram_.GetGenerator();
  if (!g) return;
  // A list without a selection keeps the generator's value (a scope of "Project" read from a
  // file is not listed).
  if (data.inheritanceMapping >= 0) g->SetInheritanceMapping(static_cast<uint8_t>(data.inheritanceMapping));
  if (data.metaDataScope >= 0) g->SetMetaDataScope(static_cast<uint8_t>(data.metaDataScope));
  g->SetJoinTableForOneToMany(data.joinTableForOneToMany);
  g->SetTwoJoinTablesForManyToMany(data.twoJoinTablesForManyToMany);
  if (data.lockMode >= 0) g->SetOptimisticLockMode(static_cast<uint8_t>(data.lockMode));
  g->SetOptimisticLockColumn(ClipText(data.lockColumn, kLockColumnChars));
  const std::string file = ClipText(data.databaseFileName, kDatabaseFileChars);
  g->SetDatabaseFileName(file.c_str());
  if (std::optional<long long> id = ReadWholeNumber(data.firstClassId, 0, 65535))
    g->SetFirstClassId(static_cast<uint16_t>(*id));
}

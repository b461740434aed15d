// The JDO generator and its vendor flavours: metadata files, relationship fields and the manifest.
#include "codegen/persist/JdoGenerators.h"

#include "codegen/persist/PackageMetaData.h"

#include <sstream>

#include "model/classmodel/CClass.h"
#include "model/classmodel/Data.h"
#include "model/classmodel/PersistenceDirectives.h"
#include "model/classmodel/CardinalityAnchor.h"
#include "model/classmodel/Relationship.h"
#include "model/project/Diagram.h"
#include "model/projectseams/ProjectState.h"
#include "model/util/FileUtil.h"
#include "model/util/ReportMessage.h"
#include "model/util/System.h"
#include "platform/MessageBox.h"
#include "platform/Profile.h"
#include "zeps/ClassRegistry.h"
#include "zeps/ObjInputStream.h"
#include "zeps/ObjOutputStream.h"

const char* const OODBGen_Jdo::kNoVendorMessage =
    "No JDO vendor is chosen for this diagram, so no JDO metadata can be written.\n"
    "Choose one under \"JDO Vendor\" in Persistence Options.";

namespace {

bool IsToOne(int cardinality) { return cardinality == 0 || cardinality == 2; }
bool IsToMany(int cardinality) { return cardinality == 1 || cardinality == 3; }

std::string Dotted(const std::string& package) {
  std::string p = package;
  for (char& c : p)
    if (c == '\\' || c == '/') c = '.';
  return p;
}

std::string Slashed(const std::string& package) {
  std::string p = package;
  for (char& c : p)
    if (c == '\\' || c == '.') c = '/';
  return p;
}

std::string Setting(const char* key, const char* def) {
  return GetPrivateProfileString(kJdoSection, key, def, 1000, kSettingsFile);
}

const CollectionType* Row(const CollectionType* table, uint16_t option) {
  if (table == nullptr) return nullptr;
  const unsigned index = option & 15;
  for (unsigned i = 0; i <= index; ++i)
    if (table[i].interfaceName == nullptr) return nullptr;
  return &table[index];
}

bool IsAbstract(const CClass& cls) { return cls.GetModifierKind() == kModifierAbstract; }

const char* StrategyName(int strategy) {
  switch (strategy) {
    case kJdoSuperclassTable:
      return "superclass-table";
    case kJdoNewTable:
      return "new-table";
    case kJdoSubclassTable:
      return "subclass-table";
    default:
      return "??";
  }
}

const char* VersionStrategyName(int lockMode) {
  switch (lockMode) {
    case 1:
      return "version-number";
    case 2:
      return "time-stamp";
    case 3:
      return "state-image";
    default:
      return "?unknown strategy?";
  }
}

bool HasDataMember(CClass& cls, const std::string& name) {
  if (DataArray* members = cls.GetDataMembers())
    for (Data* member : *members)
      if (member != nullptr && name == member->GetName()) return true;
  return false;
}

}  // namespace

// ---- JdoGen ------------------------------------------------------------------------------

int JdoGen::GetInheritanceStrategy(CClass& cls, const OODBGenerator& generator) {
  if (const int own = cls.GetInheritanceStrategy(); own != 0) return own;
  switch (generator.GetInheritanceMapping()) {
    case 1:
      return kJdoNewTable;
    case 2:
      return IsAbstract(cls) ? kJdoSubclassTable : kJdoNewTable;
    default:
      return cls.GetPersistentSuperclass() != nullptr ? kJdoSuperclassTable : kJdoNewTable;
  }
}

bool JdoGen::NeedsDiscriminator(CClass& cls, CClass*, const OODBGenerator& generator) {
  const int strategy = GetInheritanceStrategy(cls, generator);
  if (strategy == kJdoSuperclassTable) return true;
  if (strategy == kJdoSubclassTable) return false;
  if (generator.GetInheritanceMapping() == 0) return true;
  // A subclass that shares this table needs the value that tells the two apart.
  for (CClass* sub : cls.GetSubclasses())
    if (GetInheritanceStrategy(*sub, generator) == kJdoSuperclassTable) return true;
  return false;
}

void JdoGen::WriteDatastoreIdentity(std::ostream& out, CClass& cls, OODBGen_Jdo&) {
  // Asking must not add empty directives to the model.
  PersistenceDirectives* directives = cls.HasPersistenceDirectives() ? cls.GetPersistenceDirectives() : nullptr;
  if (directives != nullptr && !directives->GetThirdText().empty())
    out << "        <datastore-identity column=\"" << XmlEscape(directives->GetThirdText()) << "\" />\n";
}

void JdoGen::WriteInheritanceAndVersion(std::ostream& out, CClass& cls, CClass* base, OODBGen_Jdo& generator) {
  WriteInheritance(out, cls, base, generator);
  if (cls.GetPersistentSuperclass() == nullptr) WriteVersion(out, generator);
}

std::string JdoGen::GetVendorNameByIndex(int index) {
  static const char* const names[kVendorCount] = {"Generic JDO 2 Compliant Vendor", "Data Nucleus (JDO 2.x)",
                                                  "Generic JDO 1 Compliant Vendor", "Kodo 3.x (JDO 1)",
                                                  "Versant Open Access 4.x (JDO1)"};
  return index >= 0 && index < kVendorCount ? names[index] : "unknown JDO implementation";
}

std::unique_ptr<JdoGen> JdoGen::CreateVendor(int index) {
  switch (index) {
    case 0:
      return std::make_unique<Jdo2Gen>();
    case 1:
      return std::make_unique<JpoxJdoGen>();
    case 2:
      return std::make_unique<Jdo1Gen>();
    case 3:
      return std::make_unique<Kodo3xGen>();
    case 4:
      return std::make_unique<VoaJdoGen>();
    default:
      return nullptr;
  }
}

// ---- The flavours ------------------------------------------------------------------------

void Jdo2Gen::WriteInheritance(std::ostream& out, CClass& cls, CClass* base, OODBGen_Jdo& generator) {
  const int strategy = GetInheritanceStrategy(cls, generator);
  out << "        <inheritance strategy=\"" << StrategyName(strategy) << "\">\n";
  if (NeedsDiscriminator(cls, base, generator)) {
    out << "            <discriminator";
    if (strategy == kJdoNewTable) out << " strategy=\"value-map\" indexed=\"true\"";
    out << " value=\"" << cls.GetClassNumber() << "\">\n";
    if (strategy == kJdoNewTable) out << "                <column name=\"classid\" jdbc-type=\"INTEGER\" />\n";
    out << "            </discriminator>\n";
  }
  out << "        </inheritance>\n";
}

void Jdo2Gen::WriteVersion(std::ostream& out, OODBGen_Jdo& generator) {
  const int mode = generator.GetOptimisticLockMode();
  if (mode == 0) return;
  out << "        <version strategy=\"" << VersionStrategyName(mode) << "\" column=\""
      << XmlEscape(generator.GetOptimisticLockColumn()) << "\" />\n";
}

void Kodo3xGen::WriteInheritance(std::ostream& out, CClass& cls, CClass*, OODBGen_Jdo& generator) {
  const int strategy = GetInheritanceStrategy(cls, generator);
  if (strategy == kJdoSuperclassTable || strategy == kJdoNewTable)
    out << "            <extension vendor-name=\"kodo\" key=\"jdbc-class-ind-value\" value=\"" << cls.GetClassNumber()
        << "\" />\n";
  else if (strategy != kJdoSubclassTable)
    out << "??";
}

void Kodo3xGen::WriteVersion(std::ostream& out, OODBGen_Jdo& generator) {
  const int mode = generator.GetOptimisticLockMode();
  if (mode == 0) return;
  out << "        <extension vendor-name=\"kodo\" key=\"jdbc-version-ind\" value=\"" << VersionStrategyName(mode)
      << "\"> \n";
  out << "            <extension vendor-name=\"kodo\" key=\"column\" value=\""
      << XmlEscape(generator.GetOptimisticLockColumn()) << "\" />\n";
  out << "        </extension>\n";
}

void VoaJdoGen::WriteInheritance(std::ostream& out, CClass& cls, CClass* base, OODBGen_Jdo& generator) {
  const int strategy = GetInheritanceStrategy(cls, generator);
  if (strategy == kJdoSubclassTable) {
    out << "            <extension vendor-name=\"versant\" key=\"jdbc-inheritance\" value=\"horizontal\" />\n";
    return;
  }
  if (strategy != kJdoNewTable && strategy != kJdoSuperclassTable) {
    out << "??";
    return;
  }
  if (strategy == kJdoNewTable)
    out << "            <extension vendor-name=\"versant\" key=\"jdbc-inheritance\" value=\"vertical\" />\n";
  out << "            <extension vendor-name=\"versant\" key=\"jdbc-class-id\" value=\"";
  if (NeedsDiscriminator(cls, base, generator))
    out << cls.GetClassNumber();
  else
    out << "{no}";
  out << "\" />\n";
}

// ---- OODBGen_Jdo -------------------------------------------------------------------------

OODBGen_Jdo::OODBGen_Jdo() : vendor_(std::make_unique<VoaJdoGen>()) {}

OODBGen_Jdo::~OODBGen_Jdo() = default;

void OODBGen_Jdo::Write(ObjOutputStream& out) {
  OODBGenerator::Write(out);
  out.WriteObject(vendor_.get());
}

Pobject* OODBGen_Jdo::Read(ObjInputStream& in) {
  OODBGenerator::Read(in);
  if (in.GetVersion(-1) < 547)
    vendor_ = std::make_unique<VoaJdoGen>();
  else
    vendor_.reset(in.ReadOwnedObjectAs<JdoGen>());
  return this;
}

std::string OODBGen_Jdo::GetMappingAspectName(int aspect) const {
  switch (aspect) {
    case 0:
      return "field";
    case 1:
      return "column";
    case 2:
      return "class";
    case 3:
      return std::string();
    default:
      return "Unknown mapping aspect";
  }
}

void OODBGen_Jdo::SetJdoVendor(std::unique_ptr<JdoGen> vendor) { vendor_ = std::move(vendor); }

int OODBGen_Jdo::GetInheritanceStrategy(CClass& cls) {
  // Every flavour decides alike; without one the common rule still answers.
  if (vendor_) return vendor_->GetInheritanceStrategy(cls, *this);
  Jdo2Gen common;
  return common.GetInheritanceStrategy(cls, *this);
}

bool OODBGen_Jdo::CheckVendor() {
  if (vendor_) return true;
  ReportMessage(kLevelError, kNoVendorMessage);
  return false;
}

void OODBGen_Jdo::WriteMappingFileHeader(std::ostream& out, const std::string& package) {
  int major = 2, minor = 2;
  if (vendor_) vendor_->GetSchemaVersion(major, minor);
  const std::string ns = XmlEscape(Setting("Namespace", kDefaultJdoNamespace));
  out << "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n";
  out << "<jdo xmlns=\"" << ns << "\"\n";
  out << "    xmlns:xsi=\"" << XmlEscape(Setting("SchemaInstance", kDefaultSchemaInstance)) << "\"\n";
  out << "    xsi:schemaLocation=\"" << ns << " " << ns << "_" << major << "_" << minor << ".xsd\">\n";
  out << "\n<!--\n";
  // A comment must not hold "--": the address is the user's setting.
  std::string page = Setting("ProductPage", kDefaultProductPage);
  for (std::size_t at; (at = page.find("--")) != std::string::npos;) page.replace(at, 2, "-");
  out << "      This file was generated by Tessary (TM) from " << page << "\n";
  out << "      Do not edit this file directly. Tessary will regenerate this file when changes are made to the "
         "design.\n";
  out << "-->\n\n";
  // Classes in no package belong to JDO's unnamed package: the element is always there, so that
  // the footer's closing tag always has its start.
  out << "<package name=\"" << XmlEscape(Dotted(package)) << "\">\n\n";
}

void OODBGen_Jdo::WriteMappingFileFooter(std::ostream& out) { out << "</package>\n</jdo>\n"; }

void OODBGen_Jdo::WriteClassMapping(CClass& cls, std::ostream& out) {
  CClass* base = cls.GetPersistentSuperclass();
  PersistenceDirectives* directives = cls.HasPersistenceDirectives() ? cls.GetPersistenceDirectives() : nullptr;
  const bool persistent = cls.IsPersistent();
  out << "    <class name=\"" << XmlEscape(cls.GetNameText()) << "\" detachable=\"true\"";
  if (!persistent) {
    out << " persistence-modifier=\"persistence-aware\"";
  } else {
    out << " persistence-modifier=\"persistence-capable\"";
    if (vendor_ && vendor_->UsesPersistenceCapableSuperclass() && base != nullptr) {
      const std::string package = Dotted(base->GetPackage());
      out << " persistence-capable-superclass=\"" << XmlEscape(package.empty() ? std::string() : package + ".")
          << XmlEscape(base->GetNameText()) << "\"";
    }
    if (directives != nullptr && !directives->GetFirstText().empty()) out << " " << directives->GetFirstText() << "\n";
  }
  out << ">\n";
  if (persistent) {
    if (vendor_) {
      if (base == nullptr) vendor_->WriteDatastoreIdentity(out, cls, *this);
      vendor_->WriteInheritanceAndVersion(out, cls, base, *this);
    }
    if (DataArray* members = cls.GetDataMembers())
      for (std::size_t i = 0; i < members->size(); ++i)
        if (Data* member = (*members)[i]) WriteDataMemberCode(out, *member, kCodeStreamOutOrMapping);
    // A copy: expanding must not depend on the attached list staying put.
    std::vector<Icon*> attached = cls.GetAttachedIcons();
    for (Icon* icon : attached)
      if (auto* association = dynamic_cast<AssociationChain*>(icon))
        association->WriteReferenceCode(out, &cls, kCodeStreamOutOrMapping, true);
  }
  out << "\n";
  if (persistent && directives != nullptr && !directives->GetSecondText().empty())
    out << directives->GetSecondText() << "\n";
  out << "    </class>\n\n";
}

void OODBGen_Jdo::WriteDataMemberCode(std::ostream& out, Data& member, int section) {
  if (section != kCodeStreamOutOrMapping || !IsMappedMember(member)) return;
  PersistenceDirectives* directives = member.HasPersistenceDirectives() ? member.GetPersistenceDirectives() : nullptr;
  const std::string first = directives != nullptr ? directives->GetFirstText() : std::string();
  const std::string second = directives != nullptr ? directives->GetSecondText() : std::string();
  const std::string third = directives != nullptr ? directives->GetThirdText() : std::string();
  out << "        <field name=\"" << XmlEscape(member.GetName()) << "\"";
  if (!first.empty()) out << " " << first;
  out << ">\n";
  CClass* owner = member.GetOwnerClass();
  const bool nullable = owner != nullptr && GetInheritanceStrategy(*owner) == kJdoSuperclassTable;
  const bool column = !second.empty() || !third.empty();
  if (nullable || column) {
    out << "                <column";
    if (!third.empty()) out << " name=\"" << XmlEscape(third) << "\"";
    if (column) out << " " << second;
    if (nullable) out << " allows-null=\"true\"";
    out << "/>\n";
  }
  out << "        </field>\n";
}

std::string OODBGen_Jdo::WriteRelationshipMapping(CardinalityAnchor& end, int cardinality, uint16_t option,
                                                  int navigability) {
  PersistenceDirectives* directives = end.HasPersistenceDirectives() ? end.GetPersistenceDirectives() : nullptr;
  const std::string first = directives != nullptr ? directives->GetFirstText() : std::string();
  const std::string second = directives != nullptr ? directives->GetSecondText() : std::string();
  std::string code;
  if (IsToOne(cardinality)) {
    code += "    <field name=\"%r\" persistence-modifier=\"persistent\"";
    if (navigability == kNavContains) code += " dependent=\"true\"";
    if (!first.empty()) code += " " + first;
    code += ">\n";
    if (!second.empty()) code += std::string(12, ' ') + second + "\n";
    code += "        </field>\n";
    return code;
  }
  if (!IsToMany(cardinality)) return code;
  const CollectionType* row = Row(GetCollectionTypes(), option);
  if (row == nullptr) return code;
  AssociationChain* association = end.GetAssociation();
  // The class that holds the member (the other end's class) and the one its elements are.
  CClass* holder = association != nullptr ? association->GetClassAt(&end, false) : nullptr;
  CClass* element = end.GetConnectedClass();
  OODBGenerator* holderGenerator = holder != nullptr ? GetItemGenerator(*holder) : nullptr;
  if (holderGenerator == nullptr) holderGenerator = this;
  CardinalityAnchor* other = end.GetOtherAnchor();
  const bool otherMany = other != nullptr && other->IsMany();
  const bool bidirectional = end.IsBidirectional();
  const bool join = otherMany || holderGenerator->UsesJoinTableForOneToMany();
  bool owner = true;
  if (bidirectional && otherMany && end.GetEnd() != 0) owner = holderGenerator->UsesTwoJoinTablesForManyToMany();
  code += "    <field name=\"%r\" persistence-modifier=\"persistent\"";
  if (bidirectional && (!otherMany || !owner)) code += "  mapped-by=\"%R\"";
  if (join && owner) code += " table=\"%C_%r\"";
  if (!first.empty()) code += " " + first;
  code += ">\n";
  if (row->keyType == nullptr)
    code += "            <collection element-type=\"%p%c\"";
  else
    code += "            <map key-type=\"" + std::string(row->keyType) + "\" value-type=\"%p%c\"";
  if (navigability == kNavContains) code += " dependent-element=\"true\"";
  code += "/>\n";
  if (join && owner) {
    code += "            <join />\n";
  } else if (row->keyType != nullptr) {
    code += "            <key mapped-by=\"%rKey\" />\n";
    const std::string key = end.GetRoleName() + "Key";
    if (element != nullptr && !HasDataMember(*element, key)) {
      const std::string holderName = holder != nullptr ? holder->GetNameText() : std::string();
      const std::string& elementName = element->GetNameText();
      ShowMessageBox("You have established a relationship, implemented via a 'Map' container type, from '" +
                         holderName + "' to '" + elementName +
                         "' and you are not using a joining table.\nWhen not using a joining table maps require an "
                         "explicit key attribute in the class that defines the objects to be stored in the map.\n\n"
                         "For this relationship to work normally you will need to add an attribute, called '" +
                         key + "', to the '" + elementName +
                         "' class to hold the key. The attribute's type should match the key type that you selected "
                         "for the map in the 'Code Generation' section of the relationship form.",
                     "Please add key attribute", MbIcon::Exclamation);
    }
  }
  if (!second.empty()) code += std::string(12, ' ') + second + "\n";
  code += "        </field>";
  return code;
}

std::string OODBGen_Jdo::MappingFileText(CClass& cls) {
  std::ostringstream out;
  WriteMappingFileHeader(out, cls.GetPackage());
  WriteClassMapping(cls, out);
  WriteMappingFileFooter(out);
  return out.str();
}

bool OODBGen_Jdo::WriteMappingFileChecked(CClass& cls) {
  if (!CheckVendor()) return false;
  return WriteSucceeded(WriteGeneratedFile(GetMappingFileName(cls), MappingFileText(cls)));
}

bool OODBGen_Jdo::WritePackageFile(CClass& cls) {
  if (!CheckVendor()) return false;
  // The package file is written when the outermost batch ends: at once when this is the only
  // one, else once for all the classes a run over many classes registers.
  PackageMetaDataGenerator batch;
  PackageMetaDataGenerator::RegisterPackage(cls.GetPackage());
  return true;
}

std::string OODBGen_Jdo::GetMetaDataFileName(CClass& cls) {
  return metaDataScope_ == 0 ? GetMappingFileName(cls) : GetPackageMappingFileName(cls.GetPackage());
}

void OODBGen_Jdo::GenerateClassPersistence(std::ostream&, CClass& cls) {
  if (!cls.IsPersistent()) return;
  if (metaDataScope_ == 0)
    WriteMappingFile(cls);
  else
    WritePackageFile(cls);
}

void OODBGen_Jdo::GenerateManifest(const std::vector<Icon*>& icons, std::string& message) {
  GenerateManifestFor(icons, manifestDiagramFile_, message);
}

bool OODBGen_Jdo::GenerateManifestFor(const std::vector<Icon*>& icons, const std::string& diagramFileName,
                                      std::string& message) {
  const std::size_t dot = diagramFileName.rfind('.');
  const std::string name =
      (dot == std::string::npos ? std::string() : diagramFileName.substr(0, dot + 1)) + "jdo_manifest.xml";
  std::string text;
  for (Icon* icon : icons) {
    auto* cls = dynamic_cast<CClass*>(icon);
    // An interface gets no metadata: the Java writer maps classes only.
    if (cls == nullptr || !cls->IsPersistent() || !cls->IsCodeManaged() || cls->IsInterface()) continue;
    const std::string package = Slashed(cls->GetPackage());
    text += "        <mapping resource=\"" + XmlEscape(package.empty() ? std::string() : package + "/") +
            XmlEscape(cls->GetNameText()) + ".jdo\"/>\n";
  }
  // The message tells what happened: no separate report.
  if (!WriteSucceeded(WriteGeneratedFile(name, text, true))) {
    message = "The manifest file '" + name + "' could not be written.";
    return false;
  }
  message = "The manifest file '" + name +
            "' has just been generated.\n\nThis XML file contains a reference to the mapping file for each "
            "persistent class in this project.\n\nYou can open this file and then copy and paste its contents "
            "into JDO.";
  return true;
}

void RegisterJdoGenerators() {
  RegisterPersistentClass(OODBGen_Jdo::kClassId, &MakePersistent<OODBGen_Jdo>);
  RegisterPersistentClass(Jdo2Gen::kClassId, &MakePersistent<Jdo2Gen>);
  RegisterPersistentClass(JpoxJdoGen::kClassId, &MakePersistent<JpoxJdoGen>);
  RegisterPersistentClass(Jdo1Gen::kClassId, &MakePersistent<Jdo1Gen>);
  RegisterPersistentClass(Kodo3xGen::kClassId, &MakePersistent<Kodo3xGen>);
  RegisterPersistentClass(VoaJdoGen::kClassId, &MakePersistent<VoaJdoGen>);
}

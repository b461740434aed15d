// OODBGenerator: the generator record, read by the diagram file's format version.
#include "model/project/OODBGenerator.h"

#include "model/classmodel/CClass.h"
#include "model/classmodel/CardinalityAnchor.h"
#include "model/classmodel/PersistenceDirectives.h"
#include "model/classmodel/Relationship.h"
#include "model/project/Diagram.h"
#include "model/seams/ModelServices.h"
#include "model/util/Environment.h"
#include "model/util/System.h"
#include "model/util/TextUtil.h"
#include "platform/Profile.h"
#include "zeps/ObjInputStream.h"
#include "zeps/ObjOutputStream.h"

namespace {
// The longest template read from the settings file.
constexpr std::size_t kReferenceTemplateSize = 2000;
}  // namespace

OODBGenerator::OODBGenerator() = default;

OODBGenerator::OODBGenerator(ObjInputStream*) : optimisticLockColumn_() {}

OODBGenerator::~OODBGenerator() = default;

void OODBGenerator::StoreDatabaseFileName(const std::string& name) {
  databaseFileName_ = CutToBytes(name, kDatabaseFileNameSize - 1);
}

void OODBGenerator::Write(ObjOutputStream& out) {
  out.WriteString(databaseFileName_);
  out << static_cast<int16_t>(firstClassId_);
  out << reserved1_ << reserved2_;
  out << static_cast<char>(inheritanceMapping_) << static_cast<char>(metaDataScope_);
  out << joinTableForOneToMany_ << twoJoinTablesForManyToMany_;
  out << static_cast<char>(optimisticLockMode_);
  out.WriteString(optimisticLockColumn_);
  out.WriteObject(directives_.get());
}

Pobject* OODBGenerator::Read(ObjInputStream& in) {
  const int16_t v = in.GetVersion(-1);
  databaseFileName_ = in.ReadStringMax(kDatabaseFileNameSize);
  int16_t first = 0;
  in >> first;
  firstClassId_ = static_cast<uint16_t>(first);
  reserved1_ = reserved2_ = 0;
  inheritanceMapping_ = 0;
  if (v >= 533) {
    in >> reserved1_ >> reserved2_;
    if (v >= 548) {
      char mapping = 0;
      in >> mapping;
      inheritanceMapping_ = static_cast<uint8_t>(mapping);
      // Files of 548 counted the mappings from one.
      if (v < 549 && inheritanceMapping_ != 0) --inheritanceMapping_;
    }
  }
  metaDataScope_ = 0;
  if (v >= 550) {
    char scope = 0;
    in >> scope;
    metaDataScope_ = static_cast<uint8_t>(scope);
  }
  joinTableForOneToMany_ = twoJoinTablesForManyToMany_ = false;
  if (v >= 551) in >> joinTableForOneToMany_ >> twoJoinTablesForManyToMany_;
  optimisticLockMode_ = 1;
  optimisticLockColumn_ = "VERSION";
  if (v >= 553) {
    char mode = 0;
    in >> mode;
    optimisticLockMode_ = static_cast<uint8_t>(mode);
    optimisticLockColumn_ = in.ReadString();
  }
  directives_ = v >= 533 ? ReadClaimedDirectives(in) : nullptr;
  return this;
}

OODBGenerator* OODBGenerator::GetItemGenerator(CClass& cls) {
  ClassDiagram* diagram = dynamic_cast<ClassDiagram*>(cls.GetOwnerObject());
  return diagram != nullptr ? diagram->GetGenerator() : nullptr;
}

std::string OODBGenerator::GetFileExtension(CClass& cls) { return cls.GetHeaderExtension(); }

std::string OODBGenerator::GetMappingAspectName(int aspect) const {
  return aspect == 0 || aspect == 2 ? "unknown" : "Unknown mapping aspect";
}

const char* OODBGenerator::GetOptimisticLockModeName(int mode) {
  static const char* const names[] = {"No optimistic locking", "Version number", "Time stamp", "Compare column values"};
  return mode >= 0 && mode < 4 ? names[mode] : "";
}

const char* OODBGenerator::GetMetaDataScopeName(int scope) {
  static const char* const names[] = {"Class", "Package", "Project"};
  return scope >= 0 && scope < 3 ? names[scope] : "";
}

const char* OODBGenerator::GetInheritanceMappingName(int mapping) {
  static const char* const names[] = {"Flat - 'table per class hierarchy'", "Vertical - 'table per class'",
                                      "Horizontal - 'table per concrete class'"};
  return mapping >= 0 && mapping < 3 ? names[mapping] : "";
}

const CollectionType* OODBGenerator::JavaCollectionTypes() {
  static const CollectionType table[] = {
      {"Set", "HashSet", "java.util", nullptr},
      {"Map", "HashMap", "java.util", "java.lang.String"},
      {"List", "ArrayList", "java.util", nullptr},
      {"SortedSet", "TreeSet", "java.util", nullptr},
      {"SortedMap", "TreeMap", "java.util", "java.lang.String"},
      {"Map", "HashMap", "java.util", "java.lang.Integer"},
      {"SortedMap", "TreeMap", "java.util", "java.lang.Integer"},
      {nullptr, nullptr, nullptr, nullptr},
  };
  return table;
}

namespace {
// The custom template of that number for an end of the cardinality; none for "-", a value
// without a comma or a cardinality outside 0 to 3.
std::optional<std::string> CustomTemplate(int cardinality, unsigned templateNumber) {
  if (cardinality < 0 || cardinality > 3) return std::nullopt;
  const char* settingsSection =
      cardinality == 0 || cardinality == 2 ? kCustomCodeGenRef1Section : kCustomCodeGenRefMSection;
  const std::string value = GetPrivateProfileString(settingsSection, std::to_string(templateNumber), "-",
                                                    kReferenceTemplateSize, kSettingsFile);
  if (value == "-") return std::nullopt;
  const std::size_t comma = value.find(',');
  if (comma == std::string::npos) return std::nullopt;
  // Before the comma stands the name the dialogs show; the template is everything behind it.
  return value.substr(comma + 1);
}

// The java.util container that one of the templates the program writes into the settings file
// declares (nothing for any other template: what a template of the user's own names is the
// user's to import).
const char* BuiltInContainer(const std::string& code) {
  static const char* const containers[] = {"Vector", "Hashtable", "TreeSet"};
  for (const char* name : containers)
    if (code == std::string(name) + " %r%s") return name;
  return nullptr;
}
}  // namespace

std::optional<std::string> OODBGenerator::GetReferenceCode(int section, CardinalityAnchor& end, int cardinality,
                                                           uint16_t option, int navigability) {
  const unsigned templateNumber = option & 0x7F;
  if (templateNumber == 0 && section != kCodeImportLines) return std::nullopt;
  if (section == kCodeImportLines) {
    if (navigability == 0) return std::nullopt;
    std::string code = "%i";
    // The member is declared with a java.util container that needs its import too.
    if (templateNumber != 0)
      if (std::optional<std::string> member = CustomTemplate(cardinality, templateNumber))
        if (const char* container = BuiltInContainer(*member))
          code += std::string("\nimport java.util.") + container + ";";
    return code;
  }
  if (section != kCodeMemberDeclaration) return std::string();
  // An end the other class does not navigate to has no role to declare a member by.
  if (navigability == 0) return std::nullopt;
  std::optional<std::string> code = CustomTemplate(cardinality, templateNumber);
  if (code && !end.IsPersistent()) *code = "transient " + *code;
  return code;
}

std::optional<std::string> OODBGenerator::GetJavaReferenceCode(int section, CardinalityAnchor& end, int cardinality,
                                                               uint16_t option, int navigability) {
  if (!HasCppReferenceCode()) return GetReferenceCode(section, end, cardinality, option, navigability);
  // The option word stays as stored: the C++ side still reads the built-in choice from it.
  if ((option & 0x80) == 0) return OODBGenerator::GetReferenceCode(section, end, cardinality, option, navigability);
  if (section == kCodeImportLines)
    return navigability == 0 ? std::nullopt : std::optional<std::string>("%i");
  if (section != kCodeMemberDeclaration) return GetReferenceCode(section, end, cardinality, option, navigability);
  // An end the other class does not navigate to has no role name to declare a member by.
  if (navigability == 0 || cardinality < 0 || cardinality > 3) return std::nullopt;
  std::string code = cardinality == 1 || cardinality == 3 ? "%c[] %r%s" : "%c %r%s";
  if (!end.IsPersistent()) code = "transient " + code;
  return code;
}

void OODBGenerator::WriteRelationshipMappingFor(std::ostream& out, CardinalityAnchor& end) {
  AssociationChain* association = end.GetAssociation();
  if (association == nullptr) return;
  std::optional<std::string> code = end.GetReferenceCode(kCodeStreamOutOrMapping);
  if (!code) return;
  // As in the mapping file: the member lies in the class at the other end and refers to this one,
  // names escaped where the file is XML.
  association->ExpandReferenceCode(out, code->c_str(), association->GetClassAt(&end, false),
                                   association->GetClassAt(&end, true), &end, HasMappingFiles());
}

DialogResult OODBGenerator::EditReferenceOptions(wxWindow* parent, CardinalityAnchor& end, int cardinality,
                                                 ReferenceOptions& options) {
  const int dialogId = GetReferenceOptionsDialogId();
  if (dialogId == 0) return DialogResult::Cancel;
  return RunReferenceOptionsDialog(ReferenceDialogKindFor(dialogId), parent, end, cardinality, options);
}

DialogResult OODBGenerator::RunReferenceOptionsDialog(ReferenceDialogKind kind, wxWindow* parent,
                                                      CardinalityAnchor& end, int cardinality,
                                                      ReferenceOptions& options) {
  ReferenceOptionsEditor* editor = GetModelServices().referenceOptions;
  if (editor == nullptr) return DialogResult::Cancel;
  ReferenceOptions edited = options;
  const DialogResult result = editor->EditReferenceOptions(parent, kind, *this, end, cardinality, edited);
  if (result == DialogResult::Ok) options = edited;
  return result;
}

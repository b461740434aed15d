// The Java persistence generators: managed relationship members and Hibernate 3 mapping files.
#include "codegen/persist/PersistenceGenerators.h"

#include "codegen/persist/CppPersistTargets.h"
#include "codegen/persist/JdoGenerators.h"

#include <cctype>
#include <sstream>

#include "model/seams/ModelServices.h"
#include "model/classmodel/CClass.h"
#include "model/classmodel/ClassModelHooks.h"
#include "model/classmodel/Data.h"
#include "model/classmodel/Function.h"
#include "model/classmodel/PersistenceDirectives.h"
#include "model/classmodel/CardinalityAnchor.h"
#include "model/classmodel/Relationship.h"
#include "model/project/ModelRepository.h"
#include "model/projectseams/ProjectSeams.h"
#include "model/util/FileUtil.h"
#include "model/util/System.h"
#include "platform/Profile.h"
#include "zeps/ClassRegistry.h"

namespace {

bool IsToOne(int cardinality) { return cardinality == 0 || cardinality == 2; }
bool IsToMany(int cardinality) { return cardinality == 1 || cardinality == 3; }

std::string Replaced(const std::string& package, char with) {
  std::string p = package;
  for (char& c : p)
    if (c == '\\' || c == '/' || c == '.') c = with;
  return p;
}

// The row of the container table an option selects, or null when the table has no such row.
const CollectionType* Row(const CollectionType* table, uint16_t option) {
  if (table == nullptr) return nullptr;
  const unsigned index = option & 15;
  for (unsigned i = 0; i <= index; ++i)
    if (table[i].interfaceName == nullptr) return nullptr;
  return &table[index];
}

// The to-one member with its access methods.
std::string ToOneMember(CardinalityAnchor& end) {
  std::string code = end.IsPersistent() ? "" : "transient ";
  code += "%c %r;";
  if (end.GetGenerateGetter() || end.GetGenerateSetter())
    code += "\n%t// Generated access methods for relationship: %r";
  if (end.GetGenerateGetter()) code += "\n%tpublic %c get%u() { return %r; }";
  if (end.GetGenerateSetter()) code += "\n%tpublic void set%u(%c %r) { this.%r = %r; }";
  return code;
}

// The member id of a root class: the class's own identifier, mapped by the id element.
bool IsOwnIdentifier(const Data& member) {
  const CClass* owner = member.GetOwnerClass();
  return std::string(member.GetName()) == "id" && owner != nullptr && owner->GetPersistentSuperclass() == nullptr;
}

// True when the class declares its own identifier: a member id, or the accessors getId or setId
// written by hand. type is then the identifier's type when the class tells it (the member's,
// else getId's result), else empty.
bool DeclaresOwnIdentifier(const CClass& cls, std::string& type) {
  type.clear();
  bool declared = false;
  if (FunctionArray* methods = cls.GetMethods())
    for (Function* method : *methods) {
      const std::string name = method != nullptr ? method->GetName() : "";
      if (name == "getId") type = method->GetType();
      declared = declared || name == "getId" || name == "setId";
    }
  if (DataArray* members = cls.GetDataMembers())
    for (Data* member : *members)
      if (member != nullptr && std::string(member->GetName()) == "id") {
        type = member->GetType();
        declared = true;
      }
  return declared;
}

// Hibernate's native generator makes whole numbers; any other identifier the application assigns.
bool IsGeneratedIdentifierType(std::string type) {
  type.erase(0, type.find_first_not_of(" \t"));
  type.erase(type.find_last_not_of(" \t") + 1);
  if (type.rfind("java.lang.", 0) == 0) type.erase(0, 10);
  for (const char* whole : {"long", "int", "short", "Long", "Integer", "Short"})
    if (type == whole) return true;
  return false;
}

std::string Setting(const char* key, const char* def) {
  return GetPrivateProfileString(kHibernateSection, key, def, 1000, kSettingsFile);
}

}  // namespace

// ---- MgdRelationGen ------------------------------------------------------------------------

std::optional<std::string> MgdRelationGen::ToManyMember(CardinalityAnchor& end, uint16_t option) {
  const CollectionType* row = Row(GetCollectionTypes(), option);
  if (row == nullptr) return std::string();
  const std::string iface = row->interfaceName;
  const std::string generic = row->keyType ? "<" + std::string(row->keyType) + ",%c>" : std::string("<%c>");
  std::string code = iface + generic + " %r = new " + row->implementationName + generic + "();";
  if (end.GetGenerateGetter() || end.GetGenerateSetter() || end.GetGenerateAddTo() || end.GetGenerateRemoveFrom())
    code += "\n%t// Generated access methods for relationship: %r";
  if (end.GetGenerateGetter()) code += "\n%tpublic " + iface + generic + " get%u() { return %r; }";
  if (end.GetGenerateSetter()) code += "\n%tpublic void set%u(" + iface + generic + " %r) { this.%r = %r; }";
  if (end.GetGenerateAddTo()) {
    if (row->keyType)
      code += "\n%tpublic void addTo%u(" + std::string(row->keyType) + " key, %c element) { %r.put(key, element); }";
    else
      code += "\n%tpublic void addTo%u(%c element) { %r.add(element); }";
  }
  if (end.GetGenerateRemoveFrom()) {
    if (row->keyType)
      code += "\n%tpublic void removeFrom%u(" + std::string(row->keyType) + "  key) { %r.remove(key); }";
    else
      code += "\n%tpublic void removeFrom%u(%c element) { %r.remove(element); }";
  }
  return code;
}

std::string MgdRelationGen::ContainerImports(CardinalityAnchor& end, uint16_t option) {
  const CollectionType* row = Row(GetCollectionTypes(), option);
  if (row == nullptr || !end.HasReferenceOption()) return std::string();
  const std::string package = row->packageName;
  return "\nimport " + package + "." + row->interfaceName + ";\n" + "\nimport " + package + "." +
         row->implementationName + ";\n";
}

// ---- GuiMgdRelationGen ---------------------------------------------------------------------

std::optional<std::string> GuiMgdRelationGen::GetReferenceCode(int section, CardinalityAnchor& end, int cardinality,
                                                               uint16_t option, int navigability) {
  if ((option & 0x80) == 0) return OODBGenerator::GetReferenceCode(section, end, cardinality, option, navigability);
  CClass* referred = end.GetConnectedClass();
  const bool bound = referred != nullptr && referred->IsPersistent();
  if (section == kCodeMemberDeclaration) {
    if (navigability == 0) return std::nullopt;
    if (IsToMany(cardinality)) return ToManyMember(end, option);
    if (!IsToOne(cardinality)) return std::string();
    if (!bound) return ToOneMember(end);
    auto* project = dynamic_cast<ModelRepository*>(GetProjectController().GetCurrentProject());
    const std::string binding = project != nullptr ? project->GetBindingClassName() : std::string();
    std::string code = end.IsPersistent() ? "" : "transient ";
    code += binding + "<%c> %rModel;";
    if (end.GetGenerateGetter() || end.GetGenerateSetter())
      code += "\n%t// Generated access methods for relationship: %r";
    if (end.GetGenerateGetter()) code += "\n%tpublic %c get%u() { return %rModel.getObject(); }";
    if (end.GetGenerateSetter()) code += "\n%tpublic void set%u(%c %r) { %rModel.setObject(%r); }";
    return code;
  }
  if (section == kCodeImportLines) {
    if (navigability == 0 || cardinality > 3) return std::nullopt;
    std::string code = IsToMany(cardinality) ? ContainerImports(end, option) : std::string();
    code += "%i";
    if (bound) code += "\n%I";
    return code;
  }
  return std::string();
}

// ---- OODBGen_Orm ---------------------------------------------------------------------------

bool OODBGen_Orm::IsMappedMember(const Data& member) { return member.IsPersistent() && !member.IsStatic(); }

std::string OODBGen_Orm::GetMappingFileName(CClass& cls) {
  return GetClassModelContext().MakeClassFilePath(cls.GetPackage(), cls.GetNameText(), GetFileExtension(cls));
}

std::string OODBGen_Orm::GetPackageMappingFileName(const std::string& package) {
  return GetClassModelContext().MakeClassFilePath(package, "package", GetMappingFileExtension());
}

std::optional<std::string> OODBGen_Orm::GetReferenceCode(int section, CardinalityAnchor& end, int cardinality,
                                                         uint16_t option, int navigability) {
  if ((option & 0x80) == 0) return OODBGenerator::GetReferenceCode(section, end, cardinality, option, navigability);
  if (section == kCodeStreamOutOrMapping) return WriteRelationshipMapping(end, cardinality, option, navigability);
  if (section == kCodeMemberDeclaration) {
    if (navigability == 0) return std::nullopt;
    if (IsToOne(cardinality)) return ToOneMember(end);
    if (IsToMany(cardinality)) return ToManyMember(end, option);
    return std::string();
  }
  if (section == kCodeImportLines) {
    if (navigability == 0 || cardinality > 3) return std::nullopt;
    std::string code = IsToMany(cardinality) ? ContainerImports(end, option) : std::string();
    return code + "%i";
  }
  return std::string();
}

// ---- OODBGen_POET --------------------------------------------------------------------------

std::string OODBGen_POET::GetMappingAspectName(int aspect) const {
  switch (aspect) {
    case 0:
      return "property";
    case 1:
    case 3:
      return std::string();
    case 2:
      return "class";
    default:
      return "Unknown mapping aspect";
  }
}

std::string OODBGen_POET::WriteRelationshipMapping(CardinalityAnchor& end, int cardinality, uint16_t option,
                                                   int navigability) {
  const bool bidirectional = end.IsBidirectional();
  CardinalityAnchor* other = end.GetOtherAnchor();
  const bool otherMany = other != nullptr && other->IsMany();
  const bool sourceEnd = end.GetEnd() == 0;
  const std::string indent(8, ' ');
  std::string code;
  if (IsToOne(cardinality)) {
    const bool join = cardinality == 0 && !bidirectional;
    if (join) {
      code += "    <join table=\"%C_%r\" optional=\"true\">\n";
      code += "            <key column=\"%rId\" unique=\"true\"/>\n";
    }
    const bool oneToOne = bidirectional && !otherMany && sourceEnd;
    if (oneToOne) {
      code += "    <one-to-one name=\"%r\" property-ref=\"%R\"";
    } else {
      if (join) code += indent;
      code += "    <many-to-one name=\"%r\" column=\"%rId\"";
      if (!otherMany) code += " unique=\"true\"";
      if (cardinality == 2 || join) code += " not-null=\"true\"";
    }
    if ((option & 0x40) == 0) code += " lazy=\"false\"";
    if (navigability == 2) code += " cascade=\"all\"";
    code += ">";
    if (oneToOne) {
      code += "    </one-to-one>";
    } else {
      code += "\n    ";
      if (join) code += indent;
      code += "    </many-to-one>";
      if (join) code += "\n    </join>";
    }
    return code;
  }
  if (!IsToMany(cardinality)) return code;
  const CollectionType* row = Row(GetCollectionTypes(), option);
  if (row == nullptr) return code;
  std::string element = row->interfaceName;
  element[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(element[0])));
  code += "    <" + element + " name=\"%r\"";
  bool owner = true;
  if (bidirectional) {
    if (otherMany && !sourceEnd)
      owner = false;
    else
      code += " inverse=\"true\"";
  }
  if (otherMany) code += owner ? " table=\"%C_%c\"" : " table=\"%c_%C\"";
  if (navigability == 2) code += " cascade=\"all\"";
  code += ">\n            <key column=\"%CId\"/>";
  code += otherMany ? "\n            <many-to-many class=\"%c\" column=\"%cId\"/>"
                    : "\n            <one-to-many class=\"%c\"/>";
  code += "\n        </" + element + ">";
  return code;
}

void OODBGen_POET::WriteDataMemberCode(std::ostream& out, Data& member, int section) {
  if (section != kCodeStreamOutOrMapping || !IsMappedMember(member)) return;
  if (IsOwnIdentifier(member)) return;  // the class element's id element maps it
  out << "        <property name=\"" << XmlEscape(member.GetName()) << "\"";
  PersistenceDirectives* directives = member.GetPersistenceDirectives();
  if (directives != nullptr && !directives->GetFirstText().empty()) out << " " << directives->GetFirstText();
  out << "/>\n";
}

void OODBGen_POET::WriteClassMapping(CClass& cls, std::ostream& out) {
  const std::string name = XmlEscape(cls.GetNameText());
  CClass* base = cls.GetPersistentSuperclass();
  PersistenceDirectives* directives = cls.GetPersistenceDirectives();
  const char* kind = base != nullptr ? "joined-sub" : "";
  out << "    <" << kind << "class name=\"" << name << "\"";
  if (base != nullptr) {
    const std::string package = Replaced(base->GetPackage(), '.');
    out << " extends=\"" << XmlEscape(package.empty() ? std::string() : package + ".") << XmlEscape(base->GetNameText())
        << "\"";
  } else if (optimisticLockMode_ == 3) {
    out << " dynamic-update=\"true\" optimistic-lock=\"dirty\"";
  } else if (optimisticLockMode_ == 0) {
    out << " optimistic-lock=\"none\"";
  }
  out << " table=\"" << name << "\"";
  if (directives != nullptr && !directives->GetFirstText().empty()) out << " " << directives->GetFirstText();
  out << ">\n";
  if (base != nullptr) {
    out << "        <key column=\"" << XmlEscape(base->GetNameText()) << "Id\"/>\n";
  } else {
    std::string ownType;
    DeclaresOwnIdentifier(cls, ownType);
    out << "        <id name=\"id\" column=\"" << name << "Id\">\n";
    out << "            <generator class=\""
        << (ownType.empty() || IsGeneratedIdentifierType(ownType) ? "native" : "assigned") << "\"/>\n";
    out << "        </id>\n";
    if (optimisticLockMode_ == 1 || optimisticLockMode_ == 2) {
      out << (optimisticLockMode_ == 1 ? "        <version name=\"opLckVersion\""
                                       : "        <timestamp name=\"opLckTimestamp\"");
      out << " column=\"" << XmlEscape(optimisticLockColumn_) << "\" />\n";
    }
  }
  if (DataArray* members = cls.GetDataMembers())
    for (std::size_t i = 0; i < members->size(); ++i)
      if (Data* member = (*members)[i]) WriteDataMemberCode(out, *member, kCodeStreamOutOrMapping);
  // A copy: expanding must not depend on the attached list staying put.
  std::vector<Icon*> attached = cls.GetAttachedIcons();
  for (Icon* icon : attached)
    if (auto* association = dynamic_cast<AssociationChain*>(icon))
      association->WriteReferenceCode(out, &cls, kCodeStreamOutOrMapping, true);
  if (directives != nullptr && !directives->GetSecondText().empty()) out << "\n" << directives->GetSecondText();
  out << "\n    </" << kind << "class>\n";
}

std::string OODBGen_POET::MappingFileText(CClass& cls) {
  std::ostringstream out;
  out << "<?xml version=\"1.0\"?>\n";
  out << "<!DOCTYPE hibernate-mapping PUBLIC\n";
  out << "     \"-//Hibernate/Hibernate Mapping DTD 3.0//EN\"\n";
  out << "     \"" << XmlEscape(Setting("MappingDtd", kDefaultMappingDtd)) << "\">\n";
  out << "\n<!--\n";
  // A comment must not hold "--": the address is the user's setting.
  std::string page = Setting("ProductPage", kDefaultProductPage);
  for (std::size_t at; (at = page.find("--")) != std::string::npos;) page.replace(at, 2, "-");
  out << "      This file was generated by Tessary (TM) from " << page << "\n";
  out << "      Do not edit this file directly. Tessary will regenerate this file when changes are made to the "
         "design.\n";
  out << "-->\n\n";
  out << "<hibernate-mapping";
  const std::string package = Replaced(cls.GetPackage(), '.');
  if (!package.empty()) out << " package=\"" << XmlEscape(package) << "\"";
  out << ">\n\n";
  WriteClassMapping(cls, out);
  out << "\n</hibernate-mapping>\n";
  return out.str();
}

bool OODBGen_POET::WriteMappingFileChecked(CClass& cls) {
  const std::string path = GetMappingFileName(cls);
  return WriteSucceeded(WriteGeneratedFile(path, MappingFileText(cls)));
}

void OODBGen_POET::GenerateClassPersistence(std::ostream& out, CClass& cls) {
  if (!cls.IsPersistent()) return;
  WriteMappingFile(cls);
  if (cls.GetPersistentSuperclass() != nullptr) return;  // only root classes carry the identity
  const char* type = nullptr;
  const char* field = nullptr;
  const char* part = nullptr;
  if (optimisticLockMode_ == 1) {
    type = "Integer", field = "opLckVersion", part = "OpLckVersion";
  } else if (optimisticLockMode_ == 2) {
    type = "java.util.Date", field = "opLckTimestamp", part = "OpLckTimestamp";
  }
  // A class that declares its own id (or its accessors) keeps it: a second one would not compile.
  std::string ownType;
  const bool ownIdentity = DeclaresOwnIdentifier(cls, ownType);
  if (ownIdentity && type == nullptr) return;
  out << "\n// Hibernate Persistence";
  if (!ownIdentity)
    out << "\n\n// Implicit inclusion of identity data member and its accessors\n"
           "private Long id;\n\nprivate void setId(Long id) {\n    this.id = id;\n}\n\npublic Long getId() {\n"
           "    return id;\n}";
  if (type == nullptr) return;
  out << "\n\n// Required to support optimistic locking\nprivate " << type << " " << field << ";\n\nprivate void set"
      << part << "(" << type << " " << field << ") {\n    this." << field << " = " << field << ";\n}\n\npublic " << type
      << " get" << part << "() {\n    return " << field << ";\n}";
}

void OODBGen_POET::GenerateManifest(const std::vector<Icon*>& icons, std::string& message) {
  GenerateManifestFor(icons, manifestDiagramFile_, message);
}

bool OODBGen_POET::GenerateManifestFor(const std::vector<Icon*>& icons, const std::string& diagramFileName,
                                       std::string& message) {
  std::string name = diagramFileName;
  const std::size_t dot = name.rfind('.');
  name = (dot == std::string::npos ? std::string() : name.substr(0, dot + 1)) + "hibernate_manifest.xml";
  std::string text;
  for (Icon* icon : icons) {
    auto* cls = dynamic_cast<CClass*>(icon);
    // An interface gets no mapping file: the Java writer maps classes only.
    if (cls == nullptr || !cls->IsPersistent() || !cls->IsCodeManaged() || cls->IsInterface()) continue;
    const std::string package = Replaced(cls->GetPackage(), '/');
    text += "        <mapping resource=\"" + XmlEscape(package.empty() ? std::string() : package + "/") +
            XmlEscape(cls->GetNameText()) + ".hbm.xml\"/>\n";
  }
  // The message tells what happened: no separate report.
  if (!WriteSucceeded(WriteGeneratedFile(name, text, true))) {
    message = "The manifest file '" + name + "' could not be written.";
    return false;
  }
  message = "The manifest file '" + name +
            "' has just been generated.\n\nThis XML file contains a reference to the mapping file for each "
            "persistent class in this project.\n\nYou can open this file and then copy and paste its contents "
            "into hibernate.cfg.xml.";
  return true;
}

void RegisterPersistenceGenerators() {
  RegisterPersistentClass(GuiMgdRelationGen::kClassId, &MakePersistent<GuiMgdRelationGen>);
  RegisterPersistentClass(OODBGen_POET::kClassId, &MakePersistent<OODBGen_POET>);
  RegisterCppPersistTargets();
  RegisterJdoGenerators();
}

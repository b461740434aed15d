// OODBGenerator: the persistence generator record every class diagram owns. This is the plain
// generator's stored record and settings; the code it generates is added by the code writers,
// which derive their generators from it.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include "model/classmodel/PersistenceDirectives.h"
#include "model/classmodel/ReferenceOptionsEditor.h"
#include "model/elements/AssociationCode.h"
#include "zeps/Pobject.h"

class CClass;
class Data;
class Icon;

// One row of the container table of to-many ends: interface, implementation, package and the
// key type (null for containers without keys).
struct CollectionType {
  const char* interfaceName;
  const char* implementationName;
  const char* packageName;
  const char* keyType;
};

class OODBGenerator : public Pobject, public AssociationCodeSource {
public:
  static constexpr int16_t kClassId = 1133;
  static constexpr std::size_t kDatabaseFileNameSize = 81;  // 80 characters and the zero

  OODBGenerator();
  // Stream constructor: the column name is empty until Read fills every field.
  explicit OODBGenerator(ObjInputStream*);
  ~OODBGenerator() override;

  int16_t GetClassId() const override { return kClassId; }
  const char* GetClassName() const override { return "OODBGenerator"; }
  void Write(ObjOutputStream& out) override;
  Pobject* Read(ObjInputStream& in) override;

  virtual uint8_t GetOptimisticLockMode() const { return optimisticLockMode_; }
  virtual void SetOptimisticLockMode(uint8_t mode) { optimisticLockMode_ = mode; }
  virtual std::string GetOptimisticLockColumn() const { return optimisticLockColumn_; }
  virtual void SetOptimisticLockColumn(const std::string& column) { optimisticLockColumn_ = column; }
  virtual bool UsesJoinTableForOneToMany() const { return joinTableForOneToMany_; }
  virtual void SetJoinTableForOneToMany(bool on) { joinTableForOneToMany_ = on; }
  virtual bool UsesTwoJoinTablesForManyToMany() const { return twoJoinTablesForManyToMany_; }
  virtual void SetTwoJoinTablesForManyToMany(bool on) { twoJoinTablesForManyToMany_ = on; }
  virtual std::string GetDisplayName() const { return "Generic persistence generator"; }
  // The plain generator keeps no database file; the object/relational family answers the stored one.
  virtual std::string GetDatabaseFileName() const { return std::string(); }
  virtual void SetDatabaseFileName(const char*) {}
  virtual uint16_t GetFirstClassId() const { return firstClassId_; }
  virtual void SetFirstClassId(uint16_t id) { firstClassId_ = id; }
  virtual bool HasMappingFiles() const { return false; }
  virtual uint8_t GetMetaDataScope() const { return metaDataScope_; }
  virtual void SetMetaDataScope(uint8_t scope) { metaDataScope_ = scope; }
  virtual uint8_t GetInheritanceMapping() const { return inheritanceMapping_; }
  virtual void SetInheritanceMapping(uint8_t mapping) { inheritanceMapping_ = mapping; }
  virtual const char* GetTypeName() const { return "OODBGenerator"; }
  virtual bool IsMemberOrderSignificant() const { return false; }
  virtual std::string GetPersistentModifier() const { return std::string(); }
  virtual std::string GetTransientModifier(bool /*isStatic*/) const { return std::string(); }
  // The generator of the diagram that owns the class.
  virtual OODBGenerator* GetItemGenerator(CClass& cls);
  // The path of the class's mapping file (empty: none), and writing it.
  virtual std::string GetMappingFileName(CClass& /*cls*/) { return std::string(); }
  virtual void WriteMappingFile(CClass& /*cls*/) {}
  // The file that holds the class's mapping as the generator writes it: its own mapping file
  // here; the package's file where the metadata is kept per package.
  virtual std::string GetMetaDataFileName(CClass& cls) { return GetMappingFileName(cls); }
  // The container table ending in a row of nulls; null when the generator has none.
  virtual const CollectionType* GetCollectionTypes() const { return nullptr; }
  // The extension of a persistent class's mapping file: the class's header extension here.
  virtual std::string GetFileExtension(CClass& cls);
  virtual void WriteDataMemberCode(std::ostream& /*out*/, Data& /*member*/, int /*section*/) {}
  // The manifest of the diagram's mapping files for the icons given; message is what the user
  // is told (empty: nothing was done).
  virtual void GenerateManifest(const std::vector<Icon*>& /*icons*/, std::string& /*message*/) {}
  // The diagram file whose name the next manifest takes (its extension replaced); generators
  // without a manifest ignore it.
  virtual void SetManifestDiagramFile(const std::string& /*fileName*/) {}
  virtual void WriteClassMapping(CClass& /*cls*/, std::ostream& /*out*/) {}
  // Aspects: 0 the member element, 1 its sub-element, 2 the class element, 3 its sub-element.
  virtual std::string GetMappingAspectName(int aspect) const;
  // Class-level persistence code the Java writer puts after the class's opening brace.
  virtual void GenerateClassPersistence(std::ostream& /*out*/, CClass& /*cls*/) {}
  // Supported product versions; empty when the generator names none.
  virtual std::vector<std::string> GetProductVersions() const { return {}; }
  virtual int GetTypeCode() const { return 270; }
  // What a C++ class writer asks of the generator; the Java generators answer nothing.
  // Lifecycle kinds: 0 constructor, 1 destructor.
  virtual void WriteLifecycleCode(std::ostream& /*out*/, CClass& /*cls*/, int /*kind*/) {}
  virtual void WriteIncludes(std::ostream& /*out*/, CClass& /*cls*/) {}
  virtual void WriteBaseClassClause(std::ostream& /*out*/, CClass& /*cls*/) {}
  virtual void WriteStreamOperators(std::ostream& /*out*/, CClass& /*cls*/) {}
  virtual void WriteStreamableRegistration(std::ostream& /*out*/, CClass& /*cls*/) {}
  // Adds (or removes) the members a target needs in every persistent class.
  virtual int UpdateRequiredMembers(bool /*add*/, CClass& /*cls*/) { return 0; }
  // The reference-implementation dialog the association properties open for this generator
  // (ReferenceOptionsDialogKind: the custom templates unless a generator says otherwise); 0 none.
  virtual int GetReferenceOptionsDialogId() const {
    return static_cast<int>(ReferenceOptionsDialogKind::CustomTemplates);
  }

  static const char* GetOptimisticLockModeName(int mode);
  static const char* GetMetaDataScopeName(int scope);
  static const char* GetInheritanceMappingName(int mapping);
  // The seven-row table of the Java generators.
  static const CollectionType* JavaCollectionTypes();

  // Association code. A new end takes the first custom template.
  uint16_t GetDefaultReferenceOption(int /*cardinality*/) override { return 1; }
  // The template way: section 40 from the custom templates of the settings file, section 41 the
  // import of the class referred to.
  std::optional<std::string> GetReferenceCode(int section, CardinalityAnchor& end, int cardinality, uint16_t option,
                                              int navigability) override;
  // Whether the generator's built-in reference code is C++ (for a C++ class writer).
  virtual bool HasCppReferenceCode() const { return false; }
  // For a generator whose built-in reference code is C++, the Java file takes what the plain
  // generator writes: the custom template chosen, else an array of the class referred to
  // (to-many) or the class itself (to-one).
  std::optional<std::string> GetJavaReferenceCode(int section, CardinalityAnchor& end, int cardinality,
                                                  uint16_t option, int navigability) override;
  // The end's section-35 code expanded with the classes the mapping file uses.
  void WriteRelationshipMappingFor(std::ostream& out, CardinalityAnchor& end) override;
  // The reference options dialog of this generator on options for an end of a cardinality;
  // Ok when they changed (Cancel too when no dialog is installed).
  virtual DialogResult EditReferenceOptions(wxWindow* parent, CardinalityAnchor& end, int cardinality,
                                            ReferenceOptions& options);
  // Runs the option dialog of a kind; the options change only when it answers Ok.
  DialogResult RunReferenceOptionsDialog(ReferenceDialogKind kind, wxWindow* parent, CardinalityAnchor& end,
                                         int cardinality, ReferenceOptions& options);
  // Called by ClassDiagram::SetGenerator on the generator it takes.
  virtual void Installed() {}

  // The stored database file name, whatever the generator answers for it.
  const std::string& GetStoredDatabaseFileName() const { return databaseFileName_; }
  void StoreDatabaseFileName(const std::string& name);
  PersistenceDirectives* GetDirectives() const { return directives_.get(); }
  uint32_t GetReserved1() const { return reserved1_; }
  uint32_t GetReserved2() const { return reserved2_; }

protected:
  std::string databaseFileName_;
  uint16_t firstClassId_ = 0;
  uint32_t reserved1_ = 0;
  uint32_t reserved2_ = 0;
  uint8_t inheritanceMapping_ = 0;
  uint8_t metaDataScope_ = 1;
  bool joinTableForOneToMany_ = false;
  bool twoJoinTablesForManyToMany_ = false;
  uint8_t optimisticLockMode_ = 1;
  std::string optimisticLockColumn_ = "VERSION";
  // Stored with the record and used by no generator; owned, so that one read from a file is
  // freed with the generator.
  std::unique_ptr<PersistenceDirectives> directives_;
};

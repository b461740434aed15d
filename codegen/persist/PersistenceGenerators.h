// The Java persistence generators: MgdRelationGen (managed relationships, the base of every Java
// generator), GuiMgdRelationGen (GUI classes bound to domain objects), OODBGen_Orm (the base of
// the object/relational mappers) and OODBGen_POET (Hibernate 3 mapping files). All store the
// plain generator's record unchanged.
#pragma once

#include <string>
#include <vector>

#include "model/project/OODBGenerator.h"
#include "model/util/TextUtil.h"  // XmlEscape

// Settings of the generated XML: [Hibernate] "MappingDtd", "ProductPage".
inline constexpr const char* kHibernateSection = "Hibernate";
inline constexpr const char* kDefaultMappingDtd = "http://www.hibernate.org/dtd/hibernate-mapping-3.0.dtd";
inline constexpr const char* kDefaultProductPage = "https://tessary.org";

class MgdRelationGen : public OODBGenerator {
public:
  static constexpr int16_t kClassId = 1199;
  MgdRelationGen() = default;
  explicit MgdRelationGen(ObjInputStream* in) : OODBGenerator(in) {}
  int16_t GetClassId() const override { return kClassId; }
  std::string GetPersistentModifier() const override { return "persistent "; }
  std::string GetTransientModifier(bool set) const override { return set ? "transient " : std::string(); }
  uint16_t GetDefaultReferenceOption(int /*cardinality*/) override { return 0xC0; }
  int GetReferenceOptionsDialogId() const override {
    return static_cast<int>(ReferenceOptionsDialogKind::ObjectRelational);
  }

protected:
  // The member declaration with access methods of a to-many end (row option & 15), shared by
  // the object/relational and the GUI generators; null when the row is missing.
  std::optional<std::string> ToManyMember(CardinalityAnchor& end, uint16_t option);
  // The import lines of a to-many end's container, when the end has a reference option.
  std::string ContainerImports(CardinalityAnchor& end, uint16_t option);
};

class GuiMgdRelationGen : public MgdRelationGen {
public:
  static constexpr int16_t kClassId = 1200;
  GuiMgdRelationGen() = default;
  explicit GuiMgdRelationGen(ObjInputStream* in) : MgdRelationGen(in) {}
  int16_t GetClassId() const override { return kClassId; }
  const CollectionType* GetCollectionTypes() const override { return JavaCollectionTypes(); }
  std::optional<std::string> GetReferenceCode(int section, CardinalityAnchor& end, int cardinality, uint16_t option,
                                              int navigability) override;
};

class OODBGen_Orm : public MgdRelationGen {
public:
  static constexpr int16_t kClassId = 1173;
  OODBGen_Orm() = default;
  explicit OODBGen_Orm(ObjInputStream* in) : MgdRelationGen(in) {}
  int16_t GetClassId() const override { return kClassId; }
  std::string GetDatabaseFileName() const override { return databaseFileName_; }
  void SetDatabaseFileName(const char* name) override { StoreDatabaseFileName(name ? name : ""); }
  bool HasMappingFiles() const override { return true; }
  // Every mapping file of the generator, a class's or a package's, takes one extension.
  std::string GetFileExtension(CClass&) override { return GetMappingFileExtension(); }
  virtual std::string GetMappingFileExtension() const { return "xml"; }
  std::string GetMappingFileName(CClass& cls) override;
  std::vector<std::string> GetProductVersions() const override { return {"1.x"}; }
  std::optional<std::string> GetReferenceCode(int section, CardinalityAnchor& end, int cardinality, uint16_t option,
                                              int navigability) override;

  virtual void WriteMappingFileHeader(std::ostream& /*out*/, const std::string& /*package*/) {}
  virtual void WriteMappingFileFooter(std::ostream& /*out*/) {}
  // The package-level metadata file of a package.
  virtual std::string GetPackageMappingFileName(const std::string& package);
  // The mapping template of one relationship end.
  virtual std::string WriteRelationshipMapping(CardinalityAnchor& end, int cardinality, uint16_t option,
                                               int navigability) = 0;

protected:
  // A member the mapping files hold: a persistent one that is part of an object's state, so no
  // static member (a constant, a counter shared by all objects).
  static bool IsMappedMember(const Data& member);
};

class OODBGen_POET : public OODBGen_Orm {
public:
  static constexpr int16_t kClassId = 1135;
  OODBGen_POET() = default;
  explicit OODBGen_POET(ObjInputStream* in) : OODBGen_Orm(in) {}
  int16_t GetClassId() const override { return kClassId; }
  std::string GetDisplayName() const override { return "Hibernate Persistence"; }
  std::vector<std::string> GetProductVersions() const override { return {"1.x", "2.x", "3.0.x", "3.1.x"}; }
  const CollectionType* GetCollectionTypes() const override { return JavaCollectionTypes(); }
  std::string GetMappingFileExtension() const override { return "hbm.xml"; }
  std::string GetMappingAspectName(int aspect) const override;
  // Writes the class's mapping file through the write-if-changed helper; false when it failed.
  bool WriteMappingFileChecked(CClass& cls);
  void WriteMappingFile(CClass& cls) override { WriteMappingFileChecked(cls); }
  // The whole mapping file text of a class.
  std::string MappingFileText(CClass& cls);
  void WriteClassMapping(CClass& cls, std::ostream& out) override;
  void WriteDataMemberCode(std::ostream& out, Data& member, int section) override;
  void GenerateClassPersistence(std::ostream& out, CClass& cls) override;
  void GenerateManifest(const std::vector<Icon*>& icons, std::string& message) override;
  // The manifest beside the diagram file named (its extension replaced); the text and the
  // message. False when writing failed (message then says so).
  bool GenerateManifestFor(const std::vector<Icon*>& icons, const std::string& diagramFileName, std::string& message);
  std::string WriteRelationshipMapping(CardinalityAnchor& end, int cardinality, uint16_t option,
                                       int navigability) override;

  // The diagram file whose name the manifest takes (set by the manifest command).
  void SetManifestDiagramFile(const std::string& fileName) override { manifestDiagramFile_ = fileName; }

private:
  std::string manifestDiagramFile_;
};

// Registers the generators with the persistent-class registry.
void RegisterPersistenceGenerators();

// The JDO generator (OODBGen_Jdo) and its vendor flavours (JdoGen and its subclasses): ".jdo"
// metadata per class or per package, and the "jdo_manifest.xml" manifest. The Java side of
// relationships is the object/relational one; what differs between JDO implementations
// (inheritance and version elements, vendor extensions, schema version) is the flavour's.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "codegen/persist/PersistenceGenerators.h"

class OODBGen_Jdo;

// Settings of the generated JDO metadata: [JDO] "Namespace", "SchemaInstance", "ProductPage".
inline constexpr const char* kJdoSection = "JDO";
inline constexpr const char* kDefaultJdoNamespace = "http://java.sun.com/xml/ns/jdo/jdo";
inline constexpr const char* kDefaultSchemaInstance = "http://www.w3.org/2001/XMLSchema-instance";

// Inheritance strategies of a class's metadata.
enum JdoInheritanceStrategy : int { kJdoSuperclassTable = 1, kJdoNewTable = 2, kJdoSubclassTable = 3 };

// A vendor flavour; stores nothing but its class id.
class JdoGen : public Pobject {
public:
  ~JdoGen() override = default;
  const char* GetClassName() const override { return "JdoGen"; }

  // The class's own strategy, else the one the generator's inheritance mapping gives it.
  virtual int GetInheritanceStrategy(CClass& cls, const OODBGenerator& generator);
  virtual bool NeedsDiscriminator(CClass& cls, CClass* base, const OODBGenerator& generator);
  virtual void WriteDatastoreIdentity(std::ostream& out, CClass& cls, OODBGen_Jdo& generator);
  virtual void WriteInheritanceAndVersion(std::ostream& out, CClass& cls, CClass* base, OODBGen_Jdo& generator);
  virtual void WriteInheritance(std::ostream& out, CClass& cls, CClass* base, OODBGen_Jdo& generator) = 0;
  virtual void WriteVersion(std::ostream& /*out*/, OODBGen_Jdo& /*generator*/) {}
  virtual int GetVendorIndex() const = 0;
  std::string GetVendorName() const { return GetVendorNameByIndex(GetVendorIndex()); }
  virtual void GetSchemaVersion(int& major, int& minor) const = 0;
  virtual bool UsesPersistenceCapableSuperclass() const { return false; }

  static std::string GetVendorNameByIndex(int index);
  // A new flavour for the index of the vendor list; null for an index outside it.
  static std::unique_ptr<JdoGen> CreateVendor(int index);
  static constexpr int kVendorCount = 5;
};

class Jdo2Gen : public JdoGen {
public:
  static constexpr int16_t kClassId = 1178;
  Jdo2Gen() = default;
  explicit Jdo2Gen(ObjInputStream*) {}
  int16_t GetClassId() const override { return kClassId; }
  const char* GetClassName() const override { return "Jdo2Gen"; }
  void WriteInheritance(std::ostream& out, CClass& cls, CClass* base, OODBGen_Jdo& generator) override;
  void WriteVersion(std::ostream& out, OODBGen_Jdo& generator) override;
  int GetVendorIndex() const override { return 0; }
  void GetSchemaVersion(int& major, int& minor) const override { major = 2, minor = 2; }
};

class JpoxJdoGen : public Jdo2Gen {
public:
  static constexpr int16_t kClassId = 1177;
  JpoxJdoGen() = default;
  explicit JpoxJdoGen(ObjInputStream* in) : Jdo2Gen(in) {}
  int16_t GetClassId() const override { return kClassId; }
  const char* GetClassName() const override { return "JpoxJdoGen"; }
  int GetVendorIndex() const override { return 1; }
};

class Jdo1Gen : public JdoGen {
public:
  static constexpr int16_t kClassId = 1179;
  Jdo1Gen() = default;
  explicit Jdo1Gen(ObjInputStream*) {}
  int16_t GetClassId() const override { return kClassId; }
  const char* GetClassName() const override { return "Jdo1Gen"; }
  void WriteInheritance(std::ostream&, CClass&, CClass*, OODBGen_Jdo&) override {}
  int GetVendorIndex() const override { return 2; }
  void GetSchemaVersion(int& major, int& minor) const override { major = 1, minor = 0; }
  bool UsesPersistenceCapableSuperclass() const override { return true; }
};

class Kodo3xGen : public Jdo1Gen {
public:
  static constexpr int16_t kClassId = 1180;
  Kodo3xGen() = default;
  explicit Kodo3xGen(ObjInputStream* in) : Jdo1Gen(in) {}
  int16_t GetClassId() const override { return kClassId; }
  const char* GetClassName() const override { return "Kodo3xGen"; }
  void WriteInheritance(std::ostream& out, CClass& cls, CClass* base, OODBGen_Jdo& generator) override;
  void WriteVersion(std::ostream& out, OODBGen_Jdo& generator) override;
  int GetVendorIndex() const override { return 3; }
};

class VoaJdoGen : public Jdo1Gen {
public:
  static constexpr int16_t kClassId = 1176;
  VoaJdoGen() = default;
  explicit VoaJdoGen(ObjInputStream* in) : Jdo1Gen(in) {}
  int16_t GetClassId() const override { return kClassId; }
  const char* GetClassName() const override { return "VoaJdoGen"; }
  void WriteInheritance(std::ostream& out, CClass& cls, CClass* base, OODBGen_Jdo& generator) override;
  int GetVendorIndex() const override { return 4; }
};

class OODBGen_Jdo : public OODBGen_Orm {
public:
  static constexpr int16_t kClassId = 1174;
  // A new generator takes the Versant Open Access flavour.
  OODBGen_Jdo();
  explicit OODBGen_Jdo(ObjInputStream* in) : OODBGen_Orm(in) {}
  ~OODBGen_Jdo() override;

  int16_t GetClassId() const override { return kClassId; }
  void Write(ObjOutputStream& out) override;
  Pobject* Read(ObjInputStream& in) override;
  std::string GetDisplayName() const override { return "JDO Persistence"; }
  std::string GetMappingFileExtension() const override { return "jdo"; }
  const CollectionType* GetCollectionTypes() const override { return JavaCollectionTypes(); }
  std::string GetMappingAspectName(int aspect) const override;

  // Replaces the flavour (the old one is deleted); null leaves the generator without one.
  void SetJdoVendor(std::unique_ptr<JdoGen> vendor);
  JdoGen* GetJdoVendor() const { return vendor_.get(); }
  int GetInheritanceStrategy(CClass& cls);

  void WriteMappingFileHeader(std::ostream& out, const std::string& package) override;
  void WriteMappingFileFooter(std::ostream& out) override;
  // Writes the class's ".jdo" file through the write-if-changed helper; false when it failed
  // or the generator has no flavour (the user has been told).
  bool WriteMappingFileChecked(CClass& cls);
  void WriteMappingFile(CClass& cls) override { WriteMappingFileChecked(cls); }
  // Scope Class: the class's file; Package or Project: its package's file.
  std::string GetMetaDataFileName(CClass& cls) override;
  // The whole metadata file of one class.
  std::string MappingFileText(CClass& cls);
  void WriteClassMapping(CClass& cls, std::ostream& out) override;
  void WriteDataMemberCode(std::ostream& out, Data& member, int section) override;
  std::string WriteRelationshipMapping(CardinalityAnchor& end, int cardinality, uint16_t option,
                                       int navigability) override;
  void GenerateClassPersistence(std::ostream& out, CClass& cls) override;
  void GenerateManifest(const std::vector<Icon*>& icons, std::string& message) override;
  // The manifest beside the diagram file named (its extension replaced); false when writing
  // failed (message then says so).
  bool GenerateManifestFor(const std::vector<Icon*>& icons, const std::string& diagramFileName, std::string& message);
  void SetManifestDiagramFile(const std::string& fileName) override { manifestDiagramFile_ = fileName; }

  // The message given when metadata is asked of a generator that has no flavour.
  static const char* const kNoVendorMessage;

private:
  // Tells the user, once per generation, that the flavour is missing; false then.
  bool CheckVendor();
  // Per package or project: registers the class's package with the package metadata batch,
  // which writes the package file from the persistent classes of that package.
  bool WritePackageFile(CClass& cls);

  std::unique_ptr<JdoGen> vendor_;
  std::string manifestDiagramFile_;
};

// Registers the JDO generator and its flavours with the persistent-class registry.
void RegisterJdoGenerators();

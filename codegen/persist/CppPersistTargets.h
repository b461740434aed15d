// The C++ persistence targets: the program's own object-stream library (OODBGen_Zeps), OWL 2
// and OWL 1.0 streaming, Versant links and ODMG (which writes nothing of its own). They answer
// the reference code of association ends with C++ texts per code section and give a C++ class
// writer its includes, base class clause, stream operators, lifecycle and per-member code. All
// store the plain generator's record unchanged.
#pragma once

#include <string>
#include <vector>

#include "model/project/OODBGenerator.h"

class OODBGen_Zeps : public OODBGenerator {
public:
  static constexpr int16_t kClassId = 1157;
  OODBGen_Zeps() = default;
  explicit OODBGen_Zeps(ObjInputStream* in) : OODBGenerator(in) {}
  int16_t GetClassId() const override { return kClassId; }
  std::string GetDisplayName() const override { return "Zeps Persistence Generator"; }
  // Stored streams depend on the order of persistent members.
  bool IsMemberOrderSignificant() const override { return true; }
  uint16_t GetDefaultReferenceOption(int /*cardinality*/) override { return 0x80; }
  bool HasCppReferenceCode() const override { return true; }
  std::optional<std::string> GetReferenceCode(int section, CardinalityAnchor& end, int cardinality, uint16_t option,
                                              int navigability) override;
  void WriteDataMemberCode(std::ostream& out, Data& member, int section) override;
  void WriteLifecycleCode(std::ostream& out, CClass& cls, int kind) override;
  void WriteIncludes(std::ostream& out, CClass& cls) override;
  void WriteBaseClassClause(std::ostream& out, CClass& cls) override;
  void WriteStreamOperators(std::ostream& out, CClass& cls) override;
  int GetReferenceOptionsDialogId() const override { return static_cast<int>(ReferenceOptionsDialogKind::Streaming); }
  void GenerateManifest(const std::vector<Icon*>& icons, std::string& message) override;
  // The ".fac" and ".inc" files beside the diagram file named (its extension replaced). False
  // when a file could not be written (message then says so).
  bool GenerateManifestFor(const std::vector<Icon*>& icons, const std::string& diagramFileName, std::string& message);
  // The diagram file whose name the manifest takes (set by the manifest command).
  void SetManifestDiagramFile(const std::string& fileName) override { manifestDiagramFile_ = fileName; }

  // The texts of the manifest files for the icons given.
  static std::string FactoryText(const std::vector<Icon*>& icons);
  static std::string IncludeText(const std::vector<Icon*>& icons);

private:
  std::string manifestDiagramFile_;
};

class OODBGen_OWL2 : public OODBGenerator {
public:
  static constexpr int16_t kClassId = 1155;
  OODBGen_OWL2() = default;
  explicit OODBGen_OWL2(ObjInputStream* in) : OODBGenerator(in) {}
  int16_t GetClassId() const override { return kClassId; }
  std::string GetDisplayName() const override { return "OWL2 Persistence Generator"; }
  uint16_t GetDefaultReferenceOption(int /*cardinality*/) override { return 0x80; }
  bool HasCppReferenceCode() const override { return true; }
  std::optional<std::string> GetReferenceCode(int section, CardinalityAnchor& end, int cardinality, uint16_t option,
                                              int navigability) override;
  void WriteDataMemberCode(std::ostream& out, Data& member, int section) override;
  void WriteLifecycleCode(std::ostream& out, CClass& cls, int kind) override;
  void WriteIncludes(std::ostream& out, CClass& cls) override;
  void WriteBaseClassClause(std::ostream& out, CClass& cls) override;
  int GetReferenceOptionsDialogId() const override { return static_cast<int>(ReferenceOptionsDialogKind::Streaming); }
};

class OODBGen_OWL1_0 : public OODBGenerator {
public:
  static constexpr int16_t kClassId = 1134;
  OODBGen_OWL1_0() = default;
  explicit OODBGen_OWL1_0(ObjInputStream* in) : OODBGenerator(in) {}
  int16_t GetClassId() const override { return kClassId; }
  uint16_t GetDefaultReferenceOption(int /*cardinality*/) override { return 0x80; }
  bool HasCppReferenceCode() const override { return true; }
  // Only the member declaration (section 40).
  std::optional<std::string> GetReferenceCode(int section, CardinalityAnchor& end, int cardinality, uint16_t option,
                                              int navigability) override;
  void WriteStreamOperators(std::ostream& out, CClass& cls) override;
  void WriteStreamableRegistration(std::ostream& out, CClass& cls) override;
  // Adds or removes the streaming constructor and the read and write members.
  int UpdateRequiredMembers(bool add, CClass& cls) override;
  int GetReferenceOptionsDialogId() const override { return static_cast<int>(ReferenceOptionsDialogKind::Streaming); }
  // The OWL 1.0 flavour of the streaming dialog.
  DialogResult EditReferenceOptions(wxWindow* parent, CardinalityAnchor& end, int cardinality,
                                    ReferenceOptions& options) override {
    return RunReferenceOptionsDialog(ReferenceDialogKind::Owl1, parent, end, cardinality, options);
  }
  void GenerateManifest(const std::vector<Icon*>& icons, std::string& message) override;
};

class OODBGen_Versant : public OODBGenerator {
public:
  static constexpr int16_t kClassId = 1152;
  OODBGen_Versant() = default;
  explicit OODBGen_Versant(ObjInputStream* in) : OODBGenerator(in) {}
  int16_t GetClassId() const override { return kClassId; }
  std::string GetDisplayName() const override { return "Versant Persistence Generator"; }
  uint16_t GetDefaultReferenceOption(int /*cardinality*/) override { return 0x80; }
  bool HasCppReferenceCode() const override { return true; }
  std::optional<std::string> GetReferenceCode(int section, CardinalityAnchor& end, int cardinality, uint16_t option,
                                              int navigability) override;
  std::string GetFileExtension(CClass&) override { return "h"; }
  int GetReferenceOptionsDialogId() const override { return static_cast<int>(ReferenceOptionsDialogKind::Versant); }
};

// Writes no code of its own; made only by the class factory.
class OODBGen_ODMG : public OODBGenerator {
public:
  static constexpr int16_t kClassId = 1132;
  explicit OODBGen_ODMG(ObjInputStream* in) : OODBGenerator(in) {}
  int16_t GetClassId() const override { return kClassId; }
  const char* GetClassName() const override { return "OODBGen_ODMG"; }
  std::optional<std::string> GetReferenceCode(int, CardinalityAnchor&, int, uint16_t, int) override {
    return std::nullopt;
  }
  int GetReferenceOptionsDialogId() const override { return 0; }
};

// Registers the C++ targets with the persistent-class registry.
void RegisterCppPersistTargets();

// Data: a data member of a class, with its initial value and persistence directives.
#pragma once

#include <memory>

#include "model/classmodel/Feature.h"
#include "model/classmodel/PersistenceDirectives.h"

// Serialises its reserved bytes, flags, initial value and directives after the Feature fields, and
// serves its directives through the PersistenceDirectivesProvider overrides.
class Data : public Feature, public PersistenceDirectivesProvider {
public:
  // Returned by GetClassId and GetTypeCode in place of Feature's 15 and 278.
  static constexpr int16_t kClassId = 13;
  static constexpr int kTypeCode = 277;

  explicit Data(CClass* owner);
  Data(CClass* owner, const char* type, const char* name, const char* description, bool isStatic, bool isConst,
       uint16_t access, const char* initialValue);
  // Only Feature's stream constructor runs, so every field keeps its initialiser until Read
  // overwrites it.
  explicit Data(ObjInputStream* in) : Feature(in) {}
  ~Data() override;

  int16_t GetClassId() const override { return kClassId; }
  const char* GetClassName() const override { return "Data"; }
  void Write(ObjOutputStream& out) override;
  Pobject* Read(ObjInputStream& in) override;

  DialogResult EditProperties(wxWindow* parent, int mode) override;
  int GetTypeCode() const override { return kTypeCode; }
  bool IsDuplicateOf(Feature* other) override;

  // Persistent, and only while the owning class is.
  virtual bool IsPersistent() const;
  // A strict order: static members before the rest, then by access value, then by name without
  // regard to case.
  virtual bool IsLessThan(const Data* other) const;

  PersistenceDirectives* GetPersistenceDirectives() override;
  void SetPersistenceDirectives(std::unique_ptr<PersistenceDirectives> directives) override;
  // True only once directives exist; unlike GetPersistenceDirectives, it never creates them.
  bool HasPersistenceDirectives() const override { return directives_ != nullptr; }
  std::string GetMappingElementName() override;
  std::string GetMappingSubelementName() override;
  std::string GetGeneratedMapping() override;
  int GetHelpContextId() const override { return 46; }
  std::string GetColumnNameLabel() const override { return "Column name of database field"; }

  const char* GetInitialValue() const { return initialValue_.c_str(); }
  // A null value is stored as an empty text.
  void SetInitialValue(const char* value) { initialValue_ = value ? value : ""; }
  bool GetPersistentFlag() const { return persistent_; }
  void SetPersistent(bool persistent) { persistent_ = persistent; }
  bool GetDataFlag() const { return dataFlag_; }
  uint8_t GetReserved1() const { return reserved1_; }
  uint8_t GetReserved2() const { return reserved2_; }

  // Attribute texts for the query service and printouts; "##" for anything else.
  std::string GetFieldText(int index);

private:
  void InitNew(CClass* owner);

  // Written as two bytes right after the Feature fields; files older than format 515 lack them and
  // read as 0 and 127.
  uint8_t reserved1_ = 0;
  uint8_t reserved2_ = 127;
  std::string initialValue_;
  std::unique_ptr<PersistenceDirectives> directives_;
  bool dataFlag_ = true;
  bool persistent_ = true;
};

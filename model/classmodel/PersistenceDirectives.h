// PersistenceDirectives: extra mapping text a developer attaches to a model element; and
// PersistenceDirectivesProvider, the interface through which generators and the directives
// dialog reach an element's directives. Kept in the model because classes, data members and
// association ends own and read them.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "zeps/Pobject.h"

class ObjInputStream;

class PersistenceDirectives : public Pobject {
public:
  static constexpr int16_t kClassId = 1171;

  PersistenceDirectives() = default;
  explicit PersistenceDirectives(ObjInputStream*) {}
  ~PersistenceDirectives() override = default;

  int16_t GetClassId() const override { return kClassId; }
  const char* GetClassName() const override { return "PersistenceDirectives"; }
  void Write(ObjOutputStream& out) override;
  Pobject* Read(ObjInputStream& in) override;

  virtual void Assign(const PersistenceDirectives& other);
  virtual bool IsEmpty() const;

  // First: extra attributes of the element; second: extra sub-elements (or attributes of its
  // sub-element); third: a column name.
  const std::string& GetFirstText() const { return first_; }
  const std::string& GetSecondText() const { return second_; }
  const std::string& GetThirdText() const { return third_; }
  void SetFirstText(const std::string& text) { first_ = text; }
  void SetSecondText(const std::string& text) { second_ = text; }
  void SetThirdText(const std::string& text) { third_ = text; }

  // Set while an element owns the object read from a stream, so that a damaged file naming one
  // directives object from two elements cannot make both delete it. Not stored.
  bool IsClaimed() const { return claimed_; }
  void SetClaimed(bool claimed) { claimed_ = claimed; }

private:
  std::string first_;
  std::string second_;
  std::string third_;
  bool claimed_ = false;
};

// Reads an object reference; an object of another class reads as null.
ObjInputStream& operator>>(ObjInputStream& in, PersistenceDirectives*& directives);

class PersistenceDirectivesProvider {
public:
  virtual ~PersistenceDirectivesProvider() = default;
  // Made empty on first use; the element owns them.
  virtual PersistenceDirectives* GetPersistenceDirectives() = 0;
  // Replaces the element's directives (null: none).
  virtual void SetPersistenceDirectives(std::unique_ptr<PersistenceDirectives> directives) = 0;
  virtual bool HasPersistenceDirectives() const = 0;
  virtual std::string GetMappingElementName() = 0;
  virtual std::string GetMappingSubelementName() = 0;
  virtual std::string GetGeneratedMapping() = 0;
  virtual int GetHelpContextId() const = 0;
  virtual std::string GetColumnNameLabel() const = 0;
};

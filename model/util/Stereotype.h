// Stereotype: one diagram category (code, display name, description).
#pragma once

#include <string>

#include "zeps/Pobject.h"

// Codes shared program-wide.
inline constexpr const char* kAllCategoryCode = "0ALL";
// The category code used when no other category is chosen.
inline constexpr const char* kDefaultCategoryCode = "DEFAULT";

class Stereotype : public Pobject {
public:
  // Identifies Stereotype records in the object stream; GetClassId returns it.
  static constexpr int16_t kClassId = 8525;

  // Copies the three strings into the fields.
  Stereotype(const std::string& code, const std::string& name, const std::string& description)
      : code_(code), name_(name), description_(description) {}
  // Stream constructor: leaves the strings empty until Read fills them.
  explicit Stereotype(ObjInputStream*) {}
  ~Stereotype() override = default;

  int16_t GetClassId() const override { return kClassId; }
  const char* GetClassName() const override { return "Stereotype"; }
  void Write(ObjOutputStream& out) override;
  Pobject* Read(ObjInputStream& in) override;

  // The getters return copies; changes go only through the setters.
  virtual std::string GetCode() const { return code_; }
  virtual void SetCode(const std::string& s) { code_ = s; }
  virtual std::string GetDescription() const { return description_; }
  virtual void SetDescription(const std::string& s) { description_ = s; }
  virtual std::string GetName() const { return name_; }
  virtual void SetName(const std::string& s) { name_ = s; }

private:
  // The fields are declared in the order Write stores them.
  std::string code_;
  std::string name_;
  std::string description_;
};

// Reads an object reference and keeps it only when it is a Stereotype.
ObjInputStream& operator>>(ObjInputStream& in, Stereotype*& s);

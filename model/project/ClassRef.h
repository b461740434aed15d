// Persistent references to a class, used as keys of ordered class sets.
#pragma once

#include "zeps/Pobject.h"

class CClass;

class GenericClassRef : public virtual Pobject {
public:
  static constexpr int16_t kClassId = 8510;

  int16_t GetClassId() const override { return kClassId; }
  const char* GetClassName() const override { return "GenericClassRef"; }
  virtual CClass* GetClass() const = 0;
};

class ClassRef : public GenericClassRef {
public:
  static constexpr int16_t kClassId = 8508;

  explicit ClassRef(CClass* cls) : cls_(cls) {}
  explicit ClassRef(ObjInputStream*) {}

  int16_t GetClassId() const override { return kClassId; }
  const char* GetClassName() const override { return "ClassRef"; }
  void Write(ObjOutputStream& out) override;
  Pobject* Read(ObjInputStream& in) override;

  CClass* GetClass() const override { return cls_; }
  void SetClass(CClass* cls) { cls_ = cls; }
  virtual ~ClassRef() = default;
  // Package (or path), then class name, both ignoring case.
  virtual bool IsGreater(const ClassRef& other) const { return Compare(other) > 0; }
  virtual bool IsLess(const ClassRef& other) const { return Compare(other) < 0; }
  virtual bool IsEqual(const ClassRef& other) const { return Compare(other) == 0; }

  int Compare(const ClassRef& other) const;

private:
  CClass* cls_ = nullptr;  // not owned
};

// Orders class references in sets.
struct ClassRefLess {
  bool operator()(const ClassRef& a, const ClassRef& b) const { return a.IsLess(b); }
};

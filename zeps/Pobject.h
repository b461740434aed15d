// Pobject: base of every persistent object; Visitor: persistent base of the model walkers.
#pragma once

#include <cstdint>
#include <typeinfo>

class ObjOutputStream;
class ObjInputStream;

class Pobject {
public:
  Pobject() = default;
  // A copy is a new identity: it never shares the uoid of its original.
  Pobject(const Pobject&) : uoid_(-1) {}
  Pobject& operator=(const Pobject&) { return *this; }
  virtual ~Pobject() = default;

  virtual int16_t GetClassId() const { return 0; }
  virtual int32_t GetClassIdAsInt() const { return static_cast<int32_t>(GetClassId()); }
  // The class name written in the text form's framing comments ("class " + this).
  virtual const char* GetClassName() const { return "Pobject"; }
  virtual void Write(ObjOutputStream&) {}
  virtual Pobject* Read(ObjInputStream&) { return this; }
  virtual int32_t GetUoid() const { return uoid_; }
  virtual void SetUoid(int32_t uoid) { uoid_ = uoid; }

private:
  int32_t uoid_ = -1;
};

class Visitor : public Pobject {
public:
  static constexpr int16_t kClassId = 28660;
  Visitor() = default;
  explicit Visitor(ObjInputStream*) {}

  bool IsDone() const { return done_; }
  int16_t GetClassId() const override { return kClassId; }
  const char* GetClassName() const override { return "Visitor"; }
  void Write(ObjOutputStream& out) override;
  Pobject* Read(ObjInputStream& in) override;

protected:
  bool done_ = false;
};

// dynamic_cast with a shortcut for the common case of a reader asking for the object's own
// class: one type comparison instead of a walk of the class hierarchy.
template <class T>
T* PobjectCast(Pobject* object) {
  if (object == nullptr) return nullptr;
  if constexpr (requires(Pobject * p) { static_cast<T*>(p); }) {
    if (typeid(*object) == typeid(T)) return static_cast<T*>(object);
  }
  return dynamic_cast<T*>(object);
}

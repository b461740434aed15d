// Persistence directives: three texts and their record.
#include "model/classmodel/PersistenceDirectives.h"

#include "zeps/ObjInputStream.h"
#include "zeps/ObjOutputStream.h"

void PersistenceDirectives::Write(ObjOutputStream& out) {
  // The texts go out first, second, third; Read takes them back in that order.
  out.WriteString(first_);
  out.WriteString(second_);
  out.WriteString(third_);
}

Pobject* PersistenceDirectives::Read(ObjInputStream& in) {
  first_ = in.ReadString();
  second_ = in.ReadString();
  // The column name came with format 562.
  third_ = in.GetVersion(-1) >= 562 ? in.ReadString() : std::string();
  return this;
}

// Copies only the three texts; the claimed flag stays as it was.
void PersistenceDirectives::Assign(const PersistenceDirectives& other) {
  first_ = other.first_;
  second_ = other.second_;
  third_ = other.third_;
}

// True only when all three texts are empty, including the column name.
bool PersistenceDirectives::IsEmpty() const { return first_.empty() && second_.empty() && third_.empty(); }

ObjInputStream& operator>>(ObjInputStream& in, PersistenceDirectives*& directives) {
  directives = in.ReadReferenceAs<PersistenceDirectives>();
  return in;
}

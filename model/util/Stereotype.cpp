// Stereotype record: code, name and description.
#include "model/util/Stereotype.h"

#include "zeps/ObjInputStream.h"
#include "zeps/ObjOutputStream.h"

// Writes in the order Read expects: code, name, description.
void Stereotype::Write(ObjOutputStream& out) {
  out.WriteString(code_.c_str());
  out.WriteString(name_.c_str());
  out.WriteString(description_.c_str());
}

Pobject* Stereotype::Read(ObjInputStream& in) {
  in >> code_ >> name_ >> description_;
  return this;
}

// s is overwritten with whatever ReadReferenceAs returns, so any earlier pointer in s is lost.
ObjInputStream& operator>>(ObjInputStream& in, Stereotype*& s) {
  s = in.ReadReferenceAs<Stereotype>();
  return in;
}

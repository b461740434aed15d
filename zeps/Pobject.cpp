// Visitor's record: the done flag.
#include "zeps/Pobject.h"

#include "zeps/ObjInputStream.h"
#include "zeps/ObjOutputStream.h"

void Visitor::Write(ObjOutputStream& out) { out << done_; }

Pobject* Visitor::Read(ObjInputStream& in) {
  in >> done_;
  return this;
}

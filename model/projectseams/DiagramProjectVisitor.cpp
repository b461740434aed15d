// The project walk's visitor: its record.
#include "model/projectseams/DiagramProjectVisitor.h"

#include "zeps/ObjInputStream.h"
#include "zeps/ObjOutputStream.h"

// The base part is written before the flag, and Read takes them in the same order, so the two must
// change together.
void DiagramProjectVisitor::Write(ObjOutputStream& out) {
  Visitor::Write(out);
  out << visitLibraryClasses_;
}

Pobject* DiagramProjectVisitor::Read(ObjInputStream& in) {
  Visitor::Read(in);
  in >> visitLibraryClasses_;
  return this;
}

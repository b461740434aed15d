// ProjectDiagramRef record: the three strings in order.
#include "model/util/ProjectDiagramRef.h"

#include "zeps/ObjInputStream.h"
#include "zeps/ObjOutputStream.h"

// Writes the three strings in the order Read takes them back; the two orders must stay the same,
// or a stored record reads into the wrong fields.
void ProjectDiagramRef::Write(ObjOutputStream& out) {
  out.WriteString(projectFile_.c_str());
  out.WriteString(diagramFile_.c_str());
  out.WriteString(diagramName_.c_str());
}

Pobject* ProjectDiagramRef::Read(ObjInputStream& in) {
  in >> projectFile_ >> diagramFile_ >> diagramName_;
  return this;
}

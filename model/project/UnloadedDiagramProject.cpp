// UnloadedDiagramProject: record and ownership of its blank diagram reference.
#include "model/project/UnloadedDiagramProject.h"

#include "zeps/ObjInputStream.h"
#include "zeps/ObjOutputStream.h"

UnloadedDiagramProject::UnloadedDiagramProject() : ref_(new UnloadedClassDiagramRef()) { ref_->SetProject(this); }

UnloadedDiagramProject::UnloadedDiagramProject(ObjInputStream* in) : DiagramProject(in) {}

UnloadedDiagramProject::~UnloadedDiagramProject() { delete ref_; }

void UnloadedDiagramProject::Write(ObjOutputStream& out) {
  DiagramProject::Write(out);
  out.WriteObject(ref_);
}

Pobject* UnloadedDiagramProject::Read(ObjInputStream& in) {
  DiagramProject::Read(in);
  delete ref_;
  ref_ = in.ReadOwnedObjectAs<UnloadedClassDiagramRef>();
  return this;
}

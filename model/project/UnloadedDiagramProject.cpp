// UnloadedDiagramProject: record and ownership of its blank diagram reference.
#include "model/project/UnloadedDiagramProject.h"

#include "zeps/ObjInputStream.h"
#include "zeps/ObjOutputStream.h"

// The reference is owned through ref_ and freed with the project; SetProject points it back at
// this placeholder.
UnloadedDiagramProject::UnloadedDiagramProject() : ref_(std::make_unique<UnloadedClassDiagramRef>()) {
  ref_->SetProject(this);
}

// A project built from a stream has no reference until Read fills ref_.
UnloadedDiagramProject::UnloadedDiagramProject(ObjInputStream* in) : DiagramProject(in) {}

UnloadedDiagramProject::~UnloadedDiagramProject() = default;

// The base fields go first, then the reference, the order Read expects.
void UnloadedDiagramProject::Write(ObjOutputStream& out) {
  DiagramProject::Write(out);
  out.WriteObject(ref_.get());
}

Pobject* UnloadedDiagramProject::Read(ObjInputStream& in) {
  DiagramProject::Read(in);
  // Any reference held before is freed by reset when the read one takes its place.
  ref_.reset(in.ReadOwnedObjectAs<UnloadedClassDiagramRef>());
  return this;
}

// The walk over a project's diagrams and classes as the classes and diagrams take part in it:
// the visitor they hand themselves to. The visitors that do the work are in
// model/project/ProjectVisitors.h.
#pragma once

#include <cstdint>

#include "zeps/Pobject.h"

class CClass;
class DiagramProject;
class DiagramRef;

class DiagramProjectVisitor : public Visitor {
public:
  static constexpr int16_t kClassId = 100;

  explicit DiagramProjectVisitor(bool visitLibraryClasses = false) : visitLibraryClasses_(visitLibraryClasses) {}
  explicit DiagramProjectVisitor(ObjInputStream* in) : Visitor(in) {}
  ~DiagramProjectVisitor() override = default;

  int16_t GetClassId() const override { return kClassId; }
  const char* GetClassName() const override { return "DiagramProjectVisitor"; }
  void Write(ObjOutputStream& out) override;
  Pobject* Read(ObjInputStream& in) override;

  virtual bool GetVisitLibraryClasses() const { return visitLibraryClasses_; }
  virtual void SetVisitLibraryClasses(bool on) { visitLibraryClasses_ = on; }
  // True: diagrams are loaded and their classes visited.
  virtual bool WantsClasses() const { return true; }
  virtual void VisitProject(DiagramProject*) {}
  virtual void VisitDiagram(DiagramRef*) {}
  virtual void VisitClass(CClass*) {}

  void SetDone(bool done = true) { done_ = done; }

private:
  bool visitLibraryClasses_ = false;
};

// UnloadedDiagramProject: the placeholder shown while no project is open: one blank diagram,
// nothing ever written.
#pragma once

#include <memory>

#include "model/project/DiagramProject.h"
#include "model/project/DiagramRef.h"

class UnloadedDiagramProject : public DiagramProject {
public:
  static constexpr int16_t kClassId = 8518;

  UnloadedDiagramProject();
  explicit UnloadedDiagramProject(ObjInputStream* in);
  ~UnloadedDiagramProject() override;

  int16_t GetClassId() const override { return kClassId; }
  const char* GetClassName() const override { return "UnloadedDiagramProject"; }
  void Write(ObjOutputStream& out) override;
  Pobject* Read(ObjInputStream& in) override;

  // The only diagram is the blank one; null on a stream-built project before Read.
  DiagramRef* GetDefaultDiagram() override { return ref_.get(); }
  // Every other operation is a no-op: refreshing finds zero diagrams, Save reports success without
  // writing anything, AddDiagram refuses, and Accept visits nothing.
  int RefreshDiagramList() override { return 0; }
  bool Save() override { return true; }
  bool AddDiagram(DiagramRef*) override { return false; }
  void Accept(DiagramProjectVisitor&) override {}
  // Any path asked for comes back empty.
  void MakeFilePath(std::string& out, const std::string&, const std::string&, const std::string&) override {
    out.clear();
  }
  // Answers Cancel without showing anything, so callers change no options.
  DialogResult EditCompileRunOptions() override { return DialogResult::Cancel; }
  void Compile() override {}
  void Run() override {}

private:
  // Owned here; its project pointer is this placeholder.
  std::unique_ptr<UnloadedClassDiagramRef> ref_;
};

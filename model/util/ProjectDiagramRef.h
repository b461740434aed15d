// ProjectDiagramRef: one entry of the recent-diagram history (project file, diagram file,
// diagram name).
#pragma once

#include <string>

#include "zeps/Pobject.h"

class ProjectDiagramRef : public Pobject {
public:
  // Identifies this record type in the object stream; GetClassId returns it.
  static constexpr int16_t kClassId = 15530;

  ProjectDiagramRef() = default;
  // Takes the strings by value and moves them into the fields.
  ProjectDiagramRef(std::string projectFile, std::string diagramFile, std::string diagramName)
      : projectFile_(std::move(projectFile)),
        diagramFile_(std::move(diagramFile)),
        diagramName_(std::move(diagramName)) {}
  // Stream constructor: leaves all three strings empty, for Read to fill afterwards.
  explicit ProjectDiagramRef(ObjInputStream*) {}

  int16_t GetClassId() const override { return kClassId; }
  const char* GetClassName() const override { return "ProjectDiagramRef"; }
  void Write(ObjOutputStream& out) override;
  Pobject* Read(ObjInputStream& in) override;

  // The getters return copies of the fields, so a caller cannot change the record through them.
  virtual std::string GetProjectFile() const { return projectFile_; }
  virtual void SetProjectFile(const std::string& s) { projectFile_ = s; }
  virtual std::string GetDiagramFile() const { return diagramFile_; }
  virtual void SetDiagramFile(const std::string& s) { diagramFile_ = s; }
  virtual std::string GetDiagramName() const { return diagramName_; }
  virtual void SetDiagramName(const std::string& s) { diagramName_ = s; }

private:
  std::string projectFile_;
  std::string diagramFile_;
  std::string diagramName_;
};

// The Java writers joined to the project: a project context that answers from the open project
// and the current class diagram, and the project's code services (regenerating a class's file,
// carrying a class's changes into its file) answered by the class writer.
#pragma once

#include "codegen/java/JavaWriterServices.h"
#include "model/projectseams/ProjectSeams.h"

class ProjectJavaContext : public JavaProjectContext {
public:
  std::string MakeFilePath(const std::string& packagePath, const std::string& name,
                           const std::string& extension) override;
  bool IsProjectOpen() override;
  std::string GetProjectName() override;
  std::string GetCopyright() override;
  bool GetDiagramName(CClass& cls, std::string& name) override;
  std::string GetDesigner() override;
  // The class's own phase rule (it follows the project's switches).
  void SyncPhaseWithMembers(CClass& cls) override;
};

// Overrides the two class-file services; the application derives its services from this one
// (or forwards these two) alongside the compile and run options.
class JavaCodeServices : public ProjectCodeServices {
public:
  void RegenerateClassSource(CClass& cls) override;
  // changed holds the class as it was; target is the class with its new name and package.
  void ApplyClassChanges(CClass& target, CClass& changed) override;
};

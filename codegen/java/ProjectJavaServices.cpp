// The project-backed context and code services of the Java writers.
#include "codegen/java/ProjectJavaServices.h"

#include <memory>

#include "codegen/java/ClassPE.h"
#include "model/classmodel/CClass.h"
#include "model/project/Diagram.h"
#include "model/project/DiagramProject.h"
#include "model/projectseams/ProjectState.h"

// Asks the open project to build the path and falls back to the base context's path when no
// project is open or when the project leaves the path empty, so callers always get a path.
std::string ProjectJavaContext::MakeFilePath(const std::string& packagePath, const std::string& name,
                                             const std::string& extension) {
  DiagramProject* project = GetProjectController().GetCurrentProject();
  if (!project) return JavaProjectContext::MakeFilePath(packagePath, name, extension);
  std::string path;
  project->MakeFilePath(path, packagePath, name, extension);
  if (path.empty()) return JavaProjectContext::MakeFilePath(packagePath, name, extension);
  return path;
}

// Open means the project controller has a current project; the project-backed answers below return
// empty text when it has none.
bool ProjectJavaContext::IsProjectOpen() { return GetProjectController().GetCurrentProject() != nullptr; }

std::string ProjectJavaContext::GetProjectName() {
  DiagramProject* project = GetProjectController().GetCurrentProject();
  return project ? project->GetProjectName() : std::string();
}

std::string ProjectJavaContext::GetCopyright() {
  DiagramProject* project = GetProjectController().GetCurrentProject();
  return project ? project->GetCopyright() : std::string();
}

// The name comes from the class's owning Diagram; without one the answer is false and name keeps
// whatever it held.
bool ProjectJavaContext::GetDiagramName(CClass& cls, std::string& name) {
  auto* diagram = cls.GetOwner<Diagram>();
  if (!diagram) return false;
  name = diagram->GetName();
  return true;
}

// Read from the current class diagram's analyst, and empty when no class diagram is current.
std::string ProjectJavaContext::GetDesigner() {
  ClassDiagram* diagram = GetCurrentClassDiagram();
  return diagram ? diagram->GetAnalyst() : std::string();
}

// A fresh class writer per call, owned here and destroyed when the regeneration returns.
void JavaCodeServices::RegenerateClassSource(CClass& cls) {
  std::unique_ptr<ClassPE> writer(ClassPE::Create(&cls));
  writer->RegenerateFile();
}

void JavaCodeServices::ApplyClassChanges(CClass& target, CClass& changed) {
  std::unique_ptr<ClassPE> writer(ClassPE::Create(&target));
  // The writer is marked as following another diagram before the changes are applied.
  writer->SetFollowingAnotherDiagram(true);
  writer->ApplyClassChanges(changed);
}

void ProjectJavaContext::SyncPhaseWithMembers(CClass& cls) { cls.SyncPhaseWithMembers(false); }

// ProjectClassModelContext: class defaults from the current diagram and project.
#include "model/project/ProjectClassModelContext.h"

#include <algorithm>

#include "model/project/Diagram.h"
#include "model/project/ModelRepository.h"
#include "model/project/OODBGenerator.h"
#include "model/project/ProjectSeams.h"
#include "model/project/ProjectState.h"

namespace {
ModelRepository* CurrentRepository() {
  return dynamic_cast<ModelRepository*>(GetProjectController().GetCurrentProject());
}
}  // namespace

std::string ProjectClassModelContext::GetDefaultPackage() {
  ClassDiagram* diagram = GetCurrentClassDiagram();
  return diagram ? diagram->GetDefaultPackage() : std::string();
}

uint32_t ProjectClassModelContext::NextClassNumber() {
  ClassDiagram* diagram = GetCurrentClassDiagram();
  return diagram ? diagram->NextClassNumber() : 0;
}

std::string ProjectClassModelContext::GetHeaderExtension() {
  ModelRepository* project = CurrentRepository();
  return project ? project->GetHeaderExtension() : std::string("h");
}

std::string ProjectClassModelContext::GetSourceExtension() {
  ModelRepository* project = CurrentRepository();
  return project ? project->GetSourceExtension() : std::string("java");
}

uint16_t ProjectClassModelContext::GetFirstClassId(Pobject* diagram) {
  auto* classDiagram = dynamic_cast<ClassDiagram*>(diagram);
  if (classDiagram == nullptr) classDiagram = GetCurrentClassDiagram();
  OODBGenerator* generator = classDiagram ? classDiagram->GetGenerator() : nullptr;
  return generator ? generator->GetFirstClassId() : 0;
}

bool ProjectClassModelContext::GetAutoPhaseChecking() {
  ModelRepository* project = CurrentRepository();
  return project && project->GetAutoPhaseChecking();
}

bool ProjectClassModelContext::GetSilentPhaseChecking() {
  ModelRepository* project = CurrentRepository();
  return project && project->GetSilentPhaseChecking();
}

bool ProjectClassModelContext::GetShowPhaseIcons() {
  ModelRepository* project = CurrentRepository();
  return project && project->GetShowPhaseIcons();
}

std::string ProjectClassModelContext::MakeClassFilePath(const std::string& package, const std::string& name,
                                                        const std::string& extension) {
  std::string directory = package;
  std::replace(directory.begin(), directory.end(), '.', '/');
  ModelRepository* project = CurrentRepository();
  if (project == nullptr) return ClassModelContext::MakeClassFilePath(package, name, extension);
  std::string path;
  project->MakeFilePath(path, directory, name, extension);
  return path;
}

bool ProjectClassModelContext::HasMappingFiles() {
  ClassDiagram* diagram = GetCurrentClassDiagram();
  OODBGenerator* generator = diagram ? diagram->GetGenerator() : nullptr;
  return generator && generator->HasMappingFiles();
}

void ProjectClassModelContext::PropagateClassChange(const CClass& old, const std::string& name,
                                                    const std::string& package, const std::string& fileName) {
  if (ModelRepository* project = CurrentRepository())
    project->PropagateClassChange(const_cast<CClass*>(&old), name, package, fileName);
}

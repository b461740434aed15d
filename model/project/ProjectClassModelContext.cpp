// ProjectClassModelContext: class defaults from the current diagram and project.
#include "model/project/ProjectClassModelContext.h"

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

// ProjectClassModelContext: class defaults from the current diagram and project.
#include "model/project/ProjectClassModelContext.h"

#include <algorithm>
#include <sstream>

#include "model/classmodel/CClass.h"
#include "model/project/Diagram.h"
#include "model/project/DiagramRef.h"
#include "model/project/ModelRepository.h"
#include "model/project/OODBGenerator.h"
#include "model/projectseams/ProjectSeams.h"
#include "model/projectseams/ProjectState.h"
#include "model/util/FileUtil.h"

namespace {
// Yields null both when no class diagram is current and when the current one has no generator, so
// every caller below must test the result.
OODBGenerator* CurrentGenerator() {
  ClassDiagram* diagram = GetCurrentClassDiagram();
  return diagram ? diagram->GetGenerator() : nullptr;
}

// The dynamic_cast gives null when no project is open and when the open project is not a
// ModelRepository; either way the methods below use their defaults.
ModelRepository* CurrentRepository() {
  return dynamic_cast<ModelRepository*>(GetProjectController().GetCurrentProject());
}
}  // namespace

std::string ProjectClassModelContext::GetProjectDirectory() {
  ModelRepository* project = CurrentRepository();
  return project ? project->GetDirectory() : std::string();
}

std::string ProjectClassModelContext::GetDefaultPackage() {
  ClassDiagram* diagram = GetCurrentClassDiagram();
  return diagram ? diagram->GetDefaultPackage() : std::string();
}

uint32_t ProjectClassModelContext::NextClassNumber() {
  ClassDiagram* diagram = GetCurrentClassDiagram();
  return diagram ? diagram->NextClassNumber() : 0;
}

// Without a repository the header extension is "h" and, below, the source extension is "java".
std::string ProjectClassModelContext::GetHeaderExtension() {
  ModelRepository* project = CurrentRepository();
  return project ? project->GetHeaderExtension() : std::string("h");
}

std::string ProjectClassModelContext::GetSourceExtension() {
  ModelRepository* project = CurrentRepository();
  return project ? project->GetSourceExtension() : std::string("java");
}

// The diagram passed in is used only when it really is a ClassDiagram; anything else, null
// included, falls back to the current class diagram. The answer is 0 when no diagram or no
// generator is found.
uint16_t ProjectClassModelContext::GetFirstClassId(Pobject* diagram) {
  auto* classDiagram = dynamic_cast<ClassDiagram*>(diagram);
  if (classDiagram == nullptr) classDiagram = GetCurrentClassDiagram();
  OODBGenerator* generator = classDiagram ? classDiagram->GetGenerator() : nullptr;
  return generator ? generator->GetFirstClassId() : 0;
}

// This and the two checks below answer false when there is no repository.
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
  // Below the project's folder unless the package names a folder of its own.
  const ClassFilePlace place = ClassFilePlaceOf(package, name);
  ModelRepository* project = CurrentRepository();
  // With no repository the base context builds the path, and the place computed above goes unused.
  if (project == nullptr) return ClassModelContext::MakeClassFilePath(package, name, extension);
  std::string path;
  // MakeFilePath writes its result into path rather than returning it.
  project->MakeFilePath(path, place.directory, place.name, extension);
  return path;
}

bool ProjectClassModelContext::HasMappingFiles() {
  ClassDiagram* diagram = GetCurrentClassDiagram();
  OODBGenerator* generator = diagram ? diagram->GetGenerator() : nullptr;
  return generator && generator->HasMappingFiles();
}

std::string ProjectClassModelContext::GetMappingAspectName(int aspect) {
  OODBGenerator* generator = CurrentGenerator();
  return generator ? generator->GetMappingAspectName(aspect) : std::string();
}

// Returns an empty string when there is no generator or when the generator writes nothing, as the
// plain one does.
std::string ProjectClassModelContext::GetGeneratedMapping(CClass& cls) {
  std::ostringstream out;
  if (OODBGenerator* generator = CurrentGenerator()) generator->WriteClassMapping(cls, out);
  return out.str();
}

std::string ProjectClassModelContext::GetGeneratedMapping(Data& member) {
  std::ostringstream out;
  if (OODBGenerator* generator = CurrentGenerator()) generator->WriteDataMemberCode(out, member, 35);
  return out.str();
}

bool ProjectClassModelContext::GetMappingFilePath(CClass& cls, std::string& path) {
  OODBGenerator* generator = CurrentGenerator();
  // When this returns false, path is left as the caller passed it.
  if (generator == nullptr || !generator->HasMappingFiles()) return false;
  // The metadata file name is asked for, not the mapping file name, so a generator that keeps
  // metadata per package can answer its package file.
  path = generator->GetMetaDataFileName(cls);
  return true;
}

std::string ProjectClassModelContext::GetMappingFileExtension(CClass& cls) {
  OODBGenerator* generator = CurrentGenerator();
  // Without a generator the class's own header extension is used.
  return generator ? generator->GetFileExtension(cls) : cls.GetHeaderExtension();
}

void ProjectClassModelContext::PropagateClassChange(const CClass& old, const std::string& name,
                                                    const std::string& package, const std::string& fileName) {
  // Does nothing without a repository. The const_cast is there because the repository takes a
  // non-const pointer.
  if (ModelRepository* project = CurrentRepository())
    project->PropagateClassChange(const_cast<CClass*>(&old), name, package, fileName);
}

// Collects the shown diagram's classes first, then those of every other class diagram of the
// project that is already loaded. Diagrams that are not loaded are skipped.
std::vector<CClass*> ProjectClassModelContext::GetClassesInMemory() {
  std::vector<CClass*> classes;
  auto add = [&classes](ClassDiagram* diagram) {
    if (diagram == nullptr || diagram->GetIcons() == nullptr) return;
    for (Icon* icon : *diagram->GetIcons())
      if (auto* c = dynamic_cast<CClass*>(icon)) classes.push_back(c);
  };
  ClassDiagram* shown = GetCurrentClassDiagram();
  add(shown);
  if (ModelRepository* project = CurrentRepository())
    if (DiagramRefArray* refs = project->GetDiagrams())
      for (DiagramRef* ref : *refs)
        if (auto* classRef = dynamic_cast<ClassDiagramRef*>(ref))
          if (ClassDiagram* loaded = classRef->GetClassDiagram(); loaded != nullptr && loaded != shown) add(loaded);
  return classes;
}

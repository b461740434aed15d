// The headless seams: a slate that writes diagram files directly, a controller that only keeps
// the current project, and code services that generate nothing.
#include "model/project/ProjectSeams.h"

#include "model/classmodel/CClass.h"
#include "model/project/CompileRunOptions.h"
#include "model/project/Diagram.h"
#include "model/project/DiagramFile.h"
#include "model/project/DiagramRef.h"
#include "model/project/ProjectState.h"
#include "model/ModelServices.h"
#include "platform/ServiceCheck.h"


DiagramSaveOutcome SlateAccess::SaveDiagram(ClassDiagram* diagram, const std::string& path) {
  if (diagram == nullptr) return DiagramSaveOutcome::Unchanged;
  return SaveDiagramFile(*diagram, path);
}

CClass* SlateAccess::FindClass(const std::string& package, const std::string& name) {
  ClassDiagram* diagram = GetCurrentClassDiagram();
  if (diagram == nullptr || diagram->GetIcons() == nullptr) return nullptr;
  for (Icon* icon : *diagram->GetIcons()) {
    auto* cls = dynamic_cast<CClass*>(icon);
    if (cls && cls->GetPackage() == package && cls->GetName() == name) return cls;
  }
  return nullptr;
}

DiagramProject* ProjectControllerAccess::GetCurrentProject() { return project_; }

void ProjectControllerAccess::SetCurrentProject(DiagramProject* project, const std::string&, bool) {
  project_ = project;
}

void ProjectControllerAccess::CloseDiagram() { SetCurrentClassDiagram(nullptr); }

void ProjectControllerAccess::SetCurrentDiagram(DiagramRef* ref, bool) {
  SetCurrentClassDiagram(ref ? dynamic_cast<ClassDiagram*>(ref->GetDiagram()) : nullptr);
}

void ProjectControllerAccess::ProjectDestroyed(DiagramProject* project) {
  if (project_ == project) project_ = nullptr;
}

bool ProjectCodeServices::IsRunOptions(const Pobject* options) const {
  return dynamic_cast<const CompileRunOptions*>(options) != nullptr;
}

DialogResult ProjectCodeServices::EditCompileRunOptions(Pobject* options) {
  auto* runOptions = dynamic_cast<CompileRunOptions*>(options);
  return runOptions ? runOptions->EditOptions(GetSlateAccess().GetDialogOwner()) : DialogResult::Cancel;
}

SlateAccess& GetSlateAccess() { return RequireService(GetModelServices().slate, "SlateAccess"); }
ProjectControllerAccess& GetProjectController() {
  return RequireService(GetModelServices().controller, "ProjectControllerAccess");
}
ProjectCodeServices& GetProjectCodeServices() {
  return RequireService(GetModelServices().code, "ProjectCodeServices");
}

// The default seams: a slate that writes diagram files directly, a controller that only keeps
// the current project, and code services that generate nothing.
#include "model/project/ProjectSeams.h"

#include "model/classmodel/CClass.h"
#include "model/project/Diagram.h"
#include "model/project/DiagramFile.h"
#include "model/project/DiagramRef.h"
#include "model/project/ProjectState.h"

namespace {
SlateAccess g_defaultSlate;
ProjectControllerAccess g_defaultController;
ProjectCodeServices g_defaultServices;
SlateAccess* g_slate = nullptr;
ProjectControllerAccess* g_controller = nullptr;
ProjectCodeServices* g_services = nullptr;
}  // namespace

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
  return options != nullptr && options->GetClassIdAsInt() == kRunOptionsClassId;
}

SlateAccess& GetSlateAccess() { return g_slate ? *g_slate : g_defaultSlate; }
ProjectControllerAccess& GetProjectController() { return g_controller ? *g_controller : g_defaultController; }
ProjectCodeServices& GetProjectCodeServices() { return g_services ? *g_services : g_defaultServices; }
void SetSlateAccess(SlateAccess* slate) { g_slate = slate; }
void SetProjectController(ProjectControllerAccess* controller) { g_controller = controller; }
void SetProjectCodeServices(ProjectCodeServices* services) { g_services = services; }

// The headless seams: a slate that writes diagram files directly, a controller that only keeps
// the current project, and code services that generate nothing.
#include "model/projectseams/ProjectSeams.h"

#include <memory>

#include "model/classmodel/CClass.h"
#include "model/classmodel/ClassModelHooks.h"
#include "model/classmodel/Relationship.h"
#include "model/project/CompileRunOptions.h"
#include "model/project/Diagram.h"
#include "model/project/DiagramFile.h"
#include "model/project/DiagramProject.h"
#include "model/project/DiagramRef.h"
#include "model/project/ModelRepository.h"
#include "model/project/OODBGenerator.h"
#include "model/projectseams/ProjectState.h"
#include "model/seams/ModelServices.h"
#include "model/util/FileUtil.h"
#include "platform/ServiceCheck.h"

DiagramSaveOutcome SlateAccess::SaveDiagram(ClassDiagram* diagram, const std::string& path,
                                            const std::function<bool(const std::string& path)>& mayOverwrite) {
  // A null diagram writes nothing and reports Unchanged.
  if (diagram == nullptr) return DiagramSaveOutcome::Unchanged;
  return SaveDiagramFile(*diagram, path, nullptr, mayOverwrite);
}

namespace {
// Null when no class diagram is current, so callers can tell that apart from an empty diagram.
IconArray* CurrentIcons() {
  ClassDiagram* diagram = GetCurrentClassDiagram();
  return diagram != nullptr ? diagram->GetIcons() : nullptr;
}
}  // namespace

CClass* SlateAccess::FindClassIcon(const std::string& name) {
  IconArray* icons = CurrentIcons();
  // Looks the name up through index_ over the current icons. The result is null when there is no
  // diagram or no match.
  return icons != nullptr ? index_.Find(icons->Items(), name) : nullptr;
}

std::vector<CClass*> SlateAccess::FindClassIcons(const std::string& name) {
  IconArray* icons = CurrentIcons();
  // With no current diagram the result is an empty list.
  return icons != nullptr ? index_.FindAll(icons->Items(), name) : std::vector<CClass*>{};
}

// Gives a key that tells packages apart. The key is empty for no package folder and for the
// project root itself. Otherwise it is the Java package name relative to the root, or the absolute
// folder when that name is empty. Trailing slashes come off the root, but at least one character
// is kept, so "/p/" becomes "/p" while "/" stays "/".
std::string ClassPackageKey(const std::string& package) {
  std::string root = GetClassModelContext().GetProjectDirectory();
  while (root.size() > 1 && root.back() == '/') root.pop_back();
  const std::string directory = PackageDirectoryWithin(package);
  if (directory.empty() || directory == root) return std::string();
  std::string java = JavaPackageName(package, root);
  // Outside the project no package name tells folders apart: the folder does.
  if (java.empty() && directory[0] == '/') return directory;
  return java;
}

// The first class in named whose package key matches the attributes' key wins, so the order of
// named decides between duplicates.
CClass* PickImportedClass(const std::vector<CClass*>& named, const ImportedClassAttributes& a) {
  if (named.empty()) return nullptr;
  const std::string key = ClassPackageKey(a.package);
  for (CClass* cls : named)
    if (ClassPackageKey(cls->GetPackage()) == key) return cls;
  // Attributes that themselves carry the base-class file name never take the library fallback
  // below.
  if (a.fileName == kBaseClassFileName) return nullptr;
  // A class being declared takes the library class a base link made for its name when the
  // link could not tell the package.
  for (CClass* cls : named)
    if (cls->IsLibraryClass() && cls->GetFileName() == kBaseClassFileName && ClassPackageKey(cls->GetPackage()).empty())
      return cls;
  return nullptr;
}

CClass* SlateAccess::FindOrCreateClassIcon(const ImportedClassAttributes& a) {
  ClassDiagram* diagram = GetCurrentClassDiagram();
  if (diagram == nullptr) return nullptr;
  if (CClass* cls = PickImportedClass(FindClassIcons(a.name), a)) {
    // A code-managed class keeps its own attributes. Only other classes are overwritten with the
    // imported ones.
    if (!cls->IsCodeManaged())
      cls->SetAttributes(nullptr, a.name.c_str(), a.fileName.c_str(), a.package.c_str(), a.description.c_str(),
                         a.isAbstract, a.persistent, a.library, a.headerExtension.c_str(), a.sourceExtension.c_str(),
                         a.isInterface, "");
    return cls;
  }
  auto cls = std::make_unique<CClass>(nullptr, a.name.c_str(), a.fileName.c_str(), a.package.c_str(),
                                      a.description.c_str(), a.isAbstract, a.persistent, a.library,
                                      a.headerExtension.c_str(), a.sourceExtension.c_str(), a.isInterface, "");
  // The unique_ptr frees the new class if adding it fails. Once AddIcon has run, the pointer is
  // released and returned.
  diagram->AddIcon(cls.get());
  SetNewClassPending(true);
  return cls.release();
}

bool SlateAccess::AddIcon(Icon* icon) {
  ClassDiagram* diagram = GetCurrentClassDiagram();
  // Returns false and adds nothing when there is no diagram or no icon.
  if (diagram == nullptr || icon == nullptr) return false;
  diagram->AddIcon(icon);
  return true;
}

std::unique_ptr<Icon> SlateAccess::AddBaseClass(CClass& derived, CClass& base, int kind, bool flag) {
  return derived.AddBaseClass(&base, kind, flag);
}

ProjectControllerAccess::ProjectControllerAccess() = default;

// Frees the owned project in the body, so its destructor runs while this controller's members are
// still alive.
ProjectControllerAccess::~ProjectControllerAccess() { owned_.reset(); }

DiagramProject* ProjectControllerAccess::GetCurrentProject() { return project_; }

void ProjectControllerAccess::SetCurrentProject(DiagramProject* project, const std::string&, bool) {
  // Leaving the project taken over frees it (its destructor reports through ProjectDestroyed).
  if (owned_ && owned_.get() != project) owned_.reset();
  // Passing in the project already owned keeps it owned. Only a different project, or null, frees
  // it.
  project_ = project;
}

DiagramProject* ProjectControllerAccess::TakeProject(std::unique_ptr<DiagramProject> project,
                                                     const std::string& diagramName, bool addToHistory) {
  DiagramProject* taken = project.get();
  // Setting the current project first frees any earlier owned project before the new one is owned.
  // A null project leaves nothing current and nothing owned.
  SetCurrentProject(taken, diagramName, addToHistory);
  if (taken != nullptr) owned_ = std::move(project);
  return taken;
}

void ProjectControllerAccess::CloseDiagram() { SetCurrentClassDiagram(nullptr); }

void ProjectControllerAccess::SetCurrentDiagram(DiagramRef* ref, bool) {
  // A null reference, or one whose diagram is not a class diagram, leaves no class diagram
  // current.
  SetCurrentClassDiagram(ref ? dynamic_cast<ClassDiagram*>(ref->GetDiagram()) : nullptr);
}

void ProjectControllerAccess::ProjectDestroyed(DiagramProject* project) {
  // Any other project leaves the current one untouched.
  if (project_ == project) project_ = nullptr;
}

bool ProjectCodeServices::IsRunOptions(const Pobject* options) const {
  return dynamic_cast<const CompileRunOptions*>(options) != nullptr;
}

DialogResult ProjectCodeServices::EditCompileRunOptions(Pobject* options) {
  auto* runOptions = dynamic_cast<CompileRunOptions*>(options);
  // Options that are not CompileRunOptions give Cancel. The dialog is owned by the slate's dialog
  // owner.
  return runOptions ? runOptions->EditOptions(GetSlateAccess().GetDialogOwner()) : DialogResult::Cancel;
}

AssociationCodeSource* ProjectCodeServices::GetAssociationCodeSource() {
  ClassDiagram* diagram = GetCurrentClassDiagram();
  // The current diagram's generator supplies association code. The result is null without a
  // diagram.
  return diagram != nullptr ? diagram->GetGenerator() : nullptr;
}

CClass* ProjectCodeServices::FindCurrentDiagramClass(const std::string& name) {
  ClassDiagram* diagram = GetCurrentClassDiagram();
  if (diagram == nullptr || diagram->GetIcons() == nullptr) return nullptr;
  // A linear scan that matches the name text only. The package is ignored, so the first class with
  // that name is returned.
  for (Icon* icon : *diagram->GetIcons()) {
    auto* cls = dynamic_cast<CClass*>(icon);
    if (cls != nullptr && cls->GetNameText() == name) return cls;
  }
  return nullptr;
}

bool ProjectCodeServices::GetBindingClass(std::string& name, std::string& package) {
  auto* project = dynamic_cast<ModelRepository*>(GetProjectController().GetCurrentProject());
  // Returns false without a repository, leaving name and package untouched.
  if (project == nullptr) return false;
  name = project->GetBindingClassName();
  package = project->GetBindingClassPackage();
  return true;
}

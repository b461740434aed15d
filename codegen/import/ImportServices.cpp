// The default slate and progress of the source import: the current class diagram, no display.
#include "codegen/import/ImportServices.h"

#include "codegen/java/JavaWriterServices.h"
#include "model/classmodel/CClass.h"
#include "model/elements/Relationship.h"
#include "model/project/Diagram.h"
#include "model/project/ProjectState.h"

CClass* ImportSlate::FindOrCreateClassIcon(const ImportedClassAttributes& a) {
  ClassDiagram* diagram = GetCurrentClassDiagram();
  if (diagram == nullptr) return nullptr;
  if (IconArray* icons = diagram->GetIcons()) {
    for (Icon* icon : *icons) {
      auto* cls = dynamic_cast<CClass*>(icon);
      if (cls == nullptr || cls->GetNameText() != a.name) continue;
      if (!cls->IsCodeManaged())
        cls->SetAttributes(nullptr, a.name.c_str(), a.fileName.c_str(), a.package.c_str(), a.description.c_str(),
                           a.isAbstract, a.persistent, a.library, a.headerExtension.c_str(),
                           a.sourceExtension.c_str(), a.isInterface, "");
      return cls;
    }
  }
  auto* cls = new CClass(nullptr, a.name.c_str(), a.fileName.c_str(), a.package.c_str(), a.description.c_str(),
                         a.isAbstract, a.persistent, a.library, a.headerExtension.c_str(),
                         a.sourceExtension.c_str(), a.isInterface, "");
  diagram->AddIcon(cls);
  SetNewClassPending(true);
  return cls;
}

Icon* ImportSlate::AddBaseClass(CClass& derived, CClass& base, int kind) {
  return derived.AddBaseClass(&base, kind, false);
}

void ImportSlate::AddLink(Icon* link) {
  if (link == nullptr) return;
  ClassDiagram* diagram = GetCurrentClassDiagram();
  if (diagram == nullptr) {
    // No diagram to own it: the link leaves both classes and goes.
    link->Detach(nullptr);
    delete link;
    return;
  }
  diagram->AddIcon(link);
}

namespace {
ImportSlate defaultSlate;
ImportProgress defaultProgress;
ImportSlate* slate = &defaultSlate;
ImportProgress* progress = &defaultProgress;
}  // namespace

ImportSlate& GetImportSlate() { return *slate; }
ImportProgress& GetImportProgress() { return *progress; }
void SetImportSlate(ImportSlate* s) { slate = s ? s : &defaultSlate; }
void SetImportProgress(ImportProgress* p) { progress = p ? p : &defaultProgress; }

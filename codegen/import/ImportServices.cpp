// The headless slate and progress of the source import: the current class diagram, no display.
#include "codegen/import/ImportServices.h"

#include "codegen/CodegenServices.h"
#include "codegen/java/JavaWriterServices.h"
#include "platform/ServiceCheck.h"
#include "model/classmodel/CClass.h"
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

Icon* ImportSlate::AddBaseClass(CClass&, CClass&, int) { return nullptr; }

ImportSlate& GetImportSlate() { return RequireService(GetCodegenServices().importSlate, "ImportSlate"); }
ImportProgress& GetImportProgress() {
  return RequireService(GetCodegenServices().importProgress, "ImportProgress");
}

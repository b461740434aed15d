// The headless slate and progress of the source import: the current class diagram, no display.
#include "codegen/import/ImportServices.h"

#include "codegen/CodegenServices.h"
#include "codegen/java/JavaWriterServices.h"
#include "platform/ServiceCheck.h"
#include "model/classmodel/CClass.h"
#include "model/elements/Relationship.h"
#include "model/project/Diagram.h"
#include "model/project/ProjectState.h"

void ClassIconIndex::Rebuild(const std::vector<Icon*>& icons) {
  byName_.clear();
  icons_ = &icons;
  indexed_ = 0;
  Extend(icons);
}

void ClassIconIndex::Extend(const std::vector<Icon*>& icons) {
  for (std::size_t i = indexed_; i < icons.size(); ++i) {
    if (auto* cls = dynamic_cast<CClass*>(icons[i])) byName_.emplace(cls->GetNameText(), Entry{cls, i});
  }
  indexed_ = icons.size();
  last_ = icons.empty() ? nullptr : icons.back();
}

CClass* ClassIconIndex::Find(const std::vector<Icon*>& icons, const std::string& name) {
  if (&icons != icons_ || icons.size() < indexed_ || (indexed_ > 0 && icons[indexed_ - 1] != last_))
    Rebuild(icons);
  else
    Extend(icons);
  auto it = byName_.find(name);
  if (it == byName_.end()) return nullptr;
  // The entry is trusted only while the list still holds it where it was seen, under that name.
  const Entry& e = it->second;
  if (e.position < icons.size() && icons[e.position] == e.cls && e.cls->GetNameText() == name) return e.cls;
  Rebuild(icons);
  it = byName_.find(name);
  return it == byName_.end() ? nullptr : it->second.cls;
}

CClass* ImportSlate::FindOrCreateClassIcon(const ImportedClassAttributes& a) {
  ClassDiagram* diagram = GetCurrentClassDiagram();
  if (diagram == nullptr) return nullptr;
  if (IconArray* icons = diagram->GetIcons()) {
    if (CClass* cls = index_.Find(icons->Items(), a.name)) {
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

ImportSlate& GetImportSlate() { return RequireService(GetCodegenServices().importSlate, "ImportSlate"); }
ImportProgress& GetImportProgress() {
  return RequireService(GetCodegenServices().importProgress, "ImportProgress");
}

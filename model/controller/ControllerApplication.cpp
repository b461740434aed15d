// The neutral application of the project controller: slate operations on the current class
// diagram, and the installed sample-applet maker.
#include "model/controller/ControllerApplication.h"

#include "model/ModelServices.h"
#include "model/classmodel/CClass.h"
#include "model/project/Diagram.h"
#include "model/elements/Relationship.h"
#include "model/project/ProjectState.h"

SampleAppletMaker* GetSampleAppletMaker() { return GetModelServices().sampleApplet; }

CClass* ControllerApplication::FindClassIcon(const std::string& name) {
  ClassDiagram* diagram = GetCurrentClassDiagram();
  IconArray* icons = diagram != nullptr ? diagram->GetIcons() : nullptr;
  if (icons == nullptr) return nullptr;
  for (Icon* icon : *icons) {
    auto* cls = dynamic_cast<CClass*>(icon);
    if (cls != nullptr && cls->GetNameText() == name) return cls;
  }
  return nullptr;
}

bool ControllerApplication::AddIcon(Icon* icon) {
  ClassDiagram* diagram = GetCurrentClassDiagram();
  if (diagram == nullptr || icon == nullptr) return false;
  diagram->AddIcon(icon);
  return true;
}

// The sample applet's link: public inheritance (kind 1) with the flag set.
Icon* ControllerApplication::AddBaseClass(CClass& derived, CClass& base) { return derived.AddBaseClass(&base, 1, true); }

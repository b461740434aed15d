// The association ends reach the persistence generator of the current class diagram.
#include "model/elements/AssociationCode.h"
#include "model/project/Diagram.h"
#include "model/project/OODBGenerator.h"
#include "model/projectseams/ProjectState.h"

AssociationCodeSource* GetCurrentAssociationCodeSource() {
  ClassDiagram* diagram = GetCurrentClassDiagram();
  return diagram != nullptr ? diagram->GetGenerator() : nullptr;
}

// The table of class ids that the model's files depend on: every stored project and
// diagram file names its objects by these ids.
#include "model/ModelFactory.h"

#include "model/classmodel/CClass.h"
#include "model/classmodel/Data.h"
#include "model/classmodel/Function.h"
#include "model/classmodel/PersistenceDirectives.h"
#include "model/classmodel/CardinalityAnchor.h"
#include "model/elements/Icon.h"
#include "model/classmodel/LinkChain.h"
#include "model/classmodel/Relationship.h"
#include "model/elements/RoleText.h"
#include "model/elements/TextBase.h"
#include "model/project/ClassRef.h"
#include "model/project/Diagram.h"
#include "model/project/DiagramRef.h"
#include "model/project/ModelRepository.h"
#include "model/project/OODBGenerator.h"
#include "model/project/UnloadedDiagramProject.h"
#include "model/util/Stereotype.h"
#include "zeps/ClassRegistry.h"

void RegisterModelClasses() {
  // Each family of classes adds its ids here as it is built.
  RegisterPersistentClass(Icon::kClassId, &MakePersistent<Icon>);
  RegisterPersistentClass(Annotation::kClassId, &MakePersistent<Annotation>);
  RegisterPersistentClass(TextBase::kClassId, &MakePersistent<TextBase>);
  RegisterPersistentClass(RoleText::kClassId, &MakePersistent<RoleText>);
  // Links, relationships and association ends.
  RegisterPersistentClass(LinkChain::kClassId, &MakePersistent<LinkChain>);
  RegisterPersistentClass(AssociationChain::kClassId, &MakePersistent<AssociationChain>);
  RegisterPersistentClass(BaseClassRef::kClassId, &MakePersistent<BaseClassRef>);
  RegisterPersistentClass(CardinalityAnchor::kClassId, &MakePersistent<CardinalityAnchor>);
  RegisterPersistentClass(Stereotype::kClassId, &MakePersistent<Stereotype>);
  // Diagrams and projects. Id 10 is the class diagram's id in older files.
  RegisterPersistentClass(ClassDiagram::kOldClassId, &MakePersistent<ClassDiagram>);
  RegisterPersistentClass(ClassDiagram::kClassId, &MakePersistent<ClassDiagram>);
  RegisterPersistentClass(Diagram::kClassId, &MakePersistent<Diagram>);
  RegisterPersistentClass(ModelRepository::kClassId, &MakePersistent<ModelRepository>);
  RegisterPersistentClass(UnloadedDiagramProject::kClassId, &MakePersistent<UnloadedDiagramProject>);
  RegisterPersistentClass(DiagramRef::kClassId, &MakePersistent<DiagramRef>);
  RegisterPersistentClass(ClassDiagramRef::kClassId, &MakePersistent<ClassDiagramRef>);
  RegisterPersistentClass(UnloadedClassDiagramRef::kClassId, &MakePersistent<UnloadedClassDiagramRef>);
  RegisterPersistentClass(ClassRef::kClassId, &MakePersistent<ClassRef>);
  // The plain persistence generator; the code generators register their own kinds.
  RegisterPersistentClass(OODBGenerator::kClassId, &MakePersistent<OODBGenerator>);
  RegisterPersistentClass(CClass::kClassId, &MakePersistent<CClass>);
  RegisterPersistentClass(FConstructor::kClassId, &MakePersistent<FConstructor>);
  RegisterPersistentClass(Data::kClassId, &MakePersistent<Data>);
  RegisterPersistentClass(FDestructor::kClassId, &MakePersistent<FDestructor>);
  RegisterPersistentClass(Function::kClassId, &MakePersistent<Function>);
  RegisterPersistentClass(MessageResponse::kClassId, &MakePersistent<MessageResponse>);
  RegisterPersistentClass(FReadWrite::kClassId, &MakePersistent<FReadWrite>);
  RegisterPersistentClass(PersistenceDirectives::kClassId, &MakePersistent<PersistenceDirectives>);
  // The project controller (15522) and its history entries (15530) are written but never
  // read back as such: a file holding them must not replace the program's own controller.
}

// The table of class ids that the model's files depend on: every stored project and
// diagram file names its objects by these ids.
#include "model/ModelFactory.h"

#include "zeps/ClassRegistry.h"
#include "model/elements/Icon.h"
#include "model/classmodel/CClass.h"
#include "model/classmodel/Data.h"
#include "model/classmodel/Function.h"
#include "model/classmodel/PersistenceDirectives.h"
#include "model/elements/RoleText.h"
#include "model/elements/TextBase.h"
#include "model/util/Stereotype.h"

void RegisterModelClasses() {
  // Each family of classes adds its ids here as it is built.
  RegisterPersistentClass(Icon::kClassId, &MakePersistent<Icon>);
  RegisterPersistentClass(CClass::kClassId, &MakePersistent<CClass>);
  RegisterPersistentClass(FConstructor::kClassId, &MakePersistent<FConstructor>);
  RegisterPersistentClass(Data::kClassId, &MakePersistent<Data>);
  RegisterPersistentClass(FDestructor::kClassId, &MakePersistent<FDestructor>);
  RegisterPersistentClass(Function::kClassId, &MakePersistent<Function>);
  RegisterPersistentClass(MessageResponse::kClassId, &MakePersistent<MessageResponse>);
  RegisterPersistentClass(FReadWrite::kClassId, &MakePersistent<FReadWrite>);
  RegisterPersistentClass(PersistenceDirectives::kClassId, &MakePersistent<PersistenceDirectives>);
  RegisterPersistentClass(Stereotype::kClassId, &MakePersistent<Stereotype>);
  RegisterPersistentClass(Annotation::kClassId, &MakePersistent<Annotation>);
  RegisterPersistentClass(TextBase::kClassId, &MakePersistent<TextBase>);
  RegisterPersistentClass(RoleText::kClassId, &MakePersistent<RoleText>);
}

// Registration of the code-engineering library's persistent classes with the class registry.
#include "codegen/CodegenFactory.h"

#include "codegen/grammar/TokenSpec.h"
#include "codegen/java/CodeInjector.h"
#include "codegen/persist/PersistenceGenerators.h"
#include "codegen/run/MakeRunOptions.h"
#include "zeps/ClassRegistry.h"

// Each entry maps a class id to a MakePersistent factory, so that an object stream can build that
// class when it meets the id while reading.
void RegisterCodegenClasses() {
  RegisterPersistentClass(MakeRunOptions::kClassId, &MakePersistent<MakeRunOptions>);
  RegisterPersistentClass(TokenSpec::kClassId, &MakePersistent<TokenSpec>);
  RegisterPersistentClass(TokenSequenceSpec::kClassId, &MakePersistent<TokenSequenceSpec>);
  RegisterPersistentClass(TokenChoiceSpec::kClassId, &MakePersistent<TokenChoiceSpec>);
  RegisterPersistentClass(RepeatTokensSpec::kClassId, &MakePersistent<RepeatTokensSpec>);
  // The injector's and the persistence generators' classes are registered by their own functions
  // rather than listed here.
  RegisterCodeInjectorClasses();
  RegisterPersistenceGenerators();
}

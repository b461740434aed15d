// The code-engineering library's installed services.
#include "codegen/seams/CodegenServices.h"

CodegenServices& GetCodegenServices() {
  static CodegenServices services;
  return services;
}

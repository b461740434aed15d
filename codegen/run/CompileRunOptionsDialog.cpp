// The installed compile and run options dialog.
#include "codegen/run/CompileRunOptionsDialog.h"

#include "codegen/CodegenServices.h"

CompileRunOptionsDialog* GetCompileRunOptionsDialog() { return GetCodegenServices().runOptionsDialog; }

// The installed compile and run options dialog.
#include "codegen/run/CompileRunOptionsDialog.h"

#include "codegen/seams/CodegenServices.h"

CompileRunOptionsDialog* GetCompileRunOptionsDialog() { return GetCodegenServices().runOptionsDialog; }

// The installed progress window of the source import.
#include "codegen/import/ImportServices.h"

#include "codegen/seams/CodegenServices.h"
#include "platform/ServiceCheck.h"

ImportProgress& GetImportProgress() { return RequireService(GetCodegenServices().importProgress, "ImportProgress"); }

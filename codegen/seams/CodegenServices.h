// The code-engineering library's seams in one place: the implementations app/ installs at
// start-up (tests install fakes through ScopedCodegenServices), and the one reset of the
// library's program-wide state.
#pragma once

#include "codegen/seams/GrammarReport.h"
#include "codegen/seams/SourceMessages.h"
#include "platform/ScopedServices.h"

class CodeInjectorDialogs;
class CompileRunOptionsDialog;
class ImportProgress;
class JavaCodeGenerator;
class JavaProjectContext;
class JavaWriterUi;

struct CodegenServices {
  // Required: using one that is not installed fails loudly (see platform/ServiceCheck.h).
  JavaProjectContext* javaProject = nullptr;
  JavaCodeGenerator* javaCode = nullptr;
  JavaWriterUi* javaUi = nullptr;
  ImportProgress* importProgress = nullptr;
  SourceReporter sourceReporter;
  GrammarReporter grammarReporter;
  // Optional: without a dialog the compile and run options cannot be edited.
  CompileRunOptionsDialog* runOptionsDialog = nullptr;
  // Optional: without them the code injectors' settings cannot be edited.
  CodeInjectorDialogs* injectorDialogs = nullptr;
};

// The installed services (not owned).
CodegenServices& GetCodegenServices();

using ScopedCodegenServices = ScopedServices<CodegenServices, GetCodegenServices>;

// The code-engineering library's headless services and its state reset.
#include "codegen/CodegenHeadless.h"

#include <iostream>

#include "codegen/grammar/TokenSpec.h"
#include "codegen/grammar/TokenStack.h"
#include "codegen/import/ImportServices.h"
#include "codegen/import/ImportState.h"
#include "codegen/java/JavaWriterServices.h"
#include "codegen/java/MemberClipboard.h"
#include "codegen/java/MemberPE.h"
#include "platform/MessageBox.h"

// The four service objects are function-local statics, built on the first call and shared by every
// call after it, so each returned CodegenServices points at the same instances.
CodegenServices HeadlessCodegenServices() {
  static JavaProjectContext javaProject;
  static JavaCodeGenerator javaCode;
  static JavaWriterUi javaUi;
  static ImportProgress importProgress;
  CodegenServices services;
  services.javaProject = &javaProject;
  services.javaCode = &javaCode;
  services.javaUi = &javaUi;
  services.importProgress = &importProgress;
  // Only a level with the bit of value 4 is shown; level 0 notes never are.
  services.sourceReporter = [](int level, const std::string& text) {
    // For example, levels 5 and 6 carry the 4 bit and are printed, while 1 and 2 do not and are
    // dropped.
    if (level & 4) std::cerr << "Warning: " << text << '\n';
  };
  services.grammarReporter = [](int level, const std::string& text) {
    // The grammar's notes use the same bit test as the lexer's, but they appear in a message box
    // rather than on stderr.
    if ((level & 4) != 0) ShowMessageBox(text, "Warning", MbIcon::Exclamation);
  };
  return services;
}

// Each call sets its piece of program-wide state back to its starting value; the current file kind
// starts at 2, not 0.
void ResetCodegenState() {
  SetNewClassPending(false);
  SetNewMethodPending(false);
  MarkImportRunning(false);
  ResetMemberClipboards();
  SetCurrentFileKind(2);
  DataPEj::ReleaseInstance();
  MethodPEj::ReleaseInstance();
  ResetImportState();
  ResetParseSession();
  ResetMatchDepth();
}

// The grammar engine's reporter (CodegenServices).
#include "codegen/seams/GrammarReport.h"

#include "codegen/seams/CodegenServices.h"
#include "platform/ServiceCheck.h"

void GrammarReport(int level, const std::string& text) {
  // Read at every call, so a reporter installed or replaced later, such as by a test, is the one
  // used.
  GrammarReporter& reporter = GetCodegenServices().grammarReporter;
  if (!reporter) ReportServiceNotInstalled("GrammarReporter");
  reporter(level, text);
}

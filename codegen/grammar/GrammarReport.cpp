// The grammar engine's reporter (CodegenServices).
#include "codegen/grammar/GrammarReport.h"

#include "codegen/CodegenServices.h"
#include "platform/ServiceCheck.h"

// Forwards the report to the GrammarReporter installed in the codegen services, calling
// ReportServiceNotInstalled first when none is installed.
void GrammarReport(int level, const std::string& text) {
  GrammarReporter& reporter = GetCodegenServices().grammarReporter;
  if (!reporter) ReportServiceNotInstalled("GrammarReporter");
  reporter(level, text);
}

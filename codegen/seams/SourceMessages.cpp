// The lexer's reporter (CodegenServices).
#include "codegen/seams/SourceMessages.h"

#include "codegen/seams/CodegenServices.h"
#include "platform/ServiceCheck.h"

void SourceReport(int level, const std::string& text) {
  SourceReporter& reporter = GetCodegenServices().sourceReporter;
  // Checked at each report, not at start-up, so a program that never reports needs no reporter
  // installed.
  if (!reporter) ReportServiceNotInstalled("SourceReporter");
  reporter(level, text);
}

// The lexer's reporter: stderr until the application or a test installs its own.
#include "codegen/source/SourceMessages.h"

#include <iostream>

namespace {
SourceReporter& Current() {
  static SourceReporter reporter;
  return reporter;
}
}  // namespace

SourceReporter SetSourceReporter(SourceReporter reporter) {
  SourceReporter previous = std::move(Current());
  Current() = std::move(reporter);
  return previous;
}

void SourceReport(int level, const std::string& text) {
  if (Current()) {
    Current()(level, text);
    return;
  }
  if (level & 4) std::cerr << "Warning: " << text << '\n';
}

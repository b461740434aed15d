// The grammar engine's reporter; by default a shown level goes to the "Warning" box.
#include "codegen/grammar/GrammarReport.h"

#include "platform/MessageBox.h"

namespace {

GrammarReporter& Reporter() {
  static GrammarReporter reporter;
  return reporter;
}

}  // namespace

GrammarReporter SetGrammarReporter(GrammarReporter reporter) {
  GrammarReporter previous = std::move(Reporter());
  Reporter() = std::move(reporter);
  return previous;
}

void GrammarReport(int level, const std::string& text) {
  if (Reporter()) {
    Reporter()(level, text);
    return;
  }
  if ((level & 4) != 0) ShowMessageBox(text, "Warning", MbIcon::Exclamation);
}

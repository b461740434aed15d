// Stand-ins for the shared message functions, used only until they are merged.
#include "model/elements/ElementReport.h"

#ifndef TESSARY_ELEMENTS_HAVE_REPORT
#include <cstdio>

void ReportMessage(int level, const char* text) {
  if (level & 4) std::fprintf(stderr, "Warning: %s\n", text ? text : "");
}

int ShowResourceMessage(int id) {
  std::fprintf(stderr, "Warning: string %d\n", id);
  return 1;
}
#endif

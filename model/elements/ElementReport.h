// Message reporting for the diagram elements: the shared ReportMessage once it is merged,
// a stand-in with the same signature until then.
#pragma once

#if __has_include("model/util/ReportMessage.h")
#include "model/util/ReportMessage.h"
#define TESSARY_ELEMENTS_HAVE_REPORT 1
#else
// Stand-in, to be replaced by model/util/ReportMessage.h: prints to stderr when (level & 4).
void ReportMessage(int level, const char* text);
// Stand-in: prints the string-table entry number.
int ShowResourceMessage(int id);
#endif

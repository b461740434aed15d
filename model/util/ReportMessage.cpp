// Message reporting through the installed message box.
#include "model/util/ReportMessage.h"

namespace {
constexpr const char* kWarningCaption = "Warning";
}

MbAnswer ReportMessage(int level, const char* text, MbButtons buttons) {
  // Only the bit of value 4 counts: level 5 shows a box, levels 0 and 1 do not. A hidden message
  // answers SafeAnswerFor(buttons) and shows nothing.
  if ((level & 4) == 0) return SafeAnswerFor(buttons);
  return ShowMessageBox(text ? text : "", kWarningCaption, MbIcon::Exclamation, buttons);
}

void ReportMessage(int level, const char* text) { ReportMessage(level, text, MbButtons::Ok); }

int ShowResourceMessage(int id) {
  return static_cast<int>(ShowMessageBox(LoadResourceString(id), kWarningCaption, MbIcon::Exclamation, MbButtons::Ok));
}

// The level is ignored.
int ReportResourceMessage(int /*level*/, int id) { return ShowResourceMessage(id); }

// Returns p unchanged in both cases; the message appears only for null.
void* CheckNotNull(void* p, int id) {
  if (!p) ShowResourceMessage(id);
  return p;
}

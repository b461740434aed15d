// Message reporting: the "Warning" box that carries most user-visible errors, and the
// string-table messages.
#pragma once

#include "platform/MessageBox.h"
#include "platform/StringTable.h"  // LoadResourceString

// Levels: the bit of value 4 decides whether ReportMessage shows anything.
constexpr int kLevelNote = 0;    // never shown
constexpr int kLevelPrompt = 4;  // prompts
constexpr int kLevelError = 5;   // internal errors and messages that must be seen

// Shows text in a box captioned "Warning" with an exclamation icon when (level & 4).
void ReportMessage(int level, const char* text);
// The same with caller-chosen buttons; answers the box's result (or the safe answer when the
// level does not show it).
MbAnswer ReportMessage(int level, const char* text, MbButtons buttons);

// The string-table entry in the "Warning" box; answers the box result.
int ShowResourceMessage(int id);
// Shows the entry whatever the level.
int ReportResourceMessage(int level, int id);
// p; when p is null, ShowResourceMessage(id) first.
void* CheckNotNull(void* p, int id);

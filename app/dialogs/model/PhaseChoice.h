// The development-phase chooser of the dialogs: which entry a phase word shows, and what OK
// stores back into it.
#pragma once

#include <cstdint>
#include <string>

namespace PhaseChoice {
constexpr int kCount = 5;
// "Analysis", "Design", "Implementation", "Testing", "Complete"; "P?" for any other value.
std::string Name(int phase);
// The entry shown for a phase word: the word itself when it is 0 to 4, else entry 0, and
// outOfRange tells the caller to beep.
int SelectionFor(uint16_t phase, bool& outOfRange);
// The phase word OK stores: the selected entry (entry 0 when none is selected).
uint16_t Stored(int selection);
}  // namespace PhaseChoice

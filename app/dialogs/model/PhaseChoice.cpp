// The development-phase chooser's rules.
#include "app/dialogs/model/PhaseChoice.h"

namespace PhaseChoice {

std::string Name(int phase) {
  static const char* const kNames[kCount] = {"Analysis", "Design", "Implementation", "Testing", "Complete"};
  return phase >= 0 && phase < kCount ? kNames[phase] : "P?";
}

// A phase word of 5 or more shows entry 0 with outOfRange set; 7 gives 0 and true, 3 gives 3 and
// false.
int SelectionFor(uint16_t phase, bool& outOfRange) {
  outOfRange = phase >= kCount;
  return outOfRange ? 0 : phase;
}

// A selection of -1 or any other value outside 0 to 4 stores phase 0.
uint16_t Stored(int selection) { return static_cast<uint16_t>(selection >= 0 && selection < kCount ? selection : 0); }

}  // namespace PhaseChoice

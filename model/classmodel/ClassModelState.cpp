// Program-wide state of the class model, kept in one place.
#include "model/classmodel/ClassModelState.h"

namespace {
// Starts at the current version, so a caller that asks outside any read, or before any
// FormatVersionScope has run, gets the format this program writes.
int16_t formatVersionBeingRead = kCurrentFormatVersion;
int memberChangeMask = 0;
CascadePosition cascade;
bool printingDiagram = false;
bool launchStripHit = false;
}  // namespace

int16_t GetFormatVersionBeingRead() { return formatVersionBeingRead; }
void SetFormatVersionBeingRead(int16_t version) { formatVersionBeingRead = version; }

// Bits build up until ClearMemberChangeMask is called, and adding a bit that is already set leaves
// the mask unchanged.
void AddMemberChangeFlags(int bits) { memberChangeMask |= bits; }
int GetMemberChangeMask() { return memberChangeMask; }
void ClearMemberChangeMask() { memberChangeMask = 0; }

CascadePosition& ClassCascadePosition() { return cascade; }

// Gives every value the same start value that the namespace initialisers give, so each test begins
// from the state of a freshly started program.
void ResetClassModelState() {
  formatVersionBeingRead = kCurrentFormatVersion;
  memberChangeMask = 0;
  cascade = CascadePosition();
  printingDiagram = false;
  launchStripHit = false;
}

bool IsPrintingDiagram() { return printingDiagram; }
void SetPrintingDiagram(bool printing) { printingDiagram = printing; }

bool GetLaunchStripHit() { return launchStripHit; }
void SetLaunchStripHit(bool hit) { launchStripHit = hit; }

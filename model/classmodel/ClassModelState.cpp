// Program-wide state of the class model, kept in one place.
#include "model/classmodel/ClassModelState.h"

namespace {
int16_t formatVersionBeingRead = kCurrentFormatVersion;
int memberChangeMask = 0;
CascadePosition cascade;
bool printingDiagram = false;
}  // namespace

int16_t GetFormatVersionBeingRead() { return formatVersionBeingRead; }
void SetFormatVersionBeingRead(int16_t version) { formatVersionBeingRead = version; }

void AddMemberChangeFlags(int bits) { memberChangeMask |= bits; }
int GetMemberChangeMask() { return memberChangeMask; }
void ClearMemberChangeMask() { memberChangeMask = 0; }

CascadePosition& ClassCascadePosition() { return cascade; }

void ResetClassModelState() {
  formatVersionBeingRead = kCurrentFormatVersion;
  memberChangeMask = 0;
  cascade = CascadePosition();
  printingDiagram = false;
}

bool IsPrintingDiagram() { return printingDiagram; }
void SetPrintingDiagram(bool printing) { printingDiagram = printing; }

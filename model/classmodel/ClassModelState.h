// Program-wide state of the class model: the format version of the diagram being read, the
// member change mask the member dialogs and writers share, and the cascade position at which
// program-made classes are placed. Tests reset it with ResetClassModelState.
#pragma once

#include <cstdint>

// The format version this program writes, and the one reported outside a read.
constexpr int16_t kCurrentFormatVersion = 576;

// The format version of the diagram file being read (kCurrentFormatVersion outside a read).
int16_t GetFormatVersionBeingRead();
void SetFormatVersionBeingRead(int16_t version);

// Sets the version being read for its lifetime and restores the one before.
class FormatVersionScope {
public:
  explicit FormatVersionScope(int16_t version) : saved_(GetFormatVersionBeingRead()) {
    SetFormatVersionBeingRead(version);
  }
  ~FormatVersionScope() { SetFormatVersionBeingRead(saved_); }
  FormatVersionScope(const FormatVersionScope&) = delete;
  FormatVersionScope& operator=(const FormatVersionScope&) = delete;

private:
  int16_t saved_;
};

// Member change mask bits (ORed in by the model, read by the member writers).
constexpr int kChangedOverridable = 128;
constexpr int kChangedAbstract = 256;

void AddMemberChangeFlags(int bits);
int GetMemberChangeMask();
void ClearMemberChangeMask();

// Where the next program-made class goes: top left of its rectangle, starting at (10, 10).
struct CascadePosition {
  int32_t x = 10;
  int32_t y = 10;
  int32_t pass = 0;  // how often the rows have wrapped back to the top
};
CascadePosition& ClassCascadePosition();

// Whether the last class hit test lay in a launch strip.
bool GetLaunchStripHit();
void SetLaunchStripHit(bool hit);

void ResetClassModelState();

// True while a diagram is being printed: the icons then draw their monochrome forms and no
// on-screen marks (launch strips, selection handles).
bool IsPrintingDiagram();
void SetPrintingDiagram(bool printing);

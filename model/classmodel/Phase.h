// Development phases: their names, the phase pictures drawn in class icons and list entries, and
// the monochrome form drawn while a diagram is printed.
#pragma once

#include <vector>

#include "model/elements/RectOps.h"

class wxBitmap;
class wxDC;

constexpr int kPhaseAnalysis = 0;
constexpr int kPhaseDesign = 1;
constexpr int kPhaseImplementation = 2;
constexpr int kPhaseTesting = 3;
constexpr int kPhaseComplete = 4;

// "Analysis" ... "Complete"; "P?" for any other value.
const char* GetPhaseName(int phase);

// The monochrome picture of a phase in a rectangle: four bars (filled from the phase on), or for
// Complete a tick of two strokes and no bars.
struct PhasePrintShape {
  struct Bar {
    Rect rect;
    bool filled;
  };
  std::vector<Bar> bars;
  std::vector<Point> tick;  // three points: start, bottom, end
};
PhasePrintShape GetPhasePrintShape(const Rect& r, int phase);

// The phase images: five cells side by side in phase order. LoadPhaseImages loads the program's
// own picture; the overload takes any bitmap (the cell width is its width / 5).
void LoadPhaseImages();
void LoadPhaseImages(const wxBitmap& bitmap);
void FreePhaseImages();
bool ArePhaseImagesLoaded();
// The cell size; before the images are loaded it shows string 3000 and gives 0 by 0.
void GetPhaseImageSize(int& width, int& height);

// Item states of owner-drawn entries.
constexpr unsigned kPhaseItemFocus = 0x0010;

class PhaseManager {
public:
  virtual ~PhaseManager();
  // An owner-drawn list or combo entry: background, picture and centred name.
  virtual void DrawItem(wxDC& dc, const Rect& r, unsigned itemState, int phase);
  // The phase's picture stretched into r (the monochrome form while printing).
  virtual void DrawIcon(wxDC& dc, const Rect& r, unsigned itemState, int phase);
};

PhaseManager& GetPhaseManager();
void DrawPhaseIcon(wxDC& dc, const Rect& r, unsigned itemState, int phase);

// The diagram printout's mosaic, free of any device: 1 to 5 pages across by 1 to 5 down, which
// tile a page shows, where the title strip and the diagram lie on the mosaic, and the page
// order of the preview.
#pragma once

#include <string>

#include "model/elements/RectOps.h"

struct MosaicSize {
  int across = 1;
  int down = 1;
};

// The size shared by every diagram printout and the preview (1 by 1 at program start).
MosaicSize GetMosaic();
// Both 1 to 5: stored, true. Otherwise the "Out of range" box and the size stays.
bool SetMosaic(int across, int down);
bool MosaicHasPage(const MosaicSize& mosaic, int page);

// Where one page of the mosaic lies and what it shows, in device pixels of that page.
struct MosaicTile {
  Rect printable;  // the page inset by a quarter inch per side
  int column = 0;  // tile shown
  int row = 0;
  Rect mosaic;              // the whole mosaic in the coordinates of tile (0, 0)
  Rect titleStrip;          // the title block: the frame's 1000 by 100 units across the mosaic's width
  Rect diagram;             // the part of the mosaic below the title strip
  Point shift;              // added to mosaic coordinates to reach this page's device coordinates
  double titleScale = 1.0;  // device pixels per title-frame unit (both axes)
};

// The title strip keeps the frame's proportions: 1000 units span the mosaic's width and one
// unit is as high as it is wide; the diagram fills the rest of the mosaic below a small gap.
MosaicTile ComputeMosaicTile(const MosaicSize& mosaic, int page, int pageWidth, int pageHeight, int ppiX, int ppiY);

// The page a click in the preview shows next: the one after, back to 1 after the last.
int NextPreviewPage(int page, int pageCount);
// "Print Preview Page: %d"
std::string PreviewCaption(int page);

// Mosaic tiling and the preview's page order.
#include "app/print/Mosaic.h"

#include <algorithm>

#include "platform/MessageBox.h"

namespace {
// A function-local static, so GetMosaic and SetMosaic read and write one size for the whole
// program, starting at MosaicSize's defaults of 1 by 1.
MosaicSize& Shared() {
  static MosaicSize mosaic;
  return mosaic;
}
}  // namespace

MosaicSize GetMosaic() { return Shared(); }

bool SetMosaic(int across, int down) {
  if (across < 1 || across > 5 || down < 1 || down > 5) {
    ShowMessageBox("Allowable range of sizes for mosaic: 1-5 horizontally, 1-5 vertically.", "Out of range",
                   MbIcon::Information);
    return false;
  }
  // Reached only when both counts pass the check, so a rejected call leaves the earlier size in
  // place.
  Shared() = MosaicSize{across, down};
  return true;
}

bool MosaicHasPage(const MosaicSize& mosaic, int page) { return page >= 1 && page <= mosaic.across * mosaic.down; }

MosaicTile ComputeMosaicTile(const MosaicSize& mosaic, int page, int pageWidth, int pageHeight, int ppiX, int ppiY) {
  MosaicTile t;
  const int across = std::max(mosaic.across, 1);
  // A quarter inch per side: with ppiX 600 and pageWidth 5100, left is 150, right 4950 and w 4800.
  t.printable = Rect{ppiX / 4, ppiY / 4, pageWidth - ppiX / 4, pageHeight - ppiY / 4};
  const int w = t.printable.Width();
  const int h = t.printable.Height();
  // Pages run row by row from 1. With across 3, page 5 gives column 1 and row 1. The std::max
  // above keeps an across of 0 from dividing by zero.
  t.column = (page - 1) % across;
  t.row = (page - 1) / across;
  t.mosaic =
      Rect{t.printable.left, t.printable.top, t.printable.left + w * mosaic.across, t.printable.top + h * mosaic.down};
  // With across 2 and w 4800 the mosaic is 9600 wide, so titleScale is 9.6 and the strip is 960
  // high.
  t.titleScale = t.mosaic.Width() / 1000.0;
  const int stripHeight = static_cast<int>(100 * t.titleScale + 0.5);
  t.titleStrip = Rect{t.mosaic.left, t.mosaic.top, t.mosaic.right, t.mosaic.top + stripHeight};
  // A gap of a tenth of the strip keeps the diagram clear of the frame.
  const int top = std::min(t.titleStrip.bottom + stripHeight / 10, t.mosaic.bottom);
  t.diagram = Rect{t.mosaic.left, top, t.mosaic.right, t.mosaic.bottom};
  // For column 1 and row 0 with w 4800 the shift is (-4800, 0). The second tile's part of the
  // mosaic then lands on the printable area.
  t.shift = Point{-w * t.column, -h * t.row};
  return t;
}

int NextPreviewPage(int page, int pageCount) { return page + 1 > pageCount ? 1 : page + 1; }

std::string PreviewCaption(int page) { return "Print Preview Page: " + std::to_string(page); }

// Notation symbols: primitive lists, turning, and the symbol table.
#include "model/elements/Notation.h"

#include "model/elements/ElementReport.h"

namespace {
// Holds the most recently constructed manager; a manager's destructor clears it only while it is
// still that one.
const NotationManager* currentManager = nullptr;

constexpr uint16_t kCell = 20;

// In orientation 0: the cell lies above the class, y = 20 touches it.
const NotationPrimitive kLinePrims[] = {{kPrimLine, 10, 0, 10, 20}, {kPrimEnd, 0, 0, 0, 0}};
// The two head strokes meet the shaft at (10,20), where the cell touches the class.
const NotationPrimitive kArrowPrims[] = {
    {kPrimLine, 10, 0, 10, 20}, {kPrimLine, 10, 20, 0, 0}, {kPrimLine, 10, 20, 20, 0}, {kPrimEnd, 0, 0, 0, 0}};
// The four edges run through (10,20), (20,11), (10,0) and (0,11).
const NotationPrimitive kDiamondPrims[] = {{kPrimLine, 10, 20, 20, 11},
                                           {kPrimLine, 20, 11, 10, 0},
                                           {kPrimLine, 10, 0, 0, 11},
                                           {kPrimLine, 0, 11, 10, 20},
                                           {kPrimEnd, 0, 0, 0, 0}};

// Gives the row in images_; an unknown kind answers -1, so GetImage answers null.
int KindIndex(int kind) {
  switch (kind) {
    case kSymbolLine:
      return 0;
    case kSymbolArrow:
      return 1;
    case kSymbolDiamond:
      return 2;
    default:
      return -1;
  }
}
}  // namespace

// Copies up to and including the first entry with a negative type, so a list without one would be
// read past its end. A null list gets only kPrimEnd.
NotationImage::NotationImage(const NotationPrimitive* list, uint16_t w, uint16_t h) : height_(h), width_(w) {
  if (list == nullptr) {
    primitives_.push_back({kPrimEnd, 0, 0, 0, 0});
    return;
  }
  for (const NotationPrimitive* p = list;; ++p) {
    primitives_.push_back(*p);
    if (p->type < 0) break;
  }
}

// For a 20×20 cell, (10,0) becomes (20,10) in orientation 1, (10,20) in 2 and (0,10) in 3. Any
// other value leaves the point unchanged.
void NotationImage::RotatePoint(Point& p, int orientation) const {
  const int32_t w = width_, h = height_;
  const Point q = p;
  switch (orientation) {
    case 1:
      p = {h - q.y, q.x};
      break;
    case 2:
      p = {w - q.x, h - q.y};
      break;
    case 3:
      p = {q.y, w - q.x};
      break;
    default:
      break;
  }
}

// Rotates the stored primitives in place, so a second call turns them again. For a circle only the
// centre moves; prim.c and prim.d stay.
void NotationImage::Orient(int orientation) {
  for (NotationPrimitive& prim : primitives_) {
    if (prim.type < 0) break;
    if (prim.type == kPrimCircle) {
      Point c{prim.a, prim.b};
      RotatePoint(c, orientation);
      prim.a = c.x;
      prim.b = c.y;
    } else if (prim.type == kPrimLine) {
      Point p1{prim.a, prim.b}, p2{prim.c, prim.d};
      RotatePoint(p1, orientation);
      RotatePoint(p2, orientation);
      prim = {kPrimLine, p1.x, p1.y, p2.x, p2.y};
    } else {
      ReportMessage(kLevelError, "Unknown graph prim type");
    }
  }
}

// Only coordinates are offset by (x, y); prim.c and the prim.d flag pass to Circle unchanged.
// Drawing stops at the first negative type.
void NotationImage::Draw(NotationCanvas& canvas, int32_t x, int32_t y) const {
  for (const NotationPrimitive& prim : primitives_) {
    if (prim.type < 0) break;
    if (prim.type == kPrimCircle) {
      canvas.Circle(Point{prim.a + x, prim.b + y}, prim.c, prim.d != 0);
    } else if (prim.type == kPrimLine) {
      canvas.Line(Point{prim.a + x, prim.b + y}, Point{prim.c + x, prim.d + y});
    } else {
      ReportMessage(kLevelError, "grp prm?");
    }
  }
}

void NotationImage::Draw(wxDC& dc, int32_t x, int32_t y) const {
  DcNotationCanvas canvas(dc);
  Draw(canvas, x, y);
}

// Each of the three tables is copied four times and turned to orientations 0 to 3, so drawing
// never rotates. The new manager becomes the current one.
NotationManager::NotationManager() {
  const NotationPrimitive* lists[3] = {kLinePrims, kArrowPrims, kDiamondPrims};
  for (int k = 0; k < 3; ++k) {
    for (int o = 0; o < 4; ++o) {
      images_[k][o] = std::make_unique<NotationImage>(lists[k], kCell, kCell);
      images_[k][o]->Orient(o);
    }
  }
  currentManager = this;
}

NotationManager::~NotationManager() {
  if (currentManager == this) currentManager = nullptr;
}

const NotationImage* NotationManager::GetImage(int kind, int orientation) const {
  int k = KindIndex(kind);
  if (k < 0 || orientation < 0 || orientation > 3) return nullptr;
  return images_[k][orientation].get();
}

const NotationManager* GetNotationManager() { return currentManager; }

// Without a current manager, or for an unknown kind or orientation, nothing is drawn.
void DrawNotationSymbol(NotationCanvas& canvas, int32_t x, int32_t y, int kind, int orientation) {
  if (currentManager == nullptr) return;
  if (const NotationImage* image = currentManager->GetImage(kind, orientation)) image->Draw(canvas, x, y);
}

void DrawNotationSymbol(wxDC& dc, int32_t x, int32_t y, int kind, int orientation) {
  DcNotationCanvas canvas(dc);
  DrawNotationSymbol(canvas, x, y, kind, orientation);
}

// Every kind has the same 20×20 cell.
void GetNotationSymbolSize(int, uint16_t& width, uint16_t& height) {
  width = kCell;
  height = kCell;
}

// (10,0) is the middle of the cell edge far from the class in orientation 0, where the line symbol
// begins. It is turned like the symbol: orientation 1 answers (20,10). The empty image is used
// only for its rotation.
Point GetNotationLinkPoint(int orientation) {
  NotationImage cell(nullptr, kCell, kCell);
  Point p{10, 0};
  cell.RotatePoint(p, orientation);
  return p;
}

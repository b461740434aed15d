// Notation symbols: the line, arrowhead and diamond drawn at association ends, each in a
// 20 by 20 cell in four orientations (the class sides top, right, bottom, left).
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "model/elements/RectOps.h"

class wxDC;

// One drawing step: type 0 circle (centre x, centre y, radius, filled), 1 line (x1, y1, x2,
// y2); a negative type ends a list.
struct NotationPrimitive {
  int32_t type;
  int32_t a;
  int32_t b;
  int32_t c;
  int32_t d;
};

enum NotationPrimitiveType : int32_t { kPrimCircle = 0, kPrimLine = 1, kPrimEnd = -1 };

// Symbol kinds with an image.
enum NotationSymbolKind : int { kSymbolLine = 0, kSymbolArrow = 1, kSymbolDiamond = 4 };

// Where a symbol's strokes go; the drawing surface draws them, tests record them.
class NotationCanvas {
public:
  virtual ~NotationCanvas() = default;
  virtual void Line(Point from, Point to) = 0;
  virtual void Circle(Point centre, int32_t radius, bool filled) = 0;
};

// Draws onto a device context with its current pen (and brush for unfilled circles).
class DcNotationCanvas : public NotationCanvas {
public:
  explicit DcNotationCanvas(wxDC& dc) : dc_(dc) {}
  void Line(Point from, Point to) override;
  void Circle(Point centre, int32_t radius, bool filled) override;

private:
  wxDC& dc_;
};

class NotationImage {
public:
  // Copies list up to and including its terminator.
  NotationImage(const NotationPrimitive* list, uint16_t width, uint16_t height);
  virtual ~NotationImage() = default;
  NotationImage(const NotationImage&) = delete;
  NotationImage& operator=(const NotationImage&) = delete;

  // Turns every primitive by the orientation (quarter turns); unknown types are reported.
  virtual void Orient(int orientation);
  virtual void RotatePoint(Point& p, int orientation) const;
  // Draws with the cell's top-left corner at (x, y).
  virtual void Draw(NotationCanvas& canvas, int32_t x, int32_t y) const;
  void Draw(wxDC& dc, int32_t x, int32_t y) const;

  const std::vector<NotationPrimitive>& Primitives() const { return primitives_; }
  uint16_t GetWidth() const { return width_; }
  uint16_t GetHeight() const { return height_; }

private:
  uint16_t height_;
  std::vector<NotationPrimitive> primitives_;  // terminator included
  uint16_t width_;
};

// Builds every symbol in every orientation and makes them the program's symbol table for as
// long as it lives (made by the main frame).
class NotationManager {
public:
  NotationManager();
  ~NotationManager();
  NotationManager(const NotationManager&) = delete;
  NotationManager& operator=(const NotationManager&) = delete;

  // The image of a kind (0, 1, 4) and orientation (0 to 3), or null.
  const NotationImage* GetImage(int kind, int orientation) const;

private:
  // Index 0 line, 1 arrowhead, 2 diamond; then the orientation.
  std::array<std::array<std::unique_ptr<NotationImage>, 4>, 3> images_;
};

// The symbol table in use, or null when no manager exists.
const NotationManager* GetNotationManager();

// Draws a symbol with its cell's top-left corner at (x, y); kinds other than 0, 1 and 4, or no
// symbol table, draw nothing.
void DrawNotationSymbol(NotationCanvas& canvas, int32_t x, int32_t y, int kind, int orientation);
void DrawNotationSymbol(wxDC& dc, int32_t x, int32_t y, int kind, int orientation);
void GetNotationSymbolSize(int kind, uint16_t& width, uint16_t& height);
// The point where the association's line meets a symbol, relative to its cell: (10, 0) of
// the cell turned to the side.
Point GetNotationLinkPoint(int orientation);

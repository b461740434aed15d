// Text layout for the text elements: single-line and word-wrapped text placed in a rectangle
// by the Windows text-drawing flags the records store, measured through a replaceable measurer.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "model/elements/RectOps.h"

// Text-drawing flags kept in the records.
enum TextFormat : uint16_t {
  kDtCenter = 0x0001,
  kDtRight = 0x0002,
  kDtVCenter = 0x0004,
  kDtBottom = 0x0008,
  kDtWordBreak = 0x0010,
  kDtSingleLine = 0x0020,
  kDtExpandTabs = 0x0040,
  kDtNoClip = 0x0100,
  kDtCalcRect = 0x0400,
  kDtNoPrefix = 0x0800,
};

// Measures one line of text in a font slot, in slate units.
class TextMeasurer {
public:
  virtual ~TextMeasurer() = default;
  // Width and height of the line (the height of an empty line is the font's line height).
  virtual Point Extent(const std::string& line, int fontSlot) = 0;
  // Whether the slot holds a font to measure with.
  virtual bool HasFont(int /*fontSlot*/) { return true; }
  // The width of the widest of the lines (0 for none): one measurement of many lines.
  virtual int32_t WidestOf(const std::vector<std::string>& lines, int fontSlot);
};

// The measurer used to compute the elements' bounds (ModelServices; tests install a fixed one).
TextMeasurer& GetTextMeasurer();
// Measures on the screen with the diagram fonts (what the program installs).
TextMeasurer& GetScreenTextMeasurer();
// How many lines the screen measurer has measured on the screen itself, not from what it kept.
unsigned long ScreenTextMeasurements();

struct TextLine {
  std::string text;
  int32_t x = 0;  // top-left corner of the line
  int32_t y = 0;
};

struct TextLayoutResult {
  std::vector<TextLine> lines;
  // The rectangle the text needs, at the box's top-left: the widest line (a word wider than
  // the box makes it wider than the box) and the height of all lines.
  Rect needed;
};

// Expands tabs (8 columns), drops carriage returns, breaks lines at line feeds and, with
// kDtWordBreak, at blanks so that lines fit the box width; places the lines by the alignment
// flags. With kDtSingleLine the text is one line (line feeds become blanks).
TextLayoutResult LayoutText(const std::string& text, const Rect& box, uint16_t format, int fontSlot,
                            TextMeasurer& measurer);

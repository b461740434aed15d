// The banded report engine of the printouts, free of any device: controls (boxes, static texts,
// looked-up texts) grouped into bands that lay themselves out on a page of given width and
// remaining height and record what they draw. Text is measured through PrintMeasurer, so that
// tests lay out pages with a fake measurer.
#pragma once

#include <cstdint>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "model/elements/RectOps.h"
#include "model/elements/TextLayout.h"

// A print font: face, cell height in logical units, weight, italic.
struct FontSpec {
  std::string face;
  int32_t height = 0;
  int32_t weight = 400;
  bool italic = false;
};

// Measures one line of text in a print font, in the logical units of the page.
class PrintMeasurer {
public:
  virtual ~PrintMeasurer() = default;
  virtual Point Extent(const std::string& line, const FontSpec& font) = 0;
};

// What a page draws, in page coordinates.
struct DrawOp {
  enum Kind { Rectangle, Fill, Text } kind = Rectangle;
  Rect rect;            // Rectangle (outlined, filled with colour) and Fill (no outline)
  uint32_t colour = 0;  // 0x00BBGGRR
  std::string text;     // Text: one line drawn with its top-left at (rect.left, rect.top)
  FontSpec font;
};
using DrawOps = std::vector<DrawOp>;

// Texts of the looked-up controls (index as the table of the class printout).
// The printed date and time, as ctime writes them without the line end: "Sat Dec  5 09:07:03 2026".
std::string DateText(const std::tm& when);
std::string LookUpText(int index);

class SControl {
public:
  // w < 1: the control ends -w short of the printable width; h < 1: -h marks the height
  // (1 or more: the band's variable-height control).
  SControl(int32_t x, int32_t y, int32_t w, int32_t h, int32_t frame = 0);
  virtual ~SControl() = default;
  virtual std::unique_ptr<SControl> Clone() const = 0;

  // The rectangle the control takes on a page of the given width and available height.
  // progress counts the lines of a variable-height text placed so far; more is set when lines
  // are left over for a later page.
  virtual Rect Layout(int& progress, bool& more, PrintMeasurer& m, int32_t width, int32_t available, int minLines = 0);
  int32_t GetVariableHeight() const { return variableHeight_; }
  int32_t GetVariableWidth() const { return variableWidth_; }
  // Records the drawing, shifted by (dx, dy).
  virtual void Paint(DrawOps& ops, PrintMeasurer& m, int32_t dx, int32_t dy);
  const Rect& GetRect() const { return rect_; }

protected:
  void PaintFrame(DrawOps& ops, int32_t dx, int32_t dy) const;
  int32_t frame_;
  Rect rect_;
  int32_t variableHeight_;
  int32_t variableWidth_;
};

class Box : public SControl {
public:
  Box(int32_t x, int32_t y, int32_t w, int32_t h, uint32_t colour, int32_t frame = 0)
      : SControl(x, y, w, h, frame), colour_(colour) {}
  std::unique_ptr<SControl> Clone() const override { return std::make_unique<Box>(*this); }
  Rect Layout(int& progress, bool& more, PrintMeasurer& m, int32_t width, int32_t available, int minLines = 0) override;
  void Paint(DrawOps& ops, PrintMeasurer& m, int32_t dx, int32_t dy) override;

private:
  uint32_t colour_;
};

class SStatic : public SControl {
public:
  SStatic(int32_t x, int32_t y, int32_t w, int32_t h, const FontSpec* font, uint16_t format, std::string text,
          int32_t frame = 0)
      : SControl(x, y, w, h, frame), font_(font), format_(format), text_(std::move(text)) {}
  std::unique_ptr<SControl> Clone() const override { return std::make_unique<SStatic>(*this); }
  void Paint(DrawOps& ops, PrintMeasurer& m, int32_t dx, int32_t dy) override;
  const FontSpec* GetFont() const { return font_; }

protected:
  // Lays out text in r with the control's format (plus no prefix) and records its lines.
  void PaintText(DrawOps& ops, PrintMeasurer& m, const std::string& text, const Rect& r) const;
  const FontSpec* font_;
  uint16_t format_;
  std::string text_;
};

class LookUp : public SStatic {
public:
  LookUp(int32_t x, int32_t y, int32_t w, int32_t h, const FontSpec* font, uint16_t format, int index,
         int32_t frame = 0)
      : SStatic(x, y, w, h, font, format, std::string(), frame), index_(index) {}
  std::unique_ptr<SControl> Clone() const override { return std::make_unique<LookUp>(*this); }
  virtual std::string GetText(int index) const { return LookUpText(index); }
  Rect Layout(int& progress, bool& more, PrintMeasurer& m, int32_t width, int32_t available, int minLines = 0) override;
  void Paint(DrawOps& ops, PrintMeasurer& m, int32_t dx, int32_t dy) override;

private:
  int index_;
  // The lines of a word-broken text placed on the page being laid out, from firstLine_ on.
  std::vector<std::string> lines_;
  int32_t lineHeight_ = 0;
  std::size_t firstLine_ = 0;
  std::size_t endLine_ = 0;
  bool measured_ = false;
};

// A looked-up text of a model object (class, data member or function).
template <class T>
class ObjectLookUp : public LookUp {
public:
  ObjectLookUp(int32_t x, int32_t y, int32_t w, int32_t h, const FontSpec* font, uint16_t format, int index,
               int32_t frame = 0)
      : LookUp(x, y, w, h, font, format, index, frame) {}
  std::unique_ptr<SControl> Clone() const override { return std::make_unique<ObjectLookUp<T>>(*this); }
  std::string GetText(int index) const override { return object_ ? object_->GetFieldText(index) : std::string(); }
  void SetObject(T* object) { object_ = object; }

private:
  T* object_ = nullptr;
};

// A band: its controls laid out together; a band that does not fit moves whole to the next
// page, and its variable-height text may continue over several pages.
class SectionBase {
public:
  enum State { New = 0, Deferred = 1, LaidOut = 2, Continuing = 3 };
  SectionBase() = default;
  explicit SectionBase(std::vector<std::unique_ptr<SControl>> controls) : controls_(std::move(controls)) {}
  virtual ~SectionBase() = default;

  // The height the band takes on this page; more is set when it goes on on a later page.
  // firstOnPage: nothing else is on the page yet, so the band takes at least one line.
  int32_t Layout(PrintMeasurer& m, int32_t width, int32_t available, bool& more, bool firstOnPage = false);
  bool IsDone() const { return !more_; }
  // Records what the band prints on this page with its top at page point (x, y); the height.
  int32_t Print(DrawOps& ops, PrintMeasurer& m, int32_t x, int32_t y);
  int GetState() const { return state_; }
  int32_t GetTop() const { return top_; }
  int32_t GetBottom() const { return bottom_; }
  const std::vector<std::unique_ptr<SControl>>& Controls() const { return controls_; }

private:
  std::vector<std::unique_ptr<SControl>> controls_;
  int32_t bottom_ = 0;
  int state_ = New;
  bool more_ = false;
  bool continues_ = false;
  int variableIndex_ = -1;
  int32_t top_ = 0;
  int progress_ = 0;
};

// A band of copies of a template's controls, bound to one object.
template <class T>
std::unique_ptr<SectionBase> MakePrintSection(T* object, const std::vector<const SControl*>& templ) {
  std::vector<std::unique_ptr<SControl>> controls;
  for (const SControl* c : templ) {
    std::unique_ptr<SControl> copy = c->Clone();
    if (auto* bound = dynamic_cast<ObjectLookUp<T>*>(copy.get())) bound->SetObject(object);
    controls.push_back(std::move(copy));
  }
  return std::make_unique<SectionBase>(std::move(controls));
}

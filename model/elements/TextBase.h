// TextBase: a diagram element that shows a text in a font slot with a text-drawing format;
// Annotation: the free text frame users place and edit on a diagram.
#pragma once

#include <string>

#include "model/elements/Icon.h"
#include "model/elements/TextLayout.h"

class TextBase : public Icon {
public:
  static constexpr int16_t kClassId = 101;
  static constexpr uint16_t kDefaultFormat = 0x925;  // centred, single line, no clipping, no prefix
  static constexpr int kFontCommand = 23001;

  // A format of 0 means kDefaultFormat.
  TextBase(SlateWindow* window, Icon* parent, const char* text, uint16_t fontSlot, uint16_t format);
  explicit TextBase(ObjInputStream* in);

  int16_t GetClassId() const override { return kClassId; }
  const char* GetClassName() const override { return "TextBase"; }
  void Write(ObjOutputStream& out) override;
  Pobject* Read(ObjInputStream& in) override;

  bool RecalcBounds() override;
  void Paint(wxDC& dc, const Rect& paintRect) override;
  bool BuildContextMenu(ContextMenu& menu) override;
  bool HandleCommand(SlateWindow* slate, int command) override;

  virtual std::string GetText();
  // Replaces the text, then re-measures and repaints.
  virtual void SetText(const char* text);

  uint16_t GetFormat() const { return format_; }
  uint16_t GetFontSlot() const { return fontSlot_; }
  uint32_t GetReserved() const { return reserved_; }

  // Where the lines of the text go in rect, measured by the given measurer.
  TextLayoutResult Layout(TextMeasurer& measurer);

protected:
  // Draws the text into rect (nothing for an empty text).
  void PaintText(wxDC& dc);

  std::string text_;
  uint16_t format_ = kDefaultFormat;
  uint16_t fontSlot_ = 0;
  uint32_t reserved_ = 0;  // kept in the record; no meaning
};

class Annotation : public TextBase {
public:
  static constexpr int16_t kClassId = 100;
  static constexpr uint16_t kAnnotationFormat = 0x810;  // word-wrapping, no prefix
  static constexpr int32_t kResizeStripWidth = 7;
  static constexpr int kEditTextCommand = 23003;

  Annotation(SlateWindow* window, Icon* parent, const char* text);
  explicit Annotation(ObjInputStream* in);

  int16_t GetClassId() const override { return kClassId; }
  const char* GetClassName() const override { return "Annotation"; }

  Icon* HitTest(int32_t x, int32_t y) override;
  int TrackDrag(int32_t x, int32_t y, unsigned keys, int32_t oldDx, int32_t oldDy, int32_t newDx, int32_t newDy,
                int flags) override;
  void Paint(wxDC& dc, const Rect& paintRect) override;
  int OnRButtonDown(int32_t x, int32_t y, unsigned keys) override;
  bool BuildContextMenu(ContextMenu& menu) override;
  bool HandleCommand(SlateWindow* slate, int command) override;
  int16_t GetTypeCode() const override { return kIconTypeAnnotation; }
  const char* GetTypeName() const override { return "Annotation"; }

  // The strip along the right edge that resizes the frame when dragged.
  virtual Rect GetResizeStrip() const;

  // Whether the last hit was outside the resize strip (a drag moves) or on it (a drag resizes).
  static bool IsMoveHit();
  static void ResetMoveHit();
};

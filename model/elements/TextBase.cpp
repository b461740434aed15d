// TextBase and Annotation: text, layout, the annotation's resize strip, menus and records.
#include "model/elements/TextBase.h"

#include <algorithm>

#include "model/elements/ContextMenu.h"
#include "model/elements/DragState.h"
#include "model/elements/ElementsState.h"
#include "model/elements/TextEditorService.h"
#include "model/elements/TextLayout.h"
#include "model/seams/ModelServices.h"
#include "zeps/ObjInputStream.h"
#include "zeps/ObjOutputStream.h"

TextEditorService* GetTextEditorService() { return GetModelServices().textEditor; }

// A null text becomes empty and a format of 0 becomes kDefaultFormat, so neither field is left
// null or zero.
TextBase::TextBase(SlateWindow* w, Icon* p, const char* t, uint16_t slot, uint16_t fmt)
    : Icon(w, p), text_(t != nullptr ? t : ""), format_(fmt == 0 ? kDefaultFormat : fmt), fontSlot_(slot) {}

TextBase::TextBase(ObjInputStream* in) : Icon(in) {}

std::string TextBase::GetText() { return text_; }

void TextBase::SetText(const char* t) {
  text_ = t != nullptr ? t : "";
  // The text is measured before invalidating, so the repaint covers the new bounds.
  RecalcBounds();
  Invalidate();
}

// Wrapped text is laid out in the rectangle less the 20-unit right and 10-unit bottom
// margins that measuring adds, so painting breaks the lines where measuring did and measuring
// again gives the same rectangle.
static Rect TextArea(const Rect& r, uint16_t format) {
  // Single-line text uses the whole rectangle; wrapped text in {0, 0, 120, 50}, for example, is
  // laid out in {0, 0, 100, 40}.
  if (format & kDtSingleLine) return r;
  return Rect{r.left, r.top, r.right - 20, r.bottom - 10};
}

bool TextBase::RecalcBounds() {
  Rect before = rect_;
  TextMeasurer& measurer = GetTextMeasurer();
  // Tab expansion is always added for layout but never stored in format_.
  const uint16_t fmt = static_cast<uint16_t>(format_ | kDtExpandTabs);
  Rect needed = LayoutText(GetText(), TextArea(rect_, format_), fmt, fontSlot_, measurer).needed;
  if (format_ & kDtSingleLine) {
    // Single-line frames are re-centred on the old centre: left 100, right 160 and a needed width
    // of 30 give width 50, left 105 and right 155; the height is the text's plus 5.
    int32_t width = needed.Width() + 20;
    int32_t left = rect_.left + (rect_.Width() / 2 - width / 2);
    rect_.left = left;
    rect_.right = left + width;
    rect_.bottom = rect_.top + needed.Height() + 5;
  } else {
    // The frame keeps its width, so that every line measured here still fits when drawn at
    // another zoom; only a word wider than the frame widens it.
    rect_.right = std::max(rect_.right, needed.right + 20);
    // The bottom follows the text, so the frame shrinks in height as well as grows.
    rect_.bottom = needed.bottom + 10;
  }
  Icon::RecalcBounds();
  // The rectangle is compared after Icon::RecalcBounds, so any change it makes counts too.
  return !(before == rect_);
}

TextLayoutResult TextBase::Layout(TextMeasurer& measurer) {
  return LayoutText(GetText(), TextArea(rect_, format_), static_cast<uint16_t>(format_ | kDtExpandTabs), fontSlot_,
                    measurer);
}

bool TextBase::BuildContextMenu(ContextMenu& menu) {
  menu.Append(kFontCommand, "Font");
  return true;
}

bool TextBase::HandleCommand(SlateWindow*, int command) { return command == kFontCommand; }

void TextBase::Write(ObjOutputStream& out) {
  Icon::Write(out);
  out.WriteString(text_);
  // Read takes these fields back in this order.
  out << format_ << fontSlot_ << reserved_;
}

Pobject* TextBase::Read(ObjInputStream& in) {
  Icon::Read(in);
  in >> text_ >> format_ >> fontSlot_ >> reserved_;
  in.CheckInput();
  return this;
}

Annotation::Annotation(SlateWindow* w, Icon* p, const char* t) : TextBase(w, p, t, 2, kAnnotationFormat) {}

Annotation::Annotation(ObjInputStream* in) : TextBase(in) {
  fontSlot_ = 2;
  format_ = kAnnotationFormat;
}

bool Annotation::IsMoveHit() { return GetElementsState().annotationMoveHit; }
// The flag is one shared value for all annotations; true means the next drag moves.
void Annotation::ResetMoveHit() { GetElementsState().annotationMoveHit = true; }

Rect Annotation::GetResizeStrip() const {
  return Rect{rect_.right - kResizeStripWidth, rect_.top, rect_.right, rect_.bottom};
}

Icon* Annotation::HitTest(int32_t x, int32_t y) {
  if (!RectContains(rect_, x, y)) return nullptr;
  // This remembers for TrackDrag whether the hit was off the resize strip, so a drag acts on the
  // last hit test.
  GetElementsState().annotationMoveHit = !RectContains(GetResizeStrip(), x, y);
  return this;
}

int Annotation::TrackDrag(int32_t x, int32_t y, unsigned keys, int32_t oldDx, int32_t oldDy, int32_t newDx,
                          int32_t newDy, int flags) {
  if (GetElementsState().annotationMoveHit) return Icon::TrackDrag(x, y, keys, oldDx, oldDy, newDx, newDy, flags);
  if (GetDragState().buttonState == 0) return 0;
  Rect bounds;
  GetBoundingRect(bounds);
  const int32_t width = bounds.Width();
  // The frame never gets narrower than the strip.
  if (width + newDx - kResizeStripWidth < 0) newDx = kResizeStripWidth - width;
  if (flags & kTrackErase) ClearDragOutline();
  if (flags & kTrackDraw) ShowDragOutline(Rect{bounds.left, bounds.top, bounds.right + newDx, bounds.bottom});
  if (flags & kTrackCommit) {
    // The flag goes back to moving, so a later drag without a fresh hit test does not resize.
    GetElementsState().annotationMoveHit = true;
    // The old area is invalidated before the rect changes, and the new one after RecalcBounds,
    // which may move the right and bottom edges again.
    Invalidate();
    SetRect(Rect{rect_.left, rect_.top, rect_.right + newDx, rect_.bottom});
    RecalcBounds();
    Invalidate();
  }
  return 0;
}

int Annotation::OnRButtonDown(int32_t, int32_t, unsigned) { return kShowContextMenu; }

bool Annotation::BuildContextMenu(ContextMenu& menu) {
  menu.Append(kEditTextCommand, "Edit Text");
  return true;
}

bool Annotation::HandleCommand(SlateWindow* slate, int command) {
  // Other commands, kFontCommand among them, go to TextBase.
  if (command != kEditTextCommand) return TextBase::HandleCommand(slate, command);
  TextEditorService* editor = GetTextEditorService();
  // Without an editor the command still counts as handled.
  if (editor == nullptr) return true;
  // A copy is edited, so a cancelled edit leaves text_ untouched.
  std::string edited = text_;
  if (Confirmed(editor->EditText("Annotation", edited))) {
    Invalidate();
    text_ = edited;
    RecalcBounds();
    Invalidate();
  }
  return true;
}

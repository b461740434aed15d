// The band engine: control layout and painting into recorded drawing operations.
#include "app/print/PrintBands.h"

#include <algorithm>
#include <ctime>

#include "model/controller/ProjectUiController.h"
#include "model/project/Diagram.h"
#include "model/project/DiagramProject.h"
#include "model/projectseams/ProjectState.h"
#include "model/util/ReportMessage.h"
#include "model/util/System.h"

namespace {

// The text layout measures through the print font of the control being drawn.
class FontMeasurer : public TextMeasurer {
public:
  // Adapts PrintMeasurer to the text layout's measurer and ignores its second argument. It holds
  // references, so it is built and used within one call.
  FontMeasurer(PrintMeasurer& m, const FontSpec& font) : m_(m), font_(font) {}
  Point Extent(const std::string& line, int) override { return m_.Extent(line, font_); }

private:
  PrintMeasurer& m_;
  const FontSpec& font_;
};

// The font used when a control has no font pointer.
const FontSpec& NoFont() {
  static const FontSpec none{"Arial", 200, 400, false};
  return none;
}

}  // namespace

std::string DateText(const std::tm& when) {
  // The C library's date text without its line end: a day below 10 is padded with a blank
  // ("Dec  5"), so the text is always 24 characters.
  char buffer[32] = {};
  std::strftime(buffer, sizeof buffer, "%a %b %e %H:%M:%S %Y", &when);
  std::string text(buffer);
  // When strftime fails it returns 0 and writes nothing, so the zeroed buffer yields 24 blanks.
  text.resize(24, ' ');
  return text;
}

std::string LookUpText(int index) {
  switch (index) {
    case 0: {
      std::time_t now = std::time(nullptr);
      std::tm local{};
      localtime_r(&now, &local);
      return DateText(local);
    }
    case 1: {
      ClassDiagram* d = GetCurrentClassDiagram();
      return d ? d->GetName() : std::string();
    }
    case 2:
    case 5: {
      ProjectUiController* controller = GetProjectUiController();
      DiagramProject* project = controller ? controller->GetProject() : nullptr;
      if (!project) return std::string();
      return index == 2 ? project->GetCompany() : project->GetCopyright();
    }
    case 3:
      return System::GetCompanyName();
    case 4: {
      ClassDiagram* d = GetCurrentClassDiagram();
      return d ? d->GetAnalyst() : std::string();
    }
    case 6:
      return std::to_string(System::GetPrintPageNumber());
    default:
      return "Unknown string";
  }
}

// A w below 1 keeps -w as the gap to the printable width and gives the control a width of 5 until
// Layout widens it. For example, w -360 on a width of 10000 ends at 9640. An h of -1 or less makes
// the band's variable-height text. An h of 0 stores 0, which is measured but not cut by the page.
SControl::SControl(int32_t x, int32_t y, int32_t w, int32_t h, int32_t frame) : frame_(frame) {
  rect_.left = x;
  rect_.top = y;
  if (w < 1) {
    rect_.right = x + 5;
    variableWidth_ = -w;
  } else {
    rect_.right = x + w;
    variableWidth_ = -1;
  }
  if (h < 1) {
    rect_.bottom = y + 5;
    variableHeight_ = -h;
  } else {
    rect_.bottom = y + h;
    variableHeight_ = -1;
  }
}

// Fixed controls take their rectangle whatever the page size.
Rect SControl::Layout(int&, bool&, PrintMeasurer&, int32_t, int32_t, int) { return rect_; }

void SControl::Paint(DrawOps& ops, PrintMeasurer&, int32_t dx, int32_t dy) { PaintFrame(ops, dx, dy); }

// Frame 1 draws right and bottom strips 2 units wide in black and top and left strips in white.
// Frame 2 swaps the colours. Top and left are pushed last, so they cover the shared corners.
void SControl::PaintFrame(DrawOps& ops, int32_t dx, int32_t dy) const {
  if (frame_ == 0) return;
  if (frame_ != 1 && frame_ != 2) {
    ReportMessage(kLevelError, "E10");
    return;
  }
  const uint32_t first = frame_ == 1 ? 0x000000 : 0xFFFFFF;
  const uint32_t second = frame_ == 1 ? 0xFFFFFF : 0x000000;
  const Rect r = OffsetRect(rect_, dx, dy);
  auto fill = [&](const Rect& strip, uint32_t colour) {
    DrawOp op;
    op.kind = DrawOp::Fill;
    op.rect = strip;
    op.colour = colour;
    ops.push_back(op);
  };
  fill(Rect{r.right - 2, r.top, r.right, r.bottom}, first);
  fill(Rect{r.left, r.bottom - 2, r.right, r.bottom}, first);
  fill(Rect{r.left, r.top, r.right, r.top + 2}, second);
  fill(Rect{r.left, r.top, r.left + 2, r.bottom}, second);
}

Rect Box::Layout(int&, bool&, PrintMeasurer&, int32_t width, int32_t, int) {
  if (variableWidth_ >= 0) rect_.right = width - variableWidth_;
  return rect_;
}

void Box::Paint(DrawOps& ops, PrintMeasurer& m, int32_t dx, int32_t dy) {
  DrawOp op;
  op.kind = DrawOp::Rectangle;
  op.rect = OffsetRect(rect_, dx, dy);
  op.colour = colour_;
  ops.push_back(op);
  SControl::Paint(ops, m, dx, dy);
}

void SStatic::PaintText(DrawOps& ops, PrintMeasurer& m, const std::string& text, const Rect& r) const {
  const FontSpec& font = font_ ? *font_ : NoFont();
  FontMeasurer measurer(m, font);
  // Empty lines are skipped. Each line is recorded as a zero-size rectangle at its origin, because
  // a Text op uses only the top-left point.
  TextLayoutResult laid = LayoutText(text, r, static_cast<uint16_t>(format_ | kDtNoPrefix), 0, measurer);
  for (const TextLine& line : laid.lines) {
    if (line.text.empty()) continue;
    DrawOp op;
    op.kind = DrawOp::Text;
    op.rect = Rect{line.x, line.y, line.x, line.y};
    op.text = line.text;
    op.font = font;
    ops.push_back(op);
  }
}

void SStatic::Paint(DrawOps& ops, PrintMeasurer& m, int32_t dx, int32_t dy) {
  PaintText(ops, m, text_, OffsetRect(rect_, dx, dy));
  PaintFrame(ops, dx, dy);
}

// Each call drops the lines of the previous page first, so Paint of a fixed control falls back to
// the whole text. The line height comes from the extent of "ABC". Example: 10 lines, progress 4, h
// 200, top 400 and available 1200 give room (1200-400)/200 = 4. Progress becomes 8, l spans 1200
// to 2000 and more is set.
Rect LookUp::Layout(int& progress, bool& more, PrintMeasurer& m, int32_t width, int32_t available, int minLines) {
  measured_ = false;
  lines_.clear();
  if (variableHeight_ == -1 && variableWidth_ == -1) return rect_;
  if (variableWidth_ >= 0) rect_.right = width - variableWidth_;
  // An empty text still takes one unit of height.
  rect_.bottom = rect_.top + 1;
  Rect l{rect_.left, rect_.top, rect_.right, rect_.top + 1};
  std::string text = GetText(index_);
  if (text.empty()) return l;
  const FontSpec& font = font_ ? *font_ : NoFont();
  const int32_t h = m.Extent("ABC", font).y;
  if (h <= 0) {
    // A font that cannot be measured: the control takes no lines rather than dividing by zero.
    ReportMessage(kLevelError, "E9");
    progress = 0;
    more = false;
    return l;
  }
  FontMeasurer measurer(m, font);
  TextLayoutResult laid = LayoutText(text, l, kDtWordBreak | kDtNoPrefix, 0, measurer);
  for (TextLine& line : laid.lines) lines_.push_back(std::move(line.text));
  const int lines = static_cast<int>(lines_.size());
  const int done = std::clamp(progress, 0, lines);
  int room = lines - done;
  // Only the band's variable-height text is cut by the page; another text takes all its lines.
  if (variableHeight_ >= 1) {
    room = std::max((available - rect_.top) / h, 0);
    // minLines is 1 for the first band on a page, so at least one line is placed even when room is
    // 0. Without it, a band could be deferred on every page.
    room = std::max(room, minLines);
  }
  // l lies in the control's own coordinates, below the lines already placed. SectionBase then
  // takes l.top as the band top of a continued page.
  l.top = rect_.top + done * h;
  if (lines - done <= room) {
    progress = lines;
    l.bottom = l.top + (lines - done) * h;
    more = false;
  } else {
    progress = done + room;
    l.bottom = l.top + room * h;
    more = true;
  }
  rect_.bottom = l.bottom;
  lineHeight_ = h;
  firstLine_ = static_cast<std::size_t>(done);
  endLine_ = static_cast<std::size_t>(progress);
  measured_ = true;
  return l;
}

void LookUp::Paint(DrawOps& ops, PrintMeasurer& m, int32_t dx, int32_t dy) {
  if (measured_ && variableHeight_ >= 1) {
    // Only the lines placed on this page, each at its own row of the control.
    const FontSpec& font = font_ ? *font_ : NoFont();
    for (std::size_t i = firstLine_; i < endLine_ && i < lines_.size(); ++i) {
      if (lines_[i].empty()) continue;
      DrawOp op;
      op.kind = DrawOp::Text;
      // Print's dy is y minus the band top, which is the top of line firstLine_. So that line
      // lands at the page y and the following lines go below it.
      const int32_t y = rect_.top + static_cast<int32_t>(i) * lineHeight_ + dy;
      op.rect = Rect{rect_.left + dx, y, rect_.left + dx, y};
      op.text = lines_[i];
      op.font = font;
      ops.push_back(op);
    }
    PaintFrame(ops, dx, dy);
    return;
  }
  std::string text = GetText(index_);
  Rect r = OffsetRect(rect_, dx, dy);
  if (frame_ != 0 && font_) {
    // Keeps the text clear of the frame.
    const int32_t f = font_->height / 3 + 2;
    if (format_ & kDtRight)
      r.right -= f;
    else if (!(format_ & kDtCenter))
      r.left += f;
  }
  PaintText(ops, m, text, r);
  PaintFrame(ops, dx, dy);
}

// A band moves through its states in this order: New, Deferred or LaidOut, then Continuing. A New
// band that does not fit and is not first on the page becomes Deferred and is tried again as a
// whole. Each call after LaidOut is Continuing. Fixed controls are laid out only until then. The
// variable-height control is laid out on every call and shares progress_ across pages.
int32_t SectionBase::Layout(PrintMeasurer& m, int32_t width, int32_t available, bool& more, bool firstOnPage) {
  continues_ = false;
  Rect u{};
  bool haveU = false;
  Rect v{};
  int variables = 0;
  const int minLines = firstOnPage ? 1 : 0;
  for (std::size_t i = 0; i < controls_.size(); ++i) {
    SControl* c = controls_[i].get();
    if (c->GetVariableHeight() >= 1) {
      // With two variable controls, variableIndex_ and progress_ end up belonging to the last one.
      if (++variables == 2) ShowMessageBox("More than 1 variable height control", "Error");
      bool cont = false;
      v = c->Layout(progress_, cont, m, width, available, minLines);
      continues_ = cont;
      variableIndex_ = static_cast<int>(i);
    } else if (state_ != Continuing) {
      int p = 0;
      bool ignored = false;
      Rect r = c->Layout(p, ignored, m, width, available, 0);
      u = haveU ? UnionRect(u, r) : r;
      haveU = true;
    }
  }
  // A band whose fixed part (or the first line of its text) does not fit moves whole to the next
  // page; one that is first on its page would fit on no page and is laid out as it is.
  const bool noLinePlaced = variableIndex_ >= 0 && continues_ && progress_ == 0;
  if (state_ == New && !firstOnPage && ((haveU && u.bottom - top_ > available) || noLinePlaced)) {
    state_ = Deferred;
    continues_ = true;
    progress_ = 0;
  } else if (state_ == New || state_ == Deferred) {
    state_ = LaidOut;
  } else if (state_ == LaidOut) {
    state_ = Continuing;
  }
  more_ = state_ == Deferred || continues_;
  more = more_;
  if (state_ == Deferred) {
    // A deferred band has height 0, so Print records nothing for it on this page.
    top_ = bottom_ = 0;
  } else if (state_ == LaidOut) {
    top_ = 0;
    // The first page of a band runs from 0 to the lower of its fixed part and its text.
    bottom_ = std::max(haveU ? u.bottom : 0, variableIndex_ >= 0 ? v.bottom : 0);
  } else {
    // A continuing band spans only the slice of text placed on this page.
    top_ = v.top;
    bottom_ = v.bottom;
  }
  return bottom_ - top_;
}

int32_t SectionBase::Print(DrawOps& ops, PrintMeasurer& m, int32_t x, int32_t y) {
  if (top_ == bottom_) return 0;
  // dy moves the band's top_ to page y. x is passed on as the horizontal shift added to each
  // control's own x.
  const int32_t dy = y - top_;
  for (std::size_t i = 0; i < controls_.size(); ++i) {
    // A continued band prints only the rest of its variable-height text.
    if (state_ == Continuing && static_cast<int>(i) != variableIndex_) continue;
    controls_[i]->Paint(ops, m, x, dy);
  }
  return bottom_ - top_;
}

// Text layout shared by measuring and painting, so that both break lines alike.
#include "model/elements/TextLayout.h"

#include <algorithm>

namespace {
// Columns count the bytes since the last line feed, so a tab reaches the next multiple of 8: in
// "ab\tc" the tab becomes 6 blanks and c lands in column 8; without kDtExpandTabs a tab stays and
// counts as one column.
std::string Prepare(const std::string& text, uint16_t format) {
  std::string out;
  out.reserve(text.size());
  int column = 0;
  for (char c : text) {
    // Carriage returns are dropped, so CR LF ends a line only once.
    if (c == '\r') continue;
    if (c == '\n') {
      out += (format & kDtSingleLine) ? ' ' : '\n';
      column = 0;
      continue;
    }
    if (c == '\t' && (format & kDtExpandTabs)) {
      int spaces = 8 - column % 8;
      out.append(static_cast<std::size_t>(spaces), ' ');
      column += spaces;
      continue;
    }
    out += c;
    ++column;
  }
  return out;
}

std::string TrimRight(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

// Greedy word wrap of one paragraph: a line takes words while it fits; a word that does not fit
// on an empty line stands alone. Blanks at a break are not drawn.
void Wrap(const std::string& p, int32_t width, int fontSlot, TextMeasurer& m, std::vector<std::string>& lines) {
  std::string line;
  std::size_t i = 0;
  const std::size_t n = p.size();
  while (i < n) {
    std::size_t start = i;
    while (i < n && p[i] != ' ') ++i;
    std::size_t end = i;
    while (i < n && p[i] == ' ') ++i;
    std::string word = p.substr(start, end - start);
    std::string blanks = p.substr(end, i - end);
    // Trimming treats a line of blanks alone as empty, so leading blanks never force a break; the
    // fit test measures the line with its trailing blanks and the new word.
    if (!TrimRight(line).empty() && m.Extent(line + word, fontSlot).x > width) {
      lines.push_back(TrimRight(line));
      line = word + blanks;
    } else {
      line += word + blanks;
    }
  }
  // The last line is pushed even when empty, so an empty paragraph still takes one line's height.
  lines.push_back(TrimRight(line));
}
}  // namespace

int32_t TextMeasurer::WidestOf(const std::vector<std::string>& lines, int fontSlot) {
  int32_t widest = 0;
  for (const std::string& line : lines) widest = std::max(widest, Extent(line, fontSlot).x);
  return widest;
}

TextLayoutResult LayoutText(const std::string& text, const Rect& box, uint16_t format, int fontSlot,
                            TextMeasurer& measurer) {
  TextLayoutResult result;
  std::string prepared = Prepare(text, format);
  std::vector<std::string> lines;
  if (format & kDtSingleLine) {
    lines.push_back(prepared);
  } else {
    std::size_t start = 0;
    for (;;) {
      std::size_t nl = prepared.find('\n', start);
      std::string paragraph = prepared.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
      if (format & kDtWordBreak)
        Wrap(paragraph, box.Width(), fontSlot, measurer, lines);
      else
        lines.push_back(paragraph);
      // A trailing line feed leaves one last empty paragraph, and so an empty last line.
      if (nl == std::string::npos) break;
      start = nl + 1;
    }
  }
  int32_t widest = 0;
  int32_t height = 0;
  std::vector<Point> extents;
  for (const std::string& line : lines) {
    Point e = measurer.Extent(line, fontSlot);
    extents.push_back(e);
    widest = std::max(widest, e.x);
    height += e.y;
  }
  int32_t y = box.top;
  // Vertical alignment applies only to single-line text; wrapped lines start at the top.
  if (format & kDtSingleLine) {
    if (format & kDtVCenter)
      y = box.top + (box.Height() - height) / 2;
    else if (format & kDtBottom)
      y = box.bottom - height;
  }
  for (std::size_t i = 0; i < lines.size(); ++i) {
    int32_t x = box.left;
    // Centring a 40-wide line in a 100-wide box puts it 30 in; a line wider than the box starts
    // left of it.
    if (format & kDtCenter)
      x = box.left + (box.Width() - extents[i].x) / 2;
    else if (format & kDtRight)
      x = box.right - extents[i].x;
    result.lines.push_back(TextLine{lines[i], x, y});
    y += extents[i].y;
  }
  // The needed rectangle ignores alignment: it always starts at the box's top-left corner.
  result.needed = Rect{box.left, box.top, box.left + widest, box.top + height};
  return result;
}

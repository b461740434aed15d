// Drawing of the class icon, its hit tests and the left-button press.
#include <wx/dc.h>

#include <algorithm>

#include "model/classmodel/CClass.h"
#include "model/classmodel/ClassModelHooks.h"
#include "model/classmodel/ClassModelState.h"
#include "model/classmodel/Phase.h"
#include "model/elements/FontSelect.h"
#include "model/util/DiagramFonts.h"
#include "model/util/System.h"

namespace {
constexpr int kNameFont = 0;
constexpr int kItalicFont = 5;
constexpr int kUnderlinedFont = 6;
constexpr int kConnectAreaColour = 0;
constexpr int kNameTextColour = 1;
constexpr int kNameSectionColour = 3;
constexpr int32_t kTriangleSize = 30;

wxColour ColourSetting(int index) {
  RgbColour c = RgbFromWindowsValue(System::GetColour(index));
  return wxColour(c.red, c.green, c.blue);
}

int LineFont(const Feature& member) {
  if (member.IsStatic()) return kUnderlinedFont;
  auto* method = dynamic_cast<const Function*>(&member);
  if (method != nullptr && method->GetModifierKind() == kModifierAbstract) return kItalicFont;
  return kNameFont;
}

void FillRect(wxDC& dc, const Rect& r, const wxBrush& brush) {
  dc.SetPen(*wxTRANSPARENT_PEN);
  dc.SetBrush(brush);
  dc.DrawRectangle(r.left, r.top, r.Width(), r.Height());
}

void OutlineRect(wxDC& dc, const Rect& r) {
  dc.SetPen(*wxBLACK_PEN);
  dc.SetBrush(*wxTRANSPARENT_BRUSH);
  dc.DrawRectangle(r.left, r.top, r.Width(), r.Height());
}

// One line, vertically centred in box, starting at its left edge. The underline of an underlined
// font is drawn here, in slate units like the text: the toolkit places and sizes its own in device
// pixels, so on a reduced scale (a fitted view, the print preview) it sank into the next line.
void DrawLine(wxDC& dc, const std::string& text, const Rect& box, int fontSlot) {
  const wxFont previous = dc.GetFont();
  bool underlined = false;
  const wxFont* font = GetDiagramFont(fontSlot);
  if (font != nullptr) {
    wxFont lineFont = *font;
    underlined = lineFont.GetUnderlined();
    if (underlined) lineFont.SetUnderlined(false);
    dc.SetFont(lineFont);
  }
  wxString s = wxString::FromUTF8(text);
  wxCoord w = 0, h = 0, descent = 0;
  dc.GetTextExtent(s, &w, &h, &descent);
  const wxCoord top = box.top + (box.Height() - h) / 2;
  dc.DrawText(s, box.left, top);
  if (underlined) {
    // Halfway down the descent, a twentieth of the line high and never thinner than a device pixel.
    const wxCoord thickness = std::max<wxCoord>({h / 20, dc.DeviceToLogicalYRel(1), 1});
    const wxCoord y = top + h - descent + descent / 2 - thickness / 2;
    const wxPen pen = dc.GetPen();
    const wxBrush brush = dc.GetBrush();
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(dc.GetTextForeground()));
    dc.DrawRectangle(box.left, y, w, thickness);
    dc.SetPen(pen);
    dc.SetBrush(brush);
  }
  if (font != nullptr && previous.IsOk()) dc.SetFont(previous);
}
}  // namespace

bool CClass::IsLaunchStripHit() { return GetLaunchStripHit(); }

Icon* CClass::HitTest(int32_t x, int32_t y) {
  Icon* hit = Icon::HitTest(x, y);
  SetLaunchStripHit(hit == this && y < rect_.top + kLaunchStripHeight);
  return hit;
}

int CClass::OnLButtonDown(int32_t x, int32_t y, unsigned keys) {
  if (keys & kKeyShift) {
    SelectWithSubclasses(true);
    return kDragMove;
  }
  if (RectContains(Rect{rect_.left, rect_.top, rect_.right, rect_.top + kLaunchStripHeight}, x, y)) return kDragConnect;
  return Icon::OnLButtonDown(x, y, keys);
}

void CClass::Paint(wxDC& dc, const Rect& paintRect) {
  if (!IsVisible()) return;
  const int32_t l = rect_.left, t = rect_.top, r = rect_.right, b = rect_.bottom;
  const bool printing = IsPrintingDiagram();
  // The pen the caller chose stays for what paints after this class (the links' lines).
  const wxPen previousPen = dc.GetPen();
  wxFont previousFont = SelectDiagramFont(dc, kNameFont);
  dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);

  FillRect(dc, Rect{l, t + kNameSectionHeight, r, b}, *wxWHITE_BRUSH);
  if (!library_) FillRect(dc, Rect{l, t, r, t + kNameSectionHeight}, wxBrush(ColourSetting(kNameSectionColour)));
  if (!printing) FillRect(dc, Rect{l, t, r, t + kLaunchStripHeight}, wxBrush(ColourSetting(kConnectAreaColour)));
  if (IsInterface()) {
    wxPoint corner[3] = {wxPoint(r - kTriangleSize, t), wxPoint(r, t), wxPoint(r, t + kTriangleSize)};
    dc.SetPen(*wxBLACK_PEN);
    dc.SetBrush(*wxBLACK_BRUSH);
    dc.DrawPolygon(3, corner);
  }

  Rect nameBox{l, t + kLaunchStripHeight, r, t + kNameSectionHeight};
  if (!library_ && GetClassModelContext().GetShowPhaseIcons()) {
    DrawPhaseIcon(dc, Rect{l + 10, t + 30, l + 60, t + 80}, 0, phase_);
    nameBox = Rect{l + 60, t + 30, r, t + kNameSectionHeight};
  }

  OutlineRect(dc, rect_);
  OutlineRect(dc, Rect{l, t, r, t + kNameSectionHeight});

  dc.SetTextForeground(*wxBLACK);
  Rect line{l + 10, t + kNameSectionHeight, r + 10, t + kNameSectionHeight + kMemberLineHeight};
  // Only the lines in the area being painted are drawn: a class of hundreds of members mostly lies
  // outside the window, and each line costs the toolkit a text layout. A line's text may reach a
  // little past its box, so a line's height of margin is kept.
  const auto paintLine = [&](const Feature& member) {
    if (line.bottom + kMemberLineHeight >= paintRect.top && line.top - kMemberLineHeight <= paintRect.bottom)
      DrawLine(dc, std::string(member.GetName()) + ": " + member.GetType(), line, LineFont(member));
    line = OffsetRect(line, 0, kMemberLineHeight);
  };
  if (dataMembers_ != nullptr) {
    for (Data* d : *dataMembers_)
      if (d != nullptr && d->IsShownInIcon()) paintLine(*d);
  }
  // The frame down to the last data-member line separates the data members from the methods.
  OutlineRect(dc, Rect{l, t, r, line.top});
  if (methods_ != nullptr) {
    for (Function* f : *methods_)
      if (f != nullptr && f->IsShownInIcon()) paintLine(*f);
  }

  // An abstract class's name stays italic whether or not the phase icon is shown.
  wxFont nameFont = SelectDiagramFont(dc, modifierKind_ == kModifierAbstract ? kItalicFont : kNameFont);
  dc.SetTextForeground(ColourSetting(kNameTextColour));
  dc.DrawLabel(wxString::FromUTF8(name_), wxRect(nameBox.left, nameBox.top, nameBox.Width(), nameBox.Height()),
               wxALIGN_CENTRE);
  dc.SetTextForeground(*wxBLACK);
  if (previousFont.IsOk()) dc.SetFont(previousFont);
  dc.SetBrush(wxNullBrush);
  dc.SetPen(previousPen);

  if (IsSelected() && !printing) {
    DrawHandles(dc);
    dc.SetPen(previousPen);
  }
}

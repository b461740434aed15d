// The tool bar: its layout, glyphs, class-name text and the flat button drawing.
#include "app/OODToolBar.h"

#include <wx/dc.h>
#include <wx/settings.h>

#include "app/menu/CommandIds.h"
#include "resources/images/toolbar_glyphs.xpm"

namespace {

// The buttons, dividers and class-name text in left-to-right order. The constructor builds the bar
// from this table and GetLayout returns it, so reordering it changes both. Divider and ClassName
// slots carry id 0, which nothing reads.
constexpr ToolBarSlot kLayout[] = {
    {ToolBarSlot::Button, cmd::NewProject},
    {ToolBarSlot::Button, cmd::OpenProject},
    {ToolBarSlot::Button, cmd::SaveProject},
    {ToolBarSlot::Divider, 0},
    {ToolBarSlot::Button, cmd::OpenDiagram},
    {ToolBarSlot::Divider, 0},
    {ToolBarSlot::Button, cmd::Delete},
    {ToolBarSlot::Divider, 0},
    {ToolBarSlot::Button, cmd::NewClass},
    {ToolBarSlot::Button, cmd::NewInterface},
    {ToolBarSlot::Button, cmd::ClassDetails},
    {ToolBarSlot::Button, cmd::ClassMembers},
    {ToolBarSlot::Divider, 0},
    {ToolBarSlot::Button, cmd::ResyncSelected},
    {ToolBarSlot::Button, cmd::ResyncAll},
    {ToolBarSlot::Divider, 0},
    {ToolBarSlot::ClassName, 0},
    {ToolBarSlot::Divider, 0},
    {ToolBarSlot::Button, cmd::ZoomOut},
    {ToolBarSlot::Button, cmd::ZoomIn},
};

// Maps a button's command id to its built-in glyph. Any other id, such as the 0 of divider and
// class-name slots, gives nullptr.
const char* const* GlyphFor(int id) {
  switch (id) {
    case cmd::NewProject:
      return glyph_24331_xpm;
    case cmd::OpenProject:
      return glyph_24332_xpm;
    case cmd::SaveProject:
      return glyph_24333_xpm;
    case cmd::OpenDiagram:
      return glyph_1430_xpm;
    case cmd::Delete:
      return glyph_24325_xpm;
    case cmd::NewClass:
      return glyph_1000_xpm;
    case cmd::NewInterface:
      return glyph_1001_xpm;
    case cmd::ClassDetails:
      return glyph_1002_xpm;
    case cmd::ClassMembers:
      return glyph_1003_xpm;
    case cmd::ResyncSelected:
      return glyph_1100_xpm;
    case cmd::ResyncAll:
      return glyph_1102_xpm;
    case cmd::ZoomOut:
      return glyph_1351_xpm;
    case cmd::ZoomIn:
      return glyph_1350_xpm;
    default:
      return nullptr;
  }
}

// The initial label, the label's width measurement and SetClassNameText all use this prefix, so
// they agree on it.
const char* const kClassNamePrefix = "Class Name: ";

// Buttons drawn flat, raised while hovered when enabled, sunken while pressed or down.
class FlatButtonArt : public wxAuiDefaultToolBarArt {
public:
  wxAuiToolBarArt* Clone() override { return new FlatButtonArt(*this); }

  void DrawButton(wxDC& dc, wxWindow* wnd, const wxAuiToolBarItem& item, const wxRect& rect) override {
    const int state = item.GetState();
    const bool enabled = (state & wxAUI_BUTTON_STATE_DISABLED) == 0;
    const bool pressed = (state & wxAUI_BUTTON_STATE_PRESSED) != 0;
    // Picks one edge style. Pressed or checked gives 1 (sunken). Hovered while enabled gives 2
    // (raised). Anything else gives 0 and no edge, so a hovered disabled button stays flat.
    int style = 0;
    if (pressed || (state & wxAUI_BUTTON_STATE_CHECKED) != 0)
      style = 1;
    else if ((state & wxAUI_BUTTON_STATE_HOVER) != 0 && enabled)
      style = 2;
    // The whole rect is filled with the button face first, covering anything drawn there before,
    // so a flat button shows only its glyph.
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE)));
    dc.DrawRectangle(rect);
    if (style != 0) DrawFlatEdge(dc, rect, style);
    wxBitmap glyph = item.GetBitmapFor(wnd);
    if (!glyph.IsOk()) return;
    if (!enabled) glyph = glyph.ConvertToDisabled();
    // A pressed glyph moves one pixel right and down. For example, a 24-pixel glyph in a 32-pixel
    // rect at x 10 is drawn at 10 + 4 = 14, or at 15 while pressed. A checked button that is not
    // pressed keeps offset 0.
    const int offset = pressed ? 1 : 0;
    dc.DrawBitmap(glyph, rect.x + (rect.width - glyph.GetWidth()) / 2 + offset,
                  rect.y + (rect.height - glyph.GetHeight()) / 2 + offset, true);
  }
};

}  // namespace

void DrawFlatEdge(wxDC& dc, const wxRect& rect, int style) {
  const wxColour shadow = wxSystemSettings::GetColour(wxSYS_COLOUR_BTNSHADOW);
  wxColour topLeft = *wxBLACK, bottomRight = *wxBLACK;
  if (style == 1)
    topLeft = shadow, bottomRight = *wxWHITE;
  else if (style == 2)
    topLeft = *wxWHITE, bottomRight = shadow;
  // right and bottom lie one past the rect, hence the -1 in the points below. A rect at x 0 with
  // width 32 has its right edge drawn at 31.
  const int left = rect.x, top = rect.y, right = rect.x + rect.width, bottom = rect.y + rect.height;
  const wxPen old = dc.GetPen();
  dc.SetPen(wxPen(topLeft, 1));
  // The first pen draws the left and top sides, going up from the bottom-left corner. The second
  // pen draws the right and bottom sides. A shadow on the top-left reads as sunken (style 1);
  // white there reads as raised (style 2).
  wxPoint upper[] = {{left, bottom - 1}, {left, top}, {right - 1, top}};
  dc.DrawLines(3, upper);
  dc.SetPen(wxPen(bottomRight, 1));
  wxPoint lower[] = {{right - 1, top}, {right - 1, bottom - 1}, {left, bottom - 1}};
  dc.DrawLines(3, lower);
  dc.SetPen(old);
}

std::span<const ToolBarSlot> OODToolBar::GetLayout() { return kLayout; }

OODToolBar::OODToolBar(wxWindow* parent)
    : wxAuiToolBar(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                   wxAUI_TB_HORIZONTAL | wxAUI_TB_GRIPPER | wxAUI_TB_PLAIN_BACKGROUND) {
  SetArtProvider(new FlatButtonArt);
  SetFont(wxFont(wxFontInfo(10)));
  SetToolBitmapSize(wxSize(24, 24));
  for (const ToolBarSlot& slot : kLayout) {
    switch (slot.kind) {
      case ToolBarSlot::Button:
        AddTool(slot.id, wxString(), wxBitmap(GlyphFor(slot.id)));
        break;
      case ToolBarSlot::Divider:
        // Each divider is a separator with a 2-pixel spacer on either side.
        AddSpacer(2);
        AddSeparator();
        AddSpacer(2);
        break;
      case ToolBarSlot::ClassName: {
        // Wide enough for the prefix and a name of twelve characters.
        const int width = GetTextExtent(wxString(kClassNamePrefix) + wxString('M', 12)).x;
        // The label starts as the prefix plus "none". Its fixed width is measured in the 10-point
        // font set above, so SetFont must come before this.
        AddLabel(kClassNameToolId, wxString(kClassNamePrefix) + "none", width);
        break;
      }
    }
  }
  // Commands start disabled; the frame's enabling rules decide from the first idle time on.
  for (const ToolBarSlot& slot : kLayout)
    if (slot.kind == ToolBarSlot::Button) EnableTool(slot.id, false);
  // Realize lays out and sizes the bar, so it must follow every AddTool, AddLabel and EnableTool
  // above.
  Realize();
}

void OODToolBar::SetClassNameText(const std::string& name) {
  // Replaces the whole label, so the prefix is added again each time. Refresh(false) repaints
  // without erasing first.
  SetToolLabel(kClassNameToolId, wxString(kClassNamePrefix) + wxString::FromUTF8(name));
  Refresh(false);
}

// Returns the label as shown, prefix included, e.g. "Class Name: none" before the first
// SetClassNameText.
std::string OODToolBar::GetClassNameText() const { return GetToolLabel(kClassNameToolId).utf8_string(); }

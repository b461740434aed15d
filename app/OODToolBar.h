// OODToolBar: the main window's dockable tool bar: the command buttons in their fixed order with
// dividers, and the text that names the class under the mouse. Buttons are flat until the mouse
// is over an enabled one (raised) and sunken while pressed.
#pragma once

#include <span>
#include <string>

#include <wx/aui/auibar.h>
#include <wx/aui/framemanager.h>

// One place of the bar, in order: a command button (its id is also its glyph's), a divider
// group, or the class-name text.
struct ToolBarSlot {
  enum Kind { Button, Divider, ClassName } kind;
  int id;
};

class OODToolBar : public wxAuiToolBar {
public:
  static constexpr int kClassNameToolId = 9989;
  static constexpr const char* kCaption = "Toolbar";

  explicit OODToolBar(wxWindow* parent);

  // The class-name text shows "Class Name: " followed by name.
  void SetClassNameText(const std::string& name);
  std::string GetClassNameText() const;

  static std::span<const ToolBarSlot> GetLayout();
};

// Draws a one-pixel 3-D edge just inside rect: style 1 sunken, 2 raised, any other black.
void DrawFlatEdge(wxDC& dc, const wxRect& rect, int style);

// The main menu bar from the menu table.
#include "app/menu/MenuBuilder.h"

#include <vector>

#include <wx/menu.h>

// Keeps a stack of the pop-ups still open: a Popup row pushes a new menu, and its End pops it into
// the menu below or onto the bar. Every End must close a Popup, and Separator and Item rows must
// sit inside one, or back() is taken on an empty stack.
wxMenuBar* BuildMenuBar(std::span<const MenuEntry> rows, wxMenu** recentMenu) {
  auto* bar = new wxMenuBar;
  // The text waits here with its menu, because a menu's title is only given when the menu is
  // appended at its End.
  struct Open {
    wxMenu* menu;
    const char* text;
  };
  std::vector<Open> stack;
  bool firstPopupDone = false;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const MenuEntry& row = rows[i];
    switch (row.type) {
      case MenuEntry::Popup:
        stack.push_back({new wxMenu, row.text});
        break;
      case MenuEntry::End: {
        Open done = stack.back();
        stack.pop_back();
        // An empty stack after the pop means the closed menu was top-level; the first such End
        // ends the first pop-up for the recent-projects rule.
        if (stack.empty()) {
          bar->Append(done.menu, wxString::FromUTF8(done.text));
          firstPopupDone = true;
        } else {
          stack.back().menu->AppendSubMenu(done.menu, wxString::FromUTF8(done.text));
        }
        break;
      }
      case MenuEntry::Separator:
        stack.back().menu->AppendSeparator();
        break;
      case MenuEntry::Item: {
        wxMenu* menu = stack.back().menu;
        // The recent projects sit just above the last item of the first pop-up (Exit).
        bool lastOfFirst =
            !firstPopupDone && stack.size() == 1 && i + 1 < rows.size() && rows[i + 1].type == MenuEntry::End;
        // For example, with the rows Popup "File", Item Open, Item Exit, End: at Exit the next row
        // is End and the stack holds one menu, so "Recent Projects" and a separator go in before
        // Exit.
        if (lastOfFirst && recentMenu) {
          *recentMenu = new wxMenu;
          menu->AppendSubMenu(*recentMenu, "Recent Pro&jects");
          menu->AppendSeparator();
        }
        // A Check kind makes a checkable item; every other kind makes a normal one.
        menu->Append(row.id, wxString::FromUTF8(MenuLabel(row)), wxString::FromUTF8(row.hint),
                     row.kind == ItemKind::Check ? wxITEM_CHECK : wxITEM_NORMAL);
        break;
      }
    }
  }
  return bar;
}

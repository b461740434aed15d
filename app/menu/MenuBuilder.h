// Builds the wx menu bar of the main menu table.
#pragma once

#include <span>

#include "app/menu/MenuTable.h"

class wxMenuBar;
class wxMenu;

// The menu bar with every pop-up, sub-menu, item, key and status-bar hint of the rows.
// recentMenu, when given, receives the sub-menu that holds the recent projects (placed in the
// first pop-up just before its last item).
wxMenuBar* BuildMenuBar(std::span<const MenuEntry> rows, wxMenu** recentMenu = nullptr);

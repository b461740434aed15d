// The main menu as data: every command with its id, menu text, key, enabling rule and
// status-bar hint, and the enabling rule itself. Free of widgets so that it is tested without
// a display; MenuBuilder turns it into a wxMenuBar.
#pragma once

#include <span>
#include <string>
#include <vector>

enum class EnableRule {
  Project,  // enabled only while a real project is open
  Always,   // enabled whatever else holds
  Handler,  // enabled when the frame handles the command
};

enum class ItemKind { Normal, Check };

struct MenuEntry {
  enum Type { Popup, End, Separator, Item } type;
  int id;
  const char* text;
  const char* key;
  EnableRule rule;
  ItemKind kind;
  const char* hint;
};

// The rows of "OODMENU" in menu order.
std::span<const MenuEntry> GetOodMenu();

// The first item with that id, or null.
const MenuEntry* FindMenuCommand(int id);
// Every command id of the menu, once each, in menu order.
std::vector<int> GetMenuCommandIds();

// The label wx reads: the text, a tab and the key when there is one.
std::string MenuLabel(const MenuEntry& entry);

// The enabling rule: a command without a handler is disabled; a handled project command
// follows hasProject, a handled settings command or any other handled command is enabled.
bool IsCommandEnabled(EnableRule rule, bool hasProject, bool hasHandler);
// The same for an id of the menu; ids outside the menu are enabled when handled.
bool IsCommandEnabled(int id, bool hasProject, bool hasHandler);

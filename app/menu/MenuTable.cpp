// The rows of the main menu, compiled in from resources/menu/OodMenu.inc, and the enabling rule.
#include "app/menu/MenuTable.h"

#include <algorithm>

#include "app/menu/CommandIds.h"

namespace {

// Short names for the rule and kind values, so the rows of the included table can name them bare.
constexpr EnableRule Project = EnableRule::Project;
constexpr EnableRule Always = EnableRule::Always;
constexpr EnableRule Handler = EnableRule::Handler;
constexpr ItemKind Normal = ItemKind::Normal;
constexpr ItemKind Check = ItemKind::Check;

// Each macro expands to one initializer with its trailing comma, so the included file becomes the
// array's body. Rows that are not items carry id 0, no key or hint, and the Handler rule.
#define OOD_POPUP(text) {MenuEntry::Popup, 0, text, "", Handler, Normal, ""},
#define OOD_END() {MenuEntry::End, 0, "", "", Handler, Normal, ""},
#define OOD_SEPARATOR() {MenuEntry::Separator, 0, "", "", Handler, Normal, ""},
#define OOD_ITEM(id, text, key, rule, kind, hint) {MenuEntry::Item, id, text, key, rule, kind, hint},

const MenuEntry kOodMenu[] = {
#include "resources/menu/OodMenu.inc"
};

#undef OOD_POPUP
#undef OOD_END
#undef OOD_SEPARATOR
#undef OOD_ITEM

}  // namespace

// The span views the static array, so it stays valid for the whole run.
std::span<const MenuEntry> GetOodMenu() { return kOodMenu; }

// A linear scan over the rows; pop-ups, ends and separators never match, even with id 0.
const MenuEntry* FindMenuCommand(int id) {
  for (const MenuEntry& e : kOodMenu)
    if (e.type == MenuEntry::Item && e.id == id) return &e;
  return nullptr;
}

// An id that is already taken is skipped by a linear search, so the first occurrence fixes the
// order. This is quadratic in the number of items.
std::vector<int> GetMenuCommandIds() {
  std::vector<int> ids;
  for (const MenuEntry& e : kOodMenu)
    if (e.type == MenuEntry::Item && std::find(ids.begin(), ids.end(), e.id) == ids.end()) ids.push_back(e.id);
  return ids;
}

// key must not be null; rows without a key carry "". For example, "&Open" with "Ctrl+O" gives
// "&Open\tCtrl+O".
std::string MenuLabel(const MenuEntry& entry) {
  std::string label = entry.text;
  if (entry.key[0] != '\0') label.append("\t").append(entry.key);
  return label;
}

// The Handler rule breaks out to the final return, so a handled command under it is enabled.
bool IsCommandEnabled(EnableRule rule, bool hasProject, bool hasHandler) {
  // A command nobody answers is never offered, whatever its rule.
  if (!hasHandler) return false;
  switch (rule) {
    case EnableRule::Project:
      return hasProject;
    case EnableRule::Always:
      return true;
    case EnableRule::Handler:
      break;
  }
  return true;
}

// An id not found in the menu is judged under the Handler rule: it is enabled exactly when
// hasHandler is true.
bool IsCommandEnabled(int id, bool hasProject, bool hasHandler) {
  const MenuEntry* e = FindMenuCommand(id);
  return IsCommandEnabled(e ? e->rule : EnableRule::Handler, hasProject, hasHandler);
}

// IconManager: the selection list, which never owns its icons.
#include "model/elements/IconManager.h"

#include <algorithm>

#include "model/elements/Icon.h"

// The list is taken first, so each icon is deselected while the list is already empty. Select is
// called directly because the list no longer needs updating.
void IconManager::ClearSelection() {
  std::vector<Icon*> icons;
  icons.swap(icons_);
  for (Icon* icon : icons) {
    if (icon != nullptr) icon->Select(false);
  }
}

void IconManager::SelectIcons(const std::vector<Icon*>& icons) {
  for (Icon* icon : icons) {
    if (icon != nullptr) SetSelected(icon, true);
  }
}

// When the flag already matches, nothing changes, so an icon is never listed twice. New selections
// are appended, keeping selection order.
bool IconManager::SetSelected(Icon* icon, bool on) {
  if (icon == nullptr) return false;
  bool old = icon->IsSelected();
  if (old == on) return old;
  icon->Select(on);
  if (on) {
    icons_.push_back(icon);
  } else {
    auto it = std::find(icons_.begin(), icons_.end(), icon);
    if (it != icons_.end()) icons_.erase(it);
  }
  return old;
}

bool IconManager::ToggleSelected(Icon* icon) {
  if (icon == nullptr) return false;
  bool on = !icon->IsSelected();
  SetSelected(icon, on);
  return on;
}

Icon* IconManager::GetSingleSelection() const { return icons_.size() == 1 ? icons_.front() : nullptr; }

bool IconManager::Contains(const Icon* icon) const {
  return std::find(icons_.begin(), icons_.end(), icon) != icons_.end();
}

// Every occurrence is erased, and the icon is only compared, never dereferenced.
void IconManager::Forget(const Icon* icon) {
  icons_.erase(std::remove(icons_.begin(), icons_.end(), icon), icons_.end());
}

IconManager& GetSelection() {
  static IconManager selection;
  return selection;
}

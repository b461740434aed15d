// IconManager: a list of icons that does not own them; the one global instance is the
// selection of the drawing surface.
#pragma once

#include <vector>

class Icon;

class IconManager {
public:
  IconManager() = default;
  virtual ~IconManager() = default;
  IconManager(const IconManager&) = delete;
  IconManager& operator=(const IconManager&) = delete;

  // Deselects every icon and empties the list (nothing is deleted).
  virtual void ClearSelection();
  virtual void SelectIcons(const std::vector<Icon*>& icons);
  // Answers the old flag.
  virtual bool SetSelected(Icon* icon, bool on);
  // Answers the new flag.
  virtual bool ToggleSelected(Icon* icon);

  // The one icon when exactly one is in the list, else null.
  Icon* GetSingleSelection() const;
  const std::vector<Icon*>& Icons() const { return icons_; }
  std::size_t Size() const { return icons_.size(); }
  bool Contains(const Icon* icon) const;
  // Drops an icon that is going away, without touching it.
  void Forget(const Icon* icon);
  // Drops every icon without touching any.
  void ForgetAll() { icons_.clear(); }

private:
  std::vector<Icon*> icons_;
};

// The selection of the drawing surface.
IconManager& GetSelection();

// ContextMenu: the entries an element adds to the slate's context menu, kept free of any
// toolkit so that elements build and test it without a display; the slate turns it into a menu.
#pragma once

#include <string>
#include <vector>

class ContextMenu {
public:
  struct Item {
    int command = 0;  // 0 for a separator
    std::string text;
    std::string submenu;  // the pop-up the item lies in; empty for the menu itself
    bool checked = false;
    bool enabled = true;
  };

  void Append(int command, const std::string& text) { items_.push_back({command, text, std::string(), false}); }
  // A greyed entry.
  void AppendDisabled(int command, const std::string& text) {
    items_.push_back({command, text, std::string(), false, false});
  }
  void AppendSeparator() { items_.push_back({0, std::string(), std::string(), false}); }
  // An item (command 0: a separator) in the named pop-up; consecutive items of one pop-up form it.
  void AppendTo(const std::string& submenu, int command, const std::string& text, bool checked = false) {
    items_.push_back({command, text, submenu, checked});
  }
  const std::vector<Item>& Items() const { return items_; }
  bool IsEmpty() const { return items_.empty(); }

private:
  std::vector<Item> items_;
};

// ContextMenu: the entries an element adds to the slate's context menu, kept free of any
// toolkit so that elements build and test it without a display; the slate turns it into a menu.
#pragma once

#include <string>
#include <vector>

class ContextMenu {
public:
  struct Item {
    int command = 0; // 0 for a separator
    std::string text;
  };

  void Append(int command, const std::string& text) { items_.push_back({command, text}); }
  void AppendSeparator() { items_.push_back({0, std::string()}); }
  const std::vector<Item>& Items() const { return items_; }
  bool IsEmpty() const { return items_.empty(); }

private:
  std::vector<Item> items_;
};

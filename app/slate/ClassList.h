// The classes of a diagram sorted by name, and an iterator over such a list that stays safe
// when the slate replaces the list (icons added or removed, another diagram shown).
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

class CClass;
class Icon;

using ClassList = std::vector<CClass*>;

// Every class among the icons in case-insensitive name order; equal names keep list order.
std::shared_ptr<ClassList> BuildClassList(const std::vector<Icon*>& icons);

class ClassIterator {
public:
  explicit ClassIterator(std::weak_ptr<const ClassList> list) : list_(std::move(list)) {}
  // The next class, or null at the end or once the slate let go of the list.
  CClass* Next();
  std::size_t Position() const { return position_; }

private:
  std::weak_ptr<const ClassList> list_;
  std::size_t position_ = 0;
};

// Reordering the rows of a drag list and the list they stand for.
#pragma once

#include <cstddef>
#include <vector>

#include "model/classmodel/PtrArray.h"

class CClass;
class Feature;

// Moves the element at from to index to (the others keep their order). False, and nothing
// changes, when from equals to or either is out of range.
template <class T>
bool MoveRow(std::vector<T>& rows, int from, int to) {
  const int n = static_cast<int>(rows.size());
  if (from == to || from < 0 || to < 0 || from >= n || to >= n) return false;
  T moved = rows[static_cast<std::size_t>(from)];
  rows.erase(rows.begin() + from);
  rows.insert(rows.begin() + to, moved);
  return true;
}

// Whether a member may change its place: a persistent data member of a persistent class asks
// first when the current persistence generator reads data members in their order.
bool MayReorderMember(Feature* member, bool isOrderSignificant);
// "Add failed", reported when an added member cannot be found again.
void ReportAddFailed();

constexpr const char* kReorderQuestion =
    "Changing the order of persistent data members can make this object read data from existing Zeps object "
    "streams incorrectly.\n\nDo you wish to reorder the data members?";
constexpr const char* kReorderCaption = "Reordering data members";

// The member list (data members or methods) a UserOrderedLister keeps in row order.
template <class T>
class OrderedMemberList {
public:
  // members: the class's list (not owned).
  OrderedMemberList(PtrArray<T>& members, bool isOrderSignificant)
      : members_(members), orderSignificant_(isOrderSignificant) {}

  // A drop within the list: moves the member from row from to row to. False when nothing moved
  // (same row, out of range, or the user kept the order).
  bool Reorder(int from, int to) {
    const int n = static_cast<int>(members_.size());
    if (from == to || from < 0 || to < 0 || from >= n || to >= n) return false;
    T* moved = members_[static_cast<std::size_t>(from)];
    if (!MayReorderMember(moved, orderSignificant_)) return false;
    members_.DetachAt(static_cast<std::size_t>(from));
    members_.AddAt(moved, static_cast<std::size_t>(to));
    changed_ = true;
    return true;
  }
  // Adds a member after the selected row (at the end when selected is -1); answers its index,
  // or -1 when it or a duplicate of it is in the list already (or it could not be found again).
  int AddMember(T* member, int selected) {
    if (member == nullptr || members_.HasMember(member)) return -1;
    // A list never holds two members of the same signature.
    for (T* held : members_)
      if (held != nullptr && held->IsDuplicateOf(member)) return -1;
    if (selected >= 0 && static_cast<std::size_t>(selected) < members_.size())
      members_.AddAt(member, static_cast<std::size_t>(selected) + 1);
    else
      members_.Add(member);
    int index = members_.Find(member);
    if (index < 0) ReportAddFailed();
    return index;
  }
  bool IsChanged() const { return changed_; }
  PtrArray<T>& GetMembers() const { return members_; }

private:
  PtrArray<T>& members_;
  bool orderSignificant_;
  bool changed_ = false;
};

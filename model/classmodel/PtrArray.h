// PtrArray: the growable pointer array the model keeps its lists in. An ownership flag decides
// whether flushing or destroying the array deletes its entries.
#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

template <class T>
class PtrArray {
public:
  using iterator = typename std::vector<T*>::const_iterator;

  // room and growth are sizing hints; growth is kept only for callers that ask for it.
  explicit PtrArray(std::size_t room = 3, std::size_t growth = 3, bool owning = true)
      : growth_(growth), owning_(owning) {
    items_.reserve(room);
  }
  ~PtrArray() { Flush(); }
  PtrArray(const PtrArray&) = delete;
  PtrArray& operator=(const PtrArray&) = delete;

  bool OwnsElements() const { return owning_; }
  void OwnsElements(bool owning) { owning_ = owning; }

  std::size_t size() const { return items_.size(); }
  std::size_t GetItemsInContainer() const { return items_.size(); }
  bool IsEmpty() const { return items_.empty(); }
  T* operator[](std::size_t i) const { return items_[i]; }
  T* At(std::size_t i) const { return i < items_.size() ? items_[i] : nullptr; }
  iterator begin() const { return items_.begin(); }
  iterator end() const { return items_.end(); }
  const std::vector<T*>& Items() const { return items_; }

  void Add(T* item) { items_.push_back(item); }
  void AddAt(T* item, std::size_t i) {
    items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(std::min(i, items_.size())), item);
  }
  // Index of the first occurrence, or -1.
  int Find(const T* item) const {
    auto it = std::find(items_.begin(), items_.end(), item);
    return it == items_.end() ? -1 : static_cast<int>(it - items_.begin());
  }
  bool HasMember(const T* item) const { return Find(item) >= 0; }

  // Removes the first occurrence without deleting it.
  bool Detach(const T* item) {
    int i = Find(item);
    if (i < 0) return false;
    items_.erase(items_.begin() + i);
    return true;
  }
  T* DetachAt(std::size_t i) {
    if (i >= items_.size()) return nullptr;
    T* item = items_[i];
    items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(i));
    return item;
  }
  // Removes the first occurrence and deletes it when the array owns its entries.
  bool Destroy(T* item) {
    if (!Detach(item)) return false;
    if (owning_ && !HasMember(item)) delete item;
    return true;
  }
  // Empties the array; an owning array deletes every distinct entry once.
  void Flush() {
    std::vector<T*> old;
    old.swap(items_);
    if (!owning_) return;
    std::sort(old.begin(), old.end());
    old.erase(std::unique(old.begin(), old.end()), old.end());
    for (T* item : old) delete item;
  }
  // Sorts by a strict weak order on the entries (the member lists sort by IsLessThan).
  template <class Less>
  void Sort(Less less) {
    std::stable_sort(items_.begin(), items_.end(), less);
  }

private:
  std::vector<T*> items_;
  std::size_t growth_;
  bool owning_;
};

// A small open-addressing hash map for the reference managers: one lookup per object written
// has to be cheap. Keys are pointers or uoids; values are numbers or pointers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

template <class Key, class Value>
class FlatHashMap {
public:
  // Returns the value stored under key, or null.
  const Value* Find(Key key) const {
    if (slots_.empty()) return nullptr;
    for (std::size_t i = Hash(key) & mask_;; i = (i + 1) & mask_) {
      const Slot& s = slots_[i];
      if (!s.used) return nullptr;
      if (s.key == key) return &s.value;
    }
  }
  bool Contains(Key key) const { return Find(key) != nullptr; }
  // Inserts or replaces.
  void Set(Key key, Value value) {
    if ((size_ + 1) * 2 > slots_.size()) Rehash(slots_.empty() ? 64 : slots_.size() * 2);
    for (std::size_t i = Hash(key) & mask_;; i = (i + 1) & mask_) {
      Slot& s = slots_[i];
      if (!s.used) {
        s = Slot{key, value, true};
        ++size_;
        return;
      }
      if (s.key == key) {
        s.value = value;
        return;
      }
    }
  }
  void Clear() {
    slots_.clear();
    slots_.shrink_to_fit();
    size_ = 0;
    mask_ = 0;
  }
  void Reserve(std::size_t n) {
    std::size_t want = 64;
    while (want < n * 2) want *= 2;
    if (want > slots_.size()) Rehash(want);
  }
  std::size_t Size() const { return size_; }

private:
  struct Slot {
    Key key{};
    Value value{};
    bool used = false;
  };
  static std::size_t Hash(Key key) {
    uint64_t x = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(ToInteger(key)));
    x ^= x >> 33;
    x *= 0xff51afd7ed558ccdULL;
    x ^= x >> 33;
    return static_cast<std::size_t>(x);
  }
  template <class K>
  static const void* ToInteger(K* p) { return p; }
  static const void* ToInteger(int32_t v) {
    return reinterpret_cast<const void*>(static_cast<uintptr_t>(static_cast<uint32_t>(v)));
  }
  void Rehash(std::size_t n) {
    std::vector<Slot> old;
    old.swap(slots_);
    slots_.assign(n, Slot{});
    mask_ = n - 1;
    size_ = 0;
    for (const Slot& s : old) {
      if (s.used) Set(s.key, s.value);
    }
  }

  std::vector<Slot> slots_;
  std::size_t size_ = 0;
  std::size_t mask_ = 0;
};

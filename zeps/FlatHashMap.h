// A small open-addressing hash map for the reference managers: one lookup per object written
// has to be cheap. Keys are pointers or uoids; values are numbers or pointers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <new>
#include <type_traits>

template <class Key, class Value>
class FlatHashMap {
public:
  FlatHashMap() = default;
  FlatHashMap(const FlatHashMap&) = delete;
  FlatHashMap& operator=(const FlatHashMap&) = delete;

  // Returns the value stored under key, or null.
  const Value* Find(Key key) const {
    if (capacity_ == 0) return nullptr;
    for (std::size_t i = Hash(key) & mask_;; i = (i + 1) & mask_) {
      const Slot& s = slots_[i];
      if (!s.used) return nullptr;
      if (s.key == key) return &s.value;
    }
  }
  bool Contains(Key key) const { return Find(key) != nullptr; }
  // Inserts or replaces.
  void Set(Key key, Value value) {
    if ((size_ + 1) * 2 > capacity_) Rehash(capacity_ == 0 ? 64 : capacity_ * 2);
    for (std::size_t i = Hash(key) & mask_;; i = (i + 1) & mask_) {
      Slot& s = slots_[i];
      if (!s.used) {
        s.key = key;
        s.value = value;
        s.used = true;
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
    slots_.reset();
    capacity_ = 0;
    size_ = 0;
    mask_ = 0;
  }
  void Reserve(std::size_t n) {
    std::size_t want = 64;
    while (want < n * 2) want *= 2;
    if (want > capacity_) Rehash(want);
  }
  std::size_t Size() const { return size_; }

private:
  // Plain data with the wider member first: 16 bytes for a pointer and a 32-bit number.
  struct SlotKeyFirst {
    Key key;
    Value value;
    bool used;
  };
  struct SlotValueFirst {
    Value value;
    Key key;
    bool used;
  };
  using Slot = std::conditional_t<(sizeof(Key) >= sizeof(Value)), SlotKeyFirst, SlotValueFirst>;
  static_assert(std::is_trivial_v<Slot>);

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
    // Only the flags need a value: one store a slot rather than a fill of the whole table.
    SlotArray old(static_cast<Slot*>(std::malloc(n * sizeof(Slot))));
    if (!old) throw std::bad_alloc();
    for (std::size_t k = 0; k < n; ++k) old[k].used = false;
    old.swap(slots_);
    const std::size_t oldCapacity = capacity_;
    capacity_ = n;
    mask_ = n - 1;
    // Keys in the old table are distinct: each goes to the first free slot of its probe.
    for (std::size_t k = 0; k < oldCapacity; ++k) {
      const Slot& s = old[k];
      if (!s.used) continue;
      std::size_t i = Hash(s.key) & mask_;
      while (slots_[i].used) i = (i + 1) & mask_;
      slots_[i] = s;
    }
  }

  struct Free {
    void operator()(Slot* p) const { std::free(p); }
  };
  using SlotArray = std::unique_ptr<Slot[], Free>;
  SlotArray slots_;
  std::size_t capacity_ = 0;
  std::size_t size_ = 0;
  std::size_t mask_ = 0;
};

// A small open-addressing hash map for the reference managers: one lookup per object written
// has to be cheap. Keys are pointers or uoids; values are numbers or pointers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <type_traits>
#include <utility>

#include <sys/mman.h>

template <class Key, class Value>
class FlatHashMap {
public:
  FlatHashMap() = default;
  ~FlatHashMap() { FreeSlots(slots_, capacity_); }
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
  Value* Find(Key key) { return const_cast<Value*>(static_cast<const FlatHashMap*>(this)->Find(key)); }
  bool Contains(Key key) const { return Find(key) != nullptr; }
  // Inserts or replaces.
  void Set(Key key, Value value) {
    auto [stored, inserted] = Insert(key, value);
    if (!inserted) *stored = value;
  }
  // Inserts value under key unless the key is there already: one probe for a find-or-add.
  // Returns the value stored under the key and whether this call stored it. The table grows when
  // three quarters full: at half, a large table would take up to four times its entries' room,
  // and its pages' first touch is much of a large stream's time.
  std::pair<Value*, bool> Insert(Key key, Value value) {
    if ((size_ + 1) * 4 > capacity_ * 3) Rehash(capacity_ == 0 ? 64 : capacity_ * 2);
    for (std::size_t i = Hash(key) & mask_;; i = (i + 1) & mask_) {
      Slot& s = slots_[i];
      if (!s.used) {
        s.key = key;
        s.value = value;
        s.used = true;
        ++size_;
        return {&s.value, true};
      }
      if (s.key == key) return {&s.value, false};
    }
  }
  // Calls f(key, value) for every entry, in no particular order.
  template <class F>
  void ForEach(F f) const {
    for (std::size_t k = 0; k < capacity_; ++k) {
      if (slots_[k].used) f(slots_[k].key, slots_[k].value);
    }
  }
  void Clear() {
    FreeSlots(slots_, capacity_);
    slots_ = nullptr;
    capacity_ = 0;
    size_ = 0;
    mask_ = 0;
  }
  void Reserve(std::size_t n) {
    std::size_t want = 64;
    while (want * 3 < n * 4) want *= 2;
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
  static const void* ToInteger(K* p) {
    return p;
  }
  static const void* ToInteger(int32_t v) {
    return reinterpret_cast<const void*>(static_cast<uintptr_t>(static_cast<uint32_t>(v)));
  }
  // Out of line, so that the probe loops stay small enough to be inlined where they are used.
  [[gnu::noinline]] void Rehash(std::size_t n) {
    Slot* old = AllocateSlots(n);
    std::swap(old, slots_);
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
    FreeSlots(old, oldCapacity);
  }

  // Zeroed memory marks every slot free. A large table is mapped afresh: its pages come zeroed
  // from the system, where memory reused from the heap would have to be cleared first.
  static constexpr std::size_t kMapBytes = std::size_t{1} << 20;
  static constexpr std::size_t kHugeBytes = std::size_t{4} << 20;
  static Slot* AllocateSlots(std::size_t n) {
    const std::size_t bytes = n * sizeof(Slot);
    void* p;
    if (bytes >= kMapBytes) {
      p = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
      if (p == MAP_FAILED) {
        p = nullptr;
      } else if (bytes >= kHugeBytes) {
        // Probes land anywhere in the table: large pages, where the system has them, take a
        // page fault and a TLB entry per 2 MB instead of per 4 KB. Only a hint.
        madvise(p, bytes, MADV_HUGEPAGE);
      }
    } else {
      p = std::calloc(n, sizeof(Slot));
    }
    if (p == nullptr) throw std::bad_alloc();
    return static_cast<Slot*>(p);
  }
  static void FreeSlots(Slot* p, std::size_t n) {
    if (p == nullptr) return;
    if (n * sizeof(Slot) >= kMapBytes) {
      munmap(p, n * sizeof(Slot));
    } else {
      std::free(p);
    }
  }

  Slot* slots_ = nullptr;
  std::size_t capacity_ = 0;
  std::size_t size_ = 0;
  std::size_t mask_ = 0;
};

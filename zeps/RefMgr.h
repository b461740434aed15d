// Reference managers: object identity across one object stream.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "zeps/FlatHashMap.h"

class Pobject;
class ObjOutputStream;
class ObjInputStream;

class RefMgr {
public:
  virtual ~RefMgr() = default;
  RefMgr() = default;
  RefMgr(const RefMgr&) = delete;
  RefMgr& operator=(const RefMgr&) = delete;

  virtual void WriteObject(ObjOutputStream* out, Pobject* object);
  virtual Pobject* ReadObject(ObjInputStream* in);
  // The number under which the object was registered, or -1.
  virtual int32_t Lookup(Pobject* object) = 0;
  virtual int32_t Add(Pobject* object) = 0;
  virtual Pobject* Get(int32_t number) = 0;
  // Makes an empty object through the persistent-class factory; an unknown id is reported and thrown.
  virtual Pobject* CreateObject(int32_t classId, ObjInputStream* in);
  virtual void ShowError(const char* text);
  virtual void Reset() = 0;
  virtual bool UsesUoids() const = 0;
  virtual char GetKind() const = 0;
  virtual char GetSubKind() const { return 0; }
  virtual void BeginWrite(ObjOutputStream*) {}
  virtual void BeginRead(ObjInputStream*, int32_t /*headerWord*/) {}

protected:
  // The object stream reads records through ReadRecord with its own manager's exact class.
  friend class ObjInputStream;
  // The parts of an object record, shared by the managers' own record writers and readers.
  static void WriteNull(ObjOutputStream* out);
  static void WriteReference(ObjOutputStream* out, bool uoids, int32_t number);
  static void WriteRecord(ObjOutputStream* out, Pobject* object, bool uoids, int32_t uoid);
  // Reads one record; for a final Mgr its lookups are direct calls, not virtual ones.
  template <class Mgr>
  static Pobject* ReadRecord(Mgr* mgr, ObjInputStream* in);
  template <class Mgr>
  [[gnu::noinline]] static bool ReadRecordHead(Mgr* mgr, ObjInputStream* in, int32_t& id, int32_t& uoid,
                                               Pobject*& found);
  template <class Mgr>
  static Pobject* MakeObject(Mgr* mgr, int32_t classId, ObjInputStream* in);
  // Registers an object just read (the base's Add, for managers that do not know better).
  void AddRead(Pobject* object, int32_t /*uoid*/) { Add(object); }
};

class IndexRefMgr final : public RefMgr {
public:
  static constexpr int32_t kInitialCapacity = 3000;
  static constexpr int32_t kGrowthStep = 20000;

  IndexRefMgr();

  void WriteObject(ObjOutputStream* out, Pobject* object) override;
  Pobject* ReadObject(ObjInputStream* in) override;
  int32_t Lookup(Pobject* object) override;
  int32_t Add(Pobject* object) override;
  Pobject* Get(int32_t number) override;
  void AddRead(Pobject* object, int32_t /*uoid*/) { IndexRefMgr::Add(object); }
  void Reset() override;
  bool UsesUoids() const override { return false; }
  char GetKind() const override { return 0; }
  virtual void FreeAll();

  int32_t GetCount() const { return count_; }
  int32_t GetCapacity() const { return capacity_; }

private:
  void BuildMap();

  int32_t count_ = 0;
  int32_t capacity_ = 0;
  std::vector<Pobject*> table_;
  // Built on the first Lookup: a stream that is only read never needs it.
  FlatHashMap<Pobject*, int32_t> map_;
  bool mapBuilt_ = true;
};

class UoidRefMgr final : public RefMgr {
public:
  // A source of 15-bit random draws, like the C library's rand().
  using RandomSource = std::function<int()>;

  UoidRefMgr(bool autoAssign, int64_t counter);

  void WriteObject(ObjOutputStream* out, Pobject* object) override;
  Pobject* ReadObject(ObjInputStream* in) override;
  int32_t Lookup(Pobject* object) override;
  int32_t Add(Pobject* object) override;
  Pobject* Get(int32_t uoid) override;
  // Registers an object just read under the uoid it was given.
  void AddRead(Pobject* object, int32_t uoid) { map_.Set(uoid, object); }
  // Forgets the objects; how many there were is kept as the room to make for the next stream.
  void Reset() override {
    if (map_.Size() > 0) roomHint_ = map_.Size();
    map_.Clear();
  }
  bool UsesUoids() const override { return true; }
  char GetKind() const override { return 1; }
  char GetSubKind() const override { return 1; }
  void BeginWrite(ObjOutputStream* out) override;
  void BeginRead(ObjInputStream* in, int32_t headerWord) override;

  virtual bool GetAutoAssign() const { return autoAssign_; }
  virtual void SetAutoAssign(bool on) { autoAssign_ = on; }
  virtual void SetUoidMode(uint8_t mode) { uoidMode_ = mode; }
  virtual uint8_t GetUoidMode() const { return uoidMode_; }
  virtual void AssignUoid(Pobject* object);
  virtual int64_t GetCounter() const { return counter_; }

  void SetRandomSource(RandomSource source) { random_ = std::move(source); }
  std::size_t Size() const { return map_.Size(); }

private:
  // Mode 1's uoid for the next attempt: random high bits over the counter's low bits.
  uint32_t DrawRandomUoid(int& attempts, uint32_t& low) {
    uint32_t r1 = static_cast<uint32_t>(Draw()) & 0x7FFF;
    uint32_t r2 = static_cast<uint32_t>(Draw()) & 0x7FFF;
    uint32_t uoid = (((r1 << 15) | r2) & 0xFFFFF000u) | low;
    if (++attempts % 64 == 0) low = static_cast<uint32_t>(++counter_);
    return uoid;
  }
  // Mode 1 for an object met first in a write: draws a uoid in no one's use, registers the
  // object under it and gives it the uoid, with one probe of the table per draw.
  int32_t AssignAndAddRandomUoid(Pobject* object);
  // For an object met first in a write whose uoid another object holds: a uoid in no one's
  // use, in the manager's mode, under which the object is registered.
  int32_t AssignAndAddFreeUoid(Pobject* object);

  // 15-bit draws: a given source, else a time-seeded generator of the C library's kind
  // (inline, where rand() would take a lock for every draw).
  int Draw() {
    if (random_) return random_();
    seed_ = seed_ * 214013u + 2531011u;
    return static_cast<int>((seed_ >> 16) & 0x7FFF);
  }

  FlatHashMap<int32_t, Pobject*> map_;
  std::size_t roomHint_ = 0;
  uint32_t seed_ = 0;
  int64_t counter_;
  bool autoAssign_;
  uint8_t uoidMode_ = 0;
  RandomSource random_;
};

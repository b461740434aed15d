// Reference managers and the version table.
#include <gtest/gtest.h>

#include <set>

#include "zeps/ByteStreams.h"
#include "zeps/FlatHashMap.h"
#include "zeps/Pobject.h"
#include "zeps/RefMgr.h"
#include "zeps/VersionManager.h"

namespace {

// Indices are handed out in order from 0. The first table holds 3000 entries, and the 3001st Add
// grows it by 20000, to 23000. Get answers null outside the filled range on either side, Lookup
// answers -1 for an object never added, and Reset forgets every entry.
TEST(IndexRefMgrTest, GrowsPastItsFirstTable) {
  IndexRefMgr mgr;
  std::vector<Pobject> objects(3001);
  for (int i = 0; i < 3000; ++i) EXPECT_EQ(mgr.Add(&objects[static_cast<std::size_t>(i)]), i);
  EXPECT_EQ(mgr.GetCapacity(), 3000);
  EXPECT_EQ(mgr.Add(&objects[3000]), 3000);
  EXPECT_EQ(mgr.GetCapacity(), 23000);
  EXPECT_EQ(mgr.Get(3000), &objects[3000]);
  EXPECT_EQ(mgr.Get(3001), nullptr);
  EXPECT_EQ(mgr.Get(-1), nullptr);
  EXPECT_EQ(mgr.Lookup(&objects[1234]), 1234);
  Pobject stranger;
  EXPECT_EQ(mgr.Lookup(&stranger), -1);
  mgr.Reset();
  EXPECT_EQ(mgr.Get(0), nullptr);
  EXPECT_EQ(mgr.Lookup(&objects[0]), -1);
}

TEST(UoidRefMgrTest, LookupAndAssignment) {
  // With uoids off, no uoid is assigned, so an object without one stays unfindable even after Add.
  UoidRefMgr off(false, 0);
  Pobject anonymous;
  EXPECT_EQ(off.Lookup(&anonymous), -1);
  off.Add(&anonymous);
  EXPECT_EQ(off.Lookup(&anonymous), -1) << "an object without uoid is never found";

  UoidRefMgr on(true, 41);
  Pobject p;
  // Lookup of an object without a uoid assigns it the counter's value, 41, and moves the counter
  // to 42. It still answers -1 until Add registers the object.
  EXPECT_EQ(on.Lookup(&p), -1);  // assigned, not yet registered
  EXPECT_EQ(p.GetUoid(), 41);
  EXPECT_EQ(on.GetCounter(), 42);
  on.Add(&p);
  EXPECT_EQ(on.Lookup(&p), 41);
  EXPECT_EQ(on.Get(41), &p);
  // Reset drops the registrations but keeps the counter where it was.
  on.Reset();
  EXPECT_EQ(on.Get(41), nullptr);
  EXPECT_EQ(on.GetCounter(), 42);
}

// A counter at the low word of -1 (as a damaged header may give) never hands out -1, which means
// "no uoid": the object must be found under the uoid it was written with.
TEST(UoidRefMgrTest, CounterModeSkipsTheUoidOfNone) {
  // The low 32 bits of 0xFFFFFFFF read as -1, so the manager steps past it. p gets the low word of
  // 0x100000000, which is 0, q gets 1, and the counter ends at 0x100000002.
  UoidRefMgr mgr(true, 0xFFFFFFFFLL);
  Pobject p, q;
  mgr.AssignUoid(&p);
  mgr.AssignUoid(&q);
  EXPECT_NE(p.GetUoid(), -1);
  EXPECT_EQ(p.GetUoid(), 0);
  EXPECT_EQ(q.GetUoid(), 1);
  EXPECT_EQ(mgr.GetCounter(), 0x100000002LL);
}

TEST(UoidRefMgrTest, RandomModeMixesDrawsAndCounter) {
  UoidRefMgr mgr(true, 5);
  mgr.SetUoidMode(1);
  std::vector<int> draws = {0x1234, 0x7FFF};
  std::size_t next = 0;
  mgr.SetRandomSource([&] { return draws[next++ % draws.size()]; });
  Pobject p;
  mgr.AssignUoid(&p);
  // Worked value: 0x1234 << 15 | 0x7FFF = 0x91A7FFF. Clearing the low 12 bits gives 0x91A7000, and
  // the counter 5 fills them, giving 0x91A7005.
  uint32_t expected = (((0x1234u << 15) | 0x7FFFu) & 0xFFFFF000u) | 5u;
  EXPECT_EQ(static_cast<uint32_t>(p.GetUoid()), expected);
}

TEST(UoidRefMgrTest, RandomModeNeverRepeatsAUoidInUse) {
  // Same draws every time: past counter 4095 the counter bits overlap the random bits.
  UoidRefMgr mgr(true, 4095);
  mgr.SetUoidMode(1);
  mgr.SetRandomSource([] { return 0; });
  std::vector<Pobject> objects(5000);
  std::set<int32_t> seen;
  for (Pobject& p : objects) {
    mgr.AssignUoid(&p);
    mgr.Add(&p);
    // Each uoid must be new, even though the random part is the same every time and Add has
    // registered all the earlier ones.
    EXPECT_TRUE(seen.insert(p.GetUoid()).second) << "uoid " << p.GetUoid() << " handed out twice";
  }
}

// The find-or-add used by the managers, across the table's growth.
TEST(FlatHashMapTest, InsertFindsOrAddsAcrossGrowth) {
  FlatHashMap<int32_t, int> map;
  for (int i = 0; i < 5000; ++i) {
    // The keys are 4099 apart. Insert answers a pointer to the stored value and whether it added
    // the key.
    auto [value, added] = map.Insert(i * 4099, i);
    EXPECT_TRUE(added);
    EXPECT_EQ(*value, i);
  }
  auto [value, added] = map.Insert(1234 * 4099, -1);
  EXPECT_FALSE(added);
  EXPECT_EQ(*value, 1234) << "an insert of a present key keeps its value";
  EXPECT_EQ(map.Size(), 5000u);
  long sum = 0;
  map.ForEach([&sum](int32_t, int v) { sum += v; });
  // The values 0 to 4999 sum to 4999 * 5000 / 2 = 12497500, so ForEach must visit each entry
  // exactly once.
  EXPECT_EQ(sum, 4999L * 5000 / 2);
  map.Clear();
  EXPECT_EQ(map.Find(0), nullptr);
}

// A manager that was reset keeps no object, whatever room it keeps for the next stream.
TEST(UoidRefMgrTest, ResetForgetsObjectsAfterALargeStream) {
  UoidRefMgr mgr(true, 1);
  std::vector<Pobject> objects(3000);
  for (Pobject& p : objects) {
    mgr.AssignUoid(&p);
    mgr.Add(&p);
  }
  mgr.Reset();
  // After 3000 registrations, Reset must leave no entry behind and make no uoid findable.
  EXPECT_EQ(mgr.Size(), 0u);
  EXPECT_EQ(mgr.Get(objects[10].GetUoid()), nullptr);
}

TEST(VersionManagerTest, Lookup) {
  VersionManager v(5, 576);
  // Key -1 answers the default entry's version, and a key with no entry answers -1.
  EXPECT_EQ(v.GetVersion(-1), 576);
  EXPECT_EQ(v.GetVersion(5), 576);
  EXPECT_EQ(v.GetVersion(6), -1);
  v.SetVersion(5, 600);
  // A lookup stops at the first matching entry, so a later SetVersion for key 5 does not change
  // its answer.
  EXPECT_EQ(v.GetVersion(5), 576) << "the first entry answers";
  VersionManager empty;
  EXPECT_EQ(empty.GetVersion(-1), -1);
  // After SetAllCurrent, even a table with no entries answers 0x7FFF, here for key 99.
  empty.SetAllCurrent();
  EXPECT_EQ(empty.GetVersion(99), 0x7FFF);
}

TEST(VersionManagerTest, TextTableAndRoundTrip) {
  for (bool text : {true, false}) {
    BufferOutputStream out(text);
    VersionManager v(2, 7);
    v.SetVersion(9, 3);
    // The text form is checked byte for byte, and then both encodings must read back the default
    // key and both entries.
    v.Write(&out);
    if (text) {
      EXPECT_EQ(out.Contents(), "0000 00 00000002 00000002 00000002 0007 00000009 0003 ");
    }
    MemoryInputStream in(out.Contents(), text);
    VersionManager back;
    back.Read(&in);
    EXPECT_FALSE(in.Failed());
    EXPECT_EQ(back.GetDefaultKey(), 2);
    EXPECT_EQ(back.GetVersion(-1), 7);
    EXPECT_EQ(back.GetVersion(9), 3);
  }
}

}  // namespace

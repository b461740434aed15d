// The class-id registry behind CreatePersistentObject.
#include "zeps/ClassRegistry.h"

#include <new>
#include <unordered_map>

// Static storage, so every id from 0 to 0x7FFF reads as null until a class registers it.
PobjectMaker zeps_detail::flatMakers[zeps_detail::kFlatClassIds] = {};

namespace {
constexpr int32_t kFlatIds = zeps_detail::kFlatClassIds;

PobjectMaker* Flat() { return zeps_detail::flatMakers; }

// A function-local static is built on first use, so registrations that run during static
// initialisation find the map ready.
std::unordered_map<int32_t, PobjectMaker>& Wide() {
  static std::unordered_map<int32_t, PobjectMaker> wide;
  return wide;
}

PobjectMaker Find(int32_t classId) { return FindPersistentMaker(classId); }
}  // namespace

PobjectMaker zeps_detail::FindWideMaker(int32_t classId) {
  auto it = Wide().find(classId);
  return it == Wide().end() ? nullptr : it->second;
}

// Ids 0 to 0x7FFF go to the flat table, where a null maker just clears the slot; any other id,
// such as 40000 or -1, goes to the map, where null erases the entry.
void RegisterPersistentClass(int32_t classId, PobjectMaker make) {
  if (classId >= 0 && classId < kFlatIds) {
    Flat()[classId] = make;
  } else if (make != nullptr) {
    Wide()[classId] = make;
  } else {
    Wide().erase(classId);
  }
}

void UnregisterPersistentClass(int32_t classId) { RegisterPersistentClass(classId, nullptr); }

// Only allocation failure is turned into null; any other exception from the maker reaches the
// caller.
Pobject* CreatePersistentObject(int32_t classId, ObjInputStream* in) {
  PobjectMaker make = Find(classId);
  if (make == nullptr) return nullptr;
  try {
    return make(in);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

// The class-id registry behind CreatePersistentObject.
#include "zeps/ClassRegistry.h"

#include <new>
#include <unordered_map>

namespace {
// Ids below 0x8000 (all but a few) sit in a flat table: a lookup per object read must be cheap.
constexpr int32_t kFlatIds = 0x8000;

PobjectMaker* Flat() {
  static PobjectMaker flat[kFlatIds] = {};
  return flat;
}

std::unordered_map<int32_t, PobjectMaker>& Wide() {
  static std::unordered_map<int32_t, PobjectMaker> wide;
  return wide;
}

PobjectMaker Find(int32_t classId) {
  if (classId >= 0 && classId < kFlatIds) return Flat()[classId];
  auto it = Wide().find(classId);
  return it == Wide().end() ? nullptr : it->second;
}
}  // namespace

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

bool IsPersistentClassRegistered(int32_t classId) { return Find(classId) != nullptr; }

Pobject* CreatePersistentObject(int32_t classId, ObjInputStream* in) {
  PobjectMaker make = Find(classId);
  if (make == nullptr) return nullptr;
  try {
    return make(in);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

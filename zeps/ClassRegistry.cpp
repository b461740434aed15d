// The class-id registry behind CreatePersistentObject.
#include "zeps/ClassRegistry.h"

#include <new>
#include <unordered_map>

namespace {
std::unordered_map<int32_t, PobjectMaker>& Table() {
  static std::unordered_map<int32_t, PobjectMaker> table;
  return table;
}
}  // namespace

void RegisterPersistentClass(int32_t classId, PobjectMaker make) { Table()[classId] = make; }

void UnregisterPersistentClass(int32_t classId) { Table().erase(classId); }

bool IsPersistentClassRegistered(int32_t classId) { return Table().count(classId) != 0; }

Pobject* CreatePersistentObject(int32_t classId, ObjInputStream* in) {
  auto it = Table().find(classId);
  if (it == Table().end()) return nullptr;
  try {
    return it->second(in);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

// The persistent-class registry: class id to a function that makes an empty object.
// Each library registers its own classes through one explicit function.
#pragma once

#include <cstdint>

class Pobject;
class ObjInputStream;

using PobjectMaker = Pobject* (*)(ObjInputStream* in);

void RegisterPersistentClass(int32_t classId, PobjectMaker make);
void UnregisterPersistentClass(int32_t classId);

// An empty object of the class, or null for an id nobody registered (or when allocation fails).
Pobject* CreatePersistentObject(int32_t classId, ObjInputStream* in);

namespace zeps_detail {
// Ids below 0x8000 (all but a few) sit in a flat table, looked up inline: a read asks once per
// object. Zero-initialised before any registration runs.
constexpr int32_t kFlatClassIds = 0x8000;
extern PobjectMaker flatMakers[kFlatClassIds];
PobjectMaker FindWideMaker(int32_t classId);
}  // namespace zeps_detail

// The maker registered for the class id, or null.
inline PobjectMaker FindPersistentMaker(int32_t classId) {
  if (classId >= 0 && classId < zeps_detail::kFlatClassIds) return zeps_detail::flatMakers[classId];
  return zeps_detail::FindWideMaker(classId);
}

// The usual maker: a class's stream constructor.
template <class T>
Pobject* MakePersistent(ObjInputStream* in) {
  return new T(in);
}

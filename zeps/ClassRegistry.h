// The persistent-class registry: class id to a function that makes an empty object.
// Each library registers its own classes through one explicit function.
#pragma once

#include <cstdint>

class Pobject;
class ObjInputStream;

using PobjectMaker = Pobject* (*)(ObjInputStream* in);

void RegisterPersistentClass(int32_t classId, PobjectMaker make);
void UnregisterPersistentClass(int32_t classId);
bool IsPersistentClassRegistered(int32_t classId);

// An empty object of the class, or null for an id nobody registered (or when allocation fails).
Pobject* CreatePersistentObject(int32_t classId, ObjInputStream* in);

// The usual maker: a class's stream constructor.
template <class T>
Pobject* MakePersistent(ObjInputStream* in) {
  return new T(in);
}

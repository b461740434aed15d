// Reading object fields of a damaged file safely: a field may point back at an object read
// earlier, which belongs to whatever holds it; only an object this read made may be taken over
// or dropped.
#pragma once

#include <cstddef>

#include "zeps/ObjInputStream.h"

// The object of the field; made tells whether this read made it (false for null and for a
// reference back to an object read earlier).
inline Pobject* ReadObjectNotingMade(ObjInputStream& in, bool& made) {
  const std::size_t before = in.Created().size();
  Pobject* object = in.ReadObject();
  made = object != nullptr && in.Created().size() > before && in.Created()[before] == object;
  return object;
}

// For a field that owns its object: the object when this read made it and it is a T, else null.
// A wrong-class object made here is freed once the stream is done.
template <class T>
T* ReadOwnedObject(ObjInputStream& in) {
  bool made = false;
  Pobject* object = ReadObjectNotingMade(in, made);
  if (!made) return nullptr;
  if (T* typed = dynamic_cast<T*>(object)) return typed;
  in.DeleteAfterRead(object);
  return nullptr;
}

// For a field that only refers to its object: the object when it is a T, made here or earlier.
// A wrong-class object made here is freed once the stream is done.
template <class T>
T* ReadReferencedObject(ObjInputStream& in) {
  bool made = false;
  Pobject* object = ReadObjectNotingMade(in, made);
  if (object == nullptr) return nullptr;
  if (T* typed = dynamic_cast<T*>(object)) return typed;
  if (made) in.DeleteAfterRead(object);
  return nullptr;
}

// The object-record reader of the reference managers, inline for the object stream's read: the
// stream knows its manager's exact class and reads each record without a virtual call.
#pragma once

#include <cstdio>
#include <new>

#include "zeps/ClassRegistry.h"
#include "zeps/ObjInputStream.h"
#include "zeps/Pobject.h"
#include "zeps/RefMgr.h"
#include "zeps/ZepsException.h"

// The head of any record but the common one (a new object with a short class id, whole in
// memory): false with the object for a null record or a reference, true with the class id and
// uoid of a new object.
template <class Mgr>
bool RefMgr::ReadRecordHead(Mgr* mgr, ObjInputStream* in, int32_t& id, int32_t& uoid, Pobject*& found) {
  InputStream* bytes = in->Bytes();
  auto tag = bytes->GetUChar();
  in->CheckInput();
  int kind = tag & 0x0F;
  switch (kind) {
    case 0:
      found = nullptr;
      return false;
    case 2: {
      auto r = static_cast<int32_t>(bytes->GetULong());
      in->CheckInput();
      found = mgr->Get(r);
      if (found == nullptr) ThrowZeps("Null reference in table");
      return false;
    }
    case 1: {
      id = (tag & 0x80) ? static_cast<int32_t>(bytes->GetULong())
                        : static_cast<int32_t>(static_cast<int16_t>(bytes->GetUShort()));
      if (mgr->UsesUoids()) uoid = static_cast<int32_t>(bytes->GetULong());
      in->CheckInput();
      return true;
    }
    default: {
      char text[100];
      std::snprintf(text, sizeof text, "Bad Ref while reading database file: %d.", kind);
      throw ZepsException(text);
    }
  }
}

template <class Mgr>
[[gnu::always_inline]] inline Pobject* RefMgr::ReadRecord(Mgr* mgr, ObjInputStream* in) {
  int32_t id = 0;
  int32_t uoid = -1;
  if (!in->Bytes()->TakeShortRecordHead(mgr->UsesUoids(), id, uoid)) {
    Pobject* found = nullptr;
    if (!ReadRecordHead(mgr, in, id, uoid, found)) return found;
  }
  // A new object: made, registered (so that references inside its own fields find it), read.
  Pobject* object = MakeObject(mgr, id, in);
  if (mgr->UsesUoids()) object->SetUoid(uoid);
  mgr->AddRead(object, uoid);
  in->NoteCreated(object);
  in->BeginRecord(object);
  struct End {
    ObjInputStream* in;
    Pobject* object;
    ~End() { in->EndRecord(object); }
  } end{in, object};
  object->Read(*in);
  return object;
}

template <class Mgr>
inline Pobject* RefMgr::MakeObject(Mgr* mgr, int32_t classId, ObjInputStream* in) {
  // The common case, a registered class made without failing, takes no virtual call; anything
  // else goes through CreateObject, which reports it.
  if (PobjectMaker make = FindPersistentMaker(classId)) {
    try {
      if (Pobject* object = make(in)) return object;
    } catch (const std::bad_alloc&) {}
  }
  return mgr->CreateObject(classId, in);
}

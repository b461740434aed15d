// Reference managers: the object-record format, index numbering and uoid identity.
#include "zeps/RefMgr.h"

#include "zeps/RecordReader.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <new>
#include <string>

#include "zeps/ClassRegistry.h"
#include "zeps/ObjInputStream.h"
#include "zeps/ObjOutputStream.h"
#include "zeps/Pobject.h"
#include "zeps/ZepsException.h"
#include "zeps/ZepsReport.h"

namespace {
constexpr uint8_t kTagNull = 0;
constexpr uint8_t kTagNew = 1;
constexpr uint8_t kTagRef = 2;
constexpr uint8_t kTagNewLongId = 0x81;

std::string FrameComment(const char* brace, const Pobject* object) {
  return std::string(brace) + " class " + object->GetClassName();
}
}  // namespace

void RefMgr::WriteNull(ObjOutputStream* out) {
  OutputStream* bytes = out->Bytes();
  if (bytes->IsTextForm()) bytes->WriteComment("NullObj");
  bytes->PutUChar(kTagNull);
}

void RefMgr::WriteReference(ObjOutputStream* out, bool uoids, int32_t number) {
  OutputStream* bytes = out->Bytes();
  if (bytes->IsTextForm()) bytes->WriteComment(uoids ? "UOID" : "ObjIdx");
  bytes->PutUChar(kTagRef);
  bytes->PutULong(static_cast<uint32_t>(number));
}

// The object is registered already, so that pointers back to it become references.
void RefMgr::WriteRecord(ObjOutputStream* out, Pobject* object, bool uoids, int32_t uoid) {
  OutputStream* bytes = out->Bytes();
  const bool text = bytes->IsTextForm();
  if (text) {
    bytes->NewLine();
    bytes->WriteComment(FrameComment("{", object).c_str());
    bytes->NewLine();
    bytes->IndentIn();
  }
  int32_t id = object->GetClassIdAsInt();
  if (id >= 0 && id < 0x8000) {
    bytes->PutUChar(kTagNew);
    bytes->PutUShort(static_cast<uint16_t>(id));
  } else {
    bytes->PutUChar(kTagNewLongId);
    bytes->PutULong(static_cast<uint32_t>(id));
  }
  if (uoids) bytes->PutULong(static_cast<uint32_t>(uoid));
  object->Write(*out);
  if (text) {
    bytes->IndentOut();
    bytes->NewLine();
    bytes->WriteComment(FrameComment("}", object).c_str());
    bytes->NewLine();
  }
}

void RefMgr::WriteObject(ObjOutputStream* out, Pobject* object) {
  if (object == nullptr) {
    WriteNull(out);
    return;
  }
  const bool uoids = UsesUoids();
  int32_t r = Lookup(object);
  if (r != -1) {
    WriteReference(out, uoids, r);
    return;
  }
  Add(object);
  WriteRecord(out, object, uoids, object->GetUoid());
}

Pobject* RefMgr::ReadObject(ObjInputStream* in) { return ReadRecord(this, in); }

Pobject* RefMgr::CreateObject(int32_t classId, ObjInputStream* in) {
  Pobject* object = CreatePersistentObject(classId, in);
  if (object == nullptr) {
    char text[100];
    std::snprintf(text, sizeof text, "Unknown class type: %d", static_cast<int>(classId));
    ZepsShowMessage(text, "ZEPS data error");
    ThrowZeps(text);
  }
  return object;
}

void RefMgr::ShowError(const char* text) { ZepsShowMessage(text, "Zeps Error"); }

// ---- IndexRefMgr ----------------------------------------------------------------------------

IndexRefMgr::IndexRefMgr() { Reset(); }

void IndexRefMgr::FreeAll() {
  table_.clear();
  table_.shrink_to_fit();
  map_.Clear();
}

void IndexRefMgr::Reset() {
  FreeAll();
  count_ = 0;
  capacity_ = kInitialCapacity;
  table_.resize(static_cast<std::size_t>(capacity_));
  mapBuilt_ = false;
}

void IndexRefMgr::BuildMap() {
  map_.Reserve(static_cast<std::size_t>(count_));
  for (int32_t i = 0; i < count_; ++i) map_.Set(table_[static_cast<std::size_t>(i)], i);
  mapBuilt_ = true;
}

int32_t IndexRefMgr::Lookup(Pobject* object) {
  if (!mapBuilt_) BuildMap();
  const int32_t* number = map_.Find(object);
  return number == nullptr ? -1 : *number;
}

// One probe of the map finds the object or registers it.
void IndexRefMgr::WriteObject(ObjOutputStream* out, Pobject* object) {
  if (object == nullptr) {
    WriteNull(out);
    return;
  }
  if (!mapBuilt_) BuildMap();
  auto [number, added] = map_.Insert(object, count_);
  if (!added) {
    WriteReference(out, false, *number);
    return;
  }
  if (count_ >= capacity_) {
    capacity_ += kGrowthStep;
    table_.resize(static_cast<std::size_t>(capacity_));
  }
  table_[static_cast<std::size_t>(count_++)] = object;
  WriteRecord(out, object, false, object->GetUoid());
}

Pobject* IndexRefMgr::ReadObject(ObjInputStream* in) { return ReadRecord(this, in); }

int32_t IndexRefMgr::Add(Pobject* object) {
  if (count_ >= capacity_) {
    capacity_ += kGrowthStep;
    table_.resize(static_cast<std::size_t>(capacity_));
  }
  table_[static_cast<std::size_t>(count_)] = object;
  if (mapBuilt_) map_.Set(object, count_);
  return count_++;
}

Pobject* IndexRefMgr::Get(int32_t number) {
  if (number < 0 || number >= count_) return nullptr;
  return table_[static_cast<std::size_t>(number)];
}

// ---- UoidRefMgr -----------------------------------------------------------------------------

UoidRefMgr::UoidRefMgr(bool autoAssign, int64_t counter) : counter_(counter), autoAssign_(autoAssign) {
  seed_ = static_cast<uint32_t>(std::time(nullptr)) ^ static_cast<uint32_t>(reinterpret_cast<std::uintptr_t>(this));
}

int32_t UoidRefMgr::Lookup(Pobject* object) {
  int32_t uoid = object->GetUoid();
  if (uoid == -1 && autoAssign_) {
    AssignUoid(object);
    uoid = object->GetUoid();
    // Mode 1 draws until the uoid is in no one's use, so it cannot be registered yet.
    if (uoidMode_ == 1) return -1;
  }
  if (uoid == -1) return -1;
  // Another object under the same uoid is not this one.
  Pobject* const* held = map_.Find(uoid);
  return held != nullptr && *held == object ? uoid : -1;
}

void UoidRefMgr::WriteObject(ObjOutputStream* out, Pobject* object) {
  if (object == nullptr) {
    WriteNull(out);
    return;
  }
  int32_t uoid = object->GetUoid();
  if (uoid == -1 && autoAssign_) {
    if (uoidMode_ == 1) {
      WriteRecord(out, object, true, AssignAndAddRandomUoid(object));
      return;
    }
    AssignUoid(object);
    uoid = object->GetUoid();
  }
  // An object without a uoid is never found: each meeting writes it again.
  if (uoid == -1) {
    map_.Set(uoid, object);
  } else if (auto [held, added] = map_.Insert(uoid, object); !added) {
    if (*held == object) {
      WriteReference(out, true, uoid);
      return;
    }
    // A second object under a uoid already written (a stream read back that gave two objects
    // one uoid): as a reference it would read back as the first object. It gets a uoid of its
    // own; without auto-assign it is at least written whole, so that no object is lost.
    if (autoAssign_) uoid = AssignAndAddFreeUoid(object);
  }
  WriteRecord(out, object, true, uoid);
}

int32_t UoidRefMgr::AssignAndAddFreeUoid(Pobject* object) {
  if (uoidMode_ == 1) return AssignAndAddRandomUoid(object);
  for (int attempt = 0;; ++attempt) {
    // The address mode gives the same uoid every time: after a few misses the counter decides.
    if (attempt < 4 || uoidMode_ == 0) {
      AssignUoid(object);
    } else {
      object->SetUoid(static_cast<int32_t>(counter_++));
    }
    const int32_t uoid = object->GetUoid();
    if (uoid != -1 && map_.Insert(uoid, object).second) return uoid;
  }
}

Pobject* UoidRefMgr::ReadObject(ObjInputStream* in) { return ReadRecord(this, in); }

int32_t UoidRefMgr::Add(Pobject* object) {
  int32_t uoid = object->GetUoid();
  map_.Set(uoid, object);
  return uoid;
}

Pobject* UoidRefMgr::Get(int32_t uoid) {
  Pobject* const* object = map_.Find(uoid);
  return object == nullptr ? nullptr : *object;
}

void UoidRefMgr::AssignUoid(Pobject* object) {
  auto low = static_cast<uint32_t>(counter_);
  uint32_t uoid;
  switch (uoidMode_) {
    case 0:
      // A counter whose low word is that of -1 ("none") moves past it: an object given -1 would
      // be written without a uoid and read back under another.
      if (low == 0xFFFFFFFFu) low = static_cast<uint32_t>(++counter_);
      uoid = low;
      break;
    case 1: {
      // Once the counter passes 4095 the random bits and the counter overlap, so a draw that
      // hits a uoid in use (or -1, "none") is drawn again.
      int attempts = 0;
      do {
        uoid = DrawRandomUoid(attempts, low);
      } while (map_.Contains(static_cast<int32_t>(uoid)) || uoid == 0xFFFFFFFFu);
      break;
    }
    default:
      uoid = static_cast<uint32_t>(reinterpret_cast<std::uintptr_t>(object));
      break;
  }
  ++counter_;
  object->SetUoid(static_cast<int32_t>(uoid));
}

int32_t UoidRefMgr::AssignAndAddRandomUoid(Pobject* object) {
  // The same draws as AssignUoid's mode 1; the table takes the object with the check.
  auto low = static_cast<uint32_t>(counter_);
  int attempts = 0;
  uint32_t uoid;
  do {
    uoid = DrawRandomUoid(attempts, low);
  } while (uoid == 0xFFFFFFFFu || !map_.Insert(static_cast<int32_t>(uoid), object).second);
  ++counter_;
  object->SetUoid(static_cast<int32_t>(uoid));
  return static_cast<int32_t>(uoid);
}

void UoidRefMgr::BeginWrite(ObjOutputStream* out) {
  // The table made big enough at once for the objects the last stream held: a large diagram
  // saved again grows no table step by step.
  map_.Reserve(roomHint_);
  *out << counter_;
  *out << uoidMode_;
}

void UoidRefMgr::BeginRead(ObjInputStream* in, int32_t headerWord) {
  InputStream* bytes = in->GetInputStream();
  counter_ = bytes->ReadInt64();
  if (static_cast<int8_t>(headerWord & 0xFF) >= 1) {
    uoidMode_ = bytes->ReadUChar();
  } else {
    uoidMode_ = 1;
  }
  // The counter is how many uoids were ever handed out: at least as many as the objects, unless
  // many were deleted; the data's size bounds it too (a record takes more than 16 bytes in
  // practice). Room made at once saves the table's growth step by step.
  if (!bytes->Failed() && counter_ > 0) {
    const std::size_t byBytes = bytes->Remaining() / 16;
    map_.Reserve(std::min(static_cast<std::size_t>(counter_), byBytes));
  }
}

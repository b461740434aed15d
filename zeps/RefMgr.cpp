// Reference managers: the object-record format, index numbering and uoid identity.
#include "zeps/RefMgr.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>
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

void RefMgr::WriteObject(ObjOutputStream* out, Pobject* object) {
  OutputStream* bytes = out->GetOutputStream();
  const bool text = bytes->IsText();
  if (object == nullptr) {
    if (text) bytes->WriteComment("NullObj");
    bytes->WriteUChar(kTagNull);
    return;
  }
  int32_t r = Lookup(object);
  if (r != -1) {
    if (text) bytes->WriteComment(UsesUoids() ? "UOID" : "ObjIdx");
    bytes->WriteUChar(kTagRef);
    bytes->WriteULong(static_cast<uint32_t>(r));
    return;
  }
  // Registered before its fields, so that pointers back to it become references.
  Add(object);
  if (text) {
    bytes->NewLine();
    bytes->WriteComment(FrameComment("{", object).c_str());
    bytes->NewLine();
  }
  bytes->IndentIn();
  int32_t id = object->GetClassIdAsInt();
  if (id >= 0 && id < 0x8000) {
    bytes->WriteUChar(kTagNew);
    bytes->WriteUShort(static_cast<uint16_t>(id));
  } else {
    bytes->WriteUChar(kTagNewLongId);
    bytes->WriteULong(static_cast<uint32_t>(id));
  }
  if (UsesUoids()) bytes->WriteULong(static_cast<uint32_t>(object->GetUoid()));
  object->Write(*out);
  bytes->IndentOut();
  if (text) {
    bytes->NewLine();
    bytes->WriteComment(FrameComment("}", object).c_str());
    bytes->NewLine();
  }
}

Pobject* RefMgr::ReadObject(ObjInputStream* in) {
  InputStream* bytes = in->GetInputStream();
  auto tag = static_cast<uint8_t>(bytes->ReadChar());
  in->CheckInput();
  int kind = tag & 0x0F;
  switch (kind) {
    case 0:
      return nullptr;
    case 2: {
      int32_t r = bytes->ReadLong();
      in->CheckInput();
      Pobject* object = Get(r);
      if (object == nullptr) ThrowZeps("Null reference in table");
      return object;
    }
    case 1: {
      int32_t id = (tag & 0x80) ? bytes->ReadLong() : static_cast<int32_t>(bytes->ReadShort());
      int32_t uoid = -1;
      if (UsesUoids()) uoid = bytes->ReadLong();
      in->CheckInput();
      Pobject* object = CreateObject(id, in);
      if (UsesUoids()) object->SetUoid(uoid);
      Add(object);
      in->NoteCreated(object);
      in->BeginRecord(object);
      struct End {
        ObjInputStream* in;
        ~End() { in->EndRecord(); }
      } end{in};
      object->Read(*in);
      return object;
    }
    default: {
      char text[100];
      std::snprintf(text, sizeof text, "Bad Ref while reading database file: %d.", kind);
      throw ZepsException(text);
    }
  }
}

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

int32_t IndexRefMgr::Lookup(Pobject* object) {
  if (!mapBuilt_) {
    map_.Reserve(static_cast<std::size_t>(count_));
    for (int32_t i = 0; i < count_; ++i) map_.Set(table_[static_cast<std::size_t>(i)], i);
    mapBuilt_ = true;
  }
  const int32_t* number = map_.Find(object);
  return number == nullptr ? -1 : *number;
}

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
  std::srand(static_cast<unsigned>(std::time(nullptr)));
  random_ = [] { return std::rand() & 0x7FFF; };
}

int32_t UoidRefMgr::Lookup(Pobject* object) {
  int32_t uoid = object->GetUoid();
  if (uoid == -1 && autoAssign_) {
    AssignUoid(object);
    uoid = object->GetUoid();
  }
  if (uoid == -1) return -1;
  return map_.Contains(uoid) ? uoid : -1;
}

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
      uoid = low;
      break;
    case 1: {
      // Random high bits over the counter: once the counter passes 4095 the two overlap,
      // so a draw that hits a uoid in use (or -1, "none") is drawn again.
      int attempts = 0;
      do {
        uint32_t r1 = static_cast<uint32_t>(random_()) & 0x7FFF;
        uint32_t r2 = static_cast<uint32_t>(random_()) & 0x7FFF;
        uoid = (((r1 << 15) | r2) & 0xFFFFF000u) | low;
        if (++attempts % 64 == 0) low = static_cast<uint32_t>(++counter_);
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

void UoidRefMgr::BeginWrite(ObjOutputStream* out) {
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
}

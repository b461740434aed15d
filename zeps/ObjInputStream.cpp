// ObjInputStream: reads the stream header and object records.
#include "zeps/ObjInputStream.h"

#include <algorithm>
#include <cstring>

#include "zeps/Pobject.h"
#include "zeps/RecordReader.h"
#include "zeps/ZepsException.h"

ObjInputStream::ObjInputStream(std::unique_ptr<InputStream> in, uint32_t expectedMagic, int32_t versionKey)
    : in_(std::move(in)), versions_(std::make_unique<VersionManager>()) {
  if (!in_ || !in_->IsOk()) return;
  magicRead_ = in_->ReadLong();
  if (in_->Failed() || static_cast<uint32_t>(magicRead_) != expectedMagic) return;
  valid_ = true;
  int16_t v = in_->ReadShort();
  if (v == 0x7FFE) {
    versions_->Read(in_.get());
  } else {
    versions_->SetVersion(versionKey, v);
    versions_->SetDefaultKey(versionKey);
  }
  int32_t word = in_->ReadLong();
  if (static_cast<uint32_t>(word) & 0xFF000000u) word = 0;
  auto kind = static_cast<signed char>((word >> 8) & 0xFF);
  if (kind == 0) {
    refMgr_ = std::make_unique<IndexRefMgr>();
    mgrKind_ = kIndexMgr;
  } else if (kind == 1) {
    refMgr_ = std::make_unique<UoidRefMgr>(false, 0);
    mgrKind_ = kUoidMgr;
  } else {
    valid_ = false;
    return;
  }
  refMgr_->BeginRead(this, word);
  if (in_->Failed()) valid_ = false;
  // Room for the objects the data can hold (a binary record takes well over 16 bytes in
  // practice, a text one over 64), so that the list does not grow by copying; the part never
  // filled is never touched.
  created_.reserve(in_->Remaining() / (in_->IsText() ? 64 : 16));
}

ObjInputStream::~ObjInputStream() {
  if (failed_) {
    // A failed read: free what nobody took, newest first (parts before what they belong to);
    // owned objects go with their owners.
    for (auto it = created_.rbegin(); it != created_.rend(); ++it) {
      Pobject* object = *it;
      const uint8_t marks = Marks(object);
      if ((marks & (kClaimed | kDropped)) != 0) continue;
      if (!abandoned_ && (marks & kHandedRoot) != 0) continue;
      delete object;
    }
  } else {
    bool everyRootDropped = true;
    marks_.ForEach([&everyRootDropped](Pobject* /*object*/, const Note& note) {
      if ((note.marks & kHandedRoot) != 0 && (note.marks & kDropped) == 0) everyRootDropped = false;
    });
    // Every root was dropped (of the wrong class, say), so nothing kept refers to what was read:
    // objects met only through references that no owner took belong to nothing.
    if (everyRootDropped) {
      for (auto it = created_.rbegin(); it != created_.rend(); ++it) {
        const uint8_t marks = Marks(*it);
        if ((marks & kReferencedOnly) != 0 && (marks & (kClaimed | kDropped)) == 0) delete *it;
      }
    }
  }
  for (Pobject* object : dropped_) delete object;
}

bool ObjInputStream::IsValid() const { return valid_ && in_ && in_->IsOk() && refMgr_; }

std::unique_ptr<RefMgr> ObjInputStream::DetachRefMgr() {
  mgrKind_ = kOtherMgr;
  if (refMgr_) refMgr_->Reset();
  return std::move(refMgr_);
}

void ObjInputStream::PushBackToken() {
  if (in_->IsText()) in_->PushBackToken();
}

void ObjInputStream::ThrowInputFailure() const { ThrowZeps("Damaged data: " + in_->FailureText()); }

Pobject* ObjInputStream::ReadObject() {
  if (!refMgr_) ThrowZeps("The stream cannot be read: its header is invalid");
  if (failed_) ThrowZeps("The stream cannot be read further: an earlier read failed");
  CheckInput();
  // Records nest through the objects' own reads: a crafted file must not exhaust the stack.
  if (depth_ >= kMaxDepth)
    ThrowZeps("Damaged data: objects nested deeper than " + std::to_string(kMaxDepth) + " levels");
  ++depth_;
  struct Leave {
    int& depth;
    ~Leave() { --depth; }
  } leave{depth_};
  try {
    // The stream made its manager, so it knows the exact class: the record is read inline.
    Pobject* object;
    switch (mgrKind_) {
      case kIndexMgr:
        object = RefMgr::ReadRecord(static_cast<IndexRefMgr*>(refMgr_.get()), this);
        break;
      case kUoidMgr:
        object = RefMgr::ReadRecord(static_cast<UoidRefMgr*>(refMgr_.get()), this);
        break;
      default:
        object = refMgr_->ReadObject(this);
        break;
    }
    CheckInput();
    // A root read at the top belongs to the caller from here on.
    if (depth_ == 1 && object != nullptr) MarksOf(object) |= kHandedRoot;
    return object;
  } catch (...) {
    failed_ = true;
    throw;
  }
}

void ObjInputStream::ReadStringBuffer(char* target, int size) {
  std::string s = in_->ReadString();
  if (size <= 0) return;
  std::strncpy(target, s.c_str(), static_cast<std::size_t>(size));
  target[size - 1] = '\0';
}

std::string ObjInputStream::ReadStringMax(std::size_t size) {
  std::string s = in_->ReadString();
  if (size == 0) return std::string();
  // The same limit as a char[size] field: text stops at a NUL and keeps size - 1 characters.
  std::size_t n = std::min(std::strlen(s.c_str()), size - 1);
  s.resize(n);
  return s;
}

bool ObjInputStream::MayOwn(Pobject* object) const {
  const uint8_t marks = Marks(object);
  if ((marks & kHandedRoot) != 0) return false;
  if ((marks & kClaimed) != 0) ThrowZeps("Damaged data: one object is owned twice");
  // An object still being read around this field (itself or one holding it) cannot be owned by
  // its own part: the reference is refused.
  const Pobject* const* end = reading_ + std::min(readingCount_, kReadingKept);
  return std::find(static_cast<const Pobject* const*>(reading_), end, object) == end;
}

void ObjInputStream::HandOver() {
  bool unowned = false;
  bool gone = false;
  marks_.ForEach([&](Pobject* object, const Note& note) {
    if ((note.marks & kReferencedOnly) != 0 && (note.marks & kDropped) == 0) unowned = true;
    if ((note.marks & kReferenced) != 0 && !gone && GoesWithTheStream(object)) gone = true;
  });
  if (unowned) {
    failed_ = true;
    ThrowZeps("Damaged data: an object is referred to but belongs to nothing");
  }
  if (gone) {
    failed_ = true;
    ThrowZeps("Damaged data: an object is referred to but the read dropped it");
  }
}

bool ObjInputStream::GoesWithTheStream(Pobject* object) const {
  // Owners never form a cycle (an object is owned only once its record is complete, and never
  // by a part of itself); the walk is bounded all the same.
  for (std::size_t steps = 0; object != nullptr && steps <= created_.size(); ++steps) {
    const Note* note = marks_.Find(object);
    if (note == nullptr) return false;
    if ((note->marks & kDropped) != 0) return true;
    object = note->owner;
  }
  return false;
}

void ObjInputStream::DeleteAfterRead(Pobject* object) {
  if (object == nullptr) return;
  uint8_t& marks = MarksOf(object);
  const bool before = (marks & kDropped) != 0;
  marks = static_cast<uint8_t>(kDropped | (marks & (kHandedRoot | kReferenced)));
  if (before) return;
  dropped_.push_back(object);
  ++droppedCount_;
}

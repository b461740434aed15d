// ObjInputStream: reads the header and the objects that an ObjOutputStream wrote.
#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "zeps/ByteStreams.h"
#include "zeps/FlatHashMap.h"
#include "zeps/Pobject.h"
#include "zeps/RefMgr.h"
#include "zeps/VersionManager.h"

class Pobject;

class ObjInputStream {
public:
  static constexpr int32_t kDefaultVersionKey = 5;
  // Deepest nesting of object records a read accepts.
  static constexpr int kMaxDepth = 400;

  ObjInputStream(std::unique_ptr<InputStream> in, uint32_t expectedMagic, int32_t versionKey = kDefaultVersionKey);
  virtual ~ObjInputStream();
  ObjInputStream(const ObjInputStream&) = delete;
  ObjInputStream& operator=(const ObjInputStream&) = delete;

  // -1 asks for the default key's version.
  virtual int16_t GetVersion(int32_t classId = -1) const { return versions_->GetVersion(classId); }
  virtual int32_t GetMagic() const { return magicRead_; }
  virtual int32_t GetChecksum() const { return in_->GetChecksum(); }
  virtual int NextToken() { return in_->NextToken(); }
  virtual InputStream* GetInputStream() const { return in_.get(); }
  // Resets the reference manager and hands it over; the caller owns it from then on.
  virtual std::unique_ptr<RefMgr> DetachRefMgr();
  virtual void PushBackToken();
  virtual bool IsText() const { return in_->IsText(); }
  virtual bool IsValid() const;
  virtual unsigned ReadRaw(void* p, unsigned n) { return in_->ReadRaw(p, n); }
  // Reads one object record; damaged input ends the read with a ZepsException.
  virtual Pobject* ReadObject();
  virtual std::string ReadString() {
    std::string s;
    in_->GetString(s);
    return s;
  }
  // Copies at most size characters into target (rest NUL); target[size - 1] is always NUL.
  virtual void ReadStringBuffer(char* target, int size);
  virtual std::u16string ReadWString() { return in_->ReadWString(); }
  virtual std::vector<uint8_t> ReadBytes() { return in_->ReadBytes(); }

  // ReadStringBuffer's limit for a std::string: at most size - 1 characters are kept.
  std::string ReadStringMax(std::size_t size);

  // Reads one object record and tells whether this read made the object (false for null and
  // for a reference back to an object read earlier). A reference to an object that a reader
  // dropped reads as null: the stream frees dropped objects, so nothing may point at them.
  Pobject* ReadObjectNotingMade(bool& made) {
    // A null record of the binary form, taken without the reference manager.
    if (in_->NullRecordNext() && !failed_ && refMgr_) {
      in_->SkipNullRecord();
      made = false;
      return nullptr;
    }
    lastMade_ = nullptr;
    Pobject* object = ReadObject();
    made = object != nullptr && lastMade_ == object;
    if (droppedCount_ != 0 && object != nullptr && IsDropped(object)) {
      made = false;
      return nullptr;
    }
    return object;
  }

  // Reads an object for a typed field that refers to its object: an object of another class
  // reads as null. A damaged file can point such a field back at an object read earlier, which
  // belongs to whatever holds it; only a wrong-class object this read made is freed (once the
  // whole stream has been read).
  template <class T>
  T* ReadObjectAs() {
    bool made = false;
    Pobject* object = ReadObjectNotingMade(made);
    if (object == nullptr) return nullptr;
    if (T* typed = PobjectCast<T>(object)) return typed;
    if (made) DeleteAfterRead(object);
    return nullptr;
  }

  // The same for a field that owns its object. Ownership is checked across the whole read:
  // the object must be one this stream made, whose record is complete (not itself or an
  // object still being read around this field) and that no other field owns yet; anything
  // else reads as null, so that nothing is owned twice. If the read fails later, the owner
  // frees it.
  template <class T>
  T* ReadOwnedObjectAs() {
    bool made = false;
    Pobject* object = ReadObjectNotingMade(made);
    if (object == nullptr) return nullptr;
    // A field of a record read directly (not through ReadObject) reads at the top, where the
    // object would count as a root handed out; the field is what takes it.
    if (made && depth_ == 0) MarksOf(object) &= static_cast<uint8_t>(~kHandedRoot);
    if (!MayOwn(object)) return nullptr;
    if (T* typed = PobjectCast<T>(object)) {
      Note& note = NoteOf(object);
      note.marks = static_cast<uint8_t>((note.marks | kClaimed) & ~kReferencedOnly);
      // The object whose record holds the field owns it: an object goes when its owner goes.
      note.owner = readingCount_ > 0 && readingCount_ <= kReadingKept ? reading_[readingCount_ - 1] : nullptr;
      return typed;
    }
    if (made) DeleteAfterRead(object);
    return nullptr;
  }

  // The same for a field that refers to an object owned elsewhere. An object first met here
  // must be taken by an owning field later in the read; HandOver refuses the read otherwise.
  template <class T>
  T* ReadReferenceAs() {
    bool made = false;
    Pobject* object = ReadObjectNotingMade(made);
    if (object == nullptr) return nullptr;
    T* typed = dynamic_cast<T*>(object);
    if (typed == nullptr) {
      if (made) DeleteAfterRead(object);
      return nullptr;
    }
    // Noted so that HandOver can refuse a read that drops an object a field refers to.
    MarksOf(object) |= made ? kReferencedOnly | kReferenced : kReferenced;
    return typed;
  }

  // Objects that a reader drops while reading stay registered (later references read as
  // null); they are freed when this stream is destroyed.
  void DeleteAfterRead(Pobject* object);
  bool IsDropped(Pobject* object) const { return (Marks(object) & kDropped) != 0; }
  bool IsOwned(Pobject* object) const { return (Marks(object) & kClaimed) != 0; }
  // The stream owns every object it makes until a read at the top hands its root over by
  // returning. When a read fails (a ZepsException leaves ReadObject), the stream frees, when it
  // is destroyed, every object it made and has not handed over, each once: an object owned by
  // another one goes with its owner. A reader that gives up calls Abandon: the roots it was
  // handed are freed too.
  void Abandon() { failed_ = abandoned_ = true; }
  // Checks, at the end of a read, that every object a reference field met first was taken by
  // an owner, and that no object a reference field holds was dropped by the read, itself or
  // with an owner (it is freed with the stream, so the field would dangle); throws (and
  // abandons the read) otherwise. When every root read was dropped, the stream frees the
  // objects that no owner took itself.
  void HandOver();
  // Record nesting kept by the reference manager: an object is being read between the two.
  void BeginRecord(Pobject* object) {
    if (readingCount_ < kReadingKept) reading_[readingCount_] = object;
    ++readingCount_;
  }
  // The record's object is complete; the last one completed is the one a read made.
  void EndRecord(Pobject* object) {
    --readingCount_;
    lastMade_ = object;
  }
  RefMgr* GetRefMgr() const { return refMgr_.get(); }
  // The byte stream without a virtual call, for the object-record reader.
  InputStream* Bytes() const { return in_.get(); }
  const VersionManager& Versions() const { return *versions_; }
  // Throws the input's sticky failure, if any, as a ZepsException.
  void CheckInput() const {
    if (in_->Failed()) ThrowInputFailure();
  }
  // Every object this stream made, in order: lets a reader that gives up on damaged data
  // free what was made (the objects are not linked into a finished graph then).
  void NoteCreated(Pobject* object) { created_.push_back(object); }
  const std::vector<Pobject*>& Created() const { return created_; }

  // The field readers take the byte stream's non-virtual fast path.
  ObjInputStream& operator>>(bool& v) {
    v = in_->GetUChar() != 0;
    return *this;
  }
  ObjInputStream& operator>>(char& v) {
    v = static_cast<char>(in_->GetUChar());
    return *this;
  }
  ObjInputStream& operator>>(uint8_t& v) {
    v = in_->GetUChar();
    return *this;
  }
  ObjInputStream& operator>>(int16_t& v) {
    v = static_cast<int16_t>(in_->GetUShort());
    return *this;
  }
  ObjInputStream& operator>>(uint16_t& v) {
    v = in_->GetUShort();
    return *this;
  }
  ObjInputStream& operator>>(int32_t& v) {
    v = static_cast<int32_t>(in_->GetULong());
    return *this;
  }
  ObjInputStream& operator>>(uint32_t& v) {
    v = in_->GetULong();
    return *this;
  }
  ObjInputStream& operator>>(int64_t& v) {
    v = in_->GetInt64();
    return *this;
  }
  ObjInputStream& operator>>(std::string& s) {
    in_->GetString(s);
    return *this;
  }

private:
  [[noreturn]] void ThrowInputFailure() const;

  std::unique_ptr<InputStream> in_;
  bool valid_ = false;
  int32_t magicRead_ = 0;
  std::unique_ptr<RefMgr> refMgr_;
  enum MgrKind : uint8_t { kOtherMgr, kIndexMgr, kUoidMgr };
  MgrKind mgrKind_ = kOtherMgr;
  std::unique_ptr<VersionManager> versions_;
  // What the read has learnt about an object, kept only for objects it has learnt something
  // about: a plain read of a record adds nothing here.
  enum Mark : uint8_t {
    kClaimed = 1,         // an owning field took it
    kDropped = 2,         // a reader dropped it: freed with the stream
    kReferencedOnly = 4,  // met first by a reference field, not yet owned
    kHandedRoot = 8,      // returned by a read at the top
    kReferenced = 16,     // a reference field holds it
  };
  struct Note {
    Pobject* owner;  // the object whose owning field took it, if any
    uint8_t marks;
  };
  uint8_t Marks(Pobject* object) const {
    const Note* note = marks_.Find(object);
    return note == nullptr ? 0 : note->marks;
  }
  Note& NoteOf(Pobject* object) { return *marks_.Insert(object, Note{nullptr, 0}).first; }
  uint8_t& MarksOf(Pobject* object) { return NoteOf(object).marks; }
  // Whether the object goes with the stream: dropped, or owned (through its owners) by an
  // object that was dropped.
  bool GoesWithTheStream(Pobject* object) const;

  std::vector<Pobject*> dropped_;
  std::size_t droppedCount_ = 0;
  // Every object this stream made; the reference manager hands out no other (it is the
  // stream's own and sees only the records of this stream).
  std::vector<Pobject*> created_;
  FlatHashMap<Pobject*, Note> marks_;
  // The objects whose records are being read, outermost first (records nest at most kMaxDepth
  // deep through ReadObject).
  static constexpr std::size_t kReadingKept = kMaxDepth + 1;
  Pobject* reading_[kReadingKept];
  std::size_t readingCount_ = 0;
  // The object whose record was completed last: after a read, the object it made, if any.
  Pobject* lastMade_ = nullptr;
  bool failed_ = false;
  bool abandoned_ = false;

  // False for an object that is not this stream's to give (a root already handed over, or one
  // still being read around the field); throws for one that another field owns already.
  bool MayOwn(Pobject* object) const;
  int depth_ = 0;
};

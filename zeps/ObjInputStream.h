// ObjInputStream: reads the header and the objects that an ObjOutputStream wrote.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "zeps/ByteStreams.h"
#include "zeps/Pobject.h"
#include "zeps/RefMgr.h"
#include "zeps/VersionManager.h"

class Pobject;

class ObjInputStream {
public:
  static constexpr int32_t kDefaultVersionKey = 5;

  ObjInputStream(std::unique_ptr<InputStream> in, uint32_t expectedMagic,
                 int32_t versionKey = kDefaultVersionKey);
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
  // for a reference back to an object read earlier).
  Pobject* ReadObjectNotingMade(bool& made) {
    const std::size_t before = created_.size();
    Pobject* object = ReadObject();
    made = object != nullptr && created_.size() > before && created_[before] == object;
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

  // The same for a field that owns its object: a reference back to an object read earlier is
  // refused too (it is owned elsewhere), so that nothing is owned twice.
  template <class T>
  T* ReadOwnedObjectAs() {
    bool made = false;
    Pobject* object = ReadObjectNotingMade(made);
    if (!made) return nullptr;
    if (T* typed = PobjectCast<T>(object)) return typed;
    DeleteAfterRead(object);
    return nullptr;
  }

  // Objects that a reader drops while reading stay registered (later references may still
  // name them); they are freed when this stream is destroyed.
  void DeleteAfterRead(Pobject* object);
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
  ObjInputStream& operator>>(bool& v) { v = in_->GetUChar() != 0; return *this; }
  ObjInputStream& operator>>(char& v) { v = static_cast<char>(in_->GetUChar()); return *this; }
  ObjInputStream& operator>>(uint8_t& v) { v = in_->GetUChar(); return *this; }
  ObjInputStream& operator>>(int16_t& v) { v = static_cast<int16_t>(in_->GetUShort()); return *this; }
  ObjInputStream& operator>>(uint16_t& v) { v = in_->GetUShort(); return *this; }
  ObjInputStream& operator>>(int32_t& v) { v = static_cast<int32_t>(in_->GetULong()); return *this; }
  ObjInputStream& operator>>(uint32_t& v) { v = in_->GetULong(); return *this; }
  ObjInputStream& operator>>(int64_t& v) { v = in_->GetInt64(); return *this; }
  ObjInputStream& operator>>(std::string& s) { in_->GetString(s); return *this; }

private:
  [[noreturn]] void ThrowInputFailure() const;

  std::unique_ptr<InputStream> in_;
  bool valid_ = false;
  int32_t magicRead_ = 0;
  std::unique_ptr<RefMgr> refMgr_;
  std::unique_ptr<VersionManager> versions_;
  std::vector<Pobject*> dropped_;
  std::vector<Pobject*> created_;
};

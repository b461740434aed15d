// ObjOutputStream: writes a graph of persistent objects with a header into a byte stream.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "zeps/ByteStreams.h"
#include "zeps/RefMgr.h"
#include "zeps/VersionManager.h"

class Pobject;

class ObjOutputStream {
public:
  // Owns out and versions; owns the reference manager only when none is given (an IndexRefMgr).
  ObjOutputStream(std::unique_ptr<OutputStream> out, uint32_t magic, std::unique_ptr<VersionManager> versions,
                  RefMgr* refMgr = nullptr);
  virtual ~ObjOutputStream();
  ObjOutputStream(const ObjOutputStream&) = delete;
  ObjOutputStream& operator=(const ObjOutputStream&) = delete;

  virtual uint32_t GetMagic() const { return magic_; }
  virtual bool IsOpen() const { return out_->IsOpen(); }
  virtual int32_t GetChecksum() const { return out_->GetChecksum(); }
  virtual int GetIndent() const { return out_->GetIndent(); }
  virtual OutputStream* GetOutputStream() const { return out_.get(); }
  virtual bool IsText() const { return out_->IsText(); }
  virtual unsigned WriteRaw(const void* p, unsigned n) { return out_->WriteRaw(p, n); }
  virtual void WriteComment(const char* text);
  virtual void NewLine();
  virtual void WriteBrace(bool open);
  // A null object in the binary form is one byte, written here without the reference manager.
  void WriteObject(Pobject* object) {
    if (object == nullptr && !raw_->IsTextForm()) {
      raw_->PutUChar(0);
      return;
    }
    refMgr_->WriteObject(this, object);
  }
  virtual void WriteWString(const char16_t* w) { out_->WriteWString(w); }
  virtual void WriteString(const char* s) { out_->WriteString(s); }
  virtual void WriteBytes(const void* p, unsigned n) { out_->WriteBytes(p, n); }

  void WriteString(const std::string& s) { raw_->PutString(s); }
  void WriteWString(const std::u16string& w) { out_->WriteWString(w); }
  RefMgr* GetRefMgr() const { return refMgr_; }
  // The byte stream without a virtual call, for the object-record writer.
  OutputStream* Bytes() const { return raw_; }

  // The field writers take the byte stream's non-virtual fast path.
  ObjOutputStream& operator<<(bool v) {
    raw_->PutUChar(v ? 1 : 0);
    return *this;
  }
  ObjOutputStream& operator<<(char v) {
    raw_->PutUChar(static_cast<uint8_t>(v));
    return *this;
  }
  ObjOutputStream& operator<<(uint8_t v) {
    raw_->PutUChar(v);
    return *this;
  }
  ObjOutputStream& operator<<(int16_t v) {
    raw_->PutUShort(static_cast<uint16_t>(v));
    return *this;
  }
  ObjOutputStream& operator<<(uint16_t v) {
    raw_->PutUShort(v);
    return *this;
  }
  ObjOutputStream& operator<<(int32_t v) {
    raw_->PutULong(static_cast<uint32_t>(v));
    return *this;
  }
  ObjOutputStream& operator<<(uint32_t v) {
    raw_->PutULong(v);
    return *this;
  }
  ObjOutputStream& operator<<(int64_t v) {
    raw_->PutInt64(v);
    return *this;
  }
  ObjOutputStream& operator<<(const std::string& s) {
    raw_->PutString(s);
    return *this;
  }

private:
  virtual void Init(std::unique_ptr<OutputStream> out, uint32_t magic, std::unique_ptr<VersionManager> versions,
                    RefMgr* refMgr);

  std::unique_ptr<OutputStream> out_;
  OutputStream* raw_ = nullptr;  // out_, kept as a plain pointer for the inline writers
  uint32_t magic_ = 0;
  std::unique_ptr<RefMgr> ownedRefMgr_;
  RefMgr* refMgr_ = nullptr;
  std::unique_ptr<VersionManager> versions_;
};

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
  ObjOutputStream(std::unique_ptr<OutputStream> out, uint32_t magic,
                  std::unique_ptr<VersionManager> versions, RefMgr* refMgr = nullptr);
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
  virtual void WriteObject(Pobject* object);
  virtual void WriteWString(const char16_t* w) { out_->WriteWString(w); }
  virtual void WriteString(const char* s) { out_->WriteString(s); }
  virtual void WriteBytes(const void* p, unsigned n) { out_->WriteBytes(p, n); }

  void WriteString(const std::string& s) { out_->WriteString(s); }
  void WriteWString(const std::u16string& w) { out_->WriteWString(w); }
  RefMgr* GetRefMgr() const { return refMgr_; }

  ObjOutputStream& operator<<(bool v) { out_->WriteChar(v ? 1 : 0); return *this; }
  ObjOutputStream& operator<<(char v) { out_->WriteChar(v); return *this; }
  ObjOutputStream& operator<<(uint8_t v) { out_->WriteUChar(v); return *this; }
  ObjOutputStream& operator<<(int16_t v) { out_->WriteShort(v); return *this; }
  ObjOutputStream& operator<<(uint16_t v) { out_->WriteUShort(v); return *this; }
  ObjOutputStream& operator<<(int32_t v) { out_->WriteLong(v); return *this; }
  ObjOutputStream& operator<<(uint32_t v) { out_->WriteULong(v); return *this; }
  ObjOutputStream& operator<<(int64_t v) { out_->WriteInt64(v); return *this; }
  ObjOutputStream& operator<<(const std::string& s) { out_->WriteString(s); return *this; }

private:
  virtual void Init(std::unique_ptr<OutputStream> out, uint32_t magic,
                    std::unique_ptr<VersionManager> versions, RefMgr* refMgr);

  std::unique_ptr<OutputStream> out_;
  uint32_t magic_ = 0;
  std::unique_ptr<RefMgr> ownedRefMgr_;
  RefMgr* refMgr_ = nullptr;
  std::unique_ptr<VersionManager> versions_;
};

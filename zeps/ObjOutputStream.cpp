// ObjOutputStream: the stream header and object records.
#include "zeps/ObjOutputStream.h"

#include "zeps/Pobject.h"

ObjOutputStream::ObjOutputStream(std::unique_ptr<OutputStream> out, uint32_t magic,
                                 std::unique_ptr<VersionManager> versions, RefMgr* refMgr) {
  Init(std::move(out), magic, std::move(versions), refMgr);
}

ObjOutputStream::~ObjOutputStream() = default;

void ObjOutputStream::Init(std::unique_ptr<OutputStream> out, uint32_t magic, std::unique_ptr<VersionManager> versions,
                           RefMgr* refMgr) {
  out_ = std::move(out);
  raw_ = out_.get();
  magic_ = magic;
  versions_ = versions ? std::move(versions) : std::make_unique<VersionManager>();
  // A manager passed in is reset and borrowed, not owned; without one, the stream makes and owns
  // an IndexRefMgr.
  if (refMgr != nullptr) {
    refMgr->Reset();
    refMgr_ = refMgr;
  } else {
    ownedRefMgr_ = std::make_unique<IndexRefMgr>();
    refMgr_ = ownedRefMgr_.get();
  }
  // The header goes out in the order ObjInputStream's constructor reads it: the magic, then either
  // the 0x7FFE marker followed by the version table or the single default version, then a word
  // with the manager's kind in bits 8 to 15 and its subkind below.
  if (!out_ || !out_->IsOpen()) return;
  out_->WriteULong(magic_);
  if (versions_->WritesTable()) {
    out_->WriteUShort(0x7FFE);
    versions_->Write(out_.get());
  } else {
    out_->WriteUShort(static_cast<uint16_t>(versions_->GetVersion(-1)));
  }
  auto kind = static_cast<int32_t>(static_cast<signed char>(refMgr_->GetKind()));
  auto subKind = static_cast<int32_t>(static_cast<signed char>(refMgr_->GetSubKind()));
  out_->WriteULong(static_cast<uint32_t>((kind << 8) | subKind));
  // Called after the kind word, so the manager's own data follows it.
  refMgr_->BeginWrite(this);
}

// Comments, line breaks and braces reach text output only; binary output gets nothing.
void ObjOutputStream::WriteComment(const char* text) {
  if (out_->IsText()) out_->WriteComment(text);
}

void ObjOutputStream::NewLine() {
  if (out_->IsText()) out_->NewLine();
}

void ObjOutputStream::WriteBrace(bool open) {
  if (out_->IsText()) out_->WriteBrace(open);
}

// VersionManager: the version table written behind the 0x7FFE marker.
#include "zeps/VersionManager.h"

#include "zeps/ByteStreams.h"

VersionManager::VersionManager(int32_t key, int16_t version) {
  entries_.push_back({key, version});
  defaultKey_ = key;
}

void VersionManager::Reset() {
  writeTable_ = true;
  defaultKey_ = -1;
  allCurrent_ = false;
}

int16_t VersionManager::GetVersion(int32_t classId, int32_t) const {
  if (allCurrent_) return kAllCurrentVersion;
  int32_t key = classId == -1 ? defaultKey_ : classId;
  for (const Entry& e : entries_) {
    if (e.classId == key) return e.version;
  }
  return -1;
}

void VersionManager::Write(OutputStream* out) const {
  out->WriteUShort(0);
  out->WriteUChar(allCurrent_ ? 1 : 0);
  out->WriteULong(static_cast<uint32_t>(defaultKey_));
  out->WriteULong(static_cast<uint32_t>(entries_.size()));
  for (const Entry& e : entries_) {
    out->WriteULong(static_cast<uint32_t>(e.classId));
    out->WriteUShort(static_cast<uint16_t>(e.version));
  }
}

void VersionManager::Read(InputStream* in) {
  in->ReadShort();
  allCurrent_ = in->ReadChar() != 0;
  defaultKey_ = in->ReadLong();
  int32_t count = in->ReadLong();
  // Each entry takes at least six bytes (binary) or two words (text): a count the input
  // cannot hold is damage, not a table.
  if (count < 0 || static_cast<std::size_t>(count) > in->Remaining() / 6 + 1) {
    in->Fail("Bad version table: " + std::to_string(count) + " entries");
    return;
  }
  for (int32_t i = 0; i < count && !in->Failed(); ++i) {
    int32_t classId = in->ReadLong();
    int16_t version = in->ReadShort();
    SetVersion(classId, version);
  }
}

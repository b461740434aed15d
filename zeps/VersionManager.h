// VersionManager: the per-stream table of format versions.
#pragma once

#include <cstdint>
#include <vector>

// Keeps a per-stream list of class id and version pairs, with a default key and an all-current
// flag. GetVersion answers kAllCurrentVersion for every class once the flag is set. Otherwise it
// scans the entries for the class id, or for the default key when the id is -1.
class OutputStream;
class InputStream;

class VersionManager {
public:
  struct Entry {
    int32_t classId;
    int16_t version;
  };
  static constexpr int16_t kAllCurrentVersion = 0x7FFF;

  VersionManager() = default;
  VersionManager(int32_t key, int16_t version);
  virtual ~VersionManager() = default;

  virtual void Reset();
  virtual void SuppressTable() { writeTable_ = false; }
  virtual bool WritesTable() const { return writeTable_; }
  virtual void AddEntry(const Entry& entry) { entries_.push_back(entry); }
  // Appends and never replaces: GetVersion returns the first match, so setting a class twice keeps
  // its earlier version.
  virtual void SetVersion(int32_t classId, int16_t version) { entries_.push_back({classId, version}); }
  // classId -1 stands for the default key; -1 comes back when nothing matches.
  virtual int16_t GetVersion(int32_t classId, int32_t unused = 0) const;
  virtual void SetDefaultKey(int32_t key) { defaultKey_ = key; }
  virtual void SetAllCurrent() { allCurrent_ = true; }
  virtual void Write(OutputStream* out) const;
  virtual void Read(InputStream* in);

  int32_t GetDefaultKey() const { return defaultKey_; }
  bool IsAllCurrent() const { return allCurrent_; }
  const std::vector<Entry>& Entries() const { return entries_; }

private:
  bool allCurrent_ = false;
  int32_t defaultKey_ = -1;
  std::vector<Entry> entries_;
  // Set false by SuppressTable; Reset sets it back to true.
  bool writeTable_ = true;
};

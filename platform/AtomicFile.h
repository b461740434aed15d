// The one way the system replaces a file: write a temporary file beside the target, fsync it,
// give it the target's permissions and rename it over the target. A crash or a full disk never
// leaves a half-written file; a failure leaves the old file as it was.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

struct FileWriteResult {
  bool ok = false;
  std::string error;  // when !ok: what failed, with the system's reason (for the user)
  explicit operator bool() const { return ok; }
};

// Why path cannot be a write target: empty when nothing is there or it is a regular file (through
// a symbolic link too); else "'<path>' is not a regular file (a named pipe)" and the like. The
// path is never opened, so a FIFO or a device put in a file's place cannot make anyone wait.
std::string NotARegularFile(const std::string& path);

// Replaces (or creates) path with exactly bytes. The directory must exist. A target that is
// there but is not a regular file is refused (NotARegularFile) and left as it is.
FileWriteResult WriteFileAtomically(const std::string& path, std::string_view bytes);

// Many files replaced as one batch: every file goes to a temporary beside its target, one
// flush covers them all (one per file system), then the targets are replaced and each
// directory is flushed once. Each file is its old or its new content after a crash at any
// point; a failure leaves every target as it was and is reported. A target that is not a
// regular file fails the batch. The targets are replaced in
// the order they were first added, so a backup added before its file is in place first.
class AtomicWriteBatch {
public:
  // Queues path to be replaced (or created) with bytes; a later Add of the same path wins.
  void Add(const std::string& path, std::string bytes);
  std::size_t Size() const { return entries_.size(); }
  // Writes every queued file; the queue is empty afterwards, whatever the outcome.
  FileWriteResult Commit();

  // For tests: called after the flush (index 0) and before each target's replacement (index i);
  // answering false stops the commit there and leaves the disk as a crash at that point would.
  std::function<bool(std::size_t index)> crashPoint;

private:
  struct Entry {
    std::string path;
    std::string bytes;
  };
  std::vector<Entry> entries_;
  std::unordered_map<std::string, std::size_t> index_;
};

// For tests: hook answers an errno for a target whose new content must fail to be written (a
// full disk, say), or 0; an empty hook removes it.
void SetWriteFailureForTests(std::function<int(const std::string& target)> hook);

// Reads the whole file as bytes; false when it cannot be opened or read, or is not a regular
// file (a FIFO or a device is refused without waiting for it).
bool ReadWholeFile(const std::string& path, std::string& bytes);

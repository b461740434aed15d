// The one way the system replaces a file: write a temporary file beside the target, fsync it,
// give it the target's permissions and rename it over the target. A crash or a full disk never
// leaves a half-written file; a failure leaves the old file as it was.
#pragma once

#include <string>
#include <string_view>

struct FileWriteResult {
  bool ok = false;
  std::string error; // when !ok: what failed, with the system's reason (for the user)
  explicit operator bool() const { return ok; }
};

// Replaces (or creates) path with exactly bytes. The directory must exist.
FileWriteResult WriteFileAtomically(const std::string& path, std::string_view bytes);

// Reads the whole file as bytes; false when it cannot be opened or read.
bool ReadWholeFile(const std::string& path, std::string& bytes);

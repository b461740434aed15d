// The program's own directory, the temporary directory, unique temporary names, file times and
// the writeable check.
#pragma once

#include <cstdint>
#include <string>

// The directory of the running program (from /proc/self/exe), without a trailing slash.
std::string GetProgramDirectory();

// $TMP, else $TEMP, else $TMPDIR, else /tmp (the first that is set and not empty).
std::string GetTempDirectory();

// The per-user private directory: $XDG_RUNTIME_DIR/tessary, else <temp directory>/tessary-<uid>;
// made with mode 0700 when missing. Empty (and why in *error) when it cannot be made or is not a
// directory owned by this user that only the user can enter.
std::string GetPrivateUserDirectory(std::string* error = nullptr);

// Creates a new empty file named prefix + a unique hex number + ".tmp" in dir (the temporary
// directory when empty) and answers its path; empty when none could be made.
std::string MakeUniqueTempFile(const std::string& prefix, const std::string& dir = "");

// Modification time in nanoseconds since 1970; false when the file cannot be examined.
bool GetFileModificationTime(const std::string& path, int64_t& nanoseconds);
bool SetFileModificationTime(const std::string& path, int64_t nanoseconds);

// True when the file may be written (access W_OK).
bool IsWriteable(const std::string& path);

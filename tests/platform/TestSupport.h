// Test helpers: a private temporary directory, an environment variable set for one test, and
// a file made read-only even for root (the immutable attribute).
#pragma once

#include <sys/stat.h>
#include <unistd.h>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/AtomicFile.h"
#include "platform/Process.h"

class TempDir {
public:
  TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "tessary-test-XXXXXX").string();
    path_ = ::mkdtemp(pattern.data());
  }
  ~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::string& Path() const { return path_; }
  std::string File(const std::string& name) const { return path_ + "/" + name; }

private:
  std::string path_;
};

class ScopedEnv {
public:
  ScopedEnv(const char* name, const std::optional<std::string>& value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value)
      ::setenv(name, value->c_str(), 1);
    else
      ::unsetenv(name);
  }
  ~ScopedEnv() {
    if (old_)
      ::setenv(name_.c_str(), old_->c_str(), 1);
    else
      ::unsetenv(name_.c_str());
  }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
  std::string name_;
  std::optional<std::string> old_;
};

// Makes a file or directory unwritable for this process; Ok() is false where that cannot be done.
class ReadOnlyGuard {
public:
  explicit ReadOnlyGuard(std::string path) : path_(std::move(path)) {
    if (::geteuid() == 0) {
      ok_ = RunProgramAndWait({"chattr", "+i", path_}) == 0;
      immutable_ = ok_;
    } else {
      ok_ = ::chmod(path_.c_str(), 0555) == 0;
    }
  }
  ~ReadOnlyGuard() { Release(); }
  void Release() {
    if (immutable_)
      RunProgramAndWait({"chattr", "-i", path_});
    else if (ok_)
      ::chmod(path_.c_str(), 0755);
    ok_ = immutable_ = false;
  }
  bool Ok() const { return ok_; }

private:
  std::string path_;
  bool ok_ = false;
  bool immutable_ = false;
};

inline std::string ReadFile(const std::string& path) {
  std::string bytes;
  ReadWholeFile(path, bytes);
  return bytes;
}

inline int CountEntries(const std::string& dir) {
  int n = 0;
  for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir)) ++n;
  return n;
}

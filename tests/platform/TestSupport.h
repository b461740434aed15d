// Test helpers: a private temporary directory, an environment variable set for one test, and
// a file made read-only even for root (the immutable attribute).
#pragma once

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/AtomicFile.h"
#include "platform/Process.h"
#include "support/TestTime.h"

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

// A named pipe (FIFO) at path, where a file is expected; false when it cannot be made.
inline bool MakeFifo(const std::string& path) { return ::mkfifo(path.c_str(), 0644) == 0; }

inline bool IsFifo(const std::string& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0 && S_ISFIFO(st.st_mode);
}

// Runs call on a thread of its own; false when it had not returned after the deadline. A call
// still waiting in an open of one of the FIFOs is then let go (a writer comes and goes), so that
// a failing test ends all the same.
inline bool ReturnsPromptly(const std::vector<std::string>& fifos, const std::function<void()>& call,
                            std::chrono::milliseconds deadline = std::chrono::seconds(5)) {
  std::atomic<bool> done{false};
  std::thread worker([&] {
    call();
    done = true;
  });
  const auto end = std::chrono::steady_clock::now() + test_time::Scaled(deadline);
  while (!done && std::chrono::steady_clock::now() < end) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  const bool prompt = done;
  while (!done) {
    for (const std::string& fifo : fifos) {
      int fd = ::open(fifo.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
      if (fd >= 0) ::close(fd);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  worker.join();
  return prompt;
}

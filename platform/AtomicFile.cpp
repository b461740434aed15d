// Atomic replacement of a file through a temporary file in the same directory.
#include "platform/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <random>

namespace {

std::string Reason(const char* what, const std::string& path, int err) {
  return std::string(what) + " '" + path + "': " + std::strerror(err);
}

std::string DirectoryOf(const std::string& path) {
  auto slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

// A name beside the target that no other writer picks: O_EXCL decides, the random part only
// keeps collisions rare.
int CreateUniqueBeside(const std::string& path, std::string& tmpPath) {
  static thread_local std::mt19937_64 gen(std::random_device{}() ^ (static_cast<uint64_t>(getpid()) << 32));
  for (int attempt = 0; attempt < 100; ++attempt) {
    char suffix[32];
    std::snprintf(suffix, sizeof suffix, ".%012llx.tmp", static_cast<unsigned long long>(gen() & 0xFFFFFFFFFFFFull));
    tmpPath = path + suffix;
    int fd = ::open(tmpPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  errno = EEXIST;
  return -1;
}

// A link stays a link: the file it points to is the one replaced.
std::string ResolveTarget(const std::string& pathIn) {
  struct stat lst;
  if (::lstat(pathIn.c_str(), &lst) == 0 && S_ISLNK(lst.st_mode)) {
    if (char* real = ::realpath(pathIn.c_str(), nullptr)) {
      std::string path = real;
      std::free(real);
      return path;
    }
  }
  return pathIn;
}

std::function<int(const std::string&)>& WriteFailureHook() {
  static std::function<int(const std::string&)> hook;
  return hook;
}

// Every byte into fd, the temporary of target; false with errno set when a write failed.
bool WriteAll(int fd, const std::string& target, std::string_view bytes) {
  if (const auto& hook = WriteFailureHook())
    if (const int err = hook(target); err != 0) {
      errno = err;
      return false;
    }
  const char* p = bytes.data();
  std::size_t left = bytes.size();
  while (left > 0) {
    ssize_t n = ::write(fd, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    p += n;
    left -= static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace

std::string NotARegularFile(const std::string& path) {
  struct stat st;
  // stat follows a link to what is written in the end; it never opens the file.
  if (path.empty() || ::stat(path.c_str(), &st) != 0 || S_ISREG(st.st_mode)) return std::string();
  const char* kind = S_ISFIFO(st.st_mode)  ? "a named pipe (FIFO)"
                     : S_ISDIR(st.st_mode) ? "a directory"
                     : S_ISCHR(st.st_mode) ? "a character device"
                     : S_ISBLK(st.st_mode) ? "a block device"
                     : S_ISSOCK(st.st_mode) ? "a socket"
                                            : "a special file";
  return "'" + path + "' is not a regular file (" + kind + ")";
}

void SetWriteFailureForTests(std::function<int(const std::string& target)> hook) {
  WriteFailureHook() = std::move(hook);
}

void AtomicWriteBatch::Add(const std::string& path, std::string bytes) {
  auto [it, added] = index_.try_emplace(path, entries_.size());
  if (!added) {
    entries_[it->second].bytes = std::move(bytes);
    return;
  }
  entries_.push_back(Entry{path, std::move(bytes)});
}

FileWriteResult AtomicWriteBatch::Commit() {
  std::vector<Entry> entries;
  entries.swap(entries_);
  index_.clear();
  FileWriteResult result;
  struct Staged {
    std::string path;      // the target
    std::string tmpPath;   // the new content, beside it
    std::string keepPath;  // a second link to the old content while the targets are replaced
    int fd = -1;
  };
  std::vector<Staged> staged;
  staged.reserve(entries.size());
  auto cleanUp = [&staged]() {
    for (Staged& s : staged) {
      if (s.fd >= 0) ::close(s.fd);
      s.fd = -1;
      if (!s.tmpPath.empty()) ::unlink(s.tmpPath.c_str());
      if (!s.keepPath.empty()) ::unlink(s.keepPath.c_str());
    }
  };
  auto fail = [&](const char* what, const std::string& path, int err) {
    cleanUp();
    result.error = Reason(what, path, err);
    return result;
  };

  // 1. Every new content into its temporary, with the old file's permissions.
  for (const Entry& e : entries) {
    if (e.path.empty()) return fail("Cannot write a file without a name", "", EINVAL);
    Staged s;
    s.path = ResolveTarget(e.path);
    if (std::string why = NotARegularFile(s.path); !why.empty()) {
      cleanUp();
      result.error = why;
      return result;
    }
    s.fd = CreateUniqueBeside(s.path, s.tmpPath);
    if (s.fd < 0) {
      int err = errno;
      s.tmpPath.clear();
      return fail("Cannot create a temporary file beside", s.path, err);
    }
    staged.push_back(s);
    Staged& t = staged.back();
    if (!WriteAll(t.fd, t.path, e.bytes)) return fail("Cannot write", t.path, errno);
    struct stat st;
    if (::stat(t.path.c_str(), &st) == 0 && ::fchmod(t.fd, st.st_mode & 07777) != 0)
      return fail("Cannot set the permissions of", t.path, errno);
  }

  // 2. One flush for the batch: a syncfs for each file system the temporaries are on.
  std::vector<dev_t> flushed;
  for (const Staged& s : staged) {
    struct stat st;
    if (::fstat(s.fd, &st) != 0) return fail("Cannot flush", s.path, errno);
    bool seen = false;
    for (dev_t d : flushed) seen = seen || d == st.st_dev;
    if (seen) continue;
    if (::syncfs(s.fd) != 0) return fail("Cannot flush", s.path, errno);
    flushed.push_back(st.st_dev);
  }
  for (Staged& s : staged) {
    int closeResult = ::close(s.fd);
    s.fd = -1;
    if (closeResult != 0) return fail("Cannot close", s.path, errno);
  }

  // 3. A second name for every old file, so that a failed replacement can be undone.
  for (Staged& s : staged) {
    struct stat st;
    if (::lstat(s.path.c_str(), &st) != 0) continue;  // a new file: nothing to keep
    s.keepPath = s.tmpPath + ".old";
    if (::link(s.path.c_str(), s.keepPath.c_str()) != 0) {
      int err = errno;
      s.keepPath.clear();
      return fail("Cannot keep the old content of", s.path, err);
    }
  }

  // 4. The replacements; on a failure the ones made are undone.
  for (std::size_t i = 0; i < staged.size(); ++i) {
    if (crashPoint && !crashPoint(i)) {
      result.error = "Stopped before replacing '" + staged[i].path + "'";
      return result;  // as a crash would: nothing undone, nothing cleaned up
    }
    if (::rename(staged[i].tmpPath.c_str(), staged[i].path.c_str()) == 0) {
      staged[i].tmpPath.clear();
      continue;
    }
    int err = errno;
    for (std::size_t k = 0; k < i; ++k) {
      Staged& done = staged[k];
      if (!done.keepPath.empty()) {
        if (::rename(done.keepPath.c_str(), done.path.c_str()) == 0) done.keepPath.clear();
      } else {
        ::unlink(done.path.c_str());
      }
    }
    return fail("Cannot replace", staged[i].path, err);
  }

  // 5. Each directory flushed once, so that the renames are durable; then the old names go.
  std::vector<std::string> directories;
  for (const Staged& s : staged) {
    std::string dir = DirectoryOf(s.path);
    bool seen = false;
    for (const std::string& d : directories) seen = seen || d == dir;
    if (!seen) directories.push_back(dir);
  }
  for (const std::string& dir : directories) {
    int dirFd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
      ::fsync(dirFd);
      ::close(dirFd);
    }
  }
  for (Staged& s : staged) {
    if (!s.keepPath.empty()) ::unlink(s.keepPath.c_str());
    s.keepPath.clear();
  }
  result.ok = true;
  return result;
}

FileWriteResult WriteFileAtomically(const std::string& pathIn, std::string_view bytes) {
  FileWriteResult result;
  if (pathIn.empty()) {
    result.error = "Cannot write a file without a name";
    return result;
  }
  const std::string path = ResolveTarget(pathIn);
  if (std::string why = NotARegularFile(path); !why.empty()) {
    result.error = why;
    return result;
  }
  std::string tmpPath;
  int fd = CreateUniqueBeside(path, tmpPath);
  if (fd < 0) {
    result.error = Reason("Cannot create a temporary file beside", path, errno);
    return result;
  }
  auto fail = [&](const char* what, int err) {
    if (fd >= 0) ::close(fd);
    ::unlink(tmpPath.c_str());
    result.error = Reason(what, path, err);
    return result;
  };
  if (!WriteAll(fd, path, bytes)) return fail("Cannot write", errno);
  // The old file's permissions travel to the new one; a new file gets the umask's.
  struct stat st;
  if (::stat(path.c_str(), &st) == 0) {
    if (::fchmod(fd, st.st_mode & 07777) != 0) return fail("Cannot set the permissions of", errno);
  }
  if (::fsync(fd) != 0) return fail("Cannot flush", errno);
  int closeResult = ::close(fd);
  fd = -1;
  if (closeResult != 0) return fail("Cannot close", errno);
  if (::rename(tmpPath.c_str(), path.c_str()) != 0) return fail("Cannot replace", errno);
  // Make the rename itself durable.
  int dirFd = ::open(DirectoryOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirFd >= 0) {
    ::fsync(dirFd);
    ::close(dirFd);
  }
  result.ok = true;
  return result;
}

bool ReadWholeFile(const std::string& path, std::string& bytes) {
  // Straight into a string of the file's size: no stream buffers, no copy of a growing block.
  // Opened without blocking: a FIFO or a device put in a file's place must not hang the reader;
  // anything but a regular file is refused.
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) return false;
  struct stat st;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return false;
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  std::string got;
  got.resize(st.st_size > 0 ? static_cast<std::size_t>(st.st_size) : 0);
  std::size_t have = 0;
  for (;;) {
    // A file that grew since the stat is read to its end all the same.
    if (have == got.size()) got.resize(std::max<std::size_t>(got.size() * 2, 4096));
    ssize_t n = ::read(fd, got.data() + have, got.size() - have);
    if (n < 0) {
      if (errno == EINTR) continue;
      ::close(fd);
      return false;
    }
    if (n == 0) break;
    have += static_cast<std::size_t>(n);
  }
  ::close(fd);
  got.resize(have);
  bytes = std::move(got);
  return true;
}

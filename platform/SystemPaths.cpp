// Paths and file facts of the running system.
#include "platform/SystemPaths.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <random>

std::string GetProgramDirectory() {
  char buf[PATH_MAX];
  // One byte is kept free because readlink does not terminate. A failed read answers the current
  // directory.
  ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n <= 0) return ".";
  std::string path(buf, static_cast<std::size_t>(n));
  auto slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  // A program in the root directory, such as /prog, gives "/" rather than an empty string.
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

std::string GetTempDirectory() {
  for (const char* name : {"TMP", "TEMP", "TMPDIR"}) {
    if (const char* v = std::getenv(name); v && *v) {
      // Trailing slashes are dropped, but a lone "/" stays, so "/tmp//" gives "/tmp".
      std::string dir(v);
      while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
      return dir;
    }
  }
  return "/tmp";
}

std::string GetPrivateUserDirectory(std::string* error) {
  std::string dir;
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  // Only an absolute XDG_RUNTIME_DIR is used; a relative one falls back to the temporary
  // directory.
  if (runtime && *runtime == '/')
    dir = std::string(runtime) + "/tessary";
  else
    dir = GetTempDirectory() + "/tessary-" + std::to_string(::geteuid());
  auto fail = [&](const std::string& why) {
    if (error) *error = why + ": " + dir;
    return std::string();
  };
  // EEXIST is accepted here; the checks below decide whether an existing entry may be used.
  if (::mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST)
    return fail(std::string("Cannot make the private directory (") + std::strerror(errno) + ")");
  // Another user may have made the name first in a shared temporary directory: never use it.
  struct stat st {};
  // lstat, not stat, so a symbolic link is refused instead of followed to a directory elsewhere.
  if (::lstat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return fail("The private directory is not a directory");
  if (st.st_uid != ::geteuid()) return fail("The private directory belongs to another user");
  // Permissions wider than 0700 are narrowed rather than refused; only a failed chmod fails.
  if ((st.st_mode & 077) != 0 && ::chmod(dir.c_str(), 0700) != 0)
    return fail("The private directory is open to other users");
  return dir;
}

std::string MakeUniqueTempFile(const std::string& prefix, const std::string& dir) {
  std::string base = dir.empty() ? GetTempDirectory() : dir;
  // One generator per thread, seeded once, with the process id mixed into the seed.
  static thread_local std::mt19937 gen(std::random_device{}() ^ static_cast<unsigned>(getpid()));
  for (int attempt = 0; attempt < 1000; ++attempt) {
    char number[16];
    std::snprintf(number, sizeof number, "%08X", static_cast<unsigned>(gen()));
    std::string path = base + "/" + prefix + number + ".tmp";
    // O_EXCL fails on a name that already exists, so a taken name is retried with a new number
    // instead of reused. Any other error ends the search at once.
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd >= 0) {
      ::close(fd);
      return path;
    }
    if (errno != EEXIST) return std::string();
  }
  return std::string();
}

bool GetFileModificationTime(const std::string& path, int64_t& nanoseconds) {
  struct stat st;
  if (::stat(path.c_str(), &st) != 0) return false;
  // For example, 2 seconds and 5 nanoseconds give 2000000005.
  nanoseconds = static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
  return true;
}

bool SetFileModificationTime(const std::string& path, int64_t nanoseconds) {
  timespec times[2];
  times[0].tv_sec = 0;
  // UTIME_OMIT leaves the access time unchanged, so only the modification time is set.
  times[0].tv_nsec = UTIME_OMIT;
  times[1].tv_sec = static_cast<time_t>(nanoseconds / 1000000000);
  times[1].tv_nsec = static_cast<long>(nanoseconds % 1000000000);
  return ::utimensat(AT_FDCWD, path.c_str(), times, 0) == 0;
}

bool IsWriteable(const std::string& path) { return ::access(path.c_str(), W_OK) == 0; }

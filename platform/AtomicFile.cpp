// Atomic replacement of a file through a temporary file in the same directory.
#include "platform/AtomicFile.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <random>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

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
  static thread_local std::mt19937_64 gen(std::random_device{}() ^
                                          (static_cast<uint64_t>(getpid()) << 32));
  for (int attempt = 0; attempt < 100; ++attempt) {
    char suffix[32];
    std::snprintf(suffix, sizeof suffix, ".%012llx.tmp",
                  static_cast<unsigned long long>(gen() & 0xFFFFFFFFFFFFull));
    tmpPath = path + suffix;
    int fd = ::open(tmpPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  errno = EEXIST;
  return -1;
}

} // namespace

FileWriteResult WriteFileAtomically(const std::string& pathIn, std::string_view bytes) {
  FileWriteResult result;
  if (pathIn.empty()) {
    result.error = "Cannot write a file without a name";
    return result;
  }
  // A link stays a link: the file it points to is the one replaced.
  std::string path = pathIn;
  struct stat lst;
  if (::lstat(pathIn.c_str(), &lst) == 0 && S_ISLNK(lst.st_mode)) {
    if (char* real = ::realpath(pathIn.c_str(), nullptr)) {
      path = real;
      std::free(real);
    }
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
  const char* p = bytes.data();
  std::size_t left = bytes.size();
  while (left > 0) {
    ssize_t n = ::write(fd, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      return fail("Cannot write", errno);
    }
    p += n;
    left -= static_cast<std::size_t>(n);
  }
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
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  struct stat st;
  if (::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return false;
  std::ostringstream ss;
  ss << in.rdbuf();
  if (in.bad()) return false;
  bytes = ss.str();
  return true;
}

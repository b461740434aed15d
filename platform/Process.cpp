// Program start without a shell: a detached start by double fork, so that no child is left
// for the caller to reap, with the exec failure passed back through a close-on-exec pipe.
#include "platform/Process.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cerrno>
#include <cstdlib>

extern char** environ;

namespace {

bool FoundInPath(const std::string& program) {
  if (program.find('/') != std::string::npos) return ::access(program.c_str(), X_OK) == 0;
  const char* path = std::getenv("PATH");
  std::string dirs = path ? path : "/usr/bin:/bin";
  std::size_t pos = 0;
  while (pos <= dirs.size()) {
    std::size_t end = dirs.find(':', pos);
    if (end == std::string::npos) end = dirs.size();
    std::string dir = dirs.substr(pos, end - pos);
    if (dir.empty()) dir = ".";
    if (::access((dir + "/" + program).c_str(), X_OK) == 0) return true;
    pos = end + 1;
  }
  return false;
}

std::vector<char*> MakeArgv(std::vector<std::string>& args) {
  std::vector<char*> out;
  for (std::string& a : args) out.push_back(a.data());
  out.push_back(nullptr);
  return out;
}

bool LooksLikeUrl(const std::string& s) {
  auto colon = s.find(':');
  if (colon == std::string::npos || colon < 2) return false;  // "C:" is a drive, not a scheme
  for (std::size_t i = 0; i < colon; ++i) {
    char c = s[i];
    bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
              (i > 0 && ((c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.'));
    if (!ok) return false;
  }
  return true;
}

}  // namespace

int ShellCodeFromErrno(int err) {
  switch (err) {
    case ENOENT:
      return kShellFileNotFound;
    case ENOTDIR:
      return kShellPathNotFound;
    case EACCES:
    case EPERM:
      return kShellAccessDenied;
    case ENOMEM:
      return kShellOutOfMemory;
    case ENOEXEC:
    case ELIBBAD:
      return kShellBadFormat;
    case ETXTBSY:
      return kShellSharingViolation;
    default:
      return kShellOutOfResources;
  }
}

int StartProgram(const std::vector<std::string>& argvIn, const StartOptions& options) {
  if (argvIn.empty() || argvIn.front().empty()) return kShellFileNotFound;
  std::vector<std::string> args;
  if (options.newConsole) {
    for (const char* terminal : {"x-terminal-emulator", "xterm"}) {
      if (FoundInPath(terminal)) {
        args = {terminal, "-e"};
        break;
      }
    }
  }
  args.insert(args.end(), argvIn.begin(), argvIn.end());
  std::vector<char*> argv = MakeArgv(args);
  const char* dir = options.workingDirectory.empty() ? nullptr : options.workingDirectory.c_str();

  int errPipe[2];
  if (::pipe2(errPipe, O_CLOEXEC) != 0) return ShellCodeFromErrno(errno);
  pid_t child = ::fork();
  if (child < 0) {
    int err = errno;
    ::close(errPipe[0]);
    ::close(errPipe[1]);
    return ShellCodeFromErrno(err);
  }
  if (child == 0) {
    ::close(errPipe[0]);
    ::setsid();
    pid_t grandchild = ::fork();
    if (grandchild != 0) ::_exit(grandchild < 0 ? 1 : 0);
    int err = 0;
    if (dir && ::chdir(dir) != 0) {
      err = errno;
    } else {
      ::execvp(argv[0], argv.data());
      err = errno;
    }
    ssize_t ignored = ::write(errPipe[1], &err, sizeof err);
    (void)ignored;
    ::_exit(127);
  }
  ::close(errPipe[1]);
  int status = 0;
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {}
  int err = 0;
  ssize_t n;
  while ((n = ::read(errPipe[0], &err, sizeof err)) < 0 && errno == EINTR) {}
  ::close(errPipe[0]);
  if (n == static_cast<ssize_t>(sizeof err)) return ShellCodeFromErrno(err);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return kShellOutOfResources;
  return kShellOk;
}

int RunProgramAndWait(const std::vector<std::string>& argvIn) {
  if (argvIn.empty()) return -1;
  std::vector<std::string> args = argvIn;
  std::vector<char*> argv = MakeArgv(args);
  pid_t pid;
  if (::posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return -1;
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return -1;
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

int OpenWithDesktop(const std::string& pathOrUrl) {
  if (pathOrUrl.empty()) return kShellFileNotFound;
  std::string target = pathOrUrl;
  if (!LooksLikeUrl(target)) {
    struct stat st;
    if (::stat(target.c_str(), &st) != 0) {
      auto slash = target.rfind('/');
      std::string dir = slash == std::string::npos ? "." : target.substr(0, slash == 0 ? 1 : slash);
      return (::stat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) ? kShellFileNotFound : kShellPathNotFound;
    }
    // A name that starts with '-' must not read as an option of the opener.
    if (target.front() == '-') target.insert(0, "./");
  }
  if (!FoundInPath("xdg-open")) return kShellNoAssociation;
  return StartProgram(DesktopOpenCommand(target));
}

std::vector<std::string> DesktopOpenCommand(const std::string& target) { return {"xdg-open", target}; }

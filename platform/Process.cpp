// Program start without a shell: a detached start by double fork, so that no child is left
// for the caller to reap, with the exec failure passed back through a close-on-exec pipe. A
// watched start keeps the first child as the program's waiter, which passes the program's end
// back through a second pipe that the event loop watches.
#include "platform/Process.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <memory>

#include <wx/evtloop.h>
#include <wx/evtloopsrc.h>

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

// The words to run: argv, inside a terminal emulator when a new console is asked for and one exists.
std::vector<std::string> CommandWords(const std::vector<std::string>& argvIn, const StartOptions& options) {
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
  return args;
}

// In a child: into the working directory and on to the program; on failure the errno goes into
// the pipe and the child ends.
[[noreturn]] void ExecOrReport(const char* dir, std::vector<char*>& argv, int errFd) {
  int err = 0;
  if (dir && ::chdir(dir) != 0) {
    err = errno;
  } else {
    ::execvp(argv[0], argv.data());
    err = errno;
  }
  ssize_t ignored = ::write(errFd, &err, sizeof err);
  (void)ignored;
  ::_exit(127);
}

// In a child that does not exec: closes every descriptor but the standard three and keep.
void KeepOnlyStdioAnd(int keep) {
  const auto k = static_cast<unsigned>(keep);
  if ((k == 3 || ::close_range(3, k - 1, 0) == 0) && ::close_range(k + 1, ~0U, 0) == 0) return;
  struct rlimit limit {};
  int last = 1024;
  if (::getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY)
    last = static_cast<int>(std::min<rlim_t>(limit.rlim_cur, 1 << 16));
  for (int fd = 3; fd < last; ++fd)
    if (fd != keep) ::close(fd);
}

// Reads one int from a pipe; answers whether a whole one came.
bool ReadInt(int fd, int& value) {
  ssize_t n;
  while ((n = ::read(fd, &value, sizeof value)) < 0 && errno == EINTR) {}
  return n == static_cast<ssize_t>(sizeof value);
}

int WaitFor(pid_t pid) {
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return 0;
  }
  return status;
}

// A wait status as ProgramEndHandler gives it.
int EndStatus(int waitStatus) {
  if (WIFEXITED(waitStatus)) return WEXITSTATUS(waitStatus);
  if (WIFSIGNALED(waitStatus)) return 128 + WTERMSIG(waitStatus);
  return 255;
}

// A watched program: the read end of its waiter's status pipe, watched from the event loop.
class ProgramWatch : public wxEventLoopSourceHandler {
public:
  ProgramWatch(int fd, ProgramEndHandler ended) : fd_(fd), ended_(std::move(ended)) {}
  ~ProgramWatch() override { Close(); }
  ProgramWatch(const ProgramWatch&) = delete;
  ProgramWatch& operator=(const ProgramWatch&) = delete;

  bool Watch() {
    source_.reset(wxEventLoopBase::AddSourceForFD(fd_, this, wxEVENT_SOURCE_INPUT | wxEVENT_SOURCE_EXCEPTION));
    return source_ != nullptr;
  }
  void SetWaiter(pid_t waiter) { waiter_ = waiter; }
  void OnReadWaiting() override { Finish(); }
  void OnWriteWaiting() override {}
  void OnExceptionWaiting() override { Finish(); }
  void Close() {
    source_.reset();
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }

private:
  void Finish();

  int fd_;
  pid_t waiter_ = -1;
  ProgramEndHandler ended_;
  std::unique_ptr<wxEventLoopSource> source_;
};

// The watches of programs still running, and of those that ended. An ended watch is freed only
// at a later start outside every end handler: the event loop may still call it once more for
// the wake that ended it. Never destroyed, as a watched program may outlive the caller's main.
struct WatchList {
  std::vector<std::unique_ptr<ProgramWatch>> running;
  std::vector<std::unique_ptr<ProgramWatch>> ended;
  int handlersRunning = 0;
};

WatchList& Watches() {
  static auto* list = new WatchList;
  return *list;
}

void ProgramWatch::Finish() {
  if (fd_ < 0) return;
  int waitStatus = 0;
  ssize_t n;
  while ((n = ::read(fd_, &waitStatus, sizeof waitStatus)) < 0 && errno == EINTR) {}
  // A wake without word: the program still runs.
  if (n < 0 && errno == EAGAIN) return;
  const bool told = n == static_cast<ssize_t>(sizeof waitStatus);
  Close();
  // The waiter ends right after passing the status on.
  const int waiterStatus = WaitFor(waiter_);
  const int status = EndStatus(told ? waitStatus : waiterStatus);
  WatchList& list = Watches();
  auto self = std::find_if(list.running.begin(), list.running.end(), [this](const auto& w) { return w.get() == this; });
  if (self != list.running.end()) {
    list.ended.push_back(std::move(*self));
    list.running.erase(self);
  }
  ProgramEndHandler ended = std::move(ended_);
  ++list.handlersRunning;
  if (ended) ended(status);
  --list.handlersRunning;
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
  std::vector<std::string> args = CommandWords(argvIn, options);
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
    ExecOrReport(dir, argv, errPipe[1]);
  }
  ::close(errPipe[1]);
  const int status = WaitFor(child);
  int err = 0;
  const bool failed = ReadInt(errPipe[0], err);
  ::close(errPipe[0]);
  if (failed) return ShellCodeFromErrno(err);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return kShellOutOfResources;
  return kShellOk;
}

int StartProgramWatched(const std::vector<std::string>& argvIn, ProgramEndHandler ended, const StartOptions& options) {
  if (!ended) return StartProgram(argvIn, options);
  if (argvIn.empty() || argvIn.front().empty()) return kShellFileNotFound;
  WatchList& list = Watches();
  if (list.handlersRunning == 0) list.ended.clear();

  int statusPipe[2];
  if (::pipe2(statusPipe, O_CLOEXEC) != 0) return ShellCodeFromErrno(errno);
  // The event loop reads it only when woken, and never waits on it.
  ::fcntl(statusPipe[0], F_SETFL, ::fcntl(statusPipe[0], F_GETFL) | O_NONBLOCK);
  auto watch = std::make_unique<ProgramWatch>(statusPipe[0], std::move(ended));
  if (!watch->Watch()) {
    // Nothing can watch it: the program runs unwatched.
    ::close(statusPipe[1]);
    return StartProgram(argvIn, options);
  }
  std::vector<std::string> args = CommandWords(argvIn, options);
  std::vector<char*> argv = MakeArgv(args);
  const char* dir = options.workingDirectory.empty() ? nullptr : options.workingDirectory.c_str();
  int errPipe[2];
  if (::pipe2(errPipe, O_CLOEXEC) != 0) {
    ::close(statusPipe[1]);
    return ShellCodeFromErrno(errno);
  }
  pid_t waiter = ::fork();
  if (waiter < 0) {
    int err = errno;
    ::close(errPipe[0]);
    ::close(errPipe[1]);
    ::close(statusPipe[1]);
    return ShellCodeFromErrno(err);
  }
  if (waiter == 0) {
    // The waiter: starts the program, waits for it and passes its wait status on.
    ::close(errPipe[0]);
    ::close(statusPipe[0]);
    ::setsid();
    pid_t program = ::fork();
    if (program == 0) ExecOrReport(dir, argv, errPipe[1]);
    int status = 0;
    if (program < 0) {
      int err = errno;
      ssize_t ignored = ::write(errPipe[1], &err, sizeof err);
      (void)ignored;
    }
    // The caller waits on this pipe only until the program runs, not until it ends. Nothing
    // else of the caller's stays open here while the program runs: a descriptor holding a lock
    // or a socket would outlive the caller.
    ::close(errPipe[1]);
    KeepOnlyStdioAnd(statusPipe[1]);
    if (program > 0) status = WaitFor(program);
    ssize_t ignored = ::write(statusPipe[1], &status, sizeof status);
    (void)ignored;
    ::_exit(0);
  }
  ::close(errPipe[1]);
  ::close(statusPipe[1]);
  int err = 0;
  const bool failed = ReadInt(errPipe[0], err);
  ::close(errPipe[0]);
  watch->SetWaiter(waiter);
  if (failed) {
    // It never ran: nothing ends later.
    watch->Close();
    WaitFor(waiter);
    return ShellCodeFromErrno(err);
  }
  list.running.push_back(std::move(watch));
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

int OpenWithDesktop(const std::string& pathOrUrl, ProgramEndHandler failed) {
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
  if (!failed) return StartProgram(DesktopOpenCommand(target));
  return StartProgramWatched(DesktopOpenCommand(target), [failed = std::move(failed)](int status) {
    if (status != 0) failed(status);
  });
}

std::string DesktopOpenFailureReason(int status) {
  // The exit statuses xdg-open documents.
  std::string why;
  switch (status) {
    case 1:
      why = "The desktop's opener did not understand its command line";
      break;
    case 2:
      why = "The desktop's opener did not find the document";
      break;
    case 3:
      why = "The desktop has no program that opens this document";
      break;
    case 4:
      why = "The program the desktop chose for this document failed";
      break;
    default:
      why = "The desktop's opener failed";
      break;
  }
  if (status > 128) return why + " (xdg-open was ended by signal " + std::to_string(status - 128) + ").";
  return why + " (xdg-open ended with exit status " + std::to_string(status) + ").";
}

std::vector<std::string> DesktopOpenCommand(const std::string& target) { return {"xdg-open", target}; }

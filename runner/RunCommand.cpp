// RunCommand: runs the joined command through the shell, shows captured output, waits for Enter.
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "Runner.h"

extern char** environ;

namespace {

constexpr int kFailed = -1;

// Starts argv[0] (searched on the PATH) and waits for it. Answers the wait status, or -1 with
// errno set when the program could not be started.
int SpawnAndWait(const std::vector<std::string>& args) {
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t pid = 0;
  int rc = posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ);
  if (rc != 0) {
    errno = rc;
    return -1;
  }
  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return -1;
  }
  return status;
}

// The command's own exit status in the form a shell would report it.
int ExitStatusOf(int waitStatus) {
  if (WIFEXITED(waitStatus)) return WEXITSTATUS(waitStatus);
  if (WIFSIGNALED(waitStatus)) return 128 + WTERMSIG(waitStatus);
  return kFailed;
}

// Waits for the user to press Enter: reads one line (or up to end of input).
void WaitForEnter() {
  std::fflush(stdout);
  int c;
  do {
    c = std::getchar();
  } while (c != '\n' && c != EOF);
}

// A console stand-in for a message box: the caption and text, then the Enter wait unless the
// closing prompt follows anyway.
void ShowBox(const char* caption, const char* text, bool promptFollows) {
  std::printf("\n%s: %s\n", caption, text);
  if (!promptFollows) {
    std::fputs("[Press Enter to continue]", stdout);
    WaitForEnter();
  }
}

const char* ShellFailureText(int error) {
  switch (error) {
    case ENOENT:
      return "Path or file function not found";
    case ENOMEM:
      return "Not enough memory";
    case ENOEXEC:
      return "Exec format error";
    default:
      return "There were errors";
  }
}

// The viewer for the output file: the desktop's, unless TOLVEX_VIEWER names another program.
std::string ViewerProgram() {
  const char* viewer = std::getenv("TOLVEX_VIEWER");
  return (viewer != nullptr && *viewer != '\0') ? viewer : "xdg-open";
}

std::string ShellProgram() {
  const char* shell = std::getenv("TOLVEX_SHELL");
  return (shell != nullptr && *shell != '\0') ? shell : "/bin/sh";
}

void ShowOutputFile() {
  std::string path = kCommandOutputFile;
  if (char* cwd = getcwd(nullptr, 0)) {
    // A viewer that hands the file to a desktop service needs a full path.
    path = std::string(cwd) + "/" + path;
    std::free(cwd);
  }
  std::string viewer = ViewerProgram();
  std::fflush(stdout);
  if (SpawnAndWait({viewer, path}) == -1) {
    std::fprintf(stderr, "Could not start %s to show %s: %s\n", viewer.c_str(), path.c_str(), std::strerror(errno));
  }
}

}  // namespace

int RunCommand(const std::string& command, bool outputToFile, bool promptBeforeClosing) {
  std::printf("Executing command     : %s\n", command.c_str());

  std::string run = command;
  if (outputToFile) {
    if (run.compare(0, 5, "javac") == 0) {
      // javac writes its diagnostics to the file itself.
      run += "-Xstdout ";
      run += kCommandOutputFile;
    } else {
      // Error output too, so that compiler errors reach the file.
      run += " > ";
      run += kCommandOutputFile;
      run += " 2>&1";
    }
  }
  std::fflush(stdout);
  std::fprintf(stderr, "%s: %s\n", "Command", run.c_str());

  int status = SpawnAndWait({ShellProgram(), "-c", run});
  if (status == -1) {
    std::fputs(ShellFailureText(errno), stderr);
    return kFailed;
  }
  // The command's own status is the runner's, so a script that starts tolvex can see it.
  int result = ExitStatusOf(status);

  if (outputToFile) {
    if (FILE* f = std::fopen(kCommandOutputFile, "rb")) {
      long length = -1;
      struct stat st {};
      if (fstat(fileno(f), &st) == 0) length = static_cast<long>(st.st_size);
      std::fclose(f);
      if (length <= 1) {
        ShowBox("No Output",
                "Output file empty. Perhaps the command did not execute.\n"
                "Make sure your PATH environment variable includes the directory in which your "
                "command .exe or .bat file is located.",
                promptBeforeClosing);
        result = 0;
      } else {
        ShowOutputFile();
      }
    } else {
      std::fputs("No output file created", stdout);
      ShowBox("No Output", "No output file created", promptBeforeClosing);
      result = 0;
    }
  }

  if (promptBeforeClosing) {
    std::fputs("[Command Completed - Press Enter to close]", stdout);
    WaitForEnter();
  }
  return result;
}

// Starting programs and opening documents, always from an argument vector, never through a shell.
#pragma once

#include <string>
#include <vector>

// Result codes in the numbering of the shell errors that callers report (see ReportShellError):
// values above 32 mean success.
enum ShellCode : int {
  kShellOutOfResources = 0,
  kShellFileNotFound = 2,
  kShellPathNotFound = 3,
  kShellAccessDenied = 5,
  kShellOutOfMemory = 8,
  kShellBadFormat = 11,
  kShellSharingViolation = 26,
  kShellNoAssociation = 31,
  kShellOk = 42,
};

struct StartOptions {
  bool newConsole = false;       // run inside a terminal emulator when one exists
  std::string workingDirectory;  // empty: the current one
};

// Starts argv[0] (looked up in PATH) detached from this process; answers a ShellCode.
int StartProgram(const std::vector<std::string>& argv, const StartOptions& options = {});

// Runs argv and waits; answers its exit status, or -1 when it could not be started.
int RunProgramAndWait(const std::vector<std::string>& argv);

// Opens a file, directory or web address with the desktop's handler (xdg-open); a missing
// local file answers kShellFileNotFound (kShellPathNotFound when its directory is missing).
int OpenWithDesktop(const std::string& pathOrUrl);
// The argument vector that opens target with the desktop's handler.
std::vector<std::string> DesktopOpenCommand(const std::string& target);

// The shell code for an errno value of a failed start.
int ShellCodeFromErrno(int err);

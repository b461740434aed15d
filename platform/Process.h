// Starting programs and opening documents, always from an argument vector, never through a shell.
#pragma once

#include <functional>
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

// How a watched program ended: its exit status, or 128 plus the number of the signal that ended it.
using ProgramEndHandler = std::function<void(int status)>;
// Starts argv like StartProgram and never waits for it: once it has ended, ended is called from
// the event loop with how it ended. ended is not called when the start itself failed (the answer
// then says why), nor when no event loop can watch the program (it then runs unwatched).
int StartProgramWatched(const std::vector<std::string>& argv, ProgramEndHandler ended,
                        const StartOptions& options = {});

// Runs argv and waits; answers its exit status, or -1 when it could not be started.
int RunProgramAndWait(const std::vector<std::string>& argv);

// Opens a file, directory or web address with the desktop's handler (xdg-open); a missing
// local file answers kShellFileNotFound (kShellPathNotFound when its directory is missing).
// The opener reports its own failure (no program for the document, or that program failing)
// only later, by its exit status: failed, when given, is then called from the event loop with it.
int OpenWithDesktop(const std::string& pathOrUrl, ProgramEndHandler failed = nullptr);
// Why the desktop's opener failed, from its exit status (as ProgramEndHandler gives it).
std::string DesktopOpenFailureReason(int status);
// The argument vector that opens target with the desktop's handler.
std::vector<std::string> DesktopOpenCommand(const std::string& target);

// The shell code for an errno value of a failed start.
int ShellCodeFromErrno(int err);

// RunnerMain: reads tolvex's flags, builds the command from the other arguments and runs it.
#include <unistd.h>
#include <cstdio>

#include "Runner.h"

namespace {

void PrintFlag(const char* label, bool on) {
  std::fputs(label, stdout);
  std::fputs(on ? "[On]\n" : "[Off]\n", stdout);
}

}  // namespace

int RunnerMain(int argc, char** argv) {
  std::fputs("<<< tolvex 1.4 - Tessary command runner >>>\n", stdout);
  // An output file of an earlier run must not pass for this run's output.
  std::remove(kCommandOutputFile);

  bool executeInParent = false;
  bool outputToFile = false;
  bool promptBeforeClosing = false;
  std::string command;
  for (int i = 1; i < argc; ++i) {
    const char* arg = argv[i];
    if (arg[0] == '-' && arg[1] == '$') {
      // Flags never reach the command; an unknown or bare flag is dropped.
      switch (arg[2]) {
        case 'p':
          executeInParent = true;
          break;
        case 'f':
          outputToFile = true;
          break;
        case 'w':
          promptBeforeClosing = true;
          break;
        default:
          break;
      }
      continue;
    }
    command += arg;
    command += ' ';
  }

  std::fputs("Execute in parent dir : ", stdout);
  if (executeInParent) {
    // Build tools such as Ant expect to run in the parent of the project directory.
    if (chdir("..") != 0) {
      // Ignored: the command then runs where we are.
    }
  }
  std::fputs(executeInParent ? "[On]\n" : "[Off]\n", stdout);
  PrintFlag("Display Output to file: ", outputToFile);
  PrintFlag("Prompt before closing : ", promptBeforeClosing);
  return RunCommand(command, outputToFile, promptBeforeClosing);
}

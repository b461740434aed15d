// tolvex: the console command runner that Tessary starts for each compile or run command.
#pragma once

#include <string>

// The file the command's output is captured in, in the current directory at the time.
inline constexpr const char* kCommandOutputFile = "_CommandOutput_.txt";

// Program entry: joins the non-flag arguments into one command and runs it.
int RunnerMain(int argc, char** argv);

// Runs the command through the shell, captures and shows its output when asked and waits
// for Enter when asked. Answers the program's exit status.
int RunCommand(const std::string& command, bool outputToFile, bool promptBeforeClosing);

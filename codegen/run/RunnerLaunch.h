// Building the argument vector that starts tolvex, in a terminal window where there is one.
#pragma once

#include <string>
#include <vector>

// The runner's file name beside the program.
inline constexpr const char* kRunnerName = "tolvex";
// The file the runner writes a command's output to, in the directory it runs the command in.
inline constexpr const char* kRunnerOutputFile = "_CommandOutput_.txt";
// The terminal used when the setting names none, and the one tried when that is missing.
inline constexpr const char* kDefaultTerminal = "x-terminal-emulator";
inline constexpr const char* kFallbackTerminal = "xterm";

// Splits a command text into words at blanks and tabs outside quotes. Quote characters stay in
// the words: tolvex joins the words with blanks again and hands the text to the shell, which
// then sees the quotes as the user typed them.
std::vector<std::string> SplitCommandWords(const std::string& text);

// The terminal program to start tolvex in: the setting when it can be run, else the default,
// else the fallback; empty when none is there. A name without '/' is looked up on PATH.
std::string FindTerminalProgram(const std::string& setting);

// The argument vector that starts the runner with its arguments: inside the terminal
// (terminal "-e" runner args...) or, without a terminal, the runner alone. A runner without a
// window cannot be answered or watched: its output goes to the output file ("-$f") and it does
// not wait for Enter ("-$w" dropped).
std::vector<std::string> BuildRunnerArgv(const std::string& runnerPath, const std::vector<std::string>& runnerArgs,
                                         const std::string& terminal);

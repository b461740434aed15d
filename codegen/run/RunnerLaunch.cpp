// Building the argument vector that starts tolvex, in a terminal window where there is one.
#include "codegen/run/RunnerLaunch.h"

#include <sys/stat.h>
#include <unistd.h>
#include <cstdlib>

namespace {

// tolvex reads a flag from the third character of an argument beginning "-$".
bool IsRunnerFlag(const std::string& arg, char flag) {
  // Only the third character is compared: "-$fx" also counts as the f flag, and a bare "-$" is
  // none.
  return arg.size() >= 3 && arg[0] == '-' && arg[1] == '$' && arg[2] == flag;
}

bool IsExecutable(const std::string& path) {
  struct stat st {};
  // A directory can pass the X_OK test, so only a regular file counts.
  return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(path.c_str(), X_OK) == 0;
}

bool CanRun(const std::string& program) {
  if (program.empty()) return false;
  if (program.find('/') != std::string::npos) return IsExecutable(program);
  const char* path = std::getenv("PATH");
  // With PATH unset, three usual directories are searched.
  std::string dirs = path != nullptr ? path : "/usr/local/bin:/usr/bin:/bin";
  std::size_t start = 0;
  // The "<=" also visits an empty last entry, so "/bin:" searches "/bin" and then the current
  // directory.
  while (start <= dirs.size()) {
    std::size_t end = dirs.find(':', start);
    if (end == std::string::npos) end = dirs.size();
    std::string dir = dirs.substr(start, end - start);
    if (dir.empty()) dir = ".";
    if (IsExecutable(dir + "/" + program)) return true;
    start = end + 1;
  }
  return false;
}

}  // namespace

std::vector<std::string> SplitCommandWords(const std::string& text) {
  std::vector<std::string> words;
  std::string word;
  bool inWord = false;
  char quote = 0;
  for (char c : text) {
    // Line ends split words as well as blanks and tabs, unless quoted.
    if (quote == 0 && (c == ' ' || c == '\t' || c == '\r' || c == '\n')) {
      if (inWord) words.push_back(word);
      word.clear();
      inWord = false;
      continue;
    }
    if (quote == 0 && (c == '"' || c == '\'')) {
      quote = c;
    } else if (c == quote) {
      quote = 0;
    }
    word += c;
    inWord = true;
  }
  // An unclosed quote keeps the rest of the text in the last word.
  if (inWord) words.push_back(word);
  return words;
}

std::string FindTerminalProgram(const std::string& setting) {
  // An empty setting cannot run, so the default is tried next.
  for (const std::string& candidate : {setting, std::string(kDefaultTerminal), std::string(kFallbackTerminal)}) {
    if (CanRun(candidate)) return candidate;
  }
  return {};
}

std::vector<std::string> BuildRunnerArgv(const std::string& runnerPath, const std::vector<std::string>& runnerArgs,
                                         const std::string& terminal) {
  std::vector<std::string> argv;
  if (!terminal.empty()) {
    // Here every runner argument, "-$w" included, passes unchanged.
    argv = {terminal, "-e", runnerPath};
    argv.insert(argv.end(), runnerArgs.begin(), runnerArgs.end());
    return argv;
  }
  argv.push_back(runnerPath);
  bool toFile = false;
  for (const std::string& arg : runnerArgs) {
    // For ant run -$w, this gives runner ant run -$f.
    if (IsRunnerFlag(arg, 'w')) continue;
    if (IsRunnerFlag(arg, 'f')) toFile = true;
    argv.push_back(arg);
  }
  if (!toFile) argv.push_back("-$f");
  return argv;
}

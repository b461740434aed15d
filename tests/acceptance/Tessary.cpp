#include "Tessary.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#ifndef TESSARY_BIN_DIR
#define TESSARY_BIN_DIR "."
#endif

namespace acceptance {

namespace {

std::string ProgramPath() {
  if (const char* p = std::getenv("TESSARY_ACCEPTANCE_PROGRAM"); p && *p) return p;
  return std::string(TESSARY_BIN_DIR) + "/tessary";
}

}  // namespace

bool Tessary::Start(const fs::path& dir, const fs::path& home, const std::vector<std::string>& args,
                    const std::string& path) {
  Kill();
  fs::create_directories(home / "config");
  stderrFile_ =
      home / ("stderr-" + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()) + ".txt");
  std::string program = ProgramPath();
  // An xterm the program starts keeps a log of what it shows (its resources come from the file
  // XENVIRONMENT names), so that a step can tell a command ran in it from a window that only opened.
  terminalLog_ = home / "terminal.log";
  const fs::path resources = home / "xterm-resources";
  {
    std::ofstream res(resources, std::ios::trunc);
    for (const char* cls : {"XTerm", "UXTerm"})
      res << cls << "*logging: true\n" << cls << "*logFile: " << terminalLog_.string() << "\n";
  }
  const pid_t walk = getpid();
  pid_ = fork();
  if (pid_ == 0) {
    EndWithTheWalk(walk);
    setpgid(0, 0);
    if (chdir(dir.c_str()) != 0) _exit(126);
    int err = open(stderrFile_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    int out = open((stderrFile_.string() + ".out").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    int in = open("/dev/null", O_RDONLY);
    dup2(in, 0);
    dup2(out, 1);
    dup2(err, 2);
    for (int fd = 3; fd < 256; ++fd) close(fd);
    setenv("DISPLAY", x_.Name().c_str(), 1);
    setenv("HOME", home.c_str(), 1);
    setenv("TESSARY_CONFIG_DIR", (home / "config").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (home / ".config").c_str(), 1);
    setenv("XDG_RUNTIME_DIR", home.c_str(), 1);
    setenv("XENVIRONMENT", resources.c_str(), 1);
    setenv("NO_AT_BRIDGE", "1", 1);
    setenv("GTK_A11Y", "none", 1);
    // No print server: the machine has no printer, as the walk expects.
    setenv("CUPS_SERVER", (home / "no-cups.sock").c_str(), 1);
    unsetenv("SESSION_MANAGER");
    if (!path.empty()) setenv("PATH", path.c_str(), 1);
    std::vector<std::string> argv{program};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<char*> cargs;
    for (auto& a : argv) cargs.push_back(a.data());
    cargs.push_back(nullptr);
    execv(program.c_str(), cargs.data());
    _exit(127);
  }
  x_.Watch(pid_);
  status_ = -1;
  killed_ = false;
  ++runs_;
  return pid_ > 0;
}

bool Tessary::Running() {
  if (pid_ <= 0) return false;
  int st = 0;
  pid_t r = waitpid(pid_, &st, WNOHANG);
  if (r == pid_) {
    status_ = WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
    pid_ = -1;
    return false;
  }
  return true;
}

int Tessary::WaitExit(int seconds) {
  bool ended = x_.WaitFor([&] { return !Running(); }, std::chrono::seconds(seconds));
  return ended ? status_ : -1;
}

void Tessary::Kill() {
  if (pid_ <= 0) return;
  kill(-pid_, SIGKILL);
  kill(pid_, SIGKILL);
  waitpid(pid_, nullptr, 0);
  pid_ = -1;
  killed_ = true;
}

std::string Tessary::Stderr() const {
  std::ifstream in(stderrFile_);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

std::vector<std::string> Tessary::StderrFaults() const {
  std::vector<std::string> faults;
  std::stringstream ss(Stderr());
  std::string line;
  static const char* const marks[] = {"Gtk-CRITICAL",     "GLib-",          "GLib-GObject",  "GtkScrollbar",
                                      "AddressSanitizer", "runtime error:", "LeakSanitizer", "Gdk-CRITICAL"};
  while (std::getline(ss, line)) {
    for (const char* m : marks) {
      if (line.find(m) != std::string::npos) {
        faults.push_back(line);
        break;
      }
    }
  }
  return faults;
}

bool Tessary::Frame(TopWindow& out, int seconds) {
  return x_.WaitWindow("Visual Stavemark, Tessary", out, std::chrono::seconds(seconds));
}

void Tessary::Menu(const std::vector<std::string>& keys) {
  TopWindow f;
  if (Frame(f, 5)) x_.Activate(f);
  for (std::size_t i = 0; i < keys.size(); ++i) {
    x_.Key(keys[i]);
    x_.Settle(i == 0 ? 350 : 200);
    // A loaded machine opens the menu late; keys sent before it opens would reach the window.
    if (i == 0 && keys.size() > 1 && keys[0].rfind("alt+", 0) == 0)
      x_.WaitFor([&] { return x_.PopupOpen(); }, std::chrono::seconds(5));
  }
}

namespace {

// Longer than the toolkit waits before it opens the submenu of an item under the pointer (225 ms).
constexpr int kSubmenuDelayMs = 300;

}  // namespace

bool Tessary::OpenContextMenu(int x, int y, std::string& why) {
  x_.Click(x, y, 3);
  if (!x_.WaitFor([&] { return x_.PopupOpen(); }, std::chrono::seconds(5))) {
    why = "no context menu opened at " + std::to_string(x) + "," + std::to_string(y);
    return false;
  }
  // A menu pushed up to fit the screen opens under the pointer, and the item there may open its
  // submenu (the button's release lands on it), which would then take the keys or be read as the
  // menu: wait until no more pop-ups come, and step back from an open submenu to the menu itself.
  int popups = x_.PopupCount();
  for (int i = 0; i < 10; ++i) {
    x_.Pause(kSubmenuDelayMs);  // by the clock: the program is quiet while it waits
    x_.Settle(300);
    int now = x_.PopupCount();
    if (now == popups && i > 0) break;
    popups = now;
  }
  if (popups > 1) {
    x_.Key("Left");
    x_.WaitFor([&] { return x_.PopupCount() <= 1; }, std::chrono::seconds(3));
    x_.Settle(200);
  }
  return true;
}

bool Tessary::ContextMenu(int x, int y, int index, std::string& why) {
  if (!OpenContextMenu(x, y, why)) return false;
  auto items = x_.PopupMenuItems();
  if (items.empty()) {
    why = "no context menu opened at " + std::to_string(x) + "," + std::to_string(y);
    return false;
  }
  int i = index < 0 ? static_cast<int>(items.size()) + index : index;
  if (i < 0 || i >= static_cast<int>(items.size())) {
    why = "the context menu has " + std::to_string(items.size()) + " items";
    x_.Key("Escape");
    return false;
  }
  x_.Move(items[i].first + 5, items[i].second);
  x_.Settle(150);
  x_.Click(items[i].first, items[i].second);
  return true;
}

bool Tessary::ContextMenuKeys(int x, int y, const std::vector<std::string>& keys, std::string& why) {
  if (!OpenContextMenu(x, y, why)) return false;
  for (const auto& k : keys) {
    x_.Key(k);
    x_.Settle(200);
  }
  if (x_.WaitFor([&] { return !x_.PopupOpen(); }, std::chrono::seconds(3))) return true;
  why = "the context menu stayed open after the keys";
  x_.Key("Escape");
  x_.Key("Escape");
  return false;
}

bool Tessary::Dialog(const std::string& text, TopWindow& out, int seconds) {
  if (!x_.WaitWindow(text, out, std::chrono::seconds(seconds))) return false;
  x_.Activate(out);
  return true;
}

}  // namespace acceptance

// The built tessary program as a user runs it: a process on the private display with its own
// home and settings, its error output kept in a file, and the gestures the walk is made of.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "XDisplay.h"

namespace acceptance {

namespace fs = std::filesystem;

class Tessary {
public:
  explicit Tessary(XDisplay& x) : x_(x) {}
  ~Tessary() { Kill(); }

  // Starts the program in dir (its working directory) with args; path replaces PATH when not empty.
  bool Start(const fs::path& dir, const fs::path& home, const std::vector<std::string>& args = {},
             const std::string& path = "");
  bool Running();
  // Waits for the program to end; its exit status, or -1 when it did not end in time.
  int WaitExit(int seconds = 15);
  void Kill();
  // How many runs Start began; whether the last one was ended by Kill (its status is then -1).
  int Runs() const { return runs_; }
  // The running program's process id (-1: none).
  int Pid() const { return pid_; }
  bool Killed() const { return killed_; }
  std::string Stderr() const;
  // What the last xterm the program started showed (its log; a new xterm starts it afresh).
  fs::path TerminalLog() const { return terminalLog_; }
  // Faults the error output shows: GTK criticals, GLib warnings, scroll-bar warnings, sanitizer reports.
  std::vector<std::string> StderrFaults() const;

  // The main window (its title ends with the application's name).
  bool Frame(TopWindow& out, int seconds = 15);
  // Focuses the main window and opens a menu by its mnemonics ("alt+f", "p", "s").
  void Menu(const std::vector<std::string>& keys);
  // Right-clicks at (x, y) and chooses item index of the context menu (negative: from the end) by
  // clicking its row, once the menu has settled with no submenu open (see OpenContextMenu).
  bool ContextMenu(int x, int y, int index, std::string& why);
  // Right-clicks at (x, y) and works the context menu with keys, as a user can ("Home" for the first
  // item, "Down", "Right" into a submenu, "Return"). Unlike a click on a row it does not depend on
  // where the menu lands: one pushed up under the pointer may already show a submenu there.
  bool ContextMenuKeys(int x, int y, const std::vector<std::string>& keys, std::string& why);
  // Waits for a window whose title holds text; false when none came.
  bool Dialog(const std::string& text, TopWindow& out, int seconds = 15);

private:
  // Right-clicks at (x, y) and waits until the context menu is open alone: no submenu that the
  // button's release opened under the pointer.
  bool OpenContextMenu(int x, int y, std::string& why);

  XDisplay& x_;
  int pid_ = -1;
  fs::path stderrFile_;
  fs::path terminalLog_;
  int status_ = -1;
  int runs_ = 0;
  bool killed_ = false;
};

}  // namespace acceptance

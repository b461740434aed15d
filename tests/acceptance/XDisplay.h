// A private X server with a window manager, and the gestures of a user on it: finding windows
// by title, pressing keys, clicking and dragging with real (XTest) input, and reading pixels.
#pragma once

#include <X11/Xlib.h>
#include <signal.h>
#include <sys/types.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace acceptance {

struct Rect {
  int x = 0, y = 0, width = 0, height = 0;  // root coordinates of a window's client area
  int CenterX() const { return x + width / 2; }
  int CenterY() const { return y + height / 2; }
};

struct TopWindow {
  Window id = 0;
  std::string title;
  Rect rect;
};

// A screenshot of the root window.
class Shot {
public:
  Shot() = default;
  Shot(int w, int h, std::vector<unsigned> pixels) : w_(w), h_(h), px_(std::move(pixels)) {}
  unsigned At(int x, int y) const { return (x < 0 || y < 0 || x >= w_ || y >= h_) ? 0 : px_[y * w_ + x]; }
  int Width() const { return w_; }
  int Height() const { return h_; }
  // Pixels of the rectangle whose colour differs from background by more than a little.
  int CountDifferent(const Rect& r, unsigned background) const;
  // Pixels that are dark (each channel below 100).
  int CountDark(const Rect& r) const;
  bool SavePpm(const std::string& path) const;

private:
  int w_ = 0, h_ = 0;
  std::vector<unsigned> px_;
};

// In a child the walk forks, before it runs a program: the child gets signal when the walk ends,
// also when the walk is killed outright (SIGKILL at ctest's limit), so that no X server or program
// of a walk outlives it holding its display or project. Call it first thing after fork(), with the
// walk's process id from before the fork.
void EndWithTheWalk(pid_t walk, int signal = SIGKILL);

class XDisplay {
public:
  XDisplay() = default;
  ~XDisplay();
  XDisplay(const XDisplay&) = delete;
  XDisplay& operator=(const XDisplay&) = delete;

  // Starts Xvfb on a free display and openbox on it; false with a reason when either fails.
  bool Start(std::string& why);
  std::string Name() const { return name_; }  // ":N"
  // The X server's and the window manager's process ids (-1: none).
  std::vector<int> Pids() const { return {xvfbPid_, wmPid_}; }

  std::vector<TopWindow> Windows();  // managed top-level windows (_NET_CLIENT_LIST)
  // The first managed window whose title contains text; waits at most timeout.
  bool WaitWindow(const std::string& text, TopWindow& out,
                  std::chrono::milliseconds timeout = std::chrono::seconds(15));
  bool WaitNoWindow(const std::string& text, std::chrono::milliseconds timeout = std::chrono::seconds(15));
  bool HasWindow(const std::string& text);
  std::string Titles();  // for failure messages
  Window Active();
  bool Activate(const TopWindow& w);  // raises and focuses, waits until it has the focus
  void Close(const TopWindow& w);     // as the title bar's close button does

  // Keys: "ctrl+s", "alt+f", "Return", "Escape", "Tab", "shift+Tab", "Down", "Delete", "a".
  void Key(const std::string& combo);
  void Keys(const std::vector<std::string>& combos);
  void Type(const std::string& text);  // UTF-8: printable ASCII, newlines and other characters

  void Move(int x, int y);
  void Click(int x, int y, int button = 1);
  void DoubleClick(int x, int y);
  // Presses at (x1, y1), moves in steps to (x2, y2), releases there.
  void Drag(int x1, int y1, int x2, int y2, int button = 1);

  // The items of the pop-up menu that is open (text rows, top to bottom), as points to click.
  std::vector<std::pair<int, int>> PopupMenuItems(std::chrono::milliseconds timeout = std::chrono::seconds(5));
  bool PopupOpen();
  // How many pop-up windows are open (a menu and its open submenus).
  int PopupCount();

  Shot Grab();
  unsigned PixelAt(int x, int y);

  // Lets the program react: waits until the program (see Watch), the X server and the window
  // manager have gone quiet, at most ms times the tests' time factor.
  void Settle(int ms = 300);
  // Waits ms of real time, whatever the load: for the X server's and the toolkit's own timing, such
  // as the double-click interval or a submenu's delay, which go by the clock.
  void Pause(int ms);
  // The program whose reactions Settle waits for (its process id; -1: none).
  void Watch(int pid);
  // Waits until pred holds or timeout passes.
  bool WaitFor(const std::function<bool()>& pred, std::chrono::milliseconds timeout = std::chrono::seconds(15));

private:
  void Sync();
  void Press(int x, int y, int button);
  Rect ClientRect(Window w);
  std::string Title(Window w);

  Display* dpy_ = nullptr;
  std::string name_;
  int xvfbPid_ = -1;
  int wmPid_ = -1;
  int watched_ = -1;
  bool keySent_ = false;  // a key went since the program was last seen quiet after one
  // The last button pressed (0: none that a press could join into a double click), where and when.
  int lastButton_ = 0, lastX_ = 0, lastY_ = 0;
  std::chrono::steady_clock::time_point lastPress_;
};

}  // namespace acceptance

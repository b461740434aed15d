#include "XDisplay.h"

#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <thread>

#include "support/TestTime.h"

namespace acceptance {

namespace {

using Clock = std::chrono::steady_clock;

void Sleep(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

int Channel(unsigned px, int shift) { return static_cast<int>((px >> shift) & 0xff); }

int Distance(unsigned a, unsigned b) {
  return std::abs(Channel(a, 16) - Channel(b, 16)) + std::abs(Channel(a, 8) - Channel(b, 8)) +
         std::abs(Channel(a, 0) - Channel(b, 0));
}

// Starts argv with DISPLAY set (when display is not empty); stdout and stderr go to /dev/null.
int Spawn(const std::vector<std::string>& argv, const std::string& display, int keepFd = -1) {
  const pid_t walk = getpid();
  pid_t pid = fork();
  if (pid != 0) return pid;
  EndWithTheWalk(walk, SIGTERM);  // the X server and the manager clean up after themselves
  setpgid(0, 0);
  int devnull = open("/dev/null", O_RDWR);
  dup2(devnull, 0);
  dup2(devnull, 1);
  dup2(devnull, 2);
  for (int fd = 3; fd < 256; ++fd) {
    if (fd != keepFd) close(fd);
  }
  if (!display.empty()) setenv("DISPLAY", display.c_str(), 1);
  std::vector<char*> args;
  for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  execvp(args[0], args.data());
  _exit(127);
}

void Stop(int& pid) {
  if (pid <= 0) return;
  kill(pid, SIGTERM);
  for (int i = 0; i < 50; ++i) {
    if (waitpid(pid, nullptr, WNOHANG) == pid) {
      pid = -1;
      return;
    }
    Sleep(20);
  }
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
  pid = -1;
}

int IgnoreXErrors(Display*, XErrorEvent*) { return 0; }

}  // namespace

void EndWithTheWalk(pid_t walk, int signal) {
  // The signal comes when the thread that forked ends: the walk forks from its main thread only.
  prctl(PR_SET_PDEATHSIG, signal);
  // The walk may have ended before the request was made.
  if (getppid() != walk) _exit(126);
}

int Shot::CountDifferent(const Rect& r, unsigned background) const {
  int n = 0;
  for (int y = r.y; y < r.y + r.height; ++y)
    for (int x = r.x; x < r.x + r.width; ++x)
      if (Distance(At(x, y), background) > 60) ++n;
  return n;
}

int Shot::CountDark(const Rect& r) const {
  int n = 0;
  for (int y = r.y; y < r.y + r.height; ++y)
    for (int x = r.x; x < r.x + r.width; ++x) {
      unsigned p = At(x, y);
      if (Channel(p, 16) < 100 && Channel(p, 8) < 100 && Channel(p, 0) < 100) ++n;
    }
  return n;
}

bool Shot::SavePpm(const std::string& path) const {
  std::ofstream out(path, std::ios::binary);
  out << "P6\n" << w_ << " " << h_ << "\n255\n";
  for (unsigned p : px_) {
    char rgb[3] = {static_cast<char>(Channel(p, 16)), static_cast<char>(Channel(p, 8)),
                   static_cast<char>(Channel(p, 0))};
    out.write(rgb, 3);
  }
  return static_cast<bool>(out);
}

XDisplay::~XDisplay() {
  if (dpy_ != nullptr) XCloseDisplay(dpy_);
  Stop(wmPid_);
  Stop(xvfbPid_);
}

bool XDisplay::Start(std::string& why) {
  int fds[2];
  if (pipe(fds) != 0) {
    why = "pipe failed";
    return false;
  }
  xvfbPid_ = Spawn(
      {"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0", "1280x1024x24", "-nolisten", "tcp", "-noreset"},
      "", fds[1]);
  close(fds[1]);
  std::string number;
  pollfd p{fds[0], POLLIN, 0};
  auto until = Clock::now() + test_time::Scaled(std::chrono::seconds(20));
  while (Clock::now() < until && number.find('\n') == std::string::npos) {
    if (poll(&p, 1, 200) > 0) {
      char buf[32];
      ssize_t n = read(fds[0], buf, sizeof buf);
      if (n <= 0) break;
      number.append(buf, n);
    }
  }
  close(fds[0]);
  while (!number.empty() && (number.back() == '\n' || number.back() == '\r')) number.pop_back();
  if (number.empty()) {
    why = "Xvfb did not report a display (is xvfb installed?)";
    return false;
  }
  name_ = ":" + number;
  dpy_ = XOpenDisplay(name_.c_str());
  if (dpy_ == nullptr) {
    why = "cannot open display " + name_;
    return false;
  }
  XSetErrorHandler(IgnoreXErrors);
  int ev, er, maj, min;
  if (!XTestQueryExtension(dpy_, &ev, &er, &maj, &min)) {
    why = "the X server has no XTEST extension";
    return false;
  }
  wmPid_ = Spawn({"openbox", "--sm-disable"}, name_);
  Atom check = XInternAtom(dpy_, "_NET_SUPPORTING_WM_CHECK", False);
  bool ready = WaitFor([&] {
    Atom type;
    int format;
    unsigned long count, after;
    unsigned char* data = nullptr;
    bool ok = XGetWindowProperty(dpy_, DefaultRootWindow(dpy_), check, 0, 1, False, XA_WINDOW, &type, &format, &count,
                                 &after, &data) == Success &&
              count == 1;
    if (data) XFree(data);
    return ok;
  });
  if (!ready) {
    why = "openbox did not start (is openbox installed?)";
    return false;
  }
  return true;
}

void XDisplay::Sync() { XSync(dpy_, False); }

std::string XDisplay::Title(Window w) {
  Atom utf8 = XInternAtom(dpy_, "UTF8_STRING", False);
  Atom netName = XInternAtom(dpy_, "_NET_WM_NAME", False);
  Atom type;
  int format;
  unsigned long count, after;
  unsigned char* data = nullptr;
  std::string title;
  if (XGetWindowProperty(dpy_, w, netName, 0, 1024, False, utf8, &type, &format, &count, &after, &data) == Success &&
      data != nullptr) {
    title.assign(reinterpret_cast<char*>(data), count);
  }
  if (data) XFree(data);
  if (title.empty()) {
    char* name = nullptr;
    if (XFetchName(dpy_, w, &name) && name) {
      title = name;
      XFree(name);
    }
  }
  return title;
}

Rect XDisplay::ClientRect(Window w) {
  Rect r;
  XWindowAttributes a;
  if (!XGetWindowAttributes(dpy_, w, &a)) return r;
  Window child;
  XTranslateCoordinates(dpy_, w, DefaultRootWindow(dpy_), 0, 0, &r.x, &r.y, &child);
  r.width = a.width;
  r.height = a.height;
  return r;
}

std::vector<TopWindow> XDisplay::Windows() {
  std::vector<TopWindow> out;
  Atom list = XInternAtom(dpy_, "_NET_CLIENT_LIST", False);
  Atom type;
  int format;
  unsigned long count, after;
  unsigned char* data = nullptr;
  Sync();
  if (XGetWindowProperty(dpy_, DefaultRootWindow(dpy_), list, 0, 4096, False, XA_WINDOW, &type, &format, &count, &after,
                         &data) == Success &&
      data != nullptr) {
    auto* ids = reinterpret_cast<Window*>(data);
    for (unsigned long i = 0; i < count; ++i) {
      XWindowAttributes a;
      if (!XGetWindowAttributes(dpy_, ids[i], &a) || a.map_state != IsViewable) continue;
      out.push_back({ids[i], Title(ids[i]), ClientRect(ids[i])});
    }
  }
  if (data) XFree(data);
  return out;
}

bool XDisplay::HasWindow(const std::string& text) {
  for (const auto& w : Windows())
    if (w.title.find(text) != std::string::npos) return true;
  return false;
}

std::string XDisplay::Titles() {
  std::string s;
  for (const auto& w : Windows()) s += "[" + w.title + "] ";
  return s;
}

bool XDisplay::WaitWindow(const std::string& text, TopWindow& out, std::chrono::milliseconds timeout) {
  return WaitFor(
      [&] {
        for (const auto& w : Windows()) {
          if (w.title.find(text) != std::string::npos && w.rect.width > 1) {
            out = w;
            return true;
          }
        }
        return false;
      },
      timeout);
}

bool XDisplay::WaitNoWindow(const std::string& text, std::chrono::milliseconds timeout) {
  return WaitFor([&] { return !HasWindow(text); }, timeout);
}

Window XDisplay::Active() {
  Atom active = XInternAtom(dpy_, "_NET_ACTIVE_WINDOW", False);
  Atom type;
  int format;
  unsigned long count, after;
  unsigned char* data = nullptr;
  Window w = 0;
  if (XGetWindowProperty(dpy_, DefaultRootWindow(dpy_), active, 0, 1, False, XA_WINDOW, &type, &format, &count, &after,
                         &data) == Success &&
      data != nullptr && count == 1) {
    w = *reinterpret_cast<Window*>(data);
  }
  if (data) XFree(data);
  return w;
}

bool XDisplay::Activate(const TopWindow& w) {
  Atom active = XInternAtom(dpy_, "_NET_ACTIVE_WINDOW", False);
  XEvent e{};
  e.xclient.type = ClientMessage;
  e.xclient.window = w.id;
  e.xclient.message_type = active;
  e.xclient.format = 32;
  e.xclient.data.l[0] = 2;  // from a pager: obeyed at once
  e.xclient.data.l[1] = CurrentTime;
  XSendEvent(dpy_, DefaultRootWindow(dpy_), False, SubstructureRedirectMask | SubstructureNotifyMask, &e);
  Sync();
  // A window under a modal one of its own is not made active: the window manager activates the
  // modal window instead, which answers the request as well.
  WaitFor([&] {
    const Window now = Active();
    Window owner = 0;
    return now == w.id || (now != 0 && XGetTransientForHint(dpy_, now, &owner) && owner == w.id);
  }, std::chrono::seconds(5));
  Settle(150);
  return Active() == w.id;
}

void XDisplay::Close(const TopWindow& w) {
  XEvent e{};
  e.xclient.type = ClientMessage;
  e.xclient.window = w.id;
  e.xclient.message_type = XInternAtom(dpy_, "_NET_CLOSE_WINDOW", False);
  e.xclient.format = 32;
  e.xclient.data.l[0] = CurrentTime;
  e.xclient.data.l[1] = 2;
  XSendEvent(dpy_, DefaultRootWindow(dpy_), False, SubstructureRedirectMask | SubstructureNotifyMask, &e);
  Sync();
  Settle(300);
}

namespace {

struct KeyName {
  const char* name;
  const char* keysym;
};

}  // namespace

void XDisplay::Key(const std::string& combo) {
  std::vector<std::string> parts;
  std::stringstream ss(combo);
  std::string part;
  while (std::getline(ss, part, '+')) parts.push_back(part);
  if (combo.size() > 1 && combo.back() == '+') parts.push_back("plus");
  std::vector<KeyCode> mods;
  KeyCode key = 0;
  bool shiftNeeded = false;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    std::string p = parts[i];
    bool last = i + 1 == parts.size();
    if (!last) {
      const char* sym = p == "ctrl" ? "Control_L" : p == "alt" ? "Alt_L" : p == "shift" ? "Shift_L" : nullptr;
      if (sym) mods.push_back(XKeysymToKeycode(dpy_, XStringToKeysym(sym)));
      continue;
    }
    KeySym ks = NoSymbol;
    if (p.size() == 1) {
      char c = p[0];
      static const KeyName punct[] = {{".", "period"},       {",", "comma"},      {" ", "space"},
                                      {"/", "slash"},        {"-", "minus"},      {"=", "equal"},
                                      {";", "semicolon"},    {"'", "apostrophe"}, {"[", "bracketleft"},
                                      {"]", "bracketright"}, {"\\", "backslash"}, {"`", "grave"}};
      for (const auto& kn : punct)
        if (p == kn.name) ks = XStringToKeysym(kn.keysym);
      if (ks == NoSymbol) ks = XStringToKeysym(p.c_str());
      if (c >= 'A' && c <= 'Z') shiftNeeded = true;
    } else {
      ks = XStringToKeysym(p.c_str());
    }
    key = XKeysymToKeycode(dpy_, ks);
    if (key != 0 && p.size() == 1 && XkbKeycodeToKeysym(dpy_, key, 0, 0) != ks &&
        XkbKeycodeToKeysym(dpy_, key, 0, 1) == ks)
      shiftNeeded = true;
  }
  if (key == 0) return;
  if (shiftNeeded) mods.push_back(XKeysymToKeycode(dpy_, XK_Shift_L));
  for (KeyCode m : mods) XTestFakeKeyEvent(dpy_, m, True, 0);
  XTestFakeKeyEvent(dpy_, key, True, 0);
  XTestFakeKeyEvent(dpy_, key, False, 0);
  for (auto it = mods.rbegin(); it != mods.rend(); ++it) XTestFakeKeyEvent(dpy_, *it, False, 0);
  Sync();
  keySent_ = true;
  Sleep(60);
}

void XDisplay::Keys(const std::vector<std::string>& combos) {
  for (const auto& c : combos) Key(c);
}

namespace {

// The code points of UTF-8 text; bytes that make no well-formed character are left out.
std::vector<unsigned> CodePoints(const std::string& text) {
  std::vector<unsigned> out;
  for (std::size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    if (lead < 0x80) {
      out.push_back(lead);
      ++i;
      continue;
    }
    const int more = lead >= 0xf8 ? -1 : lead >= 0xf0 ? 3 : lead >= 0xe0 ? 2 : lead >= 0xc0 ? 1 : -1;
    unsigned cp = more > 0 ? lead & (0x3fu >> more) : 0;
    bool whole = more > 0 && i + more < text.size();
    for (int k = 1; whole && k <= more; ++k) {
      const auto b = static_cast<unsigned char>(text[i + k]);
      whole = (b & 0xc0) == 0x80;
      cp = (cp << 6) | (b & 0x3fu);
    }
    if (whole) out.push_back(cp);
    i += whole ? more + 1 : 1;
  }
  return out;
}

}  // namespace

void XDisplay::Type(const std::string& text) {
  const std::vector<unsigned> chars = CodePoints(text);
  // A character beyond ASCII has no key in the server's keymap: a spare keycode (one without any
  // keysym) gets its keysym. All of them are mapped before the first key goes, since a client reads
  // the changed keymap only when it handles its next key: a keycode mapped again meanwhile would
  // give an earlier key the later character. A character mapped by an earlier call keeps its key.
  std::map<unsigned, KeyCode> extra;
  for (unsigned cp : chars)
    if (cp >= 0x80) extra[cp] = 0;
  if (!extra.empty()) {
    int minCode = 0, maxCode = 0, perCode = 0;
    XDisplayKeycodes(dpy_, &minCode, &maxCode);
    KeySym* map = XGetKeyboardMapping(dpy_, static_cast<KeyCode>(minCode), maxCode - minCode + 1, &perCode);
    std::vector<char> taken(static_cast<std::size_t>(maxCode - minCode + 1), 0);
    auto syms = [&](int code) { return map + static_cast<std::ptrdiff_t>(code - minCode) * perCode; };
    for (auto& [cp, key] : extra) {
      char name[16];
      std::snprintf(name, sizeof name, "U%04X", cp);
      const KeySym ks = XStringToKeysym(name);
      for (int code = minCode; map != nullptr && ks != NoSymbol && key == 0 && code <= maxCode; ++code)
        if (syms(code)[0] == ks) key = static_cast<KeyCode>(code);
      // The highest keycodes first: they belong to no key of a real keyboard.
      for (int code = maxCode; map != nullptr && ks != NoSymbol && key == 0 && code >= minCode; --code) {
        if (taken[code - minCode] ||
            std::any_of(syms(code), syms(code) + perCode, [](KeySym s) { return s != NoSymbol; }))
          continue;
        taken[code - minCode] = 1;
        KeySym one = ks;
        XChangeKeyboardMapping(dpy_, code, 1, &one, 1);
        key = static_cast<KeyCode>(code);
      }
    }
    if (map != nullptr) XFree(map);
    Sync();
  }
  for (unsigned cp : chars) {
    KeyCode key = 0;
    bool shift = false;
    if (cp >= 0x80) {
      key = extra[cp];
    } else {
      static const KeyName names[] = {
          {".", "period"},    {",", "comma"},      {" ", "space"},      {"/", "slash"},       {"-", "minus"},
          {"=", "equal"},     {";", "semicolon"},  {"_", "underscore"}, {"(", "parenleft"},   {")", "parenright"},
          {"{", "braceleft"}, {"}", "braceright"}, {"\"", "quotedbl"},  {"<", "less"},        {">", "greater"},
          {"*", "asterisk"},  {":", "colon"},      {"+", "plus"},       {"[", "bracketleft"}, {"]", "bracketright"},
          {"!", "exclam"},    {"'", "apostrophe"}, {"&", "ampersand"},  {"|", "bar"}};
      std::string sym(1, static_cast<char>(cp));
      for (const auto& kn : names)
        if (sym == kn.name) sym = kn.keysym;
      if (cp == '\n') sym = "Return";
      KeySym ks = XStringToKeysym(sym.c_str());
      key = XKeysymToKeycode(dpy_, ks);
      shift = key != 0 && XkbKeycodeToKeysym(dpy_, key, 0, 0) != ks;
    }
    if (key == 0) continue;
    KeyCode shiftKey = XKeysymToKeycode(dpy_, XK_Shift_L);
    if (shift) XTestFakeKeyEvent(dpy_, shiftKey, True, 0);
    XTestFakeKeyEvent(dpy_, key, True, 0);
    XTestFakeKeyEvent(dpy_, key, False, 0);
    if (shift) XTestFakeKeyEvent(dpy_, shiftKey, False, 0);
    Sync();
    keySent_ = true;
    Sleep(15);
  }
  Sleep(60);
}

void XDisplay::Move(int x, int y) {
  XTestFakeMotionEvent(dpy_, -1, x, y, 0);
  Sync();
  Sleep(30);
}

void XDisplay::Press(int x, int y, int button) {
  // A press at the place of the last one, within the double-click interval (the toolkit's 400 ms,
  // by the X server's clock), would make a double click of two clicks: it waits the interval out.
  constexpr auto kDoubleClick = std::chrono::milliseconds(500);
  constexpr int kDoubleClickDistance = 8;
  const auto since = Clock::now() - lastPress_;
  if (button == lastButton_ && std::abs(x - lastX_) <= kDoubleClickDistance &&
      std::abs(y - lastY_) <= kDoubleClickDistance && since < kDoubleClick)
    std::this_thread::sleep_for(kDoubleClick - since);
  XTestFakeButtonEvent(dpy_, button, True, 0);
  Sync();
  lastPress_ = Clock::now();
  lastButton_ = button;
  lastX_ = x;
  lastY_ = y;
}

void XDisplay::Click(int x, int y, int button) {
  Move(x, y);
  Press(x, y, button);
  Sync();
  Sleep(40);
  XTestFakeButtonEvent(dpy_, button, False, 0);
  Sync();
  Sleep(120);
}

void XDisplay::DoubleClick(int x, int y) {
  Move(x, y);
  Press(x, y, 1);
  XTestFakeButtonEvent(dpy_, 1, False, 0);
  Sync();
  Sleep(40);
  XTestFakeButtonEvent(dpy_, 1, True, 0);
  XTestFakeButtonEvent(dpy_, 1, False, 0);
  Sync();
  lastButton_ = 0;  // a press after these two starts a click of its own
  Sleep(190);
}

void XDisplay::Drag(int x1, int y1, int x2, int y2, int button) {
  Move(x1, y1);
  Press(x1, y1, button);
  Sleep(80);
  const int steps = 12;
  for (int i = 1; i <= steps; ++i) {
    XTestFakeMotionEvent(dpy_, -1, x1 + (x2 - x1) * i / steps, y1 + (y2 - y1) * i / steps, 0);
    Sync();
    Sleep(25);
  }
  Sleep(80);
  XTestFakeButtonEvent(dpy_, button, False, 0);
  Sync();
  Sleep(150);
}

Shot XDisplay::Grab() {
  Sync();
  Window root = DefaultRootWindow(dpy_);
  XWindowAttributes a;
  XGetWindowAttributes(dpy_, root, &a);
  XImage* img = XGetImage(dpy_, root, 0, 0, a.width, a.height, AllPlanes, ZPixmap);
  if (img == nullptr) return {};
  std::vector<unsigned> px(static_cast<std::size_t>(a.width) * a.height);
  for (int y = 0; y < a.height; ++y)
    for (int x = 0; x < a.width; ++x) px[y * a.width + x] = static_cast<unsigned>(XGetPixel(img, x, y)) & 0xffffff;
  XDestroyImage(img);
  return Shot(a.width, a.height, std::move(px));
}

namespace {

std::vector<Rect> OverrideRedirectWindows(Display* dpy) {
  std::vector<Rect> out;
  Window root, parent, *children = nullptr;
  unsigned n = 0;
  if (!XQueryTree(dpy, DefaultRootWindow(dpy), &root, &parent, &children, &n)) return out;
  for (unsigned i = 0; i < n; ++i) {
    XWindowAttributes a;
    if (!XGetWindowAttributes(dpy, children[i], &a)) continue;
    if (a.map_state == IsViewable && a.override_redirect && a.width > 40 && a.height > 20)
      out.push_back({a.x, a.y, a.width, a.height});
  }
  if (children) XFree(children);
  return out;
}

}  // namespace

bool XDisplay::PopupOpen() {
  Sync();
  return !OverrideRedirectWindows(dpy_).empty();
}

int XDisplay::PopupCount() {
  Sync();
  return static_cast<int>(OverrideRedirectWindows(dpy_).size());
}

std::vector<std::pair<int, int>> XDisplay::PopupMenuItems(std::chrono::milliseconds timeout) {
  std::vector<std::pair<int, int>> items;
  std::vector<Rect> popups;
  if (!WaitFor(
          [&] {
            Sync();
            popups = OverrideRedirectWindows(dpy_);
            return !popups.empty();
          },
          timeout))
    return items;
  Settle(250);  // the menu maps before it paints
  popups = OverrideRedirectWindows(dpy_);
  if (popups.empty()) return items;
  Rect m = popups.back();
  Shot s = Grab();
  int start = -1;
  for (int y = m.y + 2; y <= m.y + m.height - 2; ++y) {
    int ink = 0;
    for (int x = m.x + 4; x < m.x + m.width - 4; ++x) {
      unsigned p = s.At(x, y);
      if (Channel(p, 16) + Channel(p, 8) + Channel(p, 0) < 3 * 175) ++ink;
    }
    bool text = ink > 0 && y < m.y + m.height - 2;
    if (text && start < 0) start = y;
    if (!text && start >= 0) {
      if (y - start >= 4) items.push_back({m.x + std::min(60, m.width / 3), (start + y) / 2});
      start = -1;
    }
  }
  return items;
}

unsigned XDisplay::PixelAt(int x, int y) { return Grab().At(x, y); }

namespace {

// How much the processes have run so far (their threads' processor time), and whether a thread of
// theirs runs, waits to run or waits for the disk now. A process that is gone counts as quiet.
struct Activity {
  unsigned long long work = 0;
  bool running = false;
  bool operator==(const Activity&) const = default;
};

Activity ActivityOf(const std::vector<int>& pids) {
  Activity a;
  for (int pid : pids) {
    if (pid <= 0) continue;
    std::error_code ec;
    for (const auto& task : std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/task", ec)) {
      // Nanoseconds on a processor, where the kernel keeps them; the clock ticks of stat besides.
      std::ifstream schedstat(task.path() / "schedstat");
      unsigned long long ns = 0;
      if (schedstat >> ns) a.work += ns;
      std::ifstream statFile(task.path() / "stat");
      std::string stat;
      std::getline(statFile, stat);
      const std::size_t name = stat.rfind(')');  // the command's name may hold anything
      if (name == std::string::npos) continue;
      std::istringstream fields(stat.substr(name + 1));
      std::string field;
      for (int i = 3; fields >> field; ++i) {
        if (i == 3 && (field == "R" || field == "D")) a.running = true;
        if (i == 14 || i == 15) a.work += std::strtoull(field.c_str(), nullptr, 10);
        if (i == 15) break;
      }
    }
  }
  return a;
}

}  // namespace

void XDisplay::Watch(int pid) { watched_ = pid; }

void XDisplay::Settle(int ms) {
  // What the program does in answer to a gesture it does through the X server and the window
  // manager, and it has no timers of its own but the splash's: once all three have used no
  // processor time, and none has waited to run, for a while, it is done. After a key the while is
  // longer than the toolkit's own timer takes: a button pressed by a key (Return, Space, its
  // mnemonic) clicks 250 ms later. A busy machine makes the quiet come later, not sooner, as the
  // processes then wait to run.
  constexpr auto kLook = std::chrono::milliseconds(25);
  const auto quietFor = std::chrono::milliseconds(keySent_ ? 300 : 100);
  Sync();
  const auto until = Clock::now() + test_time::Scaled(std::chrono::milliseconds(ms));
  const std::vector<int> pids{watched_, xvfbPid_, wmPid_};
  Activity last = ActivityOf(pids);
  auto quietSince = Clock::now();
  while (Clock::now() < until && Clock::now() - quietSince < quietFor) {
    std::this_thread::sleep_for(kLook);
    const Activity now = ActivityOf(pids);
    if (!(now == last) || now.running) quietSince = Clock::now();
    last = now;
  }
  if (Clock::now() - quietSince >= quietFor) keySent_ = false;
}

void XDisplay::Pause(int ms) {
  Sync();
  Sleep(ms);
}

bool XDisplay::WaitFor(const std::function<bool()>& pred, std::chrono::milliseconds timeout) {
  // Each limit grows with the tests' time factor (a sanitizer build, a busy machine), so that a
  // slow machine is not taken for a fault; a wait still ends as soon as it is met.
  auto until = Clock::now() + test_time::Scaled(timeout);
  while (true) {
    if (pred()) return true;
    if (Clock::now() >= until) return false;
    Sleep(100);
  }
}

}  // namespace acceptance

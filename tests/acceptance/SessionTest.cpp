// One modelling session walked the user's way on the built program: every step is a gesture
// (menu, context menu, drag, dialog answer) and checks the disk, the screen and the error output.
#include <gtest/gtest.h>
#include <libxml/parser.h>
#include <fcntl.h>
#include <linux/fs.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>

#include "Tessary.h"
#include "XDisplay.h"
#include "support/MovingHand.h"
#include "support/TestTime.h"

using namespace acceptance;
using namespace std::chrono_literals;

namespace {

std::string ReadFile(const fs::path& p) {
  std::ifstream in(p);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// Runs a shell command line; its exit status and its output (both streams) in out.
int Shell(const std::string& command, std::string* out = nullptr) {
  std::string line = command + " 2>&1";
  FILE* p = popen(line.c_str(), "r");
  if (p == nullptr) return -1;
  std::string text;
  char buf[512];
  while (std::size_t n = fread(buf, 1, sizeof buf, p)) text.append(buf, n);
  int st = pclose(p);
  if (out) *out = text;
  return WIFEXITED(st) ? WEXITSTATUS(st) : -1;
}

std::vector<fs::path> FilesEndingWith(const fs::path& dir, const std::string& suffix) {
  std::vector<fs::path> out;
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(dir, ec); it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    if (ec) break;
    const std::string name = it->path().filename().string();
    if (it->is_regular_file() && name.size() >= suffix.size() &&
        name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0)
      out.push_back(it->path());
  }
  std::sort(out.begin(), out.end());
  return out;
}

fs::path FindFile(const fs::path& dir, const std::string& name) {
  for (const auto& p : FilesEndingWith(dir, name))
    if (p.filename() == name) return p;
  return {};
}

// Every Java file below dir compiles together (the classes refer to each other).
::testing::AssertionResult JavaCompiles(const fs::path& dir) {
  auto files = FilesEndingWith(dir, ".java");
  if (files.empty()) return ::testing::AssertionFailure() << "no Java file below " << dir;
  fs::path out = dir.parent_path() / "javac-out";
  fs::remove_all(out);
  fs::create_directories(out);
  // The files are UTF-8 and may have names beyond ASCII, which javac reads only in a UTF-8 locale.
  std::string cmd = "LC_ALL=C.UTF-8 javac -nowarn -encoding UTF-8 -d '" + out.string() + "'";
  for (const auto& f : files) cmd += " '" + f.string() + "'";
  std::string text;
  if (Shell(cmd, &text) != 0) return ::testing::AssertionFailure() << "javac failed:\n" << text;
  return ::testing::AssertionSuccess();
}

[[maybe_unused]] ::testing::AssertionResult ParsesAsXml(const fs::path& file) {
  xmlDocPtr doc = xmlReadFile(file.c_str(), nullptr, XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
  if (doc == nullptr) return ::testing::AssertionFailure() << file << " does not parse as XML";
  xmlFreeDoc(doc);
  return ::testing::AssertionSuccess();
}

int Colour(unsigned p, int shift) { return static_cast<int>((p >> shift) & 0xff); }
bool Near(unsigned a, unsigned b, int tolerance = 40) {
  return std::abs(Colour(a, 16) - Colour(b, 16)) + std::abs(Colour(a, 8) - Colour(b, 8)) +
             std::abs(Colour(a, 0) - Colour(b, 0)) <=
         tolerance;
}

// The connected regions of pixels in area for which in(x, y) holds (4-neighbourhood): each
// region's bounding box and its pixel count.
template <class In>
std::vector<std::pair<Rect, int>> Regions(const Shot& s, const Rect& area, In in) {
  std::vector<std::pair<Rect, int>> out;
  std::vector<char> seen(static_cast<std::size_t>(s.Width()) * s.Height(), 0);
  for (int y = area.y; y < area.y + area.height; ++y) {
    for (int x = area.x; x < area.x + area.width; ++x) {
      if (seen[y * s.Width() + x] || !in(x, y)) continue;
      int x0 = x, x1 = x, y0 = y, y1 = y, count = 0;
      std::vector<std::pair<int, int>> stack{{x, y}};
      seen[y * s.Width() + x] = 1;
      while (!stack.empty()) {
        auto [cx, cy] = stack.back();
        stack.pop_back();
        ++count;
        x0 = std::min(x0, cx), x1 = std::max(x1, cx), y0 = std::min(y0, cy), y1 = std::max(y1, cy);
        const int d[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
        for (auto& dd : d) {
          int nx = cx + dd[0], ny = cy + dd[1];
          if (nx < area.x || ny < area.y || nx >= area.x + area.width || ny >= area.y + area.height) continue;
          if (seen[ny * s.Width() + nx] || !in(nx, ny)) continue;
          seen[ny * s.Width() + nx] = 1;
          stack.push_back({nx, ny});
        }
      }
      out.push_back({{x0, y0, x1 - x0 + 1, y1 - y0 + 1}, count});
    }
  }
  return out;
}

// The class icons on the screen: the bounding boxes of the regions painted in the colour of the
// connection launch bar (the top bar of every class icon).
std::vector<Rect> LaunchBars(const Shot& s, const Rect& area, unsigned barColour) {
  std::vector<Rect> out;
  for (const auto& [r, count] : Regions(s, area, [&](int x, int y) { return Near(s.At(x, y), barColour, 12); }))
    if (r.width - 1 > 40 && r.height - 1 >= 3 && count > 200) out.push_back(r);
  return out;
}

// Sets or clears the immutable attribute of a file; false where the file system has none. Safe
// in a signal handler.
bool SetImmutable(const char* path, bool on) {
  const int fd = ::open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) return false;
  int flags = 0;
  bool ok = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
  if (ok) {
    flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
    ok = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
  }
  ::close(fd);
  return ok;
}

// The files the walk has made immutable, kept where a signal handler can reach them: a walk
// ended by a signal (ctest's time limit, Ctrl+C) takes the attribute off before it goes. One
// ended by SIGKILL cannot: the next walk's start does it (ReleaseLeftWalks).
struct ImmutableFiles {
  static constexpr int kMax = 64;
  char paths[kMax][1024] = {};
  volatile sig_atomic_t count = 0;
};
ImmutableFiles g_immutable;

void ReleaseImmutable() {
  for (int i = 0; i < g_immutable.count; ++i) SetImmutable(g_immutable.paths[i], false);
  g_immutable.count = 0;
}

extern "C" void ReleaseImmutableAndDie(int sig) {
  ReleaseImmutable();
  ::signal(sig, SIG_DFL);
  ::raise(sig);
}

void ReleaseOnSignals() {
  for (int sig : {SIGTERM, SIGINT, SIGHUP, SIGQUIT, SIGABRT}) ::signal(sig, &ReleaseImmutableAndDie);
}

// The folders of walks that are no longer running (each holds its walk's process id in
// "walk.pid"): their files lose the immutable attribute and the folders go, so that a walk killed
// on the way leaves nothing that cannot be removed.
void ReleaseLeftWalks() {
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator("/tmp", ec)) {
    if (entry.path().filename().string().rfind("tessary-acceptance-", 0) != 0) continue;
    std::ifstream pidFile(entry.path() / "walk.pid");
    long pid = 0;
    if (!(pidFile >> pid) || pid <= 0 || (::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM)) continue;
    std::error_code walkEc;
    for (auto it = fs::recursive_directory_iterator(entry.path(), walkEc);
         !walkEc && it != fs::recursive_directory_iterator(); it.increment(walkEc))
      if (it->is_regular_file(walkEc)) SetImmutable(it->path().c_str(), false);
    fs::remove_all(entry.path(), walkEc);
  }
}

// Makes files unwritable for the program under test. File modes do not stop root (as whom CI
// runs the walk), so there the files get the immutable attribute, where the file system has it.
// Release, the destructor, a signal and the suite's end (ReleaseAll) take it off again.
class ReadOnlyFiles {
public:
  ReadOnlyFiles() = default;
  ReadOnlyFiles(const ReadOnlyFiles&) = delete;
  ReadOnlyFiles& operator=(const ReadOnlyFiles&) = delete;
  ~ReadOnlyFiles() { Release(); }

  // False, with the reason, when a file cannot be made read only here: the program could still
  // write it (it asks access() as these checks do).
  bool Lock(const std::vector<fs::path>& files, std::string& why) {
    for (const auto& file : files) {
      locked_.push_back(file);
      if (::geteuid() == 0) {
        if (g_immutable.count >= ImmutableFiles::kMax || file.string().size() >= sizeof g_immutable.paths[0]) {
          why = "too many files, or too long a name, to make immutable: " + file.string();
          return false;
        }
        std::snprintf(g_immutable.paths[g_immutable.count], sizeof g_immutable.paths[0], "%s", file.c_str());
        g_immutable.count = g_immutable.count + 1;  // counted first: a signal now still releases it
        if (!SetImmutable(file.c_str(), true)) {
          why = "the immutable attribute cannot be set on " + file.string() + ": " + std::strerror(errno);
          return false;
        }
      } else {
        std::error_code ec;
        fs::permissions(file, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                        fs::perm_options::remove, ec);
      }
      if (::access(file.c_str(), W_OK) == 0) {
        why = file.string() + " is still writeable";
        return false;
      }
    }
    return true;
  }

  void Release() {
    for (const auto& file : locked_) {
      if (::geteuid() == 0) SetImmutable(file.c_str(), false);
      std::error_code ec;
      fs::permissions(file, fs::perms::owner_write, fs::perm_options::add, ec);
    }
    locked_.clear();
  }

  // Takes the immutable attribute off everything below dir (a walk that ended early), so that
  // it can be removed.
  static void ReleaseAll(const fs::path& dir) {
    ReleaseImmutable();
    if (::geteuid() == 0) Shell("chattr -R -i '" + dir.string() + "'");
  }

private:
  std::vector<fs::path> locked_;
};

// Faults of the program that the walk shows and whose mends have not reached this branch yet: a
// check tied to one of them marks its step skipped, naming the fault, instead of failing it.
// Delete a fault's row when its mend lands, and its checks fail again wherever it comes back.
const std::map<std::string, std::string> kOpenFaults = {};

std::vector<std::string>& FaultNotes() {
  static std::vector<std::string> notes;
  return notes;
}

// Reports a failed check: a skip note when its fault is still open, else a test failure.
class FaultCheck {
public:
  FaultCheck(const char* fault, const char* file, int line, const char* cond)
      : fault_(fault), file_(file), line_(line), cond_(cond) {}
  ~FaultCheck() {
    auto it = kOpenFaults.find(fault_);
    if (it != kOpenFaults.end()) {
      FaultNotes().push_back("open fault \"" + fault_ + "\" (" + it->second + "): " + cond_ + " " + msg_.str());
    } else {
      ADD_FAILURE_AT(file_, line_) << cond_ << " [fault " << fault_ << "] " << msg_.str();
    }
  }
  std::ostream& stream() { return msg_; }

private:
  std::string fault_;
  const char* file_;
  int line_;
  const char* cond_;
  std::ostringstream msg_;
};

// Lets a check that ends the step take a message, as gtest's own do.
struct FaultSink {
  void operator=(std::ostream&) {}
};

}  // namespace

// A check that shows fault f when it fails.
#define EXPECT_SOUND(f, cond) \
  if (cond) {                 \
  } else                      \
    FaultCheck(f, __FILE__, __LINE__, #cond).stream()
// The same, ending the step.
#define ASSERT_SOUND(f, cond) \
  if (cond) {                 \
  } else                      \
    return FaultSink() = FaultCheck(f, __FILE__, __LINE__, #cond).stream()

// Longer than the double-click interval (400 ms), which the X server's event times measure: a click
// this long after another is a click of its own.
constexpr int kPastDoubleClickMs = 800;

// The walk: one program, one project, steps in order. A step that finds the program gone starts it
// again on the saved project, so that one crash does not hide the faults of the later steps.
class Session : public ::testing::Test {
protected:
  static inline std::unique_ptr<XDisplay> x;
  static inline std::unique_ptr<Tessary> app;
  static inline fs::path root, project, home;
  static inline std::string startFailure;
  static inline unsigned barColour = 0;
  static inline bool barKnown = false;
  static inline bool projectMade = false;
  // The icons' launch bars as last seen, by class name.
  static inline std::map<std::string, Rect> icons;
  // The runs of the program whose end has been checked.
  static inline int checkedRuns = 0;

  static void SetUpTestSuite() {
    ReleaseLeftWalks();
    ReleaseOnSignals();
    char tmpl[] = "/tmp/tessary-acceptance-XXXXXX";
    root = mkdtemp(tmpl);
    std::ofstream(root / "walk.pid") << ::getpid() << "\n";
    project = root / "shop";
    home = root / "home";
    fs::create_directories(project);
    fs::create_directories(home);
    WriteProjectCommands();
    x = std::make_unique<XDisplay>();
    if (!x->Start(startFailure)) return;
    app = std::make_unique<Tessary>(*x);
  }

  // The project's compile and run commands, the defaults a new project takes from the settings:
  // the installed JDK's javac over the project's classes and a main class of the walk's own (the
  // list of files is written before each compile), and java over what it made.
  static constexpr const char* kRunLine = "Tessary walk: the project's classes ran";
  static fs::path Classes() { return root / "classes"; }
  static fs::path SourceList() { return root / "sources.txt"; }
  static void WriteProjectCommands() {
    fs::create_directories(root / "main");
    std::ofstream(root / "main" / "WalkMain.java")
        << "public class WalkMain {\n  public static void main(String[] args) {\n    System.out.println(\"" << kRunLine
        << "\");\n  }\n}\n";
    fs::create_directories(home / "config");
    // -verbose: javac names each class file it wrote, so its output is never empty.
    std::ofstream(home / "config" / "tessary.ini")
        << "[Options]\ncompile=javac -nowarn -verbose -d " << Classes().string() << " @" << SourceList().string()
        << "\nrun=java -cp " << Classes().string() << " WalkMain\n";
  }
  // Lists the project's Java files and the main class for the compile, and removes what an earlier
  // compile made; answers the project's Java files.
  static std::vector<fs::path> PrepareCompile() {
    std::vector<fs::path> files = FilesEndingWith(project, ".java");
    std::ofstream list(SourceList(), std::ios::trunc);
    list << (root / "main" / "WalkMain.java").string() << "\n";
    for (const auto& f : files) list << f.string() << "\n";
    std::error_code ec;
    fs::remove_all(Classes(), ec);
    return files;
  }
  // Empty when the compile made a class file for the main class and for each of the project's
  // Java files; else what is missing.
  static std::string MissingClassFiles(const std::vector<fs::path>& sources) {
    std::set<std::string> made;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(Classes(), ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec))
      if (it->path().extension() == ".class") made.insert(it->path().stem().string());
    std::string missing;
    if (!made.count("WalkMain")) missing += " WalkMain.class";
    for (const auto& f : sources)
      if (!made.count(f.stem().string())) missing += " " + f.stem().string() + ".class";
    return missing;
  }

  static void TearDownTestSuite() {
    app.reset();
    x.reset();
    ReadOnlyFiles::ReleaseAll(project);
    if (!std::getenv("TESSARY_ACCEPTANCE_KEEP")) fs::remove_all(root);
  }

  void SetUp() override {
    if (!startFailure.empty()) GTEST_SKIP() << "no display: " << startFailure;
    stderrBefore = app->Stderr().size();
    FaultNotes().clear();
  }

  void TearDown() override {
    if (!startFailure.empty()) return;
    // The error output of this step holds no GTK, GLib or sanitizer fault.
    CheckStderr(app->Stderr(), "error output of this step");
    if (HasFailure() || !FaultNotes().empty()) Snap(::testing::UnitTest::GetInstance()->current_test_info()->name());
    if (!FaultNotes().empty()) {
      std::string notes;
      for (const auto& n : FaultNotes()) notes += "\n  " + n;
      FaultNotes().clear();
      if (!HasFailure()) GTEST_SKIP() << "this step shows open faults:" << notes;
      std::cerr << "this step also shows open faults:" << notes << "\n";
    }
  }

  // Saves the project (Ctrl+S), so that a later crash loses nothing made so far.
  void Save() {
    app->Menu({"ctrl+s"});
    x->Settle(600);
    CloseStrayWindowsAnswering("Return");
  }

  void Snap(const std::string& name) {
    fs::path dir = root.parent_path() / "tessary-acceptance-shots";
    if (const char* keep = std::getenv("TESSARY_ACCEPTANCE_SHOTS"); keep && *keep) dir = keep;
    fs::create_directories(dir);
    x->Grab().SavePpm((dir / (name + ".ppm")).string());
    std::cerr << "screen saved to " << (dir / (name + ".ppm")) << "; windows: " << x->Titles() << "\n";
  }

  // Checks the run of the program that has ended, before another run takes the place of its error
  // output file (which the step's closing check reads): it ended by itself with status 0, unless
  // the walk killed it, and what it wrote during this step, a sanitizer's report at exit included,
  // holds no fault. Each run is checked once; one still running after seconds fails and is killed.
  void CheckEndedRun(int seconds = 0) {
    if (checkedRuns == app->Runs()) return;
    if (app->WaitExit(seconds) < 0 && app->Running()) {
      ADD_FAILURE() << "the program did not end; windows: " << x->Titles();
      app->Kill();
    }
    checkedRuns = app->Runs();
    if (!app->Killed()) {
      EXPECT_EQ(app->WaitExit(0), 0) << "the program's run number " << app->Runs() << " ended with this status";
    }
    CheckStderr(app->Stderr(), "the ended run's error output during this step");
  }

  // The error output written since the step began holds no GTK, GLib or sanitizer fault.
  void CheckStderr(const std::string& all, const char* what) {
    std::string mine = all.size() >= stderrBefore ? all.substr(stderrBefore) : all;
    for (const char* mark : {"Gtk-CRITICAL", "GtkScrollbar", "Gdk-CRITICAL"})
      EXPECT_SOUND("gtk-warnings", mine.find(mark) == std::string::npos) << what << ":\n" << mine;
    for (const char* mark : {"GLib-", "AddressSanitizer", "runtime error:", "LeakSanitizer"})
      EXPECT_EQ(mine.find(mark), std::string::npos) << what << ":\n" << mine;
  }

  // Starts a new run of the program, once the ended one is checked; the step's closing check
  // then reads the new run's error output from its start.
  bool StartRun(const std::vector<std::string>& args, const std::string& path = "") {
    CheckEndedRun();
    stderrBefore = 0;
    return app->Start(project, home, args, path);
  }

  // Ends the run with File > Exit, answering what it asks, and checks how it ended.
  void ExitRun() {
    app->Menu({"alt+f", "x"});
    CloseStrayWindowsAnswering("Return");
    CheckEndedRun(15);
  }

  // The program is running with the project open; restarts it on the project file when an
  // earlier step left it dead.
  void EnsureRunning() {
    if (app->Running()) {
      CloseStrayWindows();
      RefreshIcons();
      return;
    }
    auto prj = FilesEndingWith(project, ".qdtprj");
    std::vector<std::string> args;
    if (!prj.empty()) args.push_back(prj.front().string());
    ASSERT_TRUE(StartRun(args));
    TopWindow f;
    ASSERT_TRUE(app->Frame(f)) << "the main window did not appear; windows: " << x->Titles();
    AwaitTheSplash();
    CloseStrayWindows();
    x->Settle(800);
    RefreshIcons();
  }

  // After the program started again the view may be scaled otherwise: each named icon is matched
  // to the bar at the same place relative to all of them.
  void RefreshIcons() {
    auto bars = Icons();
    if (bars.empty() || icons.empty()) return;
    auto box = [](const std::vector<Rect>& rs) {
      int x0 = 1 << 30, y0 = 1 << 30, x1 = -(1 << 30), y1 = -(1 << 30);
      for (const auto& r : rs)
        x0 = std::min(x0, r.x), y0 = std::min(y0, r.y), x1 = std::max(x1, r.x), y1 = std::max(y1, r.y);
      return Rect{x0, y0, std::max(1, x1 - x0), std::max(1, y1 - y0)};
    };
    std::vector<Rect> old;
    for (const auto& [name, r] : icons) old.push_back(r);
    Rect ob = box(old), nb = box(bars);
    for (auto& [name, r] : icons) {
      double fx = double(r.x - ob.x) / ob.width, fy = double(r.y - ob.y) / ob.height;
      double best = 1e9;
      for (const auto& b : bars) {
        double d = std::abs(double(b.x - nb.x) / nb.width - fx) + std::abs(double(b.y - nb.y) / nb.height - fy);
        if (d < best) best = d, r = b;
      }
    }
  }

  // The splash comes over the slate a while after the main window (longer under the sanitizers and
  // on a loaded machine) and goes by itself: keys and clicks sent meanwhile would reach the splash.
  // False when it is still open.
  bool AwaitTheSplash() {
    x->WaitFor([&] { return x->Windows().size() > 1; }, 10s);
    return x->WaitFor([&] { return x->Windows().size() == 1; }, 12s);
  }

  // Closes every window but the main one (the splash, a box left by a failed step).
  void CloseStrayWindows() { CloseStrayWindowsAnswering("Escape"); }
  void CloseStrayWindowsBut(const std::string& keep) { CloseStrayWindowsAnswering("Escape", keep); }
  // Answers every window but the main one (and keep) with key; the number of windows answered.
  int CloseStrayWindowsAnswering(const std::string& key, const std::string& keep = "") {
    int answered = 0;
    for (int i = 0; i < 8; ++i) {
      x->Settle(300);
      bool any = false;
      for (const auto& w : x->Windows()) {
        if (w.title.find("Visual Stavemark, Tessary") != std::string::npos) continue;
        if (!keep.empty() && w.title.find(keep) != std::string::npos) continue;
        any = true;
        ++answered;
        x->Activate(w);
        x->Key(key);
        x->Settle(300);
        bool still = false;
        for (const auto& v : x->Windows()) still = still || v.id == w.id;
        if (still && i >= 2) x->Close(w);  // a frame that no key closes
      }
      if (!any) break;
    }
    return answered;
  }

  Rect FrameRect() {
    TopWindow f;
    app->Frame(f, 5);
    return f.rect;
  }

  // The drawing area: below the menu and tool bars, above the status bar.
  Rect SlateRect() {
    Rect f = FrameRect();
    return {f.x + 4, f.y + 80, f.width - 30, f.height - 110};
  }

  std::vector<Rect> Icons() { return LaunchBars(x->Grab(), SlateRect(), barColour); }

  // The icon whose launch bar is nearest to (px, py).
  bool IconNear(int px, int py, Rect& out) {
    auto bars = Icons();
    int best = 1 << 30;
    for (const auto& b : bars) {
      int d = std::abs(b.x - px) + std::abs(b.y - py);
      if (d < best) best = d, out = b;
    }
    return best < 200;
  }

  // Creates a managed class at (px, py) through the slate's context menu and the class dialog.
  void NewClass(int px, int py, const std::string& name) {
    std::string why;
    ASSERT_TRUE(app->ContextMenu(px, py, -7, why)) << why;
    TopWindow d;
    ASSERT_TRUE(app->Dialog("Class Properties", d)) << "no class dialog; windows: " << x->Titles();
    x->Key("ctrl+a");
    x->Type(name);
    x->Key("Return");
    ASSERT_TRUE(x->WaitNoWindow("Class Properties")) << "the class dialog stayed open";
    x->Settle(400);
    if (!barKnown) {
      barColour = x->PixelAt(px + 8, py + 6);
      barKnown = true;
    }
    Rect bar;
    ASSERT_TRUE(IconNear(px, py, bar)) << "no class icon drawn near " << px << "," << py;
    icons[name] = bar;
  }

  // Draws a connection from the launch bar of one icon to the body of another; the relationship
  // dialog is left open for the caller.
  void Connect(const std::string& from, const std::string& to) {
    Rect a = icons[from], b = icons[to];
    x->Drag(a.x + a.width / 2, a.y + a.height / 2, b.x + b.width / 2, b.y + 40);
  }

  // A box whose title holds title comes within 5 s and is answered with key; false when none came.
  bool AnswerBox(const std::string& title, const std::string& key = "Return") {
    TopWindow box;
    if (!x->WaitWindow(title, box, 5s)) return false;
    x->Activate(box);
    x->Key(key);
    EXPECT_TRUE(x->WaitNoWindow(title)) << "the \"" << title << "\" box stayed open";
    return true;
  }

  // Deletes a class with Edit > Delete, answering that its source goes too.
  void DeleteClass(const std::string& name) {
    const Rect bar = icons[name];
    x->Click(bar.x + bar.width / 2, bar.y + 30);
    x->Settle(800);
    app->Menu({"alt+e", "d"});
    EXPECT_TRUE(AnswerBox("Delete Class")) << "deleting " << name << " asked nothing: " << x->Titles();
    x->Settle(500);
    CloseStrayWindows();
    EXPECT_TRUE(x->WaitFor([&] { return Java(name).empty(); }, 5s)) << name << ".java was not removed";
    icons.erase(name);
  }

  // Clicks at a place of a window, from the top left of its client area, and lets the program react.
  void ClickIn(const TopWindow& w, int rx, int ry) {
    x->Click(w.rect.x + rx, w.rect.y + ry);
    x->Settle(300);
  }

  // Opens the members dialog of a class by a double click on its icon.
  bool OpenMembers(const std::string& name, TopWindow& out) {
    const Rect bar = icons[name];
    x->DoubleClick(bar.x + bar.width / 2, bar.y + 40);
    return app->Dialog("Members of class: " + name, out);
  }

  // Dark pixels on a band between two points, leaving out a margin at both ends (the classes and
  // the arrowhead): a line drawn there crosses it.
  int InkBetween(int x1, int y1, int x2, int y2, int margin = 30) {
    Shot s = x->Grab();
    int len = std::max(std::abs(x2 - x1), std::abs(y2 - y1));
    int hits = 0, samples = 0;
    for (int i = margin; i <= len - margin; i += 4) {
      int cx = x1 + (x2 - x1) * i / len, cy = y1 + (y2 - y1) * i / len;
      ++samples;
      bool dark = false;
      for (int dy = -6; dy <= 6 && !dark; ++dy)
        for (int dx = -6; dx <= 6 && !dark; ++dx) {
          unsigned p = s.At(cx + dx, cy + dy);
          dark = Colour(p, 16) < 90 && Colour(p, 8) < 90 && Colour(p, 0) < 90;
        }
      if (dark) ++hits;
    }
    return samples == 0 ? 0 : hits * 100 / samples;
  }

  fs::path Java(const std::string& cls) { return FindFile(project, cls + ".java"); }

  // ---- Where classes and links really are on the screen ----

  // Ink: the pixels of lines, arrowheads and text, smoothed edges included (the slate is light grey).
  // Grey only: the grid's dots and the class icons are coloured.
  static bool IsInk(unsigned p) {
    const int hi = std::max({Colour(p, 16), Colour(p, 8), Colour(p, 0)});
    const int lo = std::min({Colour(p, 16), Colour(p, 8), Colour(p, 0)});
    return hi < 160 && hi - lo < 60;
  }

  // The slate's own colour: the most common colour of the slate's area.
  static unsigned Background(const Shot& s, const Rect& area) {
    std::map<unsigned, int> count;
    for (int y = area.y; y < area.y + area.height; y += 7)
      for (int x = area.x; x < area.x + area.width; x += 7) ++count[s.At(x, y) & 0xffffff];
    unsigned best = 0;
    int most = -1;
    for (const auto& [c, n] : count)
      if (n > most) most = n, best = c;
    return best;
  }

  // The whole box of the class whose launch bar is bar, border and compartments included. The
  // selection handles cover the bar's corners, so the box is found from the slate's colour around
  // it; each edge is where most of the rows (or columns) along it meet the slate, as a link that
  // ends on the box touches only a few of them.
  static Rect ClassBox(const Shot& s, const Rect& bar, unsigned slate) {
    auto onSlate = [&](int x, int y) { return Near(s.At(x, y), slate, 6); };
    auto mostCommon = [](const std::vector<int>& v) {
      std::map<int, int> n;
      for (int e : v) ++n[e];
      int best = v.empty() ? 0 : v.front(), most = 0;
      for (const auto& [e, c] : n)
        if (c > most) most = c, best = e;
      return best;
    };
    std::vector<int> lefts, rights, tops, bottoms;
    for (int y = bar.y; y < bar.y + bar.height; ++y) {
      int l = bar.x, r = bar.x + bar.width - 1;
      while (l > 0 && !onSlate(l - 1, y)) --l;
      while (r < s.Width() - 1 && !onSlate(r + 1, y)) ++r;
      lefts.push_back(l), rights.push_back(r);
    }
    const int left = mostCommon(lefts), right = mostCommon(rights);
    for (int x = left + 2; x <= right - 2; x += 3) {
      int t = bar.y, b = bar.y + bar.height - 1;
      while (t > 0 && !onSlate(x, t - 1)) --t;
      while (b < s.Height() - 1 && !onSlate(x, b + 1)) ++b;
      tops.push_back(t), bottoms.push_back(b);
    }
    const int top = mostCommon(tops), bottom = mostCommon(bottoms);
    return {left, top, right - left + 1, bottom - top + 1};
  }

  // The boxes of every class on the screen.
  std::vector<Rect> ClassBoxes(const Shot& s) {
    std::vector<Rect> out;
    const unsigned slate = Background(s, SlateRect());
    for (const Rect& bar : LaunchBars(s, SlateRect(), barColour)) out.push_back(ClassBox(s, bar, slate));
    return out;
  }

  // The box of a named class (found by its last known launch bar).
  bool BoxOf(const Shot& s, const std::string& name, Rect& out) {
    auto it = icons.find(name);
    if (it == icons.end()) return false;
    int best = 1 << 30;
    for (const Rect& b : ClassBoxes(s)) {
      int d = std::abs(b.x - it->second.x) + std::abs(b.y - it->second.y);
      if (d < best) best = d, out = b;
    }
    return best < 60;
  }

  static bool Inside(const Rect& r, int px, int py, int grow = 0) {
    return px >= r.x - grow && py >= r.y - grow && px < r.x + r.width + grow && py < r.y + r.height + grow;
  }

  // A link on the screen: the ink connected to the border of one class outside every class box,
  // and where it touches the border of another class.
  struct Trace {
    bool reaches = false;                // the ink runs from one class to the other
    int ax = 0, ay = 0, bx = 0, by = 0;  // where it leaves the first class and meets the second
    Rect a, b;                           // the boxes of the two classes
    std::vector<std::pair<int, int>> pixels;
    // Where the link runs 55 pixels off box r (past the arrowhead or the end's symbol there): the
    // ink of the trace at that distance from r nearest to (tx, ty). False when there is none.
    bool EndNear(const Rect& r, int tx, int ty, int& ex, int& ey) const {
      int best = 1 << 30;
      for (auto [px, py] : pixels) {
        int off = std::max({r.x - px, px - (r.x + r.width - 1), r.y - py, py - (r.y + r.height - 1)});
        if (off < 52 || off > 58) continue;
        int d = std::abs(px - tx) + std::abs(py - ty);
        if (d < best) best = d, ex = px, ey = py;
      }
      return best < (1 << 30);
    }
    // The ink pixel of the trace nearest to (px, py), and its distance.
    int Nearest(int px, int py, int* nx = nullptr, int* ny = nullptr) const {
      int best = 1 << 30;
      for (auto [x, y] : pixels) {
        int d = std::max(std::abs(x - px), std::abs(y - py));
        if (d < best) {
          best = d;
          if (nx) *nx = x;
          if (ny) *ny = y;
        }
      }
      return best;
    }
  };

  // Follows the ink that leaves class box a (a ring of 3 pixels around it), through pixels outside
  // every class box, and tells whether it meets the ring around box b.
  Trace TraceLink(const Shot& s, const Rect& a, const Rect& b) {
    Trace t;
    t.a = a, t.b = b;
    const auto boxes = ClassBoxes(s);
    const Rect area = SlateRect();
    auto free = [&](int px, int py) {
      if (!Inside(area, px, py) || !IsInk(s.At(px, py))) return false;
      return std::none_of(boxes.begin(), boxes.end(), [&](const Rect& r) { return Inside(r, px, py); });
    };
    std::vector<char> seen(static_cast<std::size_t>(s.Width()) * s.Height(), 0);
    std::vector<std::pair<int, int>> stack;
    for (int py = a.y - 3; py < a.y + a.height + 3; ++py)
      for (int px = a.x - 3; px < a.x + a.width + 3; ++px)
        if (!Inside(a, px, py) && free(px, py)) {
          seen[py * s.Width() + px] = 1;
          stack.push_back({px, py});
        }
    while (!stack.empty()) {
      auto [cx, cy] = stack.back();
      stack.pop_back();
      t.pixels.push_back({cx, cy});
      if (!t.reaches && Inside(b, cx, cy, 3) && !Inside(b, cx, cy)) {
        t.reaches = true;
        t.bx = cx, t.by = cy;
      }
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
          int nx = cx + dx, ny = cy + dy;
          if (nx < 0 || ny < 0 || nx >= s.Width() || ny >= s.Height() || seen[ny * s.Width() + nx]) continue;
          if (!free(nx, ny)) continue;
          seen[ny * s.Width() + nx] = 1;
          stack.push_back({nx, ny});
        }
    }
    if (t.reaches) {
      // The point where the link leaves a: the ink on a's ring nearest to where it meets b.
      int best = 1 << 30;
      for (auto [px, py] : t.pixels)
        if (Inside(a, px, py, 3)) {
          int d = std::abs(px - t.bx) + std::abs(py - t.by);
          if (d < best) best = d, t.ax = px, t.ay = py;
        }
    }
    return t;
  }

  // The share (in percent) of points along the straight segment between two points, leaving out
  // margin at both ends, that have ink of the trace within 4 pixels: the segment is drawn there.
  static int TraceAlong(const Trace& t, int x1, int y1, int x2, int y2, int margin) {
    int len = std::max(std::abs(x2 - x1), std::abs(y2 - y1));
    int hits = 0, samples = 0;
    for (int i = margin; i <= len - margin; i += 3) {
      ++samples;
      if (t.Nearest(x1 + (x2 - x1) * i / len, y1 + (y2 - y1) * i / len) <= 4) ++hits;
    }
    return samples == 0 ? 0 : hits * 100 / samples;
  }

  // The link between two named classes is drawn: ink runs from one box to the other, and the
  // straight stretch between its ends (55 pixels off each box, past arrowheads and end symbols)
  // is drawn along its length, not only an arrowhead at an end.
  // A link with bends is only followed (straight is false): its segments are checked by the caller.
  ::testing::AssertionResult LinkDrawn(const std::string& from, const std::string& to, Trace* out = nullptr,
                                       bool straight = true) {
    Shot s = x->Grab();
    Rect a, b;
    if (!BoxOf(s, from, a) || !BoxOf(s, to, b))
      return ::testing::AssertionFailure() << "no box found for " << from << " or " << to;
    Trace t = TraceLink(s, a, b);
    if (out) *out = t;
    if (!t.reaches) {
      std::ostringstream boxes;
      for (const Rect& r : ClassBoxes(s)) boxes << " " << r.x << "," << r.y << " " << r.width << "x" << r.height;
      return ::testing::AssertionFailure()
             << "no line runs from " << from << " (" << a.x << "," << a.y << " " << a.width << "x" << a.height
             << ") to " << to << " (" << b.x << "," << b.y << " " << b.width << "x" << b.height << "); the ink from "
             << from << " covers " << t.pixels.size() << " pixels; class boxes:" << boxes.str();
    }
    if (!straight) return ::testing::AssertionSuccess();
    int ax = 0, ay = 0, bx = 0, by = 0;
    if (!t.EndNear(a, t.bx, t.by, ax, ay) || !t.EndNear(b, ax, ay, bx, by) || !t.EndNear(a, bx, by, ax, ay))
      return ::testing::AssertionFailure()
             << "the line from " << from << " to " << to << " does not run 55 pixels clear of both classes";
    const int along = TraceAlong(t, ax, ay, bx, by, 3);
    if (along < 80)
      return ::testing::AssertionFailure()
             << "the line from " << from << " at " << ax << "," << ay << " to " << to << " at " << bx << "," << by
             << " is drawn along " << along << "% of its length";
    return ::testing::AssertionSuccess();
  }

  // A point on the line of the link between two classes, part of the way from one to the other,
  // found from the screen.
  ::testing::AssertionResult PointOnLink(const std::string& from, const std::string& to, double part, int& mx,
                                         int& my) {
    Trace t;
    auto drawn = LinkDrawn(from, to, &t);
    if (!drawn) return drawn;
    t.Nearest(t.ax + static_cast<int>((t.bx - t.ax) * part), t.ay + static_cast<int>((t.by - t.ay) * part), &mx, &my);
    return drawn;
  }

  // ---- Classes and links on a printed page (the preview) ----

  // Ink on the white page: grey, the light edges of thin scaled-down lines included.
  static bool IsPageInk(unsigned p) {
    const int hi = std::max({Colour(p, 16), Colour(p, 8), Colour(p, 0)});
    const int lo = std::min({Colour(p, 16), Colour(p, 8), Colour(p, 0)});
    return hi < 200 && hi - lo < 40;
  }

  // The boxes of the classes on a page. A class's name section is the only sizeable coloured
  // region a page shows (besides the new diagram's hint); its box runs from there down along its
  // left and right border to the last compartment (both, as a link may leave a border).
  static std::vector<Rect> PageClassBoxes(const Shot& s, const Rect& area) {
    auto coloured = [&](int px, int py) {
      const unsigned p = s.At(px, py);
      const int hi = std::max({Colour(p, 16), Colour(p, 8), Colour(p, 0)});
      const int lo = std::min({Colour(p, 16), Colour(p, 8), Colour(p, 0)});
      return hi - lo >= 30 && hi >= 100;
    };
    auto white = [&](int px, int py) { return !IsPageInk(s.At(px, py)) && !coloured(px, py); };
    std::vector<Rect> out;
    for (const auto& [r, count] : Regions(s, area, coloured)) {
      const int x0 = r.x, x1 = r.x + r.width - 1, y0 = r.y, y1 = r.y + r.height - 1;
      if (x1 - x0 < 20 || y1 - y0 < 8 || count < 150) continue;
      auto down = [&](int column) {
        int b = y1;
        auto clear = [&](int row) {
          for (int cx = column - 2; cx <= column + 2; ++cx)
            if (!white(cx, row)) return false;
          return true;
        };
        while (b + 1 < area.y + area.height && !clear(b + 1)) ++b;
        return b;
      };
      const int bottom = std::min(down(x0 - 1), down(x1 + 1));
      out.push_back({x0 - 2, y0 - 2, x1 - x0 + 5, bottom - y0 + 3});
    }
    return out;
  }

  // The pairs of boxes (i < j) that ink joins: ink that leaves box i (a ring of 3 pixels around it)
  // and runs, outside every box, to the ring around box j. Ink may skip reach - 1 pixels.
  std::set<std::pair<int, int>> LinkedBoxes(const Shot& s, const Rect& area, const std::vector<Rect>& boxes,
                                            bool (*ink)(unsigned), int reach) {
    std::set<std::pair<int, int>> out;
    auto free = [&](int px, int py) {
      if (!Inside(area, px, py) || !ink(s.At(px, py))) return false;
      return std::none_of(boxes.begin(), boxes.end(), [&](const Rect& r) { return Inside(r, px, py); });
    };
    for (std::size_t i = 0; i < boxes.size(); ++i) {
      const Rect& a = boxes[i];
      std::vector<char> seen(static_cast<std::size_t>(s.Width()) * s.Height(), 0);
      std::vector<std::pair<int, int>> stack;
      for (int py = a.y - 3; py < a.y + a.height + 3; ++py)
        for (int px = a.x - 3; px < a.x + a.width + 3; ++px)
          if (!Inside(a, px, py) && free(px, py)) {
            seen[py * s.Width() + px] = 1;
            stack.push_back({px, py});
          }
      while (!stack.empty()) {
        auto [cx, cy] = stack.back();
        stack.pop_back();
        for (std::size_t j = 0; j < boxes.size(); ++j)
          if (j != i && Inside(boxes[j], cx, cy, 3)) out.insert({std::min(i, j), std::max(i, j)});
        for (int dy = -reach; dy <= reach; ++dy)
          for (int dx = -reach; dx <= reach; ++dx) {
            int nx = cx + dx, ny = cy + dy;
            if (nx < 0 || ny < 0 || nx >= s.Width() || ny >= s.Height() || seen[ny * s.Width() + nx]) continue;
            if (!free(nx, ny)) continue;
            seen[ny * s.Width() + nx] = 1;
            stack.push_back({nx, ny});
          }
      }
    }
    return out;
  }

  // The classes' places in the saved diagrams (logical units), by name.
  std::map<std::string, Rect> SavedClassPlaces() {
    std::map<std::string, Rect> out;
    for (const auto& q : FilesEndingWith(project, ".qdm")) {
      const std::string text = ReadFile(q);
      for (std::size_t at = text.find("/{ class CClass/"); at != std::string::npos;
           at = text.find("/{ class CClass/", at + 1)) {
        std::size_t loc = text.find("/Location/", at);
        if (loc == std::string::npos) break;
        unsigned l = 0, t = 0, r = 0, b = 0;
        if (std::sscanf(text.c_str() + loc + 10, "%x %x %x %x", &l, &t, &r, &b) != 4) continue;
        std::size_t q1 = text.find('"', loc), q2 = q1 == std::string::npos ? q1 : text.find('"', q1 + 1);
        if (q2 == std::string::npos) continue;
        out[text.substr(q1 + 1, q2 - q1 - 1)] = {
            static_cast<int>(static_cast<int32_t>(l)), static_cast<int>(static_cast<int32_t>(t)),
            static_cast<int>(static_cast<int32_t>(r - l)), static_cast<int>(static_cast<int32_t>(b - t))};
      }
    }
    return out;
  }

  std::size_t stderrBefore = 0;
};

TEST_F(Session, Step01_StartsAndTheSplashClosesByItself) {
  ASSERT_TRUE(StartRun({}));
  TopWindow f;
  ASSERT_TRUE(app->Frame(f)) << "windows: " << x->Titles();
  // The splash comes a while after the main window, not always at once, and goes away on its own,
  // without a click on it.
  EXPECT_SOUND("splash", AwaitTheSplash()) << "still open: " << x->Titles();
  CloseStrayWindows();
}

TEST_F(Session, Step02_NewProjectThroughTheWizardWithADefaultPackage) {
  EnsureRunning();
  app->Menu({"alt+f", "n"});
  TopWindow d;
  ASSERT_TRUE(app->Dialog("Project Options", d)) << x->Titles();
  x->Key("ctrl+a");
  x->Type("Shop");
  x->Keys({"Tab", "Tab", "Tab", "Tab"});
  x->Type("com.shop");
  x->Key("Return");  // to the file name page
  x->Settle(400);
  x->Key("Return");  // to the kind of application
  x->Settle(400);
  x->Key("Return");  // finish
  ASSERT_TRUE(x->WaitNoWindow("Project Options")) << "the wizard did not finish";
  ASSERT_TRUE(x->WaitFor([&] { return !FilesEndingWith(project, ".qdtprj").empty(); }))
      << "no project file written in " << project;
  EXPECT_TRUE(x->WaitFor([&] { return !FilesEndingWith(project, ".qdm").empty(); })) << "no diagram file";
  EXPECT_TRUE(x->WaitFor([&] { return x->HasWindow(".qdtprj - Visual Stavemark"); }))
      << "the caption does not name the project: " << x->Titles();
  projectMade = true;
}

TEST_F(Session, Step03_ClassesFromTheSlatesContextMenu) {
  EnsureRunning();
  Rect s = SlateRect();
  NewClass(s.x + 200, s.y + 330, "Product");
  // Item stands well apart from Product (which grows with its members), so that the line between
  // them is longer than the arrowhead.
  NewClass(s.x + 950, s.y + 330, "Item");
  NewClass(s.x + 800, s.y + 630, "Order");
  for (const char* cls : {"Product", "Item", "Order"}) {
    fs::path j = Java(cls);
    ASSERT_FALSE(j.empty()) << cls << ".java was not written";
    // The wizard's default package is the package of every new class.
    EXPECT_SOUND("wizard-package", ReadFile(j).find("package com.shop;") != std::string::npos) << cls;
    EXPECT_SOUND("wizard-package", j.parent_path().filename() == "shop") << j;
  }
  EXPECT_TRUE(JavaCompiles(project));
  EXPECT_EQ(Icons().size(), 3u);
  Save();
}

namespace {

// Places in the members dialog, from the top left of its client area.
struct MembersLayout {
  static constexpr int kRow0Y = 37, kRowH = 20, kRowX = 124;
  static constexpr int kButtonsY = 212, kNewX = 52, kCutX = 142, kCopyX = 231, kPasteX = 320, kPropsX = 515;
  static constexpr int kCloseX = 1136, kCloseY = 263;
  // The methods' list and buttons lie as the attributes' do, this far to the right.
  static constexpr int kMethodsX = 600;
};

}  // namespace

TEST_F(Session, Step04_MembersThroughTheMembersDialog) {
  EnsureRunning();
  Rect p = icons["Product"];
  ASSERT_GT(p.width, 0) << "no Product icon";
  x->DoubleClick(p.x + p.width / 2, p.y + 40);
  TopWindow m;
  ASSERT_TRUE(app->Dialog("Members of class: Product", m)) << x->Titles();
  using L = MembersLayout;
  auto at = [&](int rx, int ry) { return std::pair<int, int>{m.rect.x + rx, m.rect.y + ry}; };
  auto click = [&](int rx, int ry) {
    auto [cx, cy] = at(rx, ry);
    x->Click(cx, cy);
    x->Settle(300);
  };
  auto addAttribute = [&](const std::string& name, const std::string& type) {
    click(L::kNewX, L::kButtonsY);
    TopWindow d;
    ASSERT_TRUE(app->Dialog("Data: Product::", d)) << x->Titles() << " members dialog at " << m.rect.x << ","
                                                   << m.rect.y << " " << m.rect.width << "x" << m.rect.height;
    x->Keys({"Tab", "ctrl+a"});
    x->Type(name);
    x->Keys({"Tab", "ctrl+a"});
    x->Type(type);
    x->Key("Return");
    ASSERT_TRUE(x->WaitNoWindow("Data: Product::"));
    TopWindow g;
    if (x->WaitWindow("getter/setter", g, 3s)) {
      x->Activate(g);
      x->Key("Return");
      ASSERT_TRUE(x->WaitNoWindow("getter/setter"));
    }
    x->Settle(300);
  };
  addAttribute("price", "double");
  addAttribute("name", "String");
  fs::path j = Java("Product");
  ASSERT_FALSE(j.empty());
  ASSERT_TRUE(x->WaitFor([&] { return ReadFile(j).find("String name;") != std::string::npos; }))
      << "the new attribute is not in the source:\n"
      << ReadFile(j);
  EXPECT_NE(ReadFile(j).find("double price;"), std::string::npos);

  // Edit: the second row's properties, an initial value.
  click(L::kRowX, L::kRow0Y + L::kRowH);
  click(L::kPropsX, L::kButtonsY);
  TopWindow e;
  ASSERT_TRUE(app->Dialog("Data: Product::name", e)) << x->Titles();
  x->Keys({"Tab", "Tab", "Tab", "ctrl+a"});
  x->Type("\"none\"");
  x->Key("Return");
  ASSERT_TRUE(x->WaitNoWindow("Data: Product::name"));
  EXPECT_TRUE(x->WaitFor([&] { return ReadFile(j).find("name = \"none\";") != std::string::npos; })) << ReadFile(j);

  // Reorder: drag the second row onto the first. The class's file takes the new order when the
  // dialog closes (Close regenerates it), so the walk closes the dialog to see it and opens it again.
  x->Activate(m);
  auto [fx, fy] = at(L::kRowX, L::kRow0Y + L::kRowH);
  auto [tx, ty] = at(L::kRowX, L::kRow0Y);
  x->Drag(fx, fy, tx, ty);
  x->Settle(500);
  click(L::kCloseX, L::kCloseY);
  ASSERT_TRUE(x->WaitNoWindow("Members of class")) << x->Titles();
  EXPECT_SOUND("drag-reorder", x->WaitFor(
                                   [&] {
                                     std::string src = ReadFile(j);
                                     auto n = src.find("String name"), pr = src.find("double price;");
                                     return n != std::string::npos && pr != std::string::npos && n < pr;
                                   },
                                   5s))
      << "dragging the second attribute to the top did not reorder the source:\n"
      << ReadFile(j);
  x->Settle(300);
  {
    Rect bar;
    if (IconNear(p.x, p.y, bar)) p = bar;
  }
  x->DoubleClick(p.x + p.width / 2, p.y + 40);
  ASSERT_TRUE(app->Dialog("Members of class: Product", m)) << "the members dialog did not open again: " << x->Titles();

  // Cut the price attribute (its row is where the source has it) and paste it back.
  std::string before = ReadFile(j);
  int priceRow = before.find("String name") < before.find("double price;") ? 1 : 0;
  click(L::kRowX, L::kRow0Y + priceRow * L::kRowH);
  click(L::kCutX, L::kButtonsY);
  TopWindow q;
  if (x->WaitWindow("Cut", q, 2s)) {  // a question about the accessors
    x->Activate(q);
    x->Key("Return");
  }
  EXPECT_TRUE(x->WaitFor([&] { return ReadFile(j).find("double price;") == std::string::npos; }, 5s))
      << "cut left the attribute in the source:\n"
      << ReadFile(j);
  click(L::kPasteX, L::kButtonsY);
  // Questions about the accessors, which the cut left in place.
  for (int i = 0; i < 3; ++i) {
    x->Settle(700);
    bool asked = false;
    for (const auto& w : x->Windows()) {
      if (w.title.find("Members of class") != std::string::npos ||
          w.title.find("Visual Stavemark") != std::string::npos)
        continue;
      asked = true;
      x->Activate(w);
      x->Key("Return");
    }
    if (!asked) break;
  }
  EXPECT_TRUE(x->WaitFor([&] { return ReadFile(j).find("double price;") != std::string::npos; }, 5s))
      << "paste did not bring the attribute back:\n"
      << ReadFile(j);

  click(L::kCloseX, L::kCloseY);
  EXPECT_TRUE(x->WaitNoWindow("Members of class")) << x->Titles();
  EXPECT_TRUE(JavaCompiles(project));
  x->Settle(300);
  Rect bar;
  if (IconNear(p.x, p.y, bar)) icons["Product"] = bar;
  Save();
}

TEST_F(Session, Step05_InheritanceLinkDrawnWithTheMouse) {
  EnsureRunning();
  ASSERT_GT(icons["Item"].width, 0);
  Connect("Item", "Product");
  TopWindow d;
  ASSERT_TRUE(app->Dialog("Type of relationship", d)) << x->Titles();
  x->Key("Return");  // "Extends" comes first and is chosen
  ASSERT_TRUE(x->WaitNoWindow("Type of relationship"));
  x->Settle(500);
  bool warned5 = x->HasWindow("Warning");  // "No derived class in Links container"
  CloseStrayWindowsAnswering("Return");
  ASSERT_SOUND("links-crash", app->Running() && !warned5);
  fs::path j = Java("Item");
  EXPECT_SOUND("links-crash", x->WaitFor([&] { return ReadFile(j).find("extends Product") != std::string::npos; }, 5s));
  // The line itself is drawn between the two classes, not only its arrowhead.
  auto drawn = LinkDrawn("Item", "Product");
  EXPECT_SOUND("link-lines", drawn) << drawn.message();
  EXPECT_TRUE(JavaCompiles(project));
  Save();
}

TEST_F(Session, Step06_OneToManyAssociationDrawnWithTheMouse) {
  EnsureRunning();
  Connect("Product", "Order");
  TopWindow d;
  ASSERT_SOUND("links-crash", app->Dialog("Type of relationship", d));
  // Extends, then "1 to 0..1", "1 to 1", "1 to m".
  x->Keys({"Home", "Down", "Down", "Down"});
  x->Key("Return");
  ASSERT_TRUE(x->WaitNoWindow("Type of relationship"));
  x->Settle(500);
  bool warned6 = x->HasWindow("Warning");
  CloseStrayWindowsAnswering("Return");
  ASSERT_SOUND("links-crash", app->Running() && !warned6);
  fs::path j = Java("Product");
  EXPECT_SOUND("links-crash", x->WaitFor([&] { return ReadFile(j).find("Order") != std::string::npos; }, 5s));
  auto drawn = LinkDrawn("Product", "Order");
  EXPECT_SOUND("link-lines", drawn) << drawn.message();
  EXPECT_TRUE(JavaCompiles(project));
  Save();
}

TEST_F(Session, Step07_ConnectionCancelledInTheRelationshipDialog) {
  EnsureRunning();
  Rect order = icons["Order"], item = icons["Item"];
  std::string itemBefore = ReadFile(Java("Item")), orderBefore = ReadFile(Java("Order"));
  Connect("Order", "Item");
  TopWindow d;
  ASSERT_SOUND("links-crash", app->Dialog("Type of relationship", d));
  x->Key("Escape");
  ASSERT_TRUE(x->WaitNoWindow("Type of relationship"));
  x->Settle(500);
  ASSERT_SOUND("links-crash", app->Running()) << "the program ended when the relationship dialog was cancelled";
  EXPECT_EQ(ReadFile(Java("Item")), itemBefore);
  EXPECT_EQ(ReadFile(Java("Order")), orderBefore);
  // Nothing is left drawn where the connection ran.
  EXPECT_SOUND("links-crash",
               InkBetween(order.x + order.width / 2, order.y - 10, item.x + item.width / 2, item.y + 120, 10) <= 10)
      << "a part of the cancelled connection is still drawn";
}

TEST_F(Session, Step08_DoubleClickDuringAConnectionLeavesNoHalfLink) {
  EnsureRunning();
  Rect order = icons["Order"];
  ASSERT_GT(order.width, 0);
  Rect s = SlateRect();
  int ex = order.x + order.width / 2, ey = s.y + s.height - 60;
  // Released on the empty surface the connection goes on with a bend; a double click there ends it.
  x->Drag(order.x + order.width / 2, order.y + order.height / 2, ex, ey);
  x->Settle(300);
  x->DoubleClick(ex, ey);
  x->Settle(500);
  x->Key("Escape");
  x->Settle(300);
  ASSERT_SOUND("connection-dblclick", app->Running());
  EXPECT_SOUND("connection-dblclick", InkBetween(order.x + order.width / 2, order.y + 120, ex, ey, 15) <= 10)
      << "a half-drawn link stays on the slate";
  // The slate is idle again: its context menu opens (it is refused while a connection is drawn).
  x->Click(ex + 150, ey, 3);
  bool idle = !x->PopupMenuItems(3s).empty();
  x->Key("Escape");
  x->Settle(300);
  if (!idle) app->Kill();  // the next step starts the program again on the saved project
  EXPECT_SOUND("connection-dblclick", idle) << "the slate still draws a connection after the double click";
}

namespace {

// The slate snaps every point of a gesture to its grid of 10 units, as this does.
int SnapToGrid(int c) {
  int r = c % 10;
  return r > 5 ? c + 10 - r : c - r;
}

// What a drag from device d1 to d2 moves a class by, in slate units, on an axis whose units map to
// device pixels as device = offset + unit * scale: the difference of the two snapped points. The
// mapping is measured from the screen to a pixel or two, so every move that a mapping within two
// units of it gives is taken.
std::set<int> SnappedMoves(int d1, int d2, double offset, double scale) {
  std::set<int> out;
  for (double e = -2; e <= 2; e += 0.25)
    out.insert(SnapToGrid(static_cast<int>(std::lround((d2 - offset) / scale + e))) -
               SnapToGrid(static_cast<int>(std::lround((d1 - offset) / scale + e))));
  return out;
}

std::string Join(const std::set<int>& values) {
  std::string out;
  for (int v : values) out += (out.empty() ? "" : " or ") + std::to_string(v);
  return out;
}

}  // namespace

TEST_F(Session, Step09_MovingAClassAndALinkSegment) {
  EnsureRunning();
  Shot start = x->Grab();
  Rect order, product, item;
  ASSERT_TRUE(BoxOf(start, "Order", order) && BoxOf(start, "Product", product) && BoxOf(start, "Item", item))
      << "the classes are not where the walk saw them last";
  // Where the slate draws its units: from the saved places of the classes and their boxes.
  auto saved = SavedClassPlaces();
  ASSERT_TRUE(saved.count("Order") && saved.count("Product") && saved.count("Item"))
      << "the saved diagram lacks a class";
  ASSERT_NE(saved["Item"].x, saved["Product"].x);
  ASSERT_NE(saved["Order"].y, saved["Product"].y);
  const double sx = double(item.x - product.x) / (saved["Item"].x - saved["Product"].x);
  const double sy = double(order.y - product.y) / (saved["Order"].y - saved["Product"].y);
  const double ox = product.x - saved["Product"].x * sx, oy = product.y - saved["Product"].y * sy;

  // The class body, below its launch bar, selects the class and then moves it.
  const Rect orderBar = icons["Order"];
  const int gx = orderBar.x + orderBar.width / 2, gy = orderBar.y + 30;
  x->Click(gx, gy);
  x->Pause(kPastDoubleClickMs);
  x->Drag(gx, gy, gx + 80, gy + 60);
  x->Settle(500);
  // It lands where the pointer let go, on the slate's grid.
  const std::set<int> mx = SnappedMoves(gx, gx + 80, ox, sx), my = SnappedMoves(gy, gy + 60, oy, sy);
  Shot after = x->Grab();
  Rect moved{};
  int best = 1 << 30;
  for (const Rect& b : ClassBoxes(after)) {
    int d = std::abs(b.x - order.x - 80) + std::abs(b.y - order.y - 60);
    if (d < best) best = d, moved = b;
  }
  ASSERT_LT(best, 60) << "Order is gone";
  auto landed = [](int at, int from, const std::set<int>& moves, double scale) {
    return std::any_of(moves.begin(), moves.end(),
                       [&](int m) { return std::abs(at - from - static_cast<int>(std::lround(m * scale))) <= 2; });
  };
  EXPECT_SOUND("move-drag", landed(moved.x, order.x, mx, sx) && landed(moved.y, order.y, my, sy))
      << "Order is at " << moved.x << "," << moved.y << ", was at " << order.x << "," << order.y
      << "; the drag of 80,60 pixels moves it by " << Join(mx) << " by " << Join(my) << " units at " << sx << "," << sy
      << " pixels a unit";
  {
    Rect bar;
    if (IconNear(moved.x, moved.y, bar)) icons["Order"] = bar;
  }
  // The association follows the class.
  Trace link;
  auto follows = LinkDrawn("Product", "Order", &link);
  EXPECT_SOUND("link-lines", follows) << "the association did not follow the moved class: " << follows.message();

  // Dragging the link's middle makes a bend there: the line runs through the new point.
  if (link.reaches) {
    int lx = 0, ly = 0;
    link.Nearest((link.ax + link.bx) / 2, (link.ay + link.by) / 2, &lx, &ly);
    x->Click(lx, ly);
    x->Pause(kPastDoubleClickMs);
    x->Drag(lx, ly, lx, ly + 90);
    x->Settle(500);
    // A click on the empty slate lets go of the link, whose selection marks cover its ends.
    const Rect slate = SlateRect();
    x->Click(slate.x + 60, slate.y + slate.height - 40);
    x->Settle(800);
    Trace bent;
    auto whole = LinkDrawn("Product", "Order", &bent, false);
    EXPECT_SOUND("bend", whole) << "the link is broken after the bend: " << whole.message();
    int bx = 0, by = 0;
    // The bend is on the grid point nearest to where the pointer let go, and straight lines run
    // to it from both classes.
    const int off = bent.Nearest(lx, ly + 90, &bx, &by);
    EXPECT_SOUND("bend", bent.reaches && off <= 1 + static_cast<int>(std::ceil(5 * std::max(sx, sy))))
        << "the link runs " << off << " pixels from where its middle was dropped (" << lx << "," << ly + 90 << ")";
    int ax = 0, ay = 0, cx = 0, cy = 0;
    const bool ends = bent.reaches && bent.EndNear(bent.a, bx, by, ax, ay) && bent.EndNear(bent.b, bx, by, cx, cy);
    EXPECT_SOUND("bend", ends && TraceAlong(bent, ax, ay, bx, by, 3) >= 80)
        << "no segment runs from " << ax << "," << ay << " to the bend at " << bx << "," << by;
    EXPECT_SOUND("bend", ends && TraceAlong(bent, bx, by, cx, cy, 3) >= 80)
        << "no segment runs from the bend at " << bx << "," << by << " to " << cx << "," << cy;
  }
  Save();
  // On disk too, Order moved by the snapped drag.
  auto now = SavedClassPlaces();
  EXPECT_SOUND("move-drag", mx.count(now["Order"].x - saved["Order"].x) && my.count(now["Order"].y - saved["Order"].y))
      << "Order moved by " << now["Order"].x - saved["Order"].x << "," << now["Order"].y - saved["Order"].y
      << " units, not by " << Join(mx) << "," << Join(my);

  // A class that is not selected moves by a drag of its body too, while another is selected, and
  // leaves nothing behind: where it was only the slate shows, and no other class keeps its marks.
  const Rect itemBar = icons["Item"], productBar = icons["Product"];
  x->Click(productBar.x + productBar.width / 2, productBar.y + 30);
  x->Pause(kPastDoubleClickMs);
  Shot was = x->Grab();
  Rect itemWas;
  ASSERT_TRUE(BoxOf(was, "Item", itemWas)) << "no Item on the slate";
  const int ix = itemBar.x + itemBar.width / 2, iy = itemBar.y + 30;
  x->Drag(ix, iy, ix, iy + 120);
  x->Settle(500);
  Shot after2 = x->Grab();
  const unsigned slateColour = Background(after2, SlateRect());
  Rect itemNow{};
  best = 1 << 30;
  for (const Rect& b : ClassBoxes(after2)) {
    int d = std::abs(b.x - itemWas.x) + std::abs(b.y - itemWas.y - 120);
    if (d < best) best = d, itemNow = b;
  }
  ASSERT_LT(best, 60) << "Item is not where it was dragged";
  const std::set<int> iyMoves = SnappedMoves(iy, iy + 120, oy, sy);
  EXPECT_TRUE(landed(itemNow.y, itemWas.y, iyMoves, sy) && std::abs(itemNow.x - itemWas.x) <= 2)
      << "Item is at " << itemNow.x << "," << itemNow.y << ", was at " << itemWas.x << "," << itemWas.y;
  {
    Rect bar;
    if (IconNear(itemNow.x, itemNow.y, bar)) icons["Item"] = bar;
  }
  Rect productNow;
  ASSERT_TRUE(BoxOf(after2, "Product", productNow));
  const Trace itemLink = TraceLink(after2, itemNow, productNow);
  std::set<std::pair<int, int>> linkInk(itemLink.pixels.begin(), itemLink.pixels.end());
  int leftBehind = 0, lx0 = 0, ly0 = 0;
  for (int py = itemWas.y - 2; py < itemWas.y + itemWas.height + 2; ++py)
    for (int px = itemWas.x - 2; px < itemWas.x + itemWas.width + 2; ++px) {
      if (Inside(itemNow, px, py, 2) || linkInk.count({px, py})) continue;
      const unsigned c = after2.At(px, py);
      const bool gridDot = Colour(c, 16) < 60 && Colour(c, 8) > 100 && Colour(c, 0) > 100;
      if (!Near(c, slateColour, 6) && !gridDot && leftBehind++ == 0) lx0 = px, ly0 = py;
    }
  EXPECT_EQ(leftBehind, 0) << "the drag left " << leftBehind << " pixels drawn where Item was, the first at " << lx0
                           << "," << ly0;
  // Selection marks (black squares in the corners) stay on no class but the one dragged.
  for (const Rect& b : ClassBoxes(after2)) {
    if (b.x == itemNow.x && b.y == itemNow.y) continue;
    int black = 0;
    for (int py = b.y + 1; py < b.y + 16; ++py)
      for (int px = b.x + 1; px < b.x + 16; ++px)
        if (std::max({Colour(after2.At(px, py), 16), Colour(after2.At(px, py), 8), Colour(after2.At(px, py), 0)}) < 40)
          ++black;
    EXPECT_LT(black, 100) << "the class at " << b.x << "," << b.y << " still shows selection marks";
  }
  Save();
}

TEST_F(Session, Step09b_LinksHaveTheirContextMenus) {
  EnsureRunning();
  const Rect s = SlateRect();
  // Two classes of this step's own, one above the other right of the new diagram's hint and
  // above the classes the later steps use, far apart for a long line; they go again at the end of
  // the step, so the project is left as the walk made it.
  NewClass(s.x + 760, s.y + 20, "Shelf");
  NewClass(s.x + 760, s.y + 320, "Fridge");
  ASSERT_GT(icons["Shelf"].width, 0);
  ASSERT_GT(icons["Fridge"].width, 0);
  const fs::path shelf = Java("Shelf"), fridge = Java("Fridge");
  ASSERT_FALSE(shelf.empty() || fridge.empty()) << "the new classes have no source";
  Save();
  // How many links of a kind the saved diagram holds.
  auto savedLinks = [&](const std::string& kind) {
    int n = 0;
    for (const auto& q : FilesEndingWith(project, ".qdm")) {
      const std::string text = ReadFile(q);
      for (std::size_t at = text.find("{ class " + kind); at != std::string::npos;
           at = text.find("{ class " + kind, at + 1))
        ++n;
    }
    return n;
  };
  const int inheritances = savedLinks("BaseClassRef"), associations = savedLinks("AssociationChain");
  // The text rows of the menu a right click at (px, py) opens; the menu is closed again.
  auto menuRows = [&](int px, int py) {
    x->Click(px, py, 3);
    const std::size_t rows = x->PopupMenuItems(3s).size();
    if (x->PopupOpen()) x->Key("Escape");
    x->Settle(300);
    return rows;
  };
  // The selection marks of the link's bends (blue squares) within 20 pixels of (px, py).
  auto bendMarks = [&](int px, int py) {
    Shot shot = x->Grab();
    int n = 0;
    for (int yy = py - 20; yy <= py + 20; ++yy)
      for (int xx = px - 20; xx <= px + 20; ++xx) {
        const unsigned c = shot.At(xx, yy);
        n += Colour(c, 0) > 180 && Colour(c, 16) < 140 && Colour(c, 8) < 140;
      }
    return n;
  };
  std::string why;

  // An inheritance link: its menu holds "Add Bend", "Delete Relationship", "View class list..."
  // and "Center view".
  Connect("Fridge", "Shelf");
  TopWindow d;
  ASSERT_TRUE(app->Dialog("Type of relationship", d)) << x->Titles();
  x->Key("Return");  // "Extends"
  ASSERT_TRUE(x->WaitNoWindow("Type of relationship"));
  x->Settle(500);
  CloseStrayWindowsAnswering("Return");
  ASSERT_TRUE(x->WaitFor([&] { return ReadFile(fridge).find("extends Shelf") != std::string::npos; }, 5s))
      << ReadFile(fridge);
  int lx = 0, ly = 0;
  auto drawn = PointOnLink("Fridge", "Shelf", 0.5, lx, ly);
  ASSERT_TRUE(drawn) << drawn.message();
  ASSERT_EQ(menuRows(lx, ly), 4u) << "a right click on the inheritance link's line opens no menu of its own";
  EXPECT_LT(bendMarks(lx, ly), 5) << "a bend is marked where the link has none";

  // "Add Bend" puts a bend where the menu was opened (the selected link marks it); "Delete Bend"
  // there takes it away.
  ASSERT_TRUE(app->ContextMenuKeys(lx, ly, {"Home", "Return"}, why)) << why;
  x->Settle(500);
  EXPECT_GE(bendMarks(lx, ly), 40) << "\"Add Bend\" made no bend at " << lx << "," << ly;
  ASSERT_TRUE(app->ContextMenuKeys(lx, ly, {"Home", "Return"}, why)) << why;
  x->Settle(500);
  EXPECT_LT(bendMarks(lx, ly), 5) << "\"Delete Bend\" left the bend at " << lx << "," << ly;
  EXPECT_TRUE(LinkDrawn("Fridge", "Shelf"));

  // Edit > Delete leaves a selected link alone: links go through their own menu.
  app->Menu({"alt+e", "d"});
  x->Settle(500);
  CloseStrayWindows();
  EXPECT_TRUE(LinkDrawn("Fridge", "Shelf")) << "Edit > Delete removed the selected link";
  EXPECT_NE(ReadFile(fridge).find("extends Shelf"), std::string::npos);

  // "Delete Relationship": the line goes, and Fridge no longer extends Shelf.
  ASSERT_TRUE(app->ContextMenuKeys(lx, ly, {"Home", "Down", "Return"}, why)) << why;
  x->Settle(500);
  CloseStrayWindowsAnswering("Return");
  ASSERT_TRUE(app->Running()) << "the program ended when the inheritance link was deleted";
  EXPECT_TRUE(x->WaitFor([&] { return ReadFile(fridge).find("extends") == std::string::npos; }, 5s))
      << "Fridge still extends Shelf:\n"
      << ReadFile(fridge);
  EXPECT_FALSE(LinkDrawn("Fridge", "Shelf")) << "the deleted inheritance link is still drawn";
  EXPECT_TRUE(JavaCompiles(project));
  Save();
  EXPECT_EQ(savedLinks("BaseClassRef"), inheritances) << "the saved diagram still holds the inheritance link";

  // An association: its menu also has the properties of both its ends.
  Connect("Shelf", "Fridge");
  ASSERT_TRUE(app->Dialog("Type of relationship", d)) << x->Titles();
  x->Keys({"Home", "Down", "Down", "Down"});  // "1 to m"
  x->Key("Return");
  ASSERT_TRUE(x->WaitNoWindow("Type of relationship"));
  x->Settle(500);
  CloseStrayWindowsAnswering("Return");
  ASSERT_TRUE(x->WaitFor([&] { return ReadFile(shelf).find("Fridge") != std::string::npos; }, 5s))
      << "the association is not in Shelf's source:\n"
      << ReadFile(shelf);
  Save();
  EXPECT_EQ(savedLinks("AssociationChain"), associations + 1);
  int ax = 0, ay = 0;
  // A quarter of the way from Shelf: the end's label at Fridge lies across the middle of the line.
  drawn = PointOnLink("Shelf", "Fridge", 0.25, ax, ay);
  ASSERT_TRUE(drawn) << drawn.message();
  ASSERT_EQ(menuRows(ax, ay), 6u) << "the association's menu does not hold its own entries and both ends";
  const std::string shelfWith = ReadFile(shelf), fridgeWith = ReadFile(fridge);
  for (const std::vector<std::string>& keys : {std::vector<std::string>{"Home", "Down", "Down", "Return"},
                                               std::vector<std::string>{"Home", "Down", "Down", "Down", "Return"}}) {
    ASSERT_TRUE(app->ContextMenuKeys(ax, ay, keys, why)) << why;
    TopWindow end;
    EXPECT_TRUE(app->Dialog("Association Properties", end))
        << "no properties of the association's end " << (keys.size() == 4 ? 1 : 0) << "; windows: " << x->Titles();
    if (end.id != 0) {
      x->Key("Escape");
      EXPECT_TRUE(x->WaitNoWindow("Association Properties"));
    }
    x->Settle(300);
    CloseStrayWindows();
  }
  EXPECT_EQ(ReadFile(shelf), shelfWith) << "a cancelled end's dialog changed Shelf";
  EXPECT_EQ(ReadFile(fridge), fridgeWith) << "a cancelled end's dialog changed Fridge";

  // "Delete Relationship": Shelf loses the association's members, and both still compile.
  ASSERT_TRUE(app->ContextMenuKeys(ax, ay, {"Home", "Down", "Return"}, why)) << why;
  x->Settle(500);
  CloseStrayWindowsAnswering("Return");
  ASSERT_TRUE(app->Running()) << "the program ended when the association was deleted";
  EXPECT_TRUE(x->WaitFor([&] { return ReadFile(shelf).find("Fridge") == std::string::npos; }, 5s))
      << "Shelf keeps the association's members:\n"
      << ReadFile(shelf);
  EXPECT_EQ(ReadFile(fridge).find("Shelf"), std::string::npos) << ReadFile(fridge);
  EXPECT_FALSE(LinkDrawn("Shelf", "Fridge")) << "the deleted association is still drawn";
  EXPECT_TRUE(JavaCompiles(project));
  Save();
  EXPECT_EQ(savedLinks("AssociationChain"), associations) << "the saved diagram still holds the association";

  // Opened again, the project shows the two classes without a link between them.
  ExitRun();
  auto prj = FilesEndingWith(project, ".qdtprj");
  ASSERT_FALSE(prj.empty());
  ASSERT_TRUE(StartRun({prj.front().string()}));
  TopWindow f;
  ASSERT_TRUE(app->Frame(f));
  AwaitTheSplash();
  CloseStrayWindows();
  x->Settle(800);
  RefreshIcons();
  {
    Shot now = x->Grab();
    Rect a, b;
    ASSERT_TRUE(BoxOf(now, "Shelf", a) && BoxOf(now, "Fridge", b)) << "Shelf or Fridge did not come back";
    EXPECT_FALSE(TraceLink(now, a, b).reaches) << "a deleted link between Shelf and Fridge is back";
  }
  EXPECT_TRUE(LinkDrawn("Item", "Product")) << "the walk's own inheritance link is gone";

  // The step's classes go (Edit > Delete, answering that their sources go too).
  for (const char* name : {"Shelf", "Fridge"}) DeleteClass(name);
  EXPECT_TRUE(JavaCompiles(project));
  Save();
}

TEST_F(Session, Step10_RenamingAClass) {
  EnsureRunning();
  Rect order = icons["Order"];
  ASSERT_GT(order.width, 0);
  std::string why;
  ASSERT_TRUE(app->ContextMenuKeys(order.x + order.width / 2, order.y + 40, {"Home", "Return"}, why)) << why;
  TopWindow d;
  ASSERT_SOUND("rename-menu", app->Dialog("Class Properties", d)) << x->Titles();
  x->Key("ctrl+a");
  x->Type("Purchase");
  x->Key("Return");
  ASSERT_TRUE(x->WaitNoWindow("Class Properties"));
  x->Settle(500);
  CloseStrayWindows();
  EXPECT_TRUE(x->WaitFor([&] { return !Java("Purchase").empty(); }, 5s)) << "no Purchase.java";
  // The one-to-many end in Product now names the renamed class.
  EXPECT_SOUND("rename",
               x->WaitFor([&] { return ReadFile(Java("Product")).find("Purchase") != std::string::npos; }, 5s))
      << ReadFile(Java("Product"));
  EXPECT_TRUE(JavaCompiles(project));
  icons["Purchase"] = icons["Order"];
  Save();

  // Found by its new name: another class may not take it, and its dialog stays open saying so.
  Rect item = icons["Item"];
  ASSERT_GT(item.width, 0);
  std::string itemBefore = ReadFile(Java("Item"));
  ASSERT_TRUE(app->ContextMenuKeys(item.x + item.width / 2, item.y + 40, {"Home", "Return"}, why)) << why;
  TopWindow e;
  ASSERT_SOUND("rename-menu", app->Dialog("Class Properties", e)) << x->Titles();
  x->Key("ctrl+a");
  x->Type("Purchase");
  x->Key("Return");
  EXPECT_SOUND("rename", AnswerBox("Warning"))
      << "a second class named Purchase was not refused; windows: " << x->Titles();
  EXPECT_SOUND("rename", x->HasWindow("Class Properties")) << "the class dialog closed on a taken name";
  TopWindow still;
  if (x->WaitWindow("Class Properties", still, 2s)) {
    // No name at all is refused the same way.
    x->Activate(still);
    x->Key("ctrl+a");
    x->Key("BackSpace");
    x->Key("Return");
    EXPECT_SOUND("rename", AnswerBox("Warning")) << "a class without a name was not refused; windows: " << x->Titles();
    EXPECT_SOUND("rename", x->HasWindow("Class Properties")) << "the class dialog closed on an empty name";
    if (x->WaitWindow("Class Properties", still, 2s)) {
      x->Activate(still);
      x->Key("Escape");
      EXPECT_TRUE(x->WaitNoWindow("Class Properties"));
    }
  }
  x->Settle(300);
  CloseStrayWindows();
  EXPECT_EQ(ReadFile(Java("Item")), itemBefore);
  for (const auto& file : FilesEndingWith(project, ".java")) EXPECT_NE(file.filename(), ".java") << file;
  // One Purchase, and Item kept its name and file.
  auto named = [&](const std::string& file) {
    auto all = FilesEndingWith(project, file);
    return std::count_if(all.begin(), all.end(), [&](const fs::path& f) { return f.filename() == file; });
  };
  EXPECT_EQ(named("Purchase.java"), 1);
  EXPECT_EQ(named("Item.java"), 1);
}

// Java gives a class one superclass: a second "Extends" drawn from a class that has one is refused
// with a message, and the class keeps its base.
TEST_F(Session, Step10b_ASecondSuperclassIsRefused) {
  EnsureRunning();
  ASSERT_GT(icons["Item"].width, 0);
  ASSERT_GT(icons["Purchase"].width, 0);
  const fs::path item = Java("Item");
  ASSERT_NE(ReadFile(item).find("extends Product"), std::string::npos) << ReadFile(item);
  Connect("Item", "Purchase");
  TopWindow d;
  ASSERT_TRUE(app->Dialog("Type of relationship", d)) << x->Titles();
  x->Key("Return");  // "Extends" comes first
  ASSERT_TRUE(x->WaitNoWindow("Type of relationship"));
  EXPECT_SOUND("second-superclass", AnswerBox("Warning"))
      << "Item, which extends Product, was let extend Purchase too; windows: " << x->Titles();
  x->Settle(500);
  CloseStrayWindows();
  ASSERT_TRUE(app->Running()) << "the program ended on a second superclass";
  // The declaration, up to the class body, names Product alone.
  auto declaration = [&] {
    const std::string source = ReadFile(item);
    const std::size_t at = source.find("class Item"), body = source.find('{', at);
    std::string text = at == std::string::npos ? "" : source.substr(at, body - at);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.pop_back();
    return text;
  };
  EXPECT_SOUND("second-superclass", declaration() == "class Item extends Product")
      << "Item is declared as \"" << declaration() << "\"";
  int lx = 0, ly = 0;
  const bool linked = PointOnLink("Item", "Purchase", 0.5, lx, ly);
  EXPECT_SOUND("second-superclass", !linked) << "a second inheritance link runs from Item to Purchase";
  if (linked) {
    // The link goes again through its menu ("Delete Relationship"): the later steps expect the
    // classes as the walk made them.
    std::string why;
    EXPECT_TRUE(app->ContextMenuKeys(lx, ly, {"Home", "Down", "Return"}, why)) << why;
    x->Settle(500);
    CloseStrayWindowsAnswering("Return");
  }
  const auto compiles = JavaCompiles(project);
  EXPECT_SOUND("second-superclass", compiles) << compiles.message();
  EXPECT_EQ(declaration(), "class Item extends Product");
  Save();
}

// A data member may not take the name of an association role its class holds (both would be
// fields of one name): the data dialog says so and stays open.
TEST_F(Session, Step10c_ADataMemberMayNotTakeTheNameOfARole) {
  EnsureRunning();
  const fs::path product = Java("Product");
  // The one-to-many association's role in Product, as its source declares it ("Purchase[] orders").
  const std::string before = ReadFile(product);
  const std::string declared = "Purchase[] ";
  const std::size_t at = before.find(declared);
  ASSERT_NE(at, std::string::npos) << "Product declares no role of the association:\n" << before;
  std::size_t end = at + declared.size();
  while (end < before.size() && (std::isalnum(static_cast<unsigned char>(before[end])) || before[end] == '_')) ++end;
  const std::string role = before.substr(at + declared.size(), end - at - declared.size());
  ASSERT_FALSE(role.empty()) << before;

  TopWindow m;
  ASSERT_TRUE(OpenMembers("Product", m)) << x->Titles();
  using L = MembersLayout;
  auto click = [&](int rx, int ry) { ClickIn(m, rx, ry); };
  click(L::kNewX, L::kButtonsY);
  TopWindow d;
  ASSERT_TRUE(app->Dialog("Data: Product::", d)) << x->Titles();
  x->Keys({"Tab", "ctrl+a"});
  x->Type(role);
  x->Keys({"Tab", "ctrl+a"});
  x->Type("int");
  x->Key("Return");
  const bool refused = AnswerBox("Warning");
  EXPECT_SOUND("role-name", refused) << "a data member named " << role << " as the association's role was not refused";
  const bool open = x->HasWindow("Data: Product::");
  EXPECT_SOUND("role-name", open) << "the data dialog closed on the name " << role;
  if (open) {
    x->Activate(d);
    x->Key("Escape");
    EXPECT_TRUE(x->WaitNoWindow("Data: Product::"));
  } else {
    // The member was taken (it is the list's selected row): no accessors, and Cut takes it away
    // again, so that the later steps find Product as it was.
    AnswerBox("getter/setter", "Escape");
    click(L::kCutX, L::kButtonsY);
    AnswerBox("Cut");
  }
  x->Activate(m);
  x->Key("Escape");
  EXPECT_TRUE(x->WaitNoWindow("Members of class")) << x->Titles();
  CloseStrayWindows();
  const std::string after = ReadFile(product);
  EXPECT_EQ(after.find("int " + role), std::string::npos) << after;
  const auto compiles = JavaCompiles(project);
  EXPECT_SOUND("role-name", compiles) << compiles.message();
  Save();
}

// Names Java cannot hold are refused by the class dialog, which stays open: a class name with a
// dash that is no Java letter, and a package of the Java platform. A letter of another script is
// a Java letter: that name stands, and its file compiles.
TEST_F(Session, Step10d_ClassNamesAndPackagesJavaCannotHoldAreRefused) {
  EnsureRunning();
  const Rect s = SlateRect();
  // Where the links step's classes stood: above the walk's classes, right of the diagram's hint.
  const int px = s.x + 760, py = s.y + 20;
  const std::string name = "Größe";
  std::string why;
  ASSERT_TRUE(app->ContextMenu(px, py, -7, why)) << why;
  TopWindow d;
  ASSERT_TRUE(app->Dialog("Class Properties", d)) << x->Titles();
  // Opens the dialog of the new class again where it closed on a name it should have refused.
  auto reopen = [&] {
    x->Settle(400);
    CloseStrayWindows();
    Rect bar;
    return IconNear(px, py, bar) && app->ContextMenuKeys(bar.x + bar.width / 2, bar.y + 40, {"Home", "Return"}, why) &&
           app->Dialog("Class Properties", d);
  };
  auto javaFiles = [&] {
    std::string all;
    for (const auto& f : FilesEndingWith(project, ".java")) all += "\n  " + fs::relative(f, project).string();
    return all;
  };

  x->Key("ctrl+a");
  x->Type("Foo—Bar");
  x->Key("Return");
  EXPECT_SOUND("java-names", AnswerBox("Warning")) << "the class name Foo—Bar was not refused";
  const bool nameKept = x->HasWindow("Class Properties");
  EXPECT_SOUND("java-names", nameKept) << "the class dialog took the name Foo—Bar; the Java files:" << javaFiles();
  if (!nameKept) {
    ASSERT_TRUE(reopen()) << why << "; windows: " << x->Titles();
  }
  x->Activate(d);
  x->Key("ctrl+a");
  x->Type(name);
  x->Keys({"Tab", "Tab", "Tab", "ctrl+a"});  // past "Generic class" and its parameters to the package
  x->Type("java.lang");
  x->Key("Return");
  EXPECT_SOUND("java-names", AnswerBox("Warning")) << "the package java.lang was not refused";
  const bool packageKept = x->HasWindow("Class Properties");
  EXPECT_SOUND("java-names", packageKept)
      << "the class dialog took the package java.lang; the Java files:" << javaFiles();
  if (!packageKept) {
    ASSERT_TRUE(reopen()) << why << "; windows: " << x->Titles();
    x->Keys({"Tab", "Tab", "Tab"});
  }
  // The refusal left the package field focused.
  x->Activate(d);
  x->Key("ctrl+a");
  x->Type("com.shop");
  x->Key("Return");
  ASSERT_TRUE(x->WaitNoWindow("Class Properties")) << "the class dialog refused " << name << " in com.shop";
  x->Settle(400);
  CloseStrayWindows();
  Rect bar;
  ASSERT_TRUE(IconNear(px, py, bar)) << "no class icon near " << px << "," << py;
  icons[name] = bar;
  EXPECT_TRUE(x->WaitFor([&] { return !Java(name).empty(); }, 5s)) << "no " << name << ".java:" << javaFiles();
  const fs::path file = Java(name);
  EXPECT_NE(ReadFile(file).find("class " + name), std::string::npos) << ReadFile(file);
  EXPECT_NE(ReadFile(file).find("package com.shop;"), std::string::npos) << ReadFile(file);
  for (const auto& f : FilesEndingWith(project, ".java")) {
    EXPECT_SOUND("java-names",
                 f.filename().string().find("Foo") == std::string::npos && f.parent_path().filename() == "shop")
        << "a file of a refused name: " << f;
  }
  const auto compiles = JavaCompiles(project);
  EXPECT_SOUND("java-names", compiles) << compiles.message();
  // The class goes again: the later steps work on the walk's own classes.
  DeleteClass(name);
  EXPECT_TRUE(JavaCompiles(project));
  Save();
}

// A method made as "void area()" whose result type is given later, as int, in its dialog: its body
// gets a return of the type's default, and the class compiles.
TEST_F(Session, Step10e_AResultTypeGivenLaterGetsADefaultReturn) {
  EnsureRunning();
  const Rect s = SlateRect();
  // Where the links step's second class stood, below the place the names step used.
  NewClass(s.x + 760, s.y + 320, "Shape");
  const fs::path shape = Java("Shape");
  ASSERT_FALSE(shape.empty()) << "Shape.java was not written";
  TopWindow m;
  ASSERT_TRUE(OpenMembers("Shape", m)) << x->Titles();
  using L = MembersLayout;
  auto click = [&](int rx, int ry) { ClickIn(m, rx, ry); };
  click(L::kMethodsX + L::kNewX, L::kButtonsY);
  TopWindow kind;
  ASSERT_TRUE(app->Dialog("Select Function Type", kind)) << x->Titles();
  x->Key("Return");  // "General"
  TopWindow d;
  ASSERT_TRUE(app->Dialog("Method: Shape::", d)) << x->Titles();
  x->Keys({"Tab", "Tab", "ctrl+a"});  // past the access and the override to the name
  x->Type("area");
  x->Keys({"Tab", "ctrl+a"});
  x->Type("void");
  x->Key("Return");
  ASSERT_TRUE(x->WaitNoWindow("Method: Shape::")) << x->Titles();
  ASSERT_TRUE(x->WaitFor([&] { return ReadFile(shape).find("void area()") != std::string::npos; }, 5s))
      << ReadFile(shape);
  EXPECT_TRUE(JavaCompiles(project));

  // Its only row, "Properties...", and int for the return type.
  click(L::kMethodsX + L::kRowX, L::kRow0Y);
  click(L::kMethodsX + L::kPropsX, L::kButtonsY);
  ASSERT_TRUE(app->Dialog("Method: Shape::area", d)) << x->Titles();
  x->Keys({"Tab", "Tab", "Tab", "ctrl+a"});
  x->Type("int");
  x->Key("Return");
  EXPECT_TRUE(x->WaitNoWindow("Method: Shape::area")) << x->Titles();
  CloseStrayWindowsBut("Members of class");
  EXPECT_TRUE(x->WaitFor([&] { return ReadFile(shape).find("int area()") != std::string::npos; }, 5s))
      << ReadFile(shape);
  x->Activate(m);
  x->Key("Escape");
  EXPECT_TRUE(x->WaitNoWindow("Members of class")) << x->Titles();
  CloseStrayWindows();
  const auto compiles = JavaCompiles(project);
  EXPECT_SOUND("later-result-type", compiles) << compiles.message() << ReadFile(shape);
  DeleteClass("Shape");
  EXPECT_TRUE(JavaCompiles(project));
  Save();
}

namespace {

// Places in the inbuilt editor, from the top left of its client area.
struct EditorLayout {
  static constexpr int kOkX = 456, kCancelX = 556, kButtonsY = 44, kTextX = 288, kTextY = 220;
};

}  // namespace

TEST_F(Session, Step11_TheInbuiltEditorThroughItsMenusShortcutsAndButtons) {
  EnsureRunning();
  Rect p = icons["Product"];
  x->DoubleClick(p.x + p.width / 2, p.y + 40);
  TopWindow m;
  ASSERT_TRUE(app->Dialog("Members of class: Product", m)) << x->Titles();
  fs::path j = Java("Product");
  using E = EditorLayout;
  // Opens the first method ("getPrice") in the editor through "Source...".
  auto openEditor = [&](TopWindow& e) {
    x->Activate(m);
    x->Click(m.rect.x + 700, m.rect.y + MembersLayout::kRow0Y);
    x->Settle(300);
    x->Click(m.rect.x + 1220, m.rect.y + MembersLayout::kButtonsY);
    bool open = x->WaitWindow("getPrice", e, 10s);
    if (open) {
      x->Activate(e);
      x->Click(e.rect.x + E::kTextX, e.rect.y + E::kTextY);
    }
    return open;
  };
  auto button = [&](const TopWindow& e, int bx) {
    x->Click(e.rect.x + bx, e.rect.y + E::kButtonsY);
    x->Settle(500);
  };
  TopWindow e;
  ASSERT_TRUE(openEditor(e)) << "no editor; windows: " << x->Titles();

  // The members dialog waits for the editor: a click on its Close does nothing meanwhile.
  x->Click(m.rect.x + MembersLayout::kCloseX, m.rect.y + MembersLayout::kCloseY);
  x->Settle(500);
  EXPECT_SOUND("editor-modality", x->HasWindow("Members of class: Product"))
      << "the members dialog closed under the editor";
  ASSERT_TRUE(x->HasWindow("getPrice")) << "the editor went away";
  x->Activate(e);
  x->Click(e.rect.x + E::kTextX, e.rect.y + E::kTextY);

  // The shortcut: Ctrl+S saves the changes and closes the editor.
  x->Key("ctrl+a");
  x->Type("{ return 42; }");
  x->Key("ctrl+s");
  EXPECT_SOUND("editor-commands", x->WaitNoWindow("getPrice", 5s)) << "Ctrl+S did not save and close the editor";
  if (x->HasWindow("getPrice")) button(e, E::kOkX);  // the walk goes on with the Ok button
  EXPECT_TRUE(x->WaitNoWindow("getPrice", 5s)) << "the Ok button did not close the editor";
  EXPECT_TRUE(x->WaitFor([&] { return ReadFile(j).find("return 42;") != std::string::npos; }, 5s)) << ReadFile(j);

  // The menu bar: Edit > Select All, new text, File > Save code changes.
  ASSERT_TRUE(openEditor(e)) << x->Titles();
  x->Key("End");
  x->Key("alt+e");
  x->Settle(300);
  x->Key("a");
  x->Settle(300);
  x->Type("{ return 43; }");
  x->Key("alt+f");
  x->Settle(300);
  x->Key("s");
  EXPECT_SOUND("editor-commands", x->WaitNoWindow("getPrice", 5s))
      << "File > Save code changes did not close the editor";
  if (x->HasWindow("getPrice")) button(e, E::kCancelX);
  EXPECT_TRUE(x->WaitNoWindow("getPrice", 5s)) << "the Cancel button did not close the editor";
  EXPECT_SOUND("editor-commands", x->WaitFor([&] { return ReadFile(j).find("return 43;") != std::string::npos; }, 3s))
      << "the text made through the menus was not saved:\n"
      << ReadFile(j);

  // Ctrl+F: the find dialog takes the search text, Return finds it, Escape closes the dialog, and
  // what is typed then replaces the found text.
  ASSERT_TRUE(openEditor(e)) << x->Titles();
  x->Key("ctrl+a");
  x->Type("{ return 44; }");
  x->Key("ctrl+Home");
  x->Key("ctrl+f");
  TopWindow find;
  EXPECT_SOUND("editor-find", x->WaitWindow("Find", find, 5s)) << "Ctrl+F opened no find dialog; " << x->Titles();
  x->Settle(500);
  x->Type("44");
  x->Key("Return");
  x->Settle(500);
  x->Key("Escape");
  EXPECT_SOUND("editor-find", x->WaitFor([&] { return !x->HasWindow("Find"); }, 5s))
      << "Escape did not close the find dialog; " << x->Titles();
  if (x->HasWindow("Find")) x->Close(find);
  x->Activate(e);
  x->Type("46");
  x->Key("ctrl+s");
  EXPECT_TRUE(x->WaitNoWindow("getPrice", 5s)) << "Ctrl+S did not close the editor";
  if (x->HasWindow("getPrice")) button(e, E::kOkX);
  EXPECT_SOUND("editor-find", x->WaitFor([&] { return ReadFile(j).find("return 46;") != std::string::npos; }, 3s))
      << "the found text was not replaced by what was typed:\n"
      << ReadFile(j);

  // The Cancel button and File > Exit without saving keep the source as it was.
  std::string before = ReadFile(j);
  ASSERT_TRUE(openEditor(e)) << x->Titles();
  x->Key("ctrl+a");
  x->Type("{ return 7; }");
  button(e, E::kCancelX);
  EXPECT_TRUE(x->WaitNoWindow("getPrice", 5s)) << "the Cancel button did not close the editor";
  CloseStrayWindowsBut("Members of class");
  EXPECT_EQ(ReadFile(j), before);
  ASSERT_TRUE(openEditor(e)) << x->Titles();
  x->Key("ctrl+a");
  x->Type("{ return 8; }");
  x->Key("alt+f");
  x->Settle(300);
  x->Key("x");
  EXPECT_SOUND("editor-commands", x->WaitNoWindow("getPrice", 5s))
      << "File > Exit without saving did not close the editor";
  if (x->HasWindow("getPrice")) button(e, E::kCancelX);
  CloseStrayWindowsBut("Members of class");
  EXPECT_TRUE(x->WaitNoWindow("getPrice", 5s));
  EXPECT_EQ(ReadFile(j), before);

  // The title bar's close button on a changed text asks first (in a box captioned as the
  // editor); Return takes its default, Yes, which saves.
  ASSERT_TRUE(openEditor(e)) << x->Titles();
  x->Key("ctrl+a");
  x->Type("{ return 9; }");
  x->Close(e);
  TopWindow question;
  EXPECT_TRUE(x->WaitFor(
      [&] {
        for (const auto& w : x->Windows())
          if (w.id != e.id && w.title.find("getPrice") != std::string::npos) {
            question = w;
            return true;
          }
        return false;
      },
      5s))
      << "closing the changed editor asked nothing; " << x->Titles();
  if (question.id != 0 && x->Activate(question)) x->Key("Return");
  EXPECT_TRUE(x->WaitNoWindow("getPrice", 5s)) << "Yes to the question did not close the editor";
  CloseStrayWindowsBut("Members of class");
  EXPECT_TRUE(x->WaitNoWindow("getPrice", 5s));
  EXPECT_TRUE(x->WaitFor([&] { return ReadFile(j).find("{ return 9; }") != std::string::npos; }, 3s))
      << "Yes did not save the typed text:\n"
      << ReadFile(j);

  // Escape closes the members dialog as its Close button does.
  x->Activate(m);
  x->Key("Escape");
  EXPECT_TRUE(x->WaitNoWindow("Members of class", 5s)) << "Escape did not close the members dialog";
  if (x->HasWindow("Members of class")) {
    x->Activate(m);
    x->Click(m.rect.x + MembersLayout::kCloseX, m.rect.y + MembersLayout::kCloseY);
  }
  EXPECT_TRUE(x->WaitNoWindow("Members of class"));
  EXPECT_TRUE(JavaCompiles(project));
  Save();
}

namespace {

// Takes the CLIPBOARD selection away from whoever owns it, the program included, as when its
// owner exits: afterwards no client of the display owns it.
bool NoClipboardOwner(const std::string& display) {
  Display* d = XOpenDisplay(display.c_str());
  if (d == nullptr) return false;
  const Atom clipboard = XInternAtom(d, "CLIPBOARD", False);
  XSetSelectionOwner(d, clipboard, None, CurrentTime);
  XSync(d, False);
  const bool none = XGetSelectionOwner(d, clipboard) == None;
  XCloseDisplay(d);
  return none;
}

}  // namespace

TEST_F(Session, Step11b_TheEditorOverTheMembersDialogNeitherFreezesNorTrapsTheProgram) {
  EnsureRunning();
  fs::path j = Java("Product");
  using E = EditorLayout;
  TopWindow m, e;
  auto openMembers = [&] {
    Rect p = icons["Product"];
    x->DoubleClick(p.x + p.width / 2, p.y + 40);
    return app->Dialog("Members of class: Product", m);
  };
  // A double click on the first method ("getPrice") opens its body in the editor.
  auto openEditor = [&] {
    x->Activate(m);
    x->DoubleClick(m.rect.x + 700, m.rect.y + MembersLayout::kRow0Y);
    return x->WaitWindow("getPrice", e, 10s);
  };
  ASSERT_TRUE(openMembers()) << x->Titles();

  // Keys and closes meant for the members dialog do not end it while the editor runs: after each
  // order of Escape, Ok, Cancel and the title bar's close in the two windows, the dialog is still
  // there, and the editor's answer reached the source.
  struct Order {
    const char* what;
    bool escapeInEditor;  // Escape pressed in the editor
    bool dialogKeys;      // the dialog activated, Escape pressed, its title bar's close used
    bool ok;              // the editor's Ok after typing, else its Cancel
  };
  const Order orders[] = {
      {"Escape in the editor, then its Cancel", true, false, false},
      {"Escape in the editor, then its Ok", true, false, true},
      {"Escape and close on the dialog, then the editor's Cancel", false, true, false},
      {"Escape in both, the dialog closed, then the editor's Ok", true, true, true},
  };
  int saves = 0;
  for (const Order& o : orders) {
    SCOPED_TRACE(o.what);
    const std::string before = ReadFile(j);
    // A failure here ends the orders only: the fresh run below still checks the first click.
    if (!openEditor()) {
      ADD_FAILURE() << "no editor; windows: " << x->Titles();
      break;
    }
    x->Click(e.rect.x + E::kTextX, e.rect.y + E::kTextY);
    if (o.escapeInEditor) x->Key("Escape");
    if (o.dialogKeys) {
      x->Activate(m);
      x->Key("Escape");
      x->Close(m);
    }
    x->Settle(500);
    EXPECT_SOUND("editor-traps-dialog", x->HasWindow("Members of class: Product"))
        << "the members dialog went away under the editor";
    if (!x->HasWindow("getPrice")) {
      ADD_FAILURE() << "the editor went away";
      break;
    }
    x->Activate(e);
    x->Click(e.rect.x + E::kTextX, e.rect.y + E::kTextY);
    const std::string local = "int q" + std::to_string(saves) + " = 2;";
    x->Keys({"ctrl+Home", "Right"});
    x->Type(" " + local);
    x->Click(e.rect.x + (o.ok ? E::kOkX : E::kCancelX), e.rect.y + E::kButtonsY);
    EXPECT_TRUE(x->WaitNoWindow("getPrice", 5s)) << "the editor's button did not close it";
    if (o.ok) {
      ++saves;
      EXPECT_TRUE(x->WaitFor([&] { return ReadFile(j).find(local) != std::string::npos; }, 5s)) << ReadFile(j);
    } else {
      x->Settle(300);
      EXPECT_EQ(ReadFile(j), before);
    }
    EXPECT_SOUND("editor-traps-dialog", x->HasWindow("Members of class: Product"))
        << "the members dialog went away with the editor";
  }

  // The dialog's own Escape ends it, and the program saves and ends by File > Exit.
  x->Activate(m);
  x->Key("Escape");
  EXPECT_TRUE(x->WaitNoWindow("Members of class", 5s)) << "Escape did not close the members dialog";
  CloseStrayWindows();
  EXPECT_TRUE(JavaCompiles(project));
  app->Menu({"alt+f", "x"});
  CloseStrayWindowsAnswering("Return");
  EXPECT_SOUND("editor-traps-dialog", app->WaitExit(15) >= 0)
      << "File > Exit did not end the program; windows: " << x->Titles();
  CheckEndedRun();
  EXPECT_NE(ReadFile(j).find("int q1 = 2;"), std::string::npos) << ReadFile(j);

  // A fresh run, which has never owned the clipboard, on a display where nobody owns it: the first
  // thing done in a newly opened editor is a click into the text, made by a hand that goes on
  // moving (a click without motion around it never showed the freeze), and typing follows at once.
  // The text is there (and saved) within 2 seconds of the click.
  auto prj = FilesEndingWith(project, ".qdtprj");
  ASSERT_FALSE(prj.empty());
  ASSERT_TRUE(StartRun({prj.front().string()}));
  TopWindow f;
  ASSERT_TRUE(app->Frame(f));
  EXPECT_TRUE(AwaitTheSplash()) << "still open: " << x->Titles();
  CloseStrayWindows();
  x->Settle(800);
  RefreshIcons();
  ASSERT_TRUE(NoClipboardOwner(x->Name())) << "the clipboard still has an owner";
  ASSERT_TRUE(openMembers()) << x->Titles();
  ASSERT_TRUE(openEditor()) << "no editor; windows: " << x->Titles();
  // When the saved text was first seen: a frozen editor comes back after a minute, and the walk
  // goes on then. The 2 s grow with the tests' time factor (a busy machine, a sanitizer build).
  auto savedAt = std::chrono::steady_clock::time_point::max();
  auto saved = [&] {
    if (savedAt == std::chrono::steady_clock::time_point::max() &&
        ReadFile(j).find("int quick = 1;") != std::string::npos)
      savedAt = std::chrono::steady_clock::now();
    return savedAt != std::chrono::steady_clock::time_point::max();
  };
  const auto clicked = std::chrono::steady_clock::now();
  {
    // The hand goes on moving while the user types and saves.
    MovingHand hand(x->Name(), e.rect.x + E::kTextX, e.rect.y + E::kTextY);
    ASSERT_TRUE(hand.Ok()) << "no connection to the display for the hand";
    x->WaitFor([&hand] { return hand.Clicked(); }, 5s);
    x->Keys({"ctrl+Home", "Right"});
    x->Type(" int quick = 1;");
    x->Key("ctrl+s");
    x->WaitFor(saved, 70s);
  }
  if (saved())
    std::cerr << "first click to saved text: " << std::chrono::duration<double>(savedAt - clicked).count() << " s\n";
  EXPECT_SOUND("editor-freeze", saved() && savedAt <= clicked + test_time::Scaled(2s))
      << "the text typed after the first click was not saved within 2 s (times " << test_time::Scale()
      << ") of the click";
  EXPECT_TRUE(x->WaitNoWindow("getPrice", 5s)) << "Ctrl+S did not close the editor";
  x->Activate(m);
  x->Key("Escape");
  EXPECT_TRUE(x->WaitNoWindow("Members of class", 5s)) << "Escape did not close the members dialog";
  CloseStrayWindows();
  EXPECT_TRUE(JavaCompiles(project));
  Save();
}

TEST_F(Session, Step12_SaveQuitAndReopenBringEverythingBack) {
  EnsureRunning();
  auto before = Icons();
  app->Menu({"ctrl+s"});
  x->Settle(800);
  ExitRun();
  auto prj = FilesEndingWith(project, ".qdtprj");
  ASSERT_FALSE(prj.empty());
  ASSERT_TRUE(StartRun({prj.front().string()}));
  TopWindow f;
  ASSERT_TRUE(app->Frame(f));
  // The icons are read once the splash has come and gone by itself.
  EXPECT_TRUE(AwaitTheSplash()) << "still open: " << x->Titles();
  CloseStrayWindows();
  x->Settle(800);
  auto after = Icons();
  ASSERT_EQ(after.size(), before.size()) << "not every class came back";
  // The view may be scaled otherwise after opening: the layout, relative to all icons, is the same.
  auto box = [](const std::vector<Rect>& rs) {
    int x0 = 1 << 30, y0 = 1 << 30, x1 = -(1 << 30), y1 = -(1 << 30);
    for (const auto& r : rs)
      x0 = std::min(x0, r.x), y0 = std::min(y0, r.y), x1 = std::max(x1, r.x + r.width), y1 = std::max(y1, r.y);
    return Rect{x0, y0, std::max(1, x1 - x0), std::max(1, y1 - y0)};
  };
  Rect bb = box(before), ab = box(after);
  for (const auto& b : before) {
    double fx = double(b.x - bb.x) / bb.width, fy = double(b.y - bb.y) / bb.height, fw = double(b.width) / bb.width;
    bool found = std::any_of(after.begin(), after.end(), [&](const Rect& a) {
      return std::abs(double(a.x - ab.x) / ab.width - fx) < 0.04 &&
             std::abs(double(a.y - ab.y) / ab.height - fy) < 0.04 && std::abs(double(a.width) / ab.width - fw) < 0.04;
    });
    EXPECT_SOUND("reopen-layout", found) << "the icon at " << b.x << "," << b.y
                                         << " is not in its place after reopening";
  }
  RefreshIcons();
  std::string diagram;
  for (const auto& q : FilesEndingWith(project, ".qdm")) diagram += ReadFile(q);
  for (const char* text : {"price", "name", "Product", "Item"})
    EXPECT_NE(diagram.find(text), std::string::npos) << text << " is not in the saved diagram";
  EXPECT_SOUND("rename-menu", diagram.find("Purchase") != std::string::npos) << "Purchase is not in the saved diagram";
  // The links are drawn again; the association keeps the bend made earlier, so it is followed
  // rather than measured straight.
  auto drawn = LinkDrawn("Product", "Purchase", nullptr, false);
  EXPECT_SOUND("link-lines", drawn) << "the association is not drawn after reopening: " << drawn.message();
  auto extends = LinkDrawn("Item", "Product");
  EXPECT_SOUND("link-lines", extends) << "the inheritance is not drawn after reopening: " << extends.message();
}

TEST_F(Session, Step13_ImportThroughTheImportSpecificationBuilder) {
  EnsureRunning();
  fs::path sources = root / "legacy";
  fs::create_directories(sources);
  std::ofstream(sources / "Customer.java") << "public class Customer {\n  private String name;\n"
                                              "  public String getName() { return name; }\n}\n";
  std::ofstream(sources / "Address.java") << "public class Address {\n  private int number;\n}\n";
  fs::path spec = project / "legacy.imp";
  auto iconsBefore = Icons().size();

  app->Menu({"alt+f", "b"});
  TopWindow info;
  ASSERT_TRUE(app->Dialog("Importing Information", info)) << x->Titles();
  x->Key("Return");
  TopWindow save;
  ASSERT_TRUE(app->Dialog("Build Import Spec", save)) << x->Titles();
  x->Key("ctrl+a");
  x->Type(spec.string());
  x->Settle(300);
  x->Key("Return");
  TopWindow b;
  if (!x->WaitWindow("Build Import Specification File", b, 3s)) {
    x->Key("Return");  // the first Return took the location completion
    ASSERT_TRUE(app->Dialog("Build Import Specification File", b)) << x->Titles();
  }
  x->Activate(b);
  x->Click(b.rect.x + 380, b.rect.y + 135);  // source directory
  x->Type(sources.string());
  x->Click(b.rect.x + 380, b.rect.y + 224);  // destination directory
  x->Type("legacy");
  x->Click(b.rect.x + 98, b.rect.y + 263);  // "Add Import Filenames"
  x->Settle(800);
  CloseStrayWindowsBut("Build Import Specification File");  // the count of names added
  x->Activate(b);
  x->Click(b.rect.x + 624, b.rect.y + 306);  // Close
  ASSERT_TRUE(x->WaitNoWindow("Build Import Specification File")) << x->Titles();
  std::string lines = ReadFile(spec);
  EXPECT_NE(lines.find("Customer \"" + sources.string() + "\" \"legacy\" U"), std::string::npos) << lines;
  EXPECT_NE(lines.find("Address \""), std::string::npos) << lines;

  app->Menu({"alt+f", "i"});
  TopWindow open;
  ASSERT_TRUE(x->WaitWindow("", open, 10s));
  ASSERT_TRUE(x->WaitFor([&] { return x->Windows().size() >= 2; })) << "no file dialog";
  x->Key("ctrl+l");
  x->Type(spec.string());
  x->Settle(300);
  x->Key("Return");
  x->Settle(600);
  if (x->HasWindow("Import")) x->Key("Return");
  // The import reports, saves and regenerates; its boxes are answered.
  x->WaitFor([&] { return !Java("Customer").empty(); }, 20s);
  CloseStrayWindowsAnswering("Return");
  EXPECT_FALSE(Java("Customer").empty()) << "Customer was not imported";
  EXPECT_FALSE(Java("Address").empty()) << "Address was not imported";
  EXPECT_TRUE(x->WaitFor([&] { return Icons().size() >= iconsBefore + 2; }, 5s))
      << "the imported classes are not on the slate";
  EXPECT_TRUE(JavaCompiles(project));
}

namespace {

// Chooses a persistence target in the persistence options dialog (a radio button, from the
// dialog's top left) and generates every class of the diagram.
struct PersistenceLayout {
  static constexpr int kRadioX = 26, kHibernateY = 150, kJdoY = 206;
};

}  // namespace

TEST_F(Session, Step14_HibernateGeneration) {
  EnsureRunning();
  app->Menu({"alt+d", "o", "o", "Return"});
  TopWindow d;
  ASSERT_TRUE(app->Dialog("Persistence Options", d)) << x->Titles();
  x->Click(d.rect.x + PersistenceLayout::kRadioX, d.rect.y + PersistenceLayout::kHibernateY);
  x->Key("Return");
  ASSERT_TRUE(x->WaitNoWindow("Persistence Options"));
  app->Menu({"alt+d", "a"});
  x->Settle(1000);
  CloseStrayWindowsAnswering("Return");
  auto maps = FilesEndingWith(project, ".hbm.xml");
  ASSERT_FALSE(maps.empty()) << "no Hibernate mapping written";
  for (const auto& m : maps) EXPECT_TRUE(ParsesAsXml(m));
  EXPECT_TRUE(JavaCompiles(project));
}

TEST_F(Session, Step15_JdoGeneration) {
  EnsureRunning();
  app->Menu({"alt+d", "o", "o", "Return"});
  TopWindow d;
  ASSERT_TRUE(app->Dialog("Persistence Options", d)) << x->Titles();
  x->Click(d.rect.x + PersistenceLayout::kRadioX, d.rect.y + PersistenceLayout::kJdoY);
  x->Key("Return");
  ASSERT_TRUE(x->WaitNoWindow("Persistence Options"));
  app->Menu({"alt+d", "a"});
  x->Settle(1000);
  CloseStrayWindowsAnswering("Return");
  auto maps = FilesEndingWith(project, ".jdo");
  ASSERT_FALSE(maps.empty()) << "no JDO metadata written";
  for (const auto& m : maps) EXPECT_TRUE(ParsesAsXml(m));
  EXPECT_TRUE(JavaCompiles(project));
}

TEST_F(Session, Step16_PrintPreview) {
  EnsureRunning();
  // The links the slate shows, before the preview covers it.
  Shot slate = x->Grab();
  const auto slateLinks = LinkedBoxes(slate, SlateRect(), ClassBoxes(slate), &IsInk, 1);
  ASSERT_FALSE(slateLinks.empty()) << "the slate shows no link between two classes";
  app->Menu({"alt+f", "v"});
  TopWindow w;
  ASSERT_TRUE(x->WaitWindow("Print Preview", w, 10s)) << "no preview window; windows: " << x->Titles();
  x->Settle(1000);
  // The page shows the diagram: the classes' boxes, and each link the slate shows as a line of
  // ink from one box to the other.
  // A slow machine may still be painting the page: it is read again until it shows them all.
  const Rect page{w.rect.x + 2, w.rect.y + 2, w.rect.width - 4, w.rect.height - 4};
  Shot s;
  std::vector<Rect> boxes;
  std::set<std::pair<int, int>> pageLinks;
  x->WaitFor(
      [&] {
        s = x->Grab();
        boxes = PageClassBoxes(s, page);
        pageLinks = LinkedBoxes(s, page, boxes, &IsPageInk, 2);
        return pageLinks.size() >= slateLinks.size();
      },
      10s);
  EXPECT_GT(s.CountDark(w.rect), 200) << "the preview shows nothing";
  std::ostringstream found;
  for (const Rect& r : boxes) found << " " << r.x << "," << r.y << " " << r.width << "x" << r.height;
  EXPECT_GE(boxes.size(), 2u) << "the preview shows no classes; boxes found:" << found.str();
  EXPECT_GE(pageLinks.size(), slateLinks.size())
      << "the preview joins " << pageLinks.size() << " pairs of classes by a line, the slate " << slateLinks.size()
      << "; class boxes on the page:" << found.str();
  if (HasFailure()) Snap("Step16_PrintPreview_page");
  // Escape closes the preview, as it closes a dialog.
  x->Activate(w);
  x->Key("Escape");
  EXPECT_TRUE(x->WaitNoWindow("Print Preview", 5s)) << "Escape did not close the preview; windows: " << x->Titles();
  CloseStrayWindows();
  EXPECT_TRUE(app->Running());
}

TEST_F(Session, Step17_PrintSlateWithNoPrinter) {
  EnsureRunning();
  app->Menu({"alt+f", "p", "s"});
  TopWindow box;
  bool shown = x->WaitWindow("No default printer", box, 15s);
  if (!shown && !app->Running()) EnsureRunning();
  ASSERT_SOUND("print-no-printer", shown);
  x->Activate(box);
  x->Key("Return");
  EXPECT_TRUE(x->WaitNoWindow("No default printer"));
  EXPECT_TRUE(app->Running());
}

TEST_F(Session, Step18_ClassDocumentationWithNoPrinterSaysSo) {
  EnsureRunning();
  Rect p = icons["Product"];
  x->Click(p.x + p.width / 2, p.y + 40);  // select Product
  app->Menu({"alt+f", "p", "c"});
  // The printer is asked for before anything else: with none on the machine the box says so,
  // and no print dialog follows.
  TopWindow box;
  bool shown = x->WaitWindow("No default printer", box, 15s);
  if (!shown && !app->Running()) EnsureRunning();
  ASSERT_TRUE(shown) << x->Titles();
  x->Activate(box);
  x->Key("Return");
  EXPECT_TRUE(x->WaitNoWindow("No default printer"));
  x->Settle(500);
  EXPECT_FALSE(x->HasWindow("Print")) << x->Titles();
  CloseStrayWindows();
  EXPECT_TRUE(app->Running());
}

TEST_F(Session, Step19_CompileAndRunInATerminal) {
  EnsureRunning();
  // Each command runs in an xterm, whose log shows that it ran: the runner names the command, and
  // its closing prompt comes only once the shell has run it and returned. The compile made the
  // class files, and the run printed the main class's line.
  const std::vector<fs::path> sources = PrepareCompile();
  ASSERT_FALSE(sources.empty()) << "no Java file below " << project;
  const std::pair<std::vector<std::string>, std::string> commands[] = {{{"alt+b", "c", "Return"}, "javac"},
                                                                       {{"alt+b", "r"}, "java"}};
  for (const auto& [keys, what] : commands) {
    std::error_code ec;
    fs::remove(app->TerminalLog(), ec);
    auto before = x->Windows().size();
    app->Menu(keys);
    EXPECT_TRUE(x->WaitFor([&] { return x->Windows().size() > before; }, 15s))
        << what << " showed nothing; windows: " << x->Titles();
    std::string log;
    const bool ran = x->WaitFor(
        [&] {
          log = ReadFile(app->TerminalLog());
          return log.find("Executing command") != std::string::npos && log.find(what) != std::string::npos &&
                 log.find("Command Completed") != std::string::npos;
        },
        20s);
    EXPECT_TRUE(ran) << "the " << what << " command did not run in a terminal; the terminal's log:\n"
                     << log << "\nwindows: " << x->Titles();
    if (what == "javac")
      EXPECT_EQ(MissingClassFiles(sources), "") << "the compile did not make these; the terminal's log:\n" << log;
    else
      EXPECT_NE(log.find(kRunLine), std::string::npos) << "the run did not print \"" << kRunLine
                                                       << "\"; the terminal's log:\n"
                                                       << log;
    for (const auto& w : x->Windows()) {
      if (w.title.find("Visual Stavemark") != std::string::npos) continue;
      x->Activate(w);
      x->Key("Return");  // "[Command Completed - Press Enter to close]"
    }
    x->WaitFor([&] { return x->Windows().size() == 1; }, 10s);
    CloseStrayWindows();
  }
}

TEST_F(Session, Step20_CompileWithoutATerminalEmulatorStillShowsTheOutput) {
  EnsureRunning();
  // The program again, with a PATH that holds no terminal emulator.
  app->Menu({"ctrl+s"});
  x->Settle(500);
  ExitRun();
  fs::path bin = root / "bin-no-terminal";
  fs::create_directories(bin);
  for (const char* tool : {"sh", "javac", "java", "cat", "ls", "env", "xdg-open", "xdg-mime", "which", "sed", "grep"}) {
    std::string where;
    if (Shell(std::string("command -v ") + tool, &where) == 0) {
      while (!where.empty() && where.back() == '\n') where.pop_back();
      std::error_code ec;
      fs::create_symlink(where, bin / tool, ec);
    }
  }
  auto prj = FilesEndingWith(project, ".qdtprj");
  ASSERT_FALSE(prj.empty());
  // The command's output goes to a file where it runs: the project's folder, or its parent when the
  // project's commands run there.
  const fs::path outputs[] = {project.parent_path() / "_CommandOutput_.txt", project / "_CommandOutput_.txt"};
  for (const auto& o : outputs) {
    std::error_code ec;
    fs::remove(o, ec);
  }
  const std::vector<fs::path> sources = PrepareCompile();
  ASSERT_TRUE(StartRun({prj.front().string()}, bin.string()));
  TopWindow f;
  ASSERT_TRUE(app->Frame(f));
  AwaitTheSplash();
  CloseStrayWindows();
  app->Menu({"alt+b", "c", "Return"});
  TopWindow told;
  EXPECT_SOUND("no-terminal", x->WaitWindow("No terminal", told, 15s))
      << "without a terminal emulator compiling says nothing of where its output goes; windows: " << x->Titles();
  // The command ran: the shell wrote its output to the file (a launch that failed writes none).
  std::string output;
  const bool ran = x->WaitFor(
      [&] {
        for (const auto& o : outputs) {
          output = ReadFile(o);
          if (output.size() > 1) return true;
        }
        return false;
      },
      30s);
  EXPECT_TRUE(ran) << "the compile command wrote no output to " << outputs[0] << " or " << outputs[1]
                   << "; windows: " << x->Titles();
  // What it wrote is javac's own account of the class files it made, and they are there.
  EXPECT_TRUE(x->WaitFor(
      [&] {
        for (const auto& o : outputs)
          if (ReadFile(o).find("[wrote ") != std::string::npos) return true;
        return false;
      },
      10s))
      << "the compile's output:\n"
      << output;
  EXPECT_TRUE(x->WaitFor([&] { return MissingClassFiles(sources).empty(); }, 10s))
      << "the compile did not make" << MissingClassFiles(sources) << "; its output:\n"
      << output;
  x->Settle(1000);
  CloseStrayWindowsAnswering("Return");
  ASSERT_TRUE(app->Running());
  ExitRun();
}

TEST_F(Session, Step21_ReadOnlyProjectAsksOnceOnExit) {
  auto prj = FilesEndingWith(project, ".qdtprj");
  ASSERT_FALSE(prj.empty());
  // The project's files checked in: read only for the program, also when the walk runs as root.
  std::vector<fs::path> files = FilesEndingWith(project, ".qdm");
  files.push_back(prj.front());
  std::map<fs::path, std::string> kept;
  for (const auto& file : files) kept[file] = ReadFile(file);
  ReadOnlyFiles locked;
  std::string why;
  if (!locked.Lock(files, why)) GTEST_SKIP() << "the project's files cannot be made read only here: " << why;
  ASSERT_TRUE(StartRun({prj.front().string()}));
  TopWindow f;
  ASSERT_TRUE(app->Frame(f));
  AwaitTheSplash();
  CloseStrayWindows();
  x->Settle(500);
  RefreshIcons();
  // A change, then Exit.
  Rect product = icons["Product"];
  x->Click(product.x + product.width / 2, product.y + 30);
  x->Pause(kPastDoubleClickMs);
  x->Drag(product.x + product.width / 2, product.y + 30, product.x + product.width / 2 + 40, product.y + 30);
  x->Settle(300);
  app->Menu({"alt+f", "x"});
  // Each read-only file the Exit would write is asked about once ("Warning": OK once it is
  // writeable), and Cancel keeps it; then one "Exit" box says what was not saved, and Yes ends.
  int warnings = 0, exits = 0;
  std::vector<std::string> others;
  for (int i = 0; i < 12; ++i) {
    TopWindow box;
    const bool asked = x->WaitFor(
        [&] {
          for (const auto& w : x->Windows())
            if (w.title.find("Visual Stavemark, Tessary") == std::string::npos) {
              box = w;
              return true;
            }
          return !app->Running();
        },
        10s);
    if (!asked || box.id == 0) break;
    const bool warning = box.title.find("Warning") != std::string::npos;
    const bool exit = box.title.find("Exit") != std::string::npos;
    warnings += warning, exits += exit;
    if (!warning && !exit) others.push_back(box.title);
    x->Activate(box);
    x->Key(warning ? "Escape" : "Return");
    const Window id = box.id;
    if (!x->WaitFor(
            [&] {
              for (const auto& w : x->Windows())
                if (w.id == id) return false;
              return true;
            },
            5s))
      x->Close(box);
  }
  EXPECT_SOUND("readonly-exit", warnings >= 1) << "Exit of a changed read-only project asked nothing about its files";
  EXPECT_SOUND("readonly-exit", warnings <= static_cast<int>(files.size()))
      << "Exit asked " << warnings << " times about " << files.size() << " read-only files";
  EXPECT_SOUND("readonly-exit", exits == 1) << "the \"Exit\" box came " << exits << " times";
  EXPECT_TRUE(others.empty()) << "other windows came: " << ::testing::PrintToString(others);
  CheckEndedRun(15);
  for (const auto& [file, bytes] : kept) EXPECT_EQ(ReadFile(file), bytes) << file << " was changed";
  locked.Release();
}

// Exit soon after the program started, at other moments each time: while the splash may still be
// up, right after a drag, or through the title bar's close button; every run ends with status 0.
// TESSARY_EXIT_ROUNDS asks for more rounds (a crash at exit that shows only now and then).
TEST_F(Session, Step21a_ExitSoonAfterStartEndsCleanlyEveryTime) {
  auto prj = FilesEndingWith(project, ".qdtprj");
  ASSERT_FALSE(prj.empty());
  int rounds = 4;
  if (const char* r = std::getenv("TESSARY_EXIT_ROUNDS"); r && std::atoi(r) > 0) rounds = std::atoi(r);
  // Where Product lies now, from where the walk last saw it: each move goes there and back.
  int at = 0;
  const Rect product = icons["Product"];
  const int px = product.x + product.width / 2, py = product.y + 30;
  auto move = [&] {
    const int to = at == 0 ? 40 : 0;
    x->Drag(px + at, py, px + to, py);
    at = to;
  };
  for (int i = 0; i < rounds && !HasFailure(); ++i) {
    SCOPED_TRACE("round " + std::to_string(i));
    ASSERT_TRUE(StartRun({prj.front().string()}));
    TopWindow f;
    ASSERT_TRUE(app->Frame(f));
    switch (i % 4) {
      case 0:  // the title bar's close button at once, the splash perhaps still to come
        x->Close(f);
        break;
      case 1:  // a move, then Exit at once
        CloseStrayWindows();
        move();
        app->Menu({"alt+f", "x"});
        break;
      case 2:  // as a user does: a click, a pause, a move, Exit
        CloseStrayWindows();
        x->Settle(500);
        x->Click(px + at, py);
        x->Settle(800);
        move();
        x->Settle(300);
        app->Menu({"alt+f", "x"});
        break;
      default:  // a move, then the close button
        CloseStrayWindows();
        move();
        x->Close(f);
        break;
    }
    CloseStrayWindowsAnswering("Return");
    CheckEndedRun(15);
  }
  // Product back where the walk knows it.
  if (at != 0 && !HasFailure()) {
    ASSERT_TRUE(StartRun({prj.front().string()}));
    TopWindow f;
    ASSERT_TRUE(app->Frame(f));
    AwaitTheSplash();
    CloseStrayWindows();
    move();
    ExitRun();
  }
}

TEST_F(Session, Step22_ASecondCopyTellsThatTheQueryServiceIsTaken) {
  EnsureRunning();
  // The second copy shares the first one's runtime directory, so the service socket is taken.
  Tessary second(*x);
  ASSERT_TRUE(second.Start(project, home));
  TopWindow box;
  EXPECT_SOUND("query-start", x->WaitWindow("Warning", box, 15s)) << "the second copy said nothing";
  if (box.id != 0) {
    x->Activate(box);
    x->Key("Return");
  }
  // It runs on without the service, beside the first.
  EXPECT_TRUE(x->WaitFor(
      [&] {
        int frames = 0;
        for (const auto& w : x->Windows()) frames += w.title.find("Visual Stavemark, Tessary") != std::string::npos;
        return frames == 2;
      },
      15s))
      << x->Titles();
  EXPECT_TRUE(second.Running());
  std::string err = second.Stderr();
  EXPECT_SOUND("gtk-warnings", err.find("Gtk-CRITICAL") == std::string::npos) << err;
  for (const char* mark : {"GLib-", "AddressSanitizer", "runtime error:"})
    EXPECT_EQ(err.find(mark), std::string::npos) << err;
  second.Kill();
  EXPECT_TRUE(app->Running());
  x->Settle(500);
}

TEST_F(Session, Step23_ExitEndsTheProgramCleanly) {
  EnsureRunning();
  app->Menu({"alt+f", "x"});
  CloseStrayWindowsAnswering("Return");
  CheckEndedRun(15);
}

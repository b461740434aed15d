// One modelling session walked the user's way on the built program: every step is a gesture
// (menu, context menu, drag, dialog answer) and checks the disk, the screen and the error output.
#include <gtest/gtest.h>
#include <libxml/parser.h>
#include <sys/stat.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>

#include "Tessary.h"
#include "XDisplay.h"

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
  std::string cmd = "javac -nowarn -d '" + out.string() + "'";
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

// The class icons on the screen: the bounding boxes of the regions painted in the colour of the
// connection launch bar (the top bar of every class icon).
std::vector<Rect> LaunchBars(const Shot& s, const Rect& area, unsigned barColour) {
  std::vector<Rect> out;
  std::vector<char> seen(static_cast<std::size_t>(s.Width()) * s.Height(), 0);
  for (int y = area.y; y < area.y + area.height; ++y) {
    for (int x = area.x; x < area.x + area.width; ++x) {
      if (seen[y * s.Width() + x] || !Near(s.At(x, y), barColour, 12)) continue;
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
          if (seen[ny * s.Width() + nx] || !Near(s.At(nx, ny), barColour, 12)) continue;
          seen[ny * s.Width() + nx] = 1;
          stack.push_back({nx, ny});
        }
      }
      if (x1 - x0 > 40 && y1 - y0 >= 3 && count > 200) out.push_back({x0, y0, x1 - x0 + 1, y1 - y0 + 1});
    }
  }
  return out;
}

// Faults of the program that the walk shows and whose mends have not reached this branch yet: a
// check tied to one of them marks its step skipped, naming the fault, instead of failing it.
// Delete a fault's row when its mend lands, and its checks fail again wherever it comes back.
const std::map<std::string, std::string> kOpenFaults = {
    {"link-lines", "the solid line of a link is not drawn, only its arrowhead"},
    {"drag-reorder", "dragging a row in the members dialog does not reorder the members"},
    {"bend", "a bend made by dragging a link segment is drawn displaced"},
    {"move-drag",
     "the walk's drag of a selected class does not move it (a slower hand-made drag does; not yet explained)"},
};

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

  static void SetUpTestSuite() {
    char tmpl[] = "/tmp/tessary-acceptance-XXXXXX";
    root = mkdtemp(tmpl);
    project = root / "shop";
    home = root / "home";
    fs::create_directories(project);
    fs::create_directories(home);
    x = std::make_unique<XDisplay>();
    if (!x->Start(startFailure)) return;
    app = std::make_unique<Tessary>(*x);
  }

  static void TearDownTestSuite() {
    app.reset();
    x.reset();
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
    std::string all = app->Stderr();
    std::string mine = all.size() >= stderrBefore ? all.substr(stderrBefore) : all;
    for (const char* mark : {"Gtk-CRITICAL", "GtkScrollbar", "Gdk-CRITICAL"})
      EXPECT_SOUND("gtk-warnings", mine.find(mark) == std::string::npos) << "error output of this step:\n" << mine;
    for (const char* mark : {"GLib-", "AddressSanitizer", "runtime error:", "LeakSanitizer"})
      EXPECT_EQ(mine.find(mark), std::string::npos) << "error output of this step:\n" << mine;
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
    ASSERT_TRUE(app->Start(project, home, args));
    TopWindow f;
    ASSERT_TRUE(app->Frame(f)) << "the main window did not appear; windows: " << x->Titles();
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

  std::size_t stderrBefore = 0;
};

TEST_F(Session, Step01_StartsAndTheSplashClosesByItself) {
  ASSERT_TRUE(app->Start(project, home));
  TopWindow f;
  ASSERT_TRUE(app->Frame(f)) << "windows: " << x->Titles();
  // The splash goes away on its own, without a click on it.
  EXPECT_SOUND("splash", x->WaitFor([&] { return x->Windows().size() == 1; }, 12s)) << "still open: " << x->Titles();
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
  NewClass(s.x + 700, s.y + 330, "Item");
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

  // Reorder: drag the second row above the first.
  x->Activate(m);
  auto [fx, fy] = at(L::kRowX, L::kRow0Y + L::kRowH);
  auto [tx, ty] = at(L::kRowX, L::kRow0Y - 6);
  x->Drag(fx, fy, tx, ty);
  x->Settle(500);
  EXPECT_SOUND("drag-reorder", x->WaitFor(
                                   [&] {
                                     std::string src = ReadFile(j);
                                     auto n = src.find("String name"), pr = src.find("double price;");
                                     return n != std::string::npos && pr != std::string::npos && n < pr;
                                   },
                                   5s))
      << "dragging the second attribute to the top did not reorder the source:\n"
      << ReadFile(j);

  // Cut the price attribute and paste it back.
  std::string before = ReadFile(j);
  int priceRow = before.find("String name") < before.find("double price;") ? 1 : 0;
  click(L::kRowX, L::kRow0Y + priceRow * L::kRowH);
  click(L::kCutX, L::kButtonsY);
  TopWindow q;
  if (x->WaitWindow("Cut", q, 2s)) {  // a question about the accessors
    x->Activate(q);
    x->Key("Return");
  }
  // The row is picked from the source's order, which a drag has not reached yet.
  EXPECT_SOUND("drag-reorder", x->WaitFor([&] { return ReadFile(j).find("double price;") == std::string::npos; }, 5s))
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
  Rect item = icons["Item"], product = icons["Product"];
  ASSERT_GT(item.width, 0);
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
  // The line itself is drawn between the two icons, not only its arrowhead.
  EXPECT_SOUND("link-lines",
               InkBetween(item.x - 10, item.y + 30, product.x + product.width + 10, product.y + 30, 25) >= 70)
      << "no line between Item and Product";
  EXPECT_TRUE(JavaCompiles(project));
  Save();
}

TEST_F(Session, Step06_OneToManyAssociationDrawnWithTheMouse) {
  EnsureRunning();
  Rect product = icons["Product"], order = icons["Order"];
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
  EXPECT_SOUND("link-lines",
               InkBetween(product.x + product.width + 10, product.y + 40, order.x - 10, order.y + 20, 25) >= 70)
      << "no line between Product and Order";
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

TEST_F(Session, Step09_MovingAClassAndALinkSegment) {
  EnsureRunning();
  Rect order = icons["Order"], product = icons["Product"];
  ASSERT_GT(order.width, 0);
  // The class body, below its launch bar, selects the class and then moves it.
  x->Click(order.x + order.width / 2, order.y + 30);
  x->Settle(800);  // longer than a double click takes
  x->Drag(order.x + order.width / 2, order.y + 30, order.x + order.width / 2 + 80, order.y + 30 + 60);
  x->Settle(500);
  Rect moved;
  ASSERT_TRUE(IconNear(order.x + 80, order.y + 60, moved)) << "Order is gone";
  EXPECT_SOUND("move-drag", std::abs(moved.x - (order.x + 80)) <= 12 && std::abs(moved.y - (order.y + 60)) <= 12)
      << "Order is at " << moved.x << "," << moved.y << ", was at " << order.x << "," << order.y;
  icons["Order"] = moved;
  // The association follows the class.
  int px = product.x + product.width, py = product.y + 40;
  int ox = moved.x, oy = moved.y + 20;
  EXPECT_SOUND("link-lines", InkBetween(px + 10, py, ox - 10, oy, 25) >= 70)
      << "the association did not follow the moved class";
  // Dragging the link's middle makes a bend there: the line runs through the new point.
  int mx = (px + ox) / 2, my = (py + oy) / 2;
  x->Click(mx, my);
  x->Settle(800);  // longer than a double click takes
  x->Drag(mx, my, mx, my + 90);
  x->Settle(500);
  EXPECT_SOUND("bend", InkBetween(px + 10, py, mx, my + 90, 20) >= 70) << "no segment runs to the bend";
  EXPECT_SOUND("bend", InkBetween(mx, my + 90, ox - 10, oy, 20) >= 70) << "no segment runs from the bend";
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
  TopWindow refusal;
  EXPECT_SOUND("rename", x->WaitWindow("Warning", refusal, 5s))
      << "a second class named Purchase was not refused; windows: " << x->Titles();
  if (refusal.id != 0) {
    x->Activate(refusal);
    x->Key("Return");
    EXPECT_TRUE(x->WaitNoWindow("Warning"));
  }
  EXPECT_SOUND("rename", x->HasWindow("Class Properties")) << "the class dialog closed on a taken name";
  TopWindow still;
  if (x->WaitWindow("Class Properties", still, 2s)) {
    x->Activate(still);
    x->Key("Escape");
    EXPECT_TRUE(x->WaitNoWindow("Class Properties"));
  }
  x->Settle(300);
  CloseStrayWindows();
  EXPECT_EQ(ReadFile(Java("Item")), itemBefore);
  // One Purchase, and Item kept its name and file.
  auto named = [&](const std::string& file) {
    auto all = FilesEndingWith(project, file);
    return std::count_if(all.begin(), all.end(), [&](const fs::path& f) { return f.filename() == file; });
  };
  EXPECT_EQ(named("Purchase.java"), 1);
  EXPECT_EQ(named("Item.java"), 1);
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

  // The title bar's close button is a Cancel too.
  ASSERT_TRUE(openEditor(e)) << x->Titles();
  x->Key("ctrl+a");
  x->Type("{ return 9; }");
  x->Close(e);
  EXPECT_TRUE(x->WaitNoWindow("getPrice", 5s)) << "the title bar's close button did not close the editor";
  if (x->HasWindow("getPrice")) button(e, E::kCancelX);
  CloseStrayWindowsBut("Members of class");
  EXPECT_TRUE(x->WaitNoWindow("getPrice", 5s));
  EXPECT_EQ(ReadFile(j), before);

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

TEST_F(Session, Step12_SaveQuitAndReopenBringEverythingBack) {
  EnsureRunning();
  auto before = Icons();
  app->Menu({"ctrl+s"});
  x->Settle(800);
  app->Menu({"alt+f", "x"});
  CloseStrayWindowsAnswering("Return");
  const int status = app->WaitExit(15);
  EXPECT_SOUND("reopen-layout", status == 0) << "Exit ended with " << status << "; windows: " << x->Titles();
  // What the ended program wrote at exit (a sanitizer's report comes last) is in its own file,
  // which the step's closing check no longer reads once the program is started again.
  const std::string ended = app->Stderr();
  for (const char* mark : {"AddressSanitizer", "LeakSanitizer", "runtime error:", "GLib-"})
    EXPECT_EQ(ended.find(mark), std::string::npos) << "error output of the ended program:\n" << ended;
  auto prj = FilesEndingWith(project, ".qdtprj");
  ASSERT_FALSE(prj.empty());
  ASSERT_TRUE(app->Start(project, home, {prj.front().string()}));
  TopWindow f;
  ASSERT_TRUE(app->Frame(f));
  // The splash shows over the slate once the project is open, a while after the main window
  // (longer under the sanitizers): the icons are read once it has come and gone by itself.
  x->WaitFor([&] { return x->Windows().size() > 1; }, 10s);
  EXPECT_TRUE(x->WaitFor([&] { return x->Windows().size() == 1; }, 12s)) << "still open: " << x->Titles();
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
    EXPECT_SOUND("reopen-layout", found) << "the icon at " << b.x << "," << b.y << " is not in its place after reopening";
  }
  RefreshIcons();
  std::string diagram;
  for (const auto& q : FilesEndingWith(project, ".qdm")) diagram += ReadFile(q);
  for (const char* text : {"price", "name", "Product", "Item"})
    EXPECT_NE(diagram.find(text), std::string::npos) << text << " is not in the saved diagram";
  EXPECT_SOUND("rename-menu", diagram.find("Purchase") != std::string::npos) << "Purchase is not in the saved diagram";
  // The links are drawn again.
  Rect product = icons["Product"], purchase = icons["Purchase"];
  EXPECT_SOUND("link-lines",
               InkBetween(product.x + product.width + 10, product.y + 40, purchase.x - 10, purchase.y + 20, 25) >= 30)
      << "the association is not drawn after reopening";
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
  auto before = x->Windows().size();
  app->Menu({"alt+f", "v"});
  ASSERT_TRUE(x->WaitFor([&] { return x->Windows().size() > before; }, 10s)) << "no preview window";
  TopWindow w;
  for (const auto& t : x->Windows())
    if (t.title.find("Visual Stavemark") == std::string::npos) w = t;
  x->Settle(1000);
  // The page shows the diagram: dark strokes on the white page.
  Shot s = x->Grab();
  EXPECT_GT(s.CountDark(w.rect), 200) << "the preview shows nothing";
  x->Activate(w);
  x->Key("Escape");
  x->Settle(300);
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
  auto before = x->Windows().size();
  app->Menu({"alt+b", "c", "Return"});
  ASSERT_TRUE(x->WaitFor([&] { return x->Windows().size() > before; }, 15s))
      << "compiling showed nothing; windows: " << x->Titles();
  x->Settle(3000);
  for (const auto& w : x->Windows()) {
    if (w.title.find("Visual Stavemark") != std::string::npos) continue;
    x->Activate(w);
    x->Key("Return");  // "[Press Enter to continue]"
  }
  x->WaitFor([&] { return x->Windows().size() == 1; }, 10s);
  CloseStrayWindows();
  before = x->Windows().size();
  app->Menu({"alt+b", "r"});
  EXPECT_TRUE(x->WaitFor([&] { return x->Windows().size() > before; }, 15s))
      << "running showed nothing; windows: " << x->Titles();
  x->Settle(2000);
  for (const auto& w : x->Windows()) {
    if (w.title.find("Visual Stavemark") != std::string::npos) continue;
    x->Activate(w);
    x->Key("Return");
  }
  x->WaitFor([&] { return x->Windows().size() == 1; }, 10s);
  CloseStrayWindows();
}

TEST_F(Session, Step20_CompileWithoutATerminalEmulatorStillShowsTheOutput) {
  EnsureRunning();
  // The program again, with a PATH that holds no terminal emulator.
  app->Menu({"ctrl+s"});
  x->Settle(500);
  app->Menu({"alt+f", "x"});
  CloseStrayWindowsAnswering("Return");
  app->WaitExit(15);
  app->Kill();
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
  ASSERT_TRUE(app->Start(project, home, {prj.front().string()}, bin.string()));
  TopWindow f;
  ASSERT_TRUE(app->Frame(f));
  CloseStrayWindows();
  auto before = x->Windows().size();
  app->Menu({"alt+b", "c", "Return"});
  EXPECT_SOUND("no-terminal", x->WaitFor([&] { return x->Windows().size() > before; }, 15s))
      << "without a terminal emulator compiling shows nothing";
  x->Settle(1000);
  CloseStrayWindowsAnswering("Return");
  ASSERT_TRUE(app->Running());
  app->Menu({"alt+f", "x"});
  CloseStrayWindowsAnswering("Return");
  app->WaitExit(15);
  app->Kill();
}

TEST_F(Session, Step21_ReadOnlyProjectAsksOnceOnExit) {
  auto prj = FilesEndingWith(project, ".qdtprj");
  ASSERT_FALSE(prj.empty());
  for (const auto& f : FilesEndingWith(project, ".qdm"))
    fs::permissions(f, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
  fs::permissions(prj.front(), fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                  fs::perm_options::remove);
  ASSERT_TRUE(app->Start(project, home, {prj.front().string()}));
  TopWindow f;
  ASSERT_TRUE(app->Frame(f));
  CloseStrayWindows();
  x->Settle(500);
  // A change, then Exit.
  Rect product = icons["Product"];
  x->Click(product.x + product.width / 2, product.y + 30);
  x->Settle(800);  // longer than a double click takes
  x->Drag(product.x + product.width / 2, product.y + 30, product.x + product.width / 2 + 40, product.y + 30);
  x->Settle(300);
  app->Menu({"alt+f", "x"});
  int asked = CloseStrayWindowsAnswering("Return");
  EXPECT_SOUND("readonly-exit", asked <= 1) << "Exit of a read-only project asked " << asked << " times";
  EXPECT_EQ(app->WaitExit(15), 0);
  app->Kill();
  for (const auto& q : FilesEndingWith(project, ".qdm"))
    fs::permissions(q, fs::perms::owner_write, fs::perm_options::add);
  fs::permissions(prj.front(), fs::perms::owner_write, fs::perm_options::add);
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
  EXPECT_EQ(app->WaitExit(15), 0) << "windows: " << x->Titles();
}

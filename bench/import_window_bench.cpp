// The import as a user runs it: File > Import Using Import Spec in the started program, with its
// real progress window and slate (needs a display: run it under xvfb-run), of one class of about
// 1.5k, 3k, 6k, 12k and 24k lines, and of the JDK's java.util sources where a src.zip is
// installed. Each case runs in a program of its own (a child of this one), and the same input is
// imported headless in another child. Prints per case the seconds of the headless import, of the
// program's start and of its import command until the slate has painted what came in (of which
// the import run, from the progress window's opening to its closing), the ratio of the command
// to the headless import, and the growth of the command's time from the smallest class to the
// largest and from 12k to 24k lines.
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/init.h>

#include "app/ToodApp.h"
#include "app/ToodFrame.h"
#include "app/menu/CommandIds.h"
#include "app/slate/TSlate.h"
#include "codegen/CodegenFactory.h"
#include "codegen/CodegenHeadless.h"
#include "codegen/import/ImportServices.h"
#include "codegen/import/SourceImport.h"
#include "codegen/seams/CodegenServices.h"
#include "model/ModelFactory.h"
#include "model/ModelHeadless.h"
#include "model/classmodel/CClass.h"
#include "model/project/Diagram.h"
#include "model/projectseams/ProjectState.h"
#include "platform/MessageBox.h"
#include "tests/support/ProjectFixture.h"

namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

// What one child measured: the classes and members on the diagram after the import, and its times.
struct Figures {
  bool ok = false;
  int classes = 0;
  long members = 0;
  double start = 0, command = 0, returned = 0, run = 0;  // the program's
  double headless = 0;
};

void PrintFigures(const Figures& f) {
  std::printf("FIGURES %d %ld %.6f %.6f %.6f %.6f %.6f\n", f.classes, f.members, f.start, f.command, f.returned, f.run,
              f.headless);
}

void CountClasses(const std::vector<Icon*>* icons, Figures& f) {
  if (icons == nullptr) return;
  for (Icon* icon : *icons)
    if (auto* cls = dynamic_cast<CClass*>(icon)) {
      ++f.classes;
      f.members += static_cast<long>(cls->GetDataMembers()->size() + cls->GetMethods()->size());
    }
}

// ---- the children -------------------------------------------------------------------------

// The import with no user interface, into a new diagram.
int RunHeadless(const std::string& spec, const std::string& work) {
  RegisterModelClasses();
  RegisterCodegenClasses();
  GetModelServices() = HeadlessModelServices();
  GetCodegenServices() = HeadlessCodegenServices();
  if (chdir(work.c_str()) != 0) return 1;
  MessageBoxRecorder boxes;
  ClassDiagram diagram;
  SetCurrentClassDiagram(&diagram);
  Figures f;
  const Clock::time_point start = Clock::now();
  RunImportSpec(spec.c_str());
  f.headless = Seconds(Clock::now() - start);
  CountClasses(&diagram.GetIcons()->Items(), f);
  SetCurrentClassDiagram(nullptr);
  PrintFigures(f);
  return 0;
}

// Times the import run inside the command: from the window's opening to its closing.
class TimedProgress : public ImportProgress {
public:
  explicit TimedProgress(ImportProgress& real) : real_(real) {}
  void Open() override {
    opened = Clock::now();
    real_.Open();
  }
  void Close() override {
    real_.Close();
    closed = Clock::now();
  }
  void ShowFile(const std::string& text) override { real_.ShowFile(text); }
  void ShowLine(long line) override { real_.ShowLine(line); }
  void PumpOneMessage() override { real_.PumpOneMessage(); }
  void FileDone() override { real_.FileDone(); }
  void EnableMainWindow(bool enable) override { real_.EnableMainWindow(enable); }
  bool IsClassDetailsDialogOpen() override { return real_.IsClassDetailsDialogOpen(); }
  Clock::time_point opened{}, closed{};

private:
  ImportProgress& real_;
};

// The program started on a project of one class, then its import command on the import specification file.
int RunProgram(const char* self, const std::string& project, const std::string& spec) {
  std::string program = self;
  std::string projectArg = project;
  char* argv[] = {program.data(), projectArg.data(), nullptr};
  int argc = 2;
  const Clock::time_point start = Clock::now();
  auto* app = new ToodApp;
  wxApp::SetInstance(app);
  if (!wxEntryStart(argc, argv)) {
    std::fprintf(stderr, "import_window_bench: no display: run under xvfb-run\n");
    return 1;
  }
  Figures f;
  {
    wxGUIEventLoop loop;
    wxEventLoopActivator activate(&loop);
    if (!app->CallOnInit()) return 1;
    ToodFrame* frame = app->GetFrame();
    TSlate* slate = frame->GetSlate();
    bool painted = false;
    slate->Bind(wxEVT_PAINT, [&painted](wxPaintEvent& e) {
      e.Skip();
      painted = true;
    });
    const Clock::time_point limit = Clock::now() + std::chrono::seconds(60);
    while (!painted && Clock::now() < limit) {
      while (loop.Pending()) loop.Dispatch();
      app->ProcessIdle();
    }
    f.start = Seconds(Clock::now() - start);
    // Boxes (the end of generation, a warning about the log) are recorded, not waited for.
    MessageBoxRecorder boxes;
    frame->DialogHooks().chooseImportSpec = [spec](bool save) { return save ? std::string() : spec; };
    ImportProgress*& installed = GetCodegenServices().importProgress;
    ImportProgress* real = installed;
    TimedProgress timed(*real);
    installed = &timed;
    const Clock::time_point t = Clock::now();
    f.ok = painted && frame->Execute(cmd::ImportUsingSpec);
    f.returned = Seconds(Clock::now() - t);
    // Until the slate shows what came in.
    painted = false;
    const Clock::time_point paintLimit = Clock::now() + std::chrono::seconds(60);
    while (!painted && Clock::now() < paintLimit) {
      while (loop.Pending()) loop.Dispatch();
      app->ProcessIdle();
    }
    f.ok = f.ok && painted;
    f.command = Seconds(Clock::now() - t);
    installed = real;
    f.run = Seconds(timed.closed - timed.opened);
    CountClasses(slate->GetIcons(), f);
    frame->Close(true);
    for (int i = 0; i < 20; ++i) {
      while (loop.Pending()) loop.Dispatch();
      app->ProcessIdle();
    }
    app->OnExit();
  }
  wxEntryCleanup();
  if (!f.ok) return 1;
  PrintFigures(f);
  return 0;
}

// ---- the cases ----------------------------------------------------------------------------

// One class of about lines lines: a field, then methods of four lines each.
std::string LongClass(const std::string& name, int lines) {
  std::ostringstream out;
  out << "package bench;\n\npublic class " << name << " {\n  int value;\n";
  for (int i = 0; i < (lines - 5) / 4; ++i) out << "  int m" << i << "(int x) {\n    return x + " << i << ";\n  }\n\n";
  out << "}\n";
  return out.str();
}

long CountLines(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  long lines = 0;
  for (char c; in.get(c);) lines += c == '\n';
  return lines;
}

// The JDK's sources of java.util, where one is installed: the files of the package itself.
std::vector<fs::path> JavaUtilSources(const fs::path& into, std::string& zip) {
  std::vector<fs::path> files;
  std::vector<fs::path> zips;
  std::error_code ec;
  for (const auto& jvm : fs::directory_iterator("/usr/lib/jvm", ec))
    if (fs::exists(jvm.path() / "lib" / "src.zip")) zips.push_back(jvm.path() / "lib" / "src.zip");
  if (zips.empty()) return files;
  std::sort(zips.begin(), zips.end());
  zip = zips.front().string();
  fs::create_directories(into);
  const std::string command =
      "unzip -q -o -W '" + zip + "' 'java.base/java/util/*.java' -d '" + into.string() + "' >/dev/null 2>&1";
  if (std::system(command.c_str()) != 0) return files;
  for (const auto& entry : fs::directory_iterator(into / "java.base" / "java" / "util", ec))
    if (entry.path().extension() == ".java") files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  return files;
}

struct Case {
  std::string what;
  long lines = 0;
  int files = 0;
  fs::path dir;  // holds src/ (the input) and the runs' own folders
  Figures app, headless;
};

// An import specification file importing every file of src into out as managed classes.
fs::path WriteSpec(const fs::path& dir, const std::vector<fs::path>& sources, const std::string& out) {
  fs::create_directories(dir / out);
  fs::path spec = dir / (out + ".imp");
  std::ofstream s(spec);
  for (const fs::path& source : sources)
    s << source.stem().string() << " " << source.parent_path().string() << " " << (dir / out).string() << " UTO\n";
  return spec;
}

// Runs this program as a child with args and reads its figures.
bool RunChild(const std::string& self, const std::vector<std::string>& args, Figures& f) {
  std::string command = "'" + self + "'";
  for (const std::string& a : args) command += " '" + a + "'";
  FILE* pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr) return false;
  char line[512];
  bool read = false;
  while (std::fgets(line, sizeof line, pipe) != nullptr)
    if (std::sscanf(line, "FIGURES %d %ld %lf %lf %lf %lf %lf", &f.classes, &f.members, &f.start, &f.command,
                    &f.returned, &f.run, &f.headless) == 7)
      read = true;
  const int status = ::pclose(pipe);
  f.ok = read && WIFEXITED(status) && WEXITSTATUS(status) == 0;
  return f.ok;
}

bool Measure(const std::string& self, Case& c, const std::vector<fs::path>& sources) {
  const fs::path spec = WriteSpec(c.dir, sources, "out-headless");
  fs::create_directories(c.dir / "headless");
  if (!RunChild(self, {"--headless", spec.string(), (c.dir / "headless").string()}, c.headless)) return false;
  const fs::path project = c.dir / "program";
  ::setenv("TESSARY_CONFIG_DIR", project.c_str(), 1);
  const std::string projectFile =
      BuildFixtureProject(project.string(), project.string(), {{"first.qdm", "First", 1}}, "first.qdm");
  const fs::path appSpec = WriteSpec(c.dir, sources, "out-program");
  return RunChild(self, {"--program", projectFile, appSpec.string()}, c.app);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 4 && std::strcmp(argv[1], "--headless") == 0) return RunHeadless(argv[2], argv[3]);
  if (argc == 4 && std::strcmp(argv[1], "--program") == 0) return RunProgram(argv[0], argv[2], argv[3]);
  const std::string self = fs::canonical("/proc/self/exe").string();
  std::string pattern = (fs::temp_directory_path() / "tessary-import-window-bench-XXXXXX").string();
  if (!mkdtemp(pattern.data())) {
    std::fprintf(stderr, "import_window_bench: cannot make a temporary directory\n");
    return 1;
  }
  const fs::path root = pattern;
  std::vector<Case> cases;
  std::vector<std::vector<fs::path>> inputs;
  for (int lines : {1500, 3000, 6000, 12000, 24000}) {
    Case c;
    c.what = "one class, " + std::to_string(lines / 1000.0).substr(0, lines < 10000 ? 3 : 4) + "k lines";
    c.dir = root / ("class" + std::to_string(lines));
    fs::create_directories(c.dir / "src");
    const fs::path source = c.dir / "src" / ("Big" + std::to_string(lines) + ".java");
    std::ofstream(source) << LongClass(source.stem().string(), lines);
    c.lines = CountLines(source);
    c.files = 1;
    cases.push_back(c);
    inputs.push_back({source});
  }
  std::string zip;
  std::vector<fs::path> util = JavaUtilSources(root / "jdk" / "src", zip);
  if (util.empty()) {
    std::printf("java.util: skipped, no JDK sources (/usr/lib/jvm/*/lib/src.zip) installed\n");
  } else {
    Case c;
    c.what = "java.util, " + std::to_string(util.size()) + " files";
    c.dir = root / "jdk";
    for (const fs::path& file : util) c.lines += CountLines(file);
    c.files = static_cast<int>(util.size());
    cases.push_back(c);
    inputs.push_back(util);
  }

  // command: from the choice of the import specification file until the slate has painted what came in; returned:
  // until the command's handler returned (the import, the project's save and the regeneration of
  // every class); import run: from the progress window's opening to its closing.
  // The goal: the program's import within twice the headless import plus the program's start,
  // judged on the import run (what the headless import does, through the window) and on the
  // whole command (which also saves the project, writes every class again and paints the slate).
  std::printf("%-24s %7s %9s %9s %9s %9s %9s %9s %8s %8s %s\n", "case", "lines", "headless", "start", "command",
              "returned", "import", "command/", "goal", "goal", "classes/members");
  std::printf("%-24s %7s %9s %9s %9s %9s %9s %9s %8s %8s\n", "", "", "s", "s", "s", "s", "run s", "headless", "(run)",
              "(command)");
  bool failed = false;
  // A first import reads the grammar and the programs from disk: the smallest case once more,
  // not shown, so that its figures are not those of a cold start.
  if (!cases.empty()) {
    Case warm = cases.front();
    warm.dir = root / "warm-up";
    fs::create_directories(warm.dir);
    Measure(self, warm, inputs.front());
  }
  for (std::size_t i = 0; i < cases.size(); ++i) {
    Case& c = cases[i];
    if (!Measure(self, c, inputs[i])) {
      std::printf("%-24s failed: a child did not finish its import\n", c.what.c_str());
      failed = true;
      continue;
    }
    const double allowed = 2 * c.headless.headless + c.app.start;
    std::printf("%-24s %7ld %9.3f %9.3f %9.3f %9.3f %9.3f %9.2f %8s %8s %d/%ld (headless %d/%ld)\n", c.what.c_str(),
                c.lines, c.headless.headless, c.app.start, c.app.command, c.app.returned, c.app.run,
                c.app.command / c.headless.headless, c.app.run <= allowed ? "met" : "missed",
                c.app.command <= allowed ? "met" : "missed", c.app.classes, c.app.members, c.headless.classes,
                c.headless.members);
  }
  if (!failed && cases.size() >= 5) {
    const Case& smallest = cases[0];
    const Case& half = cases[3];
    const Case& largest = cases[4];
    std::printf("growth of the command, %ld to %ld lines (x%.1f the lines): x%.2f (headless x%.2f)\n", smallest.lines,
                largest.lines, static_cast<double>(largest.lines) / smallest.lines,
                largest.app.command / smallest.app.command, largest.headless.headless / smallest.headless.headless);
    std::printf("growth of the command, %ld to %ld lines: x%.2f (goal: within x2.5), of the import run x%.2f\n",
                half.lines, largest.lines, largest.app.command / half.app.command, largest.app.run / half.app.run);
  }
  if (!zip.empty()) std::printf("java.util sources from %s\n", zip.c_str());
  std::error_code ec;
  fs::remove_all(root, ec);
  return failed ? 1 : 0;
}

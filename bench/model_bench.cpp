// Builds class diagrams of 5,000 and 50,000 classes with 10 members each, saves, saves again and
// loads them in the text and the binary diagram-file form. Each size and form runs in a process
// of its own (fresh memory), the runs alternate, and the medians are printed: wall-clock and CPU
// milliseconds, the load's own memory, and how the times grow with ten times the classes.
//
//   model_bench [--runs N] [classes ...]     the driver (default: 5 runs of 5000 and 50000)
//   model_bench --one CLASSES text|binary    one measured run; prints one line of figures
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <malloc.h>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

#include "bench/BenchSupport.h"
#include "model/ModelFactory.h"
#include "model/ModelHeadless.h"
#include "model/classmodel/CClass.h"
#include "model/classmodel/Data.h"
#include "model/classmodel/Function.h"
#include "model/elements/TextLayout.h"
#include "model/project/Diagram.h"
#include "model/project/DiagramFile.h"
#include "model/util/Environment.h"
#include "platform/AtomicFile.h"

extern char** environ;

namespace {

// No display: text is measured at a fixed size.
class FixedMeasurer : public TextMeasurer {
public:
  Point Extent(const std::string& line, int) override { return Point{static_cast<int32_t>(line.size()) * 8, 16}; }
};

// The folder this process made: a failure removes it before the exit.
std::filesystem::path madeFolder;

[[noreturn]] void Fail(const std::string& why) {
  std::fprintf(stderr, "model_bench: %s\n", why.c_str());
  if (!madeFolder.empty()) {
    std::error_code ec;
    std::filesystem::remove_all(madeFolder, ec);
  }
  std::exit(1);
}

double CpuMsNow() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// Page faults of this process so far: on a virtual machine each first touch of a page can cost
// tens of microseconds, so fresh memory is often what the time follows.
double FaultsNow() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_minflt + usage.ru_majflt);
}

// Wall-clock time, CPU time and page faults of one step.
struct Timing {
  double wallMs = 0, cpuMs = 0, faults = 0;
};
class Stopwatch {
public:
  Stopwatch() : wall_(std::chrono::steady_clock::now()), cpu_(CpuMsNow()), faults_(FaultsNow()) {}
  Timing Stop() const {
    return {std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - wall_).count(),
            CpuMsNow() - cpu_, FaultsNow() - faults_};
  }

private:
  std::chrono::steady_clock::time_point wall_;
  double cpu_, faults_;
};

long CurrentRssKb() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
  }
  return -1;
}

// The figures of one run, in the order the child prints them.
struct Figures {
  double mb = 0;
  Timing save, resave, load;
  double loadMb = 0;
};

std::unique_ptr<ClassDiagram> BuildDiagram(int classes) {
  auto diagram = std::make_unique<ClassDiagram>();
  for (int i = 0; i < classes; ++i) {
    std::string name = "Class" + std::to_string(i);
    auto* cls =
        new CClass(nullptr, name.c_str(), Rect{i % 100 * 200, i / 100 * 150, i % 100 * 200 + 180, i / 100 * 150 + 130});
    cls->SetPackage("com.bench.p" + std::to_string(i % 20));
    cls->SetClassNumber(diagram->NextClassNumber());
    for (int m = 0; m < 10; ++m) {
      std::string member = "member" + std::to_string(m);
      if (m % 2 == 0)
        cls->AddDataMember(new Data(cls, "int", member.c_str(), "a field", false, false, 1, "0"));
      else
        cls->AddMethod(new Function(cls, "void", member.c_str(), "int a, String b", "a method", 0, false, false, false,
                                    true, true, false, 1, "return;"));
    }
    diagram->AddIcon(cls);
  }
  return diagram;
}

// The measured steps are functions of their own, never inlined nor folded into one, so that a
// profiler can tell them apart (valgrind --tool=callgrind --toggle-collect='*Step*').
__attribute__((noipa)) DiagramSaveOutcome SaveStep(ClassDiagram& diagram, const std::string& path) {
  return SaveDiagramFile(diagram, path);
}
__attribute__((noipa)) DiagramSaveOutcome ResaveStep(ClassDiagram& diagram, const std::string& path) {
  return SaveDiagramFile(diagram, path);
}
__attribute__((noipa)) DiagramReadResult LoadStep(std::string bytes, bool text, const std::string& path) {
  return ReadDiagramBytes(std::move(bytes), text, path);
}

// One measured run in this process: build, save (every uoid handed out), save again (one pass,
// the file left as it is), then load. Works in a folder of its own under parent, removed again.
Figures RunOne(int classes, bool text, const std::filesystem::path& parent) {
  const char* form = text ? "text" : "binary";
  std::string pattern = (parent / "run-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) Fail("cannot make a folder under " + parent.string());
  const std::filesystem::path dir = madeFolder = pattern;
  setenv("TESSARY_CONFIG_DIR", dir.c_str(), 1);
  FixedMeasurer measurer;
  ScopedModelServices seams{HeadlessModelServices()};
  seams->textMeasurer = &measurer;
  RegisterModelClasses();
  Figures f;
  {
    // Ends before the folder goes: it writes the settings file when it ends.
    Environment environment;
    const std::string path = (dir / (text ? "bench.qdm" : "bench.qdw")).string();
    std::string bytes;
    {
      std::unique_ptr<ClassDiagram> diagram = BuildDiagram(classes);
      Stopwatch save;
      DiagramSaveOutcome saved = SaveStep(*diagram, path);
      f.save = save.Stop();
      if (saved != DiagramSaveOutcome::Written) Fail(std::string("the ") + form + " save failed");
      Stopwatch resave;
      DiagramSaveOutcome again = ResaveStep(*diagram, path);
      f.resave = resave.Stop();
      if (again != DiagramSaveOutcome::Unchanged) Fail(std::string("the second ") + form + " save changed the file");
      if (!ReadWholeFile(path, bytes)) Fail("the saved file cannot be read: " + path);
    }
    f.mb = static_cast<double>(bytes.size()) / 1e6;
    // The load's own memory: the diagram above is gone and its memory given back, so the
    // growth over what the process holds now (the file's bytes included) is the load's.
    malloc_trim(0);
    ResetPeakMemory();
    const long base = CurrentRssKb();
    Stopwatch load;
    DiagramReadResult back = LoadStep(std::move(bytes), text, path);
    f.load = load.Stop();
    const long peak = PeakMemoryKb();
    if (base < 0 || peak < 0) Fail("the process's memory cannot be read from /proc/self/status");
    f.loadMb = static_cast<double>(peak - base) / 1024.0;
    if (back.status != DiagramReadStatus::Loaded || !back.diagram || !back.diagram->GetIcons() ||
        back.diagram->GetIcons()->size() != static_cast<std::size_t>(classes))
      Fail(std::string("the ") + form + " load did not give the diagram back: " + back.why);
    std::error_code ec;
    std::filesystem::remove(path, ec);
  }
  seams.Restore();
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
  if (ec || std::filesystem::exists(dir)) Fail("the run's folder could not be removed: " + dir.string());
  return f;
}

// Runs "model_bench --one classes form" in a process of its own and reads its line of figures.
Figures RunChild(int classes, bool text, const std::filesystem::path& parent) {
  const std::string count = std::to_string(classes);
  const std::string form = text ? "text" : "binary";
  const std::string what = count + " classes, " + form;
  int fds[2];
  if (::pipe(fds) != 0) Fail("cannot make a pipe: " + std::string(std::strerror(errno)));
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, fds[0]);
  posix_spawn_file_actions_addclose(&actions, fds[1]);
  std::string self = "/proc/self/exe", name = "model_bench", one = "--one", dir = parent.string();
  char* args[] = {name.data(), one.data(), const_cast<char*>(count.c_str()), const_cast<char*>(form.c_str()),
                  dir.data(),  nullptr};
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, self.c_str(), &actions, nullptr, args, environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(fds[1]);
  if (spawned != 0) {
    ::close(fds[0]);
    Fail("cannot start the run of " + what + ": " + std::strerror(spawned));
  }
  std::string out;
  char buf[512];
  for (ssize_t n; (n = ::read(fds[0], buf, sizeof buf)) != 0;) {
    if (n < 0) {
      if (errno == EINTR) continue;
      break;
    }
    out.append(buf, static_cast<std::size_t>(n));
  }
  ::close(fds[0]);
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {}
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
    Fail("the run of " + what + " failed (" +
         (WIFSIGNALED(status) ? "signal " + std::to_string(WTERMSIG(status))
                              : "exit status " + std::to_string(WEXITSTATUS(status))) +
         ")");
  Figures f;
  if (std::sscanf(out.c_str(), "figures %lf %lf %lf %lf %lf %lf %lf %lf %lf %lf %lf", &f.mb, &f.save.wallMs,
                  &f.save.cpuMs, &f.save.faults, &f.resave.wallMs, &f.resave.cpuMs, &f.resave.faults, &f.load.wallMs,
                  &f.load.cpuMs, &f.load.faults, &f.loadMb) != 11)
    Fail("the run of " + what + " gave no figures");
  if (!std::filesystem::is_empty(parent)) Fail("the run of " + what + " left files behind in " + dir);
  return f;
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  const std::size_t n = v.size();
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// The medians of a size and form's runs, field by field.
Figures MedianOf(const std::vector<Figures>& runs) {
  auto med = [&](auto field) {
    std::vector<double> v;
    for (const Figures& f : runs) v.push_back(field(f));
    return Median(v);
  };
  Figures m;
  m.mb = med([](const Figures& f) { return f.mb; });
  auto timing = [&](Timing Figures::*step) {
    return Timing{med([&](const Figures& f) { return (f.*step).wallMs; }),
                  med([&](const Figures& f) { return (f.*step).cpuMs; }),
                  med([&](const Figures& f) { return (f.*step).faults; })};
  };
  m.save = timing(&Figures::save);
  m.resave = timing(&Figures::resave);
  m.load = timing(&Figures::load);
  m.loadMb = med([](const Figures& f) { return f.loadMb; });
  return m;
}

int PositiveNumber(const char* text) {
  char* end = nullptr;
  long n = std::strtol(text, &end, 10);
  if (end == text || *end != '\0' || n <= 0 || n > 1000000) return -1;
  return static_cast<int>(n);
}

}  // namespace

int main(int argc, char** argv) {
  const char* usage = "usage: model_bench [--runs N] [classes ...]";
  if (argc == 5 && std::strcmp(argv[1], "--one") == 0) {
    const int classes = PositiveNumber(argv[2]);
    const std::string form = argv[3];
    if (classes < 0 || (form != "text" && form != "binary")) Fail(usage);
    Figures f = RunOne(classes, form == "text", argv[4]);
    std::printf("figures %.3f %.3f %.3f %.0f %.3f %.3f %.0f %.3f %.3f %.0f %.3f\n", f.mb, f.save.wallMs, f.save.cpuMs,
                f.save.faults, f.resave.wallMs, f.resave.cpuMs, f.resave.faults, f.load.wallMs, f.load.cpuMs,
                f.load.faults, f.loadMb);
    return 0;
  }

  int runs = 5;
  std::vector<int> sizes;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--runs") == 0 && i + 1 < argc) {
      runs = PositiveNumber(argv[++i]);
      if (runs < 0) Fail(usage);
      continue;
    }
    const int n = PositiveNumber(argv[i]);
    if (n < 0) Fail(usage);
    sizes.push_back(n);
  }
  if (sizes.empty()) sizes = {5000, 50000};

  std::error_code tempError;
  const std::filesystem::path temp = std::filesystem::temp_directory_path(tempError);
  if (tempError) Fail("no temporary folder: " + tempError.message());
  std::string pattern = (temp / "tessary-bench-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr)
    Fail("cannot make a temporary folder: " + std::string(std::strerror(errno)));
  const std::filesystem::path parent = madeFolder = pattern;
  // [size][form] -> the runs; the sizes and forms alternate within each round.
  std::vector<std::vector<std::vector<Figures>>> all(sizes.size(), std::vector<std::vector<Figures>>(2));
  for (int r = 0; r < runs; ++r)
    for (std::size_t k = 0; k < sizes.size(); ++k)
      for (int form = 0; form < 2; ++form) all[k][form].push_back(RunChild(sizes[k], form == 0, parent));
  std::error_code ec;
  std::filesystem::remove(parent, ec);
  if (ec || std::filesystem::exists(parent)) Fail("the temporary folder could not be removed: " + parent.string());

  std::printf("median of %d runs, one size and form per process; ms as wall-clock / CPU\n", runs);
  std::printf("%-8s %7s %8s %17s %17s %17s %10s\n", "classes", "form", "size MB", "save ms", "resave ms", "load ms",
              "load MB");
  std::vector<std::vector<Figures>> med(sizes.size(), std::vector<Figures>(2));
  for (std::size_t k = 0; k < sizes.size(); ++k) {
    for (int form = 0; form < 2; ++form) {
      const Figures& m = med[k][form] = MedianOf(all[k][form]);
      std::printf("%-8d %7s %8.2f %8.1f /%7.1f %8.1f /%7.1f %8.1f /%7.1f %10.1f\n", sizes[k],
                  form == 0 ? "text" : "binary", m.mb, m.save.wallMs, m.save.cpuMs, m.resave.wallMs, m.resave.cpuMs,
                  m.load.wallMs, m.load.cpuMs, m.loadMb);
    }
  }
  for (std::size_t k = 1; k < sizes.size(); ++k) {
    for (int form = 0; form < 2; ++form) {
      const Figures& a = med[0][form];
      const Figures& b = med[k][form];
      std::printf("%d/%d classes, %s: time ratio (wall / CPU) save %.1f / %.1f, resave %.1f / %.1f, load %.1f / %.1f\n",
                  sizes[k], sizes[0], form == 0 ? "text" : "binary", b.save.wallMs / a.save.wallMs,
                  b.save.cpuMs / a.save.cpuMs, b.resave.wallMs / a.resave.wallMs, b.resave.cpuMs / a.resave.cpuMs,
                  b.load.wallMs / a.load.wallMs, b.load.cpuMs / a.load.cpuMs);
    }
  }
  std::printf("page faults (thousands): save / resave / load\n");
  for (std::size_t k = 0; k < sizes.size(); ++k)
    for (int form = 0; form < 2; ++form)
      std::printf("%-8d %7s %8.1f / %7.1f / %7.1f\n", sizes[k], form == 0 ? "text" : "binary",
                  med[k][form].save.faults / 1e3, med[k][form].resave.faults / 1e3, med[k][form].load.faults / 1e3);
  for (std::size_t k = 0; k < sizes.size(); ++k)
    std::printf("first text save of %d classes: %.1f ms\n", sizes[k], med[k][0].save.wallMs);
  return 0;
}

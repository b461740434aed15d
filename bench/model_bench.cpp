// Builds class diagrams of 5,000 and 50,000 classes with 10 members each, saves and loads them
// in the text and the binary diagram-file form, and prints milliseconds, the load's own memory
// and how the times grow with ten times the classes.
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

#include "bench/BenchSupport.h"
#include "model/ModelFactory.h"
#include "model/ModelServices.h"
#include "model/classmodel/CClass.h"
#include "model/classmodel/Data.h"
#include "model/classmodel/Function.h"
#include "model/elements/TextLayout.h"
#include "model/project/Diagram.h"
#include "model/project/DiagramFile.h"
#include "model/util/Environment.h"
#include "platform/AtomicFile.h"

namespace {

// No display: text is measured at a fixed size.
class FixedMeasurer : public TextMeasurer {
public:
  Point Extent(const std::string& line, int) override { return Point{static_cast<int32_t>(line.size()) * 8, 16}; }
};

double Ms(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - since).count();
}

struct Step {
  double mb = 0, saveMs = 0, resaveMs = 0, loadMs = 0, loadMb = 0;
};

long CurrentRssKb() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
  }
  return -1;
}

[[noreturn]] void Fail(const std::string& why) {
  std::fprintf(stderr, "model_bench: %s\n", why.c_str());
  std::exit(1);
}

// Builds a diagram of that many classes, then saves, saves again and loads it in both forms.
void RunSize(int classes, const std::filesystem::path& dir, Step steps[2]) {
  ClassDiagram diagram;
  for (int i = 0; i < classes; ++i) {
    std::string name = "Class" + std::to_string(i);
    auto* cls =
        new CClass(nullptr, name.c_str(), Rect{i % 100 * 200, i / 100 * 150, i % 100 * 200 + 180, i / 100 * 150 + 130});
    cls->SetPackage("com.bench.p" + std::to_string(i % 20));
    cls->SetClassNumber(diagram.NextClassNumber());
    for (int m = 0; m < 10; ++m) {
      std::string member = "member" + std::to_string(m);
      if (m % 2 == 0)
        cls->AddDataMember(new Data(cls, "int", member.c_str(), "a field", false, false, 1, "0"));
      else
        cls->AddMethod(new Function(cls, "void", member.c_str(), "int a, String b", "a method", 0, false, false, false,
                                    true, true, false, 1, "return;"));
    }
    diagram.AddIcon(cls);
  }
  for (bool text : {true, false}) {
    Step& step = steps[text ? 0 : 1];
    const std::string path = (dir / (text ? "bench.qdm" : "bench.qdw")).string();
    std::filesystem::remove(path);
    // The first save hands out every uoid (the text form comes first).
    auto start = std::chrono::steady_clock::now();
    DiagramSaveOutcome saved = SaveDiagramFile(diagram, path);
    step.saveMs = Ms(start);
    if (!IsSaved(saved)) Fail(std::string("the ") + (text ? "text" : "binary") + " save failed");
    // Saved again with every uoid handed out: one pass, and the file is left as it is.
    start = std::chrono::steady_clock::now();
    DiagramSaveOutcome again = SaveDiagramFile(diagram, path);
    step.resaveMs = Ms(start);
    if (again != DiagramSaveOutcome::Unchanged) Fail("the second save changed the file");

    std::string bytes;
    if (!ReadWholeFile(path, bytes)) Fail("the saved file cannot be read");
    step.mb = static_cast<double>(bytes.size()) / 1e6;
    // The load's own memory: the growth over what the process holds before it (the file's
    // bytes included, the diagram built above too).
    ResetPeakMemory();
    const long base = CurrentRssKb();
    start = std::chrono::steady_clock::now();
    DiagramReadResult back = ReadDiagramBytes(std::move(bytes), text, path);
    step.loadMs = Ms(start);
    step.loadMb = static_cast<double>(PeakMemoryKb() - base) / 1024.0;
    if (back.status != DiagramReadStatus::Loaded || !back.diagram || !back.diagram->GetIcons() ||
        back.diagram->GetIcons()->size() != static_cast<std::size_t>(classes))
      Fail(std::string("the ") + (text ? "text" : "binary") + " load did not give the diagram back");
    std::filesystem::remove(path);
  }
}

}  // namespace

int main(int argc, char** argv) {
  // Sizes to run: the first is the base of the growth ratios.
  std::vector<int> sizes;
  for (int i = 1; i < argc; ++i) sizes.push_back(std::atoi(argv[i]));
  if (sizes.empty()) sizes = {5000, 50000};
  for (int n : sizes)
    if (n <= 0) Fail("usage: model_bench [classes ...]");

  const auto dir = std::filesystem::temp_directory_path() / ("tessary-bench-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  setenv("TESSARY_CONFIG_DIR", dir.c_str(), 1);
  FixedMeasurer measurer;
  ScopedModelServices seams{HeadlessModelServices()};
  seams->textMeasurer = &measurer;
  RegisterModelClasses();
  std::vector<std::array<Step, 2>> results(sizes.size());
  {
    // Destroyed before the folder goes: it writes the settings file when it ends.
    Environment environment;
    for (std::size_t k = 0; k < sizes.size(); ++k) RunSize(sizes[k], dir, results[k].data());
  }
  seams.Restore();
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
  if (ec || std::filesystem::exists(dir)) Fail("the temporary folder could not be removed: " + dir.string());

  std::printf("%-8s %8s %10s %10s %12s %10s %12s\n", "classes", "form", "size MB", "save ms", "resave ms", "load ms",
              "load grew MB");
  for (std::size_t k = 0; k < sizes.size(); ++k) {
    for (int f = 0; f < 2; ++f) {
      const Step& s = results[k][static_cast<std::size_t>(f)];
      std::printf("%-8d %8s %10.2f %10.1f %12.1f %10.1f %12.1f\n", sizes[k], f == 0 ? "text" : "binary", s.mb, s.saveMs,
                  s.resaveMs, s.loadMs, s.loadMb);
    }
  }
  for (std::size_t k = 1; k < sizes.size(); ++k) {
    for (int f = 0; f < 2; ++f) {
      const Step& a = results[0][static_cast<std::size_t>(f)];
      const Step& b = results[k][static_cast<std::size_t>(f)];
      std::printf("%d/%d classes, %s: time ratio save %.1f, resave %.1f, load %.1f\n", sizes[k], sizes[0],
                  f == 0 ? "text" : "binary", b.saveMs / a.saveMs, b.resaveMs / a.resaveMs, b.loadMs / a.loadMs);
    }
  }
  return 0;
}

// Builds a class diagram of 5,000 classes with 10 members each, saves and loads it in the text
// and the binary diagram-file form, and prints milliseconds and peak memory of each step.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "model/ModelServices.h"
#include "bench/BenchSupport.h"
#include "model/ModelFactory.h"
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

}  // namespace

int main(int argc, char** argv) {
  const int classes = argc > 1 ? std::atoi(argv[1]) : 5000;
  const auto dir = std::filesystem::temp_directory_path() / ("tessary-bench-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  setenv("TESSARY_CONFIG_DIR", dir.c_str(), 1);
  FixedMeasurer measurer;
  ScopedModelServices seams{HeadlessModelServices()};
  seams->textMeasurer = &measurer;
  RegisterModelClasses();
  Environment environment;

  auto start = std::chrono::steady_clock::now();
  ClassDiagram diagram;
  for (int i = 0; i < classes; ++i) {
    std::string name = "Class" + std::to_string(i);
    auto* cls = new CClass(nullptr, name.c_str(), Rect{i % 100 * 200, i / 100 * 150, i % 100 * 200 + 180, i / 100 * 150 + 130});
    cls->SetPackage("com.bench.p" + std::to_string(i % 20));
    cls->SetClassNumber(diagram.NextClassNumber());
    for (int m = 0; m < 10; ++m) {
      std::string member = "member" + std::to_string(m);
      if (m % 2 == 0)
        cls->AddDataMember(new Data(cls, "int", member.c_str(), "a field", false, false, 1, "0"));
      else
        cls->AddMethod(new Function(cls, "void", member.c_str(), "int a, String b", "a method", 0, false, false,
                                    false, true, true, false, 1, "return;"));
    }
    diagram.AddIcon(cls);
  }
  std::printf("%d classes, 10 members each: built in %.0f ms\n", classes, Ms(start));
  std::printf("%-8s %10s %10s %12s %10s %14s\n", "form", "size MB", "save ms", "resave ms", "load ms",
              "peak load MB");
  bool allOk = true;
  for (bool text : {true, false}) {
    const std::string path = (dir / (text ? "bench.qdm" : "bench.qdw")).string();
    std::filesystem::remove(path);
    start = std::chrono::steady_clock::now();
    DiagramSaveOutcome saved = SaveDiagramFile(diagram, path);
    double saveMs = Ms(start);
    // Saved again with every uoid handed out: one pass, and the file is left as it is.
    start = std::chrono::steady_clock::now();
    DiagramSaveOutcome again = SaveDiagramFile(diagram, path);
    double resaveMs = Ms(start);

    ResetPeakMemory();
    start = std::chrono::steady_clock::now();
    std::string bytes;
    ReadWholeFile(path, bytes);
    const double mb = static_cast<double>(bytes.size()) / 1e6;
    DiagramReadResult back = ReadDiagramBytes(std::move(bytes), text, path);
    double loadMs = Ms(start);
    long peak = PeakMemoryKb();
    bool ok = IsSaved(saved) && again == DiagramSaveOutcome::Unchanged && back.status == DiagramReadStatus::Loaded &&
              back.diagram->GetIcons()->size() == static_cast<std::size_t>(classes);
    allOk = allOk && ok;
    std::printf("%-8s %10.2f %10.1f %12.1f %10.1f %14.1f%s\n", text ? "text" : "binary", mb, saveMs, resaveMs, loadMs,
                peak / 1024.0,
                ok ? "" : "  FAILED");
  }
  seams.Restore();
  std::filesystem::remove_all(dir);
  return allOk ? 0 : 1;
}

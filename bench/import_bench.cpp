// Imports a generated corpus of 500 Java files (about 100,000 lines) as managed classes into a
// new diagram, managed files written, and prints lines per second, total time and peak memory.
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "codegen/CodegenServices.h"
#include "model/ModelServices.h"
#include "bench/BenchSupport.h"
#include "codegen/CodegenFactory.h"
#include "codegen/import/SourceImport.h"
#include "model/ModelFactory.h"
#include "model/classmodel/CClass.h"
#include "model/project/Diagram.h"
#include "model/project/ProjectState.h"
#include "platform/MessageBox.h"

namespace fs = std::filesystem;

namespace {

constexpr int kFiles = 500;

// One class of about 200 lines: fields, constructors, methods with bodies, comments.
std::string MakeClass(int n, long& lines) {
  std::ostringstream out;
  out << "package corpus;\n\nimport java.util.*;\nimport java.io.IOException;\n\n";
  out << "/**\n * Generated class number " << n << ".\n */\n";
  out << "public class C" << n << " extends java.util.Vector implements Cloneable {\n";
  for (int f = 0; f < 12; ++f) {
    out << "  /** Field " << f << ". */\n";
    out << "  private " << (f % 3 == 0 ? "static " : "") << "int f" << f << " = " << f * 7 << ", g" << f << ";\n";
  }
  out << "  protected transient String name = \"C" << n << "\";\n\n";
  out << "  public C" << n << "(int a, String b) throws IOException {\n    super();\n    name = b;\n  }\n\n";
  for (int m = 0; m < 16; ++m) {
    out << "  // Method " << m << " adds things up.\n";
    out << "  public synchronized long m" << m << "(int x, java.util.List<String> list) {\n";
    out << "    long sum = 0;\n";
    out << "    for (int i = 0; i < x; ++i) {\n";
    out << "      if (i % 2 == 0) { sum += i * f0; } else { sum -= list.size(); }\n";
    out << "    }\n";
    out << "    String s = \"m" << m << "\" + sum;\n";
    out << "    return sum + s.length();\n";
    out << "  }\n\n";
  }
  out << "  static {\n    f0 = 1;\n  }\n";
  out << "}\n";
  std::string text = out.str();
  for (char c : text) lines += c == '\n';
  return text;
}

double CpuSeconds() {
  struct rusage usage {};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

}  // namespace

int main() {
  RegisterModelClasses();
  RegisterCodegenClasses();
  GetModelServices() = HeadlessModelServices();
  GetCodegenServices() = HeadlessCodegenServices();
  std::string pattern = (fs::temp_directory_path() / "tessary-import-bench-XXXXXX").string();
  if (!mkdtemp(pattern.data())) return 1;
  fs::path dir = pattern;
  fs::create_directories(dir / "src");
  fs::create_directories(dir / "corpus");
  long lines = 0;
  std::ostringstream spec;
  for (int n = 0; n < kFiles; ++n) {
    std::ofstream(dir / "src" / ("C" + std::to_string(n) + ".java")) << MakeClass(n, lines);
    spec << 'C' << n << " src corpus UPO\n";
  }
  std::ofstream(dir / "import.spec") << spec.str();
  if (chdir(dir.c_str()) != 0) return 1;

  MessageBoxRecorder boxes;  // no display: boxes are recorded
  ClassDiagram diagram;
  SetCurrentClassDiagram(&diagram);
  double cpuStart = CpuSeconds();
  auto start = std::chrono::steady_clock::now();
  RunImportSpec((dir / "import.spec").c_str());
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  double cpu = CpuSeconds() - cpuStart;

  int classes = 0, members = 0;
  for (Icon* icon : *diagram.GetIcons())
    if (auto* cls = dynamic_cast<CClass*>(icon)) {
      ++classes;
      members += static_cast<int>(cls->GetDataMembers()->size() + cls->GetMethods()->size());
    }
  int managed = 0;
  for (const auto& entry : fs::directory_iterator(dir / "corpus")) managed += entry.path().extension() == ".java";
  std::printf("files %d, lines %ld, classes %d, members %d, managed files %d, boxes %zu\n", kFiles, lines, classes,
              members, managed, boxes.Count());
  std::printf("total %.3f s, %.0f lines per second, peak memory %ld KB\n", seconds, lines / seconds, PeakMemoryKb());
  // The rest of the wall time is spent waiting for the atomic writes' fsync.
  std::printf("cpu %.3f s, %.0f lines per cpu second\n", cpu, lines / cpu);
  SetCurrentClassDiagram(nullptr);
  if (chdir("/") != 0) return 1;
  std::error_code ec;
  fs::remove_all(dir, ec);
  return managed == kFiles && classes > kFiles ? 0 : 1;
}

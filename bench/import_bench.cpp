// Imports a generated corpus of 500 Java files (about 100,000 lines) into a new diagram twice:
// as library classes (the import alone) and as managed classes with their files written. Prints
// lines and megabytes per second of each side by side with their ratio, and no figure (exit 1,
// with the reason) when an import fails.
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "bench/BenchSupport.h"
#include "codegen/CodegenFactory.h"
#include "codegen/CodegenHeadless.h"
#include "codegen/import/SourceImport.h"
#include "model/ModelFactory.h"
#include "model/ModelHeadless.h"
#include "model/classmodel/CClass.h"
#include "model/project/Diagram.h"
#include "model/projectseams/ProjectState.h"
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
  // Each of the 12 declarations has two variables, f and g. Every third one, f0, f3, f6 and f9, is
  // static.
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
  // A static initializer block, as well as fields, a constructor and methods, is part of what the
  // import must parse.
  out << "  static {\n    f0 = 1;\n  }\n";
  out << "}\n";
  std::string text = out.str();
  for (char c : text) lines += c == '\n';
  return text;
}

// User plus system CPU time of this process, in seconds.
double CpuSeconds() {
  struct rusage usage {};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

struct RunResult {
  double seconds = 0;
  double cpu = 0;
  int classes = 0;
  int members = 0;
  std::string failure;  // empty when the run imported everything
};

// Imports the corpus with the given flags into a new diagram, destination "corpus".
RunResult ImportCorpus(const fs::path& dir, const char* flags, int files) {
  RunResult result;
  std::ostringstream spec;
  // One spec line per corpus file, giving the class name, the source and destination directories,
  // and the flags of this run.
  for (int n = 0; n < files; ++n) spec << 'C' << n << " src corpus " << flags << "\n";
  std::ofstream(dir / "import.spec") << spec.str();
  MessageBoxRecorder boxes;  // no display: boxes are recorded
  ClassDiagram diagram;
  // The diagram is made current only for the import and is cleared before the function returns.
  // The import adds its classes to that diagram.
  SetCurrentClassDiagram(&diagram);
  double cpuStart = CpuSeconds();
  auto start = std::chrono::steady_clock::now();
  RunImportSpec((dir / "import.spec").c_str());
  result.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  result.cpu = CpuSeconds() - cpuStart;
  int userClasses = 0;
  for (Icon* icon : *diagram.GetIcons())
    if (auto* cls = dynamic_cast<CClass*>(icon)) {
      ++result.classes;
      // Only names of the form C followed by a digit are counted here. Other classes the import
      // adds still count in result.classes.
      userClasses += cls->GetNameText().rfind('C', 0) == 0 && cls->GetNameText().size() > 1 &&
                     std::isdigit(static_cast<unsigned char>(cls->GetNameText()[1]));
      result.members += static_cast<int>(cls->GetDataMembers()->size() + cls->GetMethods()->size());
    }
  SetCurrentClassDiagram(nullptr);
  std::ifstream logFile(dir / "import.log");
  std::ostringstream log;
  log << logFile.rdbuf();
  if (boxes.Count() != 0)
    result.failure = "the import showed " + std::to_string(boxes.Count()) +
                     " message box(es), the first: " + boxes.Boxes().front().text;
  else if (log.str().find("Error ") != std::string::npos)
    result.failure = "the import logged parse errors";
  else if (userClasses != files)
    result.failure = "the import made " + std::to_string(userClasses) + " of " + std::to_string(files) + " classes";
  else if (result.members < files * 30)
    result.failure = "the import made only " + std::to_string(result.members) + " members";
  return result;
}

}  // namespace

int main() {
  RegisterModelClasses();
  RegisterCodegenClasses();
  GetModelServices() = HeadlessModelServices();
  GetCodegenServices() = HeadlessCodegenServices();
  std::string pattern = (fs::temp_directory_path() / "tessary-import-bench-XXXXXX").string();
  // mkdtemp fills in the XXXXXX through the string's writable buffer, so pattern then names the
  // new directory.
  if (!mkdtemp(pattern.data())) {
    std::fprintf(stderr, "import_bench: cannot make a temporary directory\n");
    return 1;
  }
  fs::path dir = pattern;
  fs::create_directories(dir / "src");
  fs::create_directories(dir / "corpus");
  long lines = 0;
  double bytes = 0;
  for (int n = 0; n < kFiles; ++n) {
    std::string text = MakeClass(n, lines);
    bytes += static_cast<double>(text.size());
    std::ofstream(dir / "src" / ("C" + std::to_string(n) + ".java")) << text;
  }
  // The spec names the directories relatively, so the import has to run inside the corpus
  // directory. If that cannot be entered, the directory is removed before exiting.
  if (chdir(dir.c_str()) != 0) {
    std::error_code ec;
    fs::remove_all(dir, ec);
    std::fprintf(stderr, "import_bench: cannot enter %s\n", dir.c_str());
    return 1;
  }

  // The import alone: library classes, no file written. Then the import with every managed
  // file written.
  RunResult parse = ImportCorpus(dir, "LTO", kFiles);
  // The writing import runs only when the parse-only import succeeded. Otherwise it is left as an
  // empty result.
  RunResult write = parse.failure.empty() ? ImportCorpus(dir, "UPO", kFiles) : RunResult{};
  int managed = 0;
  // Counts the .java files in corpus, which only the writing run produces.
  for (const auto& entry : fs::directory_iterator(dir / "corpus")) managed += entry.path().extension() == ".java";
  if (parse.failure.empty() && write.failure.empty() && managed != kFiles)
    write.failure = "the import wrote " + std::to_string(managed) + " of " + std::to_string(kFiles) + " managed files";
  std::error_code ec;
  // The process leaves the directory before removing it, so the removal does not delete the
  // current directory.
  fs::current_path(fs::temp_directory_path(), ec);
  fs::remove_all(dir, ec);
  // A failure of the first run is reported in preference to one of the second.
  const std::string& failure = !parse.failure.empty() ? parse.failure : write.failure;
  if (!failure.empty()) {
    // No figure for an import that did not import.
    std::fprintf(stderr, "import_bench: %s\n", failure.c_str());
    return 1;
  }
  const double mb = bytes / (1024.0 * 1024.0);
  std::printf("files %d, lines %ld, %.2f MB, classes %d, members %d, managed files %d\n", kFiles, lines, mb,
              write.classes, write.members, managed);
  std::printf("import alone:       %.3f s, %.0f lines/s, %.2f MB/s (cpu %.3f s, %.0f lines per cpu second)\n",
              parse.seconds, lines / parse.seconds, mb / parse.seconds, parse.cpu, lines / parse.cpu);
  std::printf("import and writing: %.3f s, %.0f lines/s, %.2f MB/s (cpu %.3f s, %.0f lines per cpu second)\n",
              write.seconds, lines / write.seconds, mb / write.seconds, write.cpu, lines / write.cpu);
  // Both runs import the same lines, so the ratio of times equals the ratio of their lines per
  // second. For example, 2 s alone and 4 s with writing gives 0.50.
  std::printf("import and writing / import alone: %.2f of the lines/s (the files go to disk as one durable batch)\n",
              parse.seconds / write.seconds);
  // The figure covers the peak of the whole process, both imports included. It is -1 when the
  // status file has no such line.
  std::printf("peak memory %ld KB\n", PeakMemoryKb());
  return 0;
}

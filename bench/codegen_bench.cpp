// Regenerates 1,000 managed classes of 20 members each (10 fields, 10 methods) from files with
// hand-written method bodies: once with every class changed and once unchanged, and prints
// the milliseconds of each pass. The files are written as one durable batch, on /tmp (or
// TESSARY_BENCH_DIR) and, when it is another file system, in the current directory's.
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "codegen/CodegenHeadless.h"
#include "codegen/java/ClassPE.h"
#include "codegen/java/JavaWriterServices.h"
#include "codegen/java/MemberPE.h"
#include "model/ModelHeadless.h"
#include "model/classmodel/CClass.h"
#include "model/util/FileUtil.h"
#include "platform/AtomicFile.h"
#include "platform/MessageBox.h"

namespace {
constexpr int kClasses = 1000;

class BenchProject : public JavaProjectContext {
public:
  std::string dir;
  std::string GetProjectDirectory() override { return dir; }
  std::string GetCopyright() override { return "Copyright (c) Bench"; }
  std::vector<CClass*> GetBaseClasses(CClass&) override { return {}; }
};

// One regeneration of every class, written as one batch as the project's regeneration does;
// a negative time when the batch failed.
double Pass(std::vector<std::unique_ptr<CClass>>& classes) {
  auto start = std::chrono::steady_clock::now();
  {
    // All files of a pass go into one batch. If Commit fails, the time is dropped and -1 is
    // returned.
    FileWriteBatchScope batch;
    for (auto& c : classes) {
      ClassPEj writer(c.get());
      writer.WriteFile(false);
    }
    if (!batch.Commit()) return -1;
  }
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

struct Figures {
  double changed = 0, unchanged = 0;
  std::string failure;  // empty when both passes wrote what they should
};

Figures Run(const std::string& base) {
  Figures figures;
  std::string templ = base + "/codegen-bench-XXXXXX";
  // mkdtemp replaces the XXXXXX in place, so the template is copied into a writable buffer that
  // ends in a NUL.
  std::vector<char> pattern(templ.begin(), templ.end());
  pattern.push_back('\0');
  if (!mkdtemp(pattern.data())) {
    figures.failure = "cannot make a directory under " + base;
    return figures;
  }
  BenchProject project;
  project.dir = pattern.data();
  // Headless services are installed for the run. The Java project points at the local project, so
  // Restore must run before that project goes out of scope.
  ScopedModelServices modelSeams{HeadlessModelServices()};
  ScopedCodegenServices seams{HeadlessCodegenServices()};
  seams->javaProject = &project;
  // Records message boxes instead of showing them. A regeneration that shows any box counts as a
  // failure.
  MessageBoxRecorder boxes;

  std::vector<std::unique_ptr<CClass>> classes;
  for (int i = 0; i < kClasses; ++i) {
    std::string name = "Bench" + std::to_string(i);
    auto c = std::make_unique<CClass>(nullptr, name.c_str(), Rect{0, 0, 10, 10});
    // i % 10 spreads the classes over ten packages, p0 to p9, with 100 classes each.
    c->SetPackage("bench\\p" + std::to_string(i % 10));
    c->SetDescription("A benchmark class with a description long enough to wrap once in the class comment block.");
    for (int m = 0; m < 10; ++m) {
      std::string field = "field" + std::to_string(m);
      // Each pass of the loop adds one field and one method, so ten passes give each class 20
      // members.
      c->AddDataMember(new Data(c.get(), "int", field.c_str(), "A field.", false, false, kAccessPrivate, "0"));
      std::string method = "method" + std::to_string(m);
      auto* f = new Function(c.get(), "int", method.c_str(), "int a, String b", "A method.", kKindMethod, false, false,
                             false, true, true, false, kAccessPublic, "");
      f->SetBodyText("{\n  int total = a;\n  for (int i = 0; i < 10; ++i) { total += i; }\n  return total; // done\n}");
      c->AddMethod(f);
    }
    // The first file is written outside the timed passes, so both passes regenerate existing files
    // that already hold method bodies.
    ClassPEj(c.get()).CreateFile();
    classes.push_back(std::move(c));
  }

  // Changing every description makes the first pass rewrite each file. The second pass then meets
  // the same model and the same files.
  for (auto& c : classes) c->SetDescription("Changed description.");
  figures.changed = Pass(classes);
  // After a failed first pass, the second one is not run.
  figures.unchanged = figures.changed < 0 ? -1 : Pass(classes);
  std::string text;
  // Only the last class's file is read back to check that the change reached the disk.
  const std::string last = ClassPEj(classes.back().get()).GetFilePath();
  if (figures.changed < 0 || figures.unchanged < 0)
    figures.failure = "the batch of files was not written";
  else if (boxes.Count() != 0)
    figures.failure = "the regeneration showed " + std::to_string(boxes.Count()) + " messages";
  else if (!ReadWholeFile(last, text) || text.find("Changed description.") == std::string::npos)
    figures.failure = "the regenerated file " + last + " does not hold the change";
  seams.Restore();
  std::error_code ec;
  // Removal errors go to ec and are not reported.
  std::filesystem::remove_all(pattern.data(), ec);
  return figures;
}
}  // namespace

int main() {
  const char* base = std::getenv("TESSARY_BENCH_DIR");
  // An unset or empty TESSARY_BENCH_DIR falls back to /tmp.
  std::vector<std::string> bases{base && *base ? base : "/tmp"};
  std::error_code ec;
  const std::string here = std::filesystem::current_path(ec).string();
  struct stat first = {};
  struct stat other = {};
  // Comparing device numbers adds the current directory only when it is on another file system
  // than the first base.
  if (!ec && ::stat(bases[0].c_str(), &first) == 0 && ::stat(here.c_str(), &other) == 0 && first.st_dev != other.st_dev)
    bases.push_back(here);
  std::vector<Figures> all;
  // The first failing base ends the program with exit code 1, and no figures are printed for any
  // base.
  for (const std::string& b : bases) {
    all.push_back(Run(b));
    if (!all.back().failure.empty()) {
      // No figure for a regeneration that did not write.
      std::fprintf(stderr, "codegen_bench: %s (in %s)\n", all.back().failure.c_str(), b.c_str());
      return 1;
    }
  }
  for (std::size_t i = 0; i < bases.size(); ++i)
    std::printf("regenerate %d classes x 20 members in %s: changed %.1f ms, unchanged %.1f ms\n", kClasses,
                bases[i].c_str(), all[i].changed, all[i].unchanged);
  return 0;
}

// Regenerates 1,000 managed classes of 20 members each (10 fields, 10 methods) from files with
// hand-written method bodies: once with every class changed and once unchanged, and prints
// the milliseconds of each pass.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "codegen/CodegenServices.h"
#include "codegen/java/ClassPE.h"
#include "codegen/java/JavaWriterServices.h"
#include "codegen/java/MemberPE.h"
#include "model/ModelServices.h"
#include "model/classmodel/CClass.h"
#include "model/util/FileUtil.h"
#include "platform/MessageBox.h"

namespace {
class BenchProject : public JavaProjectContext {
public:
  std::string dir;
  std::string GetProjectDirectory() override { return dir; }
  std::string GetCopyright() override { return "Copyright (c) Bench"; }
  std::vector<CClass*> GetBaseClasses(CClass&) override { return {}; }
};

// One regeneration of every class, written as one batch as the project's regeneration does.
double Pass(std::vector<std::unique_ptr<CClass>>& classes) {
  auto start = std::chrono::steady_clock::now();
  {
    FileWriteBatchScope batch;
    for (auto& c : classes) {
      ClassPEj writer(c.get());
      writer.WriteFile(false);
    }
    if (!batch.Commit()) {
      std::fprintf(stderr, "codegen_bench: the batch of files was not written\n");
      std::exit(1);
    }
  }
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}
}  // namespace

int main() {
  constexpr int kClasses = 1000;
  // TESSARY_BENCH_DIR chooses the file system (e.g. /dev/shm to leave out the disk's fsync).
  const char* base = std::getenv("TESSARY_BENCH_DIR");
  std::string templ = std::string(base && *base ? base : "/tmp") + "/codegen-bench-XXXXXX";
  std::vector<char> pattern(templ.begin(), templ.end());
  pattern.push_back('\0');
  if (!mkdtemp(pattern.data())) {
    std::fprintf(stderr, "codegen_bench: cannot make a directory under %s\n", templ.c_str());
    return 1;
  }
  BenchProject project;
  project.dir = pattern.data();
  ScopedModelServices modelSeams{HeadlessModelServices()};
  ScopedCodegenServices seams{HeadlessCodegenServices()};
  seams->javaProject = &project;
  MessageBoxRecorder boxes;

  std::vector<std::unique_ptr<CClass>> classes;
  for (int i = 0; i < kClasses; ++i) {
    std::string name = "Bench" + std::to_string(i);
    auto c = std::make_unique<CClass>(nullptr, name.c_str(), Rect{0, 0, 10, 10});
    c->SetPackage("bench\\p" + std::to_string(i % 10));
    c->SetDescription("A benchmark class with a description long enough to wrap once in the class comment block.");
    for (int m = 0; m < 10; ++m) {
      std::string field = "field" + std::to_string(m);
      c->AddDataMember(new Data(c.get(), "int", field.c_str(), "A field.", false, false, kAccessPrivate, "0"));
      std::string method = "method" + std::to_string(m);
      auto* f = new Function(c.get(), "int", method.c_str(), "int a, String b", "A method.", kKindMethod, false, false,
                             false, true, true, false, kAccessPublic, "");
      f->SetBodyText("{\n  int total = a;\n  for (int i = 0; i < 10; ++i) { total += i; }\n  return total; // done\n}");
      c->AddMethod(f);
    }
    ClassPEj(c.get()).CreateFile();
    classes.push_back(std::move(c));
  }

  for (auto& c : classes) c->SetDescription("Changed description.");
  double changed = Pass(classes);
  double unchanged = Pass(classes);
  seams.Restore();
  std::filesystem::remove_all(pattern.data());
  if (boxes.Count() != 0) {
    std::fprintf(stderr, "codegen_bench: the regeneration showed %zu messages\n", boxes.Count());
    return 1;
  }
  std::printf("regenerate %d classes x 20 members: changed %.1f ms, unchanged %.1f ms (%zu messages)\n", kClasses,
              changed, unchanged, boxes.Count());
  return 0;
}

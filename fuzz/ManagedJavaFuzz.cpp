// The reader of existing managed Java files: the bytes are the old file of a class with a field,
// a method and a constructor, and the class writer regenerates it (finding the sections, copying
// the Keep sections and the method bodies).
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

#include "codegen/java/ClassPE.h"
#include "codegen/java/JavaWriterServices.h"
#include "codegen/java/MemberPE.h"
#include "fuzz/FuzzSupport.h"
#include "model/classmodel/CClass.h"
#include "model/classmodel/Data.h"
#include "model/classmodel/Function.h"

namespace {
class FuzzProject : public JavaProjectContext {
public:
  std::string dir;
  std::string GetProjectDirectory() override { return dir; }
};

FuzzProject& Project() {
  static FuzzProject* project = [] {
    auto* p = new FuzzProject;
    std::string pattern = (std::filesystem::temp_directory_path() / "tessary-fuzz-java-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) std::abort();
    p->dir = pattern;
    std::atexit([] {
      std::error_code ec;
      std::filesystem::remove_all(Project().dir, ec);
    });
    return p;
  }();
  return *project;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  FuzzSetUp();
  FuzzProject& project = Project();
  JavaProjectContext* saved = GetCodegenServices().javaProject;
  GetCodegenServices().javaProject = &project;
  CClass cls(nullptr, "X", Rect{0, 0, 100, 100});
  cls.SetPackage("p");
  cls.AddDataMember(new Data(&cls, "int", "count", "A field.", false, false, kAccessPrivate, "0"));
  cls.AddMethod(new Function(&cls, "void", "run", "int n", "A method.", kKindMethod, false, false, false, true, true,
                             false, kAccessPublic, ""));
  cls.AddMethod(new FConstructor(&cls, "", "Makes one.", false, kAccessPublic, ""));
  {
    ClassPEj writer(&cls);
    std::filesystem::create_directories(project.dir + "/p");
    std::ofstream(writer.GetFilePath(), std::ios::binary)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    writer.WriteFile(false);
  }
  DataPEj::ReleaseInstance();
  MethodPEj::ReleaseInstance();
  std::error_code ec;
  std::filesystem::remove_all(project.dir + "/p", ec);
  GetCodegenServices().javaProject = saved;
  return 0;
}

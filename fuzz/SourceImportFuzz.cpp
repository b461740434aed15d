// The import of arbitrary text: the Java grammar and its actions fill a class diagram, as a user
// class (managed file written in a private directory) or as a library class, picked by the
// first byte.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "codegen/import/ImportState.h"
#include "codegen/import/JavaGrammarActions.h"
#include "codegen/import/SourceImport.h"
#include "codegen/java/JavaWriterServices.h"
#include "codegen/java/MemberPE.h"
#include "fuzz/FuzzSupport.h"
#include "model/project/Diagram.h"
#include "model/projectseams/ProjectState.h"

namespace {
JavaImportGrammarTable* Grammar() {
  static JavaImportGrammarTable* table = [] {
    auto* t = new JavaImportGrammarTable;
    if (!t->LoadFile(TESSARY_FUZZ_GRAMMAR)) std::abort();
    return t;
  }();
  return table;
}

// The import's files go below the project directory (the current directory is left alone:
// libFuzzer keeps relative paths to its corpus).
const std::string& WorkDirectory();

class FuzzProject : public JavaProjectContext {
public:
  std::string GetProjectDirectory() override { return WorkDirectory(); }
};

// Kept for the whole run (never destroyed), so that the exit handler can still remove it.
const std::string& WorkDirectory() {
  static const std::string* dir = [] {
    std::string pattern = (std::filesystem::temp_directory_path() / "tessary-fuzz-import-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) std::abort();
    auto* kept = new std::string(pattern);
    std::atexit([] {
      std::error_code ec;
      std::filesystem::remove_all(WorkDirectory(), ec);
    });
    return kept;
  }();
  return *dir;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  FuzzSetUp();
  const std::string& dir = WorkDirectory();
  static FuzzProject project;
  JavaProjectContext* saved = GetCodegenServices().javaProject;
  GetCodegenServices().javaProject = &project;
  CurrentGrammarScope grammar(Grammar());
  {
    ClassDiagram diagram;
    CurrentDiagramScope current(&diagram);
    ImportState& s = GetImportState();
    s.BeginFile();
    s.library = size == 0 || (data[0] & 1) != 0;
    s.destinationDirectory = dir;
    s.sourceDirectory = dir;
    s.fileName = "Fuzz";
    ImportWin win(dir + "/import.spec");
    win.ImportSourceText(FuzzBytes(data, size), dir + "/Fuzz.java");
    s.BeginFile();
  }
  GetCodegenServices().javaProject = saved;
  DataPEj::ReleaseInstance();
  MethodPEj::ReleaseInstance();
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) std::filesystem::remove_all(entry.path(), ec);
  return 0;
}

// The import round trip over a corpus of small Java files (Java 1.0 to 17): every file is
// imported into a destination directory, and each written file must compile, must hold every
// member body and every comment of its source byte for byte, and must come back unchanged when
// it is imported and written once more.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <unistd.h>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "ImportTestUtil.h"
#include "codegen/import/SourceImport.h"
#include "model/elements/Icon.h"
#include "model/projectseams/ProjectState.h"
#include "support/JavaPieces.h"

namespace fs = std::filesystem;

namespace {

const std::string kCorpus = std::string(TESSARY_TEST_DATA) + "/java/import_corpus";

using java_pieces::Bodies;
using java_pieces::Comments;
using java_pieces::ReadText;
using java_pieces::TrimBeforeLastBrace;

int RunCommand(const std::string& command, std::string& output) {
  output.clear();
  std::FILE* pipe = popen((command + " 2>&1").c_str(), "r");
  if (!pipe) return -1;
  char buffer[4096];
  std::size_t got = 0;
  while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, got);
  int status = pclose(pipe);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string Quote(const std::string& path) { return "'" + path + "'"; }

struct CorpusFile {
  std::string relative;   // below the corpus directory
  std::string name;       // without extension
  std::string directory;  // below the corpus directory ("" or "mod")
};

std::vector<CorpusFile> ListCorpus() {
  std::vector<CorpusFile> files;
  for (const auto& entry : fs::recursive_directory_iterator(kCorpus)) {
    if (!entry.is_regular_file() || entry.path().extension() != ".java") continue;
    CorpusFile f;
    f.relative = fs::relative(entry.path(), kCorpus).string();
    f.name = entry.path().stem().string();
    f.directory = fs::relative(entry.path().parent_path(), kCorpus).string();
    if (f.directory == ".") f.directory.clear();
    files.push_back(f);
  }
  std::sort(files.begin(), files.end(),
            [](const CorpusFile& a, const CorpusFile& b) { return a.relative < b.relative; });
  return files;
}

// The destination directory of a corpus file: the package "corpus", and "modules" for a module
// declaration.
std::string Destination(const CorpusFile& f) { return f.directory.empty() ? "corpus" : "modules"; }

std::string Written(const std::string& root, const CorpusFile& f) {
  return root + "/" + Destination(f) + "/" + f.name + ".java";
}

class ImportCorpusTest : public ImportTest {
protected:
  // Imports every corpus file found below root/src into root/out (project directory root).
  void ImportAll(const std::string& root, const std::vector<CorpusFile>& files) {
    std::string spec;
    for (const CorpusFile& f : files) {
      std::string src = f.directory.empty() ? "src" : "src/" + f.directory;
      std::string dest = Destination(f);
      spec += f.name + " " + src + " " + dest + " UTN\n";
    }
    ASSERT_EQ(chdir(root.c_str()), 0);
    fs::create_directories(fs::path(root) / "corpus");
    fs::create_directories(fs::path(root) / "modules");
    std::ofstream(fs::path(root) / "import.spec") << spec;
    RunImportSpec((root + "/import.spec").c_str());
  }
};

}  // namespace

TEST_F(ImportCorpusTest, EveryFileCompilesKeepsItsTextAndImportsBackTheSame) {
  std::vector<CorpusFile> files = ListCorpus();
  ASSERT_GE(files.size(), 40u);
  for (const CorpusFile& f : files) {
    fs::create_directories(fs::path(dir_) / "first/src" / f.directory);
    fs::copy_file(fs::path(kCorpus) / f.relative, fs::path(dir_) / "first/src" / f.relative);
  }
  ImportAll(dir_ + "/first", files);

  // (1) The written files compile.
  std::string javaFiles;
  for (const CorpusFile& f : files) {
    fs::path written = Written(dir_ + "/first", f);
    EXPECT_TRUE(fs::exists(written)) << f.relative << " was not written";
    if (f.name != "module-info" && fs::exists(written)) javaFiles += " " + Quote(written.string());
  }
  std::string output;
  EXPECT_EQ(RunCommand("javac -nowarn -encoding UTF-8 -d " + Quote(dir_ + "/classes") + javaFiles, output), 0)
      << output;
  EXPECT_EQ(
      RunCommand("javac -d " + Quote(dir_ + "/module") + " " + Quote(dir_ + "/first/modules/module-info.java"), output),
      0)
      << output;

  // (2) Every body and every comment of the source is in the written file as it was.
  for (const CorpusFile& f : files) {
    SCOPED_TRACE(f.relative);
    std::string source = ReadText(fs::path(kCorpus) / f.relative);
    std::string written = ReadText(Written(dir_ + "/first", f));
    std::vector<std::string> bodies = Bodies(source);
    for (const std::string& body : bodies)
      EXPECT_TRUE(written.find(body) != std::string::npos ||
                  written.find(TrimBeforeLastBrace(body)) != std::string::npos)
          << "body lost:\n"
          << body << "\nwritten:\n"
          << written;
    for (const std::string& comment : Comments(source))
      EXPECT_NE(written.find(comment), std::string::npos) << "comment lost:\n" << comment << "\nwritten:\n" << written;
  }

  // (3) Importing the written files and writing them again changes nothing.
  slate_.Clear();
  auto second = std::make_unique<ClassDiagram>();
  SetCurrentClassDiagram(second.get());
  for (const CorpusFile& f : files) {
    fs::create_directories(fs::path(dir_) / "second/src" / f.directory);
    fs::copy_file(Written(dir_ + "/first", f), fs::path(dir_) / "second/src" / f.relative);
  }
  ImportAll(dir_ + "/second", files);
  for (const CorpusFile& f : files) {
    SCOPED_TRACE(f.relative);
    std::string once = ReadText(Written(dir_ + "/first", f));
    std::string twice = ReadText(Written(dir_ + "/second", f));
    EXPECT_EQ(twice, once);
  }
  slate_.Clear();
  SetCurrentClassDiagram(diagram_.get());
}

TEST(ImportCorpusExtractor, FindsBodiesAndCommentsButNotTypeBodiesOrInitialisers) {
  const std::string text =
      "class A { int x = f(/*c1*/1); A() { a(); }\n"
      "  static { b(); } Runnable r = () -> { c(); };\n"
      "  void m() throws E { d(); \t}\n"
      "  class N { void n() { e(); } } // c2\n"
      "  String s = \"/* no */\"; }\n";
  EXPECT_EQ(Bodies(text), (std::vector<std::string>{"{ a(); }", "{ b(); }", "{ d(); \t}", "{ e(); }"}));
  EXPECT_EQ(TrimBeforeLastBrace("{ d(); \t}"), "{ d();}");
  EXPECT_EQ(Comments(text), (std::vector<std::string>{"/*c1*/", "// c2"}));
}

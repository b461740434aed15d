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
#include "model/project/ProjectState.h"

namespace fs = std::filesystem;

namespace {

const std::string kCorpus = std::string(TESSARY_TEST_DATA) + "/java/import_corpus";

std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  std::string out;
  const std::string bytes = text.str();
  for (std::size_t i = 0; i < bytes.size(); ++i)
    if (!(bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n')) out += bytes[i];
  return out;
}

// A rough Java scanner, enough to find comments and member bodies: it knows comments, string,
// character and text-block literals, words and single-character punctuation.
struct Piece {
  enum Kind { Word, Punct, Literal, Comment } kind;
  std::size_t begin, end;
  std::string text;
};

std::vector<Piece> Scan(const std::string& s) {
  std::vector<Piece> out;
  std::size_t i = 0;
  auto isWord = [](unsigned char c) { return std::isalnum(c) || c == '_' || c == '$' || c >= 128; };
  while (i < s.size()) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    std::size_t start = i;
    if (std::isspace(c)) {
      ++i;
      continue;
    }
    if (s.compare(i, 2, "//") == 0) {
      i = s.find('\n', i);
      if (i == std::string::npos) i = s.size();
      out.push_back({Piece::Comment, start, i, s.substr(start, i - start)});
      continue;
    }
    if (s.compare(i, 2, "/*") == 0) {
      std::size_t close = s.find("*/", i + 2);
      i = close == std::string::npos ? s.size() : close + 2;
      out.push_back({Piece::Comment, start, i, s.substr(start, i - start)});
      continue;
    }
    if (s.compare(i, 3, "\"\"\"") == 0) {
      i += 3;
      while (i < s.size() && s.compare(i, 3, "\"\"\"") != 0) i += s[i] == '\\' ? 2 : 1;
      i = std::min(s.size(), i + 3);
      out.push_back({Piece::Literal, start, i, s.substr(start, i - start)});
      continue;
    }
    if (c == '"' || c == '\'') {
      ++i;
      while (i < s.size() && s[i] != static_cast<char>(c)) i += s[i] == '\\' ? 2 : 1;
      i = std::min(s.size(), i + 1);
      out.push_back({Piece::Literal, start, i, s.substr(start, i - start)});
      continue;
    }
    if (isWord(c)) {
      while (i < s.size() && isWord(static_cast<unsigned char>(s[i]))) ++i;
      out.push_back({Piece::Word, start, i, s.substr(start, i - start)});
      continue;
    }
    ++i;
    out.push_back({Piece::Punct, start, i, s.substr(start, 1)});
  }
  return out;
}

// The bodies of methods, constructors and initialisers: the blocks that stand directly in a
// type body and whose head (since the last ";", "{" or "}") declares no type and assigns nothing.
// Blanks and tabs before a body's last brace are trimmed, as the import does.
std::vector<std::string> Bodies(const std::string& s) {
  std::vector<Piece> pieces = Scan(s);
  std::vector<std::string> bodies;
  std::vector<char> stack;  // 'T' type body, 'B' member body, 'O' any other brace
  std::vector<std::size_t> opens;
  std::vector<const Piece*> head;
  for (const Piece& p : pieces) {
    if (p.kind == Piece::Comment) continue;
    if (p.kind == Piece::Punct && p.text == "{") {
      bool declaresType = false, assigns = false;
      for (std::size_t k = 0; k < head.size(); ++k) {
        const std::string& t = head[k]->text;
        bool afterDot = k > 0 && head[k - 1]->text == ".";
        if (head[k]->kind == Piece::Word && !afterDot &&
            (t == "class" || t == "interface" || t == "enum" || t == "record"))
          declaresType = true;
        if (t == "=" || t == "new" || t == "->") assigns = true;
      }
      char kind = 'O';
      if (declaresType)
        kind = 'T';
      else if (!stack.empty() && stack.back() == 'T' && !assigns && !head.empty())
        kind = 'B';
      else if (!stack.empty() && stack.back() == 'T' && head.empty())
        kind = 'B';  // an initialiser block
      // An enum constant's body is a type body too.
      if (kind == 'B' && !head.empty() && head.back()->kind == Piece::Word && head.size() == 1 &&
          std::isupper(static_cast<unsigned char>(head.back()->text[0])) && head.back()->text != "static")
        kind = 'T';
      stack.push_back(kind);
      opens.push_back(p.begin);
      head.clear();
      continue;
    }
    if (p.kind == Piece::Punct && p.text == "}") {
      if (!stack.empty()) {
        if (stack.back() == 'B') {
          bodies.push_back(s.substr(opens.back(), p.end - opens.back()));
        }
        stack.pop_back();
        opens.pop_back();
      }
      head.clear();
      continue;
    }
    if (p.kind == Piece::Punct && p.text == ";") {
      head.clear();
      continue;
    }
    if (p.kind == Piece::Punct && p.text == "," && !stack.empty() && stack.back() == 'T') {
      head.clear();  // between enum constants
      continue;
    }
    head.push_back(&p);
  }
  return bodies;
}

// The import drops the blanks and tabs before a member body's last brace.
std::string TrimBeforeLastBrace(std::string body) {
  body.pop_back();
  while (!body.empty() && (body.back() == ' ' || body.back() == '\t')) body.pop_back();
  return body + "}";
}

std::vector<std::string> Comments(const std::string& s) {
  std::vector<std::string> out;
  for (const Piece& p : Scan(s))
    if (p.kind == Piece::Comment) out.push_back(p.text);
  return out;
}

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

// Classes are known by their package and their name: classes of one simple name in different
// packages are imported as classes of their own, and the names of a class's clauses mean what
// they meant to javac. The written files are compiled and run.
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "ImportTestUtil.h"
#include "codegen/import/ImportState.h"
#include "model/classmodel/CClass.h"
#include "model/classmodel/JavaRules.h"
#include "model/project/Diagram.h"
#include "model/projectseams/ProjectSeams.h"

namespace fs = std::filesystem;

namespace {

const std::string kFixtures = std::string(TESSARY_TEST_DATA) + "/java/import_names";

int RunCommand(const std::string& command, std::string& output) {
  output.clear();
  std::FILE* pipe = popen((command + " 2>&1").c_str(), "r");
  if (pipe == nullptr) return -1;
  char buffer[4096];
  std::size_t got = 0;
  while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, got);
  int status = pclose(pipe);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A class of a fixture: its package (also its folder below src and its destination) and name.
struct Named {
  std::string package, name;
  std::string Path() const { return package + "/" + name + ".java"; }
};

class ImportNamesTest : public ImportTest {
protected:
  // Copies a fixture to src and imports the classes, in that order, each into its package's
  // folder as a managed class.
  void Import(const std::string& fixture, const std::vector<Named>& classes) {
    fs::copy(kFixtures + "/" + fixture, dir_ + "/src", fs::copy_options::recursive);
    std::string spec;
    for (const Named& c : classes) {
      fs::create_directories(dir_ + "/" + c.package);
      spec += c.name + " src/" + c.package + " " + c.package + " UTO\n";
    }
    RunSpec(spec);
  }

  std::vector<CClass*> Classes(const std::string& name) const {
    std::vector<CClass*> found;
    for (Icon* icon : *diagram_->GetIcons())
      if (auto* cls = dynamic_cast<CClass*>(icon); cls && cls->GetNameText() == name) found.push_back(cls);
    return found;
  }

  // javac over the files (below the project directory); then, when mainClass is given, its run's
  // output. Fails the test with javac's or java's words.
  std::string CompileAndRun(const std::vector<std::string>& files, const std::string& mainClass = "") {
    std::string command = "javac -nowarn -encoding UTF-8 -d '" + dir_ + "/classes'";
    for (const std::string& f : files) command += " '" + dir_ + "/" + f + "'";
    std::string output;
    EXPECT_EQ(RunCommand(command, output), 0) << output;
    if (mainClass.empty()) return std::string();
    EXPECT_EQ(RunCommand("java -cp '" + dir_ + "/classes' " + mainClass, output), 0) << output;
    return output;
  }
};

}  // namespace

// Three classes Ser of the packages a, b and c are three classes, each written to its own file
// with its own comment and members only; none is made non-managing.
TEST_F(ImportNamesTest, ClassesOfOneNameInThreePackagesAreThreeClassesInTheirOwnFiles) {
  const std::vector<Named> classes = {{"a", "Ser"}, {"b", "Ser"}, {"c", "Ser"}};
  Import("same_name", classes);
  const std::vector<CClass*> found = Classes("Ser");
  ASSERT_EQ(found.size(), 3u);
  const char* const own[][2] = {{"The first Ser", "alpha"}, {"The second Ser", "beta"}, {"The third Ser", "gamma"}};
  for (std::size_t i = 0; i < classes.size(); ++i) {
    SCOPED_TRACE(classes[i].Path());
    EXPECT_EQ(found[i]->GetPackage(), classes[i].package);
    EXPECT_TRUE(found[i]->IsCodeManaged());
    ASSERT_TRUE(Exists(classes[i].Path()));
    const std::string text = ReadFile(classes[i].Path());
    for (std::size_t j = 0; j < classes.size(); ++j)
      for (const char* mark : own[j])
        EXPECT_EQ(text.find(mark) != std::string::npos, i == j) << mark << "\n" << text;
  }
  EXPECT_TRUE(Warnings().empty()) << Warnings().front();
  CompileAndRun({"a/Ser.java", "b/Ser.java", "c/Ser.java"});
}

// b.Child extends Base means b's own Base, whether or not it is imported, and in whatever order:
// never a.Base, which the import met first.
TEST_F(ImportNamesTest, ABaseNamedByItsSimpleNameIsTheOneOfTheClassesOwnPackage) {
  struct Row {
    const char* what;
    std::vector<Named> classes;
  };
  const Row rows[] = {
      {"b.Base not imported", {{"a", "Base"}, {"b", "Child"}}},
      {"b.Base imported last", {{"a", "Base"}, {"b", "Child"}, {"b", "Base"}}},
      {"the child first", {{"b", "Child"}, {"a", "Base"}, {"b", "Base"}}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    TearDown();
    SetUp();
    Import("own_base", row.classes);
    std::vector<CClass*> child = Classes("Child");
    ASSERT_EQ(child.size(), 1u);
    std::vector<CClass*> bases = child[0]->GetBaseClasses();
    ASSERT_EQ(bases.size(), 1u);
    EXPECT_NE(bases[0]->GetPackage(), "a");
    const std::string text = ReadFile("b/Child.java");
    EXPECT_EQ(text.find("import a."), std::string::npos) << text;
    std::vector<std::string> files = {"a/Base.java", "b/Child.java"};
    files.push_back(Exists("b/Base.java") ? "b/Base.java" : "src/b/Base.java");
    EXPECT_EQ(CompileAndRun(files, "b.Child"), "b.Base\n");
  }
}

// A base the source named with its package stays so named where its simple name would name the
// class's own package's type: java.util.Date and util.Date (a class of the model) beside
// shop.Date, in either order of the files.
TEST_F(ImportNamesTest, AQualifiedBaseWhoseSimpleNameClashesStaysQualified) {
  const std::vector<Named> orders[] = {
      {{"shop", "Date"}, {"util", "Date"}, {"shop", "Stamp"}, {"shop", "Mark"}},
      {{"shop", "Stamp"}, {"shop", "Mark"}, {"util", "Date"}, {"shop", "Date"}},
  };
  for (const std::vector<Named>& classes : orders) {
    SCOPED_TRACE(classes.front().Path());
    TearDown();
    SetUp();
    Import("qualified_clash", classes);
    for (const char* file : {"shop/Stamp.java", "shop/Mark.java"}) {
      const std::string text = ReadFile(file);
      EXPECT_EQ(text.find("import java.util.Date;"), std::string::npos) << text;
      EXPECT_EQ(text.find("import util.Date;"), std::string::npos) << text;
    }
    EXPECT_EQ(CompileAndRun({"shop/Date.java", "util/Date.java", "shop/Stamp.java", "shop/Mark.java"}, "shop.Stamp"),
              "Monday true util.Date Monday\n");
  }
}

// The project's class sets take a package and a name that differ only in case for one class: a
// class so named beside one the model holds is refused with a box and a line in import.log that
// name it, and its file is left as it was; a further class of a file so named stays its file's
// text.
TEST_F(ImportNamesTest, AClassWhoseNameDiffersOnlyInCaseIsRefusedAndItsFileLeftAsItWas) {
  fs::create_directories(dir_ + "/a");
  WriteFile("src/a/Sum.java", "package a;\n\npublic class Sum {\n    int total;\n}\n\nclass SUm {\n    int inner;\n}\n");
  WriteFile("src/a/SUM.java", "package a;\n\npublic class SUM {\n    int other;\n}\n");
  WriteFile("a/SUM.java", "// the user's own\n");
  RunSpec("Sum src/a a UTO\nSUM src/a a UTO\n");
  EXPECT_EQ(Classes("Sum").size(), 1u);
  EXPECT_TRUE(Classes("SUM").empty());
  EXPECT_TRUE(Classes("SUm").empty());
  EXPECT_EQ(ReadFile("a/SUM.java"), "// the user's own\n");
  const std::string sum = ReadFile("a/Sum.java");
  EXPECT_LT(sum.find("class SUm {"), sum.find("int inner;")) << sum;
  EXPECT_NE(sum.find("int inner;"), std::string::npos) << sum;
  EXPECT_EQ(sum.find("int other"), std::string::npos) << sum;
  const std::string log = ReadFile("import.log");
  const std::vector<std::string> warnings = Warnings();
  for (const char* refused : {"\"a.SUM\"", "\"a.SUm\""}) {
    EXPECT_NE(log.find(refused), std::string::npos) << log;
    EXPECT_EQ(std::count_if(warnings.begin(), warnings.end(),
                            [refused](const std::string& w) { return w.find(refused) != std::string::npos; }),
              1);
  }
  CompileAndRun({"a/Sum.java"});
}

// A class named java (or javax) would hide Java's own packages from the files of its package:
// the import leaves it out, with a box and a line in import.log that name it and say why; the
// class beside it, whose file names java.util, is imported and compiles.
TEST_F(ImportNamesTest, AClassNamedJavaIsRefused) {
  fs::create_directories(dir_ + "/a");
  WriteFile("src/a/java.java", "package a;\n\npublic class java {\n    int n;\n}\n");
  WriteFile("src/a/Sum.java", "package a;\n\npublic class Sum {\n    java.util.List<String> names;\n}\n");
  RunSpec("java src/a a UTO\nSum src/a a UTO\n");
  EXPECT_TRUE(Classes("java").empty());
  EXPECT_EQ(Classes("Sum").size(), 1u);
  EXPECT_FALSE(Exists("a/java.java"));
  const std::string log = ReadFile("import.log");
  EXPECT_NE(log.find("\"a.java\""), std::string::npos) << log;
  EXPECT_NE(log.find(JavaRules::kClassNameHidesPackage), std::string::npos) << log;
  const std::vector<std::string> warnings = Warnings();
  EXPECT_EQ(std::count_if(warnings.begin(), warnings.end(),
                          [](const std::string& w) { return w.find("\"a.java\"") != std::string::npos; }),
            1);
  CompileAndRun({"a/Sum.java"});
}

// The names a file's clauses are resolved by: its package and its imports as javac reads them,
// through comments, annotations and a byte order mark; static imports name no types.
TEST(ImportDeclarationsTest, ThePackageAndTheSingleTypeAndOnDemandImportsAreRead) {
  struct Row {
    const char* what;
    const char* text;
    const char* package;
    std::vector<std::string> single, onDemand;
  };
  const Row rows[] = {
      {"plain", "package a.b;\nimport java.util.List;\nimport java.io.*;\npublic class X {}\n", "a.b",
       {"java.util.List"}, {"java.io"}},
      {"comments and blanks", "/* head */ package  a . b ; // here\nimport /* x */ java.util\n  .Map.Entry;\nclass X {}",
       "a.b", {"java.util.Map.Entry"}, {}},
      {"static imports", "package p;\nimport static java.lang.Math.max;\nimport static java.util.Collections.*;\n"
       "import q.R;\nclass X {}", "p", {"q.R"}, {}},
      {"annotated package, byte order mark", "\xEF\xBB\xBF@Deprecated @a.B(x = \"(\") package p;\nimport q.*;\n",
       "p", {}, {"q"}},
      {"no package, stops at the class", "import a.A;\nclass X { void f() { } }\nimport b.B;\n", "", {"a.A"}, {}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    ReadImportDeclarations(row.text);
    const ImportState::FileNames& names = GetImportState().fileNames;
    EXPECT_EQ(names.package, row.package);
    EXPECT_EQ(names.singleTypes, row.single);
    EXPECT_EQ(names.onDemand, row.onDemand);
  }
  ResetImportState();
}

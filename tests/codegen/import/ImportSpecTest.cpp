// The import specification: line parsing, its messages, directories, flags, missing files,
// interfaces and library classes, cancelling, long declarations and parse errors.
#include <gtest/gtest.h>

#include "ImportTestUtil.h"
#include "codegen/import/ImportedModel.h"
#include "codegen/import/JavaGrammarActions.h"
#include "codegen/import/SourceImport.h"
#include "model/classmodel/CClass.h"
#include "platform/TestSupport.h"
#include "support/JavaPieces.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace {
const char* const kFormatMessage =
    "Incorrect format on line 2. Scanned 3 fields.\nCorrect format is: filename srcdir destdir flags";
// The exact warning expected when the flags field holds a letter outside the listed sets, such as
// the Q in LQO.
const char* const kFlagsMessage =
    "where flags is a 3 or 4 char string made up of L|U P|T O|N [A] eg., LTO with no spaces";
}  // namespace

// Each row parses one spec line; the status and the field count are always checked, and the parsed
// fields only when the status is Ok.
TEST(ImportSpecLineTest, SplitsQuotesAndReadsFlags) {
  struct Case {
    const char* line;
    SpecLineStatus status;
    int fields;
    const char* file;
    const char* src;
    const char* dest;
    // The expected flag values. In "PTA" there is no L or U and the row still expects library
    // true, while T, coming after P, leaves persistent false. In "ULO" the later L makes library
    // true.
    bool library, persistent, isAbstract;
  };
  const Case cases[] = {
      {"Shape \"my src\" \"my dest\" UPA", SpecLineStatus::Ok, 4, "Shape", "my src", "my dest", false, true, true},
      {"Shape src dest LTO", SpecLineStatus::Ok, 4, "Shape", "src", "dest", true, false, false},
      {"Shape src dest UN", SpecLineStatus::Ok, 4, "Shape", "src", "dest", false, false, false},
      {"Shape src dest PTA", SpecLineStatus::Ok, 4, "Shape", "src", "dest", true, false, true},  // later wins
      {"  Shape\tsrc  dest  ULO  extra", SpecLineStatus::Ok, 4, "Shape", "src", "dest", true, false, false},
      {"Shape src dest", SpecLineStatus::TooFewFields, 3, "", "", "", true, false, false},
      {"Shape src dest LXO", SpecLineStatus::BadFlags, 4, "", "", "", true, false, false},
      {"   ", SpecLineStatus::Empty, 0, "", "", "", true, false, false},
      {"Shape src dest LTOLTOLTOL", SpecLineStatus::FieldTooLong, 4, "", "", "", true, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    ImportSpecLine line;
    // Starts at -1, so a parse that never sets the count fails the check even for the Empty row,
    // which expects 0.
    int fields = -1;
    EXPECT_EQ(ParseImportSpecLine(c.line, line, fields), c.status);
    EXPECT_EQ(fields, c.fields);
    // A refused line's file and directory fields are not compared.
    if (c.status != SpecLineStatus::Ok) continue;
    EXPECT_EQ(line.fileName, c.file);
    EXPECT_EQ(line.sourceDirectory, c.src);
    EXPECT_EQ(line.destinationDirectory, c.dest);
    EXPECT_EQ(line.library, c.library);
    EXPECT_EQ(line.persistent, c.persistent);
    EXPECT_EQ(line.isAbstract, c.isAbstract);
  }
}

TEST(ImportTextTest, DescriptionsAndBodies) {
  std::size_t end = 0;
  // With no text at all, the placeholder description comes back.
  EXPECT_EQ(TakeDescriptionComment("", &end), "Describe here");
  std::string text = "\n  /**\n   * First line.\n   * Second.\n   */\n  // -[Fields]-\n  // more\n  int x;";
  // The star prefixes and the delimiters of the doc comment go, its lines are joined with CR LF,
  // the "-[Fields]-" marker line is dropped, and the following // line is kept. The end lands on
  // "int x;".
  EXPECT_EQ(TakeDescriptionComment(text, &end), "First line.\r\nSecond.\r\nmore");
  EXPECT_EQ(text.substr(end), "int x;");
  // Text that opens with no comment gives an empty description, and the end is 2, just past the
  // leading spaces.
  EXPECT_EQ(TakeDescriptionComment("  int y;", &end), "");
  EXPECT_EQ(end, 2u);
  // Trailing blanks before the closing brace are dropped, so "  \t}" becomes "}" on its own line;
  // a declaration with no body gives an empty string.
  EXPECT_EQ(ExtractBraceBody("void f() {\n  x();\n  \t}"), "{\n  x();\n}");
  EXPECT_EQ(ExtractBraceBody("void f();"), "");
  // The generated header lines, the blank line and the @author line go, leaving "Text". Without a
  // "Class Name" header, the comment comes back unchanged, @author included.
  EXPECT_EQ(StripGeneratedClassComment("Class Name : A\r\nType       : concrete\r\nText\r\n\r\n@author me"), "Text");
  EXPECT_EQ(StripGeneratedClassComment("Plain\r\n@author me"), "Plain\r\n@author me");
}

// The declaration's tokens are found again in its text in order; one that is not there leaves
// the others where they are.
TEST(ImportTextTest, SourceTextFindsTheDeclarationsTokens) {
  Identifier a("a"), b("b"), missing("zz");
  SourceText whole("a /* x */ b", {&a, &b});
  EXPECT_TRUE(whole.IsComplete());
  EXPECT_EQ(whole.Begin(1), 10u);
  EXPECT_EQ(whole.Between(whole.End(0), whole.Begin(1)), " /* x */ ");
  // The zz token is never found, so the text is incomplete. The later tokens are still matched in
  // order: b at 2, then the second a at 4, not back at 0.
  SourceText part("a b a", {&a, &missing, &b, &a});
  EXPECT_FALSE(part.IsComplete());
  EXPECT_EQ(part.Begin(0), 0u);
  EXPECT_EQ(part.Begin(2), 2u);
  EXPECT_EQ(part.Begin(3), 4u);
  // Past the last token, NextBegin gives 5, the length of "a b a".
  EXPECT_EQ(part.NextBegin(3), 5u);
}

// The second line has three fields. Only the format warning appears, and the log holds just the
// first line's entry, so the third line is never run.
TEST_F(ImportTest, ReportsTheFormatAndFlagErrorsAndStops) {
  WriteFile("src/A.java", "class A { int x; }\n");
  ASSERT_EQ(mkdir((dir_ + "/out").c_str(), 0777), 0);
  RunSpec("A src out LTO\nA src out\nA src out LTO\n");
  EXPECT_EQ(Warnings(), std::vector<std::string>{kFormatMessage});
  EXPECT_EQ(ReadFile("import.log"), "Importing: A in src\n");

  boxes_->Clear();
  RunSpec("\nA src out LQO\nA src out LTO\n");
  EXPECT_EQ(Warnings(), std::vector<std::string>{kFlagsMessage});
  EXPECT_EQ(ReadFile("import.log"), "");
}

TEST_F(ImportTest, MissingFilesHaveTheirOwnMessages) {
  // An empty spec raises no box: the expected list below starts with the missing spec file.
  RunSpec("");
  std::string spec = dir_ + "/none.spec";
  RunImportSpec(spec.c_str());
  ASSERT_EQ(mkdir((dir_ + "/out").c_str(), 0777), 0);
  RunSpec("Gone src out UTO\n");
  std::string source = dir_ + "/src/Gone.java";
  // The missing source gives its own box plus the pointer to import.log, and the log repeats the
  // message after the line's "Importing" entry.
  EXPECT_EQ(Warnings(), (std::vector<std::string>{"Could not open import spec file: " + spec + ".\n",
                                                  "Could not open source file: " + source + ".\n",
                                                  "Read warnings/errors in import.log"}));
  EXPECT_EQ(ReadFile("import.log"), "Importing: Gone in src\nCould not open source file: " + source + ".\n");
}

TEST_F(ImportTest, AskedDestinationDirectory) {
  WriteFile("src/A.java", "class A { int x; }\n");
  // The first box asks about creating the directory; after the No, the second reports that the
  // file was skipped, captioned with the class name, and no class is added.
  RunSpec("A src out UTO\n");  // the recorder answers No
  ASSERT_EQ(boxes_->Count(), 2u);
  EXPECT_EQ(boxes_->Boxes()[0].text, "Destination directory does not exist.\nDo you wish to create it?");
  EXPECT_EQ(boxes_->Boxes()[0].caption, "out");
  EXPECT_EQ(boxes_->Boxes()[1].text, "File not imported due to absence of destination directory");
  EXPECT_EQ(boxes_->Boxes()[1].caption, "A");
  EXPECT_EQ(FindClass("A"), nullptr);

  boxes_->Clear();
  // Answering Yes creates "out" and imports A. With the U flag, A is not a library class.
  boxes_->Script(MbAnswer::Yes);
  RunSpec("A src out UTO\n");
  EXPECT_TRUE(Exists("out/A.java"));
  ASSERT_NE(FindClass("A"), nullptr);
  EXPECT_FALSE(FindClass("A")->IsLibraryClass());
}

// Every missing level of a destination is made; one that cannot be made (a file in the way) is
// reported, its file is left out and the run answers that it failed.
TEST_F(ImportTest, EveryMissingLevelOfTheDestinationIsMade) {
  // C is blocked by a file at a parent level, D by a file at the full destination path; both must
  // fail with ENOTDIR.
  struct Case {
    const char* name;
    const char* destination;
    const char* blocker;  // a file written first, or null
    bool imported;
  } cases[] = {
      {"A", "com/acme/shop/model", nullptr, true},
      {"B", "out/deeper", nullptr, true},
      {"C", "blocked/sub", "blocked", false},
      {"D", "model/x", "model/x", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.destination);
    const std::string name = c.name;
    WriteFile("src/" + name + ".java", "class " + name + " { int x; }\n");
    if (c.blocker) WriteFile(c.blocker, "a file\n");
    WriteFile("import.spec", name + " src " + c.destination + " UTO\n");
    boxes_->Clear();
    boxes_->Script(MbAnswer::Yes);
    // The run's result must match whether the file was expected to import.
    EXPECT_EQ(RunImportSpec((dir_ + "/import.spec").c_str()), c.imported);
    EXPECT_EQ(Exists(std::string(c.destination) + "/" + name + ".java"), c.imported);
    EXPECT_EQ(FindClass(name) != nullptr, c.imported);
    bool failedBox = false;
    for (const MessageBoxRequest& box : boxes_->Boxes())
      failedBox = failedBox || (box.caption == "Create Directory Failed" && box.text == std::strerror(ENOTDIR));
    EXPECT_EQ(failedBox, !c.imported);
    if (!c.imported) {
      EXPECT_NE(ReadFile("import.log").find("\"" + name + "\" was not imported: the destination directory"),
                std::string::npos)
          << ReadFile("import.log");
    }
  }
}

TEST_F(ImportTest, QuotedDirectoriesTildeNamesAndLibraryClasses) {
  WriteFile("my src/Old~1.jav", "/** Old one. */\nclass Old { void f() { } }\n");
  ASSERT_EQ(mkdir((dir_ + "/my out").c_str(), 0777), 0);
  // A quoted directory keeps its space. The tilde name is read from the ".jav" file, while the
  // class is named Old from its source.
  RunSpec("Old~1 \"my src\" \"my out\" LTO\n");
  CClass* old = FindClass("Old");
  ASSERT_NE(old, nullptr);
  EXPECT_TRUE(old->IsLibraryClass());
  EXPECT_FALSE(old->IsPersistent());
  // The package comes from the destination field, "my out".
  EXPECT_EQ(old->GetPackage(), "my out");
  // A comment in another form than the writer's is kept as it was written.
  EXPECT_EQ(old->GetDescription(), "/** Old one. */");
  EXPECT_EQ(old->GetMethods()->size(), 1u);
  // A library class gets no managed file and no Keep sections.
  EXPECT_EQ(ListFiles(), (std::vector<std::string>{"import.log", "import.spec", "my src/Old~1.jav"}));
  EXPECT_EQ(ReadFile("import.log"), "Importing: Old~1 in my src\n");
}

TEST_F(ImportTest, InterfacesMakeInterfaceBases) {
  WriteFile("src/Drawable.java",
            "public interface Drawable extends Paintable, java.awt.Shape {\n"
            "  int SIZE = 3;\n"
            "  void draw(int x);\n"
            "}\n");
  ASSERT_EQ(mkdir((dir_ + "/out").c_str(), 0777), 0);
  // Both bases are created as interfaces. The qualified java.awt.Shape is written as Shape with an
  // import line, and the constant SIZE does not count as a method.
  RunSpec("Drawable src out UTO\n");
  CClass* drawable = FindClass("Drawable");
  ASSERT_NE(drawable, nullptr);
  EXPECT_TRUE(drawable->IsInterface());
  for (const char* name : {"Paintable", "Shape"}) {
    ASSERT_NE(FindClass(name), nullptr) << name;
    EXPECT_TRUE(FindClass(name)->IsInterface()) << name;
  }
  ASSERT_EQ(drawable->GetMethods()->size(), 1u);
  EXPECT_TRUE((*drawable->GetMethods())[0]->IsAbstract());
  std::string file = ReadFile("out/Drawable.java");
  EXPECT_NE(file.find("interface Drawable extends Paintable, Shape\r\n"), std::string::npos) << file;
  EXPECT_NE(file.find("import java.awt.Shape;"), std::string::npos);
  EXPECT_NE(file.find("public abstract void draw(int x);"), std::string::npos);
}

TEST_F(ImportTest, LongDeclarationsAreCapturedWhole) {
  std::string value = "0";
  // A 400-term initializer and 150 parameters check that long declarations are neither cut short
  // nor reformatted.
  for (int i = 1; i < 400; ++i) value += " + " + std::to_string(i);
  std::string params;
  for (int i = 0; i < 150; ++i) params += std::string(i ? ", " : "") + "int p" + std::to_string(i);
  WriteFile("src/Big.java", "class Big {\n  int total = " + value + ";\n  void f(" + params + ") { }\n}\n");
  ASSERT_EQ(mkdir((dir_ + "/out").c_str(), 0777), 0);
  RunSpec("Big src out UTO\n");
  CClass* big = FindClass("Big");
  ASSERT_NE(big, nullptr);
  ASSERT_EQ(big->GetDataMembers()->size(), 1u);
  // The initial value is kept as it was written.
  EXPECT_EQ((*big->GetDataMembers())[0]->GetInitialValue(), value);
  ASSERT_EQ(big->GetMethods()->size(), 1u);
  EXPECT_EQ((*big->GetMethods())[0]->GetParameters(), params);
}

TEST_F(ImportTest, ParseErrorsAreLoggedAndKeepWhatWasRecognised) {
  // The body of f and the class are never closed.
  WriteFile("src/Bad.java", "class Bad {\n  int x;\n  void f() {\n");
  ASSERT_EQ(mkdir((dir_ + "/out").c_str(), 0777), 0);
  RunSpec("Bad src out UTO\n");
  CClass* bad = FindClass("Bad");
  ASSERT_NE(bad, nullptr);
  // The field read before the error is kept in the model.
  EXPECT_EQ(bad->GetDataMembers()->size(), 1u);
  std::vector<std::string> warnings = Warnings();
  ASSERT_EQ(warnings.size(), 2u);
  // rfind at position 0 checks that the warning starts with the error prefix.
  EXPECT_EQ(warnings[0].rfind("Error 0 in " + dir_ + "/src/Bad.java near line# ", 0), 0u) << warnings[0];
  EXPECT_EQ(warnings[1], "Read warnings/errors in import.log");
  EXPECT_NE(ReadFile("import.log").find("Error 0 in "), std::string::npos);
  // The file was read only in part: writing it would lose or garble the rest.
  EXPECT_FALSE(Exists("out/Bad.java"));
  EXPECT_NE(ReadFile("import.log").find("was not written"), std::string::npos);
}

TEST_F(ImportTest, DamagedAndHostileFilesEndWithAMessageAndWriteNothingHalf) {
  struct Case {
    const char* name;
    std::string text;
    bool whole;  // a Java file the import must take whole
  };
  // Ten thousand nested parentheses sit inside a method body, which is kept as text. Ten thousand
  // braces must be followed by the parser, and that case is expected to fail.
  const std::string nest(10000, '(');
  const std::string braces(10000, '{');
  const Case cases[] = {
      // A body is kept as text, however deep; a nesting the parser cannot follow is an error.
      {"Parens", "class Parens { int f() { return " + nest + "1" + std::string(10000, ')') + "; } }\n", true},
      {"Braces", "class Braces { void f() " + braces + std::string(10000, '}') + "\n}\n", false},
      {"OpenBraces", "class OpenBraces { void f() " + braces + "\n}\n", false},
      {"LongLine", "class LongLine { int f() { return 1; } // " + std::string(10 << 20, 'x') + "\n}\n", true},
      {"Nul", "class Nul { int f() { return 1; } " + std::string(2, '\0') + " int g() { return 2; } }\n", false},
      {"BadUtf8", "class BadUtf8 { String s = \"\xff\xfe\xc3\"; int f() { return 1; } }\n", true},
      {"OpenComment", "class OpenComment { /* never closed\n int x; }\n", false},
      {"OpenString", "class OpenString { String s = \"abc;\n }\n", false},
      {"OpenTextBlock", "class OpenTextBlock { String s = \"\"\"\n abc \n }\n", false},
      {"OpenClass", "class OpenClass { int f() { return 1; }", false},
      {"OpenDerived", "class OpenDerived extends java.util.ArrayList {\n  int x;\n  void f() {\n", false},
      {"Brace", "}", false},
      {"Empty", "", false},
  };
  ASSERT_EQ(mkdir((dir_ + "/out").c_str(), 0777), 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteFile(std::string("src/") + c.name + ".java", c.text);
    boxes_->Clear();
    RunSpec(std::string(c.name) + " src out UTO\n");
    const std::string written = std::string("out/") + c.name + ".java";
    std::vector<std::string> warnings = Warnings();
    // A whole file raises no warning, and every body (trimmed before its last brace) and every
    // comment of the source reappears in the written file.
    if (c.whole) {
      EXPECT_TRUE(warnings.empty()) << warnings.front();
      ASSERT_TRUE(Exists(written));
      std::string text = ReadFile(written);
      for (const std::string& body : java_pieces::Bodies(c.text))
        EXPECT_NE(text.find(java_pieces::TrimBeforeLastBrace(body)), std::string::npos) << body.substr(0, 80);
      for (const std::string& comment : java_pieces::Comments(c.text))
        EXPECT_NE(text.find(comment), std::string::npos) << comment.substr(0, 80);
      continue;
    }
    // An empty file holds nothing to lose or to report.
    if (c.text.empty()) continue;
    ASSERT_FALSE(warnings.empty());
    // The first warning names the source file and stays under 500 characters, so it cannot quote a
    // large stretch of the source.
    EXPECT_NE(warnings[0].find(std::string("/src/") + c.name + ".java"), std::string::npos) << warnings[0];
    EXPECT_LT(warnings[0].size(), 500u);
    // No file, or the source whole (where the import had to make the file before the error).
    if (Exists(written)) {
      EXPECT_EQ(ReadFile(written), c.text);
    }
  }
}

TEST_F(ImportTest, CancelStopsAfterTheCurrentFileUnlessDetailsAreOpen) {
  WriteFile("src/A.java", "class A {\n  int a;\n}\n");
  WriteFile("src/B.java", "class B {\n  int b;\n}\n");
  ASSERT_EQ(mkdir((dir_ + "/out").c_str(), 0777), 0);
  ImportWin* window = nullptr;
  // Runs as each line is read, but only while the window exists. It checks that closing is refused
  // with the details dialog open and allowed once it is closed.
  progress_.onLine = [&](long) {
    if (window == nullptr) return;
    progress_.detailsOpen = true;
    EXPECT_FALSE(window->CheckCanClose());
    progress_.detailsOpen = false;
    EXPECT_TRUE(window->CheckCanClose());
  };
  WriteFile("import.spec", "A src out UTO\nB src out UTO\n");
  {
    ImportWin win(dir_ + "/import.spec");
    window = &win;
    EXPECT_TRUE(IsImportWindowOpen());
    win.ImportSpecFile();
    // Cleared before the window is destroyed, so later progress calls do nothing.
    window = nullptr;
  }
  EXPECT_FALSE(IsImportWindowOpen());
  // A, the file being read when closing was allowed, is imported whole; B, which comes after it,
  // never is.
  ASSERT_NE(FindClass("A"), nullptr);
  EXPECT_EQ(FindClass("A")->GetDataMembers()->size(), 1u);
  EXPECT_EQ(FindClass("B"), nullptr);
  // The refused close shows its box first.
  ASSERT_GE(boxes_->Count(), 1u);
  EXPECT_EQ(boxes_->Boxes()[0].text, "Close Class Details dialog box and try again.");
  EXPECT_EQ(boxes_->Boxes()[0].caption, "Can not close Import window");
}

// The files of an import go to disk together: one destination that cannot be written keeps
// every file of the import as it was, and the user is told.
TEST_F(ImportTest, AnImportWhoseFileCannotBeWrittenWritesNone) {
  WriteFile("src/A.java", "class A { int x; }\n");
  WriteFile("src/B.java", "class B { int y; }\n");
  ASSERT_EQ(mkdir((dir_ + "/ok").c_str(), 0777), 0);
  ASSERT_EQ(mkdir((dir_ + "/locked").c_str(), 0777), 0);
  {
    // The guard lives only in this block, so the directory is writable again before the checks.
    // Where it cannot be made read-only, the test is skipped.
    ReadOnlyGuard guard(dir_ + "/locked");
    if (!guard.Ok()) GTEST_SKIP() << "cannot make a directory read-only here";
    RunSpec("A src ok UTO\nB src locked UTO\n");
  }
  // The writable destination is left without its file too, because the files of an import are
  // written together or not at all.
  EXPECT_FALSE(Exists("ok/A.java"));
  EXPECT_FALSE(Exists("locked/B.java"));
  // A is still in the model, though its file was not written.
  ASSERT_NE(FindClass("A"), nullptr);
  bool told = false;
  for (const MessageBoxRequest& box : boxes_->Boxes())
    told = told || (box.text.find("keep their previous contents") != std::string::npos &&
                    box.text.find("locked") != std::string::npos);
  EXPECT_TRUE(told);
  EXPECT_NE(ReadFile("import.log").find("The imported files were not written"), std::string::npos);
}

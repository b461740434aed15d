// The class writer: new files section by section, regeneration that keeps the developer's text,
// the missing-marker abort, the unchanged file left alone, the backup and the comment blocks.
#include <sys/stat.h>

#include "JavaTestSupport.h"
#include "codegen/java/JavaText.h"
#include "platform/SystemPaths.h"

namespace {
const char* kHeaderComment =
    "/**\n * Copyright (c) ACME\n * \n * Source file created and managed by Tessary (TM) Kavrel Software.\n"
    " * To maintain code and model synchronization you may directly edit code in method bodies\n"
    " * and any sections starting with the 'Keep_*' marker. Make all other changes via Tessary.\n"
    " * See https://tessary.example.org for more details.\n */\n";

// The file of a new class from its generated parts.
std::string Layout(const std::string& heading, const std::string& classSection, const std::string& fields,
                   const std::string& methods) {
  return "// -[KeepHeading]-\n\n\n"
         "// -[Copyright]-\n\n" +
         std::string(kHeaderComment) + heading + "\n\n\n" +
         "// -[KeepBeforeClass]-\n\n\n"
         "// -[Class]-" +
         classSection +
         "\n"
         "// -[KeepWithinClass]-\n\n\n"
         "// -[Fields]-" +
         fields +
         "\n\n\n"
         "// -[Methods]-" +
         methods + "\n\n}\n\n\n";
}
}  // namespace

// A class with no package lands directly in the project directory, imports only java.lang and gets
// an empty author tag; the busy counter must be back at zero and no message box may appear.
TEST_F(JavaWriterTest, NewClassWithoutPackageIsLaidOutSectionBySection) {
  CClass* x = MakeClass("X");
  ASSERT_EQ(Generate(x, true), 0);
  // Public access shows as a "public " line of its own above the class keyword line.
  std::string expected = Layout("import java.lang.*;",
                                "\n\n/**\n * Class Name : X\n * Type       : concrete\n * A class.\n * \n"
                                " * @author \n */\npublic \nclass X\n{",
                                "", "");
  // ReadBytes compares raw bytes, so a single LF left unconverted would fail here.
  EXPECT_EQ(ReadBytes(project.dir + "/X.java"), Crlf(expected));
  EXPECT_EQ(ui.busy, 0);
  EXPECT_EQ(boxes.Count(), 0u);
}

// The package "a.b" decides the path a/b/X.java, and the interface stored as "a\\b" is still
// imported as a.b.I, so either separator ends up dotted. The Diagram and Project lines appear
// because a project is open and the class has a diagram; the designer fills the author tag.
TEST_F(JavaWriterTest, NewClassWithPackageBasesAndMembers) {
  CClass* base = MakeClass("Base", "c");
  CClass* iface = MakeClass("I", "a\\b");
  iface->SetFlags(kClassFlagInterface);
  CClass* x = MakeClass("X", "a.b");
  // The expected text puts the class base after extends and the interface after implements, each
  // with an import following java.lang in the order the bases are listed.
  project.bases[x] = {base, iface};
  project.projectOpen = true;
  project.projectName = "Proj";
  project.diagrams[x] = "Main";
  project.designer = "Ann";
  // With no access given, the expected text makes the data member private and the method public
  // with an empty body, each under its own comment block.
  AddData(x, "int", "count");
  AddMethod(x, "void", "run");
  ASSERT_EQ(Generate(x, true), 0);
  std::string expected = Layout(
      "package a.b;\n\nimport java.lang.*;\nimport c.Base;\nimport a.b.I;",
      "\n\n/**\n * Class Name : X\n * Diagram    : Main\n * Project    : Proj\n * Type       : concrete\n"
      " * A class.\n * \n * @author Ann\n */\npublic \nclass X extends Base implements I\n{",
      "\n\n\n\n/**\n * A member.\n */\nprivate int count;", "\n\n\n\n/**\n * A method.\n */\npublic void run() {\n}");
  EXPECT_EQ(ReadBytes(project.dir + "/a/b/X.java"), Crlf(expected));
}

// An interface lists both of its interface bases after extends, comma separated, and its Type line
// reads interface.
TEST_F(JavaWriterTest, InterfaceWithTwoBasesAndFinalClass) {
  CClass* i1 = MakeClass("I1");
  CClass* i2 = MakeClass("I2");
  CClass* i3 = MakeClass("I3");
  for (CClass* c : {i1, i2, i3}) c->SetFlags(kClassFlagInterface);
  project.bases[i3] = {i1, i2};
  ASSERT_EQ(Generate(i3, true), 0);
  EXPECT_EQ(FileText(i3), Crlf(Layout("import java.lang.*;",
                                      "\n\n/**\n * Class Name : I3\n * Type       : interface\n * A class.\n * \n"
                                      " * @author \n */\npublic \ninterface I3 extends I1, I2\n{",
                                      "", "")));

  // A final class with package access has its modifier line reading "final " and no "public ".
  CClass* f = MakeClass("F");
  f->SetModifierKind(kModifierFinal);
  f->SetAccess(kAccessPackage);
  ASSERT_EQ(Generate(f, true), 0);
  EXPECT_EQ(FileText(f), Crlf(Layout("import java.lang.*;",
                                     "\n\n/**\n * Class Name : F\n * Type       : concrete\n * A class.\n * \n"
                                     " * @author \n */\nfinal \nclass F\n{",
                                     "", "")));
}

// Association code 41 yields import lines and 40 yields field text; the heading is expected to
// carry X's own association import and the abstract base A's, but nothing for the concrete base C.
// Persistence text goes right after the class's opening brace, ahead of KeepWithinClass.
TEST_F(JavaWriterTest, AbstractBasesContributeTheirAssociationImports) {
  struct Generator : JavaCodeGenerator {
    void WriteAssociationCode(std::ostream& out, CClass& cls, int kind) override {
      if (kind == 41) out << "\nimport assoc." << cls.GetNameText() << ";";
      if (kind == 40) out << "\n\nprivate Object link" << cls.GetNameText() << ";";
    }
    void GenerateClassPersistence(std::ostream& out, CClass&) override { out << "\n  // persistence"; }
  } generator;
  // The generator is a local of this test, so it must stay alive until the last Generate call
  // below.
  seams->javaCode = &generator;
  CClass* a = MakeClass("A");
  a->SetModifierKind(kModifierAbstract);
  CClass* concrete = MakeClass("C");
  CClass* x = MakeClass("X");
  project.bases[x] = {a, concrete};
  ASSERT_EQ(Generate(x, true), 0);
  std::string text = FileText(x);
  EXPECT_NE(text.find("import java.lang.*;\r\nimport assoc.X;\r\nimport assoc.A;\r\n\r\n\r\n// -[KeepBeforeClass]-"),
            std::string::npos);
  EXPECT_EQ(text.find("import assoc.C;"), std::string::npos);
  EXPECT_NE(text.find("class X extends A, C\r\n{\r\n  // persistence\r\n// -[KeepWithinClass]-"), std::string::npos);
  EXPECT_NE(text.find("// -[Fields]-\r\n\r\nprivate Object linkX;"), std::string::npos);
}

// The modification time is first set to a fixed value, so a rewrite of the file would show as a
// changed time even within the clock's resolution; an unchanged class must leave time, bytes and
// backup path untouched and show no box.
TEST_F(JavaWriterTest, RegeneratingAnUnchangedClassWritesNothing) {
  CClass* x = MakeClass("X", "p");
  AddData(x, "int", "count", "3");
  AddMethod(x, "void", "run");
  ASSERT_EQ(Generate(x, true), 0);
  std::string path = PathOf(x);
  int64_t before = 0, after = 0;
  ASSERT_TRUE(SetFileModificationTime(path, 1000000000LL * 1000000000LL));
  ASSERT_TRUE(GetFileModificationTime(path, before));
  std::string bytes = ReadBytes(path);
  ASSERT_EQ(Generate(x, false), 0);
  ASSERT_TRUE(GetFileModificationTime(path, after));
  EXPECT_EQ(after, before);
  EXPECT_EQ(ReadBytes(path), bytes);
  EXPECT_FALSE(std::filesystem::exists(PathOf(x, true)));
  EXPECT_EQ(boxes.Count(), 0u);
}

// Text goes into each kind of place: the three Keep sections, a method body, and the generated
// Fields section. Only the last is expected to be lost at regeneration.
TEST_F(JavaWriterTest, ChangedClassKeepsKeepSectionsAndBodiesAndBacksUp) {
  CClass* x = MakeClass("X");
  AddData(x, "int", "count");
  AddMethod(x, "void", "run");
  ASSERT_EQ(Generate(x, true), 0);
  std::string path = PathOf(x);
  std::string text = ReadBytes(path);
  text = ReplaceOnce(text, "// -[KeepHeading]-\r\n", "// -[KeepHeading]-\r\n// heading kept\r\n");
  text = ReplaceOnce(text, "// -[KeepBeforeClass]-\r\n", "// -[KeepBeforeClass]-\r\nimport java.util.*;\r\n");
  text = ReplaceOnce(text, "// -[KeepWithinClass]-\r\n", "// -[KeepWithinClass]-\r\n  int own = 1; \t\r\n");
  text = ReplaceOnce(text, "// -[Fields]-\r\n", "// -[Fields]-\r\nint typedIntoFields;\r\n");
  // The body holds a brace inside a string and another inside a comment, so a body scan that
  // counted those braces would cut the body at the wrong place.
  text = ReplaceOnce(text, "public void run() {\r\n}", "public void run() {\r\n  go(\"}\"); /* { */\r\n}");
  WriteBytes(path, text);

  x->SetDescription("Changed.");
  AddData(x, "String", "label");
  ASSERT_EQ(Generate(x, false), 0);
  std::string now = ReadBytes(path);
  EXPECT_NE(now.find("// -[KeepHeading]-\r\n// heading kept\r\n"), std::string::npos);
  EXPECT_NE(now.find("// -[KeepBeforeClass]-\r\nimport java.util.*;\r\n"), std::string::npos);
  EXPECT_NE(now.find("// -[KeepWithinClass]-\r\n  int own = 1; \t\r\n"), std::string::npos);
  EXPECT_NE(now.find("public void run() {\r\n  go(\"}\"); /* { */\r\n}"), std::string::npos);
  // Fields is a generated section, so text typed there is dropped and the section is rebuilt from
  // the model.
  EXPECT_EQ(now.find("typedIntoFields"), std::string::npos);
  EXPECT_NE(now.find(" * Changed.\r\n"), std::string::npos);
  EXPECT_NE(now.find("private String label;"), std::string::npos);
  // The backup holds the previous file exactly.
  EXPECT_EQ(ReadBytes(PathOf(x, true)), text);
  // Regenerating the file from scratch but keeping the typed text gives the same bytes.
  std::string expected = ReplaceOnce(text, "// -[Fields]-\r\nint typedIntoFields;\r\n", "// -[Fields]-\r\n");
  // The expected file is the edited file with three changes: the typed field removed, the new
  // description, and the new member placed after count with the same blank lines and comment block
  // a generated member gets.
  expected = ReplaceOnce(expected, " * A class.", " * Changed.");
  expected = ReplaceOnce(expected, "private int count;",
                         "private int count;\r\n\r\n\r\n\r\n/**\r\n * A member.\r\n */\r\nprivate String label;");
  EXPECT_EQ(now, expected);
}

// Renaming one marker must abort the whole regeneration: Generate returns 1, the file keeps its
// bytes, no backup is made and exactly one Warning box names the missing section and the file.
TEST_F(JavaWriterTest, MissingMarkerAbortsWithTheMessageAndLeavesTheFile) {
  CClass* x = MakeClass("X");
  ASSERT_EQ(Generate(x, true), 0);
  std::string path = PathOf(x);
  std::string text = ReplaceOnce(ReadBytes(path), "// -[Fields]-", "// Fields gone");
  WriteBytes(path, text);
  x->SetDescription("Changed.");
  EXPECT_EQ(Generate(x, false), 1);
  EXPECT_EQ(ReadBytes(path), text);
  EXPECT_FALSE(std::filesystem::exists(PathOf(x, true)));
  ASSERT_EQ(boxes.Count(), 1u);
  EXPECT_EQ(boxes.Last().text,
            "Section: //-[Fields]- not found in file: X.java\nRegen aborted. Add this section at the appropriate "
            "position in the file.");
  EXPECT_EQ(boxes.Last().caption, "Warning");
  EXPECT_EQ(ui.busy, 0);
}

// Creating over an existing file returns 1, leaves that file as it was and turns the class into a
// library class; rfind with start 0 checks that the message begins with the quoted path.
TEST_F(JavaWriterTest, CreatingOverAnExistingFileMakesTheClassALibraryClass) {
  CClass* x = MakeClass("X");
  WriteBytes(project.dir + "/X.java", "hand written");
  EXPECT_EQ(Generate(x, true), 1);
  EXPECT_TRUE(x->IsLibraryClass());
  EXPECT_EQ(ReadBytes(project.dir + "/X.java"), "hand written");
  ASSERT_EQ(boxes.Count(), 1u);
  EXPECT_EQ(
      boxes.Last().text.rfind("A source code file '" + project.dir + "/X.java' already exists for this class.", 0), 0u);
  // A library class is never written.
  boxes.Clear();
  // Once a library class, later regeneration returns 0 with no write and no box.
  EXPECT_EQ(Generate(x, false), 0);
  EXPECT_EQ(ReadBytes(project.dir + "/X.java"), "hand written");
  EXPECT_EQ(boxes.Count(), 0u);
}

// Regenerating with no file present reports once, still returns 0 and writes the class from
// scratch.
TEST_F(JavaWriterTest, MissingFileIsRegeneratedAfterTheMessage) {
  CClass* x = MakeClass("X");
  AddMethod(x, "void", "run");
  EXPECT_EQ(Generate(x, false), 0);
  ASSERT_EQ(boxes.Count(), 1u);
  EXPECT_EQ(boxes.Last().text, "Could not open input file: " + PathOf(x) + ". File will be regenerated.");
  EXPECT_NE(FileText(x).find("public void run() {\r\n}\r\n\r\n}"), std::string::npos);
}

// A directory at the file's path can be opened but not read as a file; Generate returns 1 and
// neither the directory nor its contents change.
TEST_F(JavaWriterTest, UnreadableFileIsNeverReplaced) {
  // A path that exists but cannot be read as a file.
  CClass* x = MakeClass("X");
  std::string path = PathOf(x);
  std::filesystem::create_directory(path);
  WriteBytes(path + "/inside", "kept");
  EXPECT_EQ(Generate(x, false), 1);
  EXPECT_TRUE(std::filesystem::is_directory(path));
  EXPECT_EQ(ReadBytes(path + "/inside"), "kept");
  ASSERT_EQ(boxes.Count(), 1u);
  EXPECT_EQ(boxes.Last().text, "Could not read input file: " + path + ". The file was left unchanged.");
}

// The backup path is made a directory so the backup cannot be replaced; the class file is still
// rewritten and Generate returns 0, the old directory content survives, and the first box reports
// the failed backup.
TEST_F(JavaWriterTest, FailedBackupKeepsThePreviousBackupAndIsReported) {
  CClass* x = MakeClass("X");
  ASSERT_EQ(Generate(x, true), 0);
  std::string path = PathOf(x);
  // A backup that cannot be replaced: a directory holding the previous backup.
  std::filesystem::create_directory(PathOf(x, true));
  WriteBytes(PathOf(x, true) + "/previous", "old backup");
  x->SetDescription("Changed.");
  EXPECT_EQ(Generate(x, false), 0);
  EXPECT_NE(FileText(x).find(" * Changed."), std::string::npos);
  EXPECT_EQ(ReadBytes(PathOf(x, true) + "/previous"), "old backup");
  ASSERT_GE(boxes.Count(), 1u);
  EXPECT_EQ(boxes.Boxes()[0].text, "Could not make backup");

  // A normal backup is replaced only by the next one.
  std::filesystem::remove_all(PathOf(x, true));
  // With an ordinary backup in place, the next regeneration replaces it with the class file as it
  // was just before that regeneration.
  WriteBytes(PathOf(x, true), "older");
  std::string before = ReadBytes(path);
  x->SetDescription("Again.");
  EXPECT_EQ(Generate(x, false), 0);
  EXPECT_EQ(ReadBytes(PathOf(x, true)), before);
}

// One InitAccess opens the access cycle; a second is refused with a box, and WriteFile during the
// cycle returns 1. File status reads 3 while accessing and 1 after CancelModification; a second
// cancel and a commit without an access object both report. A library class refuses InitAccess
// altogether.
TEST_F(JavaWriterTest, AccessCycleRefusesASecondAccessAndReportsMisuse) {
  CClass* x = MakeClass("X");
  ASSERT_EQ(Generate(x, true), 0);
  ClassPEj w(x);
  ASSERT_TRUE(w.InitAccess(kJavaFileKind, false));
  EXPECT_FALSE(w.InitAccess(kJavaFileKind, false));
  EXPECT_EQ(boxes.Last().text, "Init Access - already accessed by another process");
  EXPECT_EQ(w.WriteFile(false), 1);
  EXPECT_EQ(boxes.Last().text, "Generate Implementation - already accessing");
  EXPECT_EQ(w.GetFileStatus(), 3);
  w.CancelModification();
  EXPECT_EQ(w.GetFileStatus(), 1);
  w.CancelModification();
  EXPECT_EQ(boxes.Last().text, "Cancel Mod would fail");
  EXPECT_FALSE(w.CommitModification());
  EXPECT_EQ(boxes.Last().text, "No source access object");
  x->SetLibraryClass(true);
  EXPECT_FALSE(w.InitAccess(kJavaFileKind, false));
  EXPECT_EQ(boxes.Last().text, "Can not modify library class source");
  EXPECT_EQ(ui.busy, 0);
}

// Indent 2 puts two spaces before the opening line and three before each star. Three LF in a row
// give no empty line between "one" and "two", while two CR LF pairs give one empty " * " line
// before "three".
TEST(JavaTextTest, CommentBlocksWrapAndCollapse) {
  std::ostringstream out;
  WriteCommentBlock(out, "one\n\n\ntwo\r\n\r\nthree", 2, true);
  EXPECT_EQ(out.str(), "  /**\n   * one\n   * two\n   * \n   * three\n   */\n");

  // Twenty ten-character words fill lines of nine words, 89 characters of text each; the blank at
  // each break is dropped, so the lines hold 9, 9 and 2 words, and only the last keeps its
  // trailing blank.
  std::string word = "abcdefghi ";  // ten characters
  std::string text;
  for (int i = 0; i < 20; ++i) text += word;
  std::ostringstream wrapped;
  // With false the block has no opening or closing line, only the starred text lines.
  WriteCommentBlock(wrapped, text.c_str(), 0, false);
  std::string line = " * ";
  for (int i = 0; i < 8; ++i) line += word;
  line += "abcdefghi";  // the blank after the 81st written character breaks the line
  std::string second = " * ";
  for (int i = 0; i < 8; ++i) second += word;
  second += "abcdefghi";
  EXPECT_EQ(wrapped.str(), line + "\n" + second + "\n * abcdefghi abcdefghi \n");
}

// The one check behind every name the dialogs take: what javac accepts as written.
TEST(JavaTextTest, JavaIdentifiersAndPackageNames) {
  // member is the result for a field or method name, type for a type name; record, var, yield,
  // sealed and permits pass as member names but not as type names, while Class and Int pass both
  // because case differs from the keyword.
  struct Case {
    const char* name;
    bool member, type;
  };
  const Case cases[] = {
      {"Shape", true, true},           {"_x", true, true},       {"$", true, true},        {"a1$_", true, true},
      {"Gr\u00f6\u00dfe", true, true}, {"record", true, false},  {"var", true, false},     {"yield", true, false},
      {"sealed", true, false},         {"permits", true, false}, {"", false, false},       {"9Lives", false, false},
      {"Foo-Bar", false, false},       {"a b", false, false},    {"a.b", false, false},    {"class", false, false},
      {"int", false, false},           {"enum", false, false},   {"assert", false, false}, {"goto", false, false},
      {"true", false, false},          {"null", false, false},   {"_", false, false},      {"x[]", false, false},
      {"Class", true, true},           {"Int", true, true},
      // Judged by character as javac reads them: letters of any script, digits after the first
      // character, connectors and currency symbols, marks that combine with a letter.
      {"$x", true, true}, {"x1", true, true}, {"1x", false, false}, {"caf\u00e9", true, true},
      {"\u65e5\u672c", true, true}, {"\u20acuro", true, true}, {"x\u0301", true, true}, {"\u0301x", false, false},
      {"x\u0660", true, true}, {"\u0660x", false, false}, {"a\u203fb", true, true}, {"\U0001D400", true, true},
      // Dashes, signs, spaces of other kinds, superscript digits, pictures: javac's "illegal character".
      {"Foo\u2014Bar", false, false}, {"Foo\u00d7", false, false}, {"Foo\u00a0Bar", false, false},
      {"\u00b2Square", false, false}, {"x\u2014y", false, false}, {"x\u00b2", false, false},
      {"Foo\u3000Bar", false, false}, {"\U0001F600", false, false}, {"a\u2028b", false, false},
      // Characters Java drops from a name without a word: refused, a name is what it shows.
      {"a\u200bb", false, false}, {"a\u00adb", false, false}, {"a\u200db", false, false}, {"a\x01" "b", false, false},
      {"a\x7f", false, false}, {"\ufeffa", false, false},
      // Bytes that are no UTF-8: a Latin-1 byte, cut short, overlong, a surrogate, beyond U+10FFFF,
      // a stray continuation byte.
      {"caf\xe9", false, false}, {"a\xc3", false, false}, {"\xc0\xaf", false, false}, {"a\xed\xa0\x80", false, false},
      {"\xf4\x90\x80\x80", false, false}, {"\x80x", false, false}, {"\xf8\x88\x80\x80\x80", false, false}};
  // Each name is checked twice, once with the default use and once as a type name.
  for (const Case& c : cases) {
    EXPECT_EQ(IsJavaIdentifier(c.name), c.member) << c.name;
    EXPECT_EQ(IsJavaIdentifier(c.name, JavaNameUse::Type), c.type) << c.name;
  }
  // An empty package is accepted, as are slash and backslash separators and segments such as
  // record or var; a segment spelled object or Strings passes, and so does Object after another
  // segment.
  for (const char* good : {"", "com", "com.acme.shop", "com/acme", "com\\acme", "a.record.var", "caf\u00e9.\u65e5\u672c",
                           "javax.swing", "javafx", "com.java", "org.java.lang", "object", "org.Object", "Strings"})
    EXPECT_TRUE(IsJavaPackageName(good)) << good;
  // Refused: empty segments at either end or between dots, a leading separator, keywords or digit
  // starts in a segment, characters javac rejects, anything under java, and a first segment
  // spelled exactly Object, String or Integer.
  for (const char* bad : {".x.y", "x.y.", "a..b", "..\\x", "/home/u", "com.9x", "com.class", "my-app", "a b", ".",
                          "com.a\u2014b", "com.\u00b2x", "java", "java.lang", "java.util.stuff", "java/lang", "java\\x",
                          "Object", "String.x", "Integer/y"})
    EXPECT_FALSE(IsJavaPackageName(bad)) << bad;
  // The platform's own packages, whichever separator.
  for (const char* platform : {"java", "java.lang", "java/x", "java\\x"}) EXPECT_TRUE(IsJavaPlatformPackage(platform));
  // Only java itself or java followed by a separator counts; javax, jav and java as a later
  // segment do not.
  for (const char* other : {"", "javax", "javafx.scene", "com.java", "jav"}) EXPECT_FALSE(IsJavaPlatformPackage(other));
}

// PathToPackage turns both kinds of slash into dots; PackageToPath turns dots and slashes into
// backslashes. The Copy forms write into a caller buffer, here sized well beyond the short inputs.
TEST(JavaTextTest, PackagesAndPaths) {
  EXPECT_EQ(PathToPackage("a\\b/c"), "a.b.c");
  EXPECT_EQ(PackageToPath("a.b/c"), "a\\b\\c");
  char out[16];
  CopyPathAsPackage(out, "x\\y");
  EXPECT_STREQ(out, "x.y");
  CopyPackageAsPath(out, "x.y");
  EXPECT_STREQ(out, "x\\y");
}

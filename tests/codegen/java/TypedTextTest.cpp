// Typed text where the writers put it (comments, one comment line, string literals): nothing a
// user types ends the comment or literal early or breaks the file, javac takes all of it, and
// what a comment holds reads back as typed. Class headers read back as javac reads them.
#include <cstdio>
#include <filesystem>

#include "JavaTestSupport.h"
#include "codegen/java/JavaText.h"

namespace {

// The texts that have broken comments and literals: comment ends and starts, Unicode escapes
// (javac reads them in comments too), backslashes, line ends of every kind, NUL, letters beyond
// ASCII, stars at the edges, quotes, and what the writer itself writes to make text safe.
const std::vector<std::string>& NastyTexts() {
  static const std::vector<std::string> texts = {
      "*/",
      "/*",
      "\\u",
      "\\u002a/",
      "C:\\users\\ada",
      "\\\\u",
      "\\uuuu0041",
      "a\rb",
      "a\nb",
      "a\r\nb",
      "a\u2028b",
      std::string("a\0b", 3),
      "\u00e9t\u00e9 Stra\u00dfe \u4e2d\u6587",
      "*",
      "ends in *",
      "**/ and */ */",
      "&#47; &#92; &#38;# &",
      "say \"hi\"",
      "back\\",
      "Plan */ B",
      "x\n*/ public class Evil {",
  };
  return texts;
}

std::string Hex(const std::string& bytes) {
  static const char digits[] = "0123456789abcdef";
  std::string out;
  for (unsigned char c : bytes) {
    out += digits[c >> 4];
    out += digits[c & 15];
  }
  return out;
}

std::string RunJava(const std::string& classDir, const std::string& mainClass) {
  std::string command = "java -cp '" + classDir + "' " + mainClass;
  std::string output;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[4096];
    for (std::size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) output.append(buffer, n);
    pclose(pipe);
  }
  return output;
}

}  // namespace

TEST(TypedTextTest, NastyTextsStayInsideTheirCommentsAndLiteralsAndReadBackAsTyped) {
  const std::string dir = std::filesystem::temp_directory_path() / ("typedtext-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir + "/out");
  std::ostringstream java;
  java << "public class Texts {\n";
  for (std::size_t i = 0; i < NastyTexts().size(); ++i) {
    const std::string& text = NastyTexts()[i];
    SCOPED_TRACE("case " + std::to_string(i) + ": " + Hex(text));
    for (TypedTextTarget target : {TypedTextTarget::CommentText, TypedTextTarget::CommentLine}) {
      const std::string safe = SafeTypedText(text, target);
      EXPECT_EQ(safe.find("*/"), std::string::npos) << safe;
      EXPECT_EQ(safe.find("\\u"), std::string::npos) << safe;
      EXPECT_EQ(safe.find('\0'), std::string::npos) << safe;
      if (target == TypedTextTarget::CommentLine) {
        EXPECT_EQ(safe.find_first_of("\r\n"), std::string::npos) << safe;
      }
      EXPECT_EQ(TypedTextFromComment(safe), text);
    }
    // Where the writer puts such text: a comment block, a generated comment line, a line
    // comment, a literal.
    std::ostringstream block;
    WriteCommentBlock(block, text, 2, true);
    java << block.str();
    java << "  /**\n   * Diagram    : " << SafeTypedText(text, TypedTextTarget::CommentLine) << "\n   */\n";
    java << "  // " << SafeTypedText(text, TypedTextTarget::CommentLine) << "\n";
    java << "  static final String s" << i << " = \"" << SafeTypedText(text, TypedTextTarget::StringLiteral)
         << "\";\n";
  }
  java << "  public static void main(String[] args) {\n    String[] all = {";
  for (std::size_t i = 0; i < NastyTexts().size(); ++i) java << (i ? ", " : "") << "s" << i;
  java << "};\n    for (String s : all) {\n"
          "      StringBuilder hex = new StringBuilder();\n"
          "      for (byte b : s.getBytes(java.nio.charset.StandardCharsets.UTF_8)) hex.append(String.format(\"%02x\", "
          "b));\n"
          "      System.out.println(hex);\n    }\n  }\n}\n";
  WriteBytes(dir + "/Texts.java", Crlf(java.str()));
  ASSERT_EQ(Javac({dir + "/Texts.java"}, dir + "/out"), 0) << java.str();
  // Each literal holds the text as typed.
  std::string expected;
  for (const std::string& text : NastyTexts()) expected += Hex(text) + "\n";
  EXPECT_EQ(RunJava(dir + "/out", "Texts"), expected);
  std::filesystem::remove_all(dir);
}

// What the writer's earlier forms left stays readable, and a reference it never writes stays text.
TEST(TypedTextTest, ReadingBackUndoesOnlyWhatTheWriterDid) {
  EXPECT_EQ(TypedTextFromComment("Ends *&#47; here."), "Ends */ here.");
  EXPECT_EQ(TypedTextFromComment("&#38;#47;"), "&#47;");
  EXPECT_EQ(TypedTextFromComment("&#48; &amp; &#"), "&#48; &amp; &#");
}

TEST(TypedTextTest, ADescriptionThatIsCommentTextButBreaksTheFileIsWrittenAsText) {
  EXPECT_TRUE(IsCommentText("// see \\u0041"));
  EXPECT_TRUE(IsCommentText("// C:\\\\users"));  // two backslashes: no escape
  EXPECT_FALSE(IsCommentText("// C:\\users\\ada"));
  EXPECT_FALSE(IsCommentText("/* \\u12 */"));
  EXPECT_TRUE(IsCommentText("/* -[Fields]- */ // a -[b"));
  EXPECT_FALSE(IsCommentText("// -[Fields]-"));
  EXPECT_FALSE(IsCommentText("/* one */\n// see -[Keep_1]- here"));
}

// Headers as the writer writes them and as damaged files hold them: the name and type
// parameters read whole, whatever Java characters they hold; what is no part of a declaration is
// dropped so that the next write repairs the file.
TEST(TypedTextTest, ClassHeadersReadBackAsJavacReadsThem) {
  struct Case {
    const char* header;
    bool ok;
    uint16_t access;
    int32_t kind;
    const char* parameters;
    const char* modifiers;
    std::vector<std::string> extends, implements;
  };
  const Case cases[] = {
      {"public \nclass Gen$D<T extends Number>\n\n{", true, kAccessPublic, kModifierNormal, "T extends Number", "", {}, {}},
      {"class $<T$ extends Comparable<T$>>\n extends Base<T$> implements I$ {", true, kAccessPackage, kModifierNormal,
       "T$ extends Comparable<T$>", "", {"Base<T$>"}, {"I$"}},
      {"public abstract \ninterface Gr\u00f6\u00dfe$<K, V extends java.util.List<K>> extends A, B\n{", true, kAccessPublic,
       kModifierAbstract, "K, V extends java.util.List<K>", "", {"A", "B"}, {}},
      // What a header damaged by the bound read as a clause held, once per regeneration.
      {"public \nclass Gen$D<T extends Number>\n extends Number>\n extends Number>\n{", true, kAccessPublic,
       kModifierNormal, "T extends Number", "", {}, {}},
      // What a class comment that ended early left before the declaration.
      {"/**\n * Class Name : Tool\n * Diagram    : Plan */ B\n * Project    : P\n * Type       : concrete\n * \n"
       " * @author Ada (final)\n */\npublic \nclass Tool\n{",
       true, kAccessPublic, kModifierNormal, "", "", {}, {}},
      {"@SuppressWarnings(\"x\") /* kept */ public final static class A {", true, kAccessPublic, kModifierFinal, "",
       "@SuppressWarnings(\"x\") /* kept */ static", {}, {}},
      {"@Anno(X.class) public abstract non-sealed class A extends B permits C {", true, kAccessPublic,
       kModifierAbstract, "", "@Anno(X.class) non-sealed", {"B"}, {}},
      {"public int x;", false, kAccessPublic, kModifierNormal, "", "", {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.header);
    ClassHeaderText read;
    ASSERT_EQ(ParseClassHeader(c.header, read), c.ok);
    if (!c.ok) continue;
    EXPECT_EQ(read.access, c.access);
    EXPECT_EQ(read.modifierKind, c.kind);
    EXPECT_EQ(read.templateParameters, c.parameters);
    EXPECT_EQ(read.hasTemplateParameters, *c.parameters != '\0');
    EXPECT_EQ(read.source.modifiers, c.modifiers);
    EXPECT_EQ(read.source.extends, c.extends);
    EXPECT_EQ(read.source.implements, c.implements);
  }
}

// Every slot of a managed file that holds typed text, each given text that once broke a file or
// would be read back as something else (a section marker, a comment's end): the file compiles,
// regenerates to the same bytes and keeps the developer's Keep text.
TEST_F(JavaWriterTest, TypedTextInEverySlotOfAManagedFileCompilesAndRegeneratesTheSame) {
  const std::string marker = "// -[KeepWithinClass]-";
  std::vector<std::string> paths;
  for (std::size_t i = 0; i < NastyTexts().size(); ++i) {
    const std::string& text = NastyTexts()[i];
    SCOPED_TRACE("case " + std::to_string(i) + ": " + Hex(text));
    CClass* c = MakeClass("Typed" + std::to_string(i), "typed", text + "\n" + marker + "\n" + text);
    project.copyright = text;
    project.projectOpen = true;
    project.projectName = text;
    project.designer = text;
    project.diagrams[c] = text + " " + marker;
    AddData(c, "int", "count", "0", kAccessPrivate, false, false, (text + "\n" + marker).c_str());
    AddMethod(c, "int", "size", "", false, text.c_str());
    ASSERT_EQ(Generate(c, true), 0);
    paths.push_back(PathOf(c));
    const std::string keep = "// -[KeepBeforeClass]-\r\n";
    std::string written = ReadBytes(paths.back());
    ASSERT_NE(written.find(keep), std::string::npos) << written;
    written.replace(written.find(keep), keep.size(), keep + "// the developer's own\r\n");
    WriteBytes(paths.back(), written);
    ASSERT_EQ(Generate(c, false), 0);
    ASSERT_EQ(Generate(c, false), 0);
    EXPECT_EQ(ReadBytes(paths.back()), written);
  }
  std::filesystem::create_directories(project.dir + "/classes");
  EXPECT_EQ(Javac(paths, project.dir + "/classes"), 0);
}

// Earlier versions wrote a backslash before "u" in a comment as typed, which javac refuses: the
// next regeneration writes the class, its fields and the comments of its methods anew, and
// keeps the bodies.
TEST_F(JavaWriterTest, AFileDamagedByTypedTextIsRepairedAtTheNextRegeneration) {
  const std::string path = "C:\\users\\ada";
  CClass* c = MakeClass("Old", "typed", path);
  AddData(c, "int", "count", "0", kAccessPrivate, false, false, path.c_str());
  AddMethod(c, "int", "size", "", false, path.c_str());
  AddMethod(c, "void", "own", "", false, ("// " + path).c_str());
  ASSERT_EQ(Generate(c, true), 0);
  const std::string repaired = ReadBytes(PathOf(c));
  // The file as earlier versions wrote it, with a body of the developer's.
  std::string damaged = ReplaceOnce(repaired, "/**\r\n * // C:&#92;users\\ada\r\n */\r\n", "// C:\\users\\ada\r\n");
  for (std::size_t at; (at = damaged.find("&#92;")) != std::string::npos;) damaged.replace(at, 5, "\\");
  damaged = ReplaceOnce(damaged, "public void own() {\r\n", "public void own() {\r\n  count++;\r\n");
  WriteBytes(PathOf(c), damaged);
  std::filesystem::create_directories(project.dir + "/classes");
  ASSERT_NE(Javac({PathOf(c)}, project.dir + "/classes"), 0) << damaged;
  ASSERT_EQ(Generate(c, false), 0);
  EXPECT_EQ(ReadBytes(PathOf(c)), ReplaceOnce(repaired, "public void own() {\r\n", "public void own() {\r\n  count++;\r\n"));
  EXPECT_EQ(Javac({PathOf(c)}, project.dir + "/classes"), 0) << ReadBytes(PathOf(c));
}

// A description that is the developer's own line comment goes out as written, unless the
// comment reads as a section marker: then the next regeneration would split the file there.
TEST_F(JavaWriterTest, DescriptionsThatReadAsSectionMarkersStayInsideAComment) {
  CClass* c = MakeClass("Mark", "typed", "// -[KeepWithinClass]-");
  AddData(c, "int", "count", "0", kAccessPrivate, false, false, "// see -[Methods]-");
  AddMethod(c, "int", "size", "", false, "// -[Fields]-");
  ASSERT_EQ(Generate(c, true), 0);
  const std::string fresh = ReadBytes(PathOf(c));
  ASSERT_EQ(Generate(c, false), 0);
  ASSERT_EQ(Generate(c, false), 0);
  EXPECT_EQ(ReadBytes(PathOf(c)), fresh);
  std::filesystem::create_directories(project.dir + "/classes");
  EXPECT_EQ(Javac({PathOf(c)}, project.dir + "/classes"), 0) << ReadBytes(PathOf(c));
}

// The pass-through buffer: copying and dropping text around markers and patterns, byte for byte,
// for any length of text, and token writing.
#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>

#include "LexTestUtil.h"
#include "codegen/source/TokenArray.h"
#include "codegen/source/WordTable.h"

namespace {

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

const char* kSource =
    "class A {\n"
    "  int x;\n"
    "// -[Methods]-\n"
    "void f() {}\n";

}  // namespace

TEST(PassThrough, FlushAndDiscardAroundAFoundMarker) {
  struct Case {
    void (*after)(SourceAccess&);
    std::string expected;
  };
  const Case cases[] = {
      {[](SourceAccess& s) { s.Flush(true); }, kSource},
      // Flush(false) writes the text before the marker's comment (and its blank), Flush(true) the rest.
      {[](SourceAccess& s) {
         s.Flush(false);
         s.Flush(true);
       },
       kSource},
      {[](SourceAccess& s) {
         s.Discard(false);
         s.Flush(true);
       },
       kSource},
      {[](SourceAccess& s) { s.Discard(true); }, "class A {\n  int x;\nvoid f() {}\n"},
  };
  for (const auto& c : cases) {
    std::ostringstream out;
    auto lexer = SourceAccess::FromText(kSource, &out);
    ASSERT_EQ(lexer->SkipToMarker("Methods"), 0);
    EXPECT_EQ(out.str(), "class A {\n  int x;");  // the marker and the line end before it wait
    EXPECT_EQ(lexer->TakePendingText(false), "");
    c.after(*lexer);
    lexer->CopyRest();
    EXPECT_EQ(out.str(), c.expected);
  }
}

TEST(PassThrough, MarkerNotFoundCopiesEverything) {
  std::ostringstream out;
  auto lexer = SourceAccess::FromText(kSource, &out);
  EXPECT_EQ(lexer->SkipToMarker("Fields"), 1);
  EXPECT_EQ(out.str(), kSource);
  std::ostringstream rest;
  auto copier = SourceAccess::FromText(kSource, &rest);
  EXPECT_EQ(copier->SkipToMarker(nullptr), 0);
  EXPECT_EQ(rest.str(), kSource);
}

// The rest of a file after the last marker is copied whole and in one write, however long: a
// write a character made a regeneration of many classes cost a stream call per byte.
TEST(PassThrough, TheRestIsCopiedInOneWrite) {
  // Counts the writes that reach the stream's buffer.
  class CountingBuffer : public std::stringbuf {
  public:
    int writes = 0;

  protected:
    std::streamsize xsputn(const char* s, std::streamsize n) override {
      ++writes;
      return std::stringbuf::xsputn(s, n);
    }
  };
  std::string text;
  for (int i = 0; i < 200; ++i) text += "  int m" + std::to_string(i) + "() { return " + std::to_string(i) + "; }\n";
  for (bool givenBack : {false, true}) {
    SCOPED_TRACE(givenBack);
    CountingBuffer buffer;
    std::ostream out(&buffer);
    auto lexer = SourceAccess::FromText(text, &out);
    if (givenBack) {
      // A character read and given back after a flush is written once.
      lexer->GetChar();
      lexer->Flush(true);
      lexer->UngetChar();
    }
    buffer.writes = 0;
    lexer->CopyRest();
    EXPECT_EQ(buffer.str(), text);
    EXPECT_LE(buffer.writes, 1);
  }
}

TEST(PassThrough, SkipToTokensFindsAPrototypeAndLeavesItPending) {
  auto pattern = TokenizeText("public void foo");
  {
    std::ostringstream out;
    auto lexer = SourceAccess::FromText("public public void foo", &out);
    EXPECT_EQ(lexer->SkipToTokens(*pattern), 1);  // the mismatching token is not a new start
    EXPECT_EQ(out.str(), "public public void foo");
  }
  std::ostringstream out;
  auto lexer = SourceAccess::FromText("int a; /* doc */ public void foo() {}", &out);
  ASSERT_EQ(lexer->SkipToTokens(*pattern), 0);
  EXPECT_EQ(out.str(), "int a;");
  EXPECT_EQ(lexer->TakePendingText(true), " /* doc */ public void foo");
  lexer->CopyRest();
  EXPECT_EQ(out.str(), "int a;() {}");
}

TEST(PassThrough, SkipToNextMarkerStopsBeforeTheMarkerBlanks) {
  std::ostringstream out;
  auto lexer = SourceAccess::FromText("// -[Keep]-\n  kept { code }\n\n// -[Class]-\nrest", &out);
  ASSERT_EQ(lexer->SkipToMarker("Keep"), 0);
  lexer->Flush(true);
  std::ostringstream section;
  lexer->SetOutput(&section);
  lexer->SkipToNextMarker();
  lexer->SetOutput(&out);
  EXPECT_EQ(section.str(), "\n  kept { code }");
  std::unique_ptr<Token> marker = lexer->NextToken();
  EXPECT_EQ(Describe(marker.get()), "M:Class");
  lexer->Flush(true);
  lexer->CopyRest();
  EXPECT_EQ(out.str(), "// -[Keep]-\n\n// -[Class]-\nrest");
}

TEST(PassThrough, OutputSwitchedOffDropsText) {
  std::ostringstream out;
  auto lexer = SourceAccess::FromText("// -[A]-\nold generated text\n// -[B]-\nkeep me\n", &out);
  ASSERT_EQ(lexer->SkipToMarker("A"), 0);
  lexer->Flush(true);
  std::ostream* previous = lexer->SetOutput(nullptr);
  EXPECT_EQ(previous, &out);
  ASSERT_EQ(lexer->SkipToMarker("B"), 0);
  lexer->SetOutput(previous);
  out << "\nnew text";
  lexer->Flush(true);
  lexer->CopyRest();
  EXPECT_EQ(out.str(), "// -[A]-\nnew text\n// -[B]-\nkeep me\n");
}

TEST(PassThrough, EmptyInputAndNoInput) {
  std::ostringstream out;
  auto lexer = SourceAccess::FromText("", &out);
  EXPECT_EQ(lexer->NextToken(), nullptr);
  lexer->CopyRest();
  EXPECT_EQ(out.str(), "");
  EXPECT_FALSE(lexer->NoInput());

  ReportRecorder recorder;
  SourceAccess none(nullptr, &out);
  EXPECT_TRUE(none.NoInput());
  EXPECT_EQ(none.NextToken(), nullptr);
  EXPECT_EQ(none.NextToken(), nullptr);
  ASSERT_EQ(recorder.reports.size(), 1u);
  EXPECT_EQ(recorder.reports[0], (std::pair<int, std::string>{5, "No input file"}));
}

TEST(PassThrough, WriteTokenSpacing) {
  const std::pair<const char*, const char*> cases[] = {
      {"foo ( int a , int b )", "foo(int a, int b)"},
      {"m(a,b)[i]", "m(a, b)[i]"},
      {"(a)", "( a)"},  // the first token written clears the no-blank flag, whatever it is
      {"x = 'c' + \"s\" ;", "x = 'c' + \"s\" ;"},
  };
  for (auto [text, expected] : cases) {
    auto tokens = TokenizeText(text);
    SourceAccess writer(nullptr, nullptr);
    std::ostringstream out;
    for (int i = 0; i < tokens->Count(); ++i) writer.WriteToken(out, tokens->Get(i));
    EXPECT_EQ(out.str(), expected) << text;
  }
}

// A character given back after the text up to it was written must not be written twice.
TEST(PassThrough, CharacterGivenBackAfterAFlushIsWrittenOnce) {
  std::ostringstream out;
  auto lexer = SourceAccess::FromText("ab", &out);
  EXPECT_EQ(lexer->GetChar(), 'a');
  lexer->Flush(true);
  lexer->UngetChar();
  EXPECT_EQ(lexer->GetChar(), 'a');
  lexer->CopyRest();
  EXPECT_EQ(out.str(), "ab");
}

TEST(PassThrough, CallsTheLineCallbackPerLine) {
  std::vector<int> lines;
  auto lexer = SourceAccess::FromText("a\nb\n\nc", nullptr, [&](int line) { lines.push_back(line); });
  while (lexer->NextToken()) continue;
  EXPECT_EQ(lines, (std::vector<int>{1, 2, 3, 4, 5}));
  int line = 0;
  const char* text = nullptr;
  lexer->GetPosition(line, text);
  EXPECT_EQ(line, 5);
  EXPECT_STREQ(text, "c");
}

// A method body or Keep section of any length passes through whole, however the caller flushes.
TEST(PassThrough, HugeBodiesAndLinesSurvive) {
  std::string body;
  while (body.size() < (1u << 20)) body += "        total += compute(i, \"text { }\") * 3; // }\n";
  std::string longLine =
      "    String s = \"" + std::string(100000, 'q') + "\"; int " + std::string(9000, 'v') + " = 1;\n";
  std::string source = "class A {\n// -[KeepWithinClass]-\n" + longLine + "// -[Methods]-\nvoid f() {\n" + body +
                       longLine + "}\n// -[End]-\n";

  // Copy: every section found and flushed.
  {
    std::ostringstream out;
    auto lexer = SourceAccess::FromText(source, &out);
    for (const char* name : {"KeepWithinClass", "Methods", "End"}) {
      ASSERT_EQ(lexer->SkipToMarker(name), 0) << name;
      lexer->Flush(true);
    }
    lexer->CopyRest();
    EXPECT_TRUE(out.str() == source);
  }
  // The pattern sits a megabyte into the text: nothing before it is lost or overwritten.
  {
    std::ostringstream out;
    auto lexer = SourceAccess::FromText(source, &out);
    ASSERT_EQ(lexer->SkipToMarker("End"), 0);
    lexer->Flush(true);
    EXPECT_TRUE(out.str() + "\n" == source);
  }
  // Import style: Flush(false) after each token keeps the look-ahead token pending.
  {
    std::ostringstream out;
    auto lexer = SourceAccess::FromText(source, &out);
    int identifiers = 0;
    size_t mostPending = 0;
    while (std::unique_ptr<Token> token = lexer->NextToken()) {
      if (auto* id = dynamic_cast<Identifier*>(token.get()); id && id->Text().size() == 9000) ++identifiers;
      lexer->Flush(false);
      mostPending = std::max(mostPending, lexer->PendingSize());
    }
    EXPECT_LT(mostPending, 200000u);
    lexer->Flush(true);
    EXPECT_TRUE(out.str() == source);
    EXPECT_EQ(identifiers, 2);  // a long line is never split inside a token
  }
  // Nothing flushed until the end: all of it waits in the buffer, then comes out whole.
  {
    std::ostringstream out;
    auto lexer = SourceAccess::FromText(source, &out);
    while (lexer->NextToken()) continue;
    EXPECT_EQ(lexer->PendingSize(), source.size());
    EXPECT_TRUE(lexer->TakePendingText(true) == source);
  }
}

class JavaFixture : public ::testing::Test {
protected:
  std::string path = std::string(TESSARY_TEST_DATA) + "/java/Invoice.java";
  std::string source = ReadFile(path);
};

TEST_F(JavaFixture, CopiedThroughTheTokenizerUnchanged) {
  ASSERT_GT(source.size(), 1000u);
  // Token by token, each flushed.
  {
    std::ostringstream out;
    std::string error;
    auto lexer = SourceAccess::FromFile(path, &out, {}, &error);
    ASSERT_TRUE(lexer) << error;
    int markers = 0;
    int unknown = 0;
    while (std::unique_ptr<Token> token = lexer->NextToken()) {
      auto* text = dynamic_cast<LiteralString*>(token.get());
      if (text && text->IsMarker()) ++markers;
      if (text && !text->IsMarker() && text->Text() == "Unknown") ++unknown;
      lexer->Flush(true);
    }
    lexer->CopyRest();
    EXPECT_EQ(markers, 7);
    EXPECT_EQ(unknown, 1);  // the "@" of @Override
    EXPECT_EQ(out.str(), source);
  }
  // Section by section, as the class writer walks it.
  {
    std::ostringstream out;
    auto lexer = SourceAccess::FromText(source, &out);
    for (const char* name :
         {"KeepHeading", "Copyright", "KeepBeforeClass", "Class", "KeepWithinClass", "Fields", "Methods"}) {
      ASSERT_EQ(lexer->SkipToMarker(name), 0) << name;
      lexer->Flush(true);
    }
    lexer->CopyRest();
    EXPECT_EQ(out.str(), source);
  }
}

TEST_F(JavaFixture, FindsAMethodPrototypeAndItsBodyBraces) {
  std::ostringstream out;
  auto lexer = SourceAccess::FromText(source, &out);
  ASSERT_EQ(lexer->SkipToMarker("Methods"), 0);
  lexer->Flush(true);
  auto prototype = TokenizeText("public BigDecimal total ( )");
  ASSERT_EQ(lexer->SkipToTokens(*prototype), 0);
  lexer->Discard(true);
  // Count braces to the end of the body: braces in comments and strings do not count.
  int depth = 0;
  std::ostringstream body;
  lexer->SetOutput(&body);
  while (std::unique_ptr<Token> token = lexer->NextToken()) {
    int index = token->GetType() == Reserved::kType ? static_cast<Reserved*>(token.get())->GetIndex() : -1;
    lexer->Flush(true);
    if (index == kWordLeftBrace) ++depth;
    if (index == kWordRightBrace && --depth == 0) break;
  }
  lexer->SetOutput(&out);
  EXPECT_EQ(body.str().substr(0, 15), "\n    {\n        ");
  EXPECT_NE(body.str().find("spanning lines */\n        return sum;\n    }"), std::string::npos);
  EXPECT_EQ(body.str().back(), '}');
}

TEST(SourceFile, ReadsInTextModeAndTellsMissingFromUnreadable) {
  auto dir = std::filesystem::temp_directory_path() / ("tessary_source_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  std::string crlf = (dir / "Crlf.java").string();
  std::ofstream(crlf, std::ios::binary) << "class A {\r\n  // -[Methods]-\r\n}\r\nlone\rcr\r\n";
  std::ostringstream out;
  auto lexer = SourceAccess::FromFile(crlf, &out);
  ASSERT_TRUE(lexer);
  EXPECT_FALSE(lexer->NoInput());
  lexer->CopyRest();
  EXPECT_EQ(out.str(), "class A {\n  // -[Methods]-\n}\nlone\rcr\n");

  auto missing = SourceAccess::FromFile((dir / "Missing.java").string(), &out);
  ASSERT_TRUE(missing);
  EXPECT_TRUE(missing->NoInput());

  std::string error;
  EXPECT_EQ(SourceAccess::FromFile(dir.string(), &out, {}, &error), nullptr);  // a directory is not readable
  EXPECT_FALSE(error.empty());
  std::filesystem::remove_all(dir);
}

TEST(PassThrough, CopyRestKeepsTextAfterTheLastToken) {
  std::ostringstream out;
  auto lexer = SourceAccess::FromText("a b\n  // trailing note\n", &out);
  while (lexer->NextToken()) lexer->Flush(true);
  lexer->CopyRest();
  EXPECT_EQ(out.str(), "a b\n  // trailing note\n");
}

// Whatever the bytes (NUL, CR, 255, stray quotes, unterminated literals), a copy is exact.
TEST(PassThrough, AnyBytesCopyExactly) {
  const char alphabet[] = {'a',  '1', '0', 'x', '.', 'e', '-', '/', '*',  '"',    '\'',   '\\', '\n',
                           '\r', ' ', '#', '[', ']', '(', '{', '}', '\0', '\xff', '\x80', '_',  'L'};
  uint32_t seed = 12345;
  for (int round = 0; round < 200; ++round) {
    std::string text;
    for (int i = 0; i < 300; ++i) {
      seed = seed * 1103515245u + 12345u;
      text.push_back(alphabet[(seed >> 16) % sizeof alphabet]);
    }
    for (bool preprocessor : {false, true}) {
      std::ostringstream out;
      auto lexer = SourceAccess::FromText(text, &out);
      if (preprocessor) lexer->SetPreprocessorMode(true, 0);
      while (lexer->NextToken()) lexer->Flush(true);
      lexer->CopyRest();
      // Preprocessor conditionals drop text by design; there only the reading is exercised.
      if (!preprocessor) {
        ASSERT_TRUE(out.str() == text) << round;
      }
    }
  }
}

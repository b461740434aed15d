// The lexer's tokens: the word table and its reading quirks, markers, literals, preprocessor lines.
#include <gtest/gtest.h>

#include "LexTestUtil.h"
#include "codegen/source/TokenArray.h"
#include "codegen/source/WordTable.h"

using Tokens = std::vector<std::string>;

TEST(WordTable, HoldsTheFixedIndices) {
  ASSERT_EQ(kWordCount, 112);
  const std::pair<int, const char*> fixed[] = {
      {0, "#include"}, {8, "#pragma"}, {9, "..."},     {11, "->*"},     {14, ";"},        {23, "{"},
      {24, "}"},       {37, ">>>"},    {57, "="},      {60, "\\"},      {61, "abstract"}, {74, "double"},
      {79, "finally"}, {88, "int"},    {96, "public"}, {105, "throws"}, {106, "throw"},   {111, "while"}};
  for (auto [index, word] : fixed) EXPECT_STREQ(WordSpelling(index), word) << index;
  for (int i = 0; i < kWordCount; ++i) EXPECT_EQ(FindWord(WordSpelling(i)), i) << WordSpelling(i);
  EXPECT_STREQ(WordSpelling(112), "");
  EXPECT_EQ(FindWord("volatile"), -1);
}

TEST(WordTable, EveryWordReadsAsItsReservedToken) {
  for (int i = 0; i < kWordCount; ++i) {
    std::string word = WordSpelling(i);
    // "do" and "final" come first and are followed by a letter: the grammar relies on this.
    if (word == "double" || word == "finally") {
      EXPECT_EQ(Lex(word + " "), Tokens{"I:" + word});
      continue;
    }
    if (i == kWordHashInclude) {  // reads on to the end of the file name
      EXPECT_EQ(Lex(word + " <a.h> x"), (Tokens{"R0", "I:x"}));
      continue;
    }
    EXPECT_EQ(Lex(word + " x"), (Tokens{"R" + std::to_string(i), "I:x"})) << word;
  }
}

// A word run is read as the search of the whole table in order reads it: the first word that
// the text starts with wins, and a keyword followed by a letter, digit or "_" is an identifier.
TEST(WordTable, KeywordRunsReadAsTheTableSearchInOrderReadsThem) {
  auto expected = [](const std::string& run) {
    for (int i = kFirstKeywordWord; i < kWordCount; ++i) {
      std::string word = WordSpelling(i);
      if (run.compare(0, word.size(), word) != 0) continue;
      return word.size() == run.size() ? "R" + std::to_string(i) : "I:" + run;
    }
    return "I:" + run;
  };
  std::vector<std::string> runs = {"i",   "in",  "inte", "interfaces", "instanceofx", "throw", "throwsx", "doubles",
                                   "dox", "do_", "do1",  "ifé",        "Int",         "nullx", "thisx",   "tryy"};
  for (int i = kFirstKeywordWord; i < kWordCount; ++i) {
    std::string word = WordSpelling(i);
    runs.push_back(word);
    runs.push_back(word.substr(0, word.size() - 1));
    for (const char* tail : {"s", "1", "_", "x"}) runs.push_back(word + tail);
  }
  for (const std::string& run : runs) {
    if (run.empty()) continue;
    // At the end of the text too, where no character follows the run.
    EXPECT_EQ(Lex(run + "(x)"), (Tokens{expected(run), "R21", "I:x", "R22"})) << run;
    EXPECT_EQ(Lex("x " + run), (Tokens{"I:x", expected(run)})) << run;
  }
}

TEST(Tokenizer, ReadsTheTableQuirksAndOperators) {
  const std::pair<const char*, Tokens> cases[] = {
      {"int intValue double finally", {"R88", "I:intValue", "I:double", "I:finally"}},
      {"a->*b", {"I:a", "R11", "I:b"}},
      {"x>>>=2", {"I:x", "R37", "R57", "N:2:2"}},
      {"throw throws throwsX", {"R106", "R105", "I:throwsX"}},
      {"a/b/=c//d\ne/*f*/g", {"I:a", "R43", "I:b", "R30", "I:c", "I:e", "I:g"}},
      {"$x @y", {"S:Unknown", "I:x", "S:Unknown", "I:y"}},
      {"größe = 1;", {"I:größe", "R57", "N:1:1", "R14"}},
      {"a /", {"I:a", "R43"}},
      {"", {}},
      {"  \t\n\r\n", {}},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(Lex(text), expected) << text;
}

TEST(Tokenizer, FindsSectionMarkersOnlyInLineComments) {
  auto ignore = [](SourceAccess& s) { s.SetIgnoreMarkers(true); };
  EXPECT_EQ(Lex("// -[Methods]-\n"), Tokens{"M:Methods"});
  EXPECT_EQ(Lex("// -[Methods]-\n", ignore), Tokens{});
  EXPECT_EQ(Lex("/* // -[Methods]- */"), Tokens{});
  EXPECT_EQ(Lex("// -[Methods] -\nx"), Tokens{"I:x"});
  EXPECT_EQ(Lex("// -[Methods]\nx"), Tokens{"I:x"});      // a line end ends the name and the comment
  EXPECT_EQ(Lex("// -[Meth ods]- x\ny"), Tokens{"I:y"});  // a blank ends the name, the comment goes on
  EXPECT_EQ(Lex("// note --[Keep_2]-"), Tokens{"M:Keep_2"});
  // Each call starts in code state, so text after a marker on its line is read as tokens.
  EXPECT_EQ(Lex("// -[Methods]- int x\n"), (Tokens{"M:Methods", "R88", "I:x"}));
}

TEST(Tokenizer, ReadsNumericLiterals) {
  const std::pair<const char*, Tokens> cases[] = {
      {"0x1F", {"N:31:0x1F"}},
      {"0X1f", {"N:31:0X1f"}},
      {"017", {"N:15:017"}},
      {"123", {"N:123:123"}},
      {"0", {"N:0:0"}},
      {"1.5f", {"F:1.5f"}},
      {"10L", {"N:10:10L"}},
      {"0xFFFFFFFF", {"N:-1:0xFFFFFFFF"}},
      {"1.5e-3;", {"F:1.5e-3", "R14"}},
      {"08", {"N:0:08"}},  // a digit outside the base ends the number and stays in its text
      {"12abc", {"N:12:12", "I:abc"}},
      {"x=3)", {"I:x", "R57", "N:3:3", "R22"}},
      // Java 7 and later: binary, digit separators, hexadecimal reals; each one token.
      {"0b1010;", {"N:10:0b1010", "R14"}},
      {"0B1111_0000", {"N:240:0B1111_0000"}},
      {"1_000_000L", {"N:1000000:1_000_000L"}},
      {"0xFFFF_FFFFL)", {"N:-1:0xFFFF_FFFFL", "R22"}},
      {"0x1.fffffeP+127f;", {"F:0x1.fffffeP+127f", "R14"}},
      {"0x1.0p-3", {"F:0x1.0p-3"}},
      {"2E-3d", {"F:2E-3d"}},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(Lex(text), expected) << text;

  auto lexer = SourceAccess::FromText("2.5 1.5e-1d", nullptr);
  std::unique_ptr<Token> a = lexer->NextToken();
  std::unique_ptr<Token> b = lexer->NextToken();
  EXPECT_DOUBLE_EQ(dynamic_cast<LiteralReal&>(*a).GetValue(), 2.5);
  EXPECT_DOUBLE_EQ(dynamic_cast<LiteralReal&>(*b).GetValue(), 0.15);
  EXPECT_FALSE(a->Matches(b.get()));
}

TEST(Tokenizer, ReadsCharacterAndStringLiterals) {
  const std::pair<const char*, Tokens> cases[] = {
      {"'a'", {"C:97:a"}},
      {"'\\n'", {"C:10:\\n"}},
      {"'\\u0041'", {"C:49:\\u0041"}},  // each character replaces the value; the last one wins
      {"'\\''", {"C:39:\\'"}},
      {"'abcdefghij' y", {"C:103:abcdefg", "I:ij"}},  // 7 kept, the 8th dropped
      {"\"a\\\"b\" c", {"S:a\\\"b", "I:c"}},
      {"\"ab\" \\ \"cd\"", {"S:ab\"\\ \"cd"}},
      {"\"\"", {"S:"}},
      {"\"// not a comment\"x", {"S:// not a comment", "I:x"}},
      // A text block is one token, whatever quotes it holds; its source form is the block.
      {"\"\"\"\n  one \" two \"\" \\\"\"\"\n  \"\"\"; x", {"S:\"\"\n  one \" two \"\" \\\"\"\"\n  \"\"", "R14", "I:x"}},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(Lex(text), expected) << text;

  ReportRecorder recorder;
  EXPECT_EQ(Lex("x \"never closed"), Tokens{"I:x"});
  EXPECT_EQ(Lex("'ab"), Tokens{});
  EXPECT_EQ(Lex("'\\q'"), Tokens{"C:113:\\q"});
  ASSERT_EQ(recorder.reports.size(), 2u);
  EXPECT_EQ(recorder.reports[0], (std::pair<int, std::string>{0, "non terminated string"}));
  EXPECT_EQ(recorder.reports[1], (std::pair<int, std::string>{5, "Unknown character constant data ('\\q')"}));
}

TEST(Tokenizer, TokensDumpTheirSourceForm) {
  auto tokens = TokenizeText("name 'x' \"s\" 0x1F throws // -[Fields]-\n\"\"\"\n a \"\n\"\"\"");
  std::ostringstream out;
  for (int i = 0; i < tokens->Count(); ++i) {
    tokens->Get(i)->Dump(out);
    out << '|';
  }
  EXPECT_EQ(out.str(), "name|'x'|\"s\"|0x1F|throws|\"Fields\"|\"\"\"\n a \"\n\"\"\"|");
}

TEST(Tokenizer, HandlesPreprocessorLines) {
  auto on = [](SourceAccess& s) { s.SetPreprocessorMode(true, -1); };
  EXPECT_EQ(Lex("#include <a.h>\nint"), (Tokens{"R0", "R88"}));
  EXPECT_EQ(Lex("#include \"a.h\" x"), (Tokens{"R0", "I:x"}));
  EXPECT_EQ(Lex("#define A(x) \\\n  (x)\nint", on), (Tokens{"R1", "R88"}));
  EXPECT_EQ(Lex("#pragma once\nint", on), (Tokens{"R8", "R88"}));
  // An outermost conditional yields its content; a nested one is skipped and gives no tokens.
  EXPECT_EQ(Lex("#ifdef X\nint a;\n#endif\nint b;", on), (Tokens{"R88", "I:a", "R14", "R88", "I:b", "R14"}));
  EXPECT_EQ(Lex("#ifdef X\n#ifdef Y\nfoo\n#endif\nbar\n#endif\nbaz", on), (Tokens{"I:bar", "I:baz"}));
}

TEST(TokenArray, OwnsItsTokensAndEndsWithNull) {
  TokenArray tokens;
  EXPECT_EQ(tokens.Add(nullptr), nullptr);
  EXPECT_EQ(tokens.Count(), 0);
  ASSERT_NE(tokens.At(0), nullptr);
  EXPECT_EQ(*tokens.At(0), nullptr);
  // Far more tokens than a prototype usually has: none is dropped.
  for (int i = 0; i < 250; ++i) tokens.Add(std::make_unique<LiteralInteger>(i, std::to_string(i)));
  EXPECT_EQ(tokens.Count(), 250);
  EXPECT_EQ(Describe(tokens.Get(249)), "N:249:249");
  EXPECT_EQ(*tokens.At(250), nullptr);
  EXPECT_EQ(tokens.At(251), nullptr);
  EXPECT_EQ(tokens.Get(250), nullptr);
  tokens.Clear();
  EXPECT_EQ(tokens.Count(), 0);
  EXPECT_EQ(*tokens.At(0), nullptr);
}

TEST(Token, MatchesByKindAndValue) {
  auto a = TokenizeText("foo 'A' 65 \"s\" int // -[s]-\n");
  auto b = TokenizeText("foo 65 'A' \"s\" int \"s\" Foo");
  ASSERT_EQ(a->Count(), 6);
  ASSERT_EQ(b->Count(), 7);
  EXPECT_TRUE(a->Get(0)->Matches(b->Get(0)));
  EXPECT_FALSE(a->Get(0)->Matches(b->Get(6)));  // case-sensitive
  EXPECT_TRUE(a->Get(1)->Matches(b->Get(1)));   // 'A' and 65 have one value
  EXPECT_TRUE(a->Get(3)->Matches(b->Get(3)));
  EXPECT_FALSE(a->Get(5)->Matches(b->Get(5)));  // a marker is not the string of its name
  EXPECT_TRUE(a->Get(4)->Matches(b->Get(4)));
  EXPECT_FALSE(a->Get(4)->Matches(b->Get(0)));
  EXPECT_EQ(a->Get(4)->GetType(), 272);
  EXPECT_EQ(a->Get(0)->GetType(), 15001);
  EXPECT_EQ(a->Get(1)->GetType(), 15003);
  EXPECT_EQ(a->Get(3)->GetType(), 15006);
}

namespace {
struct Counter : Beaver {
  int Visit(Token*) override { return ++visits; }
  int visits = 0;
};
}  // namespace

TEST(Token, AcceptVisitsAndMarksReduced) {
  Identifier id("x");
  Counter counter;
  id.Accept(counter);
  EXPECT_EQ(counter.visits, 1);
  EXPECT_FALSE(id.IsReduced());
  id.MarkReduced();
  EXPECT_TRUE(id.IsReduced());
}

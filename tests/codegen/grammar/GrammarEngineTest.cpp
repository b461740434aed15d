// The matching engine on small hand-built grammars: optional elements, left recursion, the
// any-token production, actions that run once, the try guard, and a stack that grows.
#include <gtest/gtest.h>
#include <optional>

#include "GrammarTestUtil.h"
#include "codegen/grammar/GrammarIds.h"
#include "codegen/grammar/GrammarSource.h"

using namespace grammar_ids;

namespace {

// A grammar compiled from the description language into a recording table.
std::unique_ptr<RecordingGrammarTable> Grammar(const char* source) {
  CompiledGrammar compiled = CompileGrammar(source);
  EXPECT_EQ(compiled.error, "");
  auto table = std::make_unique<RecordingGrammarTable>();
  EXPECT_TRUE(table->Install(compiled.specs));
  return table;
}

// The matcher over a text, with the table current, for matching one production directly.
struct EngineRun {
  EngineRun(GrammarTable& table, const std::string& text) {
    lexer = SourceAccess::FromText(text, nullptr);
    current.emplace(&table);
    SetBraceDepth(0);
    session.emplace(lexer.get());
    table.Reset();
  }
  ~EngineRun() {
    session.reset();
    current.reset();
    SetBraceDepth(0);
  }
  TokenStack& Stack() { return *CurrentTokenStack(); }
  std::unique_ptr<SourceAccess> lexer;
  std::optional<CurrentGrammarScope> current;
  std::optional<ParseSession> session;
};

TEST(GrammarEngine, SequenceOfMissingOptionalElementsReducesWithoutConsuming) {
  auto table = Grammar("S 12001 = seq \"+\"? IDENT? ;");
  EngineRun run(*table, "; x");
  auto* s = dynamic_cast<TokenSequence*>(table->FindSpec(12001)->Match(0));
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->GetCount(), 2);
  EXPECT_EQ(s->GetChild(0), nullptr);
  EXPECT_EQ(s->GetChild(1), nullptr);
  EXPECT_EQ(table->Count(12001), 1);
  // Nothing consumed: the ";" is still the token at 0 and the sequence is not on the stack.
  EXPECT_EQ(run.Stack().GetTop(), 0);
  EXPECT_EQ(run.Stack().LookAt(0)->GetType(), 272);
  delete s;
}

TEST(GrammarEngine, EmptySequenceInsideAnotherTakesNoPosition) {
  auto table = Grammar(
      "Top 12001 = seq Empty \";\" IDENT ;\n"
      "Empty = seq \"+\"? \"-\"? ;");
  ParseRun run(*table, "; x");
  ASSERT_NE(run.tree, nullptr);
  auto* top = dynamic_cast<TokenSequence*>(run.tree.get());
  ASSERT_NE(top, nullptr);
  ASSERT_NE(dynamic_cast<TokenSequence*>(top->GetChild(0)), nullptr);
  EXPECT_EQ(dynamic_cast<TokenSequence*>(top->GetChild(0))->GetChild(0), nullptr);
  EXPECT_EQ(LeafText(top), "; x");
}

TEST(GrammarEngine, LeftRecursiveChoiceReducesAgainAtTheSamePosition) {
  auto table = Grammar(
      "Expr 12001 = choice Sum | IDENT ;\n"
      "Sum = seq Expr \"+\" IDENT ;");
  auto* expr = dynamic_cast<TokenChoiceSpec*>(table->FindSpec(12001));
  ASSERT_TRUE(expr->IsLeftRecursive());
  ParseRun run(*table, "a + b + c");
  ASSERT_NE(run.tree, nullptr);
  // ((a) + b) + c: three choices reduced at position 0, each wrapping the one before.
  EXPECT_EQ(table->Count(12001), 3);
  auto* outer = dynamic_cast<TokenChoice*>(run.tree.get());
  ASSERT_NE(outer, nullptr);
  auto* sum = dynamic_cast<TokenSequence*>(outer->GetChild());
  ASSERT_NE(sum, nullptr);
  EXPECT_EQ(LeafText(sum->GetChild(0)), "a + b");
  EXPECT_EQ(LeafText(sum->GetChild(2)), "c");
}

TEST(GrammarEngine, PlainChoiceReducesOnce) {
  auto table = Grammar(
      "Top 12001 = repeat Item ;\n"
      "Item 12100 = choice IDENT | \"+\" ;");
  auto* item = dynamic_cast<TokenChoiceSpec*>(table->FindSpec(12100));
  EXPECT_FALSE(item->IsLeftRecursive());
  ParseRun run(*table, "a + b");
  ASSERT_NE(run.tree, nullptr);
  EXPECT_EQ(table->Count(12100), 3);
  for (int i = 0; i < 3; ++i) {
    auto* choice = dynamic_cast<TokenChoice*>(dynamic_cast<RepeatTokens*>(run.tree.get())->GetChild(i));
    ASSERT_NE(choice, nullptr);
    EXPECT_EQ(dynamic_cast<CompositeToken*>(choice->GetChild()), nullptr) << "not wrapped twice";
  }
}

struct AnyCase {
  const char* word;
  bool atDepthZero;
  bool atDepthOne;
};

class AnyToken : public ::testing::TestWithParam<AnyCase> {};

TEST_P(AnyToken, RefusesBracesAndSemicolonAlwaysAndSeparatorsAtDepthZero) {
  auto table = Grammar("Top 12001 = seq ANY ;");
  for (uint16_t depth : {0, 1}) {
    EngineRun run(*table, GetParam().word);
    SetBraceDepth(depth);
    Token* t = table->FindSpec(12001)->Match(0);
    EXPECT_EQ(t != nullptr, depth == 0 ? GetParam().atDepthZero : GetParam().atDepthOne)
        << GetParam().word << " at depth " << depth;
  }
}

INSTANTIATE_TEST_SUITE_P(Words, AnyToken,
                         ::testing::Values(AnyCase{";", false, false}, AnyCase{"{", false, false},
                                           AnyCase{"}", false, false}, AnyCase{",", false, true},
                                           AnyCase{"(", false, true}, AnyCase{")", false, true},
                                           AnyCase{"[", true, true}, AnyCase{"x", true, true},
                                           AnyCase{"\"s\"", true, true}, AnyCase{"42", true, true},
                                           AnyCase{"class", true, true}));

TEST(GrammarEngine, AnyTokenRefusesClassAndInterfaceDeclarations) {
  auto table = Grammar(
      "Top 12001 = choice Decl ;\n"
      "Decl 12008 = seq \"class\" IDENT ;\n"
      "Other 12018 = seq \"interface\" IDENT ;\n"
      "Plain 12100 = seq \"goto\" ;\n"
      "Any 12101 = seq ANY ;");
  for (int production : {12008, 12018}) {
    EngineRun run(*table, production == 12008 ? "class A" : "interface A");
    ASSERT_NE(table->FindSpec(production)->Match(0), nullptr);
    EXPECT_EQ(table->FindSpec(12101)->Match(0), nullptr);
  }
  // Any other composite token is taken whole.
  auto other = Grammar(
      "Top 12001 = seq Word ANY ;\n"
      "Word 12100 = seq IDENT IDENT ;");
  EngineRun run(*other, "a b");
  ASSERT_NE(other->FindSpec(12100)->Match(0), nullptr);
  auto* any = new TokenSpec(kAnyToken, 0, false, false);
  EXPECT_EQ(any->Match(0)->GetType(), 12100);
  delete any;
}

TEST(GrammarEngine, ReducedTokenDoesNotRunItsActionAgain) {
  auto table = Grammar(
      "Top 12001 = choice First | Second ;\n"
      "First = seq Name \"!\" ;\n"
      "Second = seq Name \"?\" ;\n"
      "Name 12100 = seq IDENT ;");
  ParseRun run(*table, "a ?");
  ASSERT_NE(run.tree, nullptr);
  // Name was reduced by the first alternative and taken again by the second.
  EXPECT_EQ(table->Count(12100), 1);
  EXPECT_EQ(table->Count(Identifier::kType), 1);
  EXPECT_EQ(LeafText(run.tree.get()), "a ?");
}

TEST(GrammarEngine, ActionIsToldHowManyTokensWereReadBeyond) {
  auto table = Grammar(
      "Top 12001 = seq Head Tail ;\n"
      "Head 12100 = seq IDENT \"+\"? ;\n"
      "Tail 12101 = seq IDENT IDENT ;");
  ParseRun run(*table, "a b c");
  ASSERT_NE(run.tree, nullptr);
  for (const auto& a : table->actions) {
    if (a.type == 12100) {
      EXPECT_EQ(a.rest, 1);  // "b" was read to try the optional "+"
    }
    if (a.type == 12101 || a.type == 12001) {
      EXPECT_EQ(a.rest, 0);
    }
  }
}

TEST(GrammarEngine, ProductionThatFailedAtOnePlaceIsTriedAtAnother) {
  // The first alternative tries Name at "(" and fails without reducing anything; the second
  // must still be able to take Name at position 0 in the same epoch.
  auto table = Grammar(
      "Member 12001 = choice Method | Ctor ;\n"
      "Method = seq Type Name \"(\" ;\n"
      "Ctor = seq Name \"(\" ;\n"
      "Name 12020 = choice IDENT | Type ;\n"
      "Type 12100 = seq IDENT ;");
  ParseRun run(*table, "Foo (");
  ASSERT_NE(run.tree, nullptr);
  EXPECT_EQ(LeafText(FindType(run.tree.get(), 12020)), "Foo");
}

TEST(GrammarEngine, LeftRecursionThroughASequenceIsRefusedNotLooped) {
  auto table = Grammar("List 12001 = seq List \",\" IDENT ;");
  ParseRun run(*table, "a , b");
  EXPECT_EQ(run.tree, nullptr);
}

TEST(GrammarEngine, StackGrowsForLongInput) {
  ReportCollector reports;
  auto table = Grammar("Top 12001 = repeat ANY ;");
  std::string text;
  const int n = 20000;
  for (int i = 0; i < n; ++i) text += "x" + std::to_string(i) + "\n";
  ParseRun run(*table, text);
  ASSERT_NE(run.tree, nullptr);
  auto* repeat = dynamic_cast<RepeatTokens*>(run.tree.get());
  ASSERT_NE(repeat, nullptr);
  ASSERT_EQ(repeat->GetCount(), n);
  EXPECT_EQ(LeafText(repeat->GetChild(n - 1)), "x19999");
  EXPECT_TRUE(reports.reports.empty());
}

TEST(GrammarEngine, DeepNestingFailsToParseInsteadOfCrashing) {
  auto table = Grammar(
      "Top 12001 = seq Block ;\n"
      "Block = seq \"{\" Items? \"}\" ;\n"
      "Items = repeat Item ;\n"
      "Item = choice Block | IDENT ;");
  {
    ParseRun run(*table, std::string(100, '{') + "x" + std::string(100, '}'));
    EXPECT_NE(run.tree, nullptr);
  }
  ParseRun run(*table, std::string(50000, '{') + std::string(50000, '}'));
  EXPECT_EQ(run.tree, nullptr);
}

// A production is tried only where the token in front can start it: its own leaf, through
// leading optional elements, a production already reduced there; one that may match nothing or
// starts with any token is always tried (trying it may run actions).
TEST(GrammarEngine, StartSetsSayWhereAProductionCanStart) {
  auto table = Grammar(
      "Top 12001 = seq Paren ;\n"
      "Paren 12002 = seq \"(\" IDENT \")\" ;\n"
      "Signed 12003 = seq \"+\"? \"-\"? IDENT ;\n"
      "Empty 12004 = seq \"+\"? ;\n"
      "Anything 12005 = seq ANY \";\" ;\n"
      "Either 12006 = choice Paren | Signed ;\n"
      "Many 12007 = repeat Signed sep \",\" ;");
  struct Case {
    const char* text;
    int id;
    bool may;
  } cases[] = {
      {"( x )", 12002, true}, {"x", 12002, false},  {"- x", 12003, true},  {"x", 12003, true},
      {"( x", 12003, false},  {";", 12004, true},   {";", 12005, true},    {"x", 12006, true},
      {";", 12006, false},    {"+ x", 12007, true}, {"( x", 12007, false},
  };
  for (const Case& c : cases) {
    EngineRun run(*table, c.text);
    EXPECT_EQ(table->FindSpec(c.id)->MayStartAt(0), c.may) << c.text << " / " << c.id;
  }
  EngineRun run(*table, "( x )");
  ASSERT_NE(table->FindSpec(12002)->Match(0), nullptr);  // Paren now lies reduced at 0
  EXPECT_TRUE(table->FindSpec(12006)->MayStartAt(0));
  EXPECT_FALSE(table->FindSpec(12003)->MayStartAt(0));
}

TEST(GrammarEngine, FindSpecUsesTheIndexAndCountsLookups) {
  auto table = Grammar(
      "Top 12001 = seq IDENT ;\n"
      "Far 20000 = seq IDENT ;");
  EXPECT_EQ(table->FindSpec(12001)->GetId(), 12001);
  EXPECT_EQ(table->FindSpec(20000)->GetId(), 20000);
  EXPECT_EQ(table->FindSpec(12002), nullptr);
  EXPECT_EQ(table->GetLookupCount(), 3);
  table->Reset();
  EXPECT_EQ(table->GetLookupCount(), 0);
}

}  // namespace

namespace {

// Ids outside 1 to 65535 are refused with the same message, however many digits they have.
TEST(GrammarSourceIds, OutOfRangeIdsAreReportedNotThrown) {
  for (const char* source : {"a 4000404004 = seq IDENT ;", "a 99999999999999999999999 = seq IDENT ;",
                             "a 65536 = seq IDENT ;", "a 0 = seq IDENT ;"}) {
    CompiledGrammar compiled = CompileGrammar(source);
    EXPECT_EQ(compiled.error, "line 1: bad production id") << source;
  }
  EXPECT_NE(Grammar("a 65535 = seq IDENT ;"), nullptr);  // the largest id compiles
}

}  // namespace

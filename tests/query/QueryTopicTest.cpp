// The query topic without a socket: names, parsing, iterators, attribute texts, and positions
// that outlive the objects they named.
#include <gtest/gtest.h>

#include "tests/query/QueryFixture.h"

namespace {

using Answer = std::optional<std::string>;

// Kind names match whole words in any case, so the plural "classes" falls to kUnknownKind.
TEST(QueryNames, KindsAndNamesParseWithoutRegardToCase) {
  EXPECT_EQ(OODTopic::ParseKindName("MODEL"), OODTopic::kModel);
  EXPECT_EQ(OODTopic::ParseKindName("baseclass"), OODTopic::kBaseClass);
  EXPECT_EQ(OODTopic::ParseKindName("relation"), OODTopic::kRelation);
  EXPECT_EQ(OODTopic::ParseKindName("classes"), OODTopic::kUnknownKind);
  // Observed results: 0 for attribute words such as "name" and "phase", 1 for step and iterator
  // words such as "NEXT" and "itRelation", and 2 for an unknown word, the empty word and
  // "%lastData%".
  struct Case {
    const char* word;
    int result;
  } cases[] = {{"name", 0},     {"KEEP_CPP_EXTRAS", 0}, {"phase", 0}, {"%lastData%", 2}, {"NEXT", 1}, {"itRelation", 1},
               {"previous", 1}, {"nothing", 2},         {"", 2}};
  // Streaming the word names the failing case in the gtest message.
  for (const Case& c : cases) EXPECT_EQ(OODTopic::ParseAttributeName(c.word), c.result) << c.word;
}

// Index 0 through 4 maps to the even numbers 2 through 10, so phase 2 gives "6"; index 5 and a
// negative index both give "u".
TEST(QueryNames, PhasesAnswerEvenNumbers) {
  const char* texts[] = {"2", "4", "6", "8", "10", "u"};
  for (int phase = 0; phase < 6; ++phase) EXPECT_EQ(OODTopic::PhaseText(phase), texts[phase]);
  EXPECT_EQ(OODTopic::PhaseText(-1), "u");
}

// Leading and inner whitespace, tabs included, is skipped, and words after the second are ignored;
// fewer than two words fails the split.
TEST(QueryNames, TextsSplitIntoTwoWords) {
  std::string kind, name;
  EXPECT_TRUE(OODTopic::SplitWords("  class\t name  extra", kind, name));
  EXPECT_EQ(kind, "class");
  EXPECT_EQ(name, "name");
  EXPECT_FALSE(OODTopic::SplitWords("class", kind, name));
  EXPECT_FALSE(OODTopic::SplitWords("   ", kind, name));
}

using QueryTopicTest = QueryModelTest;

TEST_F(QueryTopicTest, ClassesComeInClassListOrder) {
  OODTopic topic(source_);
  // Before "category itClass" no class iterator exists, so stepping fails and requests answer
  // nothing.
  EXPECT_FALSE(topic.Execute("class next")) << "no class iterator yet";
  EXPECT_EQ(topic.Request("class name"), Answer());
  ASSERT_TRUE(topic.Execute("category itClass"));
  // The first class is read before the loop because "class next" moves past it; the loop ends when
  // the step returns false.
  std::vector<std::string> names{*topic.Request("class name")};
  while (topic.Execute("class next")) names.push_back(*topic.Request("class name"));
  EXPECT_EQ(names, (std::vector<std::string>{"Alpha", "beta", "gamma"}));
  // Past the last class there is no current class.
  EXPECT_EQ(topic.GetCurrentClass(), nullptr);
  EXPECT_EQ(topic.Request("class name"), Answer());
  EXPECT_FALSE(topic.Execute("class next"));
}

// An abstract modifier answers "t" for isAbstract, and "class type" answers the same text.
TEST_F(QueryTopicTest, ClassAttributesAnswerTheirTexts) {
  alpha_->SetModifierKind(kModifierAbstract);
  alpha_->SetFileName("Alpha.java");
  OODTopic topic(source_);
  ASSERT_TRUE(topic.Execute("category itClass"));
  EXPECT_EQ(topic.Request("class phase"), Answer("6"));
  EXPECT_EQ(topic.Request("CLASS NAME"), Answer("Alpha"));
  EXPECT_EQ(topic.Request("class file"), Answer("Alpha.java"));
  EXPECT_EQ(topic.Request("class isAbstract"), Answer("t"));
  EXPECT_EQ(topic.Request("class type"), topic.Request("class isAbstract"));
  // Storage is compared with the class's own field text, not with a literal.
  EXPECT_EQ(topic.Request("class storage"), Answer(alpha_->GetFieldText(11)));
  // Each of these answers an empty optional, even the words that parse as attributes.
  for (const char* keep : {"class Keep", "class Keep_h_Extras", "class Keep_Class_Extras", "class Keep_cpp_Extras",
                           "class designer", "class %lastData%", "class next"})
    EXPECT_EQ(topic.Request(keep), Answer()) << keep;
}

TEST_F(QueryTopicTest, ModelAndCategoryAnswerTheDiagramAndTheProject) {
  OODTopic topic(source_);
  // itCategory succeeds on the model but moves no class, while itClass is not a step the model
  // accepts.
  EXPECT_TRUE(topic.Execute("model itCategory"));
  EXPECT_FALSE(topic.Execute("model itClass"));
  EXPECT_EQ(topic.GetCurrentClass(), nullptr) << "itCategory changes nothing";
  EXPECT_EQ(topic.Request("model name"), Answer("Orders"));
  EXPECT_EQ(topic.Request("model designer"), Answer("Ada"));
  EXPECT_EQ(topic.Request("model copyright"), Answer());
  EXPECT_EQ(topic.Request("category copyright"), Answer("(c) Tessary tests"));
  EXPECT_EQ(topic.Request("relation name"), Answer());
  EXPECT_FALSE(topic.Execute("relation next"));
}

TEST_F(QueryTopicTest, MembersAndBaseLinksOfTheCurrentClass) {
  OODTopic topic(source_);
  ASSERT_TRUE(topic.Execute("category itClass"));  // Alpha
  EXPECT_FALSE(topic.Execute("data next")) << "no data iterator yet";
  ASSERT_TRUE(topic.Execute("class itData"));
  EXPECT_EQ(topic.Request("data name"), Answer("qty"));
  EXPECT_EQ(topic.Request("data access"), Answer("private"));
  EXPECT_EQ(topic.Request("data type"), Answer("int"));
  EXPECT_EQ(topic.Request("data phase"), Answer("2"));
  ASSERT_TRUE(topic.Execute("data next"));
  EXPECT_EQ(topic.Request("data name"), Answer("id"));
  EXPECT_EQ(topic.Request("data phase"), Answer("4"));
  // Stepping past the last data member fails and clears the current member, so its name is no
  // longer answered.
  EXPECT_FALSE(topic.Execute("data next"));
  EXPECT_EQ(topic.Request("data name"), Answer());

  ASSERT_TRUE(topic.Execute("class itMethod"));
  EXPECT_EQ(topic.Request("method name"), Answer("total"));
  EXPECT_EQ(topic.Request("method parameters"), Answer("int x"));
  EXPECT_EQ(topic.Request("method description"), Answer("Sum"));
  EXPECT_FALSE(topic.Execute("class itBaseClass")) << "Alpha has no base";

  // Moving to the next class drops the member iterator of the previous one.
  ASSERT_TRUE(topic.Execute("class next"));  // beta: members of the old class are forgotten
  EXPECT_EQ(topic.Request("method name"), Answer());
  EXPECT_FALSE(topic.Execute("class itData")) << "beta has no data members";
  ASSERT_TRUE(topic.Execute("class next"));  // gamma
  ASSERT_TRUE(topic.Execute("class itBaseClass"));
  EXPECT_EQ(topic.Request("baseClass name"), Answer("Alpha"));
  EXPECT_EQ(topic.Request("baseClass access"), Answer("protected"));
  EXPECT_EQ(topic.Request("baseClass virtual"), Answer("virtual"));
  // gamma has only the one base link, so stepping past it fails.
  EXPECT_FALSE(topic.Execute("baseClass next"));
}

TEST_F(QueryTopicTest, UnknownKindsAndBadTextsFailQuietly) {
  OODTopic topic(source_);
  // Empty texts, single words, unknown kinds, unknown steps and non-step attributes all make
  // Execute return false.
  for (const char* text : {"", "class", "bogus next", "category", "category itBogus", "category next", "class previous",
                           "model %lastData%"})
    EXPECT_FALSE(topic.Execute(text)) << text;
  // Requests fail the same way, without a value, whether the kind or the attribute is missing or
  // wrong.
  for (const char* item : {"", "bogus name", "class", "model next", "model bogus"})
    EXPECT_EQ(topic.Request(item), Answer()) << item;
}

TEST_F(QueryTopicTest, DeletedObjectsAreNeverRead) {
  OODTopic topic(source_);
  ASSERT_TRUE(topic.Execute("category itClass"));  // Alpha
  ASSERT_TRUE(topic.Execute("class itData"));
  // The current data member goes; the walk goes on with the next one still there.
  alpha_->GetDataMembers()->Destroy(alpha_->GetDataMembers()->At(0));
  EXPECT_EQ(topic.Request("data name"), Answer());
  ASSERT_TRUE(topic.Execute("data next"));
  EXPECT_EQ(topic.Request("data name"), Answer("id"));
  // The next class goes: "class next" skips it.
  DeleteIcon(beta_);
  ASSERT_TRUE(topic.Execute("class next"));
  EXPECT_EQ(topic.Request("class name"), Answer("gamma"));
}

TEST_F(QueryTopicTest, AnotherDiagramResetsTheTopic) {
  OODTopic topic(source_);
  ASSERT_TRUE(topic.Execute("category itClass"));
  ASSERT_TRUE(topic.Execute("class itData"));
  auto other = std::make_unique<ClassDiagram>();
  other->SetName("Other");
  source_.diagram = other.get();
  // The old diagram's classes are freed here, so the topic must drop its positions rather than
  // read through them.
  diagram_.reset();  // the old diagram and its classes are freed
  EXPECT_EQ(topic.Request("class name"), Answer());
  EXPECT_EQ(topic.Request("data name"), Answer());
  EXPECT_FALSE(topic.Execute("class next"));
  EXPECT_EQ(topic.Request("model name"), Answer("Other"));
  // The new diagram has no classes, so no class iterator can start.
  EXPECT_FALSE(topic.Execute("category itClass")) << "the new diagram has no classes";
  // With no diagram at all, even the model's name has no answer.
  source_.diagram = nullptr;
  EXPECT_EQ(topic.Request("model name"), Answer());
}

}  // namespace

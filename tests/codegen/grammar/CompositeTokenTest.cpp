// Composite tokens: diagnostics text, visiting children, and ownership of children.
#include <gtest/gtest.h>

#include <sstream>

#include "GrammarTestUtil.h"

namespace {

// A visitor that stores each visited token's dump and returns a fixed value: 1 lets the visit go
// into children, 0 stops it after the first token.
class Recorder : public Beaver {
public:
  explicit Recorder(int enter) : enter_(enter) {}
  int Visit(Token* t) override {
    std::ostringstream out;
    t->Dump(out);
    seen.push_back(out.str());
    return enter_;
  }
  std::vector<std::string> seen;

private:
  int enter_;
};

TEST(CompositeToken, DumpAndVisitChildrenInOrder) {
  auto* choice = new TokenChoice(12100, new Identifier("b"));
  // The null middle child is skipped by both Dump and Accept, as the expected strings show.
  TokenSequence seq(12001, {new Identifier("a"), nullptr, choice});
  std::ostringstream out;
  seq.Dump(out);
  EXPECT_EQ(out.str(), "Seq Id: 12001a TokChoice: Id: 12100b ");
  EXPECT_EQ(seq.GetProductionId(), 12001);
  EXPECT_EQ(seq.GetType(), 12001);
  EXPECT_FALSE(seq.Matches(&seq));
  Recorder all(1);
  // Depth-first with the parent before its children: the sequence, then a, then the choice, then
  // b.
  seq.Accept(all);
  EXPECT_EQ(all.seen,
            (std::vector<std::string>{"Seq Id: 12001a TokChoice: Id: 12100b ", "a", "TokChoice: Id: 12100b", "b"}));
  Recorder top(0);
  seq.Accept(top);
  EXPECT_EQ(top.seen.size(), 1u);
}

TEST(CompositeToken, RepeatReportsANullChild) {
  ReportCollector reports;
  // Unlike the sequence above, the repeat reports its null child to the collector.
  RepeatTokens repeat(12100, {new Identifier("x"), nullptr});
  std::ostringstream out;
  repeat.Dump(out);
  EXPECT_EQ(out.str(), "RepTok: Id: 12100x ");
  Recorder all(1);
  repeat.Accept(all);
  // Two visits, the repeat and x: the null child is still skipped.
  EXPECT_EQ(all.seen.size(), 2u);
  EXPECT_TRUE(reports.Has("NLRP"));
}

TEST(CompositeToken, ReducedMarkerIsSetOnce) {
  Identifier id("x");
  EXPECT_FALSE(id.IsReduced());
  id.MarkReduced();
  EXPECT_TRUE(id.IsReduced());
}

}  // namespace

// The printouts' layout without a display: control widths, bands carried over pages, the band
// sequence of the class documentation, page geometry, the mosaic and the preview's page order.
#include <gtest/gtest.h>

#include <ctime>

#include <algorithm>
#include <memory>
#include <sstream>

#include "app/print/ClassDocument.h"
#include "app/print/Mosaic.h"
#include "model/seams/ModelServices.h"
#include "model/classmodel/CClass.h"
#include "model/classmodel/Data.h"
#include "model/classmodel/Function.h"
#include "model/project/Diagram.h"
#include "model/projectseams/ProjectState.h"
#include "model/util/System.h"
#include "platform/MessageBox.h"

namespace {

// Every character is 100 units wide; every line is lineHeight high.
class FakeMeasurer : public PrintMeasurer {
public:
  explicit FakeMeasurer(int32_t lineHeight = 200) : lineHeight_(lineHeight) {}
  Point Extent(const std::string& line, const FontSpec&) override {
    return Point{static_cast<int32_t>(line.size()) * 100, lineHeight_};
  }

private:
  int32_t lineHeight_;
};

std::string Words(int count) {
  std::ostringstream s;
  for (int i = 0; i < count; ++i) s << (i ? " " : "") << "w" << (1000 + i);
  return s.str();
}

std::vector<const DrawOp*> Texts(const DrawOps& ops) {
  std::vector<const DrawOp*> out;
  for (const DrawOp& op : ops)
    if (op.kind == DrawOp::Text) out.push_back(&op);
  return out;
}

const DrawOp* FindText(const DrawOps& ops, const std::string& text) {
  for (const DrawOp& op : ops)
    if (op.kind == DrawOp::Text && op.text == text) return &op;
  return nullptr;
}

class PrintLayout : public ::testing::Test {
protected:
  // A class with a description and, on request, members.
  CClass* AddClass(const char* name, const std::string& description, int data, int functions) {
    auto* cls = new CClass(nullptr, name, Rect{0, 0, 100, 100});
    cls->SetDescription(description);
    for (int i = 0; i < data; ++i)
      cls->AddDataMember(
          new Data(cls, "int", ("field" + std::to_string(i)).c_str(), "a field", false, false, kAccessPrivate, "0"));
    for (int i = 0; i < functions; ++i)
      cls->AddMethod(new Function(cls, "void", ("run" + std::to_string(i)).c_str(), "", "runs", 3, false, false, false,
                                  true, false, false, kAccessPublic, ""));
    owned.emplace_back(cls);
    icons.push_back(cls);
    return cls;
  }
  std::vector<std::unique_ptr<Icon>> owned;
  std::vector<Icon*> icons;
  FakeMeasurer measurer;
  MessageBoxRecorder boxes;
};

}  // namespace

TEST_F(PrintLayout, WidthsMinusOneAndZeroEndShortOfAndAtThePrintableWidth) {
  int progress = 0;
  bool more = false;
  Box shortBox(0, 0, -1, 40, 0), fullBox(0, 0, 0, 40, 0);
  EXPECT_EQ(shortBox.Layout(progress, more, measurer, 10000, 5000).right, 9999);
  EXPECT_EQ(fullBox.Layout(progress, more, measurer, 10000, 5000).right, 10000);
  FontSpec font{"Arial", 200, 400, false};
  LookUp shortText(100, 0, -1, 400, &font, kDtSingleLine, 3), fullText(100, 0, 0, 400, &font, kDtSingleLine, 3);
  EXPECT_EQ(shortText.Layout(progress, more, measurer, 10000, 5000).right, 9999);
  EXPECT_EQ(fullText.Layout(progress, more, measurer, 10000, 5000).right, 10000);
  // A height of -1 marks the variable-height control; 0 does not.
  EXPECT_EQ(SStatic(0, 0, 10, -1, &font, 0, "x").GetVariableHeight(), 1);
  EXPECT_EQ(SStatic(0, 0, 10, 0, &font, 0, "x").GetVariableHeight(), 0);
}

TEST_F(PrintLayout, HeaderBodyAndFooterLieAtTheirMargins) {
  ClassDiagram diagram;
  diagram.SetName("Orders");
  CurrentDiagramScope current(&diagram);
  AddClass("Order", "short", 0, 0);
  ClassDocument doc(&icons, nullptr);
  doc.Paginate(measurer, 12240, 15840);
  ASSERT_EQ(doc.PageCount(), 1);
  EXPECT_EQ(doc.Width(), 12240 - 720);
  EXPECT_EQ(doc.Height(), 15840 - 1440);
  const DrawOps& page = doc.Page(1);
  const DrawOp* header = FindText(page, "Orders");
  ASSERT_NE(header, nullptr);
  EXPECT_GE(header->rect.top, 360);
  EXPECT_LT(header->rect.top, 720);
  // The class band's black rule starts 400 into the body, from the left margin to the right one.
  auto rule = std::find_if(page.begin(), page.end(), [](const DrawOp& op) { return op.kind == DrawOp::Rectangle; });
  ASSERT_NE(rule, page.end());
  EXPECT_EQ(rule->rect, (Rect{360, 720 + 400, 360 + doc.Width(), 720 + 500}));
  const DrawOp* number = FindText(page, "1");
  ASSERT_NE(number, nullptr);
  EXPECT_GE(number->rect.top, doc.Height() + 720);
  EXPECT_LT(number->rect.top, doc.Height() + 720 + 240);
  EXPECT_GT(number->rect.left, 360 + doc.Width() / 2);  // right-aligned
}

TEST_F(PrintLayout, AClassWithoutDataMembersPrintsNoDataMembersTitle) {
  AddClass("NoData", "d", 0, 2);
  AddClass("NoFunctions", "d", 1, 0);
  ClassDocument doc(&icons, static_cast<CClass*>(icons[0]));
  doc.Paginate(measurer, 12240, 15840);
  const DrawOps& page = doc.Page(1);
  EXPECT_EQ(FindText(page, "Data Members"), nullptr);
  EXPECT_NE(FindText(page, "Functions"), nullptr);
  EXPECT_NE(FindText(page, "run1"), nullptr);
  // Only the one class was asked for.
  EXPECT_EQ(FindText(page, "NoFunctions"), nullptr);

  ClassDocument other(&icons, static_cast<CClass*>(icons[1]));
  other.Paginate(measurer, 12240, 15840);
  EXPECT_NE(FindText(other.Page(1), "Data Members"), nullptr);
  EXPECT_EQ(FindText(other.Page(1), "Functions"), nullptr);
}

TEST_F(PrintLayout, AllClassesSkipIconsThatAreNotClasses) {
  AddClass("First", "d", 0, 0);
  owned.push_back(std::make_unique<Icon>(nullptr, nullptr));
  icons.push_back(owned.back().get());
  AddClass("Second", "d", 0, 0);
  ClassDocument doc(&icons, nullptr);
  doc.Paginate(measurer, 12240, 15840);
  ASSERT_EQ(doc.PageCount(), 1);
  EXPECT_NE(FindText(doc.Page(1), "First"), nullptr);
  EXPECT_NE(FindText(doc.Page(1), "Second"), nullptr);
}

TEST_F(PrintLayout, ALongDescriptionIsCarriedAndItsRoomCountsFromItsOwnTop) {
  // Body 6000 high: the description (from 1000, lines of 200) takes 25 lines a page.
  const std::string description = Words(120);  // 5 words a line of 4900 units: 24 lines
  AddClass("Long", description + " " + Words(150).substr(6 * 120), 0, 0);
  ClassDocument doc(&icons, nullptr);
  doc.Paginate(measurer, 5620, 7440);
  ASSERT_GE(doc.PageCount(), 2);
  std::string all;
  for (int p = 1; p <= doc.PageCount(); ++p)
    for (const DrawOp* op : Texts(doc.Page(p)))
      if (op->text.rfind("w1", 0) == 0) all += (all.empty() ? "" : " ") + op->text;
  // Every word printed once, in order, over the pages.
  std::istringstream words(all);
  std::string w;
  int expected = 1000, seen = 0;
  while (words >> w) {
    EXPECT_EQ(w, "w" + std::to_string(expected++));
    ++seen;
  }
  EXPECT_EQ(seen, 150);
  // Page 2 goes on at the top of the body with the next lines only; no class name again.
  std::vector<const DrawOp*> second = Texts(doc.Page(2));
  auto firstWord = std::find_if(second.begin(), second.end(), [](const DrawOp* op) { return op->text[0] == 'w'; });
  ASSERT_NE(firstWord, second.end());
  EXPECT_EQ((*firstWord)->rect.top, 720);
  EXPECT_EQ(FindText(doc.Page(2), "Long"), nullptr);
  const int rows = (doc.Height() - 1000) / 200;
  int lines = 0;
  for (const DrawOp* op : second)
    if (op->text[0] == 'w') {
      ++lines;
      EXPECT_LT(op->rect.top, 720 + rows * 200);
    }
  EXPECT_LE(lines, rows);
}

TEST_F(PrintLayout, ABandThatDoesNotFitMovesWholeToTheNextPage) {
  // The second member's fixed part does not fit below the first on a short page.
  AddClass("Members", "d", 3, 0);
  ClassDocument doc(&icons, nullptr);
  doc.Paginate(measurer, 5620, 1440 + 3000);
  ASSERT_GE(doc.PageCount(), 2);
  for (int i = 0; i < 3; ++i) {
    int found = 0;
    for (int p = 1; p <= doc.PageCount(); ++p) found += FindText(doc.Page(p), "field" + std::to_string(i)) != nullptr;
    EXPECT_EQ(found, 1) << "field" << i;
  }
}

TEST_F(PrintLayout, ManyBandsWaitForTheNextPageInsteadOfBeingLost) {
  AddClass("Big", "d", 30, 0);
  ClassDocument doc(&icons, nullptr);
  doc.Paginate(measurer, 12240, 1440 + 400000);
  EXPECT_GE(doc.PageCount(), 2);
  for (int i = 0; i < 30; ++i) {
    bool found = false;
    for (int p = 1; p <= doc.PageCount(); ++p)
      found = found || FindText(doc.Page(p), "field" + std::to_string(i)) != nullptr;
    EXPECT_TRUE(found) << "field" << i;
  }
  EXPECT_EQ(boxes.Count(), 0u);
}

TEST_F(PrintLayout, ZeroLineHeightAndTinyPagesStillEnd) {
  AddClass("Zero", Words(40), 2, 2);
  FakeMeasurer zero(0);
  ClassDocument doc(&icons, nullptr);
  doc.Paginate(zero, 12240, 15840);
  EXPECT_GE(doc.PageCount(), 1);
  ASSERT_GE(boxes.Count(), 1u);
  EXPECT_EQ(boxes.Boxes().front().text, "E9");

  // A body smaller than the description's top: every page still takes a line, and the job ends.
  ClassDocument tiny(&icons, nullptr);
  tiny.Paginate(measurer, 5620, 1440 + 600);
  EXPECT_GT(tiny.PageCount(), 1);
  EXPECT_LT(tiny.PageCount(), 200);
}

TEST(MosaicTest, ThreeByTwoHasSixPagesAndSizesOutsideOneToFiveAreRefused) {
  const MosaicSize m{3, 2};
  for (int page = 1; page <= 6; ++page) EXPECT_TRUE(MosaicHasPage(m, page)) << page;
  EXPECT_FALSE(MosaicHasPage(m, 0));
  EXPECT_FALSE(MosaicHasPage(m, 7));

  MessageBoxRecorder boxes;
  const MosaicSize before = GetMosaic();
  EXPECT_FALSE(SetMosaic(7, 1));
  ASSERT_EQ(boxes.Count(), 1u);
  EXPECT_EQ(boxes.Last().caption, "Out of range");
  EXPECT_EQ(GetMosaic().across, before.across);
  EXPECT_TRUE(SetMosaic(3, 2));
  EXPECT_EQ(GetMosaic().across, 3);
  EXPECT_EQ(GetMosaic().down, 2);
  EXPECT_TRUE(SetMosaic(1, 1));
}

TEST(MosaicTest, TilesShiftTheMosaicAndTheTitleStripSpansItsWidth) {
  // Page 5 of 3 x 2 is column 1, row 1; pages 1000 by 800 at 100 pixels per inch.
  MosaicTile t = ComputeMosaicTile(MosaicSize{3, 2}, 5, 1000, 800, 100, 100);
  EXPECT_EQ(t.printable, (Rect{25, 25, 975, 775}));
  EXPECT_EQ(t.column, 1);
  EXPECT_EQ(t.row, 1);
  EXPECT_EQ(t.mosaic, (Rect{25, 25, 25 + 950 * 3, 25 + 750 * 2}));
  EXPECT_EQ(t.shift, (Point{-950, -750}));
  EXPECT_EQ(t.titleStrip.Width(), t.mosaic.Width());
  EXPECT_EQ(t.titleStrip.Height(), 285);  // the frame's proportions: a tenth of its width
  EXPECT_GE(t.diagram.top, t.titleStrip.bottom);
  EXPECT_EQ(t.diagram.bottom, t.mosaic.bottom);
}

TEST(MosaicTest, PreviewOfTwoByTwoShowsPagesTwoThreeFourThenOne) {
  int page = 1;
  std::vector<int> shown;
  std::vector<std::string> captions;
  for (int i = 0; i < 4; ++i) {
    page = NextPreviewPage(page, 2 * 2);
    shown.push_back(page);
    captions.push_back(PreviewCaption(page));
  }
  EXPECT_EQ(shown, (std::vector<int>{2, 3, 4, 1}));
  EXPECT_EQ(captions.front(), "Print Preview Page: 2");
  EXPECT_EQ(captions.back(), "Print Preview Page: 1");
}

// The date is written as ctime writes it: a one-digit day is padded with a blank, not a zero.
TEST(PrintLookUpTest, TheDateTextPadsASingleDigitDayWithABlank) {
  struct Case {
    int day, hour, minute;
    const char* text;
  } cases[] = {
      {5, 9, 7, "Sat Dec  5 09:07:03 2026"},
      {15, 23, 59, "Tue Dec 15 23:59:03 2026"},
  };
  for (const Case& c : cases) {
    std::tm when{};
    when.tm_year = 2026 - 1900;
    when.tm_mon = 11;
    when.tm_mday = c.day;
    when.tm_hour = c.hour;
    when.tm_min = c.minute;
    when.tm_sec = 3;
    when.tm_isdst = -1;
    std::mktime(&when);  // fills in the day of the week
    EXPECT_EQ(DateText(when), c.text);
  }
}

TEST(PrintLookUpTest, LookedUpTextsFollowTheTable) {
  ClassDiagram diagram;
  diagram.SetName("Orders");
  diagram.SetAnalyst("Ann");
  CurrentDiagramScope current(&diagram);
  // ctime's text without its line end: "Mon Dec 14 21:00:00 2026".
  const std::string date = LookUpText(0);
  EXPECT_EQ(date.size(), 24u);
  EXPECT_EQ(date[3], ' ');
  EXPECT_EQ(date[13], ':');
  EXPECT_EQ(LookUpText(1), "Orders");
  EXPECT_EQ(LookUpText(4), "Ann");
  System::SetPrintPageNumber(12);
  EXPECT_EQ(LookUpText(6), "12");
  EXPECT_EQ(LookUpText(7), "Unknown string");
  EXPECT_EQ(LookUpText(-1), "Unknown string");
  System::SetPrintPageNumber(0);
}

// Message levels, string-table messages, shell error texts and text conversions.
#include "UtilFixture.h"
#include "model/util/ReportMessage.h"
#include "model/util/ShellUtil.h"
#include "model/util/TextUtil.h"
#include "platform/Process.h"

namespace {

using ReportTest = UtilTest;

// A level is shown only when its value-4 bit is set: 4, 5, 7 and 12 have it, while 0, 1, 2, 3, 8
// and 16 do not.
TEST_F(ReportTest, OnlyLevelsWithBitFourAreShown) {
  for (int level : {0, 1, 2, 3, 8, 16}) ReportMessage(level, "quiet");
  EXPECT_EQ(boxes.Count(), 0u);
  for (int level : {4, 5, 7, 12}) ReportMessage(level, "HOI1");
  ASSERT_EQ(boxes.Count(), 4u);
  EXPECT_EQ(boxes.Last().text, "HOI1");
  // Each shown box is a warning with an exclamation icon and a single OK button.
  EXPECT_EQ(boxes.Last().caption, "Warning");
  EXPECT_EQ(boxes.Last().icon, MbIcon::Exclamation);
  EXPECT_EQ(boxes.Last().buttons, MbButtons::Ok);
}

TEST_F(ReportTest, ResourceMessagesShowWhateverTheLevel) {
  // Each line of the table is an id, a tab, then the text.
  LoadStringTableFromBytes("20\tFont creation failed\n");
  // A resource message shows even at level 0, which ReportMessage alone would keep quiet.
  ReportResourceMessage(0, 20);
  // An id missing from the table shows a fixed not-found text instead.
  ShowResourceMessage(99);
  int x = 0;
  EXPECT_EQ(CheckNotNull(&x, 20), &x);
  // CheckNotNull hands back its pointer. Only the null call shows message 20, which is why three
  // boxes are expected in all.
  EXPECT_EQ(CheckNotNull(nullptr, 20), nullptr);
  ASSERT_EQ(boxes.Count(), 3u);
  EXPECT_EQ(boxes.Boxes()[0].text, "Font creation failed");
  EXPECT_EQ(boxes.Boxes()[0].caption, "Warning");
  EXPECT_EQ(boxes.Boxes()[1].text, "Error string resource not found");
  EXPECT_EQ(boxes.Boxes()[2].text, "Font creation failed");
  // Clears the table so later tests in the process start without it.
  ResetStringTable();
}

TEST_F(ReportTest, ShellErrorsShowTheirReasonAndSuccessShowsNothing) {
  // Code 2 becomes the file-not-found reason, and the box text wraps both the path and the reason
  // in quotes.
  ReportShellError(2, "/p/help.html");
  ASSERT_EQ(boxes.Count(), 1u);
  EXPECT_EQ(boxes.Last().text, "Failed to open:\n'/p/help.html'.\n\nReason:\n'The specified file was not found.'");
  EXPECT_EQ(boxes.Last().caption, "Failed to invoke application");
  EXPECT_TRUE(boxes.Last().taskModal);
  EXPECT_EQ(boxes.Last().icon, MbIcon::Exclamation);
  for (int code : {0, 3, 5, 8, 11, 26, 27, 28, 29, 30, 31, 32}) {
    EXPECT_NE(ShellErrorReason(code), nullptr) << code;
  }
  // These codes, success among them, show no box, so the count stays at one.
  for (int code : {1, 4, 33, static_cast<int>(kShellOk), -1}) ReportShellError(code, "x");
  EXPECT_EQ(boxes.Count(), 1u);
  // Opening a missing document reports through the same shell-error path.
  ShellOpenDocument(dir.File("missing.html"));
  ASSERT_EQ(boxes.Count(), 2u);
  EXPECT_NE(boxes.Last().text.find("The specified file was not found."), std::string::npos);
}

TEST(TextUtil, Conversions) {
  // Every line feed gains a carriage return, even one already preceded by one: "\r\n" becomes
  // "\r\r\n".
  EXPECT_EQ(ConvertLfToCrLf("a\nb\r\nc"), "a\r\nb\r\r\nc");
  EXPECT_EQ(ConvertLfToCrLf(""), "");
  // Every carriage return goes, whether it stands alone or before a line feed.
  EXPECT_EQ(StripCarriageReturns("a\r\nb\rc"), "a\nbc");
  char text[] = "a b  c";
  ReplaceSpacesWithUnderscores(text);
  EXPECT_STREQ(text, "a_b__c");
  // A null pointer is accepted and left alone.
  ReplaceSpacesWithUnderscores(static_cast<char*>(nullptr));
  std::string s = " x ";
  ReplaceSpacesWithUnderscores(s);
  EXPECT_EQ(s, "_x_");
}

// A fixed-size field keeps whole characters: a cut that would split a multi-byte character
// drops all of it.
TEST(TextUtil, CutToBytesNeverSplitsACharacter) {
  const struct {
    std::string text;
    std::size_t max;
    std::string cut;
  } cases[] = {
      {"abc", 5, "abc"},
      {"abcdef", 3, "abc"},
      {"a\xC3\xA9", 2, "a"},                            // 'é' would lose its second byte
      {"a\xC3\xA9", 3, "a\xC3\xA9"},                    // fits exactly
      {"\xE2\x82\xAC\xE2\x82\xAC", 5, "\xE2\x82\xAC"},  // '€' is three bytes
      {"\xF0\x9F\x98\x80x", 3, ""},                     // a four-byte character
      {"", 0, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(CutToBytes(c.text, c.max), c.cut) << c.text << " " << c.max;
  std::string fifteen;
  for (int i = 0; i < 15; ++i) fifteen += "\xC3\xA9";
  // Fifteen two-byte characters make 30 bytes, so a limit of 29 keeps 28 and drops the fifteenth
  // character whole.
  EXPECT_EQ(CutToBytes(fifteen, 29), fifteen.substr(0, 28));
}

}  // namespace

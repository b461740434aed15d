// Message boxes through the installed handler, and the string table.
#include <gtest/gtest.h>
#include <cstring>

#include "TestSupport.h"
#include "platform/MessageBox.h"
#include "platform/PlatformServices.h"
#include "platform/StringTable.h"

namespace {

TEST(MessageBox, RecorderRecordsScriptsAndRestoresThePreviousHandler) {
  // The handler in place before any recorder is kept so that, once both recorders have gone out of
  // scope, the test can check that the original one is back.
  MessageBoxHandler* before = GetPlatformServices().messageBoxes;
  {
    MessageBoxRecorder recorder;
    recorder.Script(MbAnswer::Yes);
    EXPECT_EQ(ShowMessageBox("Save?", "Question", MbIcon::Question, MbButtons::YesNoCancel), MbAnswer::Yes);
    // Without a script the answer changes nothing.
    EXPECT_EQ(ShowMessageBox("Again?", "Q", MbIcon::Question, MbButtons::YesNoCancel), MbAnswer::Cancel);
    // With no scripted answer, a Yes/No box answers No and an OK/Cancel box answers Cancel, just
    // as the Yes/No/Cancel box above answered Cancel.
    EXPECT_EQ(ShowMessageBox("Go?", "Q", MbIcon::Question, MbButtons::YesNo), MbAnswer::No);
    EXPECT_EQ(ShowMessageBox("Ok?", "Q", MbIcon::None, MbButtons::OkCancel), MbAnswer::Cancel);
    // The first box, with its scripted answer, is recorded too, so this count is four and not
    // three.
    ASSERT_EQ(recorder.Count(), 4u);
    EXPECT_EQ(recorder.Boxes()[0].text, "Save?");
    EXPECT_EQ(recorder.Boxes()[0].caption, "Question");
    EXPECT_EQ(recorder.Boxes()[0].icon, MbIcon::Question);
    {
      // While the inner recorder lives it receives the boxes; once it is destroyed, the outer
      // recorder receives them again, as the check on Last() below shows.
      MessageBoxRecorder inner;
      ShowMessageBox("inner", "c");
      EXPECT_EQ(inner.Count(), 1u);
    }
    ShowMessageBox("outer", "c");
    EXPECT_EQ(recorder.Last().text, "outer");
  }
  EXPECT_EQ(GetPlatformServices().messageBoxes, before);
}

TEST(StringTable, LooksUpEntriesWithEscapesAndReportsMissingOnes) {
  // Only ids 20 and 21 are read from this input: the comment line, the line without a tab and the
  // id "x1" are skipped, and the CR before the LF is dropped.
  LoadStringTableFromBytes(
      "# comment\n20\tFont creation failed\r\n21\tTwo\\nlines\\tand \\\\\n"
      "bad line\nx1\tnot a number\n");
  EXPECT_STREQ(LoadResourceString(20), "Font creation failed");
  EXPECT_STREQ(LoadResourceString(21), "Two\nlines\tand \\");
  // For a missing id, LoadResourceString gives a fixed message, while FindResourceString reports
  // false.
  EXPECT_STREQ(LoadResourceString(22), "Error string resource not found");
  std::string text;
  EXPECT_FALSE(FindResourceString(22, text));
  // Resetting keeps this table from being used by later tests.
  ResetStringTable();
}

TEST(StringTable, SharedBufferHoldsAtMost299Characters) {
  // A 400-character entry checks the cut: 299 characters are kept.
  LoadStringTableFromBytes("1\t" + std::string(400, 'a') + "\n2\tb\n");
  const char* first = LoadResourceString(1);
  EXPECT_EQ(std::strlen(first), 299u);
  const char* second = LoadResourceString(2);
  EXPECT_EQ(first, second);  // one buffer, overwritten by the next look-up
  EXPECT_STREQ(first, "b");
  ResetStringTable();
}

TEST(StringTable, ReadsTheProjectsTableFromAGivenPath) {
  // The table is found from the test data directory, and lexically_normal removes the "../.."
  // steps.
  SetStringTablePath((std::filesystem::path(TESSARY_TEST_DATA) / "../../resources/strings.txt").lexically_normal());
  EXPECT_STREQ(LoadResourceString(20), "Font creation failed");
  ResetStringTable();
  TempDir dir;
  // After the reset, the table is looked for in the directory this variable names, and the file is
  // written there before the first look-up.
  ScopedEnv env("TESSARY_RESOURCE_DIR", dir.Path());
  ASSERT_TRUE(WriteFileAtomically(dir.File("strings.txt"), "5\tfrom the resource directory\n"));
  EXPECT_STREQ(LoadResourceString(5), "from the resource directory");
  ResetStringTable();
}

}  // namespace

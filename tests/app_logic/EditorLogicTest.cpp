// The editors' display-free rules: the brace check of the inbuilt editor, where it opens, and
// the external editor's command line.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "app/editor/BraceCheck.h"
#include "app/editor/EditorInvoker.h"
#include "app/editor/EditorPlacement.h"
#include "platform/MessageBox.h"
#include "platform/Profile.h"

namespace {

struct BraceCase {
  const char* text;
  bool matched;
};

class BraceCheckTest : public ::testing::TestWithParam<BraceCase> {};

TEST_P(BraceCheckTest, CountsOnlyBracesOfTheCode) {
  EXPECT_EQ(CurlyBracesMatch(GetParam().text), GetParam().matched) << GetParam().text;
}

INSTANTIATE_TEST_SUITE_P(Texts, BraceCheckTest,
                         ::testing::Values(BraceCase{"", true}, BraceCase{"if (a) { b(); }", true},
                                           BraceCase{"a{b", false}, BraceCase{"a}b", false}, BraceCase{"}{", false},
                                           BraceCase{"{ { }", false}, BraceCase{"{ } }", false},
                                           BraceCase{"String s = \"{\";", true},
                                           BraceCase{"String s = \"\\\"{\";", true},
                                           BraceCase{"char c = '{'; char d = '\\'';", true},
                                           BraceCase{"char c = '}';\n{ }", true}, BraceCase{"// {\nx();", true},
                                           BraceCase{"/* } */ { /* { */ }", true},
                                           BraceCase{"String t = \"\"\"\n  { \" }}\n  \"\"\";", true},
                                           BraceCase{"String s = \"unterminated {\n}", false},
                                           BraceCase{"/* open comment {", true}, BraceCase{"x = a / b; {}", true}));

// The monitor rectangles read as left, top, right, bottom: the second monitor spans x 1280 to
// 2560. A rectangle lying inside the first monitor comes back unchanged.
TEST(EditorPlacementTest, AStoredRectangleOffEveryMonitorOpensInTheCorner) {
  std::vector<Rect> monitors = {{0, 0, 1280, 1024}, {1280, 0, 2560, 1024}};
  EXPECT_EQ(PlaceEditorWindow({10, 10, 630, 410}, monitors), (Rect{10, 10, 630, 410}));
  // Partly on the second monitor still counts as on it.
  EXPECT_EQ(PlaceEditorWindow({2500, 900, 3000, 1200}, monitors), (Rect{2500, 900, 3000, 1200}));
  // Each of these misses every monitor and falls back to 0,0,640,460. They are entirely
  // above-left, starting exactly at the right edge 2560 (touching does not count as overlap), zero
  // width (left and right both 100), and far beyond both screens.
  for (Rect off : {Rect{-900, -900, -100, -100}, Rect{2560, 0, 3000, 400}, Rect{100, 100, 100, 500},
                   Rect{5000, 5000, 5620, 5400}}) {
    EXPECT_EQ(PlaceEditorWindow(off, monitors), (Rect{0, 0, 640, 460}));
  }
  // With no monitors at all, the stored rectangle is never kept.
  EXPECT_EQ(PlaceEditorWindow({10, 10, 630, 410}, {}), (Rect{0, 0, 640, 460}));
}

// The setting is split on blanks, and double quotes group a program path that holds blanks. The
// file path is always appended as the single last element. An empty or blank setting falls back to
// xdg-open, and so does a notepad setting in either case and with or without .exe. Shell
// characters such as ; and $( ) stay literal words, because no shell ever sees the line.
TEST(EditorInvokerTest, TheCommandLineHoldsThePathAsOneArgumentAndNoShell) {
  const std::string path = "/tmp/dir with blanks/_jmeth.java";
  struct Case {
    std::string setting;
    std::vector<std::string> argv;
  } cases[] = {
      {"", {"xdg-open", path}},
      {"   ", {"xdg-open", path}},
      {"notepad", {"xdg-open", path}},
      {"Notepad.exe", {"xdg-open", path}},
      {"gedit", {"gedit", path}},
      {"code --wait", {"code", "--wait", path}},
      {"\"/opt/My Editor/bin/ed\" -n", {"/opt/My Editor/bin/ed", "-n", path}},
      {"ed; rm -rf ~ $(id)", {"ed;", "rm", "-rf", "~", "$(id)", path}},
  };
  for (const Case& c : cases) EXPECT_EQ(BuildEditorCommand(c.setting, path), c.argv) << "setting: " << c.setting;
}

TEST(EditorInvokerTest, AnEditorThatCannotStartIsReportedWithItsCommand) {
  MessageBoxRecorder boxes;
  // The process id in the directory name keeps test runs that happen at the same time apart.
  auto dir = std::filesystem::temp_directory_path() / ("tessary_invoker_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  std::string file = (dir / "body.java").string();
  EXPECT_FALSE(StartExternalEditor("/nonexistent/editor --flag", file));
  // The recorder was created before the call, so it catches the one error box, whose caption
  // carries the whole setting.
  ASSERT_EQ(boxes.Count(), 1u);
  EXPECT_EQ(boxes.Last().text, "Editor could not be started");
  EXPECT_EQ(boxes.Last().caption, "/nonexistent/editor --flag");
  EXPECT_EQ(boxes.Last().icon, MbIcon::Error);
  std::filesystem::remove_all(dir);
}

// TESSARY_CONFIG_DIR points the profile at a fresh directory. The setting is read from key Editor
// in section Editor of tessary.ini, and it is empty until written.
TEST(EditorInvokerTest, TheSettingIsReadFromTheEditorSection) {
  auto dir = std::filesystem::temp_directory_path() / ("tessary_invoker_ini_" + std::to_string(::getpid()));
  // Clearing a leftover directory first keeps an earlier run's file from making the first read
  // non-empty.
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  ::setenv("TESSARY_CONFIG_DIR", dir.c_str(), 1);
  EXPECT_EQ(ReadExternalEditorSetting(), "");
  ASSERT_TRUE(WritePrivateProfileString("Editor", "Editor", "kate -n", "tessary.ini"));
  EXPECT_EQ(ReadExternalEditorSetting(), "kate -n");
  ::unsetenv("TESSARY_CONFIG_DIR");
  std::filesystem::remove_all(dir);
}

}  // namespace

// The window-free parts of the main window's commands, and the string table against the ids the
// program loads.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>

#include "app/commands/FrameCommandText.h"
#include "platform/AtomicFile.h"
#include "platform/MessageBox.h"
#include "platform/StringTable.h"

TEST(FrameCommandTextTest, RefreshResultsGiveTheirTextsAndCaptions) {
  struct Case {
    int n;
    const char* text;
    const char* caption;
  } cases[] = {
      {2, "2 diagrams were added to the project", "Project updated"},
      {0, "No new diagrams were found in the source directory to add to the project.", "Project unchanged"},
      {-1, "No .qdm files were found in the source directory.", "Warning"},
      {-5, "An error occured while refreshing the diagram list.", "Warning"},
  };
  for (const Case& c : cases) {
    CommandMessage m = RefreshDiagramListMessage(c.n);
    EXPECT_EQ(m.text, c.text) << c.n;
    EXPECT_EQ(m.caption, c.caption) << c.n;
  }
  // Each name is followed by "\n\r", the last one included.
  EXPECT_EQ(DiagramListText({"a.qdm", "b.qdm"}), "a.qdm\n\rb.qdm\n\r");
}

// A dot inside a directory name, as in my.dir, is not taken as an extension, and an existing
// .qdtprj is not doubled. The old .qmr extension is matched without regard to case, and only on
// the last path component with its dot. That is why a .qmr directory and a bare "qmr" are
// rejected.
TEST(FrameCommandTextTest, ProjectNamesGetTheExtensionAndTheOldOneIsRecognised) {
  EXPECT_EQ(WithProjectExtension("proj"), "proj.qdtprj");
  EXPECT_EQ(WithProjectExtension("/tmp/my.dir/proj"), "/tmp/my.dir/proj.qdtprj");
  EXPECT_EQ(WithProjectExtension("/tmp/proj.qdtprj"), "/tmp/proj.qdtprj");
  EXPECT_TRUE(HasOldProjectExtension("/a/old.QMR"));
  EXPECT_TRUE(HasOldProjectExtension("old.qmr"));
  EXPECT_FALSE(HasOldProjectExtension("/a.qmr/new.qdtprj"));
  EXPECT_FALSE(HasOldProjectExtension("qmr"));
  CommandMessage m = OldProjectExtensionMessage();
  EXPECT_EQ(m.caption, "Incorrect project file extension");
  EXPECT_NE(m.text.find("(.qmr)"), std::string::npos);
  // The last 9 characters, ": .qdtprj", name the extension the user should use instead.
  EXPECT_EQ(m.text.substr(m.text.size() - 9), ": .qdtprj");
}

TEST(FrameCommandTextTest, ProgressReportRowsAndRemainingEffort) {
  // Remaining is estimate × (100 − progress) / 100 with trailing zeros dropped. So 10 at 25% gives
  // 7.5, 3 at 33% gives 2.01, 100% gives "0", and 0% gives the whole estimate.
  EXPECT_EQ(RemainingEffortText(10, 25), "7.5");
  EXPECT_EQ(RemainingEffortText(10, 100), "0");
  EXPECT_EQ(RemainingEffortText(7, 0), "7");
  EXPECT_EQ(RemainingEffortText(3, 33), "2.01");
  std::vector<ProgressRow> rows{{"A", "Alpha", 10, 2, 25}, {"b", "Beta", 4, 4, 100}};
  std::ostringstream out;
  ASSERT_TRUE(WriteProgressReport(out, rows));
  // Every field is quoted, and a header row comes first. Remaining is computed per row rather than
  // read from it.
  EXPECT_EQ(out.str(),
            "\"Package\",\"Class\",\"Estimate\",\"Phase\",\"Progress\",\"Remaining\"\n"
            "\"A\",\"Alpha\",\"10\",\"2\",\"25\",\"7.5\"\n"
            "\"b\",\"Beta\",\"4\",\"4\",\"100\",\"0\"\n");
}

TEST(FrameCommandTextTest, AFailedProgressReportWriteIsReported) {
  std::vector<ProgressRow> rows{{"A", "Alpha", 10, 2, 25}};
  std::ostringstream out;
  // A stream already in a bad state must make the write report failure.
  out.setstate(std::ios::badbit);
  EXPECT_FALSE(WriteProgressReport(out, rows));
  auto dir = std::filesystem::temp_directory_path() / ("tessary_progress_" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  // A target whose parent directory does not exist is reported as a failed write.
  EXPECT_FALSE(WriteProgressReportFile((dir / "missing" / "progress.csv").string(), rows));
  std::filesystem::create_directories(dir);
  std::string path = (dir / "progress.csv").string();
  ASSERT_TRUE(WriteProgressReportFile(path, rows));
  std::ifstream in(path);
  std::string first;
  std::getline(in, first);
  EXPECT_EQ(first, "\"Package\",\"Class\",\"Estimate\",\"Phase\",\"Progress\",\"Remaining\"");
  std::filesystem::remove_all(dir);
}

// The new report replaces the old one in one step: a write that fails (a full disk) leaves the
// old report whole, never a truncated one.
TEST(FrameCommandTextTest, AFailedProgressReportLeavesTheOldReportWhole) {
  std::vector<ProgressRow> rows{{"A", "Alpha", 10, 2, 25}, {"b", "Beta", 4, 4, 100}};
  auto dir = std::filesystem::temp_directory_path() / ("tessary_progress_full_" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  const std::string path = (dir / "progress.csv").string();
  std::ofstream(path) << "the old report\n";
  // The hook returns an errno for a chosen target. Here ENOSPC stands for a full disk, on this
  // path only. It is cleared right after the call, so no other write is affected.
  SetWriteFailureForTests([path](const std::string& target) { return target == path ? ENOSPC : 0; });
  EXPECT_FALSE(WriteProgressReportFile(path, rows));
  SetWriteFailureForTests(nullptr);
  std::ifstream in(path);
  std::stringstream old;
  old << in.rdbuf();
  EXPECT_EQ(old.str(), "the old report\n");
  // Only the old report remains in the directory, so no temporary file is left beside it.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), std::filesystem::directory_iterator()), 1);
  std::filesystem::remove_all(dir);
}

TEST(FrameCommandTextTest, TheMosaicKeepsOneToFiveAndRefusesTheRest) {
  // The mosaic setting is shared state, so each refused pair is checked to have left the previous
  // 3 × 2 in place.
  MessageBoxRecorder boxes;
  int across = 0, down = 0;
  EXPECT_TRUE(SetPrintMosaic(TileFieldValue("3"), TileFieldValue("2")));
  GetPrintMosaic(across, down);
  EXPECT_EQ(across, 3);
  EXPECT_EQ(down, 2);
  EXPECT_EQ(boxes.Count(), 0u);
  // "7" is above 5, "0" is below 1, and "x" and "" are not numbers. Each is refused with the range
  // box.
  for (auto [a, d] : {std::pair{"7", "1"}, {"1", "0"}, {"x", "2"}, {"", "3"}}) {
    EXPECT_FALSE(SetPrintMosaic(TileFieldValue(a), TileFieldValue(d))) << a << "," << d;
    GetPrintMosaic(across, down);
    EXPECT_EQ(across, 3);
    EXPECT_EQ(down, 2);
    ASSERT_GE(boxes.Count(), 1u);
    EXPECT_EQ(boxes.Last().text, "Allowable range of sizes for mosaic: 1-5 horizontally, 1-5 vertically.");
    EXPECT_EQ(boxes.Last().caption, "Out of range");
  }
  EXPECT_EQ(TileFieldValue("12"), 12);
  // Only the leading digits are read, so "4a" gives 4.
  EXPECT_EQ(TileFieldValue("4a"), 4);
  // This puts the mosaic back to 1 × 1, so later tests start from a known value.
  SetPrintMosaic(1, 1);
}

TEST(FrameCommandTextTest, CaptionAndLineBreaks) {
  // The caption is "name, path - title". The name part is dropped when the name is empty, and only
  // the title is left when both name and path are empty.
  EXPECT_EQ(FrameCaption("Main", "/p/x.qdtprj", "T"), "Main, /p/x.qdtprj - T");
  EXPECT_EQ(FrameCaption("", "/p/x.qdtprj", "T"), "/p/x.qdtprj - T");
  EXPECT_EQ(FrameCaption("", "", "T"), "T");
  // Each "\n\r", "\r\n", lone "\n" and lone "\r" becomes one "\n". So "\n\r\n\r" gives two breaks,
  // not four.
  EXPECT_EQ(SingleLineBreaks("a\n\r\n\rb\n\rc"), "a\n\nb\nc");
  EXPECT_EQ(SingleLineBreaks("a\r\nb\nc\rd"), "a\nb\nc\nd");
}

// Every string-table id the program's code loads (a literal, or a named constant of the same
// file) is in resources/strings.txt.
TEST(FrameCommandTextTest, EveryStringIdTheProgramLoadsIsInTheTable) {
  namespace fs = std::filesystem;
  // The directory two levels above TESSARY_TEST_DATA is taken as the source root.
  const fs::path root = fs::path(TESSARY_TEST_DATA).parent_path().parent_path();
  SetStringTablePath((root / "resources" / "strings.txt").string());
  // Group 1 holds the argument of a one-argument loader. Group 2 holds the second argument of
  // ReportResourceMessage.
  const std::regex call(
      R"((?:LoadResourceString|ShowResourceMessage|TableText)\(\s*(\w+)\s*\)|ReportResourceMessage\(\s*\w+\s*,\s*(\w+)\s*\))");
  const std::regex constant(R"(constexpr\s+int\s+(k\w+)\s*=\s*(\d+)\s*;)");
  std::set<std::string> missing;
  int found = 0;
  for (const char* dir : {"app", "model", "codegen", "platform"}) {
    for (const auto& entry : fs::recursive_directory_iterator(root / dir)) {
      if (!entry.is_regular_file() || (entry.path().extension() != ".cpp" && entry.path().extension() != ".h"))
        continue;
      std::ifstream in(entry.path());
      std::stringstream ss;
      ss << in.rdbuf();
      const std::string text = ss.str();
      // Constants are collected per file, so a named id resolves only in the file that defines it.
      std::map<std::string, int> constants;
      for (std::sregex_iterator it(text.begin(), text.end(), constant), end; it != end; ++it)
        constants[(*it)[1]] = std::stoi((*it)[2]);
      for (std::sregex_iterator it(text.begin(), text.end(), call), end; it != end; ++it) {
        std::string arg = (*it)[1].matched ? (*it)[1].str() : (*it)[2].str();
        int id = -1;
        // An argument starting with a digit is a literal id.
        if (std::isdigit(static_cast<unsigned char>(arg[0])))
          id = std::stoi(arg);
        else if (auto c = constants.find(arg); c != constants.end())
          id = c->second;
        else
          continue;  // a parameter passed through (the definitions themselves)
        ++found;
        std::string ignored;
        if (!FindResourceString(id, ignored))
          missing.insert(entry.path().filename().string() + ": " + std::to_string(id));
      }
    }
  }
  ResetStringTable();
  // The minimum count guards against the patterns matching nothing, which would make the test pass
  // without checking anything.
  EXPECT_GT(found, 20);
  // Each missing id is reported once per file, with the file name, because they are gathered in a
  // set.
  for (const std::string& m : missing) ADD_FAILURE() << "string id not in the table: " << m;
}

// The recent-projects list: ten entries kept in the settings file, short menu texts.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "app/RecentFiles.h"
#include "platform/Profile.h"

namespace {

// Each test gets its own config directory through TESSARY_CONFIG_DIR, named by process id and test
// name, so separate runs and tests never share a settings file.
class RecentFilesTest : public ::testing::Test {
protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() / ("tessary_recent_" + std::to_string(::getpid()) + "_" +
                                                     ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clearing the directory first removes anything left over from an earlier run with the same
    // name.
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    ::setenv("TESSARY_CONFIG_DIR", dir_.c_str(), 1);
  }
  void TearDown() override {
    ::unsetenv("TESSARY_CONFIG_DIR");
    std::filesystem::remove_all(dir_);
  }
  std::filesystem::path dir_;
};

}  // namespace

// Paths of up to 30 characters are returned unchanged; a longer path keeps its last 27 characters
// behind "...", giving exactly 30.
TEST_F(RecentFilesTest, LabelsAreCutTo30CharactersKeepingTheEnd) {
  EXPECT_EQ(RecentFiles::ShortLabel("/p/shop.qpj"), "/p/shop.qpj");
  std::string exact(30, 'a');
  EXPECT_EQ(RecentFiles::ShortLabel(exact), exact);
  std::string label = RecentFiles::ShortLabel("/home/someone/projects/accounting/ledger.qpj");
  EXPECT_EQ(label.size(), 30u);
  EXPECT_EQ(label, "...jects/accounting/ledger.qpj");
}

// Of twelve paths added, only the ten newest are kept, newest first. The inner scope ends the
// object before the settings are read back.
TEST_F(RecentFilesTest, KeepsTenNewestAndStoresThemAtOnce) {
  {
    RecentFiles files("tessary.ini");
    for (int i = 1; i <= 12; ++i) files.AddFileToHistory("/p/project" + std::to_string(i) + ".qpj");
    EXPECT_EQ(files.GetCount(), 10u);
    EXPECT_EQ(files.GetHistoryFile(0), "/p/project12.qpj");
  }
  EXPECT_EQ(GetPrivateProfileString("Recent File List", "File1", "", 300, "tessary.ini"), "/p/project12.qpj");
  EXPECT_EQ(GetPrivateProfileString("Recent File List", "File10", "", 300, "tessary.ini"), "/p/project3.qpj");
  EXPECT_EQ(GetPrivateProfileString("Recent File List", "File11", "-", 300, "tessary.ini"), "-");

  // LoadFromSettings restores the same order. PathForId maps kFirstId + n to entry n and returns
  // an empty string past the last entry.
  RecentFiles again("tessary.ini");
  again.LoadFromSettings();
  ASSERT_EQ(again.GetCount(), 10u);
  EXPECT_EQ(again.GetHistoryFile(0), "/p/project12.qpj");
  EXPECT_EQ(again.GetHistoryFile(9), "/p/project3.qpj");
  EXPECT_EQ(again.PathForId(RecentFiles::kFirstId + 1), "/p/project11.qpj");
  EXPECT_EQ(again.PathForId(RecentFiles::kFirstId + 10), "");

  // Removing an entry shortens the stored list.
  again.RemoveFileFromHistory(0);
  // Removing entry 0 moves the rest up one key, so File10 is left absent.
  EXPECT_EQ(GetPrivateProfileString("Recent File List", "File1", "", 300, "tessary.ini"), "/p/project11.qpj");
  EXPECT_EQ(GetPrivateProfileString("Recent File List", "File10", "-", 300, "tessary.ini"), "-");
}

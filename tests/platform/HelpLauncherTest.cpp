// The help launcher: the callers' table, where books lie, pages per context, a missing book
// reported once, a desktop opener that fails reported when it has ended, and the books shipped
// with the program.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/HelpLauncher.h"
#include "platform/MessageBox.h"
#include "platform/PlatformServices.h"
#include "tests/platform/WatchSupport.h"

namespace {

// A viewer that records each call it receives and returns the answer set by the test, which lets
// the tests make the viewer succeed or fail.
class RecordingViewer : public HelpViewer {
public:
  bool Show(const std::string& book, int command, uint32_t data) override {
    calls.push_back({book, command, data});
    return answer;
  }
  std::vector<HelpCall> calls;
  bool answer = true;
};

class HelpLauncherTest : public ::testing::Test {
protected:
  // The once-only reports are reset both before and after each test, so a book reported in one
  // test is reported again in the next.
  void SetUp() override {
    ResetHelpReports();
    services_->helpViewer = &viewer_;
  }
  // The services are restored before the members are destroyed. This clears the pointer to viewer_
  // while it still exists.
  void TearDown() override {
    services_.Restore();
    ResetHelpReports();
  }
  // Creates help/<stem>/<stem>.hhp under the temporary directory, holding only an "[OPTIONS]"
  // line. This is the layout GetHelpBookPath expects.
  std::string MakeBook(const std::string& stem) {
    std::filesystem::create_directories(dir_.Path() + "/help/" + stem);
    std::string book = dir_.Path() + "/help/" + stem + "/" + stem + ".hhp";
    std::ofstream(book) << "[OPTIONS]\n";
    return book;
  }
  TempDir dir_;
  RecordingViewer viewer_;
  ScopedPlatformServices services_;
  MessageBoxRecorder boxes_;
};

TEST_F(HelpLauncherTest, TheHelpCommandsOpenTheirBooksAtTheirPlaces) {
  EXPECT_EQ(GetHelpMenuCall(kCmTechnicalSupport), (HelpCall{"OODHELP.CHM", kHelpContext, 2}));
  EXPECT_EQ(GetHelpMenuCall(kCmHelpIndex), (HelpCall{"OODHELP.CHM", kHelpDisplayIndex, 0}));
  EXPECT_EQ(GetHelpMenuCall(kCmTutorial), (HelpCall{"TUT.CHM", kHelpDisplayTopic, 0}));
  // A command with no table entry gives a result that tests false.
  EXPECT_FALSE(GetHelpMenuCall(1902));
  EXPECT_EQ(GetDialogHelpCall(kMembersDialogHelpContext), (HelpCall{"OODHELP.CHM", kHelpContext, 16}));
}

TEST_F(HelpLauncherTest, BooksLieInTheHelpFolderBesideTheProgram) {
  EXPECT_EQ(GetHelpBookPath("OODHELP.CHM", "/opt/t"), "/opt/t/help/oodhelp/oodhelp.hhp");
  EXPECT_EQ(GetHelpBookPath("TUT.CHM", "/opt/t"), "/opt/t/help/tut/tut.hhp");
  // The book name is lowercased and its extension and directory parts are dropped, so
  // "../../etc/passwd.chm" still resolves inside help/passwd.
  EXPECT_EQ(GetHelpBookPath("../../etc/passwd.chm", "/opt/t"), "/opt/t/help/passwd/passwd.hhp");
}

TEST_F(HelpLauncherTest, AContextShowsItsOwnPageOrTheStartPage) {
  std::string book = MakeBook("oodhelp");
  std::ofstream(dir_.Path() + "/help/oodhelp/context2.html") << "<html></html>";
  const std::string dir = dir_.Path() + "/help/oodhelp/";
  EXPECT_EQ(GetHelpPagePath(book, kHelpContext, 2), dir + "context2.html");
  // A context with no page of its own falls back to the book's start page, <stem>.html. Any
  // command other than a context lookup always gets the start page.
  EXPECT_EQ(GetHelpPagePath(book, kHelpContext, 99), dir + "oodhelp.html");
  EXPECT_EQ(GetHelpPagePath(book, kHelpDisplayTopic, 2), dir + "oodhelp.html");
}

TEST_F(HelpLauncherTest, ABookIsHandedToTheViewer) {
  std::string book = MakeBook("oodhelp");
  // A return of 1 means the book was handed to the viewer; 0 means it was not.
  EXPECT_EQ(LaunchHelpFrom(dir_.Path(), "OODHELP.CHM", kHelpContext, 2), 1u);
  ASSERT_EQ(viewer_.calls.size(), 1u);
  EXPECT_EQ(viewer_.calls[0], (HelpCall{book, kHelpContext, 2}));
  EXPECT_EQ(boxes_.Count(), 0u);
}

TEST_F(HelpLauncherTest, AMissingBookIsReportedOnce) {
  // Three launches of the same missing book give only one message box, which names the book and
  // has the caption "Help".
  for (int i = 0; i < 3; ++i) EXPECT_EQ(LaunchHelpFrom(dir_.Path(), "TUT.CHM", kHelpDisplayTopic, 0), 0u);
  ASSERT_EQ(boxes_.Count(), 1u);
  EXPECT_NE(boxes_.Last().text.find("TUT.CHM"), std::string::npos);
  EXPECT_EQ(boxes_.Last().caption, "Help");
  EXPECT_TRUE(viewer_.calls.empty());
  // Another missing book gets its own report; a viewer that fails is reported once too.
  MakeBook("oodhelp");
  viewer_.answer = false;
  // The failing viewer gives 0 on both calls but only one further box, for two in all.
  EXPECT_EQ(LaunchHelpFrom(dir_.Path(), "OODHELP.CHM", kHelpContext, 2), 0u);
  EXPECT_EQ(LaunchHelpFrom(dir_.Path(), "OODHELP.CHM", kHelpContext, 2), 0u);
  EXPECT_EQ(boxes_.Count(), 2u);
}

TEST_F(HelpLauncherTest, WithoutAViewerTheDesktopsOpenerFailingIsReportedOnceItEnded) {
  services_->helpViewer = nullptr;
  const std::string book = MakeBook("oodhelp");
  std::ofstream(dir_.Path() + "/help/oodhelp/oodhelp.html") << "<html></html>";
  const std::string ran = dir_.File("ran");
  // Judging by the checks below, the stub records the page it was asked to open in ran and ends
  // with exit status 3.
  StubOpener opener(dir_.Path(), 3, ran);
  WatchLoop loop;
  // The launch returns 1 at once. The failure is reported only after the opener has ended, so the
  // loop runs until the box appears.
  EXPECT_EQ(LaunchHelpFrom(dir_.Path(), "OODHELP.CHM", kHelpDisplayTopic, 0), 1u);
  ASSERT_TRUE(loop.RunUntil([&] { return boxes_.Count() == 1; }));
  EXPECT_EQ(ReadFile(ran), dir_.Path() + "/help/oodhelp/oodhelp.html\n");
  EXPECT_EQ(boxes_.Last().text, "The help file " + book +
                                    " can not be shown. The desktop has no program that opens this document "
                                    "(xdg-open ended with exit status 3).");
  EXPECT_EQ(boxes_.Last().caption, "Help");
}

TEST(ShippedHelpBooks, EveryContextHasAPageAndEveryListedFileExists) {
  const std::string help = std::string(TESSARY_TEST_DATA) + "/../../resources/help";
  // Every listed context must resolve to its own page, context<N>.html, and not to the start page.
  for (int context : {2, 15, 16, 17, 18, 41, 42, 43, 46, 47, 48})
    EXPECT_EQ(GetHelpPagePath(help + "/oodhelp/oodhelp.hhp", kHelpContext, static_cast<uint32_t>(context)),
              help + "/oodhelp/context" + std::to_string(context) + ".html");
  for (std::string stem : {"oodhelp", "tut"}) {
    std::ifstream project(help + "/" + stem + "/" + stem + ".hhp");
    ASSERT_TRUE(project) << stem;
    std::string line;
    bool files = false;
    int listed = 0;
    while (std::getline(project, line)) {
      // Every non-empty line after the [FILES] header must name an existing file. Each book must
      // list more than one file and have its start page.
      if (line == "[FILES]")
        files = true;
      else if (files && !line.empty()) {
        ++listed;
        EXPECT_TRUE(std::filesystem::is_regular_file(help + "/" + stem + "/" + line)) << line;
      }
    }
    EXPECT_GT(listed, 1) << stem;
    EXPECT_TRUE(std::filesystem::is_regular_file(help + "/" + stem + "/" + stem + ".html"));
  }
}

}  // namespace

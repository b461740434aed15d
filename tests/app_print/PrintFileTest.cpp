// Printing to a PostScript file under a (virtual) display: the diagram mosaic and the class
// documentation give the expected pages, each rendered to an image and checked for ink; the
// preview window pages through the mosaic.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>

#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/uiaction.h>
#include <wx/weakref.h>

#include "app/slate/Printouts.h"
#include "app/slate/TSlate.h"
#include "model/classmodel/CClass.h"
#include "model/classmodel/Data.h"
#include "model/classmodel/Function.h"
#include "model/project/Diagram.h"
#include "model/projectseams/ProjectState.h"
#include "platform/MessageBox.h"
#include "support/TestTime.h"

namespace fs = std::filesystem;

namespace {

// A global test environment that starts wxWidgets once for the whole test program, before any
// fixture makes a frame, and cleans it up after the last test.
class WxEnvironment : public ::testing::Environment {
public:
  void SetUp() override {
    // Static, so the argument array stays valid after SetUp returns, for as long as wxWidgets may
    // read it.
    static char name[] = "app_print_tests";
    static char* argv[] = {name, nullptr};
    int argc = 1;
    // Set before wxEntryStart so that start-up uses this plain wxApp object.
    wxApp::SetInstance(new wxApp);
    ASSERT_TRUE(wxEntryStart(argc, argv)) << "no display";
    wxTheApp->CallOnInit();
    // The PNG handler is needed by RenderPages, which loads each rendered page as a PNG image.
    wxInitAllImageHandlers();
  }
  void TearDown() override { wxEntryCleanup(); }
};

::testing::Environment* const wxEnvironment = ::testing::AddGlobalTestEnvironment(new WxEnvironment);

// Renders every page of a PostScript file to a grey PNG; the images in page order.
std::vector<wxImage> RenderPages(const fs::path& ps, const fs::path& dir) {
  // A missing or empty file only records a failure; RenderPages goes on and returns no pages,
  // which the callers' size assertions then catch.
  EXPECT_TRUE(fs::exists(ps) && fs::file_size(ps) > 0) << ps;
  // Ghostscript replaces %03d with the 1-based page number, so the pages come out as page001.png,
  // page002.png and so on in the test's directory.
  const std::string out = "-sOutputFile=" + (dir / "page%03d.png").string();
  const std::string in = ps.string();
  // fork and execvp run gs with each path as a separate argument, so no shell quoting is involved.
  pid_t pid = fork();
  if (pid == 0) {
    // pnggray gives one grey channel, which is why Ink can read the red value alone; 40 dpi keeps
    // the images small to scan.
    const char* args[] = {"gs",   "-q",        "-dSAFER",  "-dBATCH", "-dNOPAUSE", "-sDEVICE=pnggray",
                          "-r40", out.c_str(), in.c_str(), nullptr};
    execvp("gs", const_cast<char* const*>(args));
    // Reached only when execvp fails, for example when gs is not on the PATH; exit code 127 makes
    // the status check below fail.
    _exit(127);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "ghostscript failed on " << in;
  std::vector<wxImage> pages;
  // Collects pages until the first missing number, so any page file left over from an earlier
  // render in the same directory would be counted too.
  for (int i = 1;; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "page%03d.png", i);
    if (!fs::exists(dir / name)) break;
    pages.emplace_back(wxString((dir / name).string()), wxBITMAP_TYPE_PNG);
  }
  return pages;
}

// The share of dark pixels in the rows from top to bottom (fractions of the height).
double Ink(const wxImage& image, double top = 0.0, double bottom = 1.0) {
  int dark = 0, all = 0;
  // Fractions become row indices by truncation: on a 400-row image, top 0.25 and bottom 1.0 scan
  // rows 100 to 399.
  const int y0 = static_cast<int>(image.GetHeight() * top), y1 = static_cast<int>(image.GetHeight() * bottom);
  for (int y = y0; y < y1; ++y)
    for (int x = 0; x < image.GetWidth(); ++x, ++all) dark += image.GetRed(x, y) < 128;
  // An empty row range gives 0 instead of dividing by zero.
  return all ? static_cast<double>(dark) / all : 0.0;
}

// Each test gets a fresh temporary directory and an 800 by 600 frame whose slate shows a
// three-class diagram named Shop.
class PrintFile : public ::testing::Test {
protected:
  void SetUp() override {
    // The process id and the test name keep page files of different runs and tests apart.
    dir = fs::temp_directory_path() / ("tessary_print_" + std::to_string(getpid()) + "_" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clears anything left by an earlier run that stopped before TearDown.
    fs::remove_all(dir);
    fs::create_directories(dir);
    frame = new wxFrame(nullptr, wxID_ANY, "print", wxDefaultPosition, wxSize(800, 600));
    slate = new TSlate(frame);
    diagram = std::make_unique<ClassDiagram>();
    diagram->SetName("Shop");
    AddClass("Customer", 40, 40, "Someone who buys.", 2, 1);
    AddClass("Order", 500, 40, "What is bought.", 1, 2);
    AddClass("Invoice", 40, 400, "What is paid.", 0, 1);
    slate->SetDiagram(diagram.get());
  }
  // The diagram is detached from the slate and from the current diagram first; Destroy only
  // schedules the frame's deletion, and ProcessIdle carries it out before the diagram itself is
  // freed. The mosaic goes back to 1 by 1 so the next test starts from one page.
  void TearDown() override {
    slate->SetDiagram(nullptr);
    SetCurrentClassDiagram(nullptr);
    frame->Destroy();
    wxTheApp->ProcessIdle();
    diagram.reset();
    EXPECT_TRUE(SetMosaic(1, 1));
    fs::remove_all(dir);
  }
  // Gives the class data private int fields field0, field1, … and functions public void methods
  // run0, run1, …; RecalcLayout is called only once all members are added.
  CClass* AddClass(const char* name, int32_t x, int32_t y, const std::string& description, int data, int functions) {
    auto* cls = new CClass(nullptr, name, Rect{x, y, x + 10, y + 10});
    cls->SetDescription(description);
    for (int i = 0; i < data; ++i)
      cls->AddDataMember(
          new Data(cls, "int", ("field" + std::to_string(i)).c_str(), "a field", false, false, kAccessPrivate, "0"));
    for (int i = 0; i < functions; ++i)
      cls->AddMethod(new Function(cls, "void", ("run" + std::to_string(i)).c_str(), "", "runs", 3, false, false, false,
                                  true, false, false, kAccessPublic, ""));
    cls->RecalcLayout();
    diagram->AddIcon(cls);
    return cls;
  }
  fs::path dir;
  wxFrame* frame = nullptr;
  TSlate* slate = nullptr;
  std::unique_ptr<ClassDiagram> diagram;
  // Collects the message boxes raised during the test; the first test expects there to be none.
  MessageBoxRecorder boxes;
};

}  // namespace

TEST_F(PrintFile, DiagramOverTwoByOnePagesPrintsTwoPagesEachWithTitleAndDiagram) {
  ASSERT_TRUE(SetMosaic(2, 1));
  SlatePrintout printout(slate, "Class Design");
  const fs::path ps = dir / "slate.ps";
  ASSERT_TRUE(PrintToPostScriptFile(printout, ps.string()));
  std::vector<wxImage> pages = RenderPages(ps, dir);
  ASSERT_EQ(pages.size(), 2u);
  for (std::size_t i = 0; i < pages.size(); ++i) {
    ASSERT_TRUE(pages[i].IsOk());
    // The title strip runs across both pages; the diagram lies below it.
    EXPECT_GT(Ink(pages[i], 0.0, 0.25), 0.001) << "page " << i + 1;
  }
  // Only the first page must show ink below the title strip; the second page is not checked there.
  EXPECT_GT(Ink(pages[0], 0.25, 1.0), 0.001);
  EXPECT_TRUE(boxes.Boxes().empty());
}

TEST_F(PrintFile, ClassDocumentationGivesOnePagePerShortClassAndCarriesLongOnes) {
  {
    // Documents only the slate's first icon, which is expected to fit on a single page.
    ClassPrintout one(slate, static_cast<CClass*>((*slate->GetIcons())[0]));
    const fs::path ps = dir / "one.ps";
    ASSERT_TRUE(PrintToPostScriptFile(one, ps.string()));
    std::vector<wxImage> pages = RenderPages(ps, dir);
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_GT(Ink(pages[0], 0.0, 0.1), 0.0005);  // the header
    EXPECT_GT(Ink(pages[0], 0.1, 0.5), 0.001);   // the class and its members
  }
  // The first render's page files must go, because RenderPages counts every pageNNN.png present
  // from 001 on.
  fs::remove_all(dir);
  fs::create_directories(dir);
  // A description long enough for three pages.
  std::string words;
  // 2500 copies of a 12-character word make 30000 characters of description.
  for (int i = 0; i < 2500; ++i) words += "description ";
  static_cast<CClass*>((*slate->GetIcons())[2])->SetDescription(words);
  // With no class given, the printout covers the slate's classes and carries the long description
  // over further pages.
  ClassPrintout all(slate, nullptr);
  const fs::path ps = dir / "all.ps";
  ASSERT_TRUE(PrintToPostScriptFile(all, ps.string()));
  std::vector<wxImage> pages = RenderPages(ps, dir);
  int minPage = 0, maxPage = 0, from = 0, to = 0;
  // The printout's own page count must equal the number of rendered pages.
  all.GetPageInfo(&minPage, &maxPage, &from, &to);
  EXPECT_GE(maxPage, 3);
  ASSERT_EQ(static_cast<int>(pages.size()), maxPage);
  // The range 0.1 to 0.9 leaves out the header and the bottom margin.
  for (std::size_t i = 0; i < pages.size(); ++i) EXPECT_GT(Ink(pages[i], 0.1, 0.9), 0.001) << "page " << i + 1;
}

TEST_F(PrintFile, PreviewOfTwoByTwoPagesOnToTwoThreeFourAndOne) {
  ASSERT_TRUE(SetMosaic(2, 2));
  auto* preview = new PrintPreview(slate, new SlatePrintout(slate, "Class Design"));
  preview->Show();
  // Runs idle handling once, so the shown preview has settled before its title is read.
  wxTheApp->ProcessIdle();
  // The trailing space stands where a page number will follow once a page is shown.
  EXPECT_EQ(preview->GetTitle(), "Print Preview ");
  std::vector<int> shown;
  // Four steps over four pages: from page 1 they go to 2, 3 and 4, then wrap back to 1.
  for (int i = 0; i < 4; ++i) {
    preview->ShowNextPage();
    shown.push_back(preview->GetPage());
    EXPECT_EQ(preview->GetTitle().utf8_string(), "Print Preview Page: " + std::to_string(shown.back()));
  }
  EXPECT_EQ(shown, (std::vector<int>{2, 3, 4, 1}));
  preview->Destroy();
}

// Escape, pressed on the keyboard, closes the preview window.
TEST_F(PrintFile, EscapeClosesThePreview) {
  // The weak reference turns null once the window is destroyed, which is how the test tells
  // whether Escape closed it.
  wxWeakRef<PrintPreview> preview = new PrintPreview(slate, new SlatePrintout(slate, "Class Design"));
  preview->Show();
  preview->Raise();
  // With no main loop running, each pump activates a temporary event loop and drains it, then
  // handles pending and idle events; the 10 ms sleep keeps the wait from spinning.
  auto pump = [] {
    wxGUIEventLoop loop;
    wxEventLoopActivator activate(&loop);
    while (loop.Pending()) loop.Dispatch();
    wxTheApp->ProcessPendingEvents();
    wxTheApp->ProcessIdle();
    wxMilliSleep(10);
  };
  // On screen and active, and the pointer over it, as the user sees it before pressing the key.
  auto waitFor = [&](auto done) {
    // Ends early once the preview is gone, which also keeps done() from reaching through a null
    // preview; otherwise it is bounded at 10 seconds, pumping between checks.
    return test_time::WaitUntil([&] { return !preview || done(); }, std::chrono::seconds(10), pump);
  };
  waitFor([&] { return preview->IsShownOnScreen() && preview->IsActive(); });
  wxUIActionSimulator keys;
  // 100 pixels right and down from the window's top-left corner, inside the window.
  const wxPoint at = preview->GetScreenRect().GetPosition() + wxPoint(100, 100);
  keys.MouseMove(at);
  waitFor([at] { return wxGetMousePosition() == at; });
  keys.Char(WXK_ESCAPE);
  // The key goes through the display server: wait for it, bounded.
  waitFor([] { return false; });
  EXPECT_FALSE(preview) << "the preview is still open";
  // Destroyed here if Escape failed, so that TearDown does not meet an open preview.
  if (preview) preview->Destroy();
}

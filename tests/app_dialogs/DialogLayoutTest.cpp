// The class dialog and every page of the project wizard as they are shown: no control is cut
// off, lies outside the dialog or overlaps another. A PNG of each is kept with the test's files.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <memory>

#include <fcntl.h>
#include <unistd.h>

#include <fstream>
#include <iterator>

#include <wx/app.h>
#include <wx/choicdlg.h>

#include <wx/evtloop.h>
#include <wx/radiobut.h>
#include <wx/utils.h>

#include "DialogHarness.h"
#include "app/dialogs/ClassDialogs.h"
#include "app/dialogs/DialogBases.h"
#include "app/dialogs/ProjectDialogs.h"
#include "model/classmodel/CClass.h"
#include "platform/MessageBox.h"
#include "platform/TestSupport.h"
#include "support/TestTime.h"

namespace {

// Counts the paint events a window gets, and passes each on.
class PaintWatch {
public:
  explicit PaintWatch(wxWindow* window) : window_(window) { window_->Bind(wxEVT_PAINT, &PaintWatch::OnPaint, this); }
  ~PaintWatch() { window_->Unbind(wxEVT_PAINT, &PaintWatch::OnPaint, this); }
  int Count() const { return count_; }

private:
  void OnPaint(wxPaintEvent& event) {
    ++count_;
    event.Skip();
  }
  wxWindow* window_;
  int count_ = 0;
};

// Lets the display map and paint the window before it is read back: waits (at most ten seconds)
// for the window's paint event, whose drawing also draws its controls. The test runs no main loop
// of its own, so one is made for the wait.
void Settle(wxWindow* window) {
  PaintWatch paints(window);
  window->Raise();
  window->Refresh();
  wxGUIEventLoop own;
  std::unique_ptr<wxEventLoopActivator> activator;
  wxEventLoopBase* loop = wxEventLoopBase::GetActive();
  if (loop == nullptr) {
    activator = std::make_unique<wxEventLoopActivator>(&own);
    loop = &own;
  }
  const auto limit = std::chrono::steady_clock::now() + test_time::Scaled(std::chrono::seconds(10));
  while (paints.Count() == 0 && std::chrono::steady_clock::now() < limit) {
    loop->DispatchTimeout(50);
    wxTheApp->ProcessPendingEvents();
    wxTheApp->ProcessIdle();
  }
  while (loop->Pending()) loop->Dispatch();
  ASSERT_GT(paints.Count(), 0) << "the window was not painted within ten seconds";
}

std::string ShotDirectory(const TempDir& dir) {
  const char* keep = std::getenv("TESSARY_SHOT_DIR");
  return keep != nullptr ? keep : dir.Path();
}

void ExpectWholeLayout(wxWindow* dialog, const std::string& png) {
  Settle(dialog);
  for (const std::string& problem : LayoutProblems(dialog)) ADD_FAILURE() << png << ": " << problem;
  EXPECT_TRUE(SaveScreenshot(dialog, png));
}

// Each dialog in a test of its own: the test display shows the first window a process maps,
// so the PNG holds the dialog when the test runs alone (as ctest runs it); the rectangle checks
// hold in any case.
TEST(DialogLayoutTest, ClassDialogShowsEveryControlWhole) {
  TempDir dir;
  MessageBoxRecorder boxes;
  CClass cls(nullptr, "Shape", Rect{0, 0, 300, 100});
  ClassDialogData d;
  d.name = "Shape";
  d.accessChoices = {"public", "protected", "private", "package"};
  d.modifierChoices = {"normal", "abstract", "final"};
  d.strategyChoices = {"none", "new-table", "subclass-table", "superclass-table"};
  uint16_t phase = 2;
  ClassDialog dialog(nullptr, cls, d, &phase);
  dialog.Show();
  ExpectWholeLayout(&dialog, ShotDirectory(dir) + "/class_dialog.png");
  dialog.Hide();
}

void ExpectWizardPageWhole(int page) {
  TempDir dir;
  MessageBoxRecorder boxes;
  ProjectOptionsData data;
  data.projectFile = dir.File("p.qdtprj");
  TProjectOptionDialog wizard(nullptr, data, true);
  for (int p = 1; p < page; ++p) {
    if (p == 3) {
      dynamic_cast<wxRadioButton*>(wizard.FindWindow(TProjectOptionDialog::kIdApplet))->SetValue(true);
      wizard.GetWizard().SetApplet(true);
    }
    wizard.CmNext();
  }
  ASSERT_EQ(wizard.GetWizard().GetPage(), page);
  wizard.Show();
  ExpectWholeLayout(&wizard, ShotDirectory(dir) + "/wizard_page" + std::to_string(page) + ".png");
  wizard.Hide();
}

TEST(DialogLayoutTest, WizardPage1ShowsEveryControlWhole) { ExpectWizardPageWhole(1); }
TEST(DialogLayoutTest, WizardPage2ShowsEveryControlWhole) { ExpectWizardPageWhole(2); }
TEST(DialogLayoutTest, WizardPage3ShowsEveryControlWhole) { ExpectWizardPageWhole(3); }
TEST(DialogLayoutTest, WizardPage4ShowsEveryControlWhole) { ExpectWizardPageWhole(4); }

}  // namespace

// What the process writes to its error output while body runs (the toolkit's warnings go there).
template <class Body>
std::string ErrorOutputOf(const TempDir& dir, Body body) {
  const std::string file = dir.File("stderr.txt");
  std::fflush(stderr);
  const int saved = ::dup(2);
  const int out = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  ::dup2(out, 2);
  ::close(out);
  body();
  std::fflush(stderr);
  ::dup2(saved, 2);
  ::close(saved);
  std::ifstream in(file);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The short lists the program asks from ("Select Function Type" has two rows) are shown whole,
// with room for the list's scroll bar, and the toolkit has nothing to warn about.
TEST(DialogLayoutTest, ChoiceBoxesShowTheirShortListsWithoutToolkitWarnings) {
  TempDir dir;
  const std::vector<std::vector<wxString>> lists = {
      {"General", "Constructor"}, {"Inheritance"}, {"a", "b", "c", "d", "e"}};
  for (const auto& list : lists) {
    SCOPED_TRACE(list.size());
    wxArrayString entries;
    for (const wxString& e : list) entries.Add(e);
    const std::string said = ErrorOutputOf(dir, [&] {
      wxSingleChoiceDialog dialog(nullptr, "Function type", "Select Function Type", entries);
      FitChoiceList(&dialog);
      dialog.Show();
      Settle(&dialog);
      for (const std::string& problem : LayoutProblems(&dialog)) ADD_FAILURE() << problem;
      dialog.Hide();
    });
    EXPECT_EQ(said.find("Gtk-"), std::string::npos) << said;
  }
}

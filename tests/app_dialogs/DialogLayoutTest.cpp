// The class dialog and every page of the project wizard as they are shown: no control is cut
// off, lies outside the dialog or overlaps another. A PNG of each is kept with the test's files.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include <wx/app.h>

#include <wx/evtloop.h>
#include <wx/radiobut.h>
#include <wx/utils.h>

#include "DialogHarness.h"
#include "app/dialogs/ClassDialogs.h"
#include "app/dialogs/ProjectDialogs.h"
#include "model/classmodel/CClass.h"
#include "platform/MessageBox.h"
#include "platform/TestSupport.h"

namespace {

constexpr int kPaintDelayMs = 700;

// Lets the display map and paint the window before it is read back: the test runs no main
// loop of its own, so one is made for the wait.
void Settle(wxWindow* window) {
  window->Raise();
  window->Refresh();
  wxGUIEventLoop own;
  std::unique_ptr<wxEventLoopActivator> activator;
  wxEventLoopBase* loop = wxEventLoopBase::GetActive();
  if (loop == nullptr) {
    activator = std::make_unique<wxEventLoopActivator>(&own);
    loop = &own;
  }
  for (int i = 0; i < kPaintDelayMs / 10; ++i) {
    while (loop->Pending()) loop->Dispatch();
    wxTheApp->ProcessPendingEvents();
    wxTheApp->ProcessIdle();
    wxMilliSleep(10);
  }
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
      dynamic_cast<wxRadioButton*>(wizard.FindWindow(111))->SetValue(true);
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

// The import in the program: the progress window shows the file and the line while a run goes
// on, its Cancel stops the run after the current file, members made meanwhile start in the last
// phase, and the frame answers the import command.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <wx/button.h>
#include <wx/timer.h>
#include <wx/toplevel.h>

#include "AppHarness.h"
#include "app/ToodApp.h"
#include "app/ToodFrame.h"
#include "app/import/ImportProgressWindow.h"
#include "app/menu/CommandIds.h"
#include "app/slate/TSlate.h"
#include "codegen/import/SourceImport.h"
#include "model/classmodel/CClass.h"
#include "platform/MessageBox.h"
#include "support/ProjectFixture.h"

namespace {

MessageBoxRecorder* g_boxes = nullptr;
void InstallRecorder() { g_boxes = new MessageBoxRecorder; }

CClass* FindShown(TSlate& slate, const std::string& name) {
  if (slate.GetIcons())
    for (Icon* icon : *slate.GetIcons())
      if (auto* c = dynamic_cast<CClass*>(icon); c && c->GetNameText() == name) return c;
  return nullptr;
}

// A class of many lines, so that the run lets window messages through for a while.
std::string LongClass(const std::string& name) {
  std::string text = "public class " + name + " {\n  int value;\n";
  for (int i = 0; i < 400; ++i)
    text += "  int m" + std::to_string(i) + "(int x) {\n    // line\n    return x + " + std::to_string(i) + ";\n  }\n";
  return text + "}\n";
}

// Presses Cancel of the progress window once, from inside the run, and notes what it showed.
class CancelDuringRun : public wxTimer {
public:
  void Notify() override {
    ImportProgressWindow* window = nullptr;
    for (wxWindow* top : wxTopLevelWindows)
      if (auto* w = dynamic_cast<ImportProgressWindow*>(top)) window = w;
    if (!window) return;  // not yet: the timer fires again
    Stop();
    seen = true;
    fileText = window->GetFileText();
    lineText = window->GetLineText();
    windowOpen = IsImportWindowOpen();
    auto* cancel = dynamic_cast<wxButton*>(window->FindWindow(ImportProgressWindow::kCancel));
    if (cancel) {
      wxCommandEvent click(wxEVT_BUTTON, cancel->GetId());
      click.SetEventObject(cancel);
      cancel->ProcessWindowEvent(click);
    }
  }
  bool seen = false;
  bool windowOpen = false;
  std::string fileText, lineText;
};

}  // namespace

TEST(ImportWindowTest, ShowsFileAndLineCancelStopsAfterTheFileAndMembersTakeTheLastPhase) {
  std::string dir = MakeTestDirectory("import-window");
  std::string config = dir + "/config";
  std::string folder = dir + "/work";
  std::string project = BuildFixtureProject(folder, config, {{"first.qdm", "First", 1}}, "first.qdm");
  std::filesystem::create_directories(folder + "/src");
  std::filesystem::create_directories(folder + "/out");
  std::ofstream(folder + "/src/Alpha.java") << LongClass("Alpha");
  std::ofstream(folder + "/src/Beta.java") << LongClass("Beta");
  std::ofstream(folder + "/run.imp") << "Alpha " << folder << "/src " << folder << "/out UTO\n"
                                     << "Beta " << folder << "/src " << folder << "/out UTO\n";

  ScenarioResult r = RunAppScenario(
      {project}, config,
      [folder](ToodApp& app, Failures& f) {
        ToodFrame* frame = app.GetFrame();
        SCENARIO_CHECK(f, frame->HasHandler(cmd::ImportUsingSpec));
        CancelDuringRun cancel;
        cancel.Start(1);
        RunImportSpec((folder + "/run.imp").c_str());
        cancel.Stop();
        SCENARIO_CHECK(f, cancel.seen);
        SCENARIO_CHECK(f, cancel.windowOpen);
        SCENARIO_CHECK(f, cancel.fileText == folder + "/src/Alpha.java");
        SCENARIO_CHECK(f, !cancel.lineText.empty());
        SCENARIO_CHECK(f, !IsImportWindowOpen());
        SCENARIO_CHECK(f, frame->wxWindow::IsEnabled());
        // The run stopped after the file it was reading.
        CClass* alpha = FindShown(*frame->GetSlate(), "Alpha");
        SCENARIO_CHECK(f, alpha != nullptr);
        SCENARIO_CHECK(f, FindShown(*frame->GetSlate(), "Beta") == nullptr);
        SCENARIO_CHECK(f, std::filesystem::exists(folder + "/out/Alpha.java"));
        SCENARIO_CHECK(f, !std::filesystem::exists(folder + "/out/Beta.java"));
        // Members made while the window was open start in the last phase.
        if (alpha) {
          SCENARIO_CHECK(f, alpha->GetMethods()->size() == 400u);
          for (Function* m : *alpha->GetMethods()) SCENARIO_CHECK(f, m->GetPhase() == 4);
          SCENARIO_CHECK(f, alpha->GetDataMembers()->size() == 1u && (*alpha->GetDataMembers())[0]->GetPhase() == 4);
        }
      },
      InstallRecorder);
  EXPECT_TRUE(r.finished);
  EXPECT_EQ(r.exitCode, 0) << r.failures;
  EXPECT_EQ(r.failures, "");
  std::filesystem::remove_all(dir);
}

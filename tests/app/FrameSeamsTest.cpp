// The folders below the main window reach it only through the frame seams: a stand-in frame
// installed in its place gets the slate's caption updates, hover class names and explorer
// command, the query service reads the stand-in's slate, and the program's own frame and
// notice are back once the stand-in's scope ends.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <wx/frame.h>

#include "AppHarness.h"
#include "app/OODToolBar.h"
#include "app/ToodApp.h"
#include "app/ToodFrame.h"
#include "app/seams/MainFrameSeams.h"
#include "app/service/OODService.h"
#include "app/slate/SlateInteraction.h"
#include "app/slate/TSlate.h"
#include "model/classmodel/CClass.h"
#include "model/project/Diagram.h"
#include "model/projectseams/ProjectState.h"
#include "platform/MessageBox.h"
#include "support/ProjectFixture.h"

namespace {

MessageBoxRecorder* g_boxes = nullptr;
void InstallRecorder() { g_boxes = new MessageBoxRecorder; }

// The frame's window is a plain one that records the commands sent to it.
class StandInFrame : public MainFrameSeams {
public:
  StandInFrame() : window_(new wxFrame(nullptr, wxID_ANY, "stand-in", wxDefaultPosition, wxSize(700, 500))) {
    window_->Bind(wxEVT_MENU, [this](wxCommandEvent& event) { commands.push_back(event.GetId()); });
    slate = new TSlate(window_);
    window_->Show();
  }
  ~StandInFrame() override { window_->Destroy(); }

  wxFrame* GetFrameWindow() override { return window_; }
  TSlate* GetSlate() const override { return slate; }
  ProjectUiController* GetController() override { return nullptr; }
  void UpdateCaption() override { ++captions; }
  void SetToolBarClassName(const std::string& name) override { names.push_back(name); }
  bool Execute(int id) override {
    commands.push_back(id);
    return true;
  }

  TSlate* slate = nullptr;
  int captions = 0;
  std::vector<std::string> names;
  std::vector<int> commands;

private:
  wxFrame* window_;
};

void Move(TSlate& slate, Point logical) {
  const Point d = slate.ToDevice(logical);
  wxMouseEvent event(wxEVT_MOTION);
  event.SetEventObject(&slate);
  event.SetPosition(wxPoint(d.x, d.y));
  slate.GetEventHandler()->ProcessEvent(event);
}

}  // namespace

TEST(FrameSeamsTest, TheSlateAndTheQueryServiceReachAStandInFrameInstalledInItsPlace) {
  std::string dir = MakeTestDirectory("frameseams");
  std::string config = dir + "/config";
  // The slate's own commands need an open project.
  std::string project = BuildFixtureProject(dir + "/work", config, {{"seams.qdm", "Seams", 1, 30, 30}}, "seams.qdm");
  ScenarioResult r = RunAppScenario(
      {project}, config,
      [](ToodApp& app, Failures& f) {
        ToodFrame* frame = app.GetFrame();
        OODService* service = app.GetQueryService();
        SCENARIO_CHECK(f, frame && service && frame->GetSlate()->GetDiagram());
        if (!frame || !service || !frame->GetSlate()->GetDiagram()) return;
        // The program installed its frame and the query service's notice.
        SCENARIO_CHECK(f, GetAppSeams().mainFrame == frame);
        SCENARIO_CHECK(f, GetAppSeams().queryDiagramChanged != nullptr);
        const wxString title = frame->GetTitle();
        ClassDiagram* current = GetCurrentClassDiagram();
        ClassDiagram diagram;
        diagram.SetName("Stand-in");
        auto* alpha = new CClass(nullptr, "Alpha", Rect{30, 30, 230, 110});
        alpha->RecalcLayout();
        diagram.AddIcon(alpha);
        {
          StandInFrame standIn;
          int notices = 0;
          AppSeams seams;
          seams.mainFrame = &standIn;
          seams.queryDiagramChanged = [&notices] { ++notices; };
          ScopedAppSeams scope(seams);

          standIn.slate->SetDiagram(&diagram);
          PumpEvents(100);
          SCENARIO_CHECK(f, standIn.captions == 1);
          SCENARIO_CHECK(f, notices == 1);
          SCENARIO_CHECK(f, service->GetDiagramOnShow() == &diagram);
          SCENARIO_CHECK(f, service->GetClassesOnShow() == std::vector<CClass*>{alpha});
          SCENARIO_CHECK(f, service->GetOpenProject() == nullptr);
          // Hovering names the class under the pointer, and "none" off it.
          Move(*standIn.slate, Point{100, 60});
          Move(*standIn.slate, Point{600, 400});
          SCENARIO_CHECK(f, (standIn.names == std::vector<std::string>{"Alpha", "none"}));
          // The slate's explorer item sends the frame's "Open Diagram Explorer..." command (1430).
          wxCommandEvent explorer(wxEVT_MENU, kCmDiagramExplorer);
          standIn.slate->GetEventHandler()->ProcessEvent(explorer);
          SCENARIO_CHECK(f, (standIn.commands == std::vector<int>{1430}));

          standIn.slate->SetDiagram(nullptr);
          SCENARIO_CHECK(f, standIn.captions == 2 && notices == 2);
          // The program's own frame heard nothing of it.
          SCENARIO_CHECK(f, frame->GetTitle() == title);
          SCENARIO_CHECK(f, frame->GetOODToolBar()->GetClassNameText() == "Class Name: none");
        }
        // The stand-in's slate goes before the diagram it showed.
        PumpEvents(50);
        SetCurrentClassDiagram(current);
        SCENARIO_CHECK(f, GetAppSeams().mainFrame == frame);
        SCENARIO_CHECK(f, GetAppSeams().queryDiagramChanged != nullptr);
        SCENARIO_CHECK(f, service->GetDiagramOnShow() == frame->GetSlate()->GetDiagram());
        SCENARIO_CHECK(f, service->GetOpenProject() != nullptr);
        SCENARIO_CHECK(f, service->GetOpenProject() == frame->GetController()->GetProject());
        SCENARIO_CHECK(f, g_boxes->Count() == 0);
      },
      InstallRecorder);
  EXPECT_TRUE(r.finished);
  EXPECT_EQ(r.exitCode, 0) << r.failures;
  EXPECT_EQ(r.failures, "");
}

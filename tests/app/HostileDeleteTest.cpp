// Deletes in the running program on diagrams whose lists a hand-built file filled with what the
// model never puts there: each icon taken off in turn the way the user does it (a class by the
// Delete command after yes to the questions, a link by its own "Delete Relationship"), the
// project saved after each as Ctrl+S does. The program must end normally and the saved diagram
// open again. And a managed class drawn on two diagrams keeps its source file when the user
// deletes it from one of them.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "AppHarness.h"
#include "app/TSplash.h"
#include "app/ToodApp.h"
#include "app/ToodFrame.h"
#include "app/menu/CommandIds.h"
#include "app/slate/TSlate.h"
#include "model/classmodel/CClass.h"
#include "model/classmodel/Relationship.h"
#include "model/controller/ProjectUiController.h"
#include "model/elements/IconManager.h"
#include "model/elements/TextBase.h"
#include "model/project/Diagram.h"
#include "model/project/DiagramFile.h"
#include "model/project/DiagramRef.h"
#include "model/project/ModelRepository.h"
#include "platform/MessageBox.h"
#include "support/ProjectFixture.h"

namespace {

MessageBoxRecorder* g_boxes = nullptr;
void InstallRecorder() { g_boxes = new MessageBoxRecorder; }

std::string Hostile(const std::string& name) { return std::string(TESSARY_TEST_DATA) + "/hostile/" + name; }

void Command(ToodFrame* frame, int id) {
  wxCommandEvent event(wxEVT_MENU, id);
  frame->GetEventHandler()->ProcessEvent(event);
}

// Takes every class, link and note off the diagram on show, one after another, as the user does,
// saving after each.
void DeleteEveryIcon(ToodApp& app, Failures& f, bool backwards) {
  ToodFrame* frame = app.GetFrame();
  TSlate* slate = frame->GetSlate();
  if (TSplash* splash = GetCurrentSplash()) splash->CloseSplash();
  PumpEvents(200);
  ClassDiagram* diagram = slate->GetDiagram();
  SCENARIO_CHECK(f, diagram != nullptr);
  if (diagram == nullptr) return;
  for (int step = 0;; ++step) {
    std::vector<Icon*> icons(diagram->GetIcons()->begin(), diagram->GetIcons()->end());
    if (backwards) std::reverse(icons.begin(), icons.end());
    auto it = std::find_if(icons.begin(), icons.end(), [](Icon* icon) {
      return dynamic_cast<CClass*>(icon) || dynamic_cast<LinkChain*>(icon) || dynamic_cast<Annotation*>(icon);
    });
    if (it == icons.end()) break;
    if (step > 20) {
      f.push_back("an icon does not go");
      return;
    }
    Icon* icon = *it;
    IconManager& selection = GetSelection();
    selection.ClearSelection();
    if (auto* cls = dynamic_cast<CClass*>(icon)) {
      if (cls->GetAttachedCount() > 0) g_boxes->Script(MbAnswer::Yes);  // remove its relationships
      if (!cls->IsLibraryClass()) g_boxes->Script(MbAnswer::Yes);       // and its source
      selection.SetSelected(cls, true);
      Command(frame, cmd::Delete);
    } else if (dynamic_cast<LinkChain*>(icon)) {
      selection.SetSelected(icon, true);
      icon->HandleCommand(slate, kCmLinkDelete);  // what the link's menu entry runs
    } else {
      selection.SetSelected(icon, true);
      Command(frame, cmd::Delete);
    }
    PumpEvents(50);
    Command(frame, cmd::SaveProject);
  }
}

// Diagrams that open (their lists cut to what the model holds), text and binary, with the order
// of deletes that frees what a list still held before the read cut it.
TEST(HostileDeleteTest, DiagramsWithForeignListEntriesSurviveDeletingEveryIcon) {
  struct Case {
    const char* fixture;
    bool backwards;
  };
  for (const Case& c : {Case{"diagram-links-base-list-foreign-link", false},
                        Case{"diagram-links-base-list-association", false}, Case{"diagram-links-base-list-class", false},
                        Case{"diagram-links-base-link-listed-twice", true}}) {
    for (const char* ext : {".qdm", ".qdw"}) {
      SCOPED_TRACE(std::string(c.fixture) + ext);
      const std::string dir = MakeTestDirectory("hostiledelete");
      const std::string config = dir + "/config";
      const std::string folder = dir + "/work";
      const std::string file = std::string("hostile") + ext;
      const std::string project = BuildFixtureProject(folder, config, {{file, "Hostile", 0, 30, 30}}, file);
      std::filesystem::copy_file(Hostile(std::string(c.fixture) + ext), folder + "/" + file,
                                 std::filesystem::copy_options::overwrite_existing);
      const bool backwards = c.backwards;
      ScenarioResult r = RunAppScenario(
          {project}, config, [backwards](ToodApp& app, Failures& f) { DeleteEveryIcon(app, f, backwards); },
          InstallRecorder, 120);
      EXPECT_TRUE(r.finished);
      EXPECT_EQ(r.exitCode, 0) << r.failures;
      EXPECT_EQ(r.failures, "");
      DiagramReadResult again =
          ReadDiagramBytes(FileBytes(folder + "/" + file), std::string(ext) == ".qdm", file);
      EXPECT_EQ(again.status, DiagramReadStatus::Loaded) << again.why;
      std::filesystem::remove_all(dir);
    }
  }
}

// The same managed class on two diagrams of a project: deleting it (with its source) from the
// diagram on show leaves the file that the other diagram's class still writes, hand-written
// code included.
TEST(HostileDeleteTest, DeletingAClassKeepsTheFileAnotherClassStillWrites) {
  const std::string dir = MakeTestDirectory("hostiledelete");
  const std::string config = dir + "/config";
  const std::string folder = dir + "/work";
  const std::string project =
      BuildFixtureProject(folder, config, {{"first.qdm", "First", 0, 30, 30}, {"second.qdm", "Second", 0, 30, 30}},
                          "first.qdm");
  for (const char* name : {"/first.qdm", "/second.qdm"})
    std::filesystem::copy_file(std::string(TESSARY_TEST_DATA) + "/golden/diagram-576.qdm", folder + name,
                               std::filesystem::copy_options::overwrite_existing);
  const std::string source = folder + "/com/example/shop/Order.java";
  std::filesystem::create_directories(folder + "/com/example/shop");
  {
    std::ofstream out(source);
    out << "package com.example.shop;\n\ninterface Order {\n  // Keep_Hand: written by hand\n}\n";
  }

  ScenarioResult r = RunAppScenario(
      {project}, config,
      [&source](ToodApp& app, Failures& f) {
        ToodFrame* frame = app.GetFrame();
        TSlate* slate = frame->GetSlate();
        if (TSplash* splash = GetCurrentSplash()) splash->CloseSplash();
        PumpEvents(200);
        ProjectUiController* controller = frame->GetController();
        auto* repository = dynamic_cast<ModelRepository*>(controller->GetCurrentProject());
        SCENARIO_CHECK(f, repository != nullptr && repository->GetDiagramCount() == 2);
        if (repository == nullptr || repository->GetDiagramCount() != 2) return;
        // Both diagrams shown in turn: the first stays in memory with its class.
        for (DiagramRef* ref : *repository->GetDiagrams())
          if (ref->GetFileName() == "second.qdm") controller->SetCurrentDiagram(ref, true);
        PumpEvents(100);
        CClass* order = slate->FindClassIcon("Order");
        SCENARIO_CHECK(f, order != nullptr && !order->IsLibraryClass());
        if (order == nullptr) return;
        SCENARIO_CHECK(f, std::filesystem::exists(source));
        GetSelection().ClearSelection();
        GetSelection().SetSelected(order, true);
        g_boxes->Script(MbAnswer::Yes);  // "Deleting a non library class will also delete its source."
        Command(frame, cmd::Delete);
        PumpEvents(100);
        SCENARIO_CHECK(f, slate->FindClassIcon("Order") == nullptr);
        SCENARIO_CHECK(f, std::filesystem::exists(source));
      },
      InstallRecorder, 90);
  EXPECT_TRUE(r.finished);
  EXPECT_EQ(r.exitCode, 0) << r.failures;
  EXPECT_EQ(r.failures, "");
  EXPECT_NE(FileBytes(source).find("Keep_Hand"), std::string::npos);
  std::filesystem::remove_all(dir);
}

}  // namespace

// Fixture of the project controller tests: a private settings directory and working directory,
// the settings object with its history, a message-box recorder, and fakes of the slate, the
// application and the project dialogs that record what the controller asks of them.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "model/ModelFactory.h"
#include "model/seams/ModelServices.h"
#include "model/classmodel/ClassModelState.h"
#include "model/controller/ControllerApplication.h"
#include "model/controller/ProjectOptions.h"
#include "model/controller/ProjectUiController.h"
#include "model/elements/TextLayout.h"
#include "model/project/Diagram.h"
#include "model/project/DiagramRef.h"
#include "model/project/ModelRepository.h"
#include "model/projectseams/ProjectSeams.h"
#include "model/projectseams/ProjectState.h"
#include "model/util/Environment.h"
#include "model/util/System.h"
#include "platform/MessageBox.h"
#include "platform/TestSupport.h"

// Records the slate calls: "detach", "open:<file name>" ("open:" for the blank diagram). Like
// the slate, opening a diagram loads it and makes it the current class diagram; a file that is
// there but cannot be read gets no blank diagram in its place.
class ControllerSlateFake : public SlateAccess {
public:
  void DetachDiagram() override { calls.push_back("detach"); }
  void OpenDiagramRef(DiagramRef* ref) override {
    calls.push_back("open:" + (ref ? ref->GetFileName() : std::string("null")));
    if (auto* classRef = dynamic_cast<ClassDiagramRef*>(ref)) {
      Diagram* diagram = classRef->Load();
      if (diagram == nullptr && classRef->GetLoadStatus() != DiagramLoadStatus::Unreadable)
        diagram = classRef->CreateNewDiagram();
      SetCurrentClassDiagram(dynamic_cast<ClassDiagram*>(diagram));
    }
  }
  std::vector<std::string> calls;
};

class ControllerAppFake : public ControllerApplication {
public:
  void AddRecentFile(const std::string& path) override { recentFiles.push_back(path); }
  void UpdateCaption() override { ++captionUpdates; }
  void BeginWaitCursor() override { ++waitCursors; }
  void EndWaitCursor() override { --waitCursors; }
  std::vector<std::string> recentFiles;
  int captionUpdates = 0;
  int waitCursors = 0;
};

// Answers the dialogs from scripts: each sees the record as the controller filled it and may
// change it before answering.
class ControllerDialogsFake : public ProjectDialogs {
public:
  // The scripts answer 1 for OK, anything else cancels; without a script the dialog is cancelled.
  DialogResult RunDiagramProperties(wxWindow*, ClassDiagramRef& ref, bool newDiagram) override {
    ++diagramRuns;
    return diagramScript && diagramScript(ref, newDiagram) == 1 ? DialogResult::Ok : DialogResult::Cancel;
  }
  DialogResult RunProjectOptions(wxWindow*, ProjectOptionsData& data, bool newProject) override {
    seenOptions.push_back(data);
    seenNewProject.push_back(newProject);
    return optionsScript && optionsScript(data) == 1 ? DialogResult::Ok : DialogResult::Cancel;
  }
  std::function<int(ClassDiagramRef&, bool)> diagramScript;
  std::function<int(ProjectOptionsData&)> optionsScript;
  std::vector<ProjectOptionsData> seenOptions;
  std::vector<bool> seenNewProject;
  int diagramRuns = 0;
};

// Text is measured without a display: 8 units a character, 16 a line.
class ControllerTextMeasurer : public TextMeasurer {
public:
  Point Extent(const std::string& line, int) override { return Point{static_cast<int32_t>(line.size() * 8), 16}; }
};

class ControllerTest : public ::testing::Test {
protected:
  ControllerTest() {
    RegisterModelClasses();
    System::ResetState();
    ResetProjectState();
    ResetClassModelState();
    seams->slate = &slate;
    seams->textMeasurer = &measurer;
    environment = std::make_unique<Environment>();
    std::filesystem::current_path(dir.Path());
    controller = std::make_unique<ProjectUiController>();
    controller->SetApplication(&application);
    controller->SetDialogs(&dialogs);
  }
  ~ControllerTest() override {
    controller.reset();
    environment.reset();
    seams.Restore();
    std::filesystem::current_path(startDir);
    ResetProjectState();
    System::ResetState();
  }

  // A project file with the given diagrams (each created and saved), written without the
  // controller; answers its path.
  std::string MakeProjectOnDisk(const std::string& subdir, const std::string& name,
                                const std::vector<std::string>& diagrams) {
    std::string folder = dir.Path() + "/" + subdir;
    std::filesystem::create_directories(folder);
    std::string path = folder + "/" + name;
    {
      ProjectControllerAccess neutral;
      seams->controller = &neutral;
      auto project = std::make_unique<ModelRepository>();
      project->SetFileName(path);
      for (const std::string& diagram : diagrams) project->AddDiagramFile(diagram, true);
      project->Save();
      project.reset();
      seams->controller = controller.get();
    }
    return path;
  }

  ModelRepository* Repository() const { return controller->GetRepository(); }
  std::string CurrentFile() const {
    DiagramRef* ref = controller->GetCurrentDiagram();
    return ref ? ref->GetFileName() : std::string("none");
  }
  std::vector<std::string> HistoryFiles() const {
    std::vector<std::string> files;
    for (const ProjectDiagramRef& entry : environment->GetRecentDiagrams()) files.push_back(entry.GetDiagramFile());
    return files;
  }
  std::string HistoryCurrent() const {
    std::string project, diagram;
    return environment->GetCurrentDiagram(project, diagram) ? diagram : std::string("none");
  }
  void Show(const std::string& diagramFile) {
    DiagramRef* ref = Repository()->FindDiagramByFileName(diagramFile);
    ASSERT_NE(ref, nullptr) << diagramFile;
    controller->SetCurrentDiagram(ref, true);
  }

  std::filesystem::path startDir = std::filesystem::current_path();
  ScopedModelServices seams;
  TempDir dir;
  ScopedEnv config{"TESSARY_CONFIG_DIR", dir.Path() + "/config"};
  MessageBoxRecorder boxes;
  ControllerTextMeasurer measurer;
  ControllerSlateFake slate;
  ControllerAppFake application;
  ControllerDialogsFake dialogs;
  std::unique_ptr<Environment> environment;
  std::unique_ptr<ProjectUiController> controller;
};

// ProjectUiController: the one object that opens, creates, closes, saves and switches projects
// and decides which diagram is on show, keeping the recent-diagram history and the recent-files
// list in step. While no project is open it shows the blank diagram of its placeholder project.
#pragma once

#include <memory>
#include <string>

#include "model/projectseams/ProjectSeams.h"
#include "zeps/Pobject.h"

class ClassDiagramRef;
class ControllerApplication;
class DiagramProject;
class DiagramRef;
class ModelRepository;
class ProjectDialogs;
class UnloadedDiagramProject;

class ProjectUiController : public Pobject, public ProjectControllerAccess {
public:
  static constexpr int16_t kClassId = 15522;

  // Becomes the global controller (also the project controller the model reaches) and makes
  // the placeholder project.
  ProjectUiController();
  // Stream constructor: neutral fields; Read sets them.
  explicit ProjectUiController(ObjInputStream*);
  // Saves and closes an open project, then deletes the placeholder; stops being the global
  // controller.
  // Frees an open project without saving it: the close and exit handlers call CloseProject.
  ~ProjectUiController() override;
  ProjectUiController(const ProjectUiController&) = delete;
  ProjectUiController& operator=(const ProjectUiController&) = delete;

  int16_t GetClassId() const override { return kClassId; }
  const char* GetClassName() const override { return "ProjectUiController"; }
  void Write(ObjOutputStream& out) override;
  Pobject* Read(ObjInputStream& in) override;

  // The application (not owned; null: the neutral defaults).
  virtual void SetApplication(ControllerApplication* application);
  // Makes project the open one (closing the one before) and shows diagramName of it, or its
  // default diagram. An empty diagramName means none. The project is not taken over: it is the
  // placeholder, the one open already, or one its caller keeps.
  void SetCurrentProject(DiagramProject* project, const std::string& diagramName, bool addToHistory) override;
  // The same for a project this controller owns from here on (it frees it when it closes it).
  DiagramProject* TakeProject(std::unique_ptr<DiagramProject> project, const std::string& diagramName,
                              bool addToHistory) override;
  // Opens the project file at path (or takes the open one when it is the same file, ignoring
  // case) and shows diagramName of it. A failed open leaves the open project and the current
  // directory as they were. Answers the open project (the placeholder when none is open).
  virtual DiagramProject* OpenProject(const std::string& path, const std::string& diagramName, bool addToHistory);
  // Leaves the diagram on show (saving it) and shows ref.
  void SetCurrentDiagram(DiagramRef* ref, bool addToHistory) override;
  // Shows the placeholder's blank diagram.
  void CloseDiagram() override;
  // Saves and closes the open project; none is open afterwards.
  virtual void CloseProject();
  // Saves the open project and the diagram on show.
  virtual void SaveProject();
  // The same as one batch whose failure is not reported: the caller tells the user. True when
  // everything was written (or nothing needed to be); why says what was not, otherwise.
  bool SaveProjectQuietly(std::string& why);
  // Closes the open project without saving it again (after SaveProjectQuietly, or when the
  // user chose to leave what could not be saved); none is open afterwards.
  void DiscardProject();
  virtual void GoBack(bool peek);
  virtual void GoForward();
  // Shows the history's current diagram, or the placeholder when the history has none.
  virtual void OpenHistoryDiagram();
  // Adds the diagram files found beside the project file; answers how many were added.
  virtual int RefreshDiagramList();
  virtual DiagramProject* GetProject() const { return project_; }
  virtual DiagramRef* GetCurrentDiagram() const { return currentDiagram_; }
  // A project other than the placeholder is open.
  virtual bool HasProject() const;
  virtual void SaveDiagramAndProject();
  // Runs the diagram properties dialog on a new diagram or on the one on show.
  virtual void EditDiagramProperties(bool newDiagram);
  // Runs the project options for the open project, or for a new one while the new-project
  // flag is set.
  virtual void EditProjectProperties();

  // ProjectControllerAccess
  DiagramProject* GetCurrentProject() override { return project_; }
  void ProjectDestroyed(DiagramProject* project) override;
  void DiagramRefDestroyed(DiagramRef* ref) override;

  // The project dialogs (not owned; null: every dialog answers Cancel).
  void SetDialogs(ProjectDialogs* dialogs) { dialogs_ = dialogs; }
  ProjectDialogs* GetDialogs() const { return dialogs_; }
  ControllerApplication& GetApplication() const;
  UnloadedDiagramProject* GetPlaceholder() const { return placeholder_.get(); }
  DiagramRef* GetPlaceholderRef() const;
  // The open project when it is a real one, else null.
  ModelRepository* GetRepository() const;

private:
  bool IsPlaceholder(const DiagramProject* project) const;
  void ShowProject(const std::string& diagramName, bool addToHistory);
  void DeleteProject();

  // The open project when one is open (owned), the placeholder otherwise; project_ is the one
  // shown of the two (null only while switching).
  std::unique_ptr<DiagramProject> open_;
  DiagramProject* project_ = nullptr;
  ControllerApplication* application_ = nullptr;
  ProjectDialogs* dialogs_ = nullptr;
  std::unique_ptr<UnloadedDiagramProject> placeholder_;
  DiagramRef* currentDiagram_ = nullptr;  // not owned
  bool installed_ = false;
  ProjectControllerAccess* previousController_ = nullptr;
};

// The global controller, or null while none exists.
ProjectUiController* GetProjectUiController();

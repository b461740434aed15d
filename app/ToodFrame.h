// ToodFrame: the main window: the slate as its client, the project controller, the main menu
// with its status-bar hints, the enabling of commands, the caption, and closing the project
// when it closes. It is the application the controller reaches (window, caption, recent files).
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

#include <wx/aui/framemanager.h>
#include <wx/frame.h>

#include "app/seams/MainFrameSeams.h"
#include "model/controller/ControllerApplication.h"
#include "model/controller/ProjectUiController.h"
#include "model/elements/RectOps.h"
#include "platform/DialogResult.h"

class OODToolBar;
class TSlate;
class RecentFiles;
class ModelRepository;
class wxMenu;
class NotationManager;
class LinkDialogs;
class PersistenceOptionsModel;
struct PersistenceOptionsData;

// The dialogs the frame's commands open that answer with plain values; tests put their own in
// place (a null function: the wx dialog).
struct FrameDialogHooks {
  // A project file name for the open (save false) or save dialog; empty when cancelled.
  std::function<std::string(bool save, const std::string& proposed)> chooseProjectFile;
  // An import specification file for the build (save true) or import dialog; empty: cancelled.
  std::function<std::string(bool save)> chooseImportSpec;
  // The phase-checking dialog's three boxes; false when cancelled.
  std::function<bool(bool& autoChecking, bool& silentChecking, bool& checkNow)> phaseChecking;
  // The two tiling fields; false when cancelled.
  std::function<bool(std::string& across, std::string& down)> tileOptions;
  // The persistence options dialog over its record.
  std::function<DialogResult(const PersistenceOptionsModel& model, PersistenceOptionsData& data)> persistenceOptions;
  // Told of every enabled command before its handler runs; false stops it there.
  std::function<bool(int id)> beforeCommand;
};

class ToodFrame : public wxFrame, public ControllerApplication, public MainFrameSeams {
public:
  // Control ids of the frame's own small dialogs: phase checking and the tiling options.
  static constexpr int kIdAutoPhaseChecking = 107, kIdSilentPhaseChecking = 108, kIdCheckPhaseNow = 109;
  static constexpr int kIdPagesAcross = 101, kIdPagesDown = 102;

  // The slate, the menu "OODMENU" and the status bar; recentFiles (not owned) gets its menu.
  ToodFrame(const std::string& title, RecentFiles* recentFiles);
  ~ToodFrame() override;

  // After the window exists: shared resources, the command-line project, the splash and the
  // check marks of the link-display items.
  virtual void SetupWindow(const std::string& commandFile);
  // The start-up splash, shown once the frame is on screen.
  virtual void ShowSplash();
  // Where a new class icon goes: 300 by 100 units from the centre of the visible area.
  Rect NewClassIconRect() const;
  virtual void ChooseSlateColour(int which);

  // "diagram, project - title"
  static std::string FormatCaption(const std::string& diagramName, const std::string& projectFile,
                                   const std::string& title);
  // The diagram on show and the project file with the title; the title alone without a project.
  void UpdateCaption() override;

  TSlate* GetSlate() const override { return slate_; }
  OODToolBar* GetOODToolBar() const { return toolBar_; }
  ProjectUiController* GetController() override { return &controller_; }
  // The open project, null while the placeholder is on show.
  ModelRepository* GetModelRepository() const { return controller_.GetRepository(); }
  bool HasProject() const;

  // ControllerApplication
  wxWindow* GetMainWindow() override { return this; }
  void AddRecentFile(const std::string& path) override;
  void BeginWaitCursor() override;
  void EndWaitCursor() override;

  // Project and diagram commands.
  void CmNewProject();
  void CmOpenProject();
  // Saves the project file and the diagram on show.
  void CmSaveProject();
  void CmSaveProjectAs();
  void CmOpenDiagramExplorer();
  void CmSelectCategory();
  void CmRefreshDiagramList();
  void CmListDiagrams();
  void CmResynchronizeProject();
  void CmPhaseMonitoring();
  void CmProgressReport();
  void CmCompileRunOptions();
  // Class commands.
  void AddClassIcon(bool isInterface, bool managed);
  void CmShowPhaseIcons();
  void CmTileOptions();
  void CmBuildImportSpec();
  // Runs an import specification chosen in a file dialog, then saves the project.
  void CmImportUsingSpec();
  // The container library, persistence target and generator settings of the diagram on show.
  void CmPersistenceOptions();
  FrameDialogHooks& DialogHooks() { return hooks_; }
  bool HasHandler(int id) const { return handlers_.count(id) != 0; }
  // What the enabling rule answers for a command now.
  bool IsEnabled(int id) const;

  // Runs the handler of a command as the menu would (only when it is enabled).
  bool Execute(int id) override;

  // MainFrameSeams
  wxFrame* GetFrameWindow() override { return this; }
  void SetToolBarClassName(const std::string& name) override;

private:
  void OnCommand(wxCommandEvent& event);
  void OnUpdateCommand(wxUpdateUIEvent& event);
  void OnClose(wxCloseEvent& event);
  // Closes the window once no print job needs it any more.
  void CloseWhenPrinted();
  void OnRecentFile(wxCommandEvent& event);
  void CmEditorSettings();
  // Toggles one of the link-display switches from its menu check mark and applies it.
  void CmShowLinks(int id);
  void InstallHandlers();
  void CmAbout();
  std::string ChooseProjectFile(bool save, const std::string& proposed);
  std::string ChooseImportSpec(bool save);

  TSlate* slate_ = nullptr;
  OODToolBar* toolBar_ = nullptr;
  wxAuiManager dock_;
  ProjectUiController controller_;
  RecentFiles* recentFiles_ = nullptr;
  wxMenu* recentMenu_ = nullptr;
  std::string title_;
  std::map<int, std::function<void()>> handlers_;
  FrameDialogHooks hooks_;
  bool closeAfterPrint_ = false;
  // Set while closing asks its questions; a close that could not be refused came meanwhile.
  bool closing_ = false;
  bool forcedWhileClosing_ = false;
  // The association ends' symbol table, for as long as the frame lives.
  std::unique_ptr<NotationManager> notation_;
  // The dialogs links open (text entry; the end details come with the association dialogs).
  std::unique_ptr<LinkDialogs> linkDialogs_;
};

// The main frame, or null before it exists and after it is destroyed. (IsFrameClosing is with
// the seams.)
ToodFrame* GetMainFrame();

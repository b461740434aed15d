// ToodApp: the application object: settings, the recent-projects list, the main frame,
// and the order in which the program starts and ends.
#pragma once

#include <memory>
#include <string>

#include <wx/app.h>

#include "app/HtmlHelpViewer.h"
#include "app/WxMessageBox.h"

class Environment;
class OODService;
class ProgramServices;
class RecentFiles;
class ToodFrame;

class ToodApp : public wxApp {
public:
  static constexpr const char* kTitle = "Visual Stavemark, Tessary";

  // The recent-projects list, the Environment (which reads the settings) and the slate
  // colours; becomes the application object of GetToodApp.
  ToodApp();
  // Only frees; the settings are written by OnExit, the exit step.
  ~ToodApp() override;

  // The first argument is the project to open; then InitInstance.
  bool OnInit() override;
  // The exit step: closes a main window that is still there, removes the services, saves the
  // recent projects, and lets the Environment write its switches and history back to the
  // settings. Runs once and never throws.
  int OnExit() override;
  // An exception that escaped an event handler: reported at level 5, and the program goes on.
  bool OnExceptionInMainLoop() override;

  RecentFiles& GetRecentFiles() { return *recentFiles_; }
  const std::string& GetCommandFile() const { return commandFile_; }
  ToodFrame* GetFrame() const;
  // The query service, null before the main window and the command-line project are there.
  OODService* GetQueryService() const { return queryService_.get(); }

protected:
  // Marks the start in the settings, makes and shows the main window.
  virtual bool InitInstance();
  virtual ToodFrame* InitMainWindow();

private:
  std::unique_ptr<ProgramServices> services_;
  std::unique_ptr<RecentFiles> recentFiles_;
  std::string commandFile_;
  std::unique_ptr<Environment> environment_;
  std::unique_ptr<OODService> queryService_;
  WxMessageBoxHandler messageBoxes_;
  HtmlHelpViewer helpViewer_;
  HelpViewer* previousHelpViewer_ = nullptr;  // put back at exit
  bool exited_ = false;
  bool reportingException_ = false;
};

// The application object, or null.
ToodApp* GetToodApp();

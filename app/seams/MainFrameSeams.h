// What the folders below the main window reach of it (the slate, the editors, the import window,
// the query service), and the query service's notice of a new diagram on show: the frame
// installs itself at start-up and the query service its notice; tests install fakes through
// ScopedAppSeams.
#pragma once

#include <functional>
#include <string>

#include "platform/ScopedServices.h"

class ProjectUiController;
class TSlate;
class wxFrame;

// The main frame as the folders below it see it.
class MainFrameSeams {
public:
  virtual ~MainFrameSeams() = default;

  // The frame's window: it owns the editors and the import window, has the menu bar and takes
  // the commands sent to it as menu events. These three answer null when there is none.
  virtual wxFrame* GetFrameWindow() = 0;
  virtual TSlate* GetSlate() const = 0;
  virtual ProjectUiController* GetController() = 0;
  // The caption follows the project and the diagram on show.
  virtual void UpdateCaption() = 0;
  // The tool bar's class-name text.
  virtual void SetToolBarClassName(const std::string& name) = 0;
  // Runs the handler of a command as the menu would (only when it is enabled).
  virtual bool Execute(int id) = 0;
};

struct AppSeams {
  // Optional: null before the main frame exists and after it is destroyed.
  MainFrameSeams* mainFrame = nullptr;
  // Set once the close check has agreed; stays set until the process ends or a new main window
  // is made.
  bool frameClosing = false;
  // Optional: told whenever the slate shows another diagram (or none).
  std::function<void()> queryDiagramChanged;
};

// The installed seams (not owned).
AppSeams& GetAppSeams();

using ScopedAppSeams = ScopedServices<AppSeams, GetAppSeams>;

bool IsFrameClosing();
// Called by the slate whenever the diagram on show changes.
void NotifyQueryDiagramChanged();

// What the project controller needs of the application above it: the main window, its caption,
// cursor and recent-files list, the slate operations the new-project sample uses, the project
// dialogs, and the code writer that makes the sample applet. The application installs the real
// ones; the defaults work without a display, so tests install only the fakes they check.
#pragma once

#include <string>

#include "platform/DialogResult.h"

class CClass;
class ClassDiagramRef;
class Icon;
class ModelRepository;
class SlateWindow;
class wxWindow;
struct ProjectOptionsData;

class ControllerApplication {
public:
  virtual ~ControllerApplication() = default;

  // The window that owns the project dialogs (null: none).
  virtual wxWindow* GetMainWindow() { return nullptr; }
  // The application's recent-files list gains a project file.
  virtual void AddRecentFile(const std::string& /*path*/) {}
  // The main window's caption follows the open project and diagram.
  virtual void UpdateCaption() {}
  // The wait cursor while a long operation runs.
  virtual void BeginWaitCursor() {}
  virtual void EndWaitCursor() {}

  // The slate as the new-project sample needs it. The window the new classes draw on (null:
  // none); the first class of that exact name on the diagram shown; adding an icon to the
  // diagram shown; fitting the diagram into the view and repainting it. The defaults work on
  // the current class diagram.
  virtual SlateWindow* GetSlateWindow() { return nullptr; }
  virtual CClass* FindClassIcon(const std::string& name);
  virtual bool AddIcon(Icon* icon);
  virtual void FitAllAndRepaint() {}
  // Makes derived extend base (public inheritance) and answers the inheritance link, which is
  // not yet on the diagram; null when none was made (refusals are reported).
  virtual Icon* AddBaseClass(CClass& derived, CClass& base);
};

// The project dialogs.
class ProjectDialogs {
public:
  virtual ~ProjectDialogs() = default;
  // The diagram properties dialog on a reference that holds a loaded diagram.
  virtual DialogResult RunDiagramProperties(wxWindow* owner, ClassDiagramRef& ref, bool newDiagram) = 0;
  // The project options wizard; on Ok the record holds the answers.
  virtual DialogResult RunProjectOptions(wxWindow* owner, ProjectOptionsData& data, bool newProject) = 0;
};

// Makes the sample of a new applet project: the library class "Applet", the main class that
// extends it with its managed source file and its "paint" method, placed on the slate. The code
// writers implement it; without one no sample class is made.
class SampleAppletMaker {
public:
  virtual ~SampleAppletMaker() = default;
  // False when no class was made (the user kept an existing file, or the file could not be
  // written); the user has been told why.
  virtual bool MakeSampleApplet(ModelRepository& project, const std::string& className,
                                ControllerApplication& application) = 0;
};

// Installed by the application at start-up in ModelServices (null: none).
SampleAppletMaker* GetSampleAppletMaker();

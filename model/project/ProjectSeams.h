// The seams through which diagrams and projects reach what lies above them: the slate that shows
// and saves diagrams (SlateAccess), the project controller that owns the open project
// (ProjectControllerAccess) and the code writers (ProjectCodeServices). The application installs
// the real ones in ModelServices; the base classes' bodies are the headless implementations.
#pragma once

#include <memory>
#include <string>

#include "model/elements/RectOps.h"
#include "platform/DialogResult.h"

class CClass;
class ClassDiagram;
class DiagramProject;
class DiagramRef;
class Pobject;
class wxWindow;
enum class DiagramSaveOutcome;

class SlateAccess {
public:
  virtual ~SlateAccess() = default;

  // Shows the diagram (null: an empty slate) and forgets the one shown before.
  virtual void SetDiagram(ClassDiagram* /*diagram*/) {}
  virtual void DetachDiagram() {}
  virtual void OpenDiagramRef(DiagramRef* /*ref*/) {}
  // Writes a diagram file in the diagram-file envelope; the default writes it directly.
  virtual DiagramSaveOutcome SaveDiagram(ClassDiagram* diagram, const std::string& path);
  // The class shown on the slate with this package and name; the default looks in the current
  // class diagram. FindOrCreateClassIcon places a new class when none is found (default: none).
  virtual CClass* FindClass(const std::string& package, const std::string& name);
  virtual CClass* FindOrCreateClassIcon(const std::string& /*package*/, const std::string& /*name*/) {
    return nullptr;
  }
  virtual void Invalidate() {}
  virtual void ZoomToRect(const Rect& /*rect*/) {}
  // The window that owns dialogs and message boxes (null: none).
  virtual wxWindow* GetDialogOwner() { return nullptr; }
};

class ProjectControllerAccess {
public:
  virtual ~ProjectControllerAccess() = default;

  // The open project (not owned here). The default keeps what SetCurrentProject was given.
  virtual DiagramProject* GetCurrentProject();
  virtual void SetCurrentProject(DiagramProject* project, const std::string& diagramName, bool addToHistory);
  // Takes the current diagram off the slate; the default forgets the current class diagram.
  virtual void CloseDiagram();
  // Shows the reference's diagram; the default makes it the current class diagram.
  virtual void SetCurrentDiagram(DiagramRef* ref, bool addToHistory);
  // Called when a project is destroyed, so that nothing keeps pointing at it.
  virtual void ProjectDestroyed(DiagramProject* project);
  // Called when a diagram reference is destroyed (a project walk drops one whose diagram
  // cannot be loaded), so that nothing keeps pointing at it.
  virtual void DiagramRefDestroyed(DiagramRef*) {}

private:
  DiagramProject* project_ = nullptr;
};

// What a batch of regenerated classes collects (package metadata); ending it writes the result.
class CodeBatch {
public:
  virtual ~CodeBatch() = default;
};

class ProjectCodeServices {
public:
  virtual ~ProjectCodeServices() = default;

  // A new project's compile and run options with their defaults (null: none available).
  virtual Pobject* MakeRunOptions() { return nullptr; }
  // True for compile and run options (CompileRunOptions).
  virtual bool IsRunOptions(const Pobject* options) const;
  // The options' dialog; Cancel without options (there is nothing to edit).
  virtual DialogResult EditCompileRunOptions(Pobject* options);
  virtual void Compile(Pobject* /*options*/) {}
  virtual void Run(Pobject* /*options*/) {}
  // The managed Java file of the class is written anew from the model.
  virtual void RegenerateClassSource(CClass& /*cls*/) {}
  // The changes made to changed (name, package, file) are carried into target's managed file.
  virtual void ApplyClassChanges(CClass& /*target*/, CClass& /*changed*/) {}
  // Starts collecting package metadata for a run over many classes (null: nothing collected).
  virtual std::unique_ptr<CodeBatch> BeginCodeBatch() { return nullptr; }
};

// The installed ones (ModelServices); a missing one fails loudly.
SlateAccess& GetSlateAccess();
ProjectControllerAccess& GetProjectController();
ProjectCodeServices& GetProjectCodeServices();

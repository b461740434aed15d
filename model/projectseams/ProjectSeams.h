// The seams through which classes, diagrams and projects reach what lies above them: the slate
// that shows and saves diagrams (SlateAccess), the project controller that owns the open project
// (ProjectControllerAccess) and the code writers (ProjectCodeServices). The application installs
// the real ones in ModelServices; the base classes' bodies are the headless implementations,
// which work on diagrams and projects and so are in model/project/ProjectSeams.cpp.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "model/elements/RectOps.h"
#include "model/projectseams/ClassIconIndex.h"
#include "platform/DialogResult.h"

class AssociationCodeSource;
class CClass;
class ClassDiagram;
class DiagramProject;
class DiagramRef;
class Icon;
class Pobject;
class SlateWindow;
class wxWindow;
enum class DiagramSaveOutcome;

// The attributes a class is made or updated with when program code places it on the slate
// (the source import): the list the class's import constructor takes.
struct ImportedClassAttributes {
  std::string name;
  std::string fileName;
  std::string package;  // the destination directory
  std::string description;
  bool isAbstract = false;
  bool persistent = false;
  bool library = true;
  std::string headerExtension;
  std::string sourceExtension;
  bool isInterface = false;
};

// The file name of the library class a base link makes for a type not (yet) in the model.
inline constexpr const char* kBaseClassFileName = "tmpbase";

// The Java package of a class's package (its directory), by which classes of one name are told
// apart: the dotted name of the directory below the project directory, or the directory itself
// when it lies outside the project.
std::string ClassPackageKey(const std::string& package);
// Of the classes named like the attributes (named), the one they stand for: the one of their
// package, or, for a class being declared (not a base), a library class a base link made when it
// could not tell the base's package. Null: none, a new class is to be made. A class of another
// package is never the one, whatever its name.
CClass* PickImportedClass(const std::vector<CClass*>& named, const ImportedClassAttributes& attributes);

// The drawing surface as everything below the application reaches it: the controller and the
// diagram references show, detach and save diagrams; the import, the new-project sample and the
// class dialogs find, place and link classes on the diagram on show. The base class is the
// headless surface: it writes diagram files directly and works on the current class diagram.
class SlateAccess {
public:
  virtual ~SlateAccess() = default;

  // Shows the diagram (null: an empty slate) and forgets the one shown before.
  virtual void SetDiagram(ClassDiagram* /*diagram*/) {}
  virtual void DetachDiagram() {}
  virtual void OpenDiagramRef(DiagramRef* /*ref*/) {}
  // Writes a diagram file in the diagram-file envelope; mayOverwrite (when given) is asked before
  // a file that holds other bytes is replaced, and a no keeps the file (Kept).
  virtual DiagramSaveOutcome SaveDiagram(ClassDiagram* diagram, const std::string& path,
                                         const std::function<bool(const std::string& path)>& mayOverwrite);

  // The window new icons draw on (null: none).
  virtual SlateWindow* GetWindow() { return nullptr; }
  // The first class of the diagram on show whose name is exactly name, or null.
  virtual CClass* FindClassIcon(const std::string& name);
  // Every class of the diagram on show whose name is exactly name, in the diagram's order.
  virtual std::vector<CClass*> FindClassIcons(const std::string& name);
  // The class of that name and package on the diagram on show (PickImportedClass): one that is
  // not code-managed takes the attributes, a managed one stays as it is. None: a new class made
  // from the attributes is added and the new-class flag is set. Null when no diagram is shown.
  virtual CClass* FindOrCreateClassIcon(const ImportedClassAttributes& attributes);
  // Adds an icon to the diagram on show, which owns it from then on; false (the caller keeps
  // it) when no diagram is shown.
  virtual bool AddIcon(Icon* icon);
  // Makes derived inherit from base through a new inheritance link (kind, flag as the class's
  // base links take them), rewriting derived's file; answers the link, not yet on the diagram
  // (the caller owns it until a diagram takes it), or null when refused (the refusal has been
  // reported).
  virtual std::unique_ptr<Icon> AddBaseClass(CClass& derived, CClass& base, int kind, bool flag);

  // The view: fitted to the diagram and repainted; repainted; zoomed to a rectangle.
  virtual void FitAll() {}
  virtual void Invalidate() {}
  virtual void ZoomToRect(const Rect& /*rect*/) {}
  // The window that owns dialogs and message boxes (null: none).
  virtual wxWindow* GetDialogOwner() { return nullptr; }

private:
  ClassIconIndex index_;
};

class ProjectControllerAccess {
public:
  ProjectControllerAccess();
  virtual ~ProjectControllerAccess();
  ProjectControllerAccess(const ProjectControllerAccess&) = delete;
  ProjectControllerAccess& operator=(const ProjectControllerAccess&) = delete;

  // The open project. The default keeps what it was last given.
  virtual DiagramProject* GetCurrentProject();
  // Shows a project the caller or this controller already holds (not taken over).
  virtual void SetCurrentProject(DiagramProject* project, const std::string& diagramName, bool addToHistory);
  // Makes a new project the open one and owns it until it is closed or replaced; answers it.
  virtual DiagramProject* TakeProject(std::unique_ptr<DiagramProject> project, const std::string& diagramName,
                                      bool addToHistory);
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
  std::unique_ptr<DiagramProject> owned_;  // the project taken over, while it is the current one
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

  // What the class model's code needs of the current class diagram and the open project, which
  // lie above it: the diagram's persistence generator (null: no diagram); the diagram's first
  // class named name (null: none); the project's GUI/model binding class (false: no project).
  virtual AssociationCodeSource* GetAssociationCodeSource();
  virtual CClass* FindCurrentDiagramClass(const std::string& name);
  virtual bool GetBindingClass(std::string& name, std::string& package);
};

// The installed ones (ModelServices); a missing one fails loudly.
SlateAccess& GetSlateAccess();
ProjectControllerAccess& GetProjectController();
ProjectCodeServices& GetProjectCodeServices();

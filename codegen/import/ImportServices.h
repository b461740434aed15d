// What the source import needs of the drawing surface and of its progress window. The
// application installs the real ones (the slate's FindOrCreateClassIcon and AddBaseClass, the
// progress window); the defaults work on the current class diagram without a display, so tests
// and the benchmark need no UI.
#pragma once

#include <string>

class CClass;
class Icon;

// The attributes an imported class is made or updated with.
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

class ImportSlate {
public:
  virtual ~ImportSlate() = default;
  // The class of that name on the current diagram: one that is not code-managed takes the
  // attributes, a managed one stays as it is. None: a new class is added and the new-class
  // flag is set. Null when there is no diagram. The default works on the current class diagram.
  virtual CClass* FindOrCreateClassIcon(const ImportedClassAttributes& attributes);
  // Makes derived inherit from base (kind 1), rewriting derived's file; answers the new link, or
  // null when refused (the refusal is reported).
  virtual Icon* AddBaseClass(CClass& derived, CClass& base, int kind);
  // Puts a link that AddBaseClass made on the diagram, which owns it from then on. The default
  // adds it to the current class diagram (without one the link is dropped).
  virtual void AddLink(Icon* link);
  // Refresh and redraw after a file or the run.
  virtual void Redraw() {}
};

class ImportProgress {
public:
  virtual ~ImportProgress() = default;
  // The progress window opens and closes around a run.
  virtual void Open() {}
  virtual void Close() {}
  // Control 102: the source path, then "Writing Keep Sections...".
  virtual void ShowFile(const std::string& /*text*/) {}
  // Control 119: the line being read.
  virtual void ShowLine(long /*line*/) {}
  // Takes and dispatches at most one waiting window message.
  virtual void PumpOneMessage() {}
  // The main frame is disabled while a run lasts.
  virtual void EnableMainWindow(bool /*enable*/) {}
  // True while a class details dialog is open (the window then refuses to close).
  virtual bool IsClassDetailsDialogOpen() { return false; }
};

ImportSlate& GetImportSlate();
ImportProgress& GetImportProgress();
// Install an implementation (not owned; null restores the default).
void SetImportSlate(ImportSlate* slate);
void SetImportProgress(ImportProgress* progress);

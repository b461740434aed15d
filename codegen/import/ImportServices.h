// What the source import needs of the drawing surface and of its progress window. The
// application installs the real ones (the slate's FindOrCreateClassIcon and AddBaseClass, the
// progress window) in CodegenServices; the base classes' bodies are the headless ones and work on the current class diagram without a display, so tests
// and the benchmark need no UI.
#pragma once

#include <cstddef>
#include <string>
#include <unordered_map>
#include <vector>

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

// Classes on a diagram by name, for the import's find-or-create: a scan of every icon per
// imported class would make an import quadratic in the diagram's size. The index follows the
// icon list as it grows; when the list shrank or changed under it, it is built again.
class ClassIconIndex {
public:
  // The first class of that name in icons, or null.
  CClass* Find(const std::vector<Icon*>& icons, const std::string& name);

private:
  struct Entry {
    CClass* cls;
    std::size_t position;
  };
  void Rebuild(const std::vector<Icon*>& icons);
  void Extend(const std::vector<Icon*>& icons);

  const std::vector<Icon*>* icons_ = nullptr;
  std::size_t indexed_ = 0;
  Icon* last_ = nullptr;
  std::unordered_map<std::string, Entry> byName_;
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

private:
  ClassIconIndex index_;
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

// The installed ones (CodegenServices); a missing one fails loudly.
ImportSlate& GetImportSlate();
ImportProgress& GetImportProgress();

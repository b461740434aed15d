// What the source import needs of its progress window. The application installs the real one in
// CodegenServices; the base class's bodies are the headless one, so tests and the benchmark need
// no UI. The import places classes through the drawing surface of the model's services
// (SlateAccess, model/projectseams/ProjectSeams.h).
#pragma once

#include <string>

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
  // Called once per line read: takes and dispatches at most one waiting window message.
  virtual void PumpOneMessage() {}
  // The file's classes have all their members (also after a file that failed): what shows them
  // may lay them out now.
  virtual void FileDone() {}
  // The main frame is disabled while a run lasts.
  virtual void EnableMainWindow(bool /*enable*/) {}
  // True while a class details dialog is open (the window then refuses to close).
  virtual bool IsClassDetailsDialogOpen() { return false; }
};

// The installed one (CodegenServices); a missing one fails loudly.
ImportProgress& GetImportProgress();

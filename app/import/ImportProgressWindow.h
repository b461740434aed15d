// The import's progress window: the file being imported and the line being read, and a Cancel
// button that stops the run after the current file. It lives while an import runs; the main
// frame is disabled meanwhile and the window stays usable through the messages the import lets
// through as it reads.
#pragma once

#include <chrono>
#include <string>

#include <wx/frame.h>

#include "codegen/import/ImportServices.h"
#include "model/project/ProjectClassModelContext.h"

class wxStaticText;
class wxWindow;

class ImportProgressWindow : public wxFrame {
public:
  // Control ids of the window (file text, line text, Cancel).
  static constexpr int kFileText = 102;
  static constexpr int kLineLabel = 219;
  static constexpr int kLineText = 119;
  static constexpr int kCancel = 1;

  explicit ImportProgressWindow(wxWindow* parent);

  void SetFileText(const std::string& text);
  void SetLineText(long line);
  std::string GetFileText() const;
  std::string GetLineText() const;
  // True once the window has been drawn on screen.
  bool IsPainted() const { return painted_; }

private:
  void OnCancel();
  void OnClose(wxCloseEvent& event);

  wxStaticText* file_ = nullptr;
  wxStaticText* line_ = nullptr;
  bool painted_ = false;
};

// The import's view of the program: the progress window above, the main frame it disables, and
// the event loop, which takes the waiting window messages a few tens of times a second, one per
// line read, however long the lines take. Meanwhile the slate lays out the classes being imported
// once their file is done, and paints when the run ends.
class AppImportProgress : public ImportProgress {
public:
  ~AppImportProgress() override;
  void Open() override;
  void Close() override;
  void ShowFile(const std::string& text) override;
  void ShowLine(long line) override;
  void PumpOneMessage() override;
  void FileDone() override;
  void EnableMainWindow(bool enable) override;

  ImportProgressWindow* GetWindow() const { return window_; }
  // The clock the event loop's turns go by: the steady clock, or a test's own, so that what is
  // counted does not depend on the machine's speed.
  using Clock = std::chrono::steady_clock::time_point (*)();
  void SetTurnClock(Clock clock) { clock_ = clock; }

private:
  ImportProgressWindow* window_ = nullptr;
  std::chrono::steady_clock::time_point lastShown_{};
  long pendingLine_ = 0;
  // The next turn of the event loop, and the messages it may still take.
  std::chrono::steady_clock::time_point nextTurn_{};
  int turnMessages_ = 0;
  Clock clock_ = &std::chrono::steady_clock::now;
};

// The class model's context in the program: members made while the import window is open start
// in the last development phase.
class AppClassModelContext : public ProjectClassModelContext {
public:
  bool IsImportWindowOpen() override;
};

// Runs the application in a child process on the test display: each scenario gets a fresh
// program (settings directory, command line), a time limit, and reports its failures back.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <wx/dialog.h>
#include <wx/timer.h>
#include <wx/toplevel.h>

class MessageBoxRecorder;
class TSlate;
class ToodApp;
class ToodFrame;

struct ScenarioResult {
  bool finished = false;  // false: killed after the time limit
  int exitCode = -1;
  std::string failures;
};

using Failures = std::vector<std::string>;

// The scenario ran to its end without a failed check (gtest expectations).
void ExpectPassed(const ScenarioResult& r);

// Starts ToodApp with args (the program name is added), TESSARY_CONFIG_DIR = configDir and
// XDG_RUNTIME_DIR = configDir/run (the query service's socket is the scenario's own),
// lets it run, calls body, closes the main window, runs the shutdown and ends the child.
// before runs in the child before the application is made (e.g. to install a recorder).
ScenarioResult RunAppScenario(const std::vector<std::string>& args, const std::string& configDir,
                              const std::function<void(ToodApp&, Failures&)>& body,
                              const std::function<void()>& before = nullptr, int timeoutSeconds = 60);

// Dispatches events (and idle processing) for about ms milliseconds times the tests' time factor
// (support/TestTime.h). Where a condition can be named, wait for it instead (PumpUntil).
void PumpEvents(int ms);

// Dispatches events until done() holds, at most seconds times the time factor; answers done().
bool PumpUntil(const std::function<bool()>& done, int seconds = 10);

// A fresh directory under the temporary directory.
std::string MakeTestDirectory(const std::string& name);

#define SCENARIO_CHECK(failures, cond)                                                                      \
  do {                                                                                                      \
    if (!(cond)) (failures).push_back(std::string(__FILE__) + ":" + std::to_string(__LINE__) + ": " #cond); \
  } while (0)

// Chooses a menu item of the frame as a click on it does (its enabled state updated first).
void ChooseMenu(ToodFrame& frame, int id);
// The modal dialog on the screen, if any.
wxDialog* ShownModalDialog();
// Runs script on the first modal dialog shown within the time limit (scaled with the machine);
// the caller then starts whatever shows it.
void WhenModalShows(const std::function<void(wxDialog&)>& script, int limitMs = 10000);
// Presses the button id of the dialog as a click on it does.
void Press(wxWindow* dialog, int id);
// Ticks or clears the dialog's check box id as a click on it does.
void SetCheck(wxWindow* dialog, int id, bool value);
// Selects entry index of the dialog's choice id as the user's pick does.
void SetChoice(wxWindow* dialog, int id, int index);
// Puts text into the dialog's text field id, as typing it over the old text does.
void SetFieldText(wxWindow* dialog, int id, const std::string& text);
// Ticks or clears the dialog's check box id as a click does: its value, then the event its
// handlers hear.
void Tick(wxWindow* dialog, int id, bool on);
// Puts text into field id and presses OK: "closed" when the dialog closed, else the last message
// the recorder saw meanwhile ("no message" for none).
std::string TryConfirm(MessageBoxRecorder& boxes, wxDialog* dialog, int id, const std::string& text);

// The app's frame with the splash closed, raised, and the events its showing queued dispatched:
// ready for the real pointer.
ToodFrame& RaisedFrame(ToodApp& app);

// Deletes the hint a new diagram shows (it may lie over the classes) and clears the selection.
void RemoveNewDiagramHint(TSlate& slate);

// Runs act from the event loop (also a modal dialog's) until it answers true.
class WhenShown {
public:
  explicit WhenShown(std::function<bool()> act) : act_(std::move(act)) {
    timer_.Bind(wxEVT_TIMER, [this](wxTimerEvent&) {
      if (busy_ || done_) return;
      busy_ = true;
      done_ = act_();
      busy_ = false;
      if (done_) timer_.Stop();
    });
    timer_.Start(50);
  }
  bool Done() const { return done_; }

private:
  std::function<bool()> act_;
  wxTimer timer_;
  bool busy_ = false;
  bool done_ = false;
};

// The shown modal dialog of class T, if any.
template <class T>
T* ShownDialog() {
  for (wxWindow* w : wxTopLevelWindows)
    if (auto* d = dynamic_cast<T*>(w); d != nullptr && d->IsShown() && d->IsModal()) return d;
  return nullptr;
}

// Answers the shown choice of a new method's kind: a general method, or a constructor. False while
// no such choice is shown.
bool AnswerMethodKind(bool constructor);

class RealPointer;
// Answers the shown "Type of relationship" dialog with the user's mouse: a click on the entry's
// row, then on OK. False while no such dialog is shown.
bool ChooseRelationshipEntry(RealPointer& mouse, const std::string& entry);

// Shows the diagram listed under fileName, as choosing it in the diagram list does; answers
// whether the slate then shows it.
bool ShowDiagram(ToodFrame* frame, const std::string& fileName);

class CClass;
// Opens the class dialog of cls with the frame's Class Details command; for each of tries picks,
// fill(dialog, i) sets its fields, then OK is pressed, until the dialog closes (Cancel after the
// last). Answers each OK's outcome as TryConfirm gives it; empty when the dialog never showed.
std::vector<std::string> TryClassDialog(ToodFrame& frame, MessageBoxRecorder& boxes, CClass& cls, std::size_t tries,
                                        const std::function<void(wxDialog*, std::size_t)>& fill);

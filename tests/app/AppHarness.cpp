// The child-process harness of the application tests.
#include "AppHarness.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <set>

#include <wx/app.h>
#include <wx/checkbox.h>
#include <wx/choicdlg.h>
#include <wx/choice.h>
#include <wx/dialog.h>
#include <wx/evtloop.h>
#include <wx/init.h>
#include <wx/listbox.h>
#include <wx/menu.h>
#include <wx/textctrl.h>
#include <wx/timer.h>

#include "app/TSplash.h"
#include "app/ToodApp.h"
#include "app/ToodFrame.h"
#include "app/dialogs/ClassDialogs.h"
#include "app/dialogs/DialogBases.h"
#include "app/menu/CommandIds.h"
#include "app/slate/TSlate.h"
#include "model/classmodel/CClass.h"
#include "model/controller/ProjectUiController.h"
#include "model/elements/IconManager.h"
#include "support/RealPointer.h"
#include "model/elements/TextBase.h"
#include "model/project/Diagram.h"
#include "model/project/DiagramRef.h"
#include "model/project/ModelRepository.h"
#include "platform/MessageBox.h"
#include "support/RealPointer.h"
#include "support/TestTime.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

// Runs until a deadline scaled by test_time::ScaledMs. Each turn drains the active loop's native
// events, then the application's queued events, then one idle pass, and sleeps 5 ms. The wait can
// therefore run past the deadline by up to one turn.
void PumpEvents(int ms) {
  auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(test_time::ScaledMs(ms));
  // Read once before the loop starts. In a scenario child this is the wxGUIEventLoop that RunChild
  // activates. Without an active loop, only the application's own queue and idle pass are handled.
  wxEventLoopBase* loop = wxEventLoopBase::GetActive();
  while (std::chrono::steady_clock::now() < end) {
    if (loop) {
      while (loop->Pending()) loop->Dispatch();
    }
    if (wxTheApp) {
      wxTheApp->ProcessPendingEvents();
      wxTheApp->ProcessIdle();
    }
    // The short sleep stops the loop from spinning the processor while nothing is pending.
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

bool PumpUntil(const std::function<bool()>& done, int seconds) {
  // test_time::WaitUntil checks done between steps of PumpEvents(10), so events keep flowing while
  // the condition is awaited.
  return test_time::WaitUntil(done, std::chrono::seconds(seconds), [] { PumpEvents(10); });
}

std::string MakeTestDirectory(const std::string& name) {
  // The process id keeps parallel test processes apart: pid 4321 with name "noarg" gives
  // tessary_app_4321_noarg under the temporary directory. A leftover directory of that name is
  // removed first, so the result always starts empty.
  auto dir = std::filesystem::temp_directory_path() / ("tessary_app_" + std::to_string(::getpid()) + "_" + name);
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir.string();
}

namespace {

// The child ends with _exit, which skips the leak check the sanitizer runs at a normal exit: it is
// run here instead, so that what a scenario leaks fails it. Its report goes to the error output.
bool LeaksFound() {
#if defined(__SANITIZE_ADDRESS__)
  // The recoverable check reports leaks without ending the process, so the child can still write
  // its failures and exit code.
  return __lsan_do_recoverable_leak_check() != 0;
#else
  return false;
#endif
}

// Runs in the forked child and never returns. It points the configuration and runtime directories
// at configDir, starts the toolkit and the application, runs body, then closes the main window and
// shuts down. The failures are written, one per line, to the pipe fd, and the exit status is 1
// when there are any.
[[noreturn]] void RunChild(const std::vector<std::string>& args, const std::string& configDir,
                           const std::function<void(ToodApp&, Failures&)>& body, const std::function<void()>& before,
                           int fd) {
  ::setenv("TESSARY_CONFIG_DIR", configDir.c_str(), 1);
  // The query service's socket too: programs of other scenarios, or of the user, serve their own.
  std::error_code ignored;
  // The error_code overload keeps a failure here from throwing inside the child; the following
  // setenv still applies.
  std::filesystem::create_directories(configDir + "/run", ignored);
  ::setenv("XDG_RUNTIME_DIR", (configDir + "/run").c_str(), 1);
  Failures failures;
  // Runs after both environment variables are set and before the application object exists.
  if (before) before();
  std::vector<std::string> storage{"tessary"};
  storage.insert(storage.end(), args.begin(), args.end());
  std::vector<char*> argv;
  // argv points into storage, so storage must outlive wxEntryStart.
  for (std::string& s : storage) argv.push_back(s.data());
  argv.push_back(nullptr);
  // The program name counts: args {"p.qpj"} gives argc 2.
  int argc = static_cast<int>(storage.size());

  auto* app = new ToodApp;
  wxApp::SetInstance(app);
  // Fails when the toolkit cannot initialise, for example with no display. In that case no loop is
  // made and no cleanup runs.
  if (!wxEntryStart(argc, argv.data())) {
    failures.push_back("the toolkit could not start (no display?)");
  } else {
    {
      // The inner block ends the activator and the loop before wxEntryCleanup. While it is open,
      // PumpEvents and any modal dialogs find this loop active.
      wxGUIEventLoop loop;
      wxEventLoopActivator activate(&loop);
      if (!app->CallOnInit()) {
        failures.push_back("start-up failed");
      } else {
        // Lets the start-up windows appear before the scenario's body looks at them.
        PumpEvents(400);
        body(*app, failures);
        if (ToodFrame* frame = GetMainFrame()) frame->Close(true);
        // Closing destroys the frame later, from the event loop, so events are pumped before
        // GetMainFrame is checked again.
        PumpEvents(200);
        if (GetMainFrame() != nullptr) failures.push_back("the main window did not close");
      }
      // Called by hand because no MainLoop runs here to call it.
      app->OnExit();
    }
    wxEntryCleanup();
  }
  // Checked after cleanup, so that objects the toolkit frees during cleanup are not counted as
  // leaks.
  if (LeaksFound()) failures.push_back("LeakSanitizer found leaks in this scenario (its report is in the error output)");
  std::string text;
  for (const std::string& f : failures) text += f + "\n";
  if (!text.empty()) (void)!::write(fd, text.data(), text.size());
  ::close(fd);
  ::_exit(failures.empty() ? 0 : 1);
}

}  // namespace

// The parent polls the child. It drains the non-blocking pipe, asks waitpid without blocking, and
// kills the child once the deadline passes. Draining while the child runs keeps a full pipe from
// blocking the child's write.
ScenarioResult RunAppScenario(const std::vector<std::string>& args, const std::string& configDir,
                              const std::function<void(ToodApp&, Failures&)>& body, const std::function<void()>& before,
                              int timeoutSeconds) {
  ScenarioResult result;
  int fds[2];
  // With no pipe, finished stays false and exitCode stays -1.
  if (::pipe(fds) != 0) {
    result.failures = "pipe failed";
    return result;
  }
  pid_t pid = ::fork();
  // Only the child takes this branch; RunChild ends it with _exit.
  if (pid == 0) {
    ::close(fds[0]);
    RunChild(args, configDir, body, before, fds[1]);
  }
  ::close(fds[1]);
  ::fcntl(fds[0], F_SETFL, O_NONBLOCK);
  // The limit only stops a hang: generous, as the load may rise after it is set.
  auto deadline = std::chrono::steady_clock::now() + test_time::HangGuard(std::chrono::seconds(timeoutSeconds));
  int status = 0;
  char buf[4096];
  for (;;) {
    ssize_t n;
    while ((n = ::read(fds[0], buf, sizeof buf)) > 0) result.failures.append(buf, static_cast<std::size_t>(n));
    // With WNOHANG, waitpid answers 0 while the child is still running.
    pid_t done = ::waitpid(pid, &status, WNOHANG);
    if (done == pid) {
      result.finished = true;
      break;
    }
    // After a kill, finished stays false, exitCode stays -1, and failures ends with the time-limit
    // note.
    if (std::chrono::steady_clock::now() > deadline) {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, &status, 0);
      result.failures += "killed after the time limit\n";
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  // The last drain picks up whatever the child wrote just before it exited.
  ssize_t n;
  while ((n = ::read(fds[0], buf, sizeof buf)) > 0) result.failures.append(buf, static_cast<std::size_t>(n));
  ::close(fds[0]);
  // A normal exit sets exitCode. A death by signal adds its number to failures and leaves exitCode
  // at -1.
  if (result.finished && WIFEXITED(status))
    result.exitCode = WEXITSTATUS(status);
  else if (result.finished && WIFSIGNALED(status))
    result.failures += "crashed with signal " + std::to_string(WTERMSIG(status)) + "\n";
  return result;
}

void ChooseMenu(ToodFrame& frame, int id) {
  // Runs the update handlers first, so the item's enabled state is current when the command is
  // sent.
  frame.DoMenuUpdates();
  wxMenuItem* item = frame.GetMenuBar()->FindItem(id);
  // An id not found on the menu bar sends nothing.
  if (item != nullptr && item->GetMenu() != nullptr) item->GetMenu()->SendEvent(id, -1);
}

wxDialog* ShownModalDialog() {
  // Answers the first match in top-level window order.
  for (wxWindow* w : wxTopLevelWindows)
    if (auto* dialog = dynamic_cast<wxDialog*>(w); dialog != nullptr && dialog->IsModal() && dialog->IsShown())
      return dialog;
  return nullptr;
}

namespace {
// The timers of WhenModalShows that have not stopped yet: one still waiting when the scenario
// ends is held here, so that it is never lost.
std::set<wxTimer*>& WaitingTimers() {
  static std::set<wxTimer*> timers;
  return timers;
}

// Stops a timer from its own handler and deletes it once the event loop turns again.
void Retire(wxTimer* timer) {
  // The timer is deleted later, through CallAfter, because deleting it here would destroy the
  // handler that is still running.
  timer->Stop();
  wxTheApp->CallAfter([timer] {
    WaitingTimers().erase(timer);
    delete timer;
  });
}
}  // namespace

// A 50 ms timer looks for a modal dialog. On the first tick that finds one, the timer is retired
// and the script runs on that dialog. After the scaled limit, the timer is retired without running
// the script.
void WhenModalShows(const std::function<void(wxDialog&)>& script, int limitMs) {
  auto* timer = new wxTimer;
  WaitingTimers().insert(timer);
  const auto end = std::chrono::steady_clock::now() + test_time::Scaled(std::chrono::milliseconds(limitMs));
  timer->Bind(wxEVT_TIMER, [timer, script, end](wxTimerEvent&) {
    if (wxDialog* dialog = ShownModalDialog()) {
      // The script may turn the event loop, which deletes the timer and this handler with it.
      const std::function<void(wxDialog&)> run = script;
      // Retired before the script runs, so a tick while the script turns the loop cannot run it a
      // second time.
      Retire(timer);
      run(*dialog);
    } else if (std::chrono::steady_clock::now() > end) {
      Retire(timer);
    }
  });
  timer->Start(50);
}

void Press(wxWindow* dialog, int id) {
  wxWindow* control = dialog->FindWindow(id);
  wxCommandEvent event(wxEVT_BUTTON, id);
  event.SetEventObject(control);
  (control != nullptr ? control : dialog)->GetEventHandler()->ProcessEvent(event);
}

void SetCheck(wxWindow* dialog, int id, bool value) {
  auto* box = dynamic_cast<wxCheckBox*>(dialog->FindWindow(id));
  // Sends nothing when the box already has the value; Tick sends its event either way.
  if (box == nullptr || box->GetValue() == value) return;
  box->SetValue(value);
  wxCommandEvent event(wxEVT_CHECKBOX, id);
  event.SetEventObject(box);
  event.SetInt(value ? 1 : 0);
  box->GetEventHandler()->ProcessEvent(event);
}

void SetChoice(wxWindow* dialog, int id, int index) {
  auto* choice = dynamic_cast<wxChoice*>(dialog->FindWindow(id));
  if (choice == nullptr) return;
  // The index is passed on unchecked, and the event is sent even when it is already selected.
  choice->SetSelection(index);
  wxCommandEvent event(wxEVT_CHOICE, id);
  event.SetEventObject(choice);
  event.SetInt(index);
  choice->GetEventHandler()->ProcessEvent(event);
}

void SetFieldText(wxWindow* dialog, int id, const std::string& text) {
  // wxTextCtrl::SetValue itself sends the text-changed event that typing would.
  if (auto* edit = dynamic_cast<wxTextCtrl*>(dialog->FindWindow(id))) edit->SetValue(wxString::FromUTF8(text));
}

void ExpectPassed(const ScenarioResult& r) {
  EXPECT_TRUE(r.finished);
  EXPECT_EQ(r.exitCode, 0) << r.failures;
  EXPECT_EQ(r.failures, "");
}

void Tick(wxWindow* dialog, int id, bool on) {
  auto* box = dynamic_cast<wxCheckBox*>(dialog->FindWindow(id));
  if (box == nullptr) return;
  // Unlike SetCheck, sets the value and sends the event even when the box already has that value.
  box->SetValue(on);
  wxCommandEvent event(wxEVT_CHECKBOX, id);
  event.SetEventObject(box);
  event.SetInt(on ? 1 : 0);
  box->GetEventHandler()->ProcessEvent(event);
}

ToodFrame& RaisedFrame(ToodApp& app) {
  // The frame must exist; it is dereferenced without a check.
  ToodFrame& frame = *app.GetFrame();
  if (TSplash* splash = GetCurrentSplash()) splash->CloseSplash();
  frame.Raise();
  PumpPointerEvents(300);
  return frame;
}

void RemoveNewDiagramHint(TSlate& slate) {
  for (Icon* icon : *slate.GetIcons()) {
    if (dynamic_cast<Annotation*>(icon) == nullptr) continue;
    GetSelection().ClearSelection();
    GetSelection().SetSelected(icon, true);
    slate.DeleteSelection();
    // Only the first annotation is removed, and the walk stops at once, since the deletion may
    // change the list being walked.
    break;
  }
  GetSelection().ClearSelection();
}

std::string TryConfirm(MessageBoxRecorder& boxes, wxDialog* dialog, int id, const std::string& text) {
  SetFieldText(dialog, id, text);
  // Comparing the recorder's count before and after tells whether OK raised a new message.
  const std::size_t before = boxes.Count();
  Press(dialog, kIdOk);
  if (!dialog->IsModal()) return "closed";
  return boxes.Count() > before ? boxes.Last().text : "no message";
}

bool ChooseRelationshipEntry(RealPointer& mouse, const std::string& entry) {
  auto* dialog = ShownDialog<wxSingleChoiceDialog>();
  if (dialog == nullptr) return false;
  auto clickOn = [&mouse](wxWindow* w, wxPoint at) {
    mouse.MoveTo(w, at);
    mouse.Click();
  };
  PumpPointerEvents(150);
  wxListBox* list = nullptr;
  for (wxWindow* child : dialog->GetChildren())
    if (auto* l = dynamic_cast<wxListBox*>(child)) list = l;
  if (list != nullptr) {
    const int row = list->FindString(wxString::FromUTF8(entry), true);
    list->EnsureVisible(row);
    PumpPointerEvents(100);
    const wxSize size = list->GetClientSize();
    // Scans pixel rows from the top for the first that hits the entry's row. The click then lands
    // 4 pixels lower, inside the row rather than on its edge.
    for (int y = 0; y < size.y; ++y)
      if (list->HitTest(wxPoint(size.x / 2, y)) == row) {
        clickOn(list, wxPoint(size.x / 2, y + 4));
        break;
      }
  }
  if (wxWindow* ok = dialog->FindWindow(wxID_OK))
    clickOn(ok, wxPoint(ok->GetClientSize().x / 2, ok->GetClientSize().y / 2));
  return true;
}

std::vector<std::string> TryClassDialog(ToodFrame& frame, MessageBoxRecorder& boxes, CClass& cls, std::size_t tries,
                                        const std::function<void(wxDialog*, std::size_t)>& fill) {
  std::vector<std::string> answers;
  // Made before the command is sent, since the class dialog runs modally inside ProcessEvent. The
  // timer fires from that modal loop. Each attempt resubmits the class's current name.
  WhenShown run([&] {
    auto* dialog = ShownDialog<ClassDialog>();
    if (dialog == nullptr) return false;
    for (std::size_t i = 0; i < tries; ++i) {
      fill(dialog, i);
      answers.push_back(TryConfirm(boxes, dialog, ClassDialog::kIdName, cls.GetNameText()));
      if (answers.back() == "closed") return true;
    }
    Press(dialog, kIdCancel);
    return true;
  });
  GetSelection().ClearSelection();
  // The Class Details command acts on the selection, so cls alone is selected first.
  GetSelection().SetSelected(&cls, true);
  wxCommandEvent event(wxEVT_MENU, cmd::ClassDetails);
  frame.GetEventHandler()->ProcessEvent(event);
  return answers;
}

bool AnswerMethodKind(bool constructor) {
  auto* dialog = ShownDialog<wxSingleChoiceDialog>();
  if (dialog == nullptr) return false;
  // Entry 1 is the constructor and entry 0 the general method.
  dialog->SetSelection(constructor ? 1 : 0);
  Press(dialog, wxID_OK);
  return true;
}

bool ShowDiagram(ToodFrame* frame, const std::string& fileName) {
  ProjectUiController* controller = frame->GetController();
  auto* project = dynamic_cast<ModelRepository*>(controller->GetCurrentProject());
  if (project == nullptr) return false;
  for (DiagramRef* ref : *project->GetDiagrams())
    if (ref->GetFileName() == fileName) {
      controller->SetCurrentDiagram(ref, true);
      PumpEvents(100);
      // Compares the slate's diagram with the one the chosen reference holds.
      return frame->GetSlate()->GetDiagram() == dynamic_cast<ClassDiagramRef*>(ref)->GetClassDiagram();
    }
  return false;
}

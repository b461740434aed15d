// The wx application of the dialog tests, and the helpers of DialogHarness.h.
#include "DialogHarness.h"

#include "app/dialogs/DialogBases.h"
#include "support/OnScreen.h"
#include "support/RealPointer.h"
#include "support/TestTime.h"

#include <chrono>

#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/dcmemory.h>
#include <wx/dcscreen.h>
#include <wx/image.h>
#include <wx/panel.h>
#include <wx/radiobut.h>
#include <wx/simplebook.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/timer.h>

namespace {

// What a dialog's script takes at most, unloaded.
constexpr std::chrono::seconds kScriptLimit{15};

// Registered below as a gtest global environment, so SetUp runs once before the first dialog test
// and TearDown once after the last, giving every test one shared wx application.
class WxEnvironment : public ::testing::Environment {
public:
  void SetUp() override {
    static char name[] = "app_dialogs_tests";
    // Static so the argument strings outlive SetUp for as long as wx holds on to them.
    static char* argv[] = {name, nullptr};
    int argc = 1;
    // The instance must be set before wxEntryStart, which initialises that application object.
    wxApp::SetInstance(new wxApp);
    ASSERT_TRUE(wxEntryStart(argc, argv));
    wxTheApp->CallOnInit();
    // Needed for SaveScreenshot's PNG output.
    wxInitAllImageHandlers();
  }
  void TearDown() override { wxEntryCleanup(); }
};

::testing::Environment* const wxEnvironment = ::testing::AddGlobalTestEnvironment(new WxEnvironment);

// Static boxes, simplebooks and plain panels are walked through by Collect rather than checked as
// controls themselves.
bool IsContainer(wxWindow* w) {
  return dynamic_cast<wxStaticBox*>(w) != nullptr || dynamic_cast<wxSimplebook*>(w) != nullptr ||
         (dynamic_cast<wxPanel*>(w) != nullptr && dynamic_cast<wxDialog*>(w) == nullptr);
}

// A hidden child is skipped with everything under it, so controls on a simplebook page not shown
// are never checked.
void Collect(wxWindow* parent, std::vector<wxWindow*>& out) {
  for (wxWindow* child : parent->GetChildren()) {
    if (!child->IsShownOnScreen()) continue;
    if (IsContainer(child))
      Collect(child, out);
    else
      out.push_back(child);
  }
}

// Gives the class name, id and label, as in "wxButton 5 'OK'", to name a control in a problem
// report.
std::string Describe(wxWindow* w) {
  wxString label = w->GetLabel();
  return wxString(w->GetClassInfo()->GetClassName()).utf8_string() + " " + std::to_string(w->GetId()) + " '" +
         label.utf8_string() + "'";
}

}  // namespace

int RunModal(wxDialog& dialog, const std::function<void()>& script) {
  // Only a hang is stopped: the script's own waits scale with the load, so the limit does too, read
  // afresh at each tick, as the load may rise while the script runs.
  const auto start = std::chrono::steady_clock::now();
  // Lives on this frame, so its ticks stop once ShowModal has returned.
  wxTimer limit;
  limit.Bind(wxEVT_TIMER, [&dialog, start](wxTimerEvent&) {
    // The hang limit is recomputed on each tick; a dialog already closed by the script is left
    // alone.
    if (dialog.IsModal() && std::chrono::steady_clock::now() - start >= test_time::HangGuard(kScriptLimit))
      dialog.EndModal(wxID_ABORT);
  });
  limit.Start(250);
  // Queued rather than called, so the script runs inside the modal loop that ShowModal starts.
  dialog.CallAfter([script] { script(); });
  // Returns whatever code EndModal was given, wxID_ABORT when the timer stopped a hang.
  return dialog.ShowModal();
}

bool WaitUntilShown(wxDialog& dialog) {
  return test_time::WaitUntil([&dialog] { return dialog.IsShownOnScreen() && IsMapped(&dialog); },
                              std::chrono::seconds(10), [] { PumpPointerEvents(10); });
}

void Click(wxWindow* dialog, int id) {
  wxWindow* button = dialog->FindWindow(id);
  ASSERT_NE(button, nullptr) << "no control " << id;
  wxCommandEvent event(wxEVT_BUTTON, id);
  event.SetEventObject(button);
  button->GetEventHandler()->ProcessEvent(event);
}

std::string LabelOf(wxWindow* dialog, int id) {
  wxWindow* w = dialog->FindWindow(id);
  if (w == nullptr) return "<missing " + std::to_string(id) + ">";
  // Text controls answer their value, not their label.
  if (auto* text = dynamic_cast<wxTextCtrl*>(w)) return text->GetValue().utf8_string();
  return w->GetLabel().utf8_string();
}

std::vector<std::string> LayoutProblems(wxWindow* dialog) {
  std::vector<std::string> problems;
  std::vector<wxWindow*> controls;
  Collect(dialog, controls);
  // In screen coordinates, like each control's GetScreenRect, so the two can be compared directly.
  const wxRect client(dialog->ClientToScreen(wxPoint(0, 0)), dialog->GetClientSize());
  for (std::size_t i = 0; i < controls.size(); ++i) {
    wxWindow* w = controls[i];
    const wxRect r = w->GetScreenRect();
    if (!client.Contains(r)) problems.push_back(Describe(w) + " lies outside the dialog");
    const wxSize best = w->GetBestSize();
    // Texts and buttons are cut off when they get less room than they ask for.
    const bool labelled = dynamic_cast<wxStaticText*>(w) != nullptr || dynamic_cast<wxButton*>(w) != nullptr ||
                          dynamic_cast<wxCheckBox*>(w) != nullptr || dynamic_cast<wxRadioButton*>(w) != nullptr;
    // One pixel of slack: a width of 99 against a best width of 100 passes, 98 is reported;
    // controls that do not auto-resize are exempt.
    if (labelled && (r.width < best.x - 1 || r.height < best.y - 1) && !(w->GetWindowStyle() & wxST_NO_AUTORESIZE))
      problems.push_back(Describe(w) + " is smaller than it needs");
    // The phase chooser shows its longest name whole.
    if (auto* phase = dynamic_cast<PhaseCombo*>(w); phase != nullptr && r.width < phase->GetMinSize().x)
      problems.push_back(Describe(w) + " is smaller than it needs");
    // Each pair is tested once (j > i), so an overlap is reported once, naming the earlier control
    // first.
    for (std::size_t j = i + 1; j < controls.size(); ++j)
      if (r.Intersects(controls[j]->GetScreenRect()))
        problems.push_back(Describe(w) + " overlaps " + Describe(controls[j]));
  }
  return problems;
}

bool SaveScreenshot(wxWindow* window, const std::string& path) {
  const wxRect r = window->GetScreenRect();
  wxBitmap bitmap(r.width, r.height);
  {
    wxScreenDC screen;
    wxMemoryDC memory(bitmap);
    // Copies the screen pixels, so anything covering the window at that moment is captured too.
    memory.Blit(0, 0, r.width, r.height, &screen, r.x, r.y);
  }
  return bitmap.SaveFile(wxString::FromUTF8(path), wxBITMAP_TYPE_PNG);
}

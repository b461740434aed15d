// The user's own mouse for GUI tests: the pointer moves and the left button goes down and up
// through the display server's input (wxUIActionSimulator), so that the toolkit, its grabs and
// its native widgets see exactly what a user's hand makes. Each step waits until the program
// has taken the input in. Tests using it must run alone on their display (RUN_SERIAL).
#pragma once

#include <chrono>
#include <thread>

#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/uiaction.h>
#include <wx/window.h>

#include "support/TestTime.h"

// Dispatches what is pending, also inside a modal loop, for about ms milliseconds (times the
// tests' time factor).
inline void PumpPointerEvents(int ms) {
  const auto end = std::chrono::steady_clock::now() + test_time::Scaled(std::chrono::milliseconds(ms));
  while (std::chrono::steady_clock::now() < end) {
    if (wxEventLoopBase* loop = wxEventLoopBase::GetActive())
      while (loop->Pending()) loop->Dispatch();
    if (wxTheApp) {
      wxTheApp->ProcessPendingEvents();
      wxTheApp->ProcessIdle();
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

class RealPointer {
public:
  // Moves to a point of window's client area.
  void MoveTo(wxWindow* window, wxPoint client) { MoveToScreen(window->ClientToScreen(client)); }
  void MoveToScreen(wxPoint screen) {
    sim_.MouseMove(screen);
    PumpPointerEvents(kSettleMs);
  }
  void Press() {
    sim_.MouseDown();
    PumpPointerEvents(kSettleMs);
  }
  void Release() {
    sim_.MouseUp();
    PumpPointerEvents(kSettleMs);
  }
  void Click() {
    Press();
    Release();
  }
  // Two clicks in quick succession, which the toolkit makes a double click.
  void DoubleClick() {
    sim_.MouseDblClick();
    PumpPointerEvents(kSettleMs);
  }
  // Presses at from, moves there in steps and releases at to (client points of window).
  void Drag(wxWindow* window, wxPoint from, wxPoint to, int steps = 6) {
    MoveTo(window, from);
    Press();
    for (int i = 1; i <= steps; ++i)
      MoveTo(window, wxPoint(from.x + (to.x - from.x) * i / steps, from.y + (to.y - from.y) * i / steps));
    Release();
  }

private:
  static constexpr int kSettleMs = 60;
  wxUIActionSimulator sim_;
};

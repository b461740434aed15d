// TSplash: the splash and About box: a picture of our own, a divider, the version line and a
// short notice. The start-up splash closes itself after 4000 ms; any splash closes on a left
// click or the Space key pressed anywhere in the program.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include <wx/dialog.h>
#include <wx/timer.h>

class wxEventFilter;

// A control that paints a bitmap with an optional frame: 0 none, 1 a one-pixel line, 2 and 3 a
// two-pixel sunken frame.
class TBitmapControl : public wxWindow {
public:
  TBitmapControl(wxWindow* parent, int id, int frameKind, const wxBitmap& bitmap);

private:
  void OnPaint(wxPaintEvent& event);
  int frameKind_;
  wxBitmap bitmap_;
};

// How a splash that closes by itself keeps time: the wait, and the clock it reads when its timer
// fires (the timer only wakes it; the clock decides). Tests put in their own.
struct SplashTiming {
  using Clock = std::function<std::chrono::steady_clock::time_point()>;
  static constexpr int kStartupMs = 4000;
  int autoCloseMs = kStartupMs;
  Clock now = [] { return std::chrono::steady_clock::now(); };
};

class TSplash : public wxDialog {
public:
  static constexpr int kAutoCloseMs = SplashTiming::kStartupMs;
  static constexpr int kPictureId = 9990;
  static constexpr int kVersionId = 104;
  static constexpr int kNoticeId = 105;
  static constexpr int kTimerId = 1;
  // How often a closed box looks whether the mouse came back to it (see FinishClose).
  static constexpr int kReleasePollMs = 50;

  // autoClose: the start-up splash (closes by itself); false for the About box.
  TSplash(wxWindow* parent, bool autoClose, SplashTiming timing = {});
  ~TSplash() override;

  // "Tessary Ver 7.5.1.0"
  static std::string GetVersionLine();
  // The picture: 300 by 250 pixels, drawn by the program.
  static wxBitmap MakePicture();

  bool IsAutoClose() const { return autoClose_; }
  int GetAutoCloseMs() const { return timing_.autoCloseMs; }
  // Whether the timer that closes the box is running.
  bool IsWaitingToClose() const { return timer_.IsRunning(); }
  // Closes the box: a modal one ends with 0, a modeless one is destroyed.
  void CloseSplash();

private:
  void OnTimer(wxTimerEvent& event);
  void OnLeftDown(wxMouseEvent& event);
  void TakeMouse();
  // Lets go of the mouse and destroys a modeless box once nothing holds the mouse over it and no
  // modal box (which may be its child) is open.
  void FinishClose();

  // Kept in the toolkit's capture stack from CaptureMouse until ReleaseMouse or a capture loss.
  bool captured_ = false;

  bool autoClose_;
  SplashTiming timing_;
  std::chrono::steady_clock::time_point shownAt_;
  bool closing_ = false;
  wxTimer timer_;
  std::unique_ptr<wxEventFilter> spaceFilter_;
};

// The splash on show, or null.
TSplash* GetCurrentSplash();

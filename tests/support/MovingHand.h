// A user's hand on the mouse: the pointer is seldom still. It moves as the button goes down and up,
// and it goes on moving while the user types. A click that arrives alone, with no motion around
// it, lets the toolkit paint its result with the display's events flowing. With motion still
// queued, as around every real click, the toolkit holds the display's events back while it paints,
// so a paint that waits on another client (a clipboard request, say) waits until the toolkit gives
// up. Only such a hand shows that.
//
// The hand speaks to the display server through a connection and a thread of its own and never
// waits on the program under test, so it goes on beside a program that freezes.
#pragma once

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

class MovingHand {
public:
  // Starts moving about (x, y) on the named display (empty: $DISPLAY) and clicks the left button
  // there once on the way.
  MovingHand(const std::string& display, int x, int y)
      : display_(XOpenDisplay(display.empty() ? nullptr : display.c_str())) {
    if (display_ != nullptr) thread_ = std::thread([this, x, y] { Move(x, y); });
  }
  ~MovingHand() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    if (display_ != nullptr) XCloseDisplay(display_);
  }
  MovingHand(const MovingHand&) = delete;
  MovingHand& operator=(const MovingHand&) = delete;

  bool Ok() const { return display_ != nullptr; }
  // The button has gone down and up again.
  bool Clicked() const { return clicked_; }

private:
  void Move(int x, int y) {
    constexpr int kPress = 15, kRelease = 20;
    auto move = [&](int i) { XTestFakeMotionEvent(display_, -1, x + i % 5 - 2, y + i % 3 - 1, 0); };
    for (int i = 0; !stop_ || i <= kRelease; ++i) {
      move(i);
      // The button and the next motion reach the program together: the hand does not stop for it.
      if (i == kPress || i == kRelease) {
        XTestFakeButtonEvent(display_, 1, i == kPress ? True : False, 0);
        move(i + 1);
      }
      XSync(display_, False);
      if (i == kRelease) clicked_ = true;
      // The pace of a moving hand: a motion event every few milliseconds.
      std::this_thread::sleep_for(std::chrono::milliseconds(3));
    }
  }

  Display* display_;
  std::atomic<bool> stop_{false}, clicked_{false};
  std::thread thread_;
};

// The splash box and its picture.
#include "app/TSplash.h"

#include <utility>

#include <wx/dcbuffer.h>
#include <wx/dcmemory.h>
#include <wx/display.h>
#include <wx/eventfilter.h>
#include <wx/graphics.h>
#include <wx/modalhook.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/statline.h>
#include <wx/stattext.h>

namespace {

TSplash* g_current = nullptr;

// Counts the modal dialogs and message boxes running. One of them may have the splash for its
// owner (the splash is the active window when it opens), and destroying an owner under its box
// leaves the box with a dangling parent: the splash waits for the count to fall to zero.
class ModalCount : public wxModalDialogHook {
public:
  int depth = 0;

protected:
  int Enter(wxDialog*) override {
    ++depth;
    return wxID_NONE;
  }
  void Exit(wxDialog*) override {
    if (depth > 0) --depth;
  }
};

ModalCount& Modals() {
  static ModalCount count;
  static const bool registered = (count.Register(), true);
  (void)registered;
  return count;
}

// Space pressed, or the left button clicked, in any window of the program closes the splash on
// show (with the mouse captured every click comes to the splash first).
class SpaceFilter : public wxEventFilter {
public:
  SpaceFilter() { wxEvtHandler::AddFilter(this); }
  ~SpaceFilter() override { wxEvtHandler::RemoveFilter(this); }
  int FilterEvent(wxEvent& event) override {
    const wxEventType type = event.GetEventType();
    const bool space = type == wxEVT_KEY_DOWN && static_cast<wxKeyEvent&>(event).GetKeyCode() == WXK_SPACE;
    const bool click = type == wxEVT_LEFT_DOWN;
    if ((space || click) && g_current) {
      TSplash* splash = g_current;
      // Closed after this event has been handled: the filter must not go while it runs.
      splash->CallAfter([splash] {
        if (g_current == splash) splash->CloseSplash();
      });
    }
    return Event_Skip;
  }
};

}  // namespace

TSplash* GetCurrentSplash() { return g_current; }

TBitmapControl::TBitmapControl(wxWindow* parent, int id, int frameKind, const wxBitmap& bitmap)
    : wxWindow(parent, id), frameKind_(frameKind), bitmap_(bitmap) {
  const int grow = frameKind == 1 ? 2 : (frameKind == 2 || frameKind == 3) ? 4 : 0;
  SetMinSize(wxSize(bitmap.GetWidth() + grow, bitmap.GetHeight() + grow));
  SetBackgroundStyle(wxBG_STYLE_PAINT);
  Bind(wxEVT_PAINT, &TBitmapControl::OnPaint, this);
}

void TBitmapControl::OnPaint(wxPaintEvent&) {
  wxAutoBufferedPaintDC dc(this);
  dc.SetBackground(wxBrush(GetParent()->GetBackgroundColour()));
  dc.Clear();
  wxRect r(0, 0, bitmap_.GetWidth(), bitmap_.GetHeight());
  const wxPen old = dc.GetPen();
  if (frameKind_ == 1) {
    r.width += 2, r.height += 2;
    dc.SetPen(wxPen(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOWFRAME)));
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    dc.DrawRectangle(r);
    r.Deflate(1);
  } else if (frameKind_ == 2 || frameKind_ == 3) {
    r.width += 4, r.height += 4;
    const wxSystemColour rings[2][2] = {{wxSYS_COLOUR_BTNSHADOW, wxSYS_COLOUR_BTNHIGHLIGHT},
                                        {wxSYS_COLOUR_WINDOWFRAME, wxSYS_COLOUR_BTNFACE}};
    for (const auto& ring : rings) {
      const int left = r.x, top = r.y, right = r.x + r.width, bottom = r.y + r.height;
      dc.SetPen(wxPen(wxSystemSettings::GetColour(ring[0])));
      wxPoint first[] = {{right - 1, top}, {left, top}, {left, bottom - 1}};
      dc.DrawLines(3, first);
      dc.SetPen(wxPen(wxSystemSettings::GetColour(ring[1])));
      wxPoint second[] = {{left, bottom - 1}, {right - 1, bottom - 1}, {right - 1, top - 1}};
      dc.DrawLines(3, second);
      r.Deflate(1);
    }
  }
  dc.SetPen(old);
  dc.DrawBitmap(bitmap_, r.x, r.y, false);
}

TSplash::TSplash(wxWindow* parent, bool autoClose, SplashTiming timing)
    : wxDialog(parent, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize, wxBORDER_SIMPLE | wxSTAY_ON_TOP),
      autoClose_(autoClose),
      timing_(std::move(timing)),
      timer_(this, kTimerId) {
  SetBackgroundColour(wxColour(0xC0, 0xC0, 0xC0));
  auto* sizer = new wxBoxSizer(wxVERTICAL);
  sizer->Add(new TBitmapControl(this, kPictureId, 0, MakePicture()), 0, wxALL | wxALIGN_CENTER_HORIZONTAL, 6);
  sizer->Add(new wxStaticLine(this, 101), 0, wxEXPAND | wxLEFT | wxRIGHT, 6);
  sizer->Add(new wxStaticText(this, kVersionId, wxString::FromUTF8(GetVersionLine()), wxDefaultPosition, wxDefaultSize,
                              wxALIGN_CENTRE_HORIZONTAL | wxST_NO_AUTORESIZE),
             0, wxEXPAND | wxTOP | wxLEFT | wxRIGHT, 6);
  sizer->Add(new wxStaticText(this, kNoticeId,
                              "Class models and managed Java sources.\n"
                              "Free software, without any warranty.\n"
                              "Press Space or click to continue.",
                              wxDefaultPosition, wxDefaultSize, wxALIGN_CENTRE_HORIZONTAL),
             0, wxEXPAND | wxALL, 6);
  SetSizerAndFit(sizer);
  CentreOnScreen();
  // A click anywhere on the box closes it.
  Bind(wxEVT_LEFT_DOWN, &TSplash::OnLeftDown, this);
  for (wxWindow* child : GetChildren()) child->Bind(wxEVT_LEFT_DOWN, &TSplash::OnLeftDown, this);
  Bind(wxEVT_TIMER, &TSplash::OnTimer, this, kTimerId);
  Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent&) { CloseSplash(); });
  // Once on screen the box captures the mouse, so that a click anywhere reaches it.
  Bind(wxEVT_SHOW, [this](wxShowEvent& event) {
    event.Skip();
    if (event.IsShown()) CallAfter([this] { TakeMouse(); });
  });
  // Lost for good (another program took it): the toolkit has cleared its capture stack.
  Bind(wxEVT_MOUSE_CAPTURE_LOST, [this](wxMouseCaptureLostEvent&) { captured_ = false; });
  spaceFilter_ = std::make_unique<SpaceFilter>();
  Modals();
  g_current = this;
  shownAt_ = timing_.now();
  if (autoClose_) timer_.StartOnce(timing_.autoCloseMs);
}

TSplash::~TSplash() {
  timer_.Stop();
  if (HasCapture()) ReleaseMouse();
  captured_ = false;
  spaceFilter_.reset();
  if (g_current == this) g_current = nullptr;
}

std::string TSplash::GetVersionLine() { return "Tessary Ver 7.5.1.0"; }

wxBitmap TSplash::MakePicture() {
  wxBitmap bitmap(300, 250, 24);
  wxMemoryDC dc(bitmap);
  dc.GradientFillLinear(wxRect(0, 0, 300, 250), wxColour(40, 70, 130), wxColour(150, 190, 230), wxSOUTH);
  // Three classes joined by an inheritance link: what the program draws.
  const wxRect boxes[] = {{110, 30, 80, 50}, {40, 140, 80, 50}, {180, 140, 80, 50}};
  dc.SetPen(wxPen(*wxWHITE, 2));
  dc.DrawLine(150, 80, 150, 110);
  dc.DrawLine(80, 110, 220, 110);
  dc.DrawLine(80, 110, 80, 140);
  dc.DrawLine(220, 110, 220, 140);
  wxPoint head[] = {{150, 80}, {143, 92}, {157, 92}};
  dc.SetBrush(*wxWHITE_BRUSH);
  dc.DrawPolygon(3, head);
  for (const wxRect& b : boxes) {
    dc.SetPen(wxPen(wxColour(20, 20, 20)));
    dc.SetBrush(wxBrush(wxColour(255, 248, 208)));
    dc.DrawRectangle(b);
    dc.SetBrush(wxBrush(wxColour(48, 96, 192)));
    dc.DrawRectangle(b.x, b.y, b.width, 14);
  }
  dc.SetFont(wxFontInfo(26).Bold());
  dc.SetTextForeground(*wxWHITE);
  const wxString name = "Tessary";
  const wxSize extent = dc.GetTextExtent(name);
  dc.DrawText(name, (300 - extent.x) / 2, 205);
  dc.SelectObject(wxNullBitmap);
  return bitmap;
}

void TSplash::TakeMouse() {
  // Only when no other window holds the mouse: the box would otherwise lie in the toolkit's
  // capture stack beneath that window's capture.
  if (closing_ || captured_ || !IsShownOnScreen() || wxWindow::GetCapture() != nullptr) return;
  CaptureMouse();
  captured_ = true;
}

void TSplash::CloseSplash() {
  if (closing_) return;
  closing_ = true;
  timer_.Stop();
  if (g_current == this) g_current = nullptr;
  if (IsModal()) {
    if (HasCapture()) ReleaseMouse(), captured_ = false;
    EndModal(0);
    return;
  }
  Hide();
  FinishClose();
}

void TSplash::FinishClose() {
  if (captured_ && !HasCapture()) {
    // Another window took the mouse over this box (a press on the slate while the box came up):
    // the toolkit keeps this box in its capture stack and gives the mouse back to it when that
    // window lets go. Destroyed now, the box would be called there after it is gone; it waits,
    // hidden, until the mouse is back.
    timer_.StartOnce(kReleasePollMs);
    return;
  }
  if (HasCapture()) ReleaseMouse();
  captured_ = false;
  // A modal box open now may have this one for its owner (it was the active window when the box
  // opened): destroyed under it, the box would be left with a freed parent.
  if (Modals().depth > 0) {
    timer_.StartOnce(kReleasePollMs);
    return;
  }
  Destroy();
}

void TSplash::OnTimer(wxTimerEvent&) {
  if (closing_) {
    FinishClose();
    return;
  }
  if (!autoClose_) return;
  const auto waited = std::chrono::duration_cast<std::chrono::milliseconds>(timing_.now() - shownAt_).count();
  if (waited >= timing_.autoCloseMs)
    CloseSplash();
  else  // woken early: wait for the rest
    timer_.StartOnce(static_cast<int>(timing_.autoCloseMs - waited));
}

void TSplash::OnLeftDown(wxMouseEvent&) { CloseSplash(); }

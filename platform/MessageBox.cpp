// The installed message-box handler and the recorder that tests install.
#include "platform/MessageBox.h"

#include <cstdio>
#include <utility>

#include "platform/PlatformServices.h"

// Picks the answer that changes nothing: OK for OK alone, Cancel wherever Cancel is offered, No
// for Yes/No; the final return covers a value outside the enumerators.
MbAnswer SafeAnswerFor(MbButtons buttons) {
  switch (buttons) {
    case MbButtons::Ok:
      return MbAnswer::Ok;
    case MbButtons::OkCancel:
      return MbAnswer::Cancel;
    case MbButtons::YesNo:
      return MbAnswer::No;
    case MbButtons::YesNoCancel:
      return MbAnswer::Cancel;
  }
  return MbAnswer::Cancel;
}

MbAnswer ShowMessageBox(const MessageBoxRequest& request) {
  if (MessageBoxHandler* handler = GetPlatformServices().messageBoxes) return handler->Show(request);
  // With no handler installed the box is printed as "[caption] text" and the safe answer returned,
  // so nothing waits for a user.
  std::fprintf(stderr, "[%s] %s\n", request.caption.c_str(), request.text.c_str());
  return SafeAnswerFor(request.buttons);
}

MbAnswer ShowMessageBox(const std::string& text, const std::string& caption, MbIcon icon, MbButtons buttons) {
  MessageBoxRequest request;
  request.text = text;
  request.caption = caption;
  request.icon = icon;
  request.buttons = buttons;
  return ShowMessageBox(request);
}

// std::exchange installs this recorder and keeps the replaced handler for the destructor to
// restore, so nested recorders must end in reverse order.
MessageBoxRecorder::MessageBoxRecorder() : previous_(std::exchange(GetPlatformServices().messageBoxes, this)) {}

MessageBoxRecorder::~MessageBoxRecorder() { GetPlatformServices().messageBoxes = previous_; }

MbAnswer MessageBoxRecorder::Show(const MessageBoxRequest& request) {
  boxes_.push_back(request);
  // Scripted answers are used first in, first out: after Script(Yes), Script(No), boxes get Yes,
  // then No, then the safe answer.
  if (answers_.empty()) return SafeAnswerFor(request.buttons);
  MbAnswer answer = answers_.front();
  answers_.pop_front();
  return answer;
}

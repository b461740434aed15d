// The installed message-box handler and the recorder that tests install.
#include "platform/MessageBox.h"

#include <cstdio>

namespace {
MessageBoxHandler* g_messageBoxHandler = nullptr;  // program-wide: the installed UI
}

MessageBoxHandler* SetMessageBoxHandler(MessageBoxHandler* handler) {
  MessageBoxHandler* previous = g_messageBoxHandler;
  g_messageBoxHandler = handler;
  return previous;
}

MessageBoxHandler* GetMessageBoxHandler() { return g_messageBoxHandler; }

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
  if (g_messageBoxHandler) return g_messageBoxHandler->Show(request);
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

MessageBoxRecorder::MessageBoxRecorder() : previous_(SetMessageBoxHandler(this)) {}

MessageBoxRecorder::~MessageBoxRecorder() { SetMessageBoxHandler(previous_); }

MbAnswer MessageBoxRecorder::Show(const MessageBoxRequest& request) {
  boxes_.push_back(request);
  if (answers_.empty()) return SafeAnswerFor(request.buttons);
  MbAnswer answer = answers_.front();
  answers_.pop_front();
  return answer;
}

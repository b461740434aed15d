// The message boxes of the running program: the platform's message-box interface answered
// with wxMessageDialog on the active window.
#pragma once

#include "platform/MessageBox.h"

class WxMessageBoxHandler : public MessageBoxHandler {
public:
  MbAnswer Show(const MessageBoxRequest& request) override;
};

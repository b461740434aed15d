// Message boxes behind one interface: the application installs the wx implementation in the
// platform services, tests install a recorder that scripts the answers; without either, the
// text goes to stderr.
#pragma once

#include <deque>
#include <string>
#include <vector>

enum class MbIcon { None, Information, Exclamation, Error, Question };
enum class MbButtons { Ok, OkCancel, YesNo, YesNoCancel };
enum class MbAnswer { Ok = 1, Cancel = 2, Yes = 6, No = 7 };

struct MessageBoxRequest {
  std::string text;
  std::string caption;
  MbIcon icon = MbIcon::None;
  MbButtons buttons = MbButtons::Ok;
  bool taskModal = false;  // blocks every window of the program, not only the active one
};

class MessageBoxHandler {
public:
  virtual ~MessageBoxHandler() = default;
  virtual MbAnswer Show(const MessageBoxRequest& request) = 0;
};

MbAnswer ShowMessageBox(const MessageBoxRequest& request);
MbAnswer ShowMessageBox(const std::string& text, const std::string& caption, MbIcon icon = MbIcon::None,
                        MbButtons buttons = MbButtons::Ok);

// The answer given when nobody can be asked: the one that changes nothing (Cancel, No or OK).
MbAnswer SafeAnswerFor(MbButtons buttons);

// Records every box and answers from a script; when the script is empty it answers
// SafeAnswerFor the buttons. Installs itself for its lifetime.
class MessageBoxRecorder : public MessageBoxHandler {
public:
  MessageBoxRecorder();
  ~MessageBoxRecorder() override;
  MessageBoxRecorder(const MessageBoxRecorder&) = delete;
  MessageBoxRecorder& operator=(const MessageBoxRecorder&) = delete;

  MbAnswer Show(const MessageBoxRequest& request) override;

  void Script(MbAnswer answer) { answers_.push_back(answer); }
  const std::vector<MessageBoxRequest>& Boxes() const { return boxes_; }
  std::size_t Count() const { return boxes_.size(); }
  const MessageBoxRequest& Last() const { return boxes_.back(); }
  void Clear() { boxes_.clear(); }

private:
  std::vector<MessageBoxRequest> boxes_;
  std::deque<MbAnswer> answers_;
  MessageBoxHandler* previous_;
};

// Text conversions between the model and dialog controls.
#include "app/dialogs/model/DialogText.h"

namespace {
bool IsContinuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

std::string WithoutCr(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text)
    if (c != '\r') out.push_back(c);
  return out;
}
}  // namespace

std::string TextForControl(const std::string& stored) { return WithoutCr(stored); }

std::string TextFromControl(const std::string& shown) { return WithoutCr(shown); }

std::size_t CountChars(const std::string& text) {
  std::size_t n = 0;
  for (char c : text)
    if (!IsContinuation(c)) ++n;
  return n;
}

std::string ClipText(const std::string& text, std::size_t maxChars) {
  std::size_t chars = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (IsContinuation(text[i])) continue;
    if (chars == maxChars) return text.substr(0, i);
    ++chars;
  }
  return text;
}

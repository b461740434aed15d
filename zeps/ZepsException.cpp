// ZepsException and the library's shared instance.
#include "zeps/ZepsException.h"

#include <cstring>

ZepsException::ZepsException() { SetMessage("Unexpected"); }

ZepsException::ZepsException(const char* message) { SetMessage(message); }

ZepsException::ZepsException(const ZepsException& other) { std::memcpy(message_, other.message_, kMessageSize); }

ZepsException& ZepsException::operator=(const ZepsException& other) {
  std::memcpy(message_, other.message_, kMessageSize);
  return *this;
}

void ZepsException::SetMessage(const char* text) {
  // Zeroing first leaves a null text as an empty message.
  std::memset(message_, 0, kMessageSize);
  if (text != nullptr) std::strncpy(message_, text, kMessageSize - 1);
  // strncpy writes no terminator when the text has 199 or more characters, so the last byte caps
  // it.
  message_[kMessageSize - 1] = '\0';
}

const char* ZepsException::GetMessage() const { return message_; }

ZepsException& SharedZepsException() {
  static ZepsException shared;
  return shared;
}

void ThrowZeps(const char* text) {
  SharedZepsException().SetMessage(text);
  // A copy is thrown, so the caught exception keeps this text even if the shared instance is
  // changed again.
  throw ZepsException(SharedZepsException());
}

void ThrowZeps(const std::string& text) { ThrowZeps(text.c_str()); }

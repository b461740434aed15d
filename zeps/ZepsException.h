// ZepsException: the one exception type of the object-stream library.
#pragma once

#include <cstddef>
#include <string>

class ZepsException {
public:
  static constexpr std::size_t kMessageSize = 200;  // at most 199 characters of text

  ZepsException();
  explicit ZepsException(const char* message);
  ZepsException(const ZepsException& other);
  ZepsException& operator=(const ZepsException& other);
  virtual ~ZepsException() = default;

  virtual void SetMessage(const char* text);
  virtual const char* GetMessage() const;

private:
  char message_[kMessageSize];
};

// Sets the library's shared instance to the text and throws a copy of it.
[[noreturn]] void ThrowZeps(const char* text);
[[noreturn]] void ThrowZeps(const std::string& text);
// The library's shared instance (its message is the last failure's text).
ZepsException& SharedZepsException();

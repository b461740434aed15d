// The one check every library's services go through: a service that app/ (or a test) never
// installed is a fault of the program, so using it stops in a debug build and throws with a
// clear message otherwise, instead of quietly doing nothing.
#pragma once

#include <cassert>
#include <stdexcept>
#include <string>

class ServiceNotInstalled : public std::logic_error {
public:
  explicit ServiceNotInstalled(const char* service)
      : std::logic_error(std::string("internal error: ") + service + " not installed") {}
};

// Death tests and release builds see the exception; a debug build asserts first unless a test
// asked for the exception (see ScopedServiceFailureThrows).
[[noreturn]] void ReportServiceNotInstalled(const char* service);

// While one lives, a missing service throws even in a debug build, so a test can show the
// failure without stopping the test program.
class ScopedServiceFailureThrows {
public:
  ScopedServiceFailureThrows();
  ~ScopedServiceFailureThrows();
  ScopedServiceFailureThrows(const ScopedServiceFailureThrows&) = delete;
  ScopedServiceFailureThrows& operator=(const ScopedServiceFailureThrows&) = delete;

private:
  bool previous_;
};

template <typename T>
T& RequireService(T* service, const char* name) {
  if (service == nullptr) ReportServiceNotInstalled(name);
  return *service;
}

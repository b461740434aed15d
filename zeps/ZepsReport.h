// The hook through which the library shows its few message boxes, in the library's services:
// the application installs a real message box, tests install a recorder.
#pragma once

#include <functional>
#include <string>

using ZepsMessageHook = std::function<void(const std::string& text, const std::string& title)>;

// The library needs nothing else from above it. It is used without a display (tools, fuzzers),
// so an empty hook deliberately silences it rather than failing.
struct ZepsServices {
  ZepsMessageHook showMessage;
};

ZepsServices& GetZepsServices();

// Installs services for a scope and puts back the ones installed before.
class ScopedZepsServices {
public:
  ScopedZepsServices() : saved_(GetZepsServices()) {}
  ~ScopedZepsServices() { GetZepsServices() = saved_; }
  ScopedZepsServices(const ScopedZepsServices&) = delete;
  ScopedZepsServices& operator=(const ScopedZepsServices&) = delete;

  ZepsServices* operator->() { return &GetZepsServices(); }

private:
  ZepsServices saved_;
};

void ZepsShowMessage(const std::string& text, const std::string& title);

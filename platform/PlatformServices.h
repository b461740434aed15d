// The platform layer's seams in one place: the program fills them at start-up, tests install
// their own through ScopedPlatformServices. Both have a real fallback when empty: message boxes
// go to stderr with the answer that changes nothing, help opens in the desktop browser.
#pragma once

class HelpViewer;
class MessageBoxHandler;

struct PlatformServices {
  MessageBoxHandler* messageBoxes = nullptr;  // not owned
  HelpViewer* helpViewer = nullptr;           // not owned
};

// The installed services.
PlatformServices& GetPlatformServices();

// Installs services for a scope and puts back the ones installed before.
class ScopedPlatformServices {
public:
  ScopedPlatformServices() : saved_(GetPlatformServices()) {}
  explicit ScopedPlatformServices(const PlatformServices& services) : saved_(GetPlatformServices()) {
    GetPlatformServices() = services;
  }
  ~ScopedPlatformServices() { Restore(); }
  ScopedPlatformServices(const ScopedPlatformServices&) = delete;
  ScopedPlatformServices& operator=(const ScopedPlatformServices&) = delete;

  PlatformServices* operator->() { return &GetPlatformServices(); }
  // Puts back the services installed before, ahead of the scope's end.
  void Restore() { GetPlatformServices() = saved_; }

private:
  PlatformServices saved_;
};

// The platform layer's seams in one place: the program fills them at start-up, tests install
// their own through ScopedPlatformServices. Both have a real fallback when empty: message boxes
// go to stderr with the answer that changes nothing, help opens in the desktop browser.
#pragma once

#include "platform/ScopedServices.h"

class HelpViewer;
class MessageBoxHandler;

struct PlatformServices {
  MessageBoxHandler* messageBoxes = nullptr;  // not owned
  HelpViewer* helpViewer = nullptr;           // not owned
};

// The installed services.
PlatformServices& GetPlatformServices();

using ScopedPlatformServices = ScopedServices<PlatformServices, GetPlatformServices>;

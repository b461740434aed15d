// Test helpers for watched programs: an event loop to watch them from, and a stand-in for the
// desktop's opener.
#pragma once

#include <sys/stat.h>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>

#include <wx/evtloop.h>
#include <wx/init.h>

#include "TestSupport.h"
#include "support/TestTime.h"

// An event loop for the watched starts (wx is set up once for the whole run).
class WatchLoop {
public:
  WatchLoop() : active_(&loop_) {
    static wxInitializer* init = new wxInitializer;
    (void)init;
  }
  // Dispatches until done() or the time is up; answers done().
  template <class Done>
  bool RunUntil(Done done, std::chrono::milliseconds limit = std::chrono::seconds(10)) {
    const auto end = std::chrono::steady_clock::now() + test_time::Scaled(limit);
    while (!done() && std::chrono::steady_clock::now() < end) loop_.DispatchTimeout(10);
    return done();
  }

private:
  wxConsoleEventLoop loop_;
  wxEventLoopActivator active_;
};

// An xdg-open in dir, first in PATH while the object lives: it waits delay seconds, writes its
// argument into ranFile and ends with exitStatus.
class StubOpener {
public:
  StubOpener(const std::string& dir, int exitStatus, const std::string& ranFile, double delay = 0)
      : path_("PATH", dir + ":" + (std::getenv("PATH") ? std::getenv("PATH") : "/usr/bin:/bin")) {
    std::ofstream(dir + "/xdg-open") << "#!/bin/sh\nsleep " << delay << "\necho \"$1\" > '" << ranFile << "'\nexit "
                                     << exitStatus << "\n";
    ::chmod((dir + "/xdg-open").c_str(), 0755);
  }

private:
  ScopedEnv path_;
};

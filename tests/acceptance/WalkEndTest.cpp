// A walk killed outright (SIGKILL, as ctest ends one at its limit) leaves nothing of its own
// running: not its X server, not its window manager, not the program it started on its project.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "Tessary.h"
#include "XDisplay.h"
#include "support/TestTime.h"

using namespace acceptance;

namespace {

// Ended and gone: reaped here (the orphans of the walk come to this process), or no more there.
bool Ended(int pid) { return ::waitpid(pid, nullptr, WNOHANG) == pid || (::kill(pid, 0) != 0 && errno == ESRCH); }

TEST(WalkEnd, AWalkKilledOutrightLeavesNoServerOrProgramOfItsOwnRunning) {
  // What the killed walk leaves comes to this process instead of to the system's first process, so
  // that its end is seen, and what is left is ended here.
  ASSERT_EQ(::prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
  char tmpl[] = "/tmp/tessary-walkend-XXXXXX";
  const fs::path root = ::mkdtemp(tmpl);
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  const pid_t walk = ::fork();
  ASSERT_GE(walk, 0);
  if (walk == 0) {
    // A walk in brief: its display, and the program started on it, then it runs until killed.
    ::close(fds[0]);
    XDisplay x;
    std::string why;
    std::ostringstream report;
    if (x.Start(why)) {
      Tessary app(x);
      fs::create_directories(root / "work");
      if (app.Start(root / "work", root / "home")) {
        for (int pid : x.Pids()) report << pid << " ";
        report << app.Pid() << "\n";
      } else {
        report << "- the program did not start\n";
      }
      const std::string text = report.str();
      if (::write(fds[1], text.data(), text.size()) < 0) ::_exit(1);
      for (;;) ::pause();
    }
    report << "- " << why << "\n";
    const std::string text = report.str();
    if (::write(fds[1], text.data(), text.size()) < 0) ::_exit(1);
    ::_exit(0);
  }
  ::close(fds[1]);
  std::string line;
  char c = 0;
  while (::read(fds[0], &c, 1) == 1 && c != '\n') line += c;
  ::close(fds[0]);
  ::kill(walk, SIGKILL);
  ::waitpid(walk, nullptr, 0);
  std::error_code ec;
  if (line.rfind("- ", 0) == 0 || line.empty()) {
    fs::remove_all(root, ec);
    GTEST_SKIP() << "no walk could start: " << (line.empty() ? "it said nothing" : line.substr(2));
  }
  std::vector<int> pids;
  std::istringstream in(line);
  for (int pid = 0; in >> pid;)
    if (pid > 0) pids.push_back(pid);
  ASSERT_EQ(pids.size(), 3u) << "the X server, the window manager and the program: " << line;
  const char* const names[] = {"the X server", "the window manager", "the program"};
  for (std::size_t i = 0; i < pids.size(); ++i) {
    const bool ended = test_time::WaitUntil([&] { return Ended(pids[i]); }, std::chrono::seconds(10),
                                            [] { std::this_thread::sleep_for(std::chrono::milliseconds(20)); });
    EXPECT_TRUE(ended) << names[i] << " (process " << pids[i] << ") still runs after the walk was killed";
    if (!ended) {
      ::kill(pids[i], SIGKILL);
      ::waitpid(pids[i], nullptr, 0);
    }
  }
  fs::remove_all(root, ec);
}

}  // namespace

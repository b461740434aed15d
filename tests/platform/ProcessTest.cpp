// Starting programs from an argument vector and opening documents, also watched to their end
// from an event loop.
#include <gtest/gtest.h>
#include <chrono>
#include <csignal>
#include <optional>
#include <thread>

#include "WatchSupport.h"
#include "platform/Process.h"
#include "support/TestTime.h"

namespace {

// The detached program makes the file when it gets to run: at most 2 s times the time factor.
bool WaitForFile(const std::string& path) {
  // The existence of the file is polled every 10 ms until it appears or the scaled time is up.
  return test_time::WaitUntil([&path] { return std::filesystem::exists(path); }, std::chrono::seconds(2),
                              [] { std::this_thread::sleep_for(std::chrono::milliseconds(10)); });
}

TEST(Process, RunsAndWaits) {
  // Exit statuses come back unchanged; a program that cannot be found and an empty argument vector
  // both give -1.
  EXPECT_EQ(RunProgramAndWait({"true"}), 0);
  EXPECT_EQ(RunProgramAndWait({"sh", "-c", "exit 3"}), 3);
  EXPECT_EQ(RunProgramAndWait({"no-such-program-tessary"}), -1);
  EXPECT_EQ(RunProgramAndWait({}), -1);
}

TEST(Process, StartsDetachedWithArgumentsTakenLiterally) {
  TempDir dir;
  // Shell syntax in an argument stays part of the file name.
  std::string odd = "a b; touch injected";
  // The second field of StartOptions sets the working directory: touch makes the oddly named file
  // inside dir.
  EXPECT_EQ(StartProgram({"touch", odd}, StartOptions{false, dir.Path()}), kShellOk);
  EXPECT_TRUE(WaitForFile(dir.File(odd)));
  // If a shell had run the argument, the "; touch injected" part would have made this file.
  EXPECT_FALSE(std::filesystem::exists(dir.File("injected")));
}

TEST(Process, FailedStartsMapToShellCodes) {
  EXPECT_EQ(StartProgram({"no-such-program-tessary"}), kShellFileNotFound);
  EXPECT_EQ(StartProgram({}), kShellFileNotFound);
  TempDir dir;
  std::string notExec = dir.File("plain");
  ASSERT_TRUE(WriteFileAtomically(notExec, "data"));
  ::chmod(notExec.c_str(), 0644);
  // This check is skipped when the test runs as root.
  if (::geteuid() != 0) {
    EXPECT_EQ(StartProgram({notExec}), kShellAccessDenied);
  }
  // A working directory that does not exist is reported as file-not-found, even though the program
  // itself exists.
  EXPECT_EQ(StartProgram({"true"}, StartOptions{false, dir.File("missing")}), kShellFileNotFound);
  EXPECT_EQ(ShellCodeFromErrno(ENOTDIR), kShellPathNotFound);
  EXPECT_EQ(ShellCodeFromErrno(ENOMEM), kShellOutOfMemory);
}

TEST(Process, OpeningAMissingDocumentSaysWhichPartIsMissing) {
  TempDir dir;
  EXPECT_EQ(OpenWithDesktop(dir.File("none.html")), kShellFileNotFound);
  // A missing directory gives path-not-found, while a missing file in an existing directory gives
  // file-not-found.
  EXPECT_EQ(OpenWithDesktop(dir.File("nodir/none.html")), kShellPathNotFound);
  EXPECT_EQ(OpenWithDesktop(""), kShellFileNotFound);
}

TEST(Process, AWatchedProgramReportsHowItEndedWithoutBeingWaitedFor) {
  WatchLoop loop;
  struct Case {
    std::vector<std::string> argv;
    int status;
  };
  // A program ended by a signal is reported as 128 plus the signal number, so SIGTERM (15) gives
  // 143.
  for (const Case& c : {Case{{"sh", "-c", "sleep 0.4; exit 3"}, 3}, Case{{"true"}, 0},
                        Case{{"sh", "-c", "kill -TERM $$"}, 128 + SIGTERM}}) {
    SCOPED_TRACE(c.argv.back());
    std::optional<int> ended;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(StartProgramWatched(c.argv, [&](int status) { ended = status; }), kShellOk);
    // The first program sleeps for 0.4 s, so a start that returns within 300 ms (scaled) shows
    // that it did not wait for the program to end.
    EXPECT_LT(std::chrono::steady_clock::now() - start, test_time::Scaled(std::chrono::milliseconds(300))) << "the start waited";
    ASSERT_TRUE(loop.RunUntil([&] { return ended.has_value(); }));
    EXPECT_EQ(*ended, c.status);
  }
  // A program that cannot start says so at once, and nothing ends later.
  bool called = false;
  EXPECT_EQ(StartProgramWatched({"no-such-program-tessary"}, [&](int) { called = true; }), kShellFileNotFound);
  // The loop runs for 200 ms so that a callback arriving late would still be caught.
  loop.RunUntil([] { return false; }, std::chrono::milliseconds(200));
  EXPECT_FALSE(called);
}

TEST(Process, TheDesktopOpenersFailureIsReportedWhenItHasEnded) {
  WatchLoop loop;
  TempDir dir;
  const std::string document = dir.File("page.html");
  ASSERT_TRUE(WriteFileAtomically(document, "<html></html>"));
  for (int exitStatus : {3, 0, 4}) {
    SCOPED_TRACE(exitStatus);
    // An opener that takes its time, leaves word that it ran and ends with exitStatus.
    const std::string ran = dir.File("ran" + std::to_string(exitStatus));
    // The opener takes 0.3 s before it records that it ran and exits.
    StubOpener opener(dir.Path(), exitStatus, ran, 0.3);
    std::vector<int> failures;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(OpenWithDesktop(document, [&](int status) { failures.push_back(status); }), kShellOk);
    // Returning within 250 ms, which is less than the opener's 0.3 s delay, shows that the call
    // does not wait for the opener.
    EXPECT_LT(std::chrono::steady_clock::now() - start, test_time::Scaled(std::chrono::milliseconds(250))) << "the opener was waited for";
    ASSERT_TRUE(loop.RunUntil([&] { return std::filesystem::exists(ran); }));
    // When the opener succeeds, no report is expected, so a short wait is enough; when it fails,
    // the test waits up to 5 s for the report.
    loop.RunUntil([&] { return !failures.empty(); }, std::chrono::milliseconds(exitStatus == 0 ? 500 : 5000));
    if (exitStatus == 0)
      EXPECT_TRUE(failures.empty());
    else
      EXPECT_EQ(failures, std::vector<int>{exitStatus});
  }
  EXPECT_EQ(DesktopOpenFailureReason(3),
            "The desktop has no program that opens this document (xdg-open ended with exit status 3).");
  // Status 137 is 128 plus 9, so it is described as the signal and not as an exit status.
  EXPECT_EQ(DesktopOpenFailureReason(128 + SIGKILL), "The desktop's opener failed (xdg-open was ended by signal 9).");
}

}  // namespace

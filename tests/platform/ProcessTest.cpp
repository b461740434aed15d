// Starting programs from an argument vector and opening documents.
#include <gtest/gtest.h>
#include <chrono>
#include <thread>

#include "TestSupport.h"
#include "platform/Process.h"

namespace {

bool WaitForFile(const std::string& path) {
  for (int i = 0; i < 200; ++i) {
    if (std::filesystem::exists(path)) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

TEST(Process, RunsAndWaits) {
  EXPECT_EQ(RunProgramAndWait({"true"}), 0);
  EXPECT_EQ(RunProgramAndWait({"sh", "-c", "exit 3"}), 3);
  EXPECT_EQ(RunProgramAndWait({"no-such-program-tessary"}), -1);
  EXPECT_EQ(RunProgramAndWait({}), -1);
}

TEST(Process, StartsDetachedWithArgumentsTakenLiterally) {
  TempDir dir;
  // Shell syntax in an argument stays part of the file name.
  std::string odd = "a b; touch injected";
  EXPECT_EQ(StartProgram({"touch", odd}, StartOptions{false, dir.Path()}), kShellOk);
  EXPECT_TRUE(WaitForFile(dir.File(odd)));
  EXPECT_FALSE(std::filesystem::exists(dir.File("injected")));
}

TEST(Process, FailedStartsMapToShellCodes) {
  EXPECT_EQ(StartProgram({"no-such-program-tessary"}), kShellFileNotFound);
  EXPECT_EQ(StartProgram({}), kShellFileNotFound);
  TempDir dir;
  std::string notExec = dir.File("plain");
  ASSERT_TRUE(WriteFileAtomically(notExec, "data"));
  ::chmod(notExec.c_str(), 0644);
  if (::geteuid() != 0) {
    EXPECT_EQ(StartProgram({notExec}), kShellAccessDenied);
  }
  EXPECT_EQ(StartProgram({"true"}, StartOptions{false, dir.File("missing")}), kShellFileNotFound);
  EXPECT_EQ(ShellCodeFromErrno(ENOTDIR), kShellPathNotFound);
  EXPECT_EQ(ShellCodeFromErrno(ENOMEM), kShellOutOfMemory);
}

TEST(Process, OpeningAMissingDocumentSaysWhichPartIsMissing) {
  TempDir dir;
  EXPECT_EQ(OpenWithDesktop(dir.File("none.html")), kShellFileNotFound);
  EXPECT_EQ(OpenWithDesktop(dir.File("nodir/none.html")), kShellPathNotFound);
  EXPECT_EQ(OpenWithDesktop(""), kShellFileNotFound);
}

}  // namespace

// End-to-end tests of tolvex: runs the program on stub commands, a stub viewer and a piped stdin.
#include <gtest/gtest.h>

#include "support/TestTime.h"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Reads in binary so the bytes come back unchanged; the callers compare them exactly.
std::string ReadFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// Owner read, write and execute replace the file's permissions, so execv and the shell can run the
// script straight away.
void WriteScript(const fs::path& p, const std::string& body) {
  std::ofstream(p) << "#!/bin/sh\n" << body;
  fs::permissions(p, fs::perms::owner_all);
}

// Status stays -1 unless Finish fills it in.
struct Result {
  std::string out;
  std::string err;
  int status = -1;
};

class TolvexTest : public ::testing::Test {
protected:
  // Each test gets its own directory from mkdtemp: project is where tolvex starts, root is its
  // parent (the target of -$p and the home of the logs), and bin is put first on PATH.
  void SetUp() override {
    char tmpl[] = "/tmp/tolvex_test_XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    root = tmpl;
    project = root / "project";
    fs::create_directories(project);
    bin = root / "bin";
    fs::create_directories(bin);
    // The stub viewer records the path it was given and the file's contents at that time.
    WriteScript(bin / "viewer", "echo \"$#:$1\" >> \"" + (root / "viewer.log").string() + "\"\ncat \"$1\" >> \"" +
                                    (root / "viewer.log").string() + "\"\n");
  }
  // Removes the logs and captured output as well, so no test sees another's files.
  void TearDown() override { fs::remove_all(root); }

  // Starts tolvex in dir with the arguments; stdin is a pipe the caller may write to.
  pid_t Start(const std::vector<std::string>& args, const fs::path& dir, int* stdinWrite,
              std::vector<std::pair<std::string, std::string>> env = {}) {
    // The child reads its stdin from this pipe; the parent keeps only the write end.
    int pipeFds[2];
    EXPECT_EQ(pipe(pipeFds), 0);
    pid_t pid = fork();
    if (pid == 0) {
      dup2(pipeFds[0], 0);
      close(pipeFds[0]);
      // The child must not keep the write end open, or it would never see end of input after the
      // parent closes it.
      close(pipeFds[1]);
      // Truncating on open means Finish reads only this run's output.
      int out = open((root / "stdout.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      int err = open((root / "stderr.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      dup2(out, 1);
      dup2(err, 2);
      // Statuses 120 and 121 mark a child that failed before tolvex ran, so Finish reports them
      // and not a tolvex result.
      if (chdir(dir.c_str()) != 0) _exit(120);
      setenv("TOLVEX_VIEWER", (bin / "viewer").c_str(), 1);
      setenv("PATH", (bin.string() + ":" + std::getenv("PATH")).c_str(), 1);
      // Applied after the defaults, so a test can replace any of them, for example TOLVEX_SHELL.
      for (auto& [k, v] : env) setenv(k.c_str(), v.c_str(), 1);
      std::vector<char*> argv{const_cast<char*>(TOLVEX_PATH)};
      for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
      argv.push_back(nullptr);
      execv(TOLVEX_PATH, argv.data());
      // _exit skips the parent's exit handlers and stream flushing, which the forked child has
      // copied.
      _exit(121);
    }
    close(pipeFds[0]);
    *stdinWrite = pipeFds[1];
    return pid;
  }

  // Waits for the child to end before reading the two files, so they are complete; a child killed
  // by a signal fails the WIFEXITED check.
  Result Finish(pid_t pid) {
    Result r;
    int status = 0;
    EXPECT_EQ(waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status));
    r.status = WEXITSTATUS(status);
    r.out = ReadFile(root / "stdout.txt");
    r.err = ReadFile(root / "stderr.txt");
    return r;
  }

  // All input is written at once and the pipe is then closed, so tolvex sees end of input after
  // it; with empty input it sees end of input at once.
  Result Run(const std::vector<std::string>& args, const std::string& input = "", const fs::path& dir = {},
             std::vector<std::pair<std::string, std::string>> env = {}) {
    int in = -1;
    pid_t pid = Start(args, dir.empty() ? project : dir, &in, std::move(env));
    if (!input.empty()) {
      EXPECT_EQ(write(in, input.data(), input.size()), static_cast<ssize_t>(input.size()));
    }
    close(in);
    return Finish(pid);
  }

  // Empty when the stub viewer never ran.
  std::string ViewerLog() { return fs::exists(root / "viewer.log") ? ReadFile(root / "viewer.log") : ""; }

  fs::path root, project, bin;
};

// Waits (at most ten seconds) until the child has taken everything written to its stdin pipe and
// is blocked reading its stdin for more. Answers "" then, else what it did instead; a child that
// ended is left for waitpid.
std::string WaitUntilReadingStdinAgain(pid_t pid, int stdinWrite) {
  const auto limit = std::chrono::steady_clock::now() + test_time::Scaled(std::chrono::seconds(10));
  const std::string syscallFile = "/proc/" + std::to_string(pid) + "/syscall";
  std::string seen;
  while (std::chrono::steady_clock::now() < limit) {
    siginfo_t info{};
    // WNOWAIT checks for an ended child without reaping it, so Finish can still waitpid it.
    if (waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == pid)
      return "it ended";
    int unread = -1;
    // FIONREAD on the write end counts bytes still unread in the pipe.
    if (ioctl(stdinWrite, FIONREAD, &unread) != 0) return "the pipe cannot be asked";
    // "<number> <first argument> ...": the call the child is blocked in, or "running".
    std::ifstream in(syscallFile);
    if (!in) return "no " + syscallFile;
    std::string number, firstArgument;
    in >> number >> firstArgument;
    seen = number + " " + firstArgument;
    // The first field of the /proc syscall file is the call number and the second its first
    // argument, so read on fd 0 with nothing left unread means the child is waiting for more
    // input.
    if (unread == 0 && number == std::to_string(SYS_read) && firstArgument == "0x0") return "";
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return "still not waiting for input after ten seconds (last seen: " + seen + ")";
}

TEST_F(TolvexTest, PrintsBannerAndFlagLinesAndDropsFlagsFromTheCommand) {
  struct Case {
    std::vector<std::string> args;
    const char* flags;
    const char* command;
  };
  const Case cases[] = {
      {{"echo", "a"},
       "Execute in parent dir : [Off]\nDisplay Output to file: [Off]\nPrompt before closing : [Off]\n",
       "Executing command     : echo a \n"},
      {{"-$w", "echo", "-$x", "-x", "-$", "b", "-$p"},
       "Execute in parent dir : [On]\nDisplay Output to file: [Off]\nPrompt before closing : [On]\n",
       "Executing command     : echo -x b \n"},
      {{"echo", "c", "-$f"},
       "Execute in parent dir : [Off]\nDisplay Output to file: [On]\nPrompt before closing : [Off]\n",
       "Executing command     : echo c \n"},
  };
  for (const Case& c : cases) {
    // The "\n" answers any Enter prompt, so no case blocks.
    Result r = Run(c.args, "\n");
    SCOPED_TRACE(c.command);
    // rfind at position 0 checks for a prefix: the banner line must start with the name and
    // version and end with " >>>".
    ASSERT_EQ(r.out.rfind("<<< tolvex 1.4", 0), 0u) << r.out;
    std::string banner = r.out.substr(0, r.out.find('\n'));
    EXPECT_EQ(banner.substr(banner.size() - 4), " >>>");
    std::string rest = r.out.substr(banner.size() + 1);
    // In the second case -$w and -$p turn two flags on, and -$x and -$ are dropped too, leaving
    // "echo -x b " with its trailing blank.
    EXPECT_EQ(rest.rfind(std::string(c.flags) + c.command, 0), 0u) << rest;
  }
}

TEST_F(TolvexTest, CapturesOutputAndErrorsAndShowsTheFileThroughTheViewer) {
  // The stub writes to both stdout and stderr and exits 3, so the test checks both streams in one
  // file and that the status is passed on.
  WriteScript(project / "fakec", "echo compiling \"$@\"\necho 'A.java:1: error: oops' >&2\nexit 3\n");
  fs::path old = project / "_CommandOutput_.txt";
  std::ofstream(old) << "stale output";
  Result r = Run({"./fakec", "A.java", "-$f"});
  fs::path file = project / "_CommandOutput_.txt";
  EXPECT_EQ(ReadFile(file), "compiling A.java\nA.java:1: error: oops\n");
  // "1:" shows the viewer got exactly one argument, the full path, and the content that follows is
  // what the file held when the viewer ran.
  EXPECT_EQ(ViewerLog(), "1:" + file.string() + "\ncompiling A.java\nA.java:1: error: oops\n");
  EXPECT_EQ(r.err, "Command: ./fakec A.java  > _CommandOutput_.txt 2>&1\n");
  EXPECT_EQ(r.status, 3) << "the command's own exit status is passed on";
  EXPECT_EQ(r.out.find("Press Enter"), std::string::npos) << "no wait without -$w";
}

TEST_F(TolvexTest, ExecuteInParentRunsAndWritesTheOutputFileThere) {
  std::ofstream(project / "_CommandOutput_.txt") << "old run in project";
  std::ofstream(root / "_CommandOutput_.txt") << "old run in parent";
  Result r = Run({"pwd", "-$f", "-$p"});
  // The file in the start directory is removed before the move; the parent's is replaced.
  EXPECT_FALSE(fs::exists(project / "_CommandOutput_.txt"));
  // pwd prints the canonical root, so the command itself ran in the parent.
  EXPECT_EQ(ReadFile(root / "_CommandOutput_.txt"), fs::canonical(root).string() + "\n");
  EXPECT_EQ(ViewerLog().substr(0, ViewerLog().find('\n')),
            "1:" + fs::canonical(root).string() + "/_CommandOutput_.txt");
  EXPECT_EQ(r.status, 0);
}

TEST_F(TolvexTest, EmptyOrMissingOutputIsReportedAndExitsWithZero) {
  struct Case {
    std::vector<std::string> args;
    const char* text;
  };
  const Case cases[] = {
      {{"-$f"}, "No Output: Output file empty. Perhaps the command did not execute.\n"},
      {{"printf", "x;", "exit", "4", "-$f"}, "No Output: Output file empty."},
      {{"rm", "_CommandOutput_.txt", "-$f"}, "No output file created\nNo Output: No output file created\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Result r = Run(c.args, "\n");
    EXPECT_NE(r.out.find(c.text), std::string::npos) << r.out;
    // The console box waits for Enter in place of an OK button.
    EXPECT_NE(r.out.find("[Press Enter to continue]"), std::string::npos);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(ViewerLog(), "");
  }
  // With the closing prompt on, the box does not ask a second time.
  Result r = Run({"true", "-$f", "-$w"}, "\n");
  // With -$w the box skips its own wait and only the closing prompt is shown.
  EXPECT_EQ(r.out.find("[Press Enter to continue]"), std::string::npos);
  EXPECT_NE(r.out.find("[Command Completed - Press Enter to close]"), std::string::npos);
}

TEST_F(TolvexTest, JavacWritesItsOwnOutputFileOtherCommandsAreRedirected) {
  // The stub records its arguments and writes the output file only when the second argument is
  // -Xstdout; that checks that javac is given the file name in place of a shell redirection.
  WriteScript(bin / "javac", "echo \"$@\" > \"" + (root / "javac.args").string() +
                                 "\"\n"
                                 "[ \"$2\" = -Xstdout ] && echo 'javac says hello' > \"$3\"\n");
  WriteScript(bin / "ant", "echo ant ran \"$@\"\n");
  Result r = Run({"javac", "A.java", "-$f"});
  EXPECT_EQ(r.err, "Command: javac A.java -Xstdout _CommandOutput_.txt\n");
  EXPECT_EQ(ReadFile(root / "javac.args"), "A.java -Xstdout _CommandOutput_.txt\n");
  EXPECT_NE(ViewerLog().find("javac says hello"), std::string::npos);

  r = Run({"ant", "compile", "-$f"});
  EXPECT_EQ(r.err, "Command: ant compile  > _CommandOutput_.txt 2>&1\n");
  EXPECT_EQ(ReadFile(project / "_CommandOutput_.txt"), "ant ran compile\n");
}

TEST_F(TolvexTest, ShellThatCannotStartIsReportedWithoutPrompt) {
  // The shell path does not exist: the error text has no trailing newline, no prompt appears even
  // with -$w, and the status is 255.
  Result r = Run({"echo", "x", "-$w"}, "", {}, {{"TOLVEX_SHELL", (root / "no-such-shell").string()}});
  EXPECT_EQ(r.err, "Command: echo x \nPath or file function not found");
  EXPECT_EQ(r.out.find("Press Enter"), std::string::npos);
  EXPECT_EQ(r.status, 255);
}

TEST_F(TolvexTest, ExitStatusOfTheCommandIsKept) {
  EXPECT_EQ(Run({"exit", "7"}).status, 7);
  EXPECT_EQ(Run({"true"}).status, 0);
  // "$$" is expanded by the shell, which then kills itself; tolvex reports that as 128 plus the
  // signal number.
  EXPECT_EQ(Run({"kill", "-TERM", "$$"}).status, 128 + SIGTERM);
}

TEST_F(TolvexTest, LongCommandsAreNeitherCutNorOverflow) {
  // Two 5000-letter words make a command of about 10000 characters.
  std::string word(5000, 'w');
  Result r = Run({"echo", word, word, "-$f"});
  EXPECT_EQ(ReadFile(project / "_CommandOutput_.txt"), word + " " + word + "\n");
  EXPECT_NE(r.out.find("Executing command     : echo " + word + " " + word + " \n"), std::string::npos);
}

TEST_F(TolvexTest, PromptWaitsForAWholeLine) {
  int in = -1;
  pid_t pid = Start({"true", "-$w"}, project, &in);
  // A line without its newline must not end the prompt.
  ASSERT_EQ(write(in, "xy", 2), 2);
  EXPECT_EQ(WaitUntilReadingStdinAgain(pid, in), "") << "tolvex ended before Enter";
  ASSERT_EQ(write(in, "\nmore\n", 6), 6);
  close(in);
  Result r = Finish(pid);
  // The prompt text is the last output, with no newline after it.
  EXPECT_TRUE(r.out.ends_with("[Command Completed - Press Enter to close]")) << r.out;
}

}  // namespace

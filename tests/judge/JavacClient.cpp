/*
 * Runs a Java compile server as a child process and talks to it through two pipes, one line at a
 * time. The constructor starts `java` with the class folder on its class path and waits up to 60
 * seconds for a `READY` line. `Compile` sends a request tagged with a fresh id, then reads answer
 * lines until that id's done line. `ReadLine` keeps any bytes past the returned line in `pending_`
 * for the next call. The destructor closes both pipes, waits for the child to exit, and kills it
 * after 10 seconds.
 */
#include "judge/JavacClient.h"

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>

#include "support/TestTime.h"

extern char** environ;

JavacClient::JavacClient(const std::string& classDir) {
  int in[2], out[2];
  if (::pipe(in) != 0) return;
  if (::pipe(out) != 0) {
    ::close(in[0]);
    ::close(in[1]);
    return;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The child reads its stdin from `in[0]` and writes its stdout to `out[1]`. It also closes the
  // parent's ends, so closing `toServer_` gives it end of input.
  posix_spawn_file_actions_adddup2(&actions, in[0], 0);
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  posix_spawn_file_actions_addclose(&actions, in[1]);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  std::vector<std::string> args = {"java", "-Xshare:auto", "-XX:+UseSerialGC", "-cp", classDir, "JavacServer"};
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  const int spawned = posix_spawnp(&pid, "java", &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(in[0]);
  ::close(out[1]);
  if (spawned != 0) {
    ::close(in[1]);
    ::close(out[0]);
    return;
  }
  pid_ = pid;
  toServer_ = in[1];
  fromServer_ = out[0];
  std::string line;
  // Any bytes read past the `READY` line stay in `pending_` for `Compile`.
  ready_ = ReadLine(line, 60) && line == "READY";
}

JavacClient::~JavacClient() {
  if (toServer_ >= 0) ::close(toServer_);
  if (fromServer_ >= 0) ::close(fromServer_);
  if (pid_ > 0) {
    int status = 0;
    // Its input closed, the server ends by itself.
    if (!test_time::WaitUntil([&] { return ::waitpid(pid_, &status, WNOHANG) == pid_; }, std::chrono::seconds(10),
                              [] { ::usleep(10000); })) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, &status, 0);
    }
  }
}

bool JavacClient::ReadLine(std::string& line, int limitSeconds) {
  const auto end = std::chrono::steady_clock::now() + test_time::HangGuard(std::chrono::seconds(limitSeconds));
  for (;;) {
    const std::size_t nl = pending_.find('\n');
    if (nl != std::string::npos) {
      line = pending_.substr(0, nl);
      pending_.erase(0, nl + 1);
      return true;
    }
    if (std::chrono::steady_clock::now() > end) return false;
    pollfd p{fromServer_, POLLIN, 0};
    // The 200 ms poll lets the deadline be checked again. A timeout or a poll error simply loops.
    if (::poll(&p, 1, 200) <= 0) continue;
    char buf[8192];
    const ssize_t n = ::read(fromServer_, buf, sizeof buf);
    // End of file or a read error from the server ends the read with `false`.
    if (n <= 0) return false;
    pending_.append(buf, static_cast<std::size_t>(n));
  }
}

bool JavacClient::Compile(const std::vector<std::string>& files, std::vector<std::string>& errors, int limitSeconds) {
  errors.clear();
  if (!ready_) return false;
  // A child killed half-way may have left an answer behind: each request has its own id.
  const std::string id = std::to_string(::getpid()) + "-" + std::to_string(++next_);
  std::string request = "COMPILE " + id + "\n";
  for (const std::string& f : files) request += f + "\n";
  request += "END\n";
  // `write` may take only part of the request, so the loop resumes at `done`.
  for (std::size_t done = 0; done < request.size();) {
    const ssize_t n = ::write(toServer_, request.data() + done, request.size() - done);
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  std::string line;
  bool mine = false;
  // Lines before this id's `RESULT` line, such as a killed child's leftovers, are dropped. Returns
  // `true` only when `RESULT id` came before `@@DONE id`, and `false` on timeout or end of input.
  while (ReadLine(line, limitSeconds)) {
    if (line == "@@DONE " + id) return mine;
    if (line.rfind("RESULT " + id + " ", 0) == 0) {
      mine = true;
      continue;
    }
    if (mine) errors.push_back(line);
  }
  return false;
}

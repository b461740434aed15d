// The query service over its real socket: a client process of the tests' own runs a script of
// executes and requests while this process serves it from a console event loop.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <sstream>
#include <thread>

#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/init.h>
#include <wx/unix/evtloop.h>

#include "tests/query/QueryFixture.h"
#include "support/TestTime.h"

extern char** environ;

namespace {

void EnsureWx() {
  // One console initialisation for the whole program: no display is needed.
  static wxInitializer* init = new wxInitializer;
  ASSERT_TRUE(init->IsOk());
}

// Counts the transactions of a conversation and runs a step of the test before one of them.
class StepConversation : public QueryConversation {
public:
  StepConversation(std::unique_ptr<QueryConversation> inner, std::size_t at, std::function<void()> step)
      : inner_(std::move(inner)), at_(at), step_(std::move(step)) {}
  bool Execute(const std::string& text) override {
    Tick();
    return inner_->Execute(text);
  }
  std::optional<std::string> Request(const std::string& item) override {
    Tick();
    return inner_->Request(item);
  }
  void Reset() override { inner_->Reset(); }

private:
  void Tick() {
    if (++count_ == at_ && step_) step_();
  }
  std::unique_ptr<QueryConversation> inner_;
  std::size_t at_;
  std::function<void()> step_;
  std::size_t count_ = 0;
};

class QueryServiceTest : public QueryModelTest {
protected:
  void SetUp() override {
    EnsureWx();
    QueryModelTest::SetUp();
    std::string pattern = (std::filesystem::temp_directory_path() / "tessary-query-XXXXXX").string();
    dir_ = ::mkdtemp(pattern.data());
    // The service directory goes into the test's own directory.
    oldRuntime_ = std::getenv("XDG_RUNTIME_DIR") ? std::getenv("XDG_RUNTIME_DIR") : "";
    ::setenv("XDG_RUNTIME_DIR", dir_.c_str(), 1);
  }
  void TearDown() override {
    server_.reset();
    if (oldRuntime_.empty())
      ::unsetenv("XDG_RUNTIME_DIR");
    else
      ::setenv("XDG_RUNTIME_DIR", oldRuntime_.c_str(), 1);
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
    QueryModelTest::TearDown();
  }

  void StartServer(uid_t allowed, std::size_t stepAt = 0, std::function<void()> step = {}) {
    server_ = std::make_unique<QueryServer>(
        "OOD",
        [this, stepAt, step](const std::string&) -> std::unique_ptr<QueryConversation> {
          return std::make_unique<StepConversation>(std::make_unique<OODTopic>(source_), stepAt, step);
        },
        allowed);
    std::string error;
    ASSERT_TRUE(server_->Start(&error)) << error;
  }

  // Runs the client over the script and serves it until it ends; answers its transcript.
  std::string Converse(const std::string& script) {
    const std::string in = dir_ + "/script.txt", out = dir_ + "/transcript.txt";
    const std::size_t before = server_->GetConversationCount();
    std::ofstream(in) << script;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, in.c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    std::string program = QUERY_TEST_CLIENT, topic = "any topic";
    std::string socket = server_->GetSocketPath();
    char* argv[] = {program.data(), socket.data(), topic.data(), nullptr};
    pid_t pid = 0;
    int rc = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    EXPECT_EQ(rc, 0);
    if (rc != 0) return {};
    wxConsoleEventLoop loop;
    wxEventLoopActivator active(&loop);
    const auto deadline = std::chrono::steady_clock::now() + test_time::Scaled(std::chrono::seconds(30));
    int status = 0;
    while (::waitpid(pid, &status, WNOHANG) == 0) {
      if (std::chrono::steady_clock::now() > deadline) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, &status, 0);
        ADD_FAILURE() << "the client did not finish";
        break;
      }
      loop.DispatchTimeout(10);
      wxAppConsole::GetInstance()->ProcessPendingEvents();
    }
    // Let the service see the end of the conversation.
    test_time::WaitUntil([&] { return server_->GetConversationCount() <= before; }, std::chrono::seconds(5), [&loop] {
      loop.DispatchTimeout(10);
      wxAppConsole::GetInstance()->ProcessPendingEvents();
    });
    std::stringstream text;
    text << std::ifstream(out).rdbuf();
    return text.str();
  }

  std::string dir_;
  std::string oldRuntime_;
  std::unique_ptr<QueryServer> server_;
};

TEST_F(QueryServiceTest, TheSocketLiesInAPrivateDirectory) {
  StartServer(::geteuid());
  EXPECT_EQ(server_->GetSocketPath(), dir_ + "/tessary/OOD");
  struct stat st {};
  ASSERT_EQ(::stat((dir_ + "/tessary").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  ASSERT_EQ(::lstat(server_->GetSocketPath().c_str(), &st), 0);
  EXPECT_TRUE(S_ISSOCK(st.st_mode));
}

TEST_F(QueryServiceTest, ATranscriptWalksTheClassesInOrder) {
  StartServer(::geteuid());
  const std::string transcript = Converse(
      "E class next\n"
      "R class name\n"
      "E category itClass\n"
      "R class name\n"
      "R class phase\n"
      "E class next\n"
      "R class name\n"
      "E class next\n"
      "R class name\n"
      "E class itBaseClass\n"
      "R baseClass name\n"
      "R baseClass access\n"
      "E class next\n"
      "R class name\n"
      "R model name\n"
      "R bogus name\n"
      "L 5000\n"
      "R category copyright\n");
  EXPECT_EQ(transcript,
            "class name!\n"
            "class name=Alpha\n"
            "class phase=6\n"
            "class name=beta\n"
            "class name=gamma\n"
            "baseClass name=Alpha\n"
            "baseClass access=protected\n"
            "class name!\n"
            "model name=Orders\n"
            "bogus name!\n"
            "long!\n"
            "category copyright=(c) Tessary tests\n");
  EXPECT_EQ(server_->GetRefusedCount(), 0u);
}

TEST_F(QueryServiceTest, ADiagramSwitchInTheMiddleOfAConversationResetsIt) {
  auto other = std::make_unique<ClassDiagram>();
  other->SetName("Other");
  other->AddIcon(new CClass(nullptr, "Zeta", Rect{0, 0, 300, 100}));
  // Before the fourth transaction the slate shows another diagram and the old one is freed.
  StartServer(::geteuid(), 4, [&] {
    source_.diagram = other.get();
    diagram_.reset();
    server_->ResetConversations();
  });
  const std::string transcript = Converse(
      "E category itClass\n"
      "E class itData\n"
      "R data name\n"
      "R data name\n"
      "R class name\n"
      "E class next\n"
      "R model name\n"
      "E category itClass\n"
      "R class name\n");
  EXPECT_EQ(transcript,
            "data name=qty\n"
            "data name!\n"
            "class name!\n"
            "model name=Other\n"
            "class name=Zeta\n");
}

TEST_F(QueryServiceTest, AnotherUserIsRefused) {
  // The peer runs as this user; a service that serves only some other user id must refuse it.
  StartServer(::geteuid() + 1);
  const std::string transcript = Converse("E category itClass\nR model name\nR class name\n");
  EXPECT_EQ(transcript, "model name!\nclass name!\n");
  EXPECT_GE(server_->GetRefusedCount(), 2u);
}

TEST_F(QueryServiceTest, ADirectoryOfAnotherKindIsNeverUsed) {
  // A plain file where the directory should be: the service does not start.
  std::ofstream(dir_ + "/tessary") << "x";
  server_ = std::make_unique<QueryServer>("OOD", [](const std::string&) { return nullptr; });
  std::string error;
  EXPECT_FALSE(server_->Start(&error));
  EXPECT_FALSE(error.empty());
}

}  // namespace

namespace {

using Clock = std::chrono::steady_clock;

int ConnectTo(const std::string& path) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
  int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd >= 0 && ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

void SendAll(int fd, const std::string& bytes) {
  for (std::size_t done = 0; done < bytes.size();) {
    ssize_t n = ::send(fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
    if (n <= 0) return;
    done += static_cast<std::size_t>(n);
  }
}

// A header declaring a payload of the given length, and none of the payload.
std::string Header(char kind, std::uint32_t length) {
  std::string h(1, kind);
  for (int i = 0; i < 4; ++i) h.push_back(static_cast<char>((length >> (8 * i)) & 0xFF));
  return h;
}

std::string Connect() { return EncodeQueryMessage(query_wire::kConnect, "file"); }

// The peak resident memory of this process since the last reset, in kB; the reset makes it the
// present size.
long PeakKb() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
  return -1;
}
long CurrentKb() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
  return -1;
}
void ResetPeak() { std::ofstream("/proc/self/clear_refs") << "5"; }

// True when the service has closed the connection (what it sent before is skipped).
bool ClosedByService(int fd) {
  char buf[256];
  for (;;) {
    ssize_t n = ::recv(fd, buf, sizeof buf, MSG_DONTWAIT);
    if (n == 0) return true;
    if (n < 0) return errno == ECONNRESET;
  }
}

// A well-behaved client on a thread of its own: one conversation that asks for the model's
// name again and again, timing every answer.
class SteadyClient {
public:
  explicit SteadyClient(const std::string& path) {
    thread_ = std::thread([this, path] { Run(path); });
  }
  ~SteadyClient() { Stop(); }
  // The service answers only while its event loop runs: the last round trip, already sent, is
  // answered by `serve` while the client winds down.
  void Stop(const std::function<void()>& serve = {}) {
    stop_ = true;
    while (serve && !finished_) serve();
    if (thread_.joinable()) thread_.join();
  }
  long Answers() const { return answers_; }
  long Wrong() const { return wrong_; }
  long SlowestMs() const { return slowestMs_; }

private:
  void Run(const std::string& path) {
    int fd = ConnectTo(path);
    if (fd < 0) {
      ++wrong_;
      finished_ = true;
      return;
    }
    timeval timeout{test_time::ScaledSeconds(5), 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    const std::string expected = EncodeQueryMessage(query_wire::kText, "Orders");
    if (!RoundTrip(fd, Connect(), EncodeQueryMessage(query_wire::kAccepted, {}))) ++wrong_;
    while (!stop_) {
      if (RoundTrip(fd, EncodeQueryMessage(query_wire::kRequest, "model name"), expected))
        ++answers_;
      else
        ++wrong_;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ::close(fd);
    finished_ = true;
  }
  bool RoundTrip(int fd, const std::string& message, const std::string& expected) {
    const auto start = Clock::now();
    SendAll(fd, message);
    std::string got(expected.size(), '\0');
    std::size_t have = 0;
    while (have < got.size()) {
      ssize_t n = ::recv(fd, got.data() + have, got.size() - have, 0);
      if (n <= 0) return false;
      have += static_cast<std::size_t>(n);
    }
    const long ms = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
    if (ms > slowestMs_) slowestMs_ = ms;
    return got == expected;
  }
  std::thread thread_;
  std::atomic<bool> stop_{false}, finished_{false};
  std::atomic<long> answers_{0}, wrong_{0}, slowestMs_{0};
};

enum class Fate { kDropped, kKept, kKeptOrTurnedAway };

struct HostileCase {
  const char* name;
  // Opens the connections of the case and sends what it sends; answers them.
  std::function<std::vector<int>(const std::string& path)> act;
  Fate fate;  // what the service does with the connections
};

std::vector<int> One(const std::string& path, const std::string& bytes) {
  int fd = ConnectTo(path);
  if (fd >= 0) SendAll(fd, bytes);
  return {fd};
}

}  // namespace

TEST_F(QueryServiceTest, HostileFramingNeitherStallsNorBloatsTheService) {
  StartServer(::geteuid());
  const std::string path = server_->GetSocketPath();
  std::string noise(4096, '\0');
  std::mt19937 random(38);
  for (char& c : noise) c = static_cast<char>(random());
  noise[0] = 'Z';
  // Room for a thousand connections of our own beside the service's.
  rlimit files{};
  ::getrlimit(RLIMIT_NOFILE, &files);
  if (files.rlim_cur < 2400) {
    files.rlim_cur = std::min<rlim_t>(files.rlim_max, 2400);
    ::setrlimit(RLIMIT_NOFILE, &files);
  }
  const int crowd = static_cast<int>(std::min<rlim_t>(1000, files.rlim_cur > 400 ? files.rlim_cur - 400 : 0));
  const Fate dropped = Fate::kDropped, kept = Fate::kKept;
  const std::vector<HostileCase> cases = {
      {"an execute declaring 4 GB", [](auto& p) { return One(p, Connect() + Header('E', 0xFFFFFFFFu)); }, dropped},
      {"a request declaring 128 MB", [](auto& p) { return One(p, Connect() + Header('R', 128u << 20)); }, dropped},
      {"a connect declaring 2 GB", [](auto& p) { return One(p, Header('C', 0x80000000u) + "file"); }, dropped},
      {"an unknown kind", [](auto& p) { return One(p, Connect() + Header('Q', 3) + "abc"); }, dropped},
      {"zero bytes", [](auto& p) { return One(p, std::string(64, '\0')); }, dropped},
      {"4 KB of random bytes", [&noise](auto& p) { return One(p, noise); }, dropped},
      {"a truncated header", [](auto& p) { return One(p, Connect() + "R\x10"); }, kept},
      {"half a request, then waiting", [](auto& p) { return One(p, Connect() + Header('R', 80) + "model"); }, kept},
      {"a long item, read and refused",
       [](auto& p) { return One(p, Connect() + EncodeQueryMessage('R', std::string(60000, 'x'))); }, kept},
      {"requests whose answers are never read",
       [](auto& p) {
         int fd = ConnectTo(p);
         std::string burst = Connect();
         for (int i = 0; i < 20000; ++i) burst += EncodeQueryMessage('R', "model designer");
         ::fcntl(fd, F_SETFL, O_NONBLOCK);
         (void)!::send(fd, burst.data(), burst.size(), MSG_NOSIGNAL);
         return std::vector<int>{fd};
       },
       kept},
      {"a thousand connections at once, each with half a connect",
       [crowd](auto& p) {
         std::vector<int> fds(static_cast<std::size_t>(crowd), -1);
         std::atomic<bool> opened{false};
         // Connecting blocks while the backlog is full; the service empties it meanwhile.
         std::thread opener([&] {
           for (int& fd : fds) {
             fd = ConnectTo(p);
             if (fd >= 0) SendAll(fd, Header('C', 4) + "fi");
           }
           opened = true;
         });
         while (!opened) wxEventLoopBase::GetActive()->DispatchTimeout(10);
         opener.join();
         return fds;
       },
       Fate::kKeptOrTurnedAway},
  };

  wxConsoleEventLoop loop;
  wxEventLoopActivator active(&loop);
  auto serve = [&loop] { loop.DispatchTimeout(10); };
  SteadyClient steady(path);
  ASSERT_TRUE(test_time::WaitUntil([&steady] { return steady.Answers() > 0; }, std::chrono::seconds(10), serve));
  const long before = CurrentKb();
  for (const HostileCase& c : cases) {
    SCOPED_TRACE(c.name);
    ResetPeak();
    const long start = CurrentKb();
    const long answered = steady.Answers();
    const std::size_t turnedAway = server_->GetTurnedAwayCount();
    std::vector<int> fds = c.act(path);
    for (int fd : fds) ASSERT_GE(fd, 0);
    // Served until the service has dealt with every connection (the dropped ones closed, the kept
    // ones taken in) and has answered the steady client a few times since (so what they sent was
    // read meanwhile).
    std::vector<bool> gone(fds.size(), false);
    std::size_t closed = 0;
    auto settled = [&] {
      for (std::size_t i = 0; i < fds.size(); ++i)
        if (!gone[i] && ClosedByService(fds[i])) gone[i] = true, ++closed;
      bool dealt = false;
      switch (c.fate) {
        case Fate::kDropped:
          dealt = closed == fds.size();
          break;
        case Fate::kKept:
          dealt = server_->GetConversationCount() == 1 + fds.size();
          break;
        case Fate::kKeptOrTurnedAway:
          dealt = closed == server_->GetTurnedAwayCount() - turnedAway &&
                  server_->GetConversationCount() == 1 + fds.size() - closed;
          break;
      }
      return dealt && steady.Answers() >= answered + 3;
    };
    test_time::WaitUntil(settled, std::chrono::seconds(20), serve);
    if (c.fate == Fate::kKeptOrTurnedAway) {
      EXPECT_EQ(closed, server_->GetTurnedAwayCount() - turnedAway);
      EXPECT_EQ(server_->GetConversationCount(), 1 + fds.size() - closed);
      EXPECT_LE(server_->GetConversationCount(), QueryServer::kMaxConnections);
    } else {
      EXPECT_EQ(closed, c.fate == Fate::kDropped ? fds.size() : 0u);
    }
    // A few megabytes at most, where the declared lengths ask for up to 4 GB.
    const long grew = PeakKb() - start;
    EXPECT_LT(grew, 16 * 1024);
    std::printf("%-60s peak +%ld kB, slowest steady answer so far %ld ms\n", c.name, grew, steady.SlowestMs());
    EXPECT_GT(steady.Answers(), answered);
    for (int fd : fds) ::close(fd);
    test_time::WaitUntil([this] { return server_->GetConversationCount() == 1; }, std::chrono::seconds(20), serve);
    EXPECT_EQ(server_->GetConversationCount(), 1u);
  }
  steady.Stop([&loop] { loop.DispatchTimeout(10); });
  EXPECT_EQ(steady.Wrong(), 0);
  EXPECT_LT(steady.SlowestMs(), test_time::ScaledMs(1000));
  EXPECT_LT(CurrentKb() - before, 16 * 1024);
  EXPECT_EQ(server_->GetDroppedCount(), 6u);
  // The crowd beyond the room for conversations was turned away, and told so.
  EXPECT_GE(server_->GetTurnedAwayCount(), static_cast<std::size_t>(crowd) - QueryServer::kMaxConnections);
  // And the service still serves a new conversation.
  EXPECT_EQ(Converse("R model name\n"), "model name=Orders\n");
}

TEST_F(QueryServiceTest, ExecutesAreAnsweredWhetherCarriedOutOrNot) {
  StartServer(::geteuid());
  EXPECT_EQ(Converse("X class next\n"
                     "X model itCategory\n"
                     "X category itClass\n"
                     "X class next\n"
                     "X class itData\n"
                     "X data next\n"
                     "X data next\n"
                     "X bogus next\n"
                     "X class\n"
                     "X class previous\n"),
            "class next-\n"
            "model itCategory+\n"
            "category itClass+\n"
            "class next+\n"
            "class itData-\n"
            "data next-\n"
            "data next-\n"
            "bogus next-\n"
            "class-\n"
            "class previous-\n");
}

namespace {

// A socket bound at path; listening when asked, else closed at once as a killed program's is.
int BindAt(const std::string& path, bool listening) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
  int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) return -1;
  if (listening && ::listen(fd, 4) == 0) return fd;
  ::close(fd);
  return -1;
}

}  // namespace

TEST_F(QueryServiceTest, ASecondServerOfTheNameLeavesTheFirstItsService) {
  StartServer(::geteuid());
  const std::string path = server_->GetSocketPath();
  struct stat first {};
  ASSERT_EQ(::lstat(path.c_str(), &first), 0);
  {
    QueryServer second("OOD", [](const std::string&) { return nullptr; });
    std::string error;
    EXPECT_FALSE(second.Start(&error));
    EXPECT_EQ(second.GetStartFailure(), QueryServer::StartFailure::kTaken) << error;
  }
  // The first server's socket is the same file, and it still answers.
  struct stat now {};
  ASSERT_EQ(::lstat(path.c_str(), &now), 0);
  EXPECT_EQ(now.st_ino, first.st_ino);
  EXPECT_EQ(Converse("R model name\n"), "model name=Orders\n");
  // Once the first has gone, the name is free again.
  server_.reset();
  EXPECT_NE(::access(path.c_str(), F_OK), 0);
  StartServer(::geteuid());
}

TEST_F(QueryServiceTest, WhatLiesAtTheSocketPathDecidesWhetherTheServerStarts) {
  struct Case {
    const char* name;
    std::function<int(const std::string& path)> prepare;  // answers a descriptor to close afterwards
    QueryServer::StartFailure failure;
  };
  const std::vector<Case> cases = {
      {"a stale socket of a killed program", [](auto& p) { return BindAt(p, false); },
       QueryServer::StartFailure::kNone},
      {"a program without the lock listening there", [](auto& p) { return BindAt(p, true); },
       QueryServer::StartFailure::kTaken},
      {"a plain file",
       [](auto& p) {
         std::ofstream(p) << "keep me";
         return -1;
       },
       QueryServer::StartFailure::kCannotListen},
  };
  std::string error;
  const std::string path = QueryServiceSocketPath("OOD", &error);
  ASSERT_FALSE(path.empty()) << error;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove(path);
    const int fd = c.prepare(path);
    struct stat before {};
    ASSERT_EQ(::lstat(path.c_str(), &before), 0);
    server_ = std::make_unique<QueryServer>("OOD",
                                            [this](const std::string&) { return std::make_unique<OODTopic>(source_); });
    const bool started = server_->Start(&error);
    EXPECT_EQ(server_->GetStartFailure(), c.failure) << error;
    if (started) {
      EXPECT_EQ(Converse("R model name\n"), "model name=Orders\n");
    } else {
      // What was there is left alone.
      struct stat after {};
      ASSERT_EQ(::lstat(path.c_str(), &after), 0);
      EXPECT_EQ(after.st_ino, before.st_ino);
    }
    server_.reset();
    if (fd >= 0) ::close(fd);
  }
}

TEST_F(QueryServiceTest, AKilledServersSocketIsReplaced) {
  std::string error;
  const std::string path = QueryServiceSocketPath("OOD", &error);
  ASSERT_FALSE(path.empty()) << error;
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  // Another program serving the name, as this one does it (the lock, then the socket), killed.
  pid_t pid = ::fork();
  if (pid == 0) {
    int lock = ::open((path + ".lock").c_str(), O_RDWR | O_CREAT, 0600);
    if (lock < 0 || ::flock(lock, LOCK_EX) != 0 || BindAt(path, true) < 0) ::_exit(1);
    (void)!::write(ready[1], "x", 1);
    for (;;) ::pause();
  }
  char byte = 0;
  ASSERT_EQ(::read(ready[0], &byte, 1), 1);
  ::close(ready[0]);
  ::close(ready[1]);
  {
    QueryServer second("OOD", [](const std::string&) { return nullptr; });
    EXPECT_FALSE(second.Start());
    EXPECT_EQ(second.GetStartFailure(), QueryServer::StartFailure::kTaken);
  }
  ::kill(pid, SIGKILL);
  ::waitpid(pid, nullptr, 0);
  EXPECT_EQ(::access(path.c_str(), F_OK), 0);
  StartServer(::geteuid());
  EXPECT_EQ(Converse("R model name\n"), "model name=Orders\n");
}

namespace {

// One answer of the service to a message sent on fd, served by loop meanwhile; empty when none
// came within a few seconds.
std::string Ask(int fd, const std::string& message, wxEventLoopBase& loop) {
  SendAll(fd, message);
  std::string got;
  const auto deadline = Clock::now() + test_time::Scaled(std::chrono::seconds(5));
  while (Clock::now() < deadline) {
    loop.DispatchTimeout(10);
    char buf[512];
    ssize_t n = ::recv(fd, buf, sizeof buf, MSG_DONTWAIT);
    if (n > 0) got.append(buf, static_cast<std::size_t>(n));
    if (n == 0) break;
    if (got.size() >= query_wire::kHeaderLength) {
      std::uint32_t length = 0;
      for (int i = 3; i >= 0; --i) length = (length << 8) | static_cast<unsigned char>(got[1 + i]);
      if (got.size() >= query_wire::kHeaderLength + length) break;
    }
  }
  return got;
}

}  // namespace

// Every place taken by connections of the same user that say nothing more (or stop in the middle
// of a message): a new well-behaved client is answered all the same.
TEST_F(QueryServiceTest, ConnectionsHeldOpenNeverLockANewClientOut) {
  StartServer(::geteuid());
  server_->SetTimeLimits(std::chrono::milliseconds(200), std::chrono::milliseconds(400));
  const std::string path = server_->GetSocketPath();
  wxConsoleEventLoop loop;
  wxEventLoopActivator active(&loop);
  auto pump = [&loop](int ms) {
    const auto end = Clock::now() + std::chrono::milliseconds(ms);
    while (Clock::now() < end) loop.DispatchTimeout(10);
  };
  std::vector<int> fds(QueryServer::kMaxConnections, -1);
  std::atomic<bool> opened{false};
  std::thread opener([&] {
    for (int& fd : fds) {
      fd = ConnectTo(path);
      if (fd >= 0) SendAll(fd, Connect());
    }
    opened = true;
  });
  while (!opened) loop.DispatchTimeout(10);
  opener.join();
  test_time::WaitUntil([&] { return server_->GetConversationCount() >= fds.size(); }, std::chrono::seconds(10),
                       [&loop] { loop.DispatchTimeout(10); });
  ASSERT_EQ(server_->GetConversationCount(), QueryServer::kMaxConnections);
  std::vector<int> open;
  auto closedByService = [&fds, &open] {
    std::size_t closed = 0;
    open.clear();
    for (int fd : fds) {
      const bool gone = ClosedByService(fd);
      closed += gone ? 1 : 0;
      if (!gone) open.push_back(fd);
    }
    return closed;
  };

  // Idle past the grace: the conversation idle longest gives its place.
  pump(300);
  EXPECT_EQ(Converse("R model name\n"), "model name=Orders\n");
  EXPECT_EQ(server_->GetEvictedCount(), 1u);
  EXPECT_EQ(closedByService(), 1u);

  // Six stop in the middle of a request: past the limit they are closed when a client comes.
  ASSERT_GE(open.size(), 6u);
  for (std::size_t i = open.size() - 6; i < open.size(); ++i) SendAll(open[i], Header('R', 10) + "mod");
  pump(600);
  EXPECT_EQ(Converse("R model name\n"), "model name=Orders\n");
  EXPECT_EQ(server_->GetStalledCount(), 6u);
  EXPECT_EQ(server_->GetEvictedCount(), 1u);
  EXPECT_EQ(closedByService(), 7u);
  for (int fd : fds) ::close(fd);
}

// A NUL byte inside a topic, an execute string or a request item fails the message: the text
// before it is never taken for the whole.
TEST_F(QueryServiceTest, ANulInAPayloadIsAnsweredFailed) {
  StartServer(::geteuid());
  wxConsoleEventLoop loop;
  wxEventLoopActivator active(&loop);
  const int fd = ConnectTo(server_->GetSocketPath());
  ASSERT_GE(fd, 0);
  const std::string failed = EncodeQueryMessage(query_wire::kFailed, {});
  const std::string nul(1, '\0');
  struct Step {
    char kind;
    std::string payload;
    std::string answer;
  };
  const Step steps[] = {
      {'C', "file" + nul + "x", failed},
      {'C', "file", EncodeQueryMessage(query_wire::kAccepted, {})},
      {'E', "category itClass" + nul + "x", failed},
      {'R', "model name" + nul + "x", failed},
      {'R', nul + "model name", failed},
      {'E', "category itClass", EncodeQueryMessage(query_wire::kAccepted, {})},
      {'R', "model name", EncodeQueryMessage(query_wire::kText, "Orders")},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.payload);
    EXPECT_EQ(Ask(fd, EncodeQueryMessage(step.kind, step.payload), loop), step.answer);
  }
  ::close(fd);
}

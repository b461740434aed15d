// The query service over its real socket: a client process of the tests' own runs a script of
// executes and requests while this process serves it from a console event loop.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/init.h>
#include <wx/socket.h>
#include <wx/unix/evtloop.h>

#include "tests/query/QueryFixture.h"

extern char** environ;

namespace {

void EnsureWx() {
  // One console initialisation for the whole program: no display is needed.
  static wxInitializer* init = [] {
    auto* i = new wxInitializer;
    wxSocketBase::Initialize();
    return i;
  }();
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
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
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
    for (int i = 0; i < 20 && server_->GetConversationCount() > 0; ++i) {
      loop.DispatchTimeout(10);
      wxAppConsole::GetInstance()->ProcessPendingEvents();
    }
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

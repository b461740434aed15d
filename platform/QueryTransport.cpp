// The query service's transport: a non-blocking Unix-domain socket served from the event loop.
// Whatever a peer sends, a wake reads at most one chunk, keeps at most one answer waiting, and
// never waits for the peer; a connection with bad framing is dropped.
#include "platform/QueryTransport.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#include <cerrno>
#include <cstring>
#include <set>
#include <vector>

#include <wx/evtloop.h>
#include <wx/evtloopsrc.h>

#include "platform/SystemPaths.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr std::size_t kReadChunk = 4096;
constexpr int kAcceptsPerWake = 64;

void SendQuietly(int fd, const std::string& bytes) {
  (void)!::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
}

bool FillAddress(const std::string& path, sockaddr_un& address) {
  address = sockaddr_un{};
  address.sun_family = AF_UNIX;
  if (path.size() >= sizeof address.sun_path) return false;
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  return true;
}

// True when a server accepts connections on the socket at path (a full backlog counts).
bool SomeoneAnswers(const sockaddr_un& address) {
  int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  int rc = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address);
  bool answers = rc == 0 || errno == EAGAIN || errno == EINPROGRESS;
  ::close(fd);
  return answers;
}

}  // namespace

std::string QueryServiceDirectory(std::string* error) { return GetPrivateUserDirectory(error); }

std::string QueryServiceSocketPath(const std::string& service, std::string* error) {
  std::string dir = QueryServiceDirectory(error);
  return dir.empty() ? std::string() : dir + "/" + service;
}

std::optional<uid_t> GetPeerUid(int fd) {
  struct ucred cred {};
  socklen_t len = sizeof cred;
  if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &len) != 0 || len != sizeof cred) return std::nullopt;
  return cred.uid;
}

class QueryServer::Impl : public wxEventLoopSourceHandler {
public:
  class Connection;

  Impl(QueryConversationFactory factory, uid_t allowedUid) : factory_(std::move(factory)), allowedUid_(allowedUid) {}
  ~Impl() override { Shutdown(); }

  bool Listen(const std::string& path, StartFailure* failure, std::string* error);

  // The listening socket: accepts what is waiting, a bounded number per wake.
  void OnReadWaiting() override;
  void Accept();
  void OnWriteWaiting() override {}
  void OnExceptionWaiting() override {}

  // Before a new connection is taken in: stalled conversations go, and when every place is
  // taken, the one idle longest gives its place (if it has been idle long enough). True when
  // there is room.
  bool MakeRoom();

  // A closed connection is freed only at the next wake: the event loop may still call it once
  // more for the wake that closed it.
  void Retire(Connection* connection);
  void FreeRetired();
  // Ends every conversation and the listening; the socket goes, then the lock.
  void Shutdown();
  std::size_t GetRefusedCount() const;

  std::set<Connection*> connections;
  std::size_t refused = 0;
  std::size_t dropped = 0;
  std::size_t turnedAway = 0;
  std::size_t stalled = 0;
  std::size_t evicted = 0;
  std::chrono::milliseconds idleGrace = QueryServer::kIdleGrace;
  std::chrono::milliseconds stallLimit = QueryServer::kStallLimit;

private:
  QueryConversationFactory factory_;
  uid_t allowedUid_;
  std::vector<std::unique_ptr<Connection>> retired_;
  std::unique_ptr<wxEventLoopSource> source_;
  std::string path_;
  int listenFd_ = -1;
  int lockFd_ = -1;
  int spareFd_ = -1;  // given up to accept (and close) a connection when no descriptor is left
};

class QueryServer::Impl::Connection : public wxEventLoopSourceHandler {
public:
  Connection(Impl* server, int fd, bool allowed) : server_(server), fd_(fd), session_(&server->factory_, allowed) {
    Watch(wxEVENT_SOURCE_INPUT);
  }
  ~Connection() override { Close(); }

  QueryConversation* GetConversation() { return session_.GetConversation(); }
  std::size_t GetRefusedCount() const { return session_.GetRefusedCount(); }
  // When the last message was completed (or the connection made): the conversation's idle time
  // runs from here, whatever bytes of an unfinished message came since.
  Clock::time_point LastMessage() const { return lastMessage_; }
  // In the middle of a message whose next byte has not come for longer than limit.
  bool StalledFor(Clock::time_point now, std::chrono::milliseconds limit) const {
    return (decoder_.InMessage() || inPos_ < in_.size()) && now - lastBytes_ > limit;
  }
  // Ends the conversation from outside its own wakes.
  void End() {
    if (fd_ >= 0) Finish();
  }

  // The event loop calls these from C code: nothing may escape them.
  void OnReadWaiting() override {
    Guarded([this] { Read(); });
  }
  void OnWriteWaiting() override {
    Guarded([this] { Write(); });
  }
  void OnExceptionWaiting() override {
    if (fd_ >= 0) Finish();
  }

private:
  template <class Body>
  void Guarded(Body body) {
    if (fd_ < 0) return;
    try {
      server_->FreeRetired();
      body();
    } catch (...) {
      if (fd_ >= 0) Finish();
    }
  }

  void Read() {
    // While an answer waits, only the end of the connection is reported here: sending finds it.
    if (!pending_.empty()) return Write();
    if (inPos_ < in_.size()) return Serve();
    in_.resize(kReadChunk);
    ssize_t n = ::recv(fd_, in_.data(), in_.size(), MSG_DONTWAIT);
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) {
      in_.clear();
      return;
    }
    if (n <= 0) return Finish();
    lastBytes_ = Clock::now();
    in_.resize(static_cast<std::size_t>(n));
    inPos_ = 0;
    Serve();
  }

  void Write() {
    if (!Send()) return;
    Serve();
  }

  // Answers the messages read so far, one at a time; stops while an answer waits to be sent.
  void Serve() {
    while (fd_ >= 0 && pending_.empty() && inPos_ < in_.size()) {
      std::size_t used = 0;
      QueryFrameDecoder::Result result = decoder_.Feed(in_.data() + inPos_, in_.size() - inPos_, &used);
      inPos_ += used;
      if (result == QueryFrameDecoder::Result::kBad) {
        ++server_->dropped;
        return Finish();
      }
      if (result == QueryFrameDecoder::Result::kMessage) {
        lastMessage_ = Clock::now();
        try {
          pending_ = session_.Handle(decoder_.GetMessage());
        } catch (...) {
          // A failing query fails this transaction only.
          pending_ = EncodeQueryMessage(query_wire::kFailed, {});
        }
        pendingPos_ = 0;
        if (!Send()) return;
      }
    }
    if (fd_ < 0) return;
    if (inPos_ >= in_.size()) {
      in_.clear();
      in_.shrink_to_fit();
      inPos_ = 0;
    }
    Watch(pending_.empty() ? wxEVENT_SOURCE_INPUT : wxEVENT_SOURCE_OUTPUT);
  }

  // Sends what it can of the waiting answer; false when the connection ended.
  bool Send() {
    while (pendingPos_ < pending_.size()) {
      ssize_t n =
          ::send(fd_, pending_.data() + pendingPos_, pending_.size() - pendingPos_, MSG_NOSIGNAL | MSG_DONTWAIT);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return true;
      if (n <= 0) {
        Finish();
        return false;
      }
      pendingPos_ += static_cast<std::size_t>(n);
    }
    pending_.clear();
    pending_.shrink_to_fit();
    pendingPos_ = 0;
    return true;
  }

  void Watch(int flags) {
    if (source_ && flags_ == flags) return;
    source_.reset();
    flags_ = flags;
    source_.reset(wxEventLoopBase::AddSourceForFD(fd_, this, flags | wxEVENT_SOURCE_EXCEPTION));
  }

  void Close() {
    source_.reset();
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }

  void Finish() {
    Close();
    server_->Retire(this);
  }

  Impl* server_;
  int fd_;
  QuerySession session_;
  QueryFrameDecoder decoder_;
  std::string in_;
  std::size_t inPos_ = 0;
  std::string pending_;
  std::size_t pendingPos_ = 0;
  std::unique_ptr<wxEventLoopSource> source_;
  int flags_ = 0;
  Clock::time_point lastMessage_ = Clock::now();
  Clock::time_point lastBytes_ = lastMessage_;
};

bool QueryServer::Impl::MakeRoom() {
  const Clock::time_point now = Clock::now();
  std::vector<Connection*> stalledNow;
  Connection* idlest = nullptr;
  for (Connection* c : connections) {
    if (c->StalledFor(now, stallLimit))
      stalledNow.push_back(c);
    else if (idlest == nullptr || c->LastMessage() < idlest->LastMessage())
      idlest = c;
  }
  for (Connection* c : stalledNow) {
    c->End();
    ++stalled;
  }
  if (connections.size() < kMaxConnections) return true;
  if (idlest == nullptr || now - idlest->LastMessage() < idleGrace) return false;
  idlest->End();
  ++evicted;
  ++turnedAway;
  return true;
}

void QueryServer::Impl::Shutdown() {
  source_.reset();
  // Conversations still open end with the service.
  for (Connection* c : connections) delete c;
  connections.clear();
  retired_.clear();
  if (listenFd_ >= 0) {
    ::close(listenFd_);
    ::unlink(path_.c_str());
  }
  listenFd_ = -1;
  if (spareFd_ >= 0) ::close(spareFd_);
  spareFd_ = -1;
  // The lock goes last: until then no other server may take the name.
  if (lockFd_ >= 0) ::close(lockFd_);
  lockFd_ = -1;
}

std::size_t QueryServer::Impl::GetRefusedCount() const {
  std::size_t n = refused;
  for (const Connection* c : connections) n += c->GetRefusedCount();
  return n;
}

bool QueryServer::Impl::Listen(const std::string& path, StartFailure* failure, std::string* error) {
  auto fail = [&](StartFailure why, const std::string& text) {
    Shutdown();
    *failure = why;
    if (error) *error = text;
    return false;
  };
  sockaddr_un address{};
  if (!FillAddress(path, address)) return fail(StartFailure::kNoDirectory, "The socket path is too long: " + path);
  // The lock is held while the server runs and is let go by the system when the process ends,
  // however it ends: two copies starting together never both take the name.
  const std::string lockPath = path + ".lock";
  lockFd_ = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (lockFd_ < 0) return fail(StartFailure::kCannotListen, "Cannot open " + lockPath + ": " + std::strerror(errno));
  if (::flock(lockFd_, LOCK_EX | LOCK_NB) != 0) return fail(StartFailure::kTaken, "Another program serves " + path);
  struct stat st {};
  if (::lstat(path.c_str(), &st) == 0) {
    if (!S_ISSOCK(st.st_mode)) return fail(StartFailure::kCannotListen, "Something else is in the way: " + path);
    // A server without the lock (an older program) may still answer there.
    if (SomeoneAnswers(address)) return fail(StartFailure::kTaken, "Another program serves " + path);
    // Left behind by a program that was killed: replaced.
    ::unlink(path.c_str());
  }
  listenFd_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (listenFd_ < 0) return fail(StartFailure::kCannotListen, std::string("No socket: ") + std::strerror(errno));
  if (::bind(listenFd_, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
      ::chmod(path.c_str(), 0600) != 0 || ::listen(listenFd_, 128) != 0) {
    std::string why = std::strerror(errno);
    ::close(listenFd_);
    listenFd_ = -1;
    return fail(StartFailure::kCannotListen, "Cannot listen on " + path + ": " + why);
  }
  path_ = path;
  spareFd_ = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
  source_.reset(wxEventLoopBase::AddSourceForFD(listenFd_, this, wxEVENT_SOURCE_INPUT));
  if (!source_) return fail(StartFailure::kCannotListen, "The event loop cannot watch " + path);
  return true;
}

void QueryServer::Impl::OnReadWaiting() {
  try {
    Accept();
  } catch (...) {
    // Out of memory for a new conversation: the connection went with it; the next wake goes on.
  }
}

void QueryServer::Impl::Accept() {
  FreeRetired();
  for (int i = 0; i < kAcceptsPerWake; ++i) {
    int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (fd < 0) {
      if (errno == EINTR || errno == ECONNABORTED) continue;
      if ((errno == EMFILE || errno == ENFILE) && spareFd_ >= 0) {
        // No descriptor left: take the waiting connection with the spare one and close it, so
        // that it is not offered again and again.
        ::close(spareFd_);
        fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd >= 0) {
          SendQuietly(fd, EncodeQueryMessage(query_wire::kFailed, {}));
          ::close(fd);
          ++turnedAway;
        }
        spareFd_ = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
        continue;
      }
      return;
    }
    if (!MakeRoom()) {
      SendQuietly(fd, EncodeQueryMessage(query_wire::kFailed, {}));
      ::close(fd);
      ++turnedAway;
      continue;
    }
    std::optional<uid_t> uid = GetPeerUid(fd);
    std::unique_ptr<Connection> connection;
    try {
      connection = std::make_unique<Connection>(this, fd, uid && *uid == allowedUid_);
    } catch (...) {
      ::close(fd);
      throw;
    }
    connections.insert(connection.get());
    connection.release();
  }
}

void QueryServer::Impl::Retire(Connection* connection) {
  if (connections.erase(connection) == 0) return;
  refused += connection->GetRefusedCount();
  retired_.emplace_back(connection);
}

void QueryServer::Impl::FreeRetired() { retired_.clear(); }

QueryServer::QueryServer(std::string service, QueryConversationFactory factory)
    : QueryServer(std::move(service), std::move(factory), ::geteuid()) {}

QueryServer::QueryServer(std::string service, QueryConversationFactory factory, uid_t allowedUid)
    : service_(std::move(service)), impl_(std::make_unique<Impl>(std::move(factory), allowedUid)) {}

QueryServer::~QueryServer() = default;

bool QueryServer::Start(std::string* error) {
  if (!socketPath_.empty()) return true;
  failure_ = StartFailure::kNone;
  if (service_.empty() || service_.find('/') != std::string::npos || service_ == "." || service_ == "..") {
    failure_ = StartFailure::kBadName;
    if (error) *error = "Bad service name";
    return false;
  }
  std::string path = QueryServiceSocketPath(service_, error);
  if (path.empty()) {
    failure_ = StartFailure::kNoDirectory;
    return false;
  }
  if (!impl_->Listen(path, &failure_, error)) return false;
  socketPath_ = path;
  return true;
}

void QueryServer::ResetConversations() {
  for (Impl::Connection* c : impl_->connections)
    if (QueryConversation* conversation = c->GetConversation()) conversation->Reset();
}

std::size_t QueryServer::GetConversationCount() const { return impl_->connections.size(); }

std::size_t QueryServer::GetRefusedCount() const { return impl_->GetRefusedCount(); }

std::size_t QueryServer::GetDroppedCount() const { return impl_->dropped; }

std::size_t QueryServer::GetTurnedAwayCount() const { return impl_->turnedAway; }

std::size_t QueryServer::GetStalledCount() const { return impl_->stalled; }

std::size_t QueryServer::GetEvictedCount() const { return impl_->evicted; }

void QueryServer::SetTimeLimits(std::chrono::milliseconds idleGrace, std::chrono::milliseconds stallLimit) {
  impl_->idleGrace = idleGrace;
  impl_->stallLimit = stallLimit;
}

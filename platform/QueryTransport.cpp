// The query service on wx IPC: a Unix-domain socket in a private per-user directory, one
// handler per conversation, and a peer-credential check before any text is looked at.
#include "platform/QueryTransport.h"

#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <set>

#include <wx/sckipc.h>

#include "platform/SystemPaths.h"

namespace {

std::string TextOf(const void* data, size_t size, std::size_t limit, bool* tooLong) {
  const char* p = static_cast<const char*>(data);
  size_t n = 0;
  // Text data arrives with its terminating NUL; the text ends at the first one.
  while (n < size && p[n] != '\0') ++n;
  *tooLong = n > limit;
  return *tooLong ? std::string() : std::string(p, n);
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

class QueryServer::Impl : public wxTCPServer {
public:
  class Connection;

  Impl(QueryConversationFactory factory, uid_t allowedUid) : factory_(std::move(factory)), allowedUid_(allowedUid) {}
  ~Impl() override;

  wxConnectionBase* OnAcceptConnection(const wxString& topic) override;

  std::set<Connection*> connections;
  std::size_t refused = 0;

private:
  QueryConversationFactory factory_;
  uid_t allowedUid_;
  friend class Connection;
};

class QueryServer::Impl::Connection : public wxTCPConnection {
public:
  Connection(Impl* server, std::unique_ptr<QueryConversation> conversation)
      : server_(server), conversation_(std::move(conversation)) {
    server_->connections.insert(this);
  }
  ~Connection() override {
    if (server_) server_->connections.erase(this);
  }

  void Forget() { server_ = nullptr; }
  QueryConversation& GetConversation() { return *conversation_; }

  bool OnExecute(const wxString&, const void* data, size_t size, wxIPCFormat) override {
    if (!PeerAllowed()) return false;
    bool tooLong = false;
    std::string text = TextOf(data, size, kMaxQueryExecuteLength, &tooLong);
    return !tooLong && conversation_->Execute(text);
  }

  const void* OnRequest(const wxString&, const wxString& item, size_t* size, wxIPCFormat) override {
    if (!PeerAllowed()) return nullptr;
    const wxScopedCharBuffer utf8 = item.utf8_str();
    if (utf8.length() > kMaxQueryItemLength) return nullptr;
    std::optional<std::string> answer = conversation_->Request(std::string(utf8.data(), utf8.length()));
    if (!answer) return nullptr;
    // The answer lives until the next request of this conversation, after it has been sent.
    answer_ = std::move(*answer);
    if (size) *size = answer_.size() + 1;
    return answer_.c_str();
  }

  bool OnPoke(const wxString&, const wxString&, const void*, size_t, wxIPCFormat) override { return false; }
  bool OnStartAdvise(const wxString&, const wxString&) override { return false; }

private:
  // Only the allowed user is served; the answer cannot change while the connection lasts.
  bool PeerAllowed() {
    if (!checked_) {
      checked_ = true;
      std::optional<uid_t> uid = m_sock ? GetPeerUid(static_cast<int>(m_sock->GetSocket())) : std::nullopt;
      allowed_ = server_ && uid && *uid == server_->allowedUid_;
    }
    if (!allowed_ && server_) ++server_->refused;
    return allowed_;
  }

  Impl* server_;
  std::unique_ptr<QueryConversation> conversation_;
  std::string answer_;
  bool checked_ = false;
  bool allowed_ = false;
};

QueryServer::Impl::~Impl() {
  // Conversations still open end with the service.
  std::set<Connection*> open;
  open.swap(connections);
  for (Connection* c : open) {
    c->Forget();
    delete c;
  }
}

wxConnectionBase* QueryServer::Impl::OnAcceptConnection(const wxString& topic) {
  std::unique_ptr<QueryConversation> conversation = factory_ ? factory_(topic.utf8_string()) : nullptr;
  if (!conversation) return nullptr;
  return new Connection(this, std::move(conversation));
}

QueryServer::QueryServer(std::string service, QueryConversationFactory factory)
    : QueryServer(std::move(service), std::move(factory), ::geteuid()) {}

QueryServer::QueryServer(std::string service, QueryConversationFactory factory, uid_t allowedUid)
    : service_(std::move(service)), impl_(std::make_unique<Impl>(std::move(factory), allowedUid)) {}

QueryServer::~QueryServer() = default;

bool QueryServer::Start(std::string* error) {
  if (service_.empty() || service_.find('/') != std::string::npos || service_ == "." || service_ == "..") {
    if (error) *error = "Bad service name";
    return false;
  }
  socketPath_ = QueryServiceSocketPath(service_, error);
  if (socketPath_.empty()) return false;
  // An absolute name makes wx listen on a Unix-domain socket of that path.
  if (!impl_->Create(wxString::FromUTF8(socketPath_))) {
    if (error) *error = "Cannot listen on " + socketPath_;
    socketPath_.clear();
    return false;
  }
  return true;
}

void QueryServer::ResetConversations() {
  for (Impl::Connection* c : impl_->connections) c->GetConversation().Reset();
}

std::size_t QueryServer::GetConversationCount() const { return impl_->connections.size(); }

std::size_t QueryServer::GetRefusedCount() const { return impl_->refused; }

// The query service's transport: wx IPC (wxTCPServer and wxTCPConnection) on a Unix-domain
// socket in a directory only this user may enter. A conversation is one connection with its own
// handler object; executes and requests reach the handler as text and answers go back as text.
// Only a peer running as the allowed user (its credentials read from the socket) is served.
#pragma once

#include <sys/types.h>
#include <functional>
#include <memory>
#include <optional>
#include <string>

// What one conversation does with the peer's texts. Display-free: it never shows anything.
class QueryConversation {
public:
  virtual ~QueryConversation() = default;
  // An execute string; true when it was carried out.
  virtual bool Execute(const std::string& text) = 0;
  // A request item; no value answers the peer with a failure.
  virtual std::optional<std::string> Request(const std::string& item) = 0;
  // Forgets every position held (the model it walked has gone).
  virtual void Reset() {}
};

using QueryConversationFactory = std::function<std::unique_ptr<QueryConversation>(const std::string& topic)>;

// Longest execute string and request item accepted; longer ones fail without being parsed.
constexpr std::size_t kMaxQueryItemLength = 80;
constexpr std::size_t kMaxQueryExecuteLength = 255;

// The per-user directory of the service sockets: $XDG_RUNTIME_DIR/tessary, else
// <temp directory>/tessary-<uid>; made with mode 0700 when missing. Empty (and why in *error)
// when it cannot be made or is not a directory owned by this user that only the user can enter.
std::string QueryServiceDirectory(std::string* error = nullptr);
// The socket path of a service in that directory; empty when the directory is unusable.
std::string QueryServiceSocketPath(const std::string& service, std::string* error = nullptr);

// The user id of the process at the other end of a connected Unix socket (SO_PEERCRED).
std::optional<uid_t> GetPeerUid(int fd);

class QueryServer {
public:
  // allowedUid: the only user served (this process's effective user unless a test says else).
  QueryServer(std::string service, QueryConversationFactory factory);
  QueryServer(std::string service, QueryConversationFactory factory, uid_t allowedUid);
  ~QueryServer();
  QueryServer(const QueryServer&) = delete;
  QueryServer& operator=(const QueryServer&) = delete;

  // Listens on the service's socket; false (and why in *error) when it cannot.
  bool Start(std::string* error = nullptr);
  const std::string& GetSocketPath() const { return socketPath_; }

  // Every open conversation forgets its positions.
  void ResetConversations();
  std::size_t GetConversationCount() const;
  // Transactions refused because the peer was another user.
  std::size_t GetRefusedCount() const;

  class Impl;

private:
  std::string service_;
  std::string socketPath_;
  std::unique_ptr<Impl> impl_;
};

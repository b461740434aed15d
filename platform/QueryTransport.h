// The query service's transport: a Unix-domain socket in a directory only this user may enter,
// served from the event loop without ever blocking it (the framing is in QueryProtocol.h). A
// conversation is one connection with its own handler object. Only a peer running as the allowed
// user (its credentials read from the socket) is served. One service of a name runs at a time:
// its socket is replaced only when nobody answers on it.
#pragma once

#include <sys/types.h>
#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include "platform/QueryProtocol.h"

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

  enum class StartFailure { kNone, kBadName, kNoDirectory, kTaken, kCannotListen };
  // Conversations served at once. When every place is taken, a new connection takes the place
  // of the conversation that has gone longest without a complete message, once that has been
  // idle for at least kIdleGrace; else the newcomer is refused and closed. A conversation
  // stopped in the middle of a message for longer than kStallLimit is closed when the next
  // connection arrives. So connections held open and idle never lock a new client out.
  static constexpr std::size_t kMaxConnections = 256;
  static constexpr std::chrono::milliseconds kIdleGrace{1000};
  static constexpr std::chrono::milliseconds kStallLimit{10000};

  // Listens on the service's socket; false (and why in *error) when it cannot. kTaken: another
  // server of the name answers on it (or is starting); its socket is left alone.
  bool Start(std::string* error = nullptr);
  StartFailure GetStartFailure() const { return failure_; }
  const std::string& GetSocketPath() const { return socketPath_; }

  // Every open conversation forgets its positions.
  void ResetConversations();
  std::size_t GetConversationCount() const;
  // Transactions refused because the peer was another user.
  std::size_t GetRefusedCount() const;
  // Connections dropped for bad framing; refused, or closed to make room, for want of room.
  std::size_t GetDroppedCount() const;
  std::size_t GetTurnedAwayCount() const;
  // Conversations closed because they stalled in the middle of a message, or to make room.
  std::size_t GetStalledCount() const;
  std::size_t GetEvictedCount() const;
  // For tests: shorter limits than kIdleGrace and kStallLimit.
  void SetTimeLimits(std::chrono::milliseconds idleGrace, std::chrono::milliseconds stallLimit);

  class Impl;

private:
  std::string service_;
  std::string socketPath_;
  StartFailure failure_ = StartFailure::kNone;
  std::unique_ptr<Impl> impl_;
};

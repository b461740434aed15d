// The query service's wire format and what one connection does with it, without any socket:
// the transport feeds bytes in and sends the answers out.
//
// Every message, in both directions, is a kind byte, the payload's length as four bytes
// (unsigned, little-endian), and the payload (UTF-8 text, no terminating NUL).
//   client: 'C' connect (payload: the topic), 'E' execute (the execute string), 'R' request (the item)
//   service: 'A' accepted (a connect, or an execute that was carried out), 'F' failed (a connect
//   refused, an execute not carried out, a request without answer), 'T' the text answering a request
// Each client message gets exactly one answer, in order. A connection starts with 'C'; every
// execute or request before an accepted connect fails, and so does a payload holding a NUL byte
// (a text cut at it would be taken for another). An unknown kind or a payload longer
// than kMaxQueryFrameLength is bad framing: the service drops the connection.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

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

namespace query_wire {
constexpr char kConnect = 'C';
constexpr char kExecute = 'E';
constexpr char kRequest = 'R';
constexpr char kAccepted = 'A';
constexpr char kFailed = 'F';
constexpr char kText = 'T';
constexpr std::size_t kHeaderLength = 5;
}  // namespace query_wire

// Longest topic, execute string and request item served; longer ones fail without being looked at.
constexpr std::size_t kMaxQueryTopicLength = 255;
constexpr std::size_t kMaxQueryItemLength = 80;
constexpr std::size_t kMaxQueryExecuteLength = 255;
// Longest payload a client may declare at all; above it the connection is dropped unread.
constexpr std::size_t kMaxQueryFrameLength = 65536;

// A message in the wire format.
std::string EncodeQueryMessage(char kind, std::string_view payload);

// Cuts a byte stream into messages. Memory stays bounded whatever is declared: a payload is kept
// only up to the longest its kind may have; the rest of a longer one is counted off and dropped.
class QueryFrameDecoder {
public:
  enum class Result { kNeedMore, kMessage, kBad };
  struct Message {
    char kind = 0;
    std::string payload;
    bool tooLong = false;  // longer than its kind may be; payload is then empty
  };

  // Takes bytes until one message is complete (*consumed says how many were taken). After
  // kBad it takes nothing more.
  Result Feed(const char* data, std::size_t size, std::size_t* consumed);
  // The message completed by the last kMessage.
  const Message& GetMessage() const { return message_; }
  // The longest payload kept for a kind (0 for an unknown kind).
  static std::size_t KeptLength(char kind);
  // True between the first byte of a message and its last.
  bool InMessage() const { return headerHave_ > 0 || inPayload_; }

private:
  char header_[query_wire::kHeaderLength] = {};
  std::size_t headerHave_ = 0;
  std::size_t remaining_ = 0;  // payload bytes still to come
  bool inPayload_ = false;
  bool bad_ = false;
  Message message_;
};

// One connection's side of the protocol: connect, executes and requests in, one answer each.
class QuerySession {
public:
  // peerAllowed false: every message of the peer fails (and is counted as refused).
  QuerySession(const QueryConversationFactory* factory, bool peerAllowed);

  // The answer to one message, in the wire format.
  std::string Handle(const QueryFrameDecoder::Message& message);
  QueryConversation* GetConversation() { return conversation_.get(); }
  std::size_t GetRefusedCount() const { return refused_; }

private:
  const QueryConversationFactory* factory_;
  bool peerAllowed_;
  std::unique_ptr<QueryConversation> conversation_;
  std::size_t refused_ = 0;
};

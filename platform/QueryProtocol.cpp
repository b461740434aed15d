// The query service's framing and per-connection protocol.
#include "platform/QueryProtocol.h"

#include <algorithm>

// For kind 'T' and payload "hi", this gives the bytes 'T', 2, 0, 0, 0, 'h', 'i', with the length
// least significant byte first.
std::string EncodeQueryMessage(char kind, std::string_view payload) {
  std::string out;
  out.reserve(query_wire::kHeaderLength + payload.size());
  out.push_back(kind);
  const auto n = static_cast<std::uint32_t>(payload.size());
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((n >> (8 * i)) & 0xFF));
  out.append(payload);
  return out;
}

// Only the client kinds have a kept length. Zero marks any other kind, including the service's own
// 'A', 'F' and 'T', as bad framing in Feed.
std::size_t QueryFrameDecoder::KeptLength(char kind) {
  switch (kind) {
    case query_wire::kConnect:
      return kMaxQueryTopicLength;
    case query_wire::kExecute:
      return kMaxQueryExecuteLength;
    case query_wire::kRequest:
      return kMaxQueryItemLength;
    default:
      return 0;
  }
}

QueryFrameDecoder::Result QueryFrameDecoder::Feed(const char* data, std::size_t size, std::size_t* consumed) {
  std::size_t used = 0;
  if (bad_) {
    *consumed = 0;
    return Result::kBad;
  }
  // The loop also runs with no input left once a payload is fully counted. This lets a zero-length
  // payload, or one whose last byte ended the data, complete in this same call.
  while (used < size || (inPayload_ && remaining_ == 0)) {
    if (!inPayload_) {
      // A header may arrive split across calls: headerHave_ keeps how many of its five bytes are
      // already held.
      const std::size_t take = std::min(query_wire::kHeaderLength - headerHave_, size - used);
      std::copy_n(data + used, take, header_ + headerHave_);
      headerHave_ += take;
      used += take;
      if (headerHave_ < query_wire::kHeaderLength) break;
      headerHave_ = 0;
      std::uint32_t length = 0;
      // The four length bytes are read most significant first. The bytes 16, 0, 0, 0 give a length
      // of 16.
      for (int i = 3; i >= 0; --i) length = (length << 8) | static_cast<unsigned char>(header_[1 + i]);
      const char kind = header_[0];
      // The declared length is judged before a single byte of the payload is read.
      if (KeptLength(kind) == 0 || length > kMaxQueryFrameLength) {
        bad_ = true;
        *consumed = used;
        return Result::kBad;
      }
      message_ = Message{};
      message_.kind = kind;
      // A payload longer than its kind may hold is still counted off but not stored. For 'R' with
      // length 100 (more than 80), all 100 bytes are consumed and the payload stays empty.
      message_.tooLong = length > KeptLength(kind);
      remaining_ = length;
      inPayload_ = true;
      continue;
    }
    if (remaining_ == 0) {
      // consumed stops right after the last payload byte, so the caller feeds the rest again for
      // the next message. Each call gives at most one message.
      inPayload_ = false;
      *consumed = used;
      return Result::kMessage;
    }
    const std::size_t take = std::min(remaining_, size - used);
    if (!message_.tooLong) message_.payload.append(data + used, take);
    remaining_ -= take;
    used += take;
  }
  *consumed = used;
  return Result::kNeedMore;
}

QuerySession::QuerySession(const QueryConversationFactory* factory, bool peerAllowed)
    : factory_(factory), peerAllowed_(peerAllowed) {}

std::string QuerySession::Handle(const QueryFrameDecoder::Message& message) {
  const std::string failed = EncodeQueryMessage(query_wire::kFailed, {});
  if (!peerAllowed_) {
    ++refused_;
    return failed;
  }
  // A NUL would cut the text as C strings are cut: what was asked is not what would be answered.
  if (message.tooLong || message.payload.find('\0') != std::string::npos) return failed;
  const std::string& text = message.payload;
  switch (message.kind) {
    case query_wire::kConnect:
      // Only one connect succeeds per session; a second one fails while a conversation exists. A
      // factory answering null leaves the session unconnected, so a later connect may still
      // succeed.
      if (conversation_ || !factory_ || !*factory_) return failed;
      conversation_ = (*factory_)(text);
      return conversation_ ? EncodeQueryMessage(query_wire::kAccepted, {}) : failed;
    case query_wire::kExecute:
      if (!conversation_ || !conversation_->Execute(text)) return failed;
      return EncodeQueryMessage(query_wire::kAccepted, {});
    case query_wire::kRequest: {
      if (!conversation_) return failed;
      std::optional<std::string> answer = conversation_->Request(text);
      // Only a missing answer fails; an empty string is sent as a 'T' message with length 0.
      return answer ? EncodeQueryMessage(query_wire::kText, *answer) : failed;
    }
    default:
      return failed;
  }
}

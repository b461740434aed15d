// The query service's framing: the input is the byte stream of one connection. It is cut into
// messages twice, in one piece and in pieces of sizes the input's first byte picks, and each
// message is answered by a conversation; both runs must see the same messages, keep nothing
// longer than a kind allows, and answer every message with one well-formed answer.
#include <cstdlib>
#include <vector>

#include "fuzz/FuzzSupport.h"
#include "platform/QueryProtocol.h"

namespace {

class EchoConversation : public QueryConversation {
public:
  bool Execute(const std::string& text) override { return text.size() % 2 == 0; }
  std::optional<std::string> Request(const std::string& item) override {
    if (item.empty()) return std::nullopt;
    return item + item;
  }
};

void Check(bool condition) {
  if (!condition) std::abort();
}

// Every message of the stream (kind, payload, too long) and whether the framing went bad.
std::vector<std::string> Cut(const std::string& stream, std::size_t piece, bool* bad) {
  const QueryConversationFactory factory = [](const std::string& topic) -> std::unique_ptr<QueryConversation> {
    if (topic == "no") return nullptr;
    return std::make_unique<EchoConversation>();
  };
  QueryFrameDecoder decoder;
  QuerySession session(&factory, true);
  std::vector<std::string> seen;
  *bad = false;
  for (std::size_t at = 0; at < stream.size() && !*bad;) {
    const std::size_t end = std::min(stream.size(), at + piece);
    while (at < end) {
      std::size_t used = 0;
      QueryFrameDecoder::Result result = decoder.Feed(stream.data() + at, end - at, &used);
      Check(used <= end - at);
      at += used;
      if (result == QueryFrameDecoder::Result::kBad) {
        *bad = true;
        std::size_t more = 1;
        Check(decoder.Feed("x", 1, &more) == QueryFrameDecoder::Result::kBad && more == 0);
        break;
      }
      if (result == QueryFrameDecoder::Result::kNeedMore) {
        Check(at == end);
        break;
      }
      const QueryFrameDecoder::Message& m = decoder.GetMessage();
      Check(m.payload.size() <= QueryFrameDecoder::KeptLength(m.kind));
      Check(!m.tooLong || m.payload.empty());
      const std::string answer = session.Handle(m);
      Check(answer.size() >= query_wire::kHeaderLength);
      Check(answer[0] == query_wire::kAccepted || answer[0] == query_wire::kFailed || answer[0] == query_wire::kText);
      std::size_t length = 0;
      for (int i = 3; i >= 0; --i) length = (length << 8) | static_cast<unsigned char>(answer[1 + i]);
      Check(length == answer.size() - query_wire::kHeaderLength);
      seen.push_back(std::string(1, m.kind) + (m.tooLong ? "+" : "=") + m.payload + "|" + answer);
    }
  }
  return seen;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  FuzzSetUp();
  if (size == 0) return 0;
  const std::size_t piece = 1 + data[0] % 16;
  const std::string stream = FuzzBytes(data + 1, size - 1);
  bool badWhole = false, badPieces = false;
  const std::vector<std::string> whole = Cut(stream, stream.size() + 1, &badWhole);
  const std::vector<std::string> pieces = Cut(stream, piece, &badPieces);
  Check(whole == pieces && badWhole == badPieces);
  return 0;
}

// Text-mode conversions between CR LF on disk and LF in memory.
#include "platform/TextMode.h"

#include <cstring>

// Both copy the runs between line ends whole: every file the system reads or writes passes
// through here, so a byte-at-a-time loop would cost more than the disk.
std::string TextModeFromDisk(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  const char* p = bytes.data();
  const char* end = p + bytes.size();
  while (p < end) {
    const void* cr = std::memchr(p, '\r', static_cast<std::size_t>(end - p));
    if (cr == nullptr) {
      out.append(p, end);
      break;
    }
    const char* at = static_cast<const char*>(cr);
    out.append(p, at);
    // A CR before an LF is dropped; any other CR stays.
    if (at + 1 == end || at[1] != '\n') out.push_back('\r');
    p = at + 1;
  }
  return out;
}

std::string TextModeToDisk(std::string_view text) {
  std::string out;
  out.reserve(text.size() + text.size() / 16);
  const char* p = text.data();
  const char* end = p + text.size();
  while (p < end) {
    const void* lf = std::memchr(p, '\n', static_cast<std::size_t>(end - p));
    if (lf == nullptr) {
      out.append(p, end);
      break;
    }
    const char* at = static_cast<const char*>(lf);
    out.append(p, at);
    out.append("\r\n", 2);
    p = at + 1;
  }
  return out;
}

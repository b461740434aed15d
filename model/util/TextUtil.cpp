// Small text conversions.
#include "model/util/TextUtil.h"

#include "platform/TextMode.h"

// Passes the text straight to TextModeToDisk.
std::string ConvertLfToCrLf(const std::string& text) { return TextModeToDisk(text); }

std::string CutToBytes(const std::string& text, std::size_t maxBytes) {
  if (text.size() <= maxBytes) return text;
  std::size_t end = maxBytes;
  // Back to the first byte of the character the limit falls in.
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
  return text.substr(0, end);
}

std::string StripCarriageReturns(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    // Drops every CR, including ones not followed by LF.
    if (c != '\r') out.push_back(c);
  }
  return out;
}

void ReplaceSpacesWithUnderscores(char* text) {
  if (!text) return;
  // Changes the buffer in place up to its terminator.
  for (; *text; ++text) {
    if (*text == ' ') *text = '_';
  }
}

void ReplaceSpacesWithUnderscores(std::string& text) {
  for (char& c : text) {
    if (c == ' ') c = '_';
  }
}

std::string XmlEscape(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  // Works byte by byte. UTF-8 multi-byte characters pass through unchanged, because none of their
  // bytes equals one of the five special characters. For example, "a<b" becomes "a&lt;b".
  for (char c : text) {
    switch (c) {
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '&':
        out += "&amp;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '\'':
        out += "&apos;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

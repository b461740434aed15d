// Small text conversions.
#include "model/util/TextUtil.h"

#include "platform/TextMode.h"

std::string ConvertLfToCrLf(const std::string& text) { return TextModeToDisk(text); }

std::string StripCarriageReturns(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    if (c != '\r') out.push_back(c);
  }
  return out;
}

void ReplaceSpacesWithUnderscores(char* text) {
  if (!text) return;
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

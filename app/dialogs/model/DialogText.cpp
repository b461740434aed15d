// Text conversions between the model and dialog controls.
#include "app/dialogs/model/DialogText.h"

#include <cctype>

#include "codegen/java/JavaText.h"

namespace {
// A UTF-8 continuation byte has the form 10xxxxxx. Every other byte starts a character.
bool IsContinuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

std::string WithoutCr(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text)
    if (c != '\r') out.push_back(c);
  return out;
}
}  // namespace

std::string TextForControl(const std::string& stored) { return WithoutCr(stored); }

std::string TextFromControl(const std::string& shown) { return WithoutCr(shown); }

// Only lead bytes are counted, so "é" (two bytes) counts as one character.
std::size_t CountChars(const std::string& text) {
  std::size_t n = 0;
  for (char c : text)
    if (!IsContinuation(c)) ++n;
  return n;
}

// The cut falls on the lead byte of the character after the first maxChars, so a multi-byte
// sequence stays whole. For "aéb" with maxChars 2, 'a' and 'é' are counted, the continuation byte
// is skipped, and 'b' returns the first three bytes, "aé".
std::string ClipText(const std::string& text, std::size_t maxChars) {
  std::size_t chars = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (IsContinuation(text[i])) continue;
    if (chars == maxChars) return text.substr(0, i);
    ++chars;
  }
  return text;
}

// One leading sign is allowed. A lone sign, an inner blank or any non-digit gives nullopt. For "
// -42 " with min -100, the digits give 42, which becomes -42 and is within range.
std::optional<long long> ReadWholeNumber(const std::string& text, long long min, long long max) {
  std::size_t begin = text.find_first_not_of(" \t");
  if (begin == std::string::npos) return std::nullopt;
  std::size_t end = text.find_last_not_of(" \t") + 1;
  std::size_t i = begin;
  bool negative = false;
  if (text[i] == '-' || text[i] == '+') negative = text[i++] == '-';
  if (i == end) return std::nullopt;
  long long value = 0;
  for (; i < end; ++i) {
    if (!std::isdigit(static_cast<unsigned char>(text[i]))) return std::nullopt;
    // Far beyond every stored range already: stop before the arithmetic overflows.
    if (value > 100000000000000LL) return std::nullopt;
    value = value * 10 + (text[i] - '0');
  }
  if (negative) value = -value;
  if (value < min || value > max) return std::nullopt;
  return value;
}

std::string NumberRangeMessage(const std::string& field, long long min, long long max) {
  return "\"" + field + "\" must be a whole number from " + std::to_string(min) + " to " + std::to_string(max) + ".";
}

// The comparison with the shown text is exact, so an untouched text stands even when it is not a
// package name.
bool PackageMayStand(const std::string& entered, const std::string& shown) {
  return entered == shown || IsJavaPackageName(entered);
}

// The Java platform test comes first, so a package that both tests would match gets
// kPackageOfJava.
const char* PackageRefusal(const std::string& entered) {
  if (IsJavaPlatformPackage(entered)) return kPackageOfJava;
  return IsObscuredPackage(entered) ? kPackageObscured : kPackageRefused;
}

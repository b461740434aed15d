// Byte streams: the binary and the labelled text encodings of numbers, strings and blocks.
#include "zeps/ByteStreams.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <new>

namespace {
// Lower-case digits are used for every number, upper-case digits only for the contents of a text
// byte block.
const char kLowerHex[] = "0123456789abcdef";
const char kUpperHex[] = "0123456789ABCDEF";

// These blanks separate the tokens of the text encoding, and the reader skips them between tokens.
bool IsBlank(int c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

// A result of -1, also given for the -1 end-of-data mark, ends a number or fails a byte-block
// digit.
int HexValue(int c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}
}  // namespace

// ---- OutputStream ---------------------------------------------------------------------------

int32_t OutputStream::ChecksumOf(const void* p, std::size_t n) {
  // Eight bytes at a time: each byte biased by 0x80 is 0..255, so pairs summed into 16-bit
  // lanes cannot overflow; the bias (128 a byte) is taken off at the end.
  const auto* b = static_cast<const uint8_t*>(p);
  // XOR with 0x80 maps a signed byte s to the unsigned value s + 128, so the sum of biased bytes
  // minus 128 per byte is the sum of signed bytes. For example, 0xFF is -1: biased it is 0x7F =
  // 127, and 127 - 128 = -1.
  int64_t sum = 0;
  std::size_t i = 0;
#if defined(__SSE2__)
  // Sixteen at a time: the sum of absolute differences from zero adds the eight biased bytes of
  // each half into a 64-bit lane.
  {
    const __m128i bias = _mm_set1_epi8(static_cast<char>(0x80));
    const __m128i zero = _mm_setzero_si128();
    __m128i acc = zero;
    // Each step adds at most 8 * 255 to each 64-bit lane, so the lanes cannot overflow for any
    // realistic length.
    for (; i + 16 <= n; i += 16) {
      const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + i));
      acc = _mm_add_epi64(acc, _mm_sad_epu8(_mm_xor_si128(v, bias), zero));
    }
    // The two lane totals, one for each eight-byte half, are joined into the running sum.
    sum += static_cast<int64_t>(_mm_cvtsi128_si64(acc)) +
           static_cast<int64_t>(_mm_cvtsi128_si64(_mm_unpackhi_epi64(acc, acc)));
  }
#endif
  for (; i + 8 <= n; i += 8) {
    uint64_t w;
    std::memcpy(&w, b + i, 8);
    w ^= 0x8080808080808080ull;
    // Adjacent byte pairs are added into four 16-bit lanes of at most 510 each. Multiplying by
    // 0x0001000100010001 adds all four lanes into the top 16 bits, at most 2040, which the shift
    // by 48 extracts.
    w = (w & 0x00FF00FF00FF00FFull) + ((w >> 8) & 0x00FF00FF00FF00FFull);
    sum += static_cast<int64_t>((w * 0x0001000100010001ull) >> 48);
  }
  // The bias comes off only here, once, for every byte summed so far by both the SSE2 loop and the
  // eight-byte loop. The four-byte and one-byte steps below add unbiased values.
  sum -= static_cast<int64_t>(i) * 128;
  if (i + 4 <= n) {
    uint32_t w;
    std::memcpy(&w, b + i, 4);
    sum += SignedByteSum32(w);
    i += 4;
  }
  // The last zero to three bytes are added one by one as signed bytes.
  for (; i < n; ++i) sum += static_cast<int8_t>(b[i]);
  // Only the low 32 bits of the total are kept.
  return static_cast<int32_t>(sum);
}

// The atLineStart_ guard means two calls in a row write only one line break, so the text never
// holds empty lines. Binary streams write nothing here.
void OutputStream::NewLine() {
  if (!text_ || atLineStart_) return;
  Raw("\r\n", 2);
  atLineStart_ = true;
}

// Tabs are written only at the start of a line, at most 16 per Raw call. The flag is cleared even
// when nothing was written, so the next value goes on the same line.
void OutputStream::WriteIndent() {
  if (!text_) return;
  if (atLineStart_) {
    static const char tabs[] = "\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t";
    for (int left = indent_; left > 0;) {
      int n = std::min(left, 16);
      Raw(tabs, static_cast<unsigned>(n));
      left -= n;
    }
  }
  atLineStart_ = false;
}

// A comment is written between slashes and followed by a blank. ScanToken reads it as a comment
// token, and NextToken skips it. A null text writes "// ".
void OutputStream::WriteComment(const char* text) {
  if (!text_) return;
  if (atLineStart_) WriteIndent();
  Raw("/", 1);
  if (text != nullptr) Raw(text, static_cast<unsigned>(std::strlen(text)));
  Raw("/ ", 2);
}

// A closing brace is un-indented before its indent is written, so it lines up with its opening
// brace. Each brace stands on its own line.
void OutputStream::WriteBrace(bool open) {
  if (!text_) return;
  if (!atLineStart_) NewLine();
  if (!open) IndentOut();
  WriteIndent();
  if (open) {
    Raw("{", 1);
    IndentIn();
    NewLine();
  } else {
    Raw("}", 1);
    NewLine();
  }
}

// The value is written most significant digit first, padded to the given number of digits and
// followed by one blank. The buffer holds at most 8 digits plus that blank. Example: 0x240 with 4
// digits gives "0240 ".
void OutputStream::WriteHex(uint32_t v, int digits) {
  if (atLineStart_) WriteIndent();
  char buf[9];
  for (int i = digits - 1; i >= 0; --i) {
    buf[i] = kLowerHex[v & 0xF];
    v >>= 4;
  }
  buf[digits] = ' ';
  Raw(buf, static_cast<unsigned>(digits + 1));
}

void OutputStream::WriteChar(char c) { WriteUChar(static_cast<uint8_t>(c)); }

// Text form: two hex digits and a blank. Binary form: one byte.
void OutputStream::WriteUChar(uint8_t v) {
  if (text_) {
    WriteHex(v, 2);
  } else {
    Raw(&v, 1);
  }
}

void OutputStream::WriteShort(int16_t v) { WriteUShort(static_cast<uint16_t>(v)); }

void OutputStream::WriteUShort(uint16_t v) {
  if (text_) {
    WriteHex(v, 4);
  } else {
    // Binary numbers are big-endian. 0x0240 goes out as 02 40, and ReadUShort joins them back the
    // same way.
    uint8_t b[2] = {static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v)};
    Raw(b, 2);
  }
}

void OutputStream::WriteLong(int32_t v) { WriteULong(static_cast<uint32_t>(v)); }

void OutputStream::WriteULong(uint32_t v) {
  if (text_) {
    WriteHex(v, 8);
  } else {
    uint8_t b[4] = {static_cast<uint8_t>(v >> 24), static_cast<uint8_t>(v >> 16), static_cast<uint8_t>(v >> 8),
                    static_cast<uint8_t>(v)};
    Raw(b, 4);
  }
}

// The high word goes first and the low word second, which is the order ReadInt64 reads them in.
void OutputStream::WriteInt64(int64_t v) {
  WriteULong(static_cast<uint32_t>(static_cast<uint64_t>(v) >> 32));
  WriteLong(static_cast<int32_t>(static_cast<uint32_t>(v)));
}

// Binary strings count below 128 in one byte, else 0xFF and a 32-bit count.
void OutputStream::WriteLengthPrefix(std::size_t n) {
  // Every length writes either one byte from 0 to 127, or 0xFF followed by a 32-bit count, so
  // bytes 0x80 to 0xFE never appear here. Example: 300 is written as FF 0000012C.
  if (n < 128) {
    WriteUChar(static_cast<uint8_t>(n));
  } else {
    WriteUChar(0xFF);
    WriteULong(static_cast<uint32_t>(n));
  }
}

// A null pointer is written as an empty string.
void OutputStream::WriteString(const char* s) { WriteStringN(s, s == nullptr ? 0 : std::strlen(s)); }

void OutputStream::WriteStringN(const char* s, std::size_t n) {
  if (!text_) {
    WriteLengthPrefix(n);
    if (n > 0) Raw(s, static_cast<unsigned>(n));
    return;
  }
  // In text, each string stands on its own indented line and is closed by NewLine.
  NewLine();
  WriteIndent();
  // Most strings need no escapes: their bytes go out as they are, between the quotes.
  if (std::find_if(s, s + n, [](char c) { return c == '\\' || c == '"'; }) == s + n) {
    Raw("\"", 1);
    if (n > 0) Raw(s, static_cast<unsigned>(n));
    Raw("\"", 1);
    NewLine();
    return;
  }
  std::string line;
  line.reserve(n + 2);
  line += '"';
  // Only a backslash and a quote get a backslash in front. ScanToken takes the character after any
  // backslash literally, so this round-trips.
  for (std::size_t i = 0; i < n; ++i) {
    if (s[i] == '\\' || s[i] == '"') line += '\\';
    line += s[i];
  }
  line += '"';
  Raw(line.data(), static_cast<unsigned>(line.size()));
  NewLine();
}

// The length is counted in char16_t units, up to the terminating zero; a null pointer counts 0.
void OutputStream::WriteWString(const char16_t* w) {
  std::size_t n = 0;
  if (w != nullptr) {
    while (w[n] != 0) ++n;
  }
  WriteWStringN(w, n);
}

void OutputStream::WriteWStringN(const char16_t* w, std::size_t n) {
  if (!text_) {
    // The binary prefix counts units, not bytes. Each unit follows low byte first, which is the
    // order ReadRawWChar reads.
    WriteLengthPrefix(n);
    std::string bytes;
    bytes.reserve(2 * n);
    for (std::size_t i = 0; i < n; ++i) {
      bytes += static_cast<char>(w[i] & 0xFF);
      bytes += static_cast<char>(w[i] >> 8);
    }
    if (!bytes.empty()) Raw(bytes.data(), static_cast<unsigned>(bytes.size()));
    return;
  }
  NewLine();
  WriteIndent();
  // Text wide strings start with '^' and end with '"'. Each unit becomes its low and then its high
  // byte, a zero byte is written as '_', and a backslash, a quote or an underscore gets a
  // backslash. So a bare quote can only be the closing one.
  std::string line = "^";
  auto put = [&line](uint8_t b) {
    if (b == 0) {
      line += '_';
      return;
    }
    if (b == '\\' || b == '"' || b == '_') line += '\\';
    line += static_cast<char>(b);
  };
  for (std::size_t i = 0; i < n; ++i) {
    put(static_cast<uint8_t>(w[i] & 0xFF));
    put(static_cast<uint8_t>(w[i] >> 8));
  }
  line += '"';
  Raw(line.data(), static_cast<unsigned>(line.size()));
  NewLine();
}

// Binary blocks use a full 32-bit count, not the short length prefix.
void OutputStream::WriteBytes(const void* p, unsigned n) {
  const auto* b = static_cast<const uint8_t*>(p);
  if (!text_) {
    WriteLong(static_cast<int32_t>(n));
    if (n > 0) Raw(b, n);
    return;
  }
  NewLine();
  WriteIndent();
  // The text form is "[" followed by the count in 8 hex digits, a "00 " byte, the upper-case hex
  // pairs with no blanks, and "]". ReadBytes reads the pairs raw, right after the blank that ends
  // the "00" token.
  Raw("[", 1);
  WriteLong(static_cast<int32_t>(n));
  WriteChar(0);
  std::string hex;
  hex.reserve(2 * static_cast<std::size_t>(n));
  for (unsigned i = 0; i < n; ++i) {
    hex += kUpperHex[b[i] >> 4];
    hex += kUpperHex[b[i] & 0xF];
  }
  if (!hex.empty()) Raw(hex.data(), static_cast<unsigned>(hex.size()));
  Raw("]", 1);
  NewLine();
}

// ---- FileOutputStream -----------------------------------------------------------------------

FileOutputStream::FileOutputStream(const std::string& path, bool append, bool text) : OutputStream(text) {
  // "a+b" appends and "w+b" truncates. If the open fails, file_ stays null and WriteRaw turns that
  // into a failed stream.
  file_ = std::fopen(path.c_str(), append ? "a+b" : "w+b");
}

FileOutputStream::~FileOutputStream() {
  if (file_ != nullptr) {
    std::fflush(file_);
    std::fclose(file_);
  }
}

unsigned FileOutputStream::WriteRaw(const void* p, unsigned n) {
  // The checksum counts the bytes even when no file is open or the write falls short. Only good_
  // records the failure, and the full count is still returned.
  AddToChecksum(p, n);
  if (file_ == nullptr) {
    good_ = false;
    return n;
  }
  if (std::fwrite(p, 1, n, file_) != n) good_ = false;
  return n;
}

void FileOutputStream::SetPos(int32_t p) {
  if (file_ != nullptr) std::fseek(file_, static_cast<long>(p), SEEK_SET);
}

int32_t FileOutputStream::GetPos() const {
  if (file_ == nullptr) return 0;
  // ftell's long result is cut to 32 bits through uint32_t.
  return static_cast<int32_t>(static_cast<uint32_t>(std::ftell(file_)));
}

// ---- BufferOutputStream ---------------------------------------------------------------------

BufferOutputStream::BufferOutputStream(bool text) : OutputStream(text) {
  // storage_ is the size of the allocation, and capacity_ is how far writes may go before Grow is
  // called.
  storage_ = capacity_;
  block_ = static_cast<uint8_t*>(std::malloc(storage_));
  if (block_ == nullptr) throw std::bad_alloc();
  SetWindow(0);
  summedTo_ = cur_;
}

BufferOutputStream::~BufferOutputStream() { std::free(block_); }

void BufferOutputStream::Grow(unsigned n) {
  const unsigned position = Position();
  // capacity_ grows by at least kLeastGrowth, and the block is reallocated only when capacity_
  // passes the allocation, then to at least twice its old size.
  capacity_ += std::max(n, kLeastGrowth);
  if (capacity_ > storage_) {
    // realloc may move the block, so the checksum is settled first. cur_ and summedTo_ are then
    // rebuilt from the saved position, on failure as well as on success.
    SettleChecksum();
    std::size_t want = std::max<std::size_t>(capacity_, storage_ * 2);
    auto* grown = static_cast<uint8_t*>(std::realloc(block_, want));
    if (grown == nullptr) {
      // A failed realloc leaves the old block valid, so capacity_ is rolled back to it before
      // bad_alloc is thrown.
      capacity_ = static_cast<unsigned>(storage_);
      SetWindow(position);
      summedTo_ = cur_;
      throw std::bad_alloc();
    }
    block_ = grown;
    storage_ = want;
    // A large block is filled front to back: large pages, where the system has them, take one
    // page fault per 2 MB instead of per 4 KB. Only a hint, for the whole 2 MB pages inside.
    constexpr std::uintptr_t kHuge = std::uintptr_t{2} << 20;
    if (want >= 2 * kHuge) {
      // from rounds the start up to a 2 MB boundary, and to rounds the end down. A 4 MB block at
      // 0x7f0000100000 advises 0x7f0000200000 to 0x7f0000400000.
      const auto from = (reinterpret_cast<std::uintptr_t>(block_) + kHuge - 1) & ~(kHuge - 1);
      const auto to = (reinterpret_cast<std::uintptr_t>(block_) + want) & ~(kHuge - 1);
      if (to > from) madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE);
    }
    SetWindow(position);
    summedTo_ = cur_;
    return;
  }
  SetWindow(position);
}

unsigned BufferOutputStream::WriteRaw(const void* p, unsigned n) {
  const unsigned position = Position();
  // The window grows by exactly the shortfall; Grow itself may round that up.
  if (position + n > capacity_) Grow(position + n - capacity_);
  if (n > 0) std::memcpy(cur_, p, n);
  cur_ += n;
  return n;
}

void BufferOutputStream::SetPos(int32_t p) {
  // Negative positions are ignored.
  if (p < 0) return;
  auto target = static_cast<unsigned>(p);
  length_ = GetLength();
  if (target > length_) {
    Grow(target - length_);
    // A gap left behind the written bytes reads as zeros, never as stale memory.
    if (target > capacity_) Grow(target - capacity_);
    // The gap between the old length and the target is zero-filled before the window moves there.
    std::memset(block_ + length_, 0, target - length_);
  }
  MoveWindow(target);
}

const char* BufferOutputStream::Terminate() {
  length_ = GetLength();
  MoveWindow(length_);
  const char zero = 0;
  // A zero byte follows the written bytes, so the block can be read as a C string; the position
  // ends after the zero.
  WriteRaw(&zero, 1);
  return reinterpret_cast<const char*>(block_);
}

std::string BufferOutputStream::Contents() const {
  // The copy takes the written length, so embedded zero bytes are kept.
  return std::string(reinterpret_cast<const char*>(block_), GetLength());
}

// ---- InputStream ----------------------------------------------------------------------------

InputStream::InputStream(std::string bytes, bool text)
    : bytes_(std::move(bytes)), fastEnd_(text ? 0 : bytes_.size()), text_(text) {}

void InputStream::Fail(const std::string& why) {
  // Only the first failure message is kept. Later failures still mark the end of the data.
  if (failure_.empty()) failure_ = why;
  atEnd_ = true;
  // Past a failure every read takes the checked path.
  fastEnd_ = 0;
}

int InputStream::ReadRawChar() {
  // Running out of data only marks the end here and answers -1; the caller decides whether that is
  // a failure.
  if (pos_ >= bytes_.size()) {
    atEnd_ = true;
    return -1;
  }
  return static_cast<unsigned char>(bytes_[pos_++]);
}

unsigned InputStream::ReadRaw(void* p, unsigned n) {
  std::size_t avail = pos_ < bytes_.size() ? bytes_.size() - pos_ : 0;
  std::size_t take = std::min<std::size_t>(n, avail);
  auto* out = static_cast<char*>(p);
  if (take > 0) {
    std::memcpy(out, bytes_.data() + pos_, take);
    pos_ += take;
  }
  // A short read zero-fills the rest of the destination and fails the stream. Values read past the
  // end are therefore 0, and the function returns how many bytes really came from the data.
  if (take < n) {
    std::memset(out + take, 0, n - take);
    atEnd_ = true;
    Fail("Unexpected end of data");
  }
  return static_cast<unsigned>(take);
}

char16_t InputStream::ReadRawWChar() {
  uint8_t b[2];
  ReadRaw(b, 2);
  return static_cast<char16_t>(b[0] | (b[1] << 8));
}

int InputStream::ScanToken() {
  if (!IsOk()) return kTokenNone;
  // The in-place scan handles the common tokens. The character loop below handles the rest and
  // every case at the end of the data.
  if (int type = ScanTokenInPlace(); type != kTokenNone) return type;
  int c;
  do {
    c = ReadRawChar();
  } while (c >= 0 && IsBlank(c));
  if (c < 0) return kTokenNone;

  token_.clear();
  switch (c) {
    case '"':
      for (;;) {
        c = ReadRawChar();
        // A string that runs to the end of the data fails, but the part read so far is still
        // returned as the string token.
        if (c < 0) {
          Fail("Unterminated string");
          break;
        }
        if (c == '"') break;
        if (c == '\\') {
          c = ReadRawChar();
          if (c < 0) {
            Fail("Unterminated string");
            break;
          }
        }
        token_ += static_cast<char>(c);
      }
      tokenType_ = kTokenString;
      return kTokenString;
    // A comment with no closing slash runs to the end of the data without failing.
    case '/':
      for (;;) {
        c = ReadRawChar();
        if (c < 0 || c == '/') break;
        token_ += static_cast<char>(c);
      }
      return kTokenComment;
    case '^': {
      wtoken_.clear();
      for (;;) {
        int pair[2];
        bool ended = false;
        for (int k = 0; k < 2; ++k) {
          c = ReadRawChar();
          if (c < 0) {
            Fail("Unterminated wide string");
            ended = true;
            break;
          }
          // A quote ends the wide string only as the first byte of a pair. A lone byte before the
          // quote leaves a half pair, which is dropped.
          if (k == 0 && c == '"') {
            ended = true;
            break;
          }
          if (c == '_') {
            c = 0;
          } else if (c == '\\') {
            c = ReadRawChar();
            if (c < 0) {
              Fail("Unterminated wide string");
              ended = true;
              break;
            }
          }
          pair[k] = c;
        }
        if (ended) break;
        wtoken_ += static_cast<char16_t>(pair[0] | (pair[1] << 8));
      }
      tokenType_ = kTokenWString;
      return kTokenWString;
    }
    case '[':
      token_ = "[";
      return kTokenOpenBracket;
    case ']':
      token_ = "]";
      return kTokenCloseBracket;
    case '{':
      token_ = "{";
      return kTokenOpenBrace;
    case '}':
      token_ = "}";
      return kTokenCloseBrace;
    // A word runs to the next blank, and that blank is consumed too.
    default:
      token_ += static_cast<char>(c);
      for (;;) {
        c = ReadRawChar();
        if (c < 0 || IsBlank(c)) break;
        token_ += static_cast<char>(c);
      }
      return kTokenWord;
  }
}

// The common tokens taken straight from memory: a word ended by a blank, a string without
// escapes, a comment; the same text and checksum as the character-by-character scan below, which
// takes everything else (escapes, wide strings, braces, the end of the data).
// Answers kTokenNone, with nothing consumed, when it does not apply.
int InputStream::ScanTokenInPlace() {
  const char* data = bytes_.data();
  const std::size_t n = bytes_.size();
  std::size_t p = pos_;
  while (p < n && IsBlank(static_cast<unsigned char>(data[p]))) ++p;
  // pos_ is still unchanged here, so the slow path skips the same blanks and then reports the end.
  if (p >= n) return kTokenNone;
  const char c = data[p];
  if (c == '"' || c == '/') {
    const auto* close = static_cast<const char*>(std::memchr(data + p + 1, c, n - p - 1));
    // With no closing character, the slow path reads to the end and produces the "Unterminated"
    // failure.
    if (close == nullptr) return kTokenNone;
    const std::size_t length = static_cast<std::size_t>(close - (data + p + 1));
    // A string with a backslash is left to the slow path, which removes the escapes.
    if (c == '"' && std::memchr(data + p + 1, '\\', length) != nullptr) return kTokenNone;
    token_.assign(data + p + 1, length);
    pos_ = p + length + 2;
    if (c == '/') return kTokenComment;
    tokenType_ = kTokenString;
    return kTokenString;
  }
  if (c == '^' || c == '[' || c == ']' || c == '{' || c == '}') return kTokenNone;
  std::size_t end = p + 1;
  while (end < n && !IsBlank(static_cast<unsigned char>(data[end]))) ++end;
  const std::size_t length = end - p;
  // A word that runs to the end of the data has no ending blank to consume, so the slow path takes
  // it.
  if (end >= n) return kTokenNone;
  token_.assign(data + p, length);
  pos_ = end + 1;  // the ending blank is read too
  return kTokenWord;
}

int InputStream::NextToken() {
  // After a push-back, the previous type is answered again, and token_ still holds its text.
  if (pushedBack_) {
    pushedBack_ = false;
    return tokenType_;
  }
  int type;
  do {
    type = ScanToken();
  } while (type == kTokenComment);
  tokenType_ = type;
  return type;
}

uint32_t InputStream::ReadHexWord(int bits) {
  int type = NextToken();
  if (type != kTokenWord) {
    Fail(type == kTokenNone ? "Unexpected end of data" : "Expected a number, found '" + token_ + "'");
    return 0;
  }
  uint64_t v = 0;
  std::size_t i = 0;
  // A "0x" prefix is skipped only when a digit follows it. On its own, "0x" reads as 0.
  if (token_.size() > 2 && token_[0] == '0' && (token_[1] == 'x' || token_[1] == 'X')) i = 2;
  std::size_t digits = 0;
  for (; i < token_.size(); ++i) {
    int h = HexValue(static_cast<unsigned char>(token_[i]));
    // Digits stop at the first character that is not hex, and the rest of the word is ignored.
    // Example: "12g" reads as 0x12.
    if (h < 0) break;
    v = (v << 4) | static_cast<uint64_t>(h);
    if (v > 0xFFFFFFFFull) {
      Fail("Number out of range: '" + token_ + "'");
      return 0;
    }
    ++digits;
  }
  if (digits == 0) {
    Fail("Expected a number, found '" + token_ + "'");
    return 0;
  }
  // The value is masked to the asked width. "1ff" read with 8 bits gives 0xff.
  if (bits < 32) v &= (1ull << bits) - 1;
  return static_cast<uint32_t>(v);
}

char InputStream::ReadChar() { return static_cast<char>(ReadUChar()); }

uint8_t InputStream::ReadUChar() {
  if (text_) return static_cast<uint8_t>(ReadHexWord(8));
  uint8_t b = 0;
  ReadRaw(&b, 1);
  return b;
}

int16_t InputStream::ReadShort() { return static_cast<int16_t>(ReadUShort()); }

uint16_t InputStream::ReadUShort() {
  if (text_) return static_cast<uint16_t>(ReadHexWord(16));
  uint8_t b[2] = {0, 0};
  ReadRaw(b, 2);
  return static_cast<uint16_t>((b[0] << 8) | b[1]);
}

int32_t InputStream::ReadLong() { return static_cast<int32_t>(ReadULong()); }

uint32_t InputStream::ReadULong() {
  if (text_) return ReadHexWord(32);
  uint8_t b[4] = {0, 0, 0, 0};
  ReadRaw(b, 4);
  return (static_cast<uint32_t>(b[0]) << 24) | (static_cast<uint32_t>(b[1]) << 16) |
         (static_cast<uint32_t>(b[2]) << 8) | b[3];
}

// The high word comes first, matching WriteInt64.
int64_t InputStream::ReadInt64() {
  auto high = static_cast<uint32_t>(ReadLong());
  uint32_t low = ReadULong();
  return static_cast<int64_t>((static_cast<uint64_t>(high) << 32) | low);
}

// A binary length prefix: one byte below 128, or 0xFF and a 32-bit length. Bytes 0x80 to 0xFE
// are never written, and no length may promise more than the input still holds.
uint32_t InputStream::ReadBinaryLength() {
  // The byte is read as signed. 0 to 127 is the length itself, -1 (0xFF) announces a 32-bit
  // length, and anything else, such as 0x80 read as -128, fails.
  auto b = static_cast<int8_t>(ReadUChar());
  if (Failed()) return 0;
  if (b >= 0) return static_cast<uint32_t>(b);
  if (b != -1) {
    Fail("Bad string length byte " + std::to_string(static_cast<uint8_t>(b)));
    return 0;
  }
  int32_t n = ReadLong();
  if (Failed()) return 0;
  if (n < 0) {
    Fail("Bad string length " + std::to_string(n));
    return 0;
  }
  return static_cast<uint32_t>(n);
}

std::string InputStream::ReadString() {
  if (text_) {
    int type = NextToken();
    if (type != kTokenString) {
      Fail(type == kTokenNone ? "Unexpected end of data" : "Expected a string, found '" + token_ + "'");
      return std::string();
    }
    return token_;
  }
  uint32_t n = ReadBinaryLength();
  if (Failed()) return std::string();
  // The length is checked against the unread data before anything is allocated, so a damaged
  // length cannot ask for more memory than the input holds.
  if (n > Remaining()) {
    Fail("String length " + std::to_string(n) + " exceeds the data");
    return std::string();
  }
  std::string s(n, '\0');
  if (n > 0) ReadRaw(s.data(), n);
  return s;
}

std::u16string InputStream::ReadWString() {
  if (text_) {
    int type = NextToken();
    if (type != kTokenWString) {
      Fail(type == kTokenNone ? "Unexpected end of data" : "Expected a wide string, found '" + token_ + "'");
      return std::u16string();
    }
    return wtoken_;
  }
  uint32_t n = ReadBinaryLength();
  if (Failed()) return std::u16string();
  // Each unit takes two bytes, so at most half of the remaining bytes can be units.
  if (n > Remaining() / 2) {
    Fail("Wide string length " + std::to_string(n) + " exceeds the data");
    return std::u16string();
  }
  std::u16string w(n, u'\0');
  for (uint32_t i = 0; i < n; ++i) w[i] = ReadRawWChar();
  return w;
}

std::vector<uint8_t> InputStream::ReadBytes() {
  std::vector<uint8_t> block;
  if (text_) {
    if (NextToken() != kTokenOpenBracket) {
      Fail("Expected '[' of a byte block");
      return block;
    }
    uint32_t n = ReadULong();
    ReadChar();
    if (Failed()) return block;
    // Each byte takes two hex characters, hence the halving.
    if (n > Remaining() / 2) {
      Fail("Byte block length " + std::to_string(n) + " exceeds the data");
      return block;
    }
    block.resize(n);
    for (uint32_t i = 0; i < n; ++i) {
      // The digits are read raw, with no blanks allowed between them. At the end of the data,
      // ReadRawChar's -1 gives HexValue -1 and the block fails.
      int hi = HexValue(ReadRawChar());
      int lo = HexValue(ReadRawChar());
      if (hi < 0 || lo < 0) {
        Fail("Bad hexadecimal digit in a byte block");
        block.clear();
        return block;
      }
      block[i] = static_cast<uint8_t>((hi << 4) | lo);
    }
    // If the closing bracket is missing, the block is cleared as well as failed.
    if (NextToken() != kTokenCloseBracket) {
      Fail("Expected ']' after a byte block");
      block.clear();
    }
    return block;
  }
  uint32_t n = ReadULong();
  if (Failed()) return block;
  // A binary block must fit within the unread bytes, so its length never causes an allocation
  // larger than the input.
  if (n > Remaining()) {
    Fail("Byte block length " + std::to_string(n) + " exceeds the data");
    return block;
  }
  block.resize(n);
  if (n > 0) ReadRaw(block.data(), n);
  return block;
}

// ---- FileInputStream ------------------------------------------------------------------------

namespace {
std::pair<bool, std::string> LoadFile(const std::string& path) {
  // Opened without waiting: a FIFO or a device in the file's place is refused, not read.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) return {false, std::string()};
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return {false, std::string()};
  }
  std::string bytes;
  char block[65536];
  for (;;) {
    const ssize_t n = ::read(fd, block, sizeof block);
    // A read cut short by a signal is retried, and any other error fails the whole load with no
    // bytes.
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      ::close(fd);
      return {false, std::string()};
    }
    if (n == 0) break;
    bytes.append(block, static_cast<std::size_t>(n));
  }
  ::close(fd);
  return {true, std::move(bytes)};
}
}  // namespace

FileInputStream::FileInputStream(const std::string& path, bool text) : InputStream(std::string(), text) {
  auto [ok, bytes] = LoadFile(path);
  opened_ = ok;
  // A file that cannot be loaded leaves an empty stream marked as unopened rather than failing
  // later reads by surprise.
  if (!ok) {
    MarkUnopened();
    return;
  }
  SetBytes(std::move(bytes));
}

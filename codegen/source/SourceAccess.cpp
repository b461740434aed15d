// SourceAccess: reading, tokens, the pass-through buffer and the searches over it.
#include "codegen/source/SourceAccess.h"

#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <istream>
#include <iterator>
#include <ostream>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "codegen/seams/SourceMessages.h"
#include "codegen/source/Token.h"
#include "codegen/source/TokenArray.h"
#include "codegen/source/WordTable.h"

namespace {

// Flushed text is dropped from the buffer's front once this much has piled up.
constexpr size_t kCompactThreshold = 64000;

constexpr bool IsDigit(int c) { return c >= '0' && c <= '9'; }
constexpr bool IsLetter(int c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
constexpr bool IsAsciiLetter(int c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// Character classes by byte, one look-up each in the lexer's inner loops.
enum : unsigned char { kIdentStartClass = 1, kIdentCharClass = 2, kBlankClass = 4 };
struct CharClasses {
  unsigned char of[256] = {};
  constexpr CharClasses() {
    for (int c = 0; c < 256; ++c) {
      // Bytes above 127 count as letters, so identifiers written in UTF-8 stay one token.
      bool start = IsAsciiLetter(c) || c == '_' || c >= 128;
      if (start) of[c] |= kIdentStartClass;
      if (start || IsDigit(c)) of[c] |= kIdentCharClass;
      if (c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r') of[c] |= kBlankClass;
    }
  }
};
constexpr CharClasses kClasses;

bool IsIdentStart(int c) { return c >= 0 && (kClasses.of[c & 255] & kIdentStartClass) != 0; }
bool IsIdentChar(int c) { return c >= 0 && (kClasses.of[c & 255] & kIdentCharClass) != 0; }
bool IsBlank(int c) { return c >= 0 && (kClasses.of[c & 255] & kBlankClass) != 0; }
bool IsOneOf(int c, const char* set) { return c != 0 && std::strchr(set, c) != nullptr; }

// Reading in text mode: CR LF becomes LF, a lone CR stays. In place: most files have no CR.
std::string CrLfToLf(std::string bytes) {
  size_t out = bytes.find('\r');
  if (out == std::string::npos) return bytes;
  for (size_t i = out; i < bytes.size(); ++i) {
    if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') continue;
    bytes[out++] = bytes[i];
  }
  bytes.resize(out);
  return bytes;
}

// The value of a character-literal escape by the letter after the backslash; -1 when unknown.
int CharEscapeValue(int letter) {
  switch (letter) {
    case '"':
      return 34;
    case '\'':
      return 39;
    case '?':
      return 63;
    case '\\':
      return 92;
    case 'a':
      return 7;
    case 'b':
      return 8;
    case 'f':
      return 12;
    case 'n':
      return 10;
    case 'r':
      return 13;
    case 't':
      return 9;
    case 'u':
      return 52;
    case 'v':
      return 11;
    default:
      break;
  }
  // Octal escapes start with a digit 0 to 7; the digit gives the value.
  if (letter >= '0' && letter <= '7') return letter - '0';
  return -1;
}

// The value of a real literal's text (suffix letters dropped); 0.0 when it is not a number.
double RealValue(const std::string& text) {
  std::string digits = text;
  while (!digits.empty() && IsOneOf(digits.back(), "fFdD")) digits.pop_back();
  double value = 0.0;
  const char* first = digits.data();
  const char* last = digits.data() + digits.size();
  std::chars_format format = std::chars_format::general;
  if (digits.size() > 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) {
    first += 2;
    format = std::chars_format::hex;
  }
  auto result = std::from_chars(first, last, value, format);
  if (result.ec != std::errc()) return 0.0;
  return value;
}

}  // namespace

int JavaCharAt(const std::string& text, std::size_t i, std::size_t* length) {
  *length = 1;
  if (i >= text.size()) return -1;
  int c = static_cast<unsigned char>(text[i]);
  if (c != '\\' || i + 1 >= text.size() || text[i + 1] != 'u') return c;
  std::size_t before = 0;
  while (before < i && text[i - 1 - before] == '\\') ++before;
  if (before % 2 != 0) return c;
  std::size_t k = i + 1;
  while (k < text.size() && text[k] == 'u') ++k;
  if (k + 4 > text.size()) return c;
  int value = 0;
  for (std::size_t h = k; h < k + 4; ++h) {
    int d = text[h];
    int digit = d >= '0' && d <= '9'   ? d - '0'
                : d >= 'a' && d <= 'f' ? d - 'a' + 10
                : d >= 'A' && d <= 'F' ? d - 'A' + 10
                                       : -1;
    if (digit < 0) return c;
    value = value * 16 + digit;
  }
  *length = k + 4 - i;
  return value;
}

std::size_t JavaCommentEnd(const std::string& text, std::size_t i) {
  std::size_t n = 0, m = 0;
  if (JavaCharAt(text, i, &n) != '/') return std::string::npos;
  int kind = JavaCharAt(text, i + n, &m);
  if (kind != '/' && kind != '*') return std::string::npos;
  for (std::size_t k = i + n + m; k < text.size();) {
    int c = JavaCharAt(text, k, &n);
    // A line end spelled as an escape belongs to the comment; a real one does not.
    if (kind == '/' && (c == '\n' || c == '\r')) return n > 1 ? k + n : k;
    if (kind == '*' && c == '*' && JavaCharAt(text, k + n, &m) == '/') return k + n + m;
    k += n;
  }
  return kind == '/' ? text.size() : std::string::npos;
}

SourceAccess::SourceAccess(std::istream* input, std::ostream* output, LineCallback lineCallback)
    : lineCallback_(std::move(lineCallback)), output_(output), noInput_(input ? 0 : 1) {
  if (input) text_.assign(std::istreambuf_iterator<char>(*input), std::istreambuf_iterator<char>());
}

SourceAccess::~SourceAccess() = default;

std::unique_ptr<SourceAccess> SourceAccess::FromText(std::string text, std::ostream* output,
                                                     LineCallback lineCallback) {
  auto lexer = std::make_unique<SourceAccess>(nullptr, output, std::move(lineCallback));
  lexer->text_ = std::move(text);
  lexer->noInput_ = 0;
  return lexer;
}

std::unique_ptr<SourceAccess> SourceAccess::FromFile(const std::string& path, std::ostream* output,
                                                     LineCallback lineCallback, std::string* error) {
  // Opened without waiting: a FIFO or a device in a source file's place is refused, not read.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) {
    if (errno == ENOENT) return std::make_unique<SourceAccess>(nullptr, output, std::move(lineCallback));
    if (error) *error = path + ": " + std::strerror(errno);
    return nullptr;
  }
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    if (error) *error = path + ": not a regular file";
    return nullptr;
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  std::FILE* file = ::fdopen(fd, "rb");
  if (!file) {
    if (error) *error = path + ": " + std::strerror(errno);
    ::close(fd);
    return nullptr;
  }
  std::string bytes;
  // Sized once, so that the text held through the parse has no spare capacity.
  if (info.st_size > 0) bytes.reserve(static_cast<size_t>(info.st_size));
  char block[65536];
  size_t got = 0;
  while ((got = std::fread(block, 1, sizeof block, file)) > 0) bytes.append(block, got);
  bool failed = std::ferror(file) != 0;
  int readErrno = errno;
  std::fclose(file);
  if (failed) {
    if (error) *error = path + ": " + std::strerror(readErrno);
    return nullptr;
  }
  return FromText(CrLfToLf(std::move(bytes)), output, std::move(lineCallback));
}

// ---- reading ---------------------------------------------------------------------------------

bool SourceAccess::ReadLine() {
  if (noInput_) {
    SourceReport(5, "No input file");
    return false;
  }
  ++lineNumber_;
  if (lineCallback_) lineCallback_(lineNumber_);
  size_t start = lineEnd_;
  if (start >= text_.size()) return false;
  const void* lineFeed = std::memchr(text_.data() + start, '\n', text_.size() - start);
  lineStart_ = start;
  lineEnd_ = lineFeed ? static_cast<size_t>(static_cast<const char*>(lineFeed) - text_.data()) + 1 : text_.size();
  pos_ = start;
  return true;
}

int SourceAccess::GetChar() { return NextChar(); }

int SourceAccess::NextCharOnNextLine() {
  // What is left of the line (a character given back) is read even after the input ended.
  while (pos_ >= lineEnd_) {
    if (endOfInput_ || !ReadLine()) {
      endOfInput_ = -1;
      return -1;
    }
  }
  return static_cast<unsigned char>(text_[pos_++]);
}

void SourceAccess::UngetChar() {
  if (pos_ <= lineStart_) {
    SourceReport(0, "E12");
    return;
  }
  // Given back from text already flushed or dropped, it is read again without going to the
  // buffer a second time.
  --pos_;
  if (mark_ > FifoSize()) mark_ = FifoSize();
}

void SourceAccess::GetPosition(int& line, const char*& lineText) const {
  line = lineNumber_;
  positionLine_.assign(text_, lineStart_, lineEnd_ - lineStart_);
  lineText = positionLine_.c_str();
}

// ---- the pass-through buffer -----------------------------------------------------------------

void SourceAccess::Flush(bool all) {
  size_t end = all ? FifoSize() : mark_;
  if (output_ && end > readPos_) output_->write(FifoData() + readPos_, static_cast<std::streamsize>(end - readPos_));
  Discard(all);
}

void SourceAccess::Discard(bool all) {
  if (all) {
    fifoBase_ = pos_;
    readPos_ = 0;
    mark_ = 0;
    return;
  }
  if (mark_ > readPos_) readPos_ = mark_;
  CompactFifo();
}

void SourceAccess::CompactFifo() {
  if (readPos_ < kCompactThreshold || readPos_ < FifoSize() / 2) return;
  fifoBase_ += readPos_;
  mark_ = mark_ > readPos_ ? mark_ - readPos_ : 0;
  readPos_ = 0;
}

std::string SourceAccess::TakePendingText(bool all) {
  size_t end = all ? FifoSize() : mark_;
  std::string text;
  if (end > readPos_) text.assign(FifoData() + readPos_, end - readPos_);
  Discard(all);
  return text;
}

std::ostream* SourceAccess::SetOutput(std::ostream* output) {
  std::ostream* previous = output_;
  output_ = output;
  return previous;
}

void SourceAccess::SetPreprocessorMode(bool enabled, int depth) {
  preprocessor_ = enabled ? 1 : 0;
  conditionalDepth_ = depth;
}

// ---- tokens ----------------------------------------------------------------------------------

void SourceAccess::PushBack(std::unique_ptr<Token> token) {
  if (pushedBack_) {
    SourceReport(0, "1token");
    return;
  }
  pushedBack_ = std::move(token);
}

namespace {
// The words grouped by their first character, each group in table order with the spellings'
// lengths, so that a token start is compared only with the few words that can match there.
// Keywords are also kept by first letter and length: a run of letters and digits is a keyword
// only when it is spelled as one and no keyword earlier in the table is a prefix of it (the
// table's first match wins, and "double" starts with "do"), so one look at the run's length
// settles it.
struct WordBuckets {
  struct Entry {
    int index;
    std::size_t length;
    const char* spelling;
  };
  static constexpr std::size_t kLongestKeyword = 16;
  std::vector<Entry> byFirst[256];
  std::vector<Entry> keywords[26][kLongestKeyword + 1];
  std::size_t lengths[kWordCount];
  WordBuckets() {
    for (int i = 0; i < kWordCount; ++i) {
      const char* word = WordSpelling(i);
      Entry entry{i, std::strlen(word), word};
      lengths[i] = entry.length;
      byFirst[static_cast<unsigned char>(word[0])].push_back(entry);
      if (word[0] < 'a' || word[0] > 'z' || entry.length > kLongestKeyword) continue;
      bool shadowed = false;
      for (int j = 0; j < i && !shadowed; ++j) {
        const char* earlier = WordSpelling(j);
        std::size_t n = std::strlen(earlier);
        shadowed = n < entry.length && std::memcmp(earlier, word, n) == 0;
      }
      if (!shadowed) keywords[word[0] - 'a'][entry.length].push_back(entry);
    }
  }
};

// Built before main (the word table is constant data): no guard to test at every token.
const WordBuckets gBuckets;

const WordBuckets& Buckets() { return gBuckets; }

// The words are short: compared in line rather than through a library call.
bool StartsWith(const char* at, const char* word, std::size_t length) {
  for (std::size_t i = 0; i < length; ++i)
    if (at[i] != word[i]) return false;
  return true;
}
}  // namespace

int SourceAccess::MatchWord() const {
  size_t rest = lineEnd_ - pos_;
  if (rest == 0) return -1;
  const char* at = text_.data() + pos_;
  const unsigned char first = static_cast<unsigned char>(at[0]);
  if (first >= 'a' && first <= 'z') {
    size_t length = 1;
    while (length < rest && IsIdentChar(static_cast<unsigned char>(at[length]))) ++length;
    if (length > WordBuckets::kLongestKeyword) return -1;
    for (const WordBuckets::Entry& e : Buckets().keywords[first - 'a'][length])
      if (std::memcmp(at, e.spelling, length) == 0) return e.index;
    return -1;
  }
  // The first word of the table that the text starts with wins, as a search of the whole
  // table in order would find it: only words with the same first character can.
  for (const WordBuckets::Entry& e : Buckets().byFirst[first]) {
    if (e.length <= rest && StartsWith(at, e.spelling, e.length)) {
      if (e.index >= kFirstKeywordWord && e.length < rest && IsIdentChar(static_cast<unsigned char>(at[e.length])))
        return -1;  // the first prefix wins: "double" is "do" and more, hence an identifier
      return e.index;
    }
  }
  return -1;
}

void SourceAccess::SkipRestOfLine(bool continuedByBackslash) {
  int previous = 0;
  for (int c = NextChar(); c >= 0; c = NextChar()) {
    if (c == '\n' && !(continuedByBackslash && previous == '\\')) return;
    previous = c;
  }
}

std::unique_ptr<Token> SourceAccess::NextToken() {
  for (;;) {
    commentState_ = 0;
    if (pushedBack_) return std::move(pushedBack_);
    mark_ = FifoSize();

    if (preprocessor_ && conditionalDepth_ > 0 && !conditionalSkipRunning_) {
      // A skipped conditional block passes to the output unchanged and yields no tokens.
      conditionalSkipRunning_ = true;
      while (conditionalDepth_ > 0) {
        if (!NextToken()) break;
        Flush(true);
      }
      conditionalSkipRunning_ = false;
    }

    int c = 0;
    for (;;) {
      SkipQuietChars();
      c = NextChar();
      if (c < 0) return nullptr;
      if (commentState_ == 0) {
        if (c == '/') {
          int d = NextChar();
          if (d == '/') {
            commentState_ = 1;
            continue;
          }
          if (d == '*') {
            commentState_ = 2;
            continue;
          }
          if (d >= 0) UngetChar();
          break;
        }
        if (IsBlank(c)) continue;
        break;
      }
      if (c == '\\') {
        // An escape in a comment may end it: read it as the character it spells.
        std::size_t length = 1;
        int spelled = JavaCharAt(text_, pos_ - 1, &length);
        if (length > 1 && pos_ - 1 + length <= lineEnd_) {
          pos_ += length - 1;
          c = spelled;
        }
      }
      if (commentState_ == 1) {
        if (c == '\r' || c == '\n') {
          commentState_ = 0;
          continue;
        }
        if (ignoreMarkers_ || c != '-') continue;
        int d = NextChar();
        if (d != '[') {
          if (d >= 0) UngetChar();
          continue;
        }
        std::string name;
        int e = NextChar();
        while (e >= 0 && (IsAsciiLetter(e) || IsDigit(e) || e == '_')) {
          name.push_back(static_cast<char>(e));
          e = NextChar();
        }
        if (e == ']') {
          int f = NextChar();
          if (f == '-') return std::make_unique<LiteralString>(name, true);
          if (f >= 0) UngetChar();  // a line end after it ends the comment as usual
        } else if (e >= 0) {
          UngetChar();
        }
        continue;
      }
      // block comment
      if (c == '*' && pos_ < lineEnd_) {
        std::size_t length = 1;
        if (JavaCharAt(text_, pos_, &length) == '/' && pos_ + length <= lineEnd_) {
          pos_ += length;
          commentState_ = 0;
          continue;
        }
      }
    }

    --pos_;  // the token's first character, read again below (nothing was flushed since)
    tokenStart_ = FifoSize();
    if (IsIdentStart(c)) return ReadWordOrIdentifier();
    int word = MatchWord();
    if (word < 0) {
      c = NextChar();
      if (IsDigit(c)) {
        if (c != '0') {
          UngetChar();
          return ReadNumber(10, 0);
        }
        int d = NextChar();
        if (d == 'x' || d == 'X') return ReadNumber(16, 0);
        if (d == 'b' || d == 'B') return ReadNumber(2, 0);
        if (d >= 0) UngetChar();
        return ReadNumber(8, 0);
      }
      if (IsIdentStart(c)) {
        UngetChar();
        return ReadIdentifier();
      }
      if (c == '"') {
        if (pos_ + 1 < lineEnd_ && text_[pos_] == '"' && text_[pos_ + 1] == '"') return ReadTextBlock();
        return ReadStringLiteral();
      }
      if (c == '\'') return ReadCharLiteral();
      return std::make_unique<LiteralString>("Unknown", false);
    }

    pos_ += Buckets().lengths[word];  // the word lies within the line
    if (!preprocessor_) {
      if (word == kWordHashInclude) {
        int seen = 0;
        for (int d = NextChar(); d >= 0; d = NextChar())
          if ((d == '"' || d == '<' || d == '>') && ++seen == 2) break;
      }
      return std::make_unique<Reserved>(word);
    }
    if (word >= kFirstOperatorWord) return std::make_unique<Reserved>(word);
    switch (word) {
      case kWordHashInclude:
      case kWordHashLine:
      case kWordHashUndef:
      case kWordHashPragma:
        SkipRestOfLine(false);
        return std::make_unique<Reserved>(word);
      case kWordHashDefine:
        SkipRestOfLine(true);
        return std::make_unique<Reserved>(word);
      case kWordHashIfdef:
      case kWordHashIfndef:
      case kWordHashIf:
        ++conditionalDepth_;
        SkipRestOfLine(false);
        if (conditionalDepth_ == 0) Discard(true);
        continue;
      default:  // #endif
        --conditionalDepth_;
        SkipRestOfLine(false);
        if (conditionalDepth_ == -1) {
          Discard(true);
          continue;
        }
        return std::make_unique<Reserved>(word);
    }
  }
}

void SourceAccess::SkipQuietChars() {
  const char* at = text_.data() + pos_;
  const char* end = text_.data() + lineEnd_;
  if (commentState_ == 0) {
    while (at < end && (kClasses.of[static_cast<unsigned char>(*at)] & kBlankClass) != 0) ++at;
  } else if (commentState_ == 1) {
    while (at < end && *at != '\n' && *at != '\r' && *at != '\\' && (ignoreMarkers_ || *at != '-')) ++at;
  } else {
    while (at < end && *at != '*' && *at != '\\') ++at;
  }
  pos_ = static_cast<size_t>(at - text_.data());
}

// A run of letters and digits: a keyword when spelled as one (see MatchWord), else an identifier.
std::unique_ptr<Token> SourceAccess::ReadWordOrIdentifier() {
  const char* at = text_.data() + pos_;
  const unsigned char first = static_cast<unsigned char>(at[0]);
  size_t rest = lineEnd_ - pos_;
  size_t length = 1;
  while (length < rest && (kClasses.of[static_cast<unsigned char>(at[length])] & kIdentCharClass) != 0) ++length;
  if (first >= 'a' && first <= 'z' && length <= WordBuckets::kLongestKeyword) {
    for (const WordBuckets::Entry& e : Buckets().keywords[first - 'a'][length])
      if (StartsWith(at, e.spelling, length)) {
        pos_ += length;
        return std::make_unique<Reserved>(e.index);
      }
  }
  if (length == rest) return ReadIdentifier();  // it may go on past the line (the last one)
  pos_ += length;
  return std::make_unique<Identifier>(std::string(at, length));
}

std::unique_ptr<Token> SourceAccess::ReadIdentifier() {
  // The run within the current line is taken at once; only one that reaches the line's end
  // (the last line, without a line end) goes on character by character.
  size_t end = pos_;
  while (end < lineEnd_ && IsIdentChar(static_cast<unsigned char>(text_[end]))) ++end;
  std::string text(text_, pos_, end - pos_);
  pos_ = end;
  if (end < lineEnd_) return std::make_unique<Identifier>(std::move(text));
  int c = NextChar();
  while (c >= 0 && IsIdentChar(c)) {
    text.push_back(static_cast<char>(c));
    c = NextChar();
  }
  if (c >= 0) UngetChar();
  return std::make_unique<Identifier>(std::move(text));
}

std::unique_ptr<Token> SourceAccess::ReadNumber(int base, int limit) {
  std::string text = base == 8 ? "0" : "";
  // "0x" and "0b" were read before the call: they start the text as written.
  if (base == 16 || base == 2) text = FifoSize() >= 2 ? text_.substr(pos_ - 2, 2) : (base == 16 ? "0x" : "0b");
  uint32_t value = 0;
  bool real = false;
  bool suffixed = false;
  bool exponent = false;  // after e or, in a hexadecimal real, p: the digits are decimal
  int previous = 0;
  for (int count = 0; limit == 0 || count < limit; ++count) {
    int c = NextChar();
    if (c < 0) break;
    int digit = -1;
    if (c == '_') {
      // A digit separator (Java 7): part of the literal, no value.
    } else if (IsDigit(c)) {
      digit = c - '0';
    } else if (!IsLetter(c) && c != '.' && c != '+' && c != '-') {
      // What ends most numbers (",", ")", ";", a blank) is none of the characters below.
      UngetChar();
      break;
    } else if (base == 16 && !exponent && (c == 'p' || c == 'P')) {
      real = true;
      exponent = true;
    } else if (base == 16 && !exponent && IsOneOf(c, "abcdefABCDEF")) {
      digit = (c >= 'a' ? c - 'a' : c - 'A') + 10;
    } else if (c == '.' || (base != 16 && IsOneOf(c, "eE")) || ((base != 16 || exponent) && IsOneOf(c, "fFdD"))) {
      real = true;
      if (c == 'e' || c == 'E') exponent = true;
    } else if (IsOneOf(c, "uUlL")) {
      suffixed = true;
    } else if ((c == '+' || c == '-') && IsOneOf(previous, "eEpP") && exponent) {
      // The sign of an exponent belongs to the number.
    } else {
      UngetChar();
      break;
    }
    text.push_back(static_cast<char>(c));
    previous = c;
    if (digit >= 0 && !real && !suffixed) {
      if (digit >= base) break;
      value = value * static_cast<uint32_t>(base) + static_cast<uint32_t>(digit);
    }
  }
  if (real) {
    double realValue = RealValue(text);
    return std::make_unique<LiteralReal>(realValue, std::move(text));
  }
  return std::make_unique<LiteralInteger>(static_cast<int32_t>(value), std::move(text), false);
}

std::unique_ptr<Token> SourceAccess::ReadTextBlock() {
  // The opening quote was read; the next two follow. The token's text holds the block with two
  // of its three quotes on each side, so that its source form (between quotes) is the block as
  // written, line ends included.
  NextChar();
  NextChar();
  std::string text = "\"\"";
  for (;;) {
    int c = NextChar();
    if (c < 0) {
      SourceReport(0, "non terminated string");
      return nullptr;
    }
    if (c == '\\') {
      text.push_back('\\');
      c = NextChar();
      if (c < 0) continue;
      text.push_back(static_cast<char>(c));
      continue;
    }
    if (c == '"' && pos_ + 2 <= lineEnd_ && text_.compare(pos_, 2, "\"\"") == 0) {
      NextChar();
      NextChar();
      text += "\"\"";
      return std::make_unique<LiteralString>(std::move(text), false);
    }
    text.push_back(static_cast<char>(c));
  }
}

std::unique_ptr<Token> SourceAccess::ReadStringLiteral() {
  std::string text;
  for (;;) {
    int c = NextChar();
    if (c < 0) {
      SourceReport(0, "non terminated string");
      return nullptr;
    }
    if (c == '\\') {
      text.push_back('\\');
      c = NextChar();
      if (c < 0) continue;
      text.push_back(static_cast<char>(c));
      continue;
    }
    if (c == '\r' || c == '\n') {
      text += "\r\n";
      continue;
    }
    if (c != '"') {
      text.push_back(static_cast<char>(c));
      continue;
    }
    // Closing quote: a backslash after it (blanks between allowed) continues the literal.
    do c = NextChar();
    while (c >= 0 && IsBlank(c));
    if (c != '\\') {
      if (c >= 0) UngetChar();
      return std::make_unique<LiteralString>(std::move(text), false);
    }
    text += "\"\\";
    for (c = NextChar(); c >= 0 && c != '"'; c = NextChar()) text.push_back(static_cast<char>(c));
    if (c < 0) continue;
    text.push_back('"');
  }
}

std::unique_ptr<Token> SourceAccess::ReadCharLiteral() {
  std::string text;
  int32_t value = 0;
  for (;;) {
    int c = NextChar();
    if (c < 0) return nullptr;
    if (c == '\'') break;
    if (text.size() >= 7) break;  // an eighth character is consumed and dropped
    text.push_back(static_cast<char>(c));
    if (c != '\\') {
      value = c;
      continue;
    }
    if (text.size() >= 7) continue;
    int letter = NextChar();
    if (letter < 0) return nullptr;
    text.push_back(static_cast<char>(letter));
    value = CharEscapeValue(letter);
    if (value < 0) {
      SourceReport(5, std::string("Unknown character constant data ('\\") + static_cast<char>(letter) + "')");
      value = letter;
    }
  }
  return std::make_unique<LiteralInteger>(value, std::move(text), true);
}

// ---- searching and copying -------------------------------------------------------------------

int SourceAccess::SkipToTokens(TokenArray& pattern) {
  if (!pattern.Get(0)) return 0;
  std::vector<std::unique_ptr<Token>> kept;
  int position = 0;
  for (;;) {
    std::unique_ptr<Token> token = NextToken();
    if (!token) {
      Flush(true);
      return 1;
    }
    if (pattern.Get(position)->Matches(token.get())) {
      kept.push_back(std::move(token));
      if (!pattern.Get(++position)) return 0;
      continue;
    }
    kept.clear();
    Flush(true);
    position = 0;
  }
}

int SourceAccess::SkipToMarker(const char* name) {
  if (!name) {
    CopyRest();
    return 0;
  }
  TokenArray pattern;
  pattern.Add(std::make_unique<LiteralString>(name, true));
  return SkipToTokens(pattern);
}

void SourceAccess::SkipToNextMarker() {
  for (;;) {
    std::unique_ptr<Token> token = NextToken();
    if (!token) {
      Flush(true);
      return;
    }
    auto* text = dynamic_cast<LiteralString*>(token.get());
    if (text && text->IsMarker()) {
      PushBack(std::move(token));
      return;
    }
    Flush(true);
  }
}

void SourceAccess::CopyRest() {
  // The pass-through buffer holds all that is read since the last flush: the rest, read to the
  // end of input (the blanks and comments after the last token are the developer's text too),
  // goes to the output in one write, not one a character.
  while (NextChar() >= 0) {
  }
  Flush(true);
}

void SourceAccess::WriteToken(std::ostream& out, const Token* token) {
  if (!token) return;
  if (noBlank_) {
    noBlank_ = 0;
  } else {
    auto* word = dynamic_cast<const Reserved*>(token);
    int index = word ? word->GetIndex() : -1;
    if (index == kWordLeftParen || index == kWordLeftBracket) {
      noBlank_ = 1;
    } else if (index != kWordComma && index != kWordRightParen && index != kWordRightBracket) {
      out << ' ';
    }
  }
  token->Dump(out);
}

// Byte streams under the object streams: sinks (file, growable memory block) and sources
// (file, memory), each fixed at construction to the binary or the labelled text form.
#pragma once

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

class OutputStream {
public:
  explicit OutputStream(bool text) : text_(text) {}
  virtual ~OutputStream() = default;
  OutputStream(const OutputStream&) = delete;
  OutputStream& operator=(const OutputStream&) = delete;

  virtual int32_t GetChecksum() const { return SettledChecksum(); }
  virtual bool IsOpen() const = 0;
  virtual int GetIndent() const { return indent_; }
  virtual void IndentIn() { ++indent_; }
  virtual void IndentOut() { --indent_; }
  virtual bool IsText() const { return text_; }
  bool IsTextForm() const { return text_; }
  virtual void WriteComment(const char* text);
  virtual void NewLine();
  virtual void WriteBrace(bool open);
  virtual void WriteIndent();
  // Appends n bytes and adds them to the checksum; returns n.
  virtual unsigned WriteRaw(const void* p, unsigned n) = 0;
  virtual void WriteWString(const char16_t* w);
  virtual void WriteString(const char* s);
  virtual void WriteBytes(const void* p, unsigned n);
  virtual void WriteChar(char c);
  virtual void WriteShort(int16_t v);
  virtual void WriteLong(int32_t v);
  virtual void WriteUChar(uint8_t v);
  virtual void WriteUShort(uint16_t v);
  virtual void WriteULong(uint32_t v);
  virtual void WriteInt64(int64_t v);

  // Length-aware forms of the string writers.
  void WriteString(const std::string& s) { WriteStringN(s.data(), s.size()); }
  void WriteWString(const std::u16string& w) { WriteWStringN(w.data(), w.size()); }

  // Non-virtual fast forms of the binary number writers, used by the object streams: when the
  // sink exposes a window of memory with room, the bytes go straight in; otherwise they take
  // the virtual path. Both give the same bytes and the same checksum.
  void PutUChar(uint8_t v) {
    if (end_ - cur_ >= 1) {
      cur_[0] = v;
      cur_ += 1;
    } else {
      WriteUChar(v);
    }
  }
  void PutUShort(uint16_t v) {
    if (end_ - cur_ >= 2) {
      cur_[0] = static_cast<uint8_t>(v >> 8);
      cur_[1] = static_cast<uint8_t>(v);
      cur_ += 2;
    } else {
      WriteUShort(v);
    }
  }
  void PutULong(uint32_t v) {
    if (end_ - cur_ >= 4) {
      cur_[0] = static_cast<uint8_t>(v >> 24);
      cur_[1] = static_cast<uint8_t>(v >> 16);
      cur_[2] = static_cast<uint8_t>(v >> 8);
      cur_[3] = static_cast<uint8_t>(v);
      cur_ += 4;
    } else {
      WriteULong(v);
    }
  }
  void PutInt64(int64_t v) {
    PutULong(static_cast<uint32_t>(static_cast<uint64_t>(v) >> 32));
    PutULong(static_cast<uint32_t>(v));
  }
  // A short binary string (the common case) goes straight into the window.
  void PutString(const std::string& s) {
    const std::size_t n = s.size();
    if (n <= kSmall && end_ - cur_ > static_cast<std::ptrdiff_t>(kSmall)) {
      cur_[0] = static_cast<uint8_t>(n);
      CopySmall(cur_ + 1, s.data(), n);
      cur_ += n + 1;
    } else if (n < 128 && end_ - cur_ > static_cast<std::ptrdiff_t>(n)) {
      cur_[0] = static_cast<uint8_t>(n);
      if (n > 0) std::memcpy(cur_ + 1, s.data(), n);
      cur_ += n + 1;
    } else {
      WriteString(s);
    }
  }

  // The sum of the bytes taken as signed 8-bit values, as the checksum counts them.
  static int32_t ChecksumOf(const void* p, std::size_t n);
  // The same for a few bytes (most strings of a model), without a call.
  static constexpr std::size_t kSmall = 16;
  static int32_t ChecksumSmall(const void* p, std::size_t n) {
    const auto* b = static_cast<const uint8_t*>(p);
    if constexpr (std::endian::native == std::endian::little) {
      // Two overlapping words cover the bytes; the second loses the bytes the first counted
      // (its low ones), and the zeros shifted in count as nothing.
      if (n >= 8) {
        uint64_t first, last;
        std::memcpy(&first, b, 8);
        std::memcpy(&last, b + n - 8, 8);
        const unsigned shift = 8 * static_cast<unsigned>(16 - n);
        last = shift < 64 ? last >> shift : 0;
        return SignedByteSum64(first) + SignedByteSum64(last);
      }
      if (n >= 4) {
        uint32_t first, last;
        std::memcpy(&first, b, 4);
        std::memcpy(&last, b + n - 4, 4);
        last = static_cast<uint32_t>(static_cast<uint64_t>(last) >> (8 * (8 - n)));
        return SignedByteSum32(first) + SignedByteSum32(last);
      }
      int32_t sum = 0;
      for (std::size_t i = 0; i < n; ++i) sum += static_cast<int8_t>(b[i]);
      return sum;
    } else {
      return ChecksumOf(p, n);
    }
  }
  static int32_t Checksum(const void* p, std::size_t n) { return n <= kSmall ? ChecksumSmall(p, n) : ChecksumOf(p, n); }
  // Copies n <= kSmall bytes without a call: overlapping moves cover every length.
  static void CopySmall(uint8_t* to, const char* from, std::size_t n) {
    if (n >= 8) {
      uint64_t first, last;
      std::memcpy(&first, from, 8);
      std::memcpy(&last, from + n - 8, 8);
      std::memcpy(to, &first, 8);
      std::memcpy(to + n - 8, &last, 8);
    } else if (n >= 4) {
      uint32_t first, last;
      std::memcpy(&first, from, 4);
      std::memcpy(&last, from + n - 4, 4);
      std::memcpy(to, &first, 4);
      std::memcpy(to + n - 4, &last, 4);
    } else if (n > 0) {
      to[0] = static_cast<uint8_t>(from[0]);
      to[n / 2] = static_cast<uint8_t>(from[n / 2]);
      to[n - 1] = static_cast<uint8_t>(from[n - 1]);
    }
  }
  static int32_t SignedByteSum64(uint64_t v) {
    uint64_t x = v ^ 0x8080808080808080ull;
    x = (x & 0x00FF00FF00FF00FFull) + ((x >> 8) & 0x00FF00FF00FF00FFull);
    return static_cast<int32_t>((x * 0x0001000100010001ull) >> 48) - 8 * 128;
  }
  static int32_t SignedByteSum32(uint32_t v) {
    // Sum of the four bytes biased by 0x80 (each 0..255), then the bias taken off again.
    uint32_t x = v ^ 0x80808080u;
    x = (x & 0x00FF00FFu) + ((x >> 8) & 0x00FF00FFu);
    return static_cast<int32_t>((x + (x >> 16)) & 0xFFFFu) - 4 * 128;
  }

protected:
  void AddToChecksum(const void* p, unsigned n) { AddSum(Checksum(p, n)); }
  // The checksum wraps around like the 32-bit sum it is.
  void AddSum(int32_t d) const {
    checksum_ = static_cast<int32_t>(static_cast<uint32_t>(checksum_) + static_cast<uint32_t>(d));
  }
  // Raw bytes through the sink's memory window when it has room, else through WriteRaw.
  void Raw(const void* p, unsigned n) {
    if (rawEnd_ - cur_ >= static_cast<std::ptrdiff_t>(n)) {
      if (n > 0) std::memcpy(cur_, p, n);
      cur_ += n;
    } else {
      WriteRaw(p, n);
    }
  }
  // The checksum with the bytes put into the memory window so far: those are counted only when
  // it is asked for, or before the window moves (SettleChecksum), so that the writers carry no
  // checksum arithmetic. Bytes that pass through a sink without a window are counted as written.
  int32_t SettledChecksum() const {
    if (cur_ > summedTo_) {
      AddSum(ChecksumOf(summedTo_, static_cast<std::size_t>(cur_ - summedTo_)));
      summedTo_ = cur_;
    }
    return checksum_;
  }
  void SettleChecksum() { SettledChecksum(); }
  // The memory window a sink offers: raw bytes go to cur_, up to rawEnd_; the fast binary
  // writers stop at end_. A sink without one (a file) leaves all null; the text form keeps
  // end_ at or below cur_.
  uint8_t* cur_ = nullptr;
  uint8_t* end_ = nullptr;
  uint8_t* rawEnd_ = nullptr;
  // The window's bytes from here to cur_ are not in the checksum yet.
  mutable uint8_t* summedTo_ = nullptr;

private:
  void WriteLengthPrefix(std::size_t n);
  void WriteStringN(const char* s, std::size_t n);
  void WriteWStringN(const char16_t* w, std::size_t n);
  void WriteHex(uint32_t v, int digits);

  mutable int32_t checksum_ = 0;
  bool text_;
  int indent_ = 0;
  bool atLineStart_ = false;
};

class FileOutputStream : public OutputStream {
public:
  FileOutputStream(const std::string& path, bool append, bool text);
  ~FileOutputStream() override;

  bool IsOpen() const override { return file_ != nullptr; }
  unsigned WriteRaw(const void* p, unsigned n) override;
  void SetPos(int32_t p);
  int32_t GetPos() const;
  // True when every write and the final flush succeeded so far.
  bool Good() const { return good_; }

private:
  std::FILE* file_ = nullptr;
  bool good_ = true;
};

class BufferOutputStream : public OutputStream {
public:
  static constexpr unsigned kInitialCapacity = 500;
  static constexpr unsigned kLeastGrowth = 500;

  explicit BufferOutputStream(bool text);
  ~BufferOutputStream() override;

  bool IsOpen() const override { return true; }
  unsigned WriteRaw(const void* p, unsigned n) override;
  void SetPos(int32_t p);
  int32_t GetPos() const { return static_cast<int32_t>(Position()); }
  void Grow(unsigned n);
  // Appends one 0 byte (counted in the length) and returns the block as one NUL-terminated text.
  const char* Terminate();

  unsigned GetCapacity() const { return capacity_; }
  unsigned GetLength() const { return std::max(length_, Position()); }
  const uint8_t* Data() const { return block_; }
  // The bytes written so far (Terminate's 0 byte counts once it is written).
  std::string Contents() const;

private:
  // The write position is the base's window cursor; the window ends at the capacity. Whatever
  // moves the position or the block settles the checksum first and restarts it at the cursor.
  unsigned Position() const { return static_cast<unsigned>(cur_ - block_); }
  void MoveWindow(unsigned position) {
    SettleChecksum();
    SetWindow(position);
    summedTo_ = cur_;
  }
  void SetWindow(unsigned position) {
    cur_ = block_ + position;
    rawEnd_ = block_ + capacity_;
    end_ = IsTextForm() ? block_ : rawEnd_;
  }

  // Storage is malloc'd and grown with realloc, which large blocks move by remapping pages
  // rather than copying them; capacity_ is the logical size, the storage doubles underneath.
  uint8_t* block_ = nullptr;
  std::size_t storage_ = 0;
  unsigned capacity_ = kInitialCapacity;
  // The length as of the last move of the position backwards; the length is the larger of
  // this and the position.
  unsigned length_ = 0;
};

// Token types of the text form.
enum TokenType : int {
  kTokenNone = 0,
  kTokenComment = 1,
  kTokenString = 2,
  kTokenWString = 3,
  kTokenOpenBracket = 4,
  kTokenCloseBracket = 5,
  kTokenOpenBrace = 6,
  kTokenCloseBrace = 7,
  kTokenWord = 8,
};

// A source of bytes. Sources hold their bytes in memory, so that a length read from damaged
// data can be checked against what is left before anything is allocated for it.
class InputStream {
public:
  InputStream(std::string bytes, bool text);
  virtual ~InputStream() = default;
  InputStream(const InputStream&) = delete;
  InputStream& operator=(const InputStream&) = delete;

  // The sum of the bytes read so far, counted when asked for: the readers only move the
  // position, so the hot paths carry no checksum arithmetic.
  virtual int32_t GetChecksum() const {
    if (summedTo_ < pos_) {
      checksum_ =
          static_cast<int32_t>(static_cast<uint32_t>(checksum_) + static_cast<uint32_t>(OutputStream::ChecksumOf(
                                                                      bytes_.data() + summedTo_, pos_ - summedTo_)));
      summedTo_ = pos_;
    }
    return checksum_;
  }
  virtual int NextToken();
  virtual void PushBackToken() { pushedBack_ = true; }
  virtual char16_t ReadRawWChar();
  // Reads n bytes; a short read sets the sticky failure. Returns the bytes read.
  virtual unsigned ReadRaw(void* p, unsigned n);
  // True until the end of the source has been met by a read.
  virtual bool IsOk() const { return !atEnd_; }
  virtual bool IsText() const { return text_; }
  virtual std::string ReadString();
  virtual std::u16string ReadWString();
  virtual std::vector<uint8_t> ReadBytes();
  virtual char ReadChar();
  virtual int16_t ReadShort();
  virtual int32_t ReadLong();
  virtual int64_t ReadInt64();
  virtual uint8_t ReadUChar();
  virtual uint16_t ReadUShort();
  virtual uint32_t ReadULong();
  virtual int ScanToken();
  virtual int ReadRawChar();

  // The text of the current token (a wide-string token keeps its text in TokenWText).
  const std::string& TokenText() const { return token_; }
  const std::u16string& TokenWText() const { return wtoken_; }
  int TokenType() const { return tokenType_; }

  // Sticky failure: a read past the end, a malformed number or token, or a length that the
  // input cannot hold. The object reader turns it into a ZepsException.
  bool Failed() const { return !failure_.empty(); }
  const std::string& FailureText() const { return failure_; }
  void Fail(const std::string& why);
  std::size_t Remaining() const { return bytes_.size() - pos_; }

  // Non-virtual fast forms of the binary number readers, used by the object streams: while
  // the bytes are there they are taken straight from memory; anything else (the text form,
  // the end of the data, a failure) takes the virtual path with its checks.
  uint8_t GetUChar() {
    if (pos_ < fastEnd_) {
      auto v = static_cast<uint8_t>(bytes_[pos_]);
      pos_ += 1;
      return v;
    }
    return ReadUChar();
  }
  uint16_t GetUShort() {
    if (pos_ + 2 <= fastEnd_) {
      uint16_t v = BigEndian16(bytes_.data() + pos_);
      pos_ += 2;
      return v;
    }
    return ReadUShort();
  }
  uint32_t GetULong() {
    if (pos_ + 4 <= fastEnd_) {
      uint32_t v = BigEndian32(bytes_.data() + pos_);
      pos_ += 4;
      return v;
    }
    return ReadULong();
  }
  int64_t GetInt64() {
    uint64_t high = GetULong();
    return static_cast<int64_t>((high << 32) | GetULong());
  }
  // A short binary string (the common case) straight from memory into target.
  void GetString(std::string& target) {
    if (pos_ < fastEnd_) {
      auto n = static_cast<uint8_t>(bytes_[pos_]);
      if (n < 128 && fastEnd_ - pos_ - 1 >= n) {
        const char* from = bytes_.data() + pos_ + 1;
        // clear and append: the library's cheapest way in (assign goes through a general replace).
        target.clear();
        target.append(from, n);
        pos_ += 1 + static_cast<std::size_t>(n);
        return;
      }
    }
    target = ReadString();
  }
  // Takes the head of a new-object record with a short class id (the tag, the id and, with
  // uoids, the uoid) in one step when all of it is there in the binary form; false, with
  // nothing consumed, for anything else.
  bool TakeShortRecordHead(bool uoids, int32_t& classId, int32_t& uoid) {
    const std::size_t need = uoids ? 7 : 3;
    if (pos_ + need > fastEnd_) return false;
    const char* b = bytes_.data() + pos_;
    if ((static_cast<uint8_t>(b[0]) & 0x8F) != 1) return false;
    classId = static_cast<int16_t>(BigEndian16(b + 1));
    if (uoids) uoid = static_cast<int32_t>(BigEndian32(b + 3));
    pos_ += need;
    return true;
  }
  // True when a null object record (a 0 byte) comes next in the binary form; SkipNullRecord
  // takes it.
  bool NullRecordNext() const { return pos_ < fastEnd_ && bytes_[pos_] == 0; }
  void SkipNullRecord() { ++pos_; }

protected:
  // The numbers of the binary form are stored most significant byte first.
  static uint16_t BigEndian16(const char* p) {
    uint16_t v;
    std::memcpy(&v, p, 2);
    if constexpr (std::endian::native == std::endian::little) v = __builtin_bswap16(v);
    return v;
  }
  static uint32_t BigEndian32(const char* p) {
    uint32_t v;
    std::memcpy(&v, p, 4);
    if constexpr (std::endian::native == std::endian::little) v = __builtin_bswap32(v);
    return v;
  }
  void MarkUnopened() { atEnd_ = true; }
  void SetBytes(std::string bytes) {
    bytes_ = std::move(bytes);
    pos_ = 0;
    summedTo_ = 0;
    checksum_ = 0;
    fastEnd_ = text_ ? 0 : bytes_.size();
  }

private:
  uint32_t ReadHexWord(int bits);
  uint32_t ReadBinaryLength();
  int ScanTokenInPlace();

  std::string bytes_;
  std::size_t pos_ = 0;
  // Where the fast binary readers stop: the end of the bytes, or 0 in the text form and after a
  // failure.
  std::size_t fastEnd_ = 0;
  bool atEnd_ = false;
  // The checksum of the bytes before summedTo_ (every byte consumed counts, as a signed value).
  mutable int32_t checksum_ = 0;
  mutable std::size_t summedTo_ = 0;
  bool text_;
  std::string token_;
  std::u16string wtoken_;
  int tokenType_ = kTokenWord;
  bool pushedBack_ = false;
  std::string failure_;
};

// Reads a whole file; IsOk is false from the start when it could not be opened.
class FileInputStream : public InputStream {
public:
  FileInputStream(const std::string& path, bool text);
  bool Opened() const { return opened_; }

private:
  bool opened_ = false;
};

// Reads bytes given in memory: the entry point for tests and fuzzers.
class MemoryInputStream : public InputStream {
public:
  MemoryInputStream(std::string bytes, bool text) : InputStream(std::move(bytes), text) {}
};

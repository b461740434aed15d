// Byte streams under the object streams: sinks (file, growable memory block) and sources
// (file, memory), each fixed at construction to the binary or the labelled text form.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

class OutputStream {
public:
  explicit OutputStream(bool text) : text_(text) {}
  virtual ~OutputStream() = default;
  OutputStream(const OutputStream&) = delete;
  OutputStream& operator=(const OutputStream&) = delete;

  virtual int32_t GetChecksum() const { return checksum_; }
  virtual bool IsOpen() const = 0;
  virtual int GetIndent() const { return indent_; }
  virtual void IndentIn() { ++indent_; }
  virtual void IndentOut() { --indent_; }
  virtual bool IsText() const { return text_; }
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

protected:
  void AddToChecksum(const void* p, unsigned n);

private:
  void WriteLengthPrefix(std::size_t n);
  void WriteStringN(const char* s, std::size_t n);
  void WriteWStringN(const char16_t* w, std::size_t n);
  void WriteHex(uint32_t v, int digits);

  int32_t checksum_ = 0;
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
  int32_t GetPos() const { return static_cast<int32_t>(position_); }
  void Grow(unsigned n);
  // Appends one 0 byte (counted in the length) and returns the block as one NUL-terminated text.
  const char* Terminate();

  unsigned GetCapacity() const { return capacity_; }
  unsigned GetLength() const { return length_; }
  const uint8_t* Data() const { return block_; }
  // The bytes written so far (Terminate's 0 byte counts once it is written).
  std::string Contents() const;

private:
  // Storage is malloc'd and grown with realloc, which large blocks move by remapping pages
  // rather than copying them; capacity_ is the logical size, the storage doubles underneath.
  uint8_t* block_ = nullptr;
  std::size_t storage_ = 0;
  unsigned capacity_ = kInitialCapacity;
  unsigned length_ = 0;
  unsigned position_ = 0;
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

  virtual int32_t GetChecksum() const { return checksum_; }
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

protected:
  void MarkUnopened() { atEnd_ = true; }
  void SetBytes(std::string bytes) {
    bytes_ = std::move(bytes);
    pos_ = 0;
  }

private:
  uint32_t ReadHexWord(int bits);
  uint32_t ReadBinaryLength();

  std::string bytes_;
  std::size_t pos_ = 0;
  bool atEnd_ = false;
  int32_t checksum_ = 0;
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

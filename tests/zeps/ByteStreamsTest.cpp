// The two encodings of the byte streams, checked byte for byte.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "zeps/ByteStreams.h"

namespace {

// The true flag makes a text-form stream; whatever the writer put into it is returned.
std::string TextOf(void (*write)(BufferOutputStream&)) {
  BufferOutputStream out(true);
  write(out);
  return out.Contents();
}

TEST(ByteStreams, TextNumbersAndLayout) {
  struct Case {
    const char* name;
    void (*write)(BufferOutputStream&);
    const char* expected;
  } cases[] = {
      {"short -2", [](BufferOutputStream& o) { o.WriteShort(-2); }, "fffe "},
      {"char and long",
       [](BufferOutputStream& o) {
         // In text form a char is two hex digits and a long is eight, each followed by a space.
         o.WriteChar(10);
         o.WriteLong(0x1234);
       },
       "0a 00001234 "},
      {"int64", [](BufferOutputStream& o) { o.WriteInt64(0x0000000100000002LL); }, "00000001 00000002 "},
      {"two newlines give one",
       [](BufferOutputStream& o) {
         // The second NewLine adds nothing because the stream already stands at a line start.
         o.WriteChar(1);
         o.NewLine();
         o.NewLine();
       },
       "01 \r\n"},
      {"string escapes", [](BufferOutputStream& o) { o.WriteString("a\"b\\c"); }, "\r\n\"a\\\"b\\\\c\"\r\n"},
      {"null string", [](BufferOutputStream& o) { o.WriteString(static_cast<const char*>(nullptr)); }, "\r\n\"\"\r\n"},
      {"wide AB", [](BufferOutputStream& o) { o.WriteWString(u"AB"); }, "\r\n^A_B_\"\r\n"},
      {"wide underscore", [](BufferOutputStream& o) { o.WriteWString(u"_"); }, "\r\n^\\__\"\r\n"},
      {"bytes", [](BufferOutputStream& o) { o.WriteBytes("AAAAAAAAAA", 10); },
       "\r\n[0000000a 00 41414141414141414141]\r\n"},
      {"comment and braces",
       [](BufferOutputStream& o) {
         // The comment is written between slashes, and everything inside braces is indented by a
         // tab.
         o.WriteComment("x");
         o.WriteBrace(true);
         o.WriteChar(1);
         o.WriteBrace(false);
       },
       "/x/ \r\n{\r\n\t01 \r\n}\r\n"},
  };
  // A fresh stream is not at a line start, so a string's leading NewLine ends that first line.
  for (const Case& c : cases) {
    EXPECT_EQ(TextOf(c.write), c.expected) << c.name;
  }
}

TEST(ByteStreams, BinaryLengthPrefixes) {
  // These lengths sit on both sides of 128. Below 128 one length byte precedes the text; from 128
  // on, 0xFF is followed by four big-endian length bytes, so 70000 chars take 70005 bytes.
  for (std::size_t n : {std::size_t{0}, std::size_t{127}, std::size_t{128}, std::size_t{70000}}) {
    BufferOutputStream out(false);
    std::string s(n, 'x');
    out.WriteString(s.c_str());
    std::string bytes = out.Contents();
    if (n < 128) {
      ASSERT_EQ(bytes.size(), n + 1);
      EXPECT_EQ(static_cast<uint8_t>(bytes[0]), n);
    } else {
      ASSERT_EQ(bytes.size(), n + 5);
      const std::string prefix =
          std::string("\xFF", 1) + std::string{char(n >> 24), char(n >> 16), char(n >> 8), char(n)};
      EXPECT_EQ(bytes.substr(0, 5), prefix);
    }
    // Each length must also read back intact with no failure.
    MemoryInputStream in(bytes, false);
    EXPECT_EQ(in.ReadString(), s);
    EXPECT_FALSE(in.Failed());
  }
}

TEST(ByteStreams, BinaryNumbersAreBigEndian) {
  BufferOutputStream out(false);
  out.WriteShort(0x0102);
  out.WriteLong(0x03040506);
  out.WriteInt64(0x0708090A0B0C0D0ELL);
  out.WriteWString(u"\x4142");
  // The numbers appear most significant byte first. The wide string's length byte 01 is followed
  // by its character as 42 41, low byte first.
  EXPECT_EQ(out.Contents(), std::string("\x01\x02\x03\x04\x05\x06\x07\x08\x09\x0A\x0B\x0C\x0D\x0E\x01\x42\x41", 17));
}

// Whatever is written in either form reads back the same.
class BothForms : public ::testing::TestWithParam<bool> {};

// The parameter is true for the text form and false for binary.
TEST_P(BothForms, ValuesRoundTrip) {
  const bool text = GetParam();
  BufferOutputStream out(text);
  out.WriteChar(-5);
  out.WriteShort(-2);
  out.WriteUShort(65535);
  out.WriteLong(-123456789);
  out.WriteULong(0xDEADBEEF);
  out.WriteInt64(-9000000000LL);
  out.WriteString("line one\r\nline \"two\" \\ end");
  out.WriteWString(u"wide _\"\\ \u00e9\u4e2d");
  out.WriteBytes("\x00\x01\xFE", 3);
  // A null, zero-length block reads back as an empty vector (see the second ReadBytes below).
  out.WriteBytes(nullptr, 0);
  out.WriteString("");

  // The values are read in the order they were written; any mismatch shifts every later read.
  MemoryInputStream in(out.Contents(), text);
  EXPECT_EQ(in.ReadChar(), -5);
  EXPECT_EQ(in.ReadShort(), -2);
  EXPECT_EQ(in.ReadUShort(), 65535);
  EXPECT_EQ(in.ReadLong(), -123456789);
  EXPECT_EQ(in.ReadULong(), 0xDEADBEEFu);
  EXPECT_EQ(in.ReadInt64(), -9000000000LL);
  EXPECT_EQ(in.ReadString(), "line one\r\nline \"two\" \\ end");
  EXPECT_EQ(in.ReadWString(), u"wide _\"\\ \u00e9\u4e2d");
  EXPECT_EQ(in.ReadBytes(), (std::vector<uint8_t>{0, 1, 0xFE}));
  EXPECT_TRUE(in.ReadBytes().empty());
  EXPECT_EQ(in.ReadString(), "");
  EXPECT_FALSE(in.Failed()) << in.FailureText();
}

// The input's checksum is the sum of every byte read so far, whichever reader took them, however
// often it is asked for between reads (and on to a failed read at the end).
TEST_P(BothForms, InputChecksumCountsEveryByteRead) {
  const bool text = GetParam();
  BufferOutputStream out(text);
  out.WriteChar(-5);
  out.PutULong(0x80FF7F01u);
  out.PutString("\xC3\xA9t\xE9");
  out.WriteString(std::string(300, '\x90').c_str());
  out.WriteBytes("\x80\x01", 2);
  out.PutUShort(0xFFFE);
  const std::string bytes = out.Contents();
  MemoryInputStream in(bytes, text);
  // The expected checksum is the sum over exactly the bytes consumed so far: size minus Remaining.
  auto summedSoFar = [&] { return OutputStream::ChecksumOf(bytes.data(), bytes.size() - in.Remaining()); };
  std::string s;
  // Plain Read calls and Get calls are mixed, to show that each reader feeds the same sum.
  const std::vector<std::function<void()>> reads = {
      [&] { in.ReadChar(); },  [&] { in.GetULong(); },  [&] { in.GetString(s); }, [&] { in.ReadString(); },
      [&] { in.ReadBytes(); }, [&] { in.GetUShort(); }, [&] { in.ReadLong(); },
  };
  // Seven reads follow six writes, so the last ReadLong runs off the end. The sum must still match
  // after that failed read.
  for (std::size_t i = 0; i < reads.size(); ++i) {
    reads[i]();
    EXPECT_EQ(in.GetChecksum(), summedSoFar()) << "after read " << i;
    EXPECT_EQ(in.GetChecksum(), summedSoFar()) << "asked again after read " << i;
  }
  EXPECT_TRUE(in.Failed());
  // The writer's and reader's totals are compared only in binary form.
  if (!text) {
    EXPECT_EQ(in.GetChecksum(), out.GetChecksum());
  }
}

// The memory sink counts the bytes in its window only when asked or before the window moves
// (growth, a new position); the file sink counts each write as it goes. Both must count every
// byte written, also those written over after a move back.
TEST_P(BothForms, OutputChecksumCountsEveryByteWritten) {
  const bool text = GetParam();
  // Each form gets its own file, so the two instantiations never share one.
  const std::string path = ::testing::TempDir() + "zeps_checksum_" + (text ? "text" : "binary") + ".bin";
  BufferOutputStream memory(text);
  {
    FileOutputStream file(path, false, text);
    for (OutputStream* out : {static_cast<OutputStream*>(&memory), static_cast<OutputStream*>(&file)}) {
      // Asking for the checksum at i = 0, 700, 1400, 2100 and 2800 makes the memory sink count
      // part of its window mid-stream.
      for (uint32_t i = 0; i < 3000; ++i) {
        out->PutULong(i * 2654435761u);
        out->PutString(std::string(i % 20, static_cast<char>(0x70 + i % 0x30)));
        out->WriteChar(static_cast<char>(i));
        if (i % 700 == 0) out->GetChecksum();
      }
    }
    // Both sinks move back to offset 10 and write over bytes they have already counted.
    memory.SetPos(10);
    file.SetPos(10);
    for (OutputStream* out : {static_cast<OutputStream*>(&memory), static_cast<OutputStream*>(&file)}) {
      out->PutULong(0xFEFDFCFBu);
      out->WriteString(std::string(2000, '\xF1').c_str());
    }
    EXPECT_EQ(memory.GetChecksum(), file.GetChecksum());
    EXPECT_NE(memory.GetChecksum(), 0);
  }
  // The file stream closed when its block ended, before the file is removed here.
  std::remove(path.c_str());
}

// Whatever the writer writes must read back: texts have no length limit in either form.
TEST_P(BothForms, LongTextsReadBack) {
  const bool text = GetParam();
  // 120000 narrow and 70000 wide chars both exceed 0xFFFF. The underscore at index 5 needs an
  // escape in text form.
  const std::string longText(120000, 'x');
  std::u16string longWide(70000, u'w');
  longWide[5] = u'_';
  BufferOutputStream out(text);
  out.WriteString(longText.c_str());
  out.WriteWString(longWide.c_str());
  // The short written after the texts shows the reader ends exactly where each text ends.
  out.WriteShort(7);
  MemoryInputStream in(out.Contents(), text);
  EXPECT_EQ(in.ReadString(), longText);
  EXPECT_EQ(in.ReadWString(), longWide);
  EXPECT_EQ(in.ReadShort(), 7);
  EXPECT_FALSE(in.Failed()) << in.FailureText();
}

// The instantiations are named Binary and Text after the parameter.
INSTANTIATE_TEST_SUITE_P(Forms, BothForms, ::testing::Values(false, true),
                         [](const auto& paramInfo) { return paramInfo.param ? "Text" : "Binary"; });

TEST(ByteStreams, TextTokensSkipCommentsAndEndAtEof) {
  // The comment between slashes is skipped before "1f" is read as 0x1F. PushBackToken makes the
  // next NextToken give the brace again, and after "word" the end of input yields kTokenNone.
  MemoryInputStream in("/note/ 1f [ ] { } word", true);
  EXPECT_EQ(in.ReadUChar(), 0x1F);
  EXPECT_EQ(in.NextToken(), kTokenOpenBracket);
  EXPECT_EQ(in.NextToken(), kTokenCloseBracket);
  EXPECT_EQ(in.NextToken(), kTokenOpenBrace);
  in.PushBackToken();
  EXPECT_EQ(in.NextToken(), kTokenOpenBrace);
  EXPECT_EQ(in.NextToken(), kTokenCloseBrace);
  EXPECT_EQ(in.NextToken(), kTokenWord);
  EXPECT_EQ(in.TokenText(), "word");
  EXPECT_EQ(in.NextToken(), kTokenNone);
}

TEST(ByteStreams, EmptyTextBlockGivesNoBytes) {
  // A text block declaring length 0 with no bytes after its flag is valid and empty.
  MemoryInputStream in("[00000000 00 ]", true);
  EXPECT_TRUE(in.ReadBytes().empty());
  EXPECT_FALSE(in.Failed()) << in.FailureText();
}

// Writing 600 bytes into a fresh buffer must leave a capacity of 1000. Terminate appends a NUL
// that counts in the length: 601.
TEST(ByteStreams, BufferGrowsByAtLeastFiveHundred) {
  BufferOutputStream out(false);
  std::string bytes(600, 'x');
  out.WriteRaw(bytes.data(), 600);
  EXPECT_EQ(out.GetCapacity(), 1000u);
  const char* block = out.Terminate();
  EXPECT_EQ(out.GetLength(), 601u);
  EXPECT_EQ(block[600], '\0');
  EXPECT_EQ(std::string(block), bytes);
}

TEST(ByteStreams, ChecksumAddsSignedBytes) {
  BufferOutputStream out(false);
  out.WriteRaw("\x01\xFF\x05", 3);
  // Bytes are summed as signed: 0xFF counts as -1, so 1 - 1 + 5 = 5.
  EXPECT_EQ(out.GetChecksum(), 1 - 1 + 5);
  MemoryInputStream in(out.Contents(), false);
  char b[3];
  in.ReadRaw(b, 3);
  EXPECT_EQ(in.GetChecksum(), 5);
}

// The short-string fast paths count and copy every length up to their limit like the general
// ones, whatever the bytes' signs.
TEST(ByteStreams, SmallChecksumAndCopyMatchTheGeneralOnes) {
  std::string bytes;
  // Odd positions hold bytes of 0x80 and above (i = 1 gives 0x83) and even positions hold low
  // bytes, so both signs are mixed at every start.
  for (int i = 0; i < 40; ++i) bytes += static_cast<char>(i % 2 ? 0x80 + i * 3 : 0x20 + i);
  // Offsets 0 to 7 start the source at every alignment within eight bytes.
  for (std::size_t at = 0; at < 8; ++at) {
    for (std::size_t n = 0; n <= OutputStream::kSmall; ++n) {
      const char* from = bytes.data() + at;
      EXPECT_EQ(OutputStream::ChecksumSmall(from, n), OutputStream::ChecksumOf(from, n)) << at << "+" << n;
      // A guard byte of 0xEE on each side of the copy catches any write before it or past length
      // n.
      uint8_t to[OutputStream::kSmall + 2];
      std::memset(to, 0xEE, sizeof to);
      OutputStream::CopySmall(to + 1, from, n);
      EXPECT_EQ(std::string(reinterpret_cast<char*>(to) + 1, n), std::string(from, n)) << n;
      EXPECT_EQ(to[0], 0xEE);
      EXPECT_EQ(to[n + 1], 0xEE) << "copied past the end at length " << n;
    }
  }
}

// Strings of every short length, with and without escapes, read back with the checksum the
// writer counted, in both forms.
TEST_P(BothForms, ShortStringsKeepTheChecksum) {
  BufferOutputStream out(GetParam());
  std::vector<std::string> written;
  for (std::size_t n = 0; n <= 20; ++n) {
    std::string s;
    // Index 3 is a quote, which the text form escapes. The other positions alternate high bytes
    // (0xC1 + i where i % 3 is nonzero) with letters.
    for (std::size_t i = 0; i < n; ++i) s += static_cast<char>(i == 3 ? '"' : (i % 3 ? 0xC1 + i : 'a' + i));
    written.push_back(s);
    out.PutString(s);
  }
  MemoryInputStream in(out.Contents(), GetParam());
  for (const std::string& s : written) {
    std::string got;
    in.GetString(got);
    EXPECT_EQ(got, s);
  }
  EXPECT_FALSE(in.Failed());
  // The text reader stops before the last line end, so only the binary sums meet exactly.
  if (!GetParam()) {
    EXPECT_EQ(in.GetChecksum(), out.GetChecksum());
  }
}

TEST(ByteStreams, FileStreamsRoundTrip) {
  std::string path = ::testing::TempDir() + "zeps_file_stream.bin";
  {
    // The writer is closed at the end of this block, before the file is opened for reading.
    FileOutputStream out(path, false, false);
    ASSERT_TRUE(out.IsOpen());
    out.WriteString("hello");
    out.WriteLong(7);
  }
  FileInputStream in(path, false);
  EXPECT_TRUE(in.IsOk());
  EXPECT_EQ(in.ReadString(), "hello");
  EXPECT_EQ(in.ReadLong(), 7);
  EXPECT_TRUE(in.IsOk());
  // Reading past the end turns IsOk false and Failed true.
  in.ReadChar();
  EXPECT_FALSE(in.IsOk());
  EXPECT_TRUE(in.Failed());

  FileInputStream missing(path + ".none", false);
  EXPECT_FALSE(missing.IsOk());
}

}  // namespace

// Damaged and hostile streams end in a ZepsException or an invalid stream, never a crash.
#include <gtest/gtest.h>

#include <random>

#include "tests/zeps/TestObjects.h"
#include "zeps/ZepsException.h"
#include "zeps/ZepsReport.h"

namespace {

const std::string kHeader("\x12\x34\x56\x78\x00\x05\x00\x00\x00\x00", 10);  // binary, version 5, index refs

// Reads every root; true when the read ended in a ZepsException.
bool ReadAll(const std::string& bytes, bool text) {
  // The report's showMessage is cleared for the length of the read.
  RegisterTestClasses();
  ScopedZepsServices silent;
  silent->showMessage = nullptr;
  bool threw = false;
  {
    // The input stream lives in its own block, so it is gone before FreeAll frees the nodes the
    // read created.
    ObjInputStream in(std::make_unique<MemoryInputStream>(bytes, text), 0x12345678);
    // An invalid header leaves threw false, so every hostile case below must pass the header check
    // to count.
    if (in.IsValid()) {
      try {
        // At most eight roots are read, and the first ZepsException ends the read.
        for (int i = 0; i < 8; ++i) in.ReadObject();
      } catch (const ZepsException&) {
        threw = true;
      }
    }
  }
  NodeTracker::FreeAll();
  return threw;
}

// The string field follows 17 fixed bytes and is followed by two zero bytes.
std::string NodeRecord(const std::string& stringField) {
  // tag 1, id 30001, number, small, big, then the name and two null pointers
  return std::string("\x01\x75\x31", 3) + std::string(4 + 2 + 8, '\0') + stringField + std::string(2, '\0');
}

TEST(CorruptInput, HostileLengthsAndTagsThrow) {
  struct Case {
    const char* name;
    std::string bytes;
    bool text;
  } cases[] = {
      {"length byte 0x80",
       kHeader + NodeRecord("\x80"
                            "abc"),
       false},
      {"length byte 0xFE",
       kHeader + NodeRecord("\xFE"
                            "abc"),
       false},
      {"negative length", kHeader + NodeRecord(std::string("\xFF\xFF\xFF\xFF\xF0", 5)), false},
      {"huge length", kHeader + NodeRecord(std::string("\xFF\x7F\xFF\xFF\xFF", 5) + "ab"), false},
      {"truncated record", kHeader + std::string("\x01\x75\x31\x00\x00", 5), false},
      {"bad tag", kHeader + "\x07", false},
      {"dangling reference", kHeader + std::string("\x02\x00\x00\x00\x09", 5), false},
      {"unknown class", kHeader + std::string("\x01\x00\x0F", 3), false},
      {"huge byte block", kHeader + std::string("\x81\x00\x00\x81\x23\x00\x7F\xFF\xFF\xFF\xFF", 11), false},
      {"text word for a string", "12345678 0005 00000000 01 7531 00000000 0000 00000000 00000000 notastring", true},
      {"text token too long",
       "12345678 0005 00000000 01 7531 00000000 0000 00000000 00000000 \"" + std::string(60000, 'q') + "\"", true},
      {"text truncated", "12345678 0005 00000000 01 7531 0000", true},
      {"text not hex", "12345678 0005 00000000 zz", true},
      {"text unterminated string", "12345678 0005 00000000 01 7531 00000000 0000 00000000 00000000 \"abc", true},
      {"text huge block", "12345678 0005 00000000 81 00008123 ^\" [7fffffff 00 00]", true},
  };
  for (const Case& c : cases) {
    // Each case must end in a ZepsException; a clean read or an invalid stream fails it.
    EXPECT_TRUE(ReadAll(c.bytes, c.text)) << c.name;
  }
}

TEST(CorruptInput, TruncatedHeaderIsInvalid) {
  // Every prefix shorter than the full header, the empty one included, must give an invalid
  // stream.
  for (std::size_t n = 0; n < kHeader.size(); ++n) {
    ObjInputStream in(std::make_unique<MemoryInputStream>(kHeader.substr(0, n), false), 0x12345678);
    EXPECT_FALSE(in.IsValid()) << n;
  }
}

// Random byte flips of a valid stream in both forms: every outcome is a clean read, an invalid
// stream or a ZepsException (the sanitizer build catches anything worse).
TEST(CorruptInput, RandomByteFlips) {
  RegisterTestClasses();
  for (bool text : {false, true}) {
    std::string bytes;
    {
      std::vector<std::unique_ptr<Node>> nodes;
      // The nodes form a next-chain 0 to 19. From node 3 on, other points at node i/2, so node 7
      // refers back to node 3; node 5's other is then replaced by the wide node.
      for (int i = 0; i < 20; ++i) {
        nodes.push_back(std::make_unique<Node>());
        nodes.back()->number = i;
        nodes.back()->name = "node " + std::to_string(i);
        if (i > 0) nodes[static_cast<std::size_t>(i - 1)]->next = nodes.back().get();
        if (i > 2) nodes.back()->other = nodes[static_cast<std::size_t>(i / 2)].get();
      }
      auto w = std::make_unique<WideIdNode>();
      w->text = u"wide text";
      w->blob = {9, 8, 7};
      nodes[5]->other = w.get();
      auto buffer = std::make_unique<BufferOutputStream>(text);
      BufferOutputStream* raw = buffer.get();
      UoidRefMgr mgr(true, 1);
      {
        ObjOutputStream out(std::move(buffer), 0x12345678, std::make_unique<VersionManager>(5, 576), &mgr);
        out.WriteObject(nodes[0].get());
        // The bytes are taken through the raw pointer while the object stream, which owns the
        // buffer, still lives.
        bytes = raw->Contents();
      }
    }
    NodeTracker::FreeAll();
    // Fixed seeds make every run damage the same bytes.
    std::mt19937 rng(text ? 7 : 11);
    for (int round = 0; round < 1500; ++round) {
      std::string damaged = bytes;
      // One to four random bytes are overwritten, and one round in five also cuts the stream to a
      // random shorter length.
      int flips = 1 + static_cast<int>(rng() % 4);
      for (int f = 0; f < flips; ++f) {
        std::size_t at = rng() % damaged.size();
        damaged[at] = static_cast<char>(rng() & 0xFF);
      }
      if (rng() % 5 == 0) damaged.resize(rng() % damaged.size());
      // Only that ReadAll returns is checked; its result is ignored.
      ReadAll(damaged, text);
    }
  }
}

}  // namespace

// The grammar file: its records byte for byte, reading it back, and refusing files that are
// not a sound grammar with "Bad grammar file".
#include <gtest/gtest.h>

#include <random>

#include "GrammarTestUtil.h"
#include "codegen/CodegenFactory.h"
#include "codegen/grammar/GrammarSource.h"
#include "codegen/run/MakeRunOptions.h"
#include "platform/SystemPaths.h"
#include "zeps/ByteStreams.h"
#include "zeps/ObjOutputStream.h"
#include "zeps/VersionManager.h"

namespace {

// Turns a list of byte values into a string, one char each, so expected file bytes can be written
// literally.
std::string Bytes(std::initializer_list<int> bytes) {
  std::string out;
  for (int b : bytes) out += static_cast<char>(b);
  return out;
}

// Compiles the grammar and writes its file, freeing the compiled specs.
std::string GrammarFile(const char* source) {
  CompiledGrammar compiled = CompileGrammar(source);
  EXPECT_EQ(compiled.error, "");
  std::string bytes = WriteGrammarBytes(compiled.specs);
  // Installing the compiled specs into a throwaway table frees them when it goes out of scope.
  GrammarTable owner(1000);
  owner.Install(compiled.specs);
  return bytes;
}

// Named with a trailing underscore because GrammarFile is already the helper function above;
// codegen classes are registered before each test so that LoadBytes can build records from their
// class ids.
class GrammarFile_ : public ::testing::Test {
protected:
  void SetUp() override { RegisterCodegenClasses(); }
  ReportCollector reports;
};
using GrammarFileTest = GrammarFile_;

TEST_F(GrammarFileTest, RecordsAreWrittenByteForByte) {
  std::string bytes = GrammarFile("S 12001 = seq \";\"? ;");
  EXPECT_EQ(bytes, Bytes({0xBA, 0xDC, 0x0F, 0xEE, 0x00, 0x01, 0,    0,    0, 0,  // header
                          0,    0,    0,    0,    0,    1,                       // unused, count
                          0x01, 0x27, 0x17,                                      // sequence 10007
                          0,    0,    0,    0,    0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 0, 0, 0, 0, 0x2E, 0xE1,
                          0,    1,    0,    1,  // two counts
                          0x01, 0x27, 0x15,     // element 10005
                          0,    0,    0,    14,   0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 1, 0, 0, 0, 0, 0x01, 0x10}));
  GrammarTable table(1000);
  // Reading the same bytes back checks the reader against the layout just checked for the writer.
  ASSERT_TRUE(table.LoadBytes(bytes));
  auto* s = dynamic_cast<TokenSequenceSpec*>(table.FindSpec(12001));
  ASSERT_NE(s, nullptr);
  ASSERT_EQ(s->Elements().size(), 1u);
  EXPECT_EQ(s->Elements()[0]->GetId(), 272);
  EXPECT_EQ(s->Elements()[0]->GetValue(), 14u);
  EXPECT_TRUE(s->Elements()[0]->IsOptional());
}

TEST_F(GrammarFileTest, ChoiceAndRepeatRecordsRoundTripAndParse) {
  std::string bytes = GrammarFile(
      "Top 12001 = repeat Item sep \",\" ;\n"
      "Item = choice Sum | IDENT ;\n"
      "Sum = seq Item \"+\" INTEGER ;");
  GrammarTable table(1000);
  ASSERT_TRUE(table.LoadBytes(bytes));
  EXPECT_EQ(table.GetCount(), 3);
  auto* repeat = dynamic_cast<RepeatTokensSpec*>(table.FindSpec(12001));
  ASSERT_NE(repeat, nullptr);
  EXPECT_EQ(repeat->GetSeparator()->GetValue(), 15u);
  EXPECT_TRUE(repeat->GetItem()->IsReference());
  // Index 1 is Item, the second production in the source.
  auto* item = dynamic_cast<TokenChoiceSpec*>(table.GetSpec(1));
  ASSERT_NE(item, nullptr);
  EXPECT_TRUE(item->IsLeftRecursive());  // computed by Link on loading
  // Written again, the loaded table gives the same file but for the flag that Link computed.
  std::vector<TokenSpec*> specs;
  for (int i = 0; i < table.GetCount(); ++i) specs.push_back(table.GetSpec(i));
  std::string again = WriteGrammarBytes(specs);
  ASSERT_EQ(again.size(), bytes.size());
  size_t differ = 0;
  for (size_t i = 0; i < bytes.size(); ++i) differ += again[i] != bytes[i] ? 1 : 0;
  EXPECT_EQ(differ, 4u);
  RecordingGrammarTable parsing;
  ASSERT_TRUE(parsing.LoadBytes(bytes));
  ParseRun run(parsing, "a + 1 + 2, b");
  ASSERT_NE(run.tree, nullptr);
  EXPECT_EQ(LeafText(run.tree.get()), "a + 1 + 2 , b");
}

TEST_F(GrammarFileTest, SpecSharedInTheFileIsOneObject) {
  // One spec object used twice: loading the file must give a single object at both places, not two
  // copies.
  auto* shared = new TokenSpec(15001, 0, false, false);
  std::vector<TokenSpec*> top = {new TokenSequenceSpec(12001, {shared, shared})};
  std::string bytes = WriteGrammarBytes(top);
  GrammarTable owner(1000);
  ASSERT_TRUE(owner.Install(top));  // frees shared once
  GrammarTable table(1000);
  ASSERT_TRUE(table.LoadBytes(bytes));
  auto* s = dynamic_cast<TokenSequenceSpec*>(table.FindSpec(12001));
  ASSERT_EQ(s->Elements().size(), 2u);
  EXPECT_EQ(s->Elements()[0], s->Elements()[1]);
}

TEST_F(GrammarFileTest, WrongMagicIsABadGrammarFile) {
  std::string bytes = GrammarFile("S 12001 = seq IDENT ;");
  // Changes one byte of the magic at the start of the header.
  bytes[3] = static_cast<char>(0xEF);
  JavaGrammarTable table;
  EXPECT_FALSE(table.LoadBytes(bytes));
  // A failed load leaves the table unloaded, with no specs to find.
  EXPECT_FALSE(table.IsLoaded());
  EXPECT_EQ(table.FindSpec(12001), nullptr);
  EXPECT_TRUE(reports.Has("Bad grammar file"));
}

TEST_F(GrammarFileTest, MissingFileIsABadGrammarFile) {
  JavaGrammarTable table;
  EXPECT_FALSE(table.LoadFile("/nonexistent/javagram.dat"));
  EXPECT_TRUE(reports.Has("Bad grammar file"));
}

TEST_F(GrammarFileTest, CountAboveTheTableIsRefused) {
  std::string source;
  // 1001 productions, enough to go past what the table can hold.
  for (int i = 0; i < 1001; ++i) source += "P" + std::to_string(i) + " = seq IDENT ;\n";
  std::string bytes = GrammarFile(source.c_str());
  JavaGrammarTable table;
  EXPECT_FALSE(table.LoadBytes(bytes));
  EXPECT_TRUE(reports.Has("Bad grammar file"));
  // A count that claims more than the file holds, or is negative, is refused too.
  std::string small = GrammarFile("S 12001 = seq IDENT ;");
  for (int count : {2, 999, -1}) {
    std::string patched = small;
    // Writes the count big-endian into bytes 12 to 15, after the 10-byte header and the 16-bit
    // unused field: count 2 gives 0, 0, 0, 2, and -1 gives four 0xFF bytes.
    for (int i = 0; i < 4; ++i) patched[12 + i] = static_cast<char>((count >> (24 - 8 * i)) & 0xFF);
    JavaGrammarTable other;
    EXPECT_FALSE(other.LoadBytes(patched)) << count;
  }
}

TEST_F(GrammarFileTest, ReferenceOfAnotherClassIsRefused) {
  // A run-options record where a token specification belongs: at the top and as an element.
  for (bool nested : {false, true}) {
    auto buffer = std::make_unique<BufferOutputStream>(false);
    BufferOutputStream* bytes = buffer.get();
    auto versions = std::make_unique<VersionManager>(5, 1);
    versions->SuppressTable();
    // The stream starts with the same four bytes that open a grammar file, so the loader gets past
    // the header and meets the foreign record.
    ObjOutputStream out(std::move(buffer), 0xBADC0FEE, std::move(versions));
    MakeRunOptions options;
    // The unused 16-bit field and a count of 1, written as in a grammar file's header.
    out << static_cast<uint16_t>(0) << static_cast<int32_t>(1);
    if (nested) {
      // A sequence of one element whose element is the foreign record.
      out.GetOutputStream()->WriteUChar(1);
      out << static_cast<uint16_t>(10007) << static_cast<uint32_t>(0) << static_cast<int32_t>(-1)
          << static_cast<int32_t>(0) << static_cast<int32_t>(0) << static_cast<uint16_t>(12001)
          << static_cast<uint16_t>(1) << static_cast<uint16_t>(1);
    }
    // The run-options object is written where the loader expects a token specification, and it
    // must be refused in both places.
    out.WriteObject(&options);
    JavaGrammarTable table;
    EXPECT_FALSE(table.LoadBytes(bytes->Contents())) << nested;
  }
  EXPECT_TRUE(reports.Has("Bad grammar file"));
}

TEST_F(GrammarFileTest, DamagedRecordsAreRefused) {
  std::string good = GrammarFile(
      "Top 12001 = seq Items \";\" ;\n"
      "Items = repeat Item sep \",\" ;\n"
      "Item = choice IDENT | INTEGER ;");
  // Every truncation.
  for (size_t n = 0; n < good.size(); ++n) {
    // Every strict prefix, down to the empty string, must fail to load.
    JavaGrammarTable table;
    EXPECT_FALSE(table.LoadBytes(good.substr(0, n))) << n;
  }
  // A sequence whose two counts differ: the list count of the first record.
  std::string counts = good;
  // Offset 40 is 16 bytes of header and count, the first record's 3-byte tag and 18 fixed bytes,
  // then 3 more bytes into the two counts.
  counts[16 + 3 + 18 + 3] = 0x03;
  JavaGrammarTable table;
  EXPECT_FALSE(table.LoadBytes(counts));
  // A production that claims a leaf's type id (272).
  std::string leafId = good;
  // These two bytes lie 16 bytes into the first record, after its 3-byte tag.
  leafId[16 + 3 + 16] = 0x01;
  leafId[16 + 3 + 17] = 0x10;
  JavaGrammarTable other;
  EXPECT_FALSE(other.LoadBytes(leafId));
}

TEST_F(GrammarFileTest, RandomDamageNeverCrashes) {
  std::string good = GrammarFile(
      "Top 12001 = seq Items? \";\" ;\n"
      "Items = repeat Item sep \",\" ;\n"
      "Item = choice Sum | IDENT ;\n"
      "Sum = seq Item \"+\" INTEGER ;");
  // The fixed seed 7 makes the same damage happen on every run.
  std::mt19937 random(7);
  for (int round = 0; round < 500; ++round) {
    std::string bytes = good;
    // Three random positions get random values each round; a position may be hit twice.
    for (int flips = 0; flips < 3; ++flips) bytes[random() % bytes.size()] = static_cast<char>(random() & 0xFF);
    RecordingGrammarTable table;
    // A damaged file that still loads must then get through a parse without harm.
    if (!table.LoadBytes(bytes)) continue;
    // Whatever loaded must parse (or refuse) without harm.
    ParseRun run(table, "a + 1, b + 2, c ;");
  }
}

TEST_F(GrammarFileTest, JavaGrammarFileBesideTheProgramLoads) {
  JavaGrammarTable table;
  // On failure the message shows the directory the file was looked for in.
  ASSERT_TRUE(table.Load()) << GetProgramDirectory();
  EXPECT_NE(table.FindSpec(12001), nullptr);
  EXPECT_LE(table.GetCount(), JavaGrammarTable::kCapacity);
  // LoadGrammar makes the one table of the import current.
  LoadGrammar();
  ASSERT_NE(CurrentGrammarTable(), nullptr);
  EXPECT_TRUE(CurrentGrammarTable()->IsLoaded());
  // After unloading, no grammar table is current.
  UnloadGrammar();
  EXPECT_EQ(CurrentGrammarTable(), nullptr);
}

}  // namespace

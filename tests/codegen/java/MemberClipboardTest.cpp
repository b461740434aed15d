// The member clipboard: members and method bodies through the clipboard files of the user's
// private directory, the "clipboard empty" state of a new run, and damaged files refused.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <future>

#include "codegen/CodegenFactory.h"
#include "codegen/java/JavaTestSupport.h"
#include "codegen/java/MemberClipboard.h"
#include "model/ModelFactory.h"
#include "model/classmodel/Data.h"
#include "model/classmodel/Function.h"
#include "model/classmodel/PersistenceDirectives.h"
#include "support/TestTime.h"

namespace {

// Points the private directory at the test's own directory.
class ScopedRuntimeDir {
public:
  // Saves any existing XDG_RUNTIME_DIR so the destructor can put it back, then overrides it. The
  // third argument, 1, makes setenv replace a value that is already set.
  explicit ScopedRuntimeDir(const std::string& dir) {
    if (const char* o = std::getenv("XDG_RUNTIME_DIR")) old_ = o, had_ = true;
    setenv("XDG_RUNTIME_DIR", dir.c_str(), 1);
  }
  // Puts back the saved value when there was one. Otherwise it removes the variable, so the
  // override never outlives the object.
  ~ScopedRuntimeDir() {
    if (had_)
      setenv("XDG_RUNTIME_DIR", old_.c_str(), 1);
    else
      unsetenv("XDG_RUNTIME_DIR");
  }

private:
  // The previous value. It means something only when had_ is true.
  std::string old_;
  // Tells an unset variable apart from one set to an empty string, so the destructor can choose
  // between unsetenv and setenv.
  bool had_ = false;
};

class MemberClipboardTest : public JavaWriterTest {
protected:
  // The clipboards are reset before any test body runs, so each test starts with both kinds in the
  // new-run, empty state. The private directory is then pointed at project.dir.
  void SetUp() override {
    JavaWriterTest::SetUp();
    RegisterModelClasses();
    RegisterCodegenClasses();
    ResetMemberClipboards();
    runtime = std::make_unique<ScopedRuntimeDir>(project.dir);
  }
  // Reverses SetUp. runtime.reset() runs the ScopedRuntimeDir destructor and restores the
  // environment before the clipboards are emptied again.
  void TearDown() override {
    runtime.reset();
    ResetMemberClipboards();
    JavaWriterTest::TearDown();
  }
  // Held through unique_ptr so TearDown can drop the override at a chosen point, not when the
  // fixture is destroyed.
  std::unique_ptr<ScopedRuntimeDir> runtime;
};

TEST_F(MemberClipboardTest, EmptyBeforeAnyCopyInThisRunEvenWithAnOldFile) {
  // A file left by an earlier run is not pasted.
  CClass* c = MakeClass("Order");
  Data* d = AddData(c, "int", "count");
  // The write leaves a file on disk. ResetMemberClipboards then restores the new-run state without
  // deleting that file, so the failed reads below show that the file's presence alone does not
  // make the clipboard filled.
  ASSERT_TRUE(WriteMemberClipboard(MemberClipboardKind::DataMembers, {d}));
  ResetMemberClipboards();
  // Cleared so that Last() can only see boxes raised by the reads below.
  boxes.Clear();
  // Both kinds are checked. Methods was never written, and DataMembers was written before the
  // reset. Each read returns false, leaves the list empty and raises "clipboard empty".
  for (MemberClipboardKind kind : {MemberClipboardKind::DataMembers, MemberClipboardKind::Methods}) {
    MemberList read;
    EXPECT_FALSE(ReadMemberClipboard(kind, read));
    EXPECT_TRUE(read.empty());
    ASSERT_GE(boxes.Count(), 1u);
    EXPECT_EQ(boxes.Last().text, "clipboard empty");
  }
}

TEST_F(MemberClipboardTest, DataMembersRoundTripInAPrivateDirectory) {
  CClass* c = MakeClass("Order");
  Data* count = AddData(c, "int", "count", "3", kAccessProtected, true);
  count->GetPersistenceDirectives()->SetFirstText("length=\"10\"");
  Data* name = AddData(c, "String", "name");
  ASSERT_TRUE(WriteMemberClipboard(MemberClipboardKind::DataMembers, {count, name}));

  const std::string path = GetMemberClipboardPath(MemberClipboardKind::DataMembers);
  // The file sits in a "tessary" subdirectory of XDG_RUNTIME_DIR, which SetUp pointed at
  // project.dir.
  ASSERT_EQ(path, project.dir + "/tessary/$$CCLP$$");
  struct stat st {};
  ASSERT_EQ(::stat((project.dir + "/tessary").c_str(), &st), 0);
  // Masking st_mode with 0777 drops the file-type bits. Only the owner's read, write and search
  // bits may remain on the directory.
  EXPECT_EQ(st.st_mode & 0777, 0700u);

  // One copy pastes any number of times.
  for (int paste = 0; paste < 2; ++paste) {
    // Two reads in a row give the same result, so a paste does not use up the clipboard.
    MemberList read;
    ASSERT_TRUE(ReadMemberClipboard(MemberClipboardKind::DataMembers, read));
    ASSERT_EQ(read.size(), 2u);
    // Records come back in the order written, count then name, as Data objects owned by the list.
    auto* d0 = dynamic_cast<Data*>(read[0].get());
    auto* d1 = dynamic_cast<Data*>(read[1].get());
    ASSERT_NE(d0, nullptr);
    ASSERT_NE(d1, nullptr);
    EXPECT_STREQ(d0->GetName(), "count");
    EXPECT_STREQ(d0->GetType(), "int");
    EXPECT_STREQ(d0->GetInitialValue(), "3");
    EXPECT_EQ(d0->GetAccess(), kAccessProtected);
    EXPECT_TRUE(d0->IsStatic());
    // The persistence directive set on the source member survives the round trip.
    ASSERT_TRUE(d0->HasPersistenceDirectives());
    EXPECT_EQ(d0->GetPersistenceDirectives()->GetFirstText(), "length=\"10\"");
    EXPECT_STREQ(d1->GetName(), "name");
  }
  // The methods' clipboard is still empty.
  MemberList methods;
  // Writing DataMembers leaves the Methods clipboard untouched; each kind keeps its own file and
  // state.
  EXPECT_FALSE(ReadMemberClipboard(MemberClipboardKind::Methods, methods));
}

TEST_F(MemberClipboardTest, MethodsCarryTheirBodiesAndTheSourceKeepsNone) {
  CClass* c = MakeClass("Order");
  Function* total = AddMethod(c, "int", "total", "int tax");
  // Generating first puts total's prototype in the file. EditBody then stores a body there, which
  // the next check confirms.
  ASSERT_GE(Generate(c, true), 0);
  MethodPE::Create(total)->EditBody(nullptr, "{\n    return 40 + tax; // kept\n}");
  ASSERT_NE(FileText(c).find("return 40 + tax;"), std::string::npos);
  // A method the source does not hold yet, and an abstract one, which has no body.
  Function* missing = AddMethod(c, "void", "reset");
  // The fifth argument, true, makes draw abstract, as the IsAbstract check after the read
  // confirms.
  Function* pure = AddMethod(c, "void", "draw", "", true);

  // Writing methods takes each body from the source file into the clipboard stream.
  ASSERT_TRUE(WriteMemberClipboard(MemberClipboardKind::Methods, {total, missing, pure}));
  // The bodies were only lent to the stream.
  EXPECT_EQ(total->GetBodyText(), nullptr);
  EXPECT_EQ(missing->GetBodyText(), nullptr);

  MemberList read;
  ASSERT_TRUE(ReadMemberClipboard(MemberClipboardKind::Methods, read));
  ASSERT_EQ(read.size(), 3u);
  auto* t = dynamic_cast<Function*>(read[0].get());
  auto* m = dynamic_cast<Function*>(read[1].get());
  auto* p = dynamic_cast<Function*>(read[2].get());
  ASSERT_TRUE(t && m && p);
  EXPECT_STREQ(t->GetParameters(), "int tax");
  ASSERT_NE(t->GetBodyText(), nullptr);
  EXPECT_NE(std::string(t->GetBodyText()).find("return 40 + tax; // kept"), std::string::npos);
  // A method the file does not hold is stored with kMissingBodyText rather than no body.
  ASSERT_NE(m->GetBodyText(), nullptr);
  EXPECT_STREQ(m->GetBodyText(), kMissingBodyText);
  EXPECT_TRUE(p->IsAbstract());
}

TEST_F(MemberClipboardTest, DamagedOrForeignBytesAreRefusedWithNothingKept) {
  CClass* c = MakeClass("Order");
  Data* d = AddData(c, "int", "count");
  Function* f = AddMethod(c, "void", "run");
  // Builds the same bytes a write would store. The cases below can then damage them in memory
  // without touching the disk.
  const std::string data = BuildMemberClipboardBytes(MemberClipboardKind::DataMembers, {d});
  const std::string methods = BuildMemberClipboardBytes(MemberClipboardKind::Methods, {f});
  MemberList read;
  std::string why;
  // On failure, why receives the reason text, which is streamed into the assertion message.
  ASSERT_TRUE(ReadMemberClipboardBytes(data, MemberClipboardKind::DataMembers, read, &why)) << why;
  EXPECT_EQ(read.size(), 1u);

  // what labels the failure output. "other kind" reads valid DataMembers bytes as Methods. "cut
  // short" drops the last three bytes, and "wrong magic" overwrites the first four.
  struct Case {
    const char* what;
    std::string bytes;
    MemberClipboardKind kind;
  } cases[] = {
      {"empty", "", MemberClipboardKind::DataMembers},
      {"other kind", data, MemberClipboardKind::Methods},
      {"methods as data", methods, MemberClipboardKind::DataMembers},
      {"cut short", data.substr(0, data.size() - 3), MemberClipboardKind::DataMembers},
      {"wrong magic", std::string("\x01\x02\x03\x04", 4) + data.substr(4), MemberClipboardKind::DataMembers},
  };
  for (const Case& k : cases) {
    MemberList members;
    // The list starts with one member. The emptiness check then shows that a failed read clears
    // what was there, not merely that it adds nothing.
    members.push_back(std::make_unique<Data>(c));
    EXPECT_FALSE(ReadMemberClipboardBytes(k.bytes, k.kind, members)) << k.what;
    EXPECT_TRUE(members.empty()) << k.what;
  }
  MemberList members;
  // The same Data pointer listed twice gives bytes the reader refuses.
  std::string twice = BuildMemberClipboardBytes(MemberClipboardKind::DataMembers, {d, d});
  EXPECT_FALSE(ReadMemberClipboardBytes(twice, MemberClipboardKind::DataMembers, members)) << "one member listed twice";
}

TEST_F(MemberClipboardTest, AnUnusableDirectoryFailsTheWriteAndEmptiesTheClipboard) {
  CClass* c = MakeClass("Order");
  Data* d = AddData(c, "int", "count");
  // A successful first write fills the clipboard, so the failing write below has state to clear.
  ASSERT_TRUE(WriteMemberClipboard(MemberClipboardKind::DataMembers, {d}));
  // The private directory's name is taken by a file.
  const std::string blocked = project.dir + "/blocked";
  // A regular file now holds the name, so no "tessary" directory can be made beneath it once
  // XDG_RUNTIME_DIR points there.
  WriteBytes(blocked, "x");
  // A local object, so its destructor restores project.dir when the test body ends. The fixture's
  // runtime then restores the original value in TearDown.
  ScopedRuntimeDir elsewhere(blocked);
  boxes.Clear();
  // The failed write raises exactly one box, "Could not paste". It also leaves DataMembers
  // counting as empty, even though the earlier write succeeded.
  EXPECT_FALSE(WriteMemberClipboard(MemberClipboardKind::DataMembers, {d}));
  ASSERT_EQ(boxes.Count(), 1u);
  EXPECT_EQ(boxes.Last().text, "Could not paste");
  EXPECT_FALSE(IsMemberClipboardFilled(MemberClipboardKind::DataMembers));
}

// A clipboard file replaced by a FIFO (or anything but a regular file) is refused at once:
// paste must not wait for a writer that never comes.
TEST_F(MemberClipboardTest, AFifoInTheClipboardsPlaceIsRefusedWithoutWaiting) {
  CClass* c = MakeClass("Order");
  Data* d = AddData(c, "int", "count");
  ASSERT_TRUE(WriteMemberClipboard(MemberClipboardKind::DataMembers, {d}));
  const std::string path = GetMemberClipboardPath(MemberClipboardKind::DataMembers);
  ASSERT_EQ(::unlink(path.c_str()), 0);
  // Opening a FIFO for reading blocks until some writer opens it, which is the wait the read must
  // avoid.
  ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
  boxes.Clear();
  // The read runs on its own thread (launch::async), so a hang can be bounded by wait_for instead
  // of stalling the whole test.
  auto paste = std::async(std::launch::async, [] {
    MemberList members;
    return ReadMemberClipboard(MemberClipboardKind::DataMembers, members);
  });
  if (paste.wait_for(test_time::Scaled(std::chrono::seconds(5))) != std::future_status::ready) {
    // Let the blocked reader go before failing.
    int fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK);
    if (fd >= 0) ::close(fd);
    // Waits so the reading thread has finished before the test fails; the future from std::async
    // would block in its destructor anyway.
    paste.wait();
    FAIL() << "paste waited on the FIFO";
  }
  // The refused read returns false and raises exactly one message box.
  EXPECT_FALSE(paste.get());
  ASSERT_EQ(boxes.Count(), 1u);
}

// The stored form, field by field: magic, the all-current version table, the index reference
// manager, the list kind, the count and the member records (methods with their bodies); read
// members written again give the same bytes.
TEST_F(MemberClipboardTest, GoldenFilesReadFieldByFieldAndWriteBackByteForByte) {
  const std::string dir = std::string(TESSARY_TEST_DATA) + "/clipboard/";
  const std::string dataBytes = ReadBytes(dir + "data_members.clp");
  ASSERT_GE(dataBytes.size(), 6u);
  // Each stored file starts with these six fixed magic bytes.
  EXPECT_EQ(dataBytes.substr(0, 6), std::string("\xC1\xB0\xA9\xD0\x7F\xFE", 6));
  MemberList data;
  // The stored files are checked in, so these reads pin the format to what existing clipboards
  // hold.
  ASSERT_TRUE(ReadMemberClipboardBytes(dataBytes, MemberClipboardKind::DataMembers, data));
  ASSERT_EQ(data.size(), 2u);
  auto* count = dynamic_cast<Data*>(data[0].get());
  ASSERT_NE(count, nullptr);
  EXPECT_STREQ(count->GetName(), "count");
  EXPECT_STREQ(count->GetInitialValue(), "3");
  EXPECT_TRUE(count->IsStatic());
  EXPECT_EQ(count->GetPersistenceDirectives()->GetFirstText(), "length=\"10\"");
  EXPECT_STREQ(data[1]->GetName(), "name");

  const std::string methodBytes = ReadBytes(dir + "methods.clp");
  MemberList methods;
  ASSERT_TRUE(ReadMemberClipboardBytes(methodBytes, MemberClipboardKind::Methods, methods));
  ASSERT_EQ(methods.size(), 2u);
  auto* total = dynamic_cast<Function*>(methods[0].get());
  ASSERT_NE(total, nullptr);
  EXPECT_STREQ(total->GetName(), "total");
  EXPECT_STREQ(total->GetParameters(), "int tax");
  ASSERT_NE(total->GetBodyText(), nullptr);
  EXPECT_STREQ(total->GetBodyText(), "{\n    return 40 + tax;\n}");
  // The second record comes back as an FConstructor, so the reader keeps the derived type.
  auto* ctor = dynamic_cast<FConstructor*>(methods[1].get());
  ASSERT_NE(ctor, nullptr);
  EXPECT_STREQ(ctor->GetParameters(), "int n");
  ASSERT_NE(ctor->GetBodyText(), nullptr);
  EXPECT_STREQ(ctor->GetBodyText(), "{\n}");

  // Turns the owning list into the plain pointers BuildMemberClipboardBytes takes. The list keeps
  // ownership.
  auto raw = [](const MemberList& list) {
    std::vector<Feature*> out;
    for (const auto& m : list) out.push_back(m.get());
    return out;
  };
  // Writing the read members back must give the stored bytes exactly, so any change to field order
  // or encoding fails here.
  EXPECT_EQ(BuildMemberClipboardBytes(MemberClipboardKind::DataMembers, raw(data)), dataBytes);
  EXPECT_EQ(BuildMemberClipboardBytes(MemberClipboardKind::Methods, raw(methods)), methodBytes);
}

}  // namespace

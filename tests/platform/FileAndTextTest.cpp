// Atomic file replacement and the text-mode conversions.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <future>
#include <vector>

#include "TestSupport.h"
#include "platform/AtomicFile.h"
#include "platform/Profile.h"
#include "platform/SystemPaths.h"
#include "platform/TextMode.h"
#include "support/TestTime.h"

namespace {

TEST(TextMode, ConvertsLineEndsBothWays) {
  // Reading turns each CR LF into LF and keeps a lone CR. In "\n\r\r\n", the first CR stays and
  // the following CR LF becomes LF, giving "\n\r\n".
  EXPECT_EQ(TextModeFromDisk("a\r\nb\rc\n\r\r\n"), "a\nb\rc\n\r\n");
  // Writing turns every LF into CR LF, even one already preceded by CR, so "\r\n" becomes
  // "\r\r\n". Only the round trip from LF-only text is exact.
  EXPECT_EQ(TextModeToDisk("a\nb\r\nc"), "a\r\nb\r\r\nc");
  EXPECT_EQ(TextModeFromDisk(TextModeToDisk("x\ny\n")), "x\ny\n");
  // The explicit length keeps the embedded NUL, which must pass through the conversion unharmed.
  EXPECT_EQ(TextModeFromDisk(std::string("a\0\r\n", 4)), std::string("a\0\n", 3));
}

TEST(AtomicFile, CreatesAndReplacesKeepingPermissions) {
  TempDir dir;
  std::string path = dir.File("f.txt");
  // The content is built with length 7 so the NUL and the bytes after it are part of what must be
  // written.
  ASSERT_TRUE(WriteFileAtomically(path, std::string("one\0two", 7)));
  EXPECT_EQ(ReadFile(path), std::string("one\0two", 7));
  ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
  struct stat before, after;
  ASSERT_EQ(::stat(path.c_str(), &before), 0);
  ASSERT_TRUE(WriteFileAtomically(path, "new"));
  ASSERT_EQ(::stat(path.c_str(), &after), 0);
  EXPECT_EQ(ReadFile(path), "new");
  // The rewrite keeps the 0640 mode set by chmod. The new inode shows the file was replaced, yet
  // its permissions carried over, and the single entry left shows no temporary file remains.
  EXPECT_EQ(after.st_mode & 07777, 0640u);
  EXPECT_NE(before.st_ino, after.st_ino);  // replaced by rename, not rewritten in place
  EXPECT_EQ(CountEntries(dir.Path()), 1);
}

TEST(AtomicFile, WritesThroughALink) {
  TempDir dir;
  std::string real = dir.File("real.txt");
  std::string link = dir.File("link.txt");
  ASSERT_TRUE(WriteFileAtomically(real, "old"));
  ASSERT_EQ(::symlink(real.c_str(), link.c_str()), 0);
  // Writing to a symbolic link replaces the file it points to: lstat still sees a link, and the
  // target holds the new content.
  ASSERT_TRUE(WriteFileAtomically(link, "new"));
  struct stat st;
  ASSERT_EQ(::lstat(link.c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
  EXPECT_EQ(ReadFile(real), "new");
}

TEST(AtomicFile, FailureLeavesTheOldFileAndSaysWhy) {
  TempDir dir;
  std::string path = dir.File("f.txt");
  ASSERT_TRUE(WriteFileAtomically(path, "old"));
  {
    // The guard makes the directory read-only, so no temporary file can be created next to the
    // target. Where that cannot be done, for example when permission checks do not apply, the test
    // is skipped.
    ReadOnlyGuard guard(dir.Path());
    if (!guard.Ok()) GTEST_SKIP() << "cannot make a directory read-only here";
    FileWriteResult r = WriteFileAtomically(path, "new");
    EXPECT_FALSE(r.ok);
    // The error text must name the path that failed.
    EXPECT_NE(r.error.find(path), std::string::npos) << r.error;
  }
  EXPECT_EQ(ReadFile(path), "old");
  EXPECT_EQ(CountEntries(dir.Path()), 1);
  // A path whose directory does not exist and an empty path both fail. The result is tested
  // directly as a boolean here.
  EXPECT_FALSE(WriteFileAtomically(dir.File("missing/dir/f"), "x"));
  EXPECT_FALSE(WriteFileAtomically("", "x"));
}

TEST(SystemPaths, TemporaryDirectoryAndNames) {
  TempDir dir;
  {
    // TMP is used before TEMP, and its trailing slash is dropped.
    ScopedEnv tmp("TMP", dir.Path() + "/");
    ScopedEnv temp("TEMP", std::string("/elsewhere"));
    EXPECT_EQ(GetTempDirectory(), dir.Path());
  }
  {
    // An empty TMP and an unset TEMP fall through to TMPDIR. When TMPDIR is also unset in the
    // nested scope, the fallback is "/tmp".
    ScopedEnv tmp("TMP", std::string(""));
    ScopedEnv temp("TEMP", std::nullopt);
    ScopedEnv tmpdir("TMPDIR", std::string("/var/x"));
    EXPECT_EQ(GetTempDirectory(), "/var/x");
    ScopedEnv none("TMPDIR", std::nullopt);
    EXPECT_EQ(GetTempDirectory(), "/tmp");
  }
  // Each name begins with the directory and prefix and ends in ".tmp". Two calls give two distinct
  // files, and a missing directory gives an empty string.
  std::string a = MakeUniqueTempFile("t_j", dir.Path());
  std::string b = MakeUniqueTempFile("t_j", dir.Path());
  EXPECT_NE(a, b);
  EXPECT_EQ(a.rfind(dir.Path() + "/t_j", 0), 0u);
  EXPECT_EQ(a.substr(a.size() - 4), ".tmp");
  EXPECT_EQ(CountEntries(dir.Path()), 2);  // the names are taken by creating the files
  EXPECT_EQ(MakeUniqueTempFile("x", dir.File("missing")), "");
}

TEST(SystemPaths, FileTimesAndWriteableCheck) {
  TempDir dir;
  std::string path = dir.File("f");
  ASSERT_TRUE(WriteFileAtomically(path, "x"));
  // The time is set and read back as a 64-bit value and must come back exactly.
  ASSERT_TRUE(SetFileModificationTime(path, 1234567890123456789LL));
  int64_t t = 0;
  ASSERT_TRUE(GetFileModificationTime(path, t));
  EXPECT_EQ(t, 1234567890123456789LL);
  EXPECT_FALSE(GetFileModificationTime(dir.File("none"), t));
  EXPECT_TRUE(IsWriteable(path));
  // Making the file read-only may not be possible here, so the IsWriteable check only runs when
  // the guard succeeded.
  ReadOnlyGuard guard(path);
  if (guard.Ok()) {
    EXPECT_FALSE(IsWriteable(path));
  }
}

TEST(SystemPaths, ProgramDirectoryHoldsThisProgram) {
  std::string dir = GetProgramDirectory();
  // The program directory is checked by finding the executable platform_tests inside it.
  EXPECT_TRUE(std::filesystem::exists(dir + "/platform_tests")) << dir;
}

}  // namespace

TEST(AtomicWriteBatch, ReplacesEveryFileKeepingPermissions) {
  TempDir dir;
  ASSERT_EQ(::mkdir(dir.File("sub").c_str(), 0755), 0);
  const std::string a = dir.File("a.txt"), b = dir.File("sub/b.txt"), c = dir.File("c.txt");
  ASSERT_TRUE(WriteFileAtomically(a, "old a"));
  ASSERT_TRUE(WriteFileAtomically(b, "old b"));
  ASSERT_EQ(::chmod(a.c_str(), 0600), 0);
  // A 0444 file can still be replaced, because the replacement is a rename in a writable
  // directory.
  ASSERT_EQ(::chmod(b.c_str(), 0444), 0);  // read-only: replaced as the single write does, still read-only
  AtomicWriteBatch batch;
  batch.Add(a, "new a");
  batch.Add(b, "first b");
  batch.Add(c, std::string("new\0c", 5));
  // Adding a path a second time overwrites its earlier content instead of adding an entry, so Size
  // stays 3 and "first b" is never written.
  batch.Add(b, "new b");  // the later content of a path wins
  EXPECT_EQ(batch.Size(), 3u);
  FileWriteResult r = batch.Commit();
  ASSERT_TRUE(r.ok) << r.error;
  // A successful Commit empties the batch.
  EXPECT_EQ(batch.Size(), 0u);
  EXPECT_EQ(ReadFile(a), "new a");
  EXPECT_EQ(ReadFile(b), "new b");
  EXPECT_EQ(ReadFile(c), std::string("new\0c", 5));
  struct stat st;
  ASSERT_EQ(::stat(a.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0600u);
  ASSERT_EQ(::stat(b.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0444u);
  EXPECT_EQ(CountEntries(dir.Path()), 3);  // a, c and sub: no temporaries or kept copies left
  EXPECT_EQ(CountEntries(dir.File("sub")), 1);
}

TEST(AtomicWriteBatch, AFailureMidBatchLeavesEveryTargetAsItWas) {
  TempDir dir;
  ASSERT_EQ(::mkdir(dir.File("locked").c_str(), 0755), 0);
  const std::string a = dir.File("a.txt"), locked = dir.File("locked/l.txt"), c = dir.File("c.txt");
  ASSERT_TRUE(WriteFileAtomically(a, "old a"));
  ASSERT_TRUE(WriteFileAtomically(locked, "old l"));
  struct Case {
    const char* what;
    std::string failing;
  };
  // One failing path has no directory; the other lies in a directory made read-only. The failing
  // path is added between a and c, so a failure must undo a write queued before it.
  for (const Case& k : {Case{"missing directory", dir.File("missing/x.txt")}, Case{"read-only directory", locked}}) {
    SCOPED_TRACE(k.what);
    std::optional<ReadOnlyGuard> guard;
    if (k.failing == locked) {
      guard.emplace(dir.File("locked"));
      // If the directory cannot be made read-only, that case is skipped.
      if (!guard->Ok()) continue;
    }
    AtomicWriteBatch batch;
    batch.Add(a, "new a");
    batch.Add(k.failing, "new");
    batch.Add(c, "new c");
    FileWriteResult r = batch.Commit();
    EXPECT_FALSE(r.ok);
    // Only the directory part of the failing path is looked for in the error. For
    // dir/missing/x.txt, that is dir/missing.
    EXPECT_NE(r.error.find(k.failing.substr(0, k.failing.rfind('/'))), std::string::npos) << r.error;
    // The guard is ended here, before the files and entries are checked.
    guard.reset();
    EXPECT_EQ(ReadFile(a), "old a");
    EXPECT_EQ(ReadFile(locked), "old l");
    EXPECT_FALSE(std::filesystem::exists(c));
    // a keeps its old content and c is never created, so no replacement happens until every file
    // has been written successfully.
    EXPECT_EQ(CountEntries(dir.Path()), 2);  // a and locked: the temporaries are gone
    EXPECT_EQ(CountEntries(dir.File("locked")), 1);
  }
}

TEST(AtomicWriteBatch, ACrashAtAnyPointAfterTheFlushLeavesEachFileOldOrNew) {
  // Stopped after the flush and before each replacement in turn: every target holds either its
  // old or its new content, the ones replaced so far in the order they were added.
  const std::vector<std::string> names = {"backup.bak", "a.java", "sub/b.java", "new.java"};
  // stop goes from 0 to 4; a value of 4 means no stop at all.
  for (std::size_t stop = 0; stop <= names.size(); ++stop) {
    SCOPED_TRACE("stopped before replacement " + std::to_string(stop));
    TempDir dir;
    ASSERT_EQ(::mkdir(dir.File("sub").c_str(), 0755), 0);
    for (std::size_t i = 0; i + 1 < names.size(); ++i) ASSERT_TRUE(WriteFileAtomically(dir.File(names[i]), "old"));
    AtomicWriteBatch batch;
    for (const std::string& n : names) batch.Add(dir.File(n), "new " + n);
    std::vector<std::size_t> seen;
    // The callback is called with index i before replacement i. Returning false stops the commit
    // there. For example, stop = 2 records 0, 1 and 2, leaves backup.bak and a.java new and
    // sub/b.java old, and never creates new.java.
    batch.crashPoint = [&](std::size_t i) {
      seen.push_back(i);
      return i < stop;
    };
    FileWriteResult r = batch.Commit();
    EXPECT_EQ(r.ok, stop == names.size()) << r.error;
    // One more call is seen than replacements made (stop + 1), but never more than four.
    EXPECT_EQ(seen.size(), std::min(stop + 1, names.size()));
    for (std::size_t i = 0; i < names.size(); ++i) {
      const std::string path = dir.File(names[i]);
      if (i < stop) {
        EXPECT_EQ(ReadFile(path), "new " + names[i]) << path;
      } else if (i + 1 < names.size()) {
        EXPECT_EQ(ReadFile(path), "old") << path;
      } else {
        EXPECT_FALSE(std::filesystem::exists(path)) << path;
      }
    }
  }
}

// Reading a file that is not a regular file (a FIFO put in a settings file's place, a device)
// answers at once that it cannot be read; a settings file that is a FIFO gives the defaults.
TEST(ReadWholeFile, RefusesAnythingButARegularFileWithoutWaiting) {
  TempDir dir;
  const std::string fifo = dir.File("tessary.ini");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  // Runs the read on another thread and waits up to a scaled five seconds. If it has not finished,
  // a non-blocking open for writing releases a reader blocked on the FIFO, and the failure is
  // recorded. Returning true then makes the caller's EXPECT_FALSE fail as well.
  auto finishes = [&fifo](std::function<bool()> read) {
    auto done = std::async(std::launch::async, read);
    if (done.wait_for(test_time::Scaled(std::chrono::seconds(5))) == std::future_status::ready) return done.get();
    int fd = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);  // let the blocked reader go
    if (fd >= 0) ::close(fd);
    done.wait();
    ADD_FAILURE() << "the read waited on the FIFO";
    return true;
  };
  std::string bytes = "kept";
  // A FIFO, a device and a directory are each refused. The output string keeps "kept", so a
  // refused read does not touch it.
  EXPECT_FALSE(finishes([&] { return ReadWholeFile(fifo, bytes); }));
  EXPECT_FALSE(finishes([&] { return ReadWholeFile("/dev/null", bytes); }));
  EXPECT_FALSE(finishes([&] { return ReadWholeFile(dir.Path(), bytes); }));
  EXPECT_EQ(bytes, "kept");
  // A settings file that is a FIFO must give the default "none", so the comparison is false.
  EXPECT_FALSE(finishes([&] { return GetPrivateProfileString("Editor", "Editor", "none", 100, fifo) != "none"; }));
  // A regular file still reads whole.
  ASSERT_TRUE(WriteFileAtomically(dir.File("plain"), "abc"));
  EXPECT_TRUE(ReadWholeFile(dir.File("plain"), bytes));
  EXPECT_EQ(bytes, "abc");
}

// File functions: comparing, the write-if-changed rule, read-only files, directories.
#include "UtilFixture.h"
#include "model/util/FileUtil.h"
#include "platform/PlatformServices.h"
#include "platform/SystemPaths.h"
#include "zeps/ByteStreams.h"

namespace {

using FileUtilTest = UtilTest;

TEST_F(FileUtilTest, CompareFileWithText) {
  std::string path = dir.File("f");
  // CompareFileWithText answers 0 for a missing file, 1 for equal contents and 2 for any
  // difference; a prefix or an extension of the file's contents counts as different.
  ASSERT_TRUE(WriteFileAtomically(path, "abcd"));
  EXPECT_EQ(CompareFileWithText(path.c_str(), "abc", false), 2);
  EXPECT_EQ(CompareFileWithText(path.c_str(), "abcd", false), 1);
  EXPECT_EQ(CompareFileWithText(path.c_str(), "abcde", false), 2);
  ASSERT_TRUE(WriteFileAtomically(path, "abc"));
  EXPECT_EQ(CompareFileWithText(path.c_str(), "abcd", false), 2);
  EXPECT_EQ(CompareFileWithText(path.c_str(), "abc", false), 1);
  EXPECT_EQ(CompareFileWithText(dir.File("none").c_str(), "abc", false), 0);
  ASSERT_TRUE(WriteFileAtomically(path, "a\r\nb\r\n"));
  // In text mode the "\n" line ends match the file's "\r\n"; without it they differ.
  // CompareFileWithBytes needs the exact bytes.
  EXPECT_EQ(CompareFileWithText(path.c_str(), "a\nb\n", true), 1);
  EXPECT_EQ(CompareFileWithText(path.c_str(), "a\nb\n", false), 2);
  EXPECT_EQ(CompareFileWithBytes(path, "a\r\nb\r\n", false), 1);
}

// A file larger than one piece of the comparison: equal, differing in its last byte, and
// shorter or longer by one.
TEST_F(FileUtilTest, CompareLargeFileWithBytes) {
  std::string path = dir.File("large");
  // The 200000 bytes exceed one piece of the comparison, so the pieces after the first are
  // compared too.
  std::string bytes(200000, 'x');
  // Every seventh byte gets a value from its index (i = 0 gives a zero byte), so the content is
  // not uniform and contains zeros.
  for (std::size_t i = 0; i < bytes.size(); i += 7) bytes[i] = static_cast<char>(i);
  ASSERT_TRUE(WriteFileAtomically(path, bytes));
  EXPECT_EQ(CompareFileWithBytes(path, bytes, false), 1);
  std::string other = bytes;
  other.back() = 'y';
  EXPECT_EQ(CompareFileWithBytes(path, other, false), 2);
  // substr(1) is one byte shorter, and appending "z" one byte longer; both must be reported as
  // different.
  EXPECT_EQ(CompareFileWithBytes(path, std::string_view(bytes).substr(1), false), 2);
  EXPECT_EQ(CompareFileWithBytes(path, bytes + "z", false), 2);
  std::string back;
  ASSERT_TRUE(ReadWholeFile(path, back));
  EXPECT_EQ(back, bytes);
}

TEST_F(FileUtilTest, EqualFileIsNotTouchedAndChangedFileIsReplacedAtomically) {
  std::string path = dir.File("p.tpj");
  // The explicit length keeps the embedded zero; built from the literal alone, the string would
  // stop at "bin".
  std::string bytes("bin\0ary", 7);
  EXPECT_EQ(WriteFileIfChanged(path, bytes), WriteOutcome::Written);
  EXPECT_EQ(ReadFile(path), bytes);
  // A distinctive modification time: if the next call rewrote the file, the time read back would
  // differ.
  ASSERT_TRUE(SetFileModificationTime(path, 1000000000LL * 1000000000LL));
  struct stat before, after;
  ASSERT_EQ(::stat(path.c_str(), &before), 0);

  EXPECT_EQ(WriteFileIfChanged(path, bytes), WriteOutcome::Unchanged);
  int64_t mtime = 0;
  ASSERT_TRUE(GetFileModificationTime(path, mtime));
  EXPECT_EQ(mtime, 1000000000LL * 1000000000LL);

  // Same bytes before the zero, different after it: still a change.
  std::string changed("bin\0arY", 7);
  EXPECT_EQ(WriteFileIfChanged(path, changed), WriteOutcome::Written);
  ASSERT_EQ(::stat(path.c_str(), &after), 0);
  EXPECT_EQ(ReadFile(path), changed);
  // A different inode means the file was replaced by a new one rather than overwritten in place.
  EXPECT_NE(before.st_ino, after.st_ino);
  EXPECT_EQ(CountEntries(dir.Path()), 1);  // no temporary file left beside it
  EXPECT_EQ(boxes.Count(), 0u);
}

// The buffer's contents are taken by their length, so the zero byte inside "a\0b" neither ends the
// write nor the comparison.
TEST_F(FileUtilTest, BufferContentsAreTakenByLength) {
  std::string path = dir.File("d.tcd");
  BufferOutputStream buffer(false);
  buffer.WriteRaw("a\0b", 3);
  EXPECT_EQ(WriteFileIfChanged(&buffer, path.c_str()), WriteOutcome::Written);
  EXPECT_EQ(ReadFile(path), std::string("a\0b", 3));
  BufferOutputStream same(false);
  same.WriteRaw("a\0b", 3);
  EXPECT_EQ(WriteFileIfChanged(&same, path.c_str()), WriteOutcome::Unchanged);
}

TEST_F(FileUtilTest, ReadOnlyFilePromptsAndCancelLeavesItAlone) {
  std::string path = dir.File("ro.java");
  ASSERT_TRUE(WriteFileAtomically(path, "old"));
  ReadOnlyGuard guard(path);
  // Skips where this environment cannot make the file read-only.
  if (!guard.Ok()) GTEST_SKIP() << "cannot make a file read-only here";
  // After Ok the file is still read-only, so WaitUntilFileWritable asks again; the second answer,
  // Cancel, makes it return false. That is two boxes in all.
  boxes.Script(MbAnswer::Ok);      // "made writeable" - but it is not: asked again
  boxes.Script(MbAnswer::Cancel);  // give up
  EXPECT_FALSE(WaitUntilFileWritable(path.c_str()));
  ASSERT_EQ(boxes.Count(), 2u);
  EXPECT_EQ(boxes.Last().text, "File is read only: " + path +
                                   ".\n\nPlease make it writeable by checking out from revision control - the "
                                   "checked out file should be exactly the as the read only file but writable."
                                   "\n\nClick OK when the file is writeable.");
  EXPECT_EQ(boxes.Last().buttons, MbButtons::OkCancel);
  EXPECT_EQ(boxes.Last().caption, "Warning");

  // No answer is scripted, so the prompt answers Cancel; the write is abandoned as ReadOnly and
  // "old" stays.
  EXPECT_EQ(WriteFileIfChanged(path, "new"), WriteOutcome::ReadOnly);  // unscripted: Cancel
  guard.Release();
  EXPECT_EQ(ReadFile(path), "old");
  EXPECT_TRUE(WaitUntilFileWritable(path.c_str()));
  // A file that does not exist counts as writable.
  EXPECT_TRUE(WaitUntilFileWritable(dir.File("absent").c_str()));
}

// Makes the file writeable when the user is asked, as a user checking it out would.
class CheckoutOnPrompt : public MessageBoxHandler {
public:
  explicit CheckoutOnPrompt(ReadOnlyGuard& guard) : guard_(guard) {}
  MbAnswer Show(const MessageBoxRequest&) override {
    ++prompts;
    guard_.Release();
    return MbAnswer::Ok;
  }
  int prompts = 0;

private:
  // Held by reference: the guard must outlive this handler.
  ReadOnlyGuard& guard_;
};

TEST_F(FileUtilTest, WriteWaitsUntilTheFileIsMadeWriteable) {
  std::string path = dir.File("ro.java");
  ASSERT_TRUE(WriteFileAtomically(path, "old"));
  ReadOnlyGuard guard(path);
  if (!guard.Ok()) GTEST_SKIP() << "cannot make a file read-only here";
  CheckoutOnPrompt user(guard);
  {
    // Installs the handler for this scope only; the fixture's recorded boxes are not used here.
    ScopedPlatformServices services;
    services->messageBoxes = &user;
    EXPECT_EQ(WriteFileIfChanged(path, "new"), WriteOutcome::Written);
  }
  // Exactly one prompt: the first retry after Ok already succeeds.
  EXPECT_EQ(user.prompts, 1);
  EXPECT_EQ(ReadFile(path), "new");
}

TEST_F(FileUtilTest, FailedWriteIsReportedAndKeepsTheOldFile) {
  std::string sub = dir.File("sub");
  std::filesystem::create_directory(sub);
  std::string path = sub + "/f";
  ASSERT_TRUE(WriteFileAtomically(path, "old"));
  {
    // Only the directory is locked; the file itself stays writable. The write still fails, as the
    // file is replaced by a new one in that directory (see the inode check above).
    ReadOnlyGuard guard(sub);
    if (!guard.Ok()) GTEST_SKIP() << "cannot make a directory read-only here";
    EXPECT_EQ(WriteFileIfChanged(path, "new"), WriteOutcome::Failed);
    ASSERT_EQ(boxes.Count(), 1u);
    EXPECT_NE(boxes.Last().text.find(path), std::string::npos);
    // The third argument makes the failure quiet: no new box.
    EXPECT_EQ(WriteFileIfChanged(path, "new", true), WriteOutcome::Failed);
    EXPECT_EQ(boxes.Count(), 1u);  // quiet
    // Here the third argument picks binary mode, not quiet, so this failure adds the second box.
    EXPECT_FALSE(WriteTextToFile(path.c_str(), "x", true));
    EXPECT_EQ(boxes.Count(), 2u);
  }
  EXPECT_EQ(ReadFile(path), "old");
  EXPECT_EQ(CountEntries(sub), 1);
}

TEST_F(FileUtilTest, WriteTextToFileInTextAndBinaryMode) {
  std::string path = dir.File("t");
  // Text mode (false) writes each "\n" as "\r\n"; binary mode (true) writes the bytes as given.
  EXPECT_TRUE(WriteTextToFile(path.c_str(), "a\nb\n", false));
  EXPECT_EQ(ReadFile(path), "a\r\nb\r\n");
  EXPECT_TRUE(WriteTextToFile(path.c_str(), "a\nb\n", true));
  EXPECT_EQ(ReadFile(path), "a\nb\n");
}

TEST_F(FileUtilTest, ExistenceTests) {
  std::string file = dir.File("f");
  ASSERT_TRUE(WriteFileAtomically(file, ""));
  EXPECT_TRUE(FileExists(file.c_str()));
  // FileExists holds for files only: a directory, an empty path, a null path and a missing file
  // all give false.
  EXPECT_FALSE(FileExists(dir.Path().c_str()));
  EXPECT_FALSE(FileExists(""));
  EXPECT_FALSE(FileExists(nullptr));
  EXPECT_FALSE(FileExists(dir.File("none").c_str()));
  EXPECT_TRUE(IsFileReadable(file));
  EXPECT_FALSE(IsFileReadable(dir.Path()));
  EXPECT_FALSE(IsFileReadable(dir.File("none")));
  // A null or empty path counts as an existing directory, and a trailing separator of either kind
  // is accepted.
  EXPECT_TRUE(DirectoryExists(nullptr));
  EXPECT_TRUE(DirectoryExists(""));
  EXPECT_TRUE(DirectoryExists((dir.Path() + "\\").c_str()));
  EXPECT_TRUE(DirectoryExists((dir.Path() + "/").c_str()));
  EXPECT_FALSE(DirectoryExists(file.c_str()));
  EXPECT_FALSE(DirectoryExists(dir.File("none").c_str()));
  // true converts every separator to '/', false to '\\'.
  EXPECT_EQ(ConvertPathSeparators(true, "a\\b/c"), "a/b/c");
  EXPECT_EQ(ConvertPathSeparators(false, "a\\b/c"), "a\\b\\c");
  // A class's package from a hand-made file stays below the project's folder, unless it names a
  // folder of its own (an import's destination).
  const std::pair<const char*, const char*> packages[] = {{"com.shop", "com/shop"},
                                                          {"com\\shop", "com/shop"},
                                                          {"", ""},
                                                          {".x.y", "x/y"},
                                                          {"\\x\\y", "x/y"},
                                                          {"..\\..\\esc", "esc"},
                                                          {"a/../../b", "a/b"},
                                                          {"a..b.", "a/b"},
                                                          {".", ""},
                                                          {"/home/u/dest", "/home/u/dest"}};
  // Dots and either slash separate parts; empty and ".." parts are dropped, so "..\\..\\esc" gives
  // "esc" and "a..b." gives "a/b". Only an absolute path such as "/home/u/dest" is kept whole.
  for (const auto& [package, directory] : packages) EXPECT_EQ(PackageDirectoryWithin(package), directory) << package;
  // The name Java gives the package: a chosen folder is named from the project's folder.
  const std::pair<const char*, const char*> names[] = {
      {"com.acme", "com.acme"},       {"com\\acme", "com.acme"},         {".x.y", "x.y"},
      {"..\\..\\up", "up"},          {"/p/proj/com/acme", "com.acme"}, {"/p/proj", ""},
      {"/p/project/x", ""},           {"/elsewhere/x", ""},             {"", ""}};
  for (const auto& [package, name] : names) {
    // "/p/proj/com/acme" lies below the project folder and becomes "com.acme"; "/p/project/x"
    // merely shares the text "/p/proj" and gives "". A trailing slash on the folder changes
    // nothing.
    EXPECT_EQ(JavaPackageName(package, "/p/proj/"), name) << package;
    EXPECT_EQ(JavaPackageName(package, "/p/proj"), name) << package;
  }
  // With no project folder, an absolute package has no Java name.
  EXPECT_EQ(JavaPackageName("/p/proj/x", ""), "");
  // A class's name from a damaged or hand-made file stays one file name.
  EXPECT_EQ(ClassFileNameWithin("Product"), "Product");
  // Each '/', '\\' and ':' becomes '_' while dots stay, so "../../x\\y:z" gives ".._.._x_y_z": one
  // file name that cannot step out of its folder.
  EXPECT_EQ(ClassFileNameWithin("../../x\\y:z"), ".._.._x_y_z");
}

TEST_F(FileUtilTest, CreateDirectoryPathMakesEveryMissingDirectory) {
  std::string deep = dir.File("a/b/c");
  EXPECT_TRUE(CreateDirectoryPath(deep.c_str()));
  EXPECT_TRUE(std::filesystem::is_directory(deep));
  std::string backslashed = ConvertPathSeparators(false, dir.File("x/y")) + "\\";
  // Backslashes and a trailing backslash are accepted; the result is checked through the
  // forward-slash path.
  EXPECT_TRUE(CreateDirectoryPath(backslashed.c_str()));
  EXPECT_TRUE(std::filesystem::is_directory(dir.File("x/y")));
  EXPECT_TRUE(CreateDirectoryPath(deep.c_str()));  // already there

  // Relative and drive paths make nothing.
  std::string cwd = std::filesystem::current_path();
  std::filesystem::current_path(dir.Path());
  // These calls return true yet create nothing; the checks run after the working directory is
  // restored, against the test folder.
  EXPECT_TRUE(CreateDirectoryPath("rel/dir"));
  EXPECT_TRUE(CreateDirectoryPath("C:\\tools\\x"));
  EXPECT_TRUE(CreateDirectoryPath("ab"));
  std::filesystem::current_path(cwd);
  EXPECT_FALSE(std::filesystem::exists(dir.File("rel")));
  EXPECT_FALSE(std::filesystem::exists(dir.File("C:")));

  // A file in the way, or a directory that cannot be written, gives false.
  std::string file = dir.File("file");
  ASSERT_TRUE(WriteFileAtomically(file, ""));
  // A regular file where a directory must go gives false.
  EXPECT_FALSE(CreateDirectoryPath((file + "/sub").c_str()));
  std::string locked = dir.File("locked");
  std::filesystem::create_directory(locked);
  ReadOnlyGuard guard(locked);
  // Runs only where the directory could be locked.
  if (guard.Ok()) {
    EXPECT_FALSE(CreateDirectoryPath((locked + "/n/m").c_str()));
  }
}

}  // namespace

namespace {

TEST_F(FileUtilTest, ABatchScopeWritesEveryChangedFileWhenItEnds) {
  const std::string a = dir.File("a.java"), b = dir.File("b.java");
  ASSERT_TRUE(WriteFileAtomically(a, "old a"));
  {
    FileWriteBatchScope batch;
    // Inside a batch the outcome is given when the write is queued; the disk is written only when
    // the outermost scope ends.
    EXPECT_EQ(WriteFileIfChanged(a, "new a"), WriteOutcome::Written);
    EXPECT_EQ(WriteFileIfChanged(b, "new b"), WriteOutcome::Written);
    {
      FileWriteBatchScope inner;                                           // nested: the outer scope writes
      EXPECT_EQ(WriteFileIfChanged(b, "new b"), WriteOutcome::Unchanged);  // compared with what is queued
    }
    EXPECT_EQ(ReadFile(a), "old a");           // nothing written before the batch ends
    // b is queued but not yet created.
    EXPECT_FALSE(std::filesystem::exists(b));  // not on disk yet
  }
  EXPECT_EQ(ReadFile(a), "new a");
  EXPECT_EQ(ReadFile(b), "new b");
  // Both targets exist and no temporary file is left.
  EXPECT_EQ(CountEntries(dir.Path()), 2);
  EXPECT_EQ(boxes.Count(), 0u);
}

TEST_F(FileUtilTest, AFailedBatchLeavesEveryFileAndIsReported) {
  const std::string a = dir.File("a.java");
  ASSERT_TRUE(WriteFileAtomically(a, "old a"));
  {
    FileWriteBatchScope batch;
    EXPECT_EQ(WriteFileIfChanged(a, "new a"), WriteOutcome::Written);
    // The missing directory is only found when the batch is written, so queuing still reports
    // Written.
    EXPECT_EQ(WriteFileIfChanged(dir.File("missing/b.java"), "new b"), WriteOutcome::Written);
    // Commit writes the queue at once; one failed target means no file is replaced.
    EXPECT_FALSE(batch.Commit());
  }
  EXPECT_EQ(ReadFile(a), "old a");
  // Neither the missing directory nor any temporary file was created.
  EXPECT_EQ(CountEntries(dir.Path()), 1);
  EXPECT_EQ(boxes.Count(), 1u);
}

}  // namespace

namespace {

// While the batch is open the queued files read as written; once it is on disk the waiting
// callbacks run.
TEST_F(FileUtilTest, AnOpenBatchReadsItsQueuedFilesBack) {
  const std::string a = dir.File("a.java"), b = dir.File("b.java");
  ASSERT_TRUE(WriteFileAtomically(a, "old a"));
  std::vector<bool> done;
  {
    FileWriteBatchScope batch;
    ASSERT_EQ(WriteFileIfChanged(a, "new a"), WriteOutcome::Written);
    ASSERT_EQ(WriteFileIfChanged(b, "new b"), WriteOutcome::Written);
    std::string bytes;
    // ReadFileAsWritten, FileExists and IsFileReadable all see the queued contents, even for b,
    // which is not yet on disk.
    ASSERT_TRUE(ReadFileAsWritten(a, bytes));
    EXPECT_EQ(bytes, "new a");
    EXPECT_TRUE(FileExists(b.c_str()));
    EXPECT_TRUE(IsFileReadable(b));
    EXPECT_EQ(CompareFileWithBytes(a, "old a", false), 1);  // the disk is not touched yet
    // The callback waits for the batch to be written; by then b holds its new contents on disk, so
    // it records true.
    WhenFilesWritten([&](bool ok) { done.push_back(ok && ReadFile(b) == "new b"); });
    EXPECT_TRUE(done.empty());
  }
  EXPECT_EQ(done, std::vector<bool>{true});
  // c.java was never queued and does not exist, so FileExists still reports false for it.
  EXPECT_FALSE(FileExists(dir.File("c.java").c_str()));
}

// One target that cannot be written keeps every file of the batch as it was, and the user is
// told once.
TEST_F(FileUtilTest, ABatchWithAnUnwritableTargetWritesNothing) {
  const std::string a = dir.File("a.java"), c = dir.File("c.java");
  const std::string lockedDir = dir.File("locked"), lockedFile = dir.File("ro.java");
  std::filesystem::create_directory(lockedDir);
  ASSERT_TRUE(WriteFileAtomically(a, "old a"));
  ASSERT_TRUE(WriteFileAtomically(lockedFile, "old ro"));
  struct Case {
    const char* what;
    std::string guarded;  // made read only for the case
    std::string target;
    WriteOutcome queued;
  };
  const Case cases[] = {
      {"read-only directory", lockedDir, lockedDir + "/n.java", WriteOutcome::Written},
      {"read-only file the user leaves so", lockedFile, lockedFile, WriteOutcome::ReadOnly},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    ReadOnlyGuard guard(k.guarded);
    // Skips a case whose guard cannot be applied here.
    if (!guard.Ok()) continue;
    boxes.Clear();
    std::vector<bool> done;
    bool committed = true;
    {
      FileWriteBatchScope batch;
      EXPECT_EQ(WriteFileIfChanged(a, "new a"), WriteOutcome::Written);
      EXPECT_EQ(WriteFileIfChanged(k.target, "new"), k.queued);  // an unscripted prompt answers Cancel
      EXPECT_EQ(WriteFileIfChanged(c, "new c"), WriteOutcome::Written);
      // Runs once with false when the commit fails.
      WhenFilesWritten([&](bool ok) { done.push_back(ok); });
      committed = batch.Commit();
    }
    // Released after the batch, so the checks and the next case find the target as it was before.
    guard.Release();
    EXPECT_FALSE(committed);
    EXPECT_EQ(done, std::vector<bool>{false});
    EXPECT_EQ(ReadFile(a), "old a");
    EXPECT_EQ(ReadFile(lockedFile), "old ro");
    EXPECT_FALSE(FileExists(c.c_str()));
    EXPECT_EQ(CountEntries(dir.Path()), 3);  // a, ro.java and locked: no temporaries
    EXPECT_EQ(CountEntries(lockedDir), 0);
    ASSERT_FALSE(boxes.Boxes().empty());
    EXPECT_NE(boxes.Last().text.find("keep their previous contents"), std::string::npos) << boxes.Last().text;
  }
}

}  // namespace

namespace {

// A FIFO (or any file that is not a regular one) where a file is to be written is never opened:
// the write is refused at once, the box names it, and the FIFO stays as it was.
TEST_F(FileUtilTest, ATargetThatIsNotARegularFileIsRefusedWithoutWaiting) {
  const std::string fifo = dir.File("pipe.qdm");
  ASSERT_TRUE(MakeFifo(fifo));
  struct Case {
    const char* what;
    std::function<bool()> refused;  // the call, answering whether it refused the target
    std::size_t boxes;              // boxes naming the FIFO
  };
  const Case cases[] = {
      {"write if changed", [&] { return WriteFileIfChanged(fifo, "new") == WriteOutcome::Failed; }, 1},
      {"write if changed, quiet", [&] { return WriteFileIfChanged(fifo, "new", true) == WriteOutcome::Failed; }, 0},
      {"generated file", [&] { return WriteGeneratedFile(fifo, "new") == WriteOutcome::Failed; }, 1},
      {"text to file", [&] { return !WriteTextToFile(fifo.c_str(), "new", true); }, 1},
      {"atomic write", [&] { return !WriteFileAtomically(fifo, "new").ok; }, 0},
      {"compare", [&] { return CompareFileWithBytes(fifo, "", false) == 0; }, 0},
      {"compare in text mode", [&] { return CompareFileWithText(fifo.c_str(), "", true) == 0; }, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    boxes.Clear();
    bool refused = false;
    // Opening a FIFO for writing blocks until a reader appears, so each call is timed to show it
    // was refused without opening the target.
    EXPECT_TRUE(ReturnsPromptly({fifo}, [&] { refused = c.refused(); })) << "waited in open";
    EXPECT_TRUE(refused);
    ASSERT_EQ(boxes.Count(), c.boxes);
    // Only the calls that report failures show the box; the quiet write, the atomic write and the
    // compares show none.
    if (c.boxes > 0) {
      EXPECT_NE(boxes.Last().text.find("'" + fifo + "' is not a regular file (a named pipe (FIFO))"), std::string::npos)
          << boxes.Last().text;
    }
    // The FIFO is neither replaced nor removed by any case.
    ASSERT_TRUE(IsFifo(fifo));
  }
}

// In a batch (a project saved with its diagram, a regenerated project) the special targets alone
// are left out; the other files are written, and the user is told once, with every name.
TEST_F(FileUtilTest, ABatchLeavesOutOnlyItsSpecialTargets) {
  const std::string project = dir.File("p.qdtprj"), diagram = dir.File("a.qdm"), mapping = dir.File("A.hbm.xml");
  const std::string other = dir.File("b.qdm"), manifest = dir.File("manifest.xml");
  ASSERT_TRUE(MakeFifo(diagram));
  ASSERT_TRUE(MakeFifo(mapping));
  ASSERT_TRUE(WriteFileAtomically(project, "old project"));
  bool committed = false;
  std::string error;
  std::vector<WriteOutcome> outcomes;
  // Each FIFO write fails as soon as it is queued, while the regular targets are queued as
  // Written.
  EXPECT_TRUE(ReturnsPromptly({diagram, mapping}, [&] {
    FileWriteBatchScope batch;
    outcomes.push_back(WriteFileIfChanged(diagram, "diagram"));
    outcomes.push_back(WriteFileIfChanged(project, "project"));
    outcomes.push_back(WriteFileIfChanged(other, "other"));
    outcomes.push_back(WriteGeneratedFile(mapping, "mapping"));
    outcomes.push_back(WriteGeneratedFile(manifest, "manifest"));
    committed = batch.Commit();
    error = batch.Error();
  })) << "waited in open";
  EXPECT_EQ(outcomes, (std::vector<WriteOutcome>{WriteOutcome::Failed, WriteOutcome::Written, WriteOutcome::Written,
                                                 WriteOutcome::Failed, WriteOutcome::Written}));
  // The batch still commits: the special targets are left out, not counted as a failed batch.
  EXPECT_TRUE(committed);
  EXPECT_EQ(ReadFile(project), "project");
  EXPECT_EQ(ReadFile(other), "other");
  EXPECT_EQ(ReadFile(manifest), "manifest");
  EXPECT_TRUE(IsFifo(diagram));
  EXPECT_TRUE(IsFifo(mapping));
  // One box names both FIFOs, and the batch's error text names them too.
  ASSERT_EQ(boxes.Count(), 1u);
  for (const std::string& name : {diagram, mapping}) {
    EXPECT_NE(boxes.Last().text.find("'" + name + "' is not a regular file"), std::string::npos) << boxes.Last().text;
    EXPECT_NE(error.find(name), std::string::npos) << error;
  }
  EXPECT_EQ(CountEntries(dir.Path()), 5);  // the five targets, no temporaries left
}

}  // namespace

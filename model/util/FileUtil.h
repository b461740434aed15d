// File and directory functions: existence tests, directory creation, the wait for a read-only
// file, and the write-if-changed rule that every writer of the system goes through.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

class BufferOutputStream;

// A file queued in the open batch (see FileWriteBatchScope) exists.
bool FileExists(const char* path);
bool IsFileReadable(const std::string& path);
// True for a null or empty path; one trailing backslash (or slash) is ignored.
bool DirectoryExists(const char* path);
// Creates every missing directory of an absolute path ('\' separators are taken as '/'); a
// relative path (a drive path such as "C:\a" among them) creates nothing and answers true.
// False when a directory could not be made.
bool CreateDirectoryPath(const char* path);
// Every '/' and '\' becomes '/' (forward) or '\'.
std::string ConvertPathSeparators(bool forward, const std::string& path);
// A class's name as the name of one file in its package's directory: '/', '\' and ':' become '_',
// so that no name (one read from a damaged or hand-made file) leads into another directory.
std::string ClassFileNameWithin(const std::string& name);
// A class's package as the directory of its files, relative to the project's folder with '/'
// between the parts. A package that begins with '/' is a folder the user chose (an import's
// destination) and is kept as it is. In any other, '.', '/' and '\' separate the parts and empty,
// "." and ".." parts are left out, so that neither a leading point nor ".." (typed before the
// dialogs checked packages, or in a hand-made file) leads above the project's folder.
std::string PackageDirectoryWithin(const std::string& package);
// Where the managed source of a class with this package and name goes, as the class writer names
// it: the package's directory (PackageDirectoryWithin, '/' between its parts, a '.' of a chosen
// folder taken as a separator too) and the name as one file in it (ClassFileNameWithin). The
// project's path maker joins them to the file's path.
struct ClassFilePlace {
  std::string directory;
  std::string name;
};
ClassFilePlace ClassFilePlaceOf(const std::string& package, const std::string& name);
// Whether two paths name one file: the same path once made absolute and freed of "." and ".."
// parts (compared case and all, as the file system does), or two existing names of one file (a
// link, a file system that ignores case).
bool IsSameFile(const std::string& a, const std::string& b);
// The name a Java file's package line and other classes' imports give a class's package, parts
// joined by '.'. A chosen folder below projectDir is named from there; one outside it has no
// package name (the class is in the unnamed package of that folder), as Java cannot name it.
std::string JavaPackageName(const std::string& package, const std::string& projectDir);

// While path exists and is not writeable, asks the user (OK / Cancel) to make it writeable.
// True when the file is writeable or absent; false when the user cancelled (the file stayed
// read-only).
bool WaitUntilFileWritable(const char* path);

// 0: the file cannot be opened; 1: it holds exactly text; 2: it differs. In text mode a
// CR LF pair in the file reads as one LF.
int CompareFileWithText(const char* path, const char* text, bool textMode);
int CompareFileWithBytes(const std::string& path, std::string_view bytes, bool textMode);

enum class WriteOutcome {
  Unchanged,  // the file already held these bytes: not touched
  Written,    // replaced atomically
  ReadOnly,   // the user gave up waiting for a read-only file: not touched
  Failed,     // the write failed: the old file is as it was; the user has been told
  Kept,       // another program changed the file and the user chose to keep its version
};

// The one rule for a write's outcome: a success only when the file holds the bytes (or, inside
// a batch, when they are queued for it; the batch reports what it could not write).
inline bool WriteSucceeded(WriteOutcome outcome) {
  return outcome == WriteOutcome::Written || outcome == WriteOutcome::Unchanged;
}

// The one writer of the system: compares the file with bytes (binary) and only when they
// differ waits for it to be writeable and replaces it atomically. Failures and a file left
// read-only are reported to the user (level 5) unless quiet. A target that is not a regular
// file is refused (Failed) without being opened, and named to the user.
WriteOutcome WriteFileIfChanged(const std::string& path, std::string_view bytes, bool quiet = false);
// Asked before a file that holds other bytes is replaced (not again for a file already queued in
// the open batch); false keeps the file as it is.
using OverwriteCheck = std::function<bool(const std::string& path)>;
// The same, asking mayOverwrite (when given) before the file is replaced; Kept when it said no.
WriteOutcome WriteFileIfChanged(const std::string& path, std::string_view bytes, bool quiet,
                                const OverwriteCheck& mayOverwrite);
// The check for a file the program last read or wrote when its last-write time was seenTime
// (zero: the program has seen no such file): true when the file is absent or still has that
// time; otherwise another program has written it since (or made it), and the user is asked
// whether to overwrite it (Yes) or keep it as the other program left it (No).
bool MayOverwriteChangedFile(const std::string& path, int64_t seenTime);
// The file's last-write time, zero when it does not exist.
int64_t FileWriteTime(const std::string& path);
// Generated side files (mapping files, metadata, manifests): written when they differ, never
// waiting for a read-only file. A file that cannot be written (read only, no directory, a full
// disk) keeps its old content and the run goes on without it: inside a batch it is queued apart
// from the batch's other files, and the outermost batch reports every file it left out once,
// at its end; outside a batch the failure is reported at once. Nothing is reported when quiet.
WriteOutcome WriteGeneratedFile(const std::string& path, std::string_view bytes, bool quiet = false);
// A command that writes many files holds one of these while it runs: WriteFileIfChanged then
// queues each changed file (comparing with what is queued for it) and answers Written, and the
// files are written as one durable batch when the outermost scope ends (one flush for all
// rather than one per file), in the order they were queued. A failure, or a file left read
// only, leaves every file of the batch as it was and is reported to the user. A target that is
// not a regular file (a FIFO, a device) is never opened: it alone is refused (Failed), the rest
// of the batch is written, and the outermost scope names it to the user at its end.
class FileWriteBatchScope {
public:
  FileWriteBatchScope();
  ~FileWriteBatchScope();
  FileWriteBatchScope(const FileWriteBatchScope&) = delete;
  FileWriteBatchScope& operator=(const FileWriteBatchScope&) = delete;
  // Writes what is queued so far (the outermost scope only); false when the batch failed.
  bool Commit();
  // The caller tells the user about a failed batch itself (the outermost scope only).
  void Silence();
  // What the last Commit of this scope could not write: why the batch failed, and the targets
  // refused because they are not regular files; empty when everything was written.
  const std::string& Error() const { return error_; }

private:
  bool outermost_;
  std::string error_;
};

// Reads a file as the open batch will leave it: the bytes queued for it, else the file's.
bool ReadFileAsWritten(const std::string& path, std::string& bytes);
// Runs done(true) once the files queued so far are on disk (at once when no batch is open), or
// done(false) when the batch failed.
void WhenFilesWritten(std::function<void(bool written)> done);

// The buffer's contents (everything before the terminating zero that Terminate adds).
WriteOutcome WriteFileIfChanged(BufferOutputStream* buffer, const char* path);

// Writes text (without a terminating zero), converting LF to CR LF unless binary; the file is
// replaced atomically. True when written.
bool WriteTextToFile(const char* path, const char* text, bool binary);

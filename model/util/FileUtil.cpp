// File and directory functions and the write-if-changed rule.
#include "model/util/FileUtil.h"

#include <filesystem>
#include <memory>
#include <unordered_map>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstring>

#include "model/util/ReportMessage.h"
#include "platform/AtomicFile.h"
#include "platform/SystemPaths.h"
#include "platform/TextMode.h"

namespace {
// The batch of the outermost FileWriteBatchScope: the bytes queued for each path, in order.
struct QueuedFile {
  std::string path;
  std::string bytes;
  bool generated = false;  // a generated side file: written on its own, skipped when it cannot be
};
struct OpenBatch {
  std::vector<QueuedFile> files;
  std::unordered_map<std::string, std::size_t> index;
  std::vector<std::function<void(bool)>> whenWritten;
  std::string readOnly;              // a file of the batch that the user left read only
  std::vector<std::string> skipped;  // generated files not written, each with its reason
  std::vector<std::string> refused;  // targets that are not regular files: left out, each with its reason
  bool refusedQuiet = true;          // the same for the refused targets
  bool quiet = true;                 // failures are reported unless every queued write asked for quiet
  bool generatedQuiet = true;        // the same for the generated files
  bool silenced = false;             // the scope's owner reports a failure itself

  const std::string* Queued(const std::string& path) const {
    auto it = index.find(path);
    return it == index.end() ? nullptr : &files[it->second].bytes;
  }
  void Queue(const std::string& path, std::string_view bytes, bool generated) {
    auto [it, added] = index.try_emplace(path, files.size());
    if (added)
      files.push_back(QueuedFile{path, std::string(bytes), generated});
    else
      files[it->second].bytes.assign(bytes);
  }
};
std::unique_ptr<OpenBatch> openBatch;

std::string ReadOnlyReason(const std::string& path) { return "'" + path + "' is read only."; }

void ReportSkippedFiles(const std::vector<std::string>& reasons) {
  if (reasons.empty()) return;
  std::string text = reasons.size() == 1 ? "A generated file could not be written and keeps its previous contents:\n"
                                         : "These generated files could not be written and keep their previous "
                                           "contents:\n";
  for (const std::string& reason : reasons) text += "\n" + reason;
  ReportMessage(kLevelError, text.c_str());
}

std::string RefusedText(const std::vector<std::string>& reasons) {
  std::string text = reasons.size() == 1 ? "This file was not written, because it is not a regular file:\n"
                                         : "These files were not written, because they are not regular files:\n";
  for (const std::string& reason : reasons) text += "\n" + reason;
  return text;
}

// A target that is not a regular file (a FIFO, a device, a directory) is refused on its own: it
// is never opened, and the other files of a batch are written all the same.
bool RefuseSpecialTarget(const std::string& path, bool quiet) {
  std::string why = NotARegularFile(path);
  if (why.empty()) return false;
  if (openBatch != nullptr) {
    openBatch->refused.push_back(why);
    openBatch->refusedQuiet = openBatch->refusedQuiet && quiet;
  } else if (!quiet) {
    ReportMessage(kLevelError, RefusedText({why}).c_str());
  }
  return true;
}

bool FileOnDisk(const char* path) {
  struct stat st;
  return ::stat(path, &st) == 0 && !S_ISDIR(st.st_mode);
}
}  // namespace

bool FileExists(const char* path) {
  if (!path || !*path) return false;
  if (openBatch != nullptr && openBatch->Queued(path) != nullptr) return true;
  return FileOnDisk(path);
}

bool IsFileReadable(const std::string& path) {
  if (openBatch != nullptr && openBatch->Queued(path) != nullptr) return true;
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode) && ::access(path.c_str(), R_OK) == 0;
}

bool DirectoryExists(const char* path) {
  if (!path || !*path) return true;
  std::string p(path);
  if (p.size() > 1 && (p.back() == '\\' || p.back() == '/')) p.pop_back();
  p = ConvertPathSeparators(true, p);
  struct stat st;
  return ::stat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool CreateDirectoryPath(const char* path) {
  if (DirectoryExists(path)) return true;
  std::string p = ConvertPathSeparators(true, path);
  if (p.empty() || p.front() != '/') return true;  // only absolute paths are made
  std::string sofar;
  std::size_t pos = 1;
  while (pos <= p.size()) {
    std::size_t end = p.find('/', pos);
    if (end == std::string::npos) end = p.size();
    if (end > pos) {
      sofar += "/" + p.substr(pos, end - pos);
      struct stat st;
      if (::stat(sofar.c_str(), &st) == 0) {
        if (!S_ISDIR(st.st_mode)) {
          errno = ENOTDIR;  // a file stands where a directory must go
          return false;
        }
      } else if (::mkdir(sofar.c_str(), 0777) != 0 && errno != EEXIST) {
        return false;
      }
    }
    pos = end + 1;
  }
  return DirectoryExists(p.c_str());
}

std::string ConvertPathSeparators(bool forward, const std::string& path) {
  std::string out = path;
  char to = forward ? '/' : '\\';
  for (char& c : out) {
    if (c == '/' || c == '\\') c = to;
  }
  return out;
}

std::string ClassFileNameWithin(const std::string& name) {
  std::string out = name;
  for (char& c : out)
    if (c == '/' || c == '\\' || c == ':') c = '_';
  return out;
}

std::string PackageDirectoryWithin(const std::string& package) {
  if (!package.empty() && package[0] == '/') return package;
  std::string out, part;
  for (std::size_t i = 0; i <= package.size(); ++i) {
    char c = i < package.size() ? package[i] : '.';
    if (c != '.' && c != '/' && c != '\\') {
      part += c;
      continue;
    }
    if (!part.empty()) out += (out.empty() ? "" : "/") + part;
    part.clear();
  }
  return out;
}

ClassFilePlace ClassFilePlaceOf(const std::string& package, const std::string& name) {
  ClassFilePlace place{PackageDirectoryWithin(package), ClassFileNameWithin(name)};
  for (char& c : place.directory)
    if (c == '.' || c == '\\') c = '/';
  return place;
}

bool IsSameFile(const std::string& a, const std::string& b) {
  if (a == b) return true;
  std::error_code failed;
  const std::filesystem::path first = std::filesystem::absolute(a, failed).lexically_normal();
  if (!failed) {
    const std::filesystem::path second = std::filesystem::absolute(b, failed).lexically_normal();
    if (!failed && first == second) return true;
  }
  struct stat one, two;
  return ::stat(a.c_str(), &one) == 0 && ::stat(b.c_str(), &two) == 0 && one.st_dev == two.st_dev &&
         one.st_ino == two.st_ino;
}

std::string JavaPackageName(const std::string& package, const std::string& projectDir) {
  std::string directory = PackageDirectoryWithin(package);
  if (!directory.empty() && directory[0] == '/') {
    std::string root = projectDir;
    while (!root.empty() && root.back() == '/') root.pop_back();
    if (root.empty() || directory.compare(0, root.size() + 1, root + "/") != 0) return std::string();
    directory = PackageDirectoryWithin(directory.substr(root.size() + 1));
  }
  for (char& c : directory)
    if (c == '/') c = '.';
  return directory;
}

bool WaitUntilFileWritable(const char* path) {
  // Only a file on disk can be read only (not one queued in the open batch).
  while (path && FileOnDisk(path) && !IsWriteable(path)) {
    std::string text = std::string("File is read only: ") + path +
                       ".\n\nPlease make it writeable by checking out from revision control - the "
                       "checked out file should be exactly the as the read only file but "
                       "writable.\n\nClick OK when the file is writeable.";
    if (ReportMessage(kLevelPrompt, text.c_str(), MbButtons::OkCancel) != MbAnswer::Ok) {
      return false;
    }
  }
  return true;
}

namespace {
// Compares the file with bytes piece by piece, so that a large file is never held whole:
// 0 when it cannot be opened or read, 1 when it holds exactly bytes, 2 when it differs.
int CompareFileContents(const std::string& path, std::string_view bytes) {
  // Opened without waiting: a FIFO or a device put in the file's place must not hold the program
  // (and the query service with it) in open; what is not a regular file is not compared.
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) return 0;
  struct stat st;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return 0;
  }
  // A file of another size differs: known without reading it.
  if (static_cast<std::size_t>(st.st_size) != bytes.size()) {
    ::close(fd);
    return 2;
  }
  std::vector<char> chunk(1 << 16);
  std::size_t at = 0;
  int answer = 1;
  for (;;) {
    ssize_t n = ::read(fd, chunk.data(), chunk.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      answer = 0;
      break;
    }
    if (n == 0) {
      if (at != bytes.size()) answer = 2;
      break;
    }
    const auto got = static_cast<std::size_t>(n);
    if (got > bytes.size() - at || std::memcmp(chunk.data(), bytes.data() + at, got) != 0) {
      answer = 2;
      break;
    }
    at += got;
  }
  ::close(fd);
  return answer;
}
}  // namespace

int CompareFileWithBytes(const std::string& path, std::string_view bytes, bool textMode) {
  if (!textMode) return CompareFileContents(path, bytes);
  std::string file;
  if (!ReadWholeFile(path, file)) return 0;
  if (textMode) file = TextModeFromDisk(file);
  return file == bytes ? 1 : 2;
}

int CompareFileWithText(const char* path, const char* text, bool textMode) {
  if (!path) return 0;
  return CompareFileWithBytes(path, text ? std::string_view(text) : std::string_view(), textMode);
}

FileWriteBatchScope::FileWriteBatchScope() : outermost_(openBatch == nullptr) {
  if (outermost_) openBatch = std::make_unique<OpenBatch>();
}

FileWriteBatchScope::~FileWriteBatchScope() {
  if (!outermost_) return;
  Commit();
  openBatch.reset();
}

bool FileWriteBatchScope::Commit() {
  if (!outermost_ || openBatch == nullptr) return true;
  OpenBatch done;
  std::swap(done, *openBatch);
  FileWriteResult result;
  AtomicWriteBatch batch;
  AtomicWriteBatch generated;
  std::vector<std::pair<std::string, std::string>> generatedFiles;
  for (QueuedFile& file : done.files) {
    if (file.generated)
      generatedFiles.emplace_back(file.path, std::move(file.bytes));
    else
      batch.Add(file.path, std::move(file.bytes));
  }
  if (!done.readOnly.empty()) {
    result.error = "'" + done.readOnly + "' is read only.";
  } else if (batch.Size() == 0) {
    result.ok = true;
  } else {
    result = batch.Commit();
  }
  error_ = result.ok ? std::string() : result.error;
  if (!result && !done.quiet && !done.silenced) {
    std::string text = "The files were not written and keep their previous contents.\n\n" + result.error;
    ReportMessage(kLevelError, text.c_str());
  }
  if (!done.refused.empty()) {
    const std::string text = RefusedText(done.refused);
    error_ += (error_.empty() ? "" : "\n\n") + text;
    if (!done.refusedQuiet && !done.silenced) ReportMessage(kLevelError, text.c_str());
  }
  // The generated files stand apart: one that cannot be written is left out, the others are
  // written all the same (one flush for all when nothing fails, else each on its own).
  for (const auto& [path, bytes] : generatedFiles) generated.Add(path, bytes);
  if (generated.Size() > 0 && !generated.Commit())
    for (const auto& [path, bytes] : generatedFiles)
      if (FileWriteResult one = WriteFileAtomically(path, bytes); !one) done.skipped.push_back(one.error);
  if (!done.generatedQuiet) ReportSkippedFiles(done.skipped);
  for (auto& callback : done.whenWritten) callback(result.ok);
  return result.ok;
}

void FileWriteBatchScope::Silence() {
  if (outermost_ && openBatch != nullptr) openBatch->silenced = true;
}

bool ReadFileAsWritten(const std::string& path, std::string& bytes) {
  if (openBatch != nullptr)
    if (const std::string* queued = openBatch->Queued(path)) {
      bytes = *queued;
      return true;
    }
  return ReadWholeFile(path, bytes);
}

void WhenFilesWritten(std::function<void(bool written)> done) {
  if (openBatch == nullptr) {
    done(true);
    return;
  }
  openBatch->whenWritten.push_back(std::move(done));
}

int64_t FileWriteTime(const std::string& path) {
  int64_t t = 0;
  return GetFileModificationTime(path, t) ? t : 0;
}

bool MayOverwriteChangedFile(const std::string& path, int64_t seenTime) {
  int64_t now = 0;
  if (!GetFileModificationTime(path, now) || now == seenTime) return true;
  MessageBoxRequest box;
  box.text = "'" + path +
             "' was changed by another program since it was read.\n\nOverwrite it? Yes replaces the other "
             "program's version with this one; No keeps the file as the other program left it and does not "
             "save this one.";
  box.caption = "File changed by another program";
  box.icon = MbIcon::Exclamation;
  box.buttons = MbButtons::YesNo;
  return ShowMessageBox(box) == MbAnswer::Yes;
}

WriteOutcome WriteFileIfChanged(const std::string& path, std::string_view bytes, bool quiet) {
  return WriteFileIfChanged(path, bytes, quiet, OverwriteCheck());
}

WriteOutcome WriteFileIfChanged(const std::string& path, std::string_view bytes, bool quiet,
                                const OverwriteCheck& mayOverwrite) {
  if (openBatch != nullptr) {
    const std::string* queued = openBatch->Queued(path);
    if (queued != nullptr ? *queued == bytes : CompareFileWithBytes(path, bytes, false) == 1) {
      return WriteOutcome::Unchanged;
    }
    if (queued == nullptr && RefuseSpecialTarget(path, quiet)) return WriteOutcome::Failed;
    // A file queued already was asked about when it first joined the batch.
    if (queued == nullptr && mayOverwrite && !mayOverwrite(path)) return WriteOutcome::Kept;
    if (!WaitUntilFileWritable(path.c_str())) {
      // The batch is all or nothing: one file the user left read only keeps every file.
      if (openBatch->readOnly.empty()) openBatch->readOnly = path;
      openBatch->quiet = openBatch->quiet && quiet;
      return WriteOutcome::ReadOnly;
    }
    openBatch->Queue(path, bytes, false);
    openBatch->quiet = openBatch->quiet && quiet;
    return WriteOutcome::Written;
  }
  if (CompareFileWithBytes(path, bytes, false) == 1) return WriteOutcome::Unchanged;
  if (RefuseSpecialTarget(path, quiet)) return WriteOutcome::Failed;
  if (mayOverwrite && !mayOverwrite(path)) return WriteOutcome::Kept;
  if (!WaitUntilFileWritable(path.c_str())) return WriteOutcome::ReadOnly;
  FileWriteResult result = WriteFileAtomically(path, bytes);
  if (!result) {
    if (!quiet) {
      std::string text = "The file was not written and keeps its previous contents.\n\n" + result.error;
      ReportMessage(kLevelError, text.c_str());
    }
    return WriteOutcome::Failed;
  }
  return WriteOutcome::Written;
}

WriteOutcome WriteGeneratedFile(const std::string& path, std::string_view bytes, bool quiet) {
  if (openBatch != nullptr) {
    const std::string* queued = openBatch->Queued(path);
    if (queued != nullptr ? *queued == bytes : CompareFileWithBytes(path, bytes, false) == 1) {
      return WriteOutcome::Unchanged;
    }
    openBatch->generatedQuiet = openBatch->generatedQuiet && quiet;
    if (queued == nullptr && RefuseSpecialTarget(path, quiet)) return WriteOutcome::Failed;
    if (queued == nullptr && FileOnDisk(path.c_str()) && !IsWriteable(path)) {
      openBatch->skipped.push_back(ReadOnlyReason(path));
      return WriteOutcome::ReadOnly;
    }
    openBatch->Queue(path, bytes, true);
    return WriteOutcome::Written;
  }
  if (CompareFileWithBytes(path, bytes, false) == 1) return WriteOutcome::Unchanged;
  if (RefuseSpecialTarget(path, quiet)) return WriteOutcome::Failed;
  if (FileOnDisk(path.c_str()) && !IsWriteable(path)) {
    if (!quiet) ReportSkippedFiles({ReadOnlyReason(path)});
    return WriteOutcome::ReadOnly;
  }
  FileWriteResult result = WriteFileAtomically(path, bytes);
  if (!result) {
    if (!quiet) ReportSkippedFiles({result.error});
    return WriteOutcome::Failed;
  }
  return WriteOutcome::Written;
}

bool WriteTextToFile(const char* path, const char* text, bool binary) {
  if (!path || !*path) return false;
  std::string_view bytes = text ? std::string_view(text) : std::string_view();
  FileWriteResult result = binary ? WriteFileAtomically(path, bytes) : WriteFileAtomically(path, TextModeToDisk(bytes));
  if (!result) {
    std::string message = "The file was not written and keeps its previous contents.\n\n" + result.error;
    ReportMessage(kLevelError, message.c_str());
  }
  return result.ok;
}

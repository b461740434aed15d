// The source import run: the specification reader, the per-file import and the Keep sections.
#include "codegen/import/SourceImport.h"

#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <sstream>

#include "codegen/grammar/GrammarIds.h"
#include "codegen/grammar/GrammarTable.h"
#include "codegen/grammar/TokenStack.h"
#include "codegen/import/ImportServices.h"
#include "codegen/import/ImportState.h"
#include "codegen/import/ImportedModel.h"
#include "codegen/import/JavaGrammarActions.h"
#include "codegen/java/ClassPE.h"
#include "codegen/java/JavaWriterServices.h"
#include "codegen/source/SourceAccess.h"
#include "model/classmodel/CClass.h"
#include "model/project/ModelRepository.h"
#include "model/projectseams/ProjectSeams.h"
#include "model/util/FileUtil.h"
#include "model/util/ReportMessage.h"
#include "platform/AtomicFile.h"
#include "platform/MessageBox.h"
#include "platform/TextMode.h"

namespace {

constexpr std::size_t kMaxSpecLine = 398;
constexpr std::size_t kMaxPathField = 299;
constexpr std::size_t kMaxFlagsField = 9;

std::string Format(const char* format, const std::string& a) {
  std::vector<char> buffer(std::strlen(format) + a.size() + 64);
  std::snprintf(buffer.data(), buffer.size(), format, a.c_str());
  return buffer.data();
}

std::string Unquote(std::string field) {
  std::string out;
  for (char c : field) {
    if (c == '"') continue;
    out += c == '<' ? ' ' : c;
  }
  return out;
}

std::string ToSlashes(std::string path) {
  for (char& c : path)
    if (c == '\\') c = '/';
  return path;
}

// A directory of the specification, relative to the project directory unless absolute.
std::string Resolve(const std::string& dir) {
  std::string d = ToSlashes(dir);
  if (!d.empty() && d[0] == '/') return d;
  std::string base = GetImportBaseDirectory();
  if (d.empty() || d == ".") return base;
  return base + "/" + d;
}

std::string JoinPath(const std::string& dir, const std::string& name) {
  if (dir.empty()) return name;
  return dir.back() == '/' ? dir + name : dir + "/" + name;
}

// A name beside path that no file has yet: path ".bak", then ".bak1", ".bak2" ...
std::string FreeBackupName(const std::string& path) {
  std::string candidate = path + ".bak";
  for (int i = 1; FileExists(candidate.c_str()); ++i) candidate = path + ".bak" + std::to_string(i);
  return candidate;
}

// The first folder of a destination directory whose name holds a dot (other than "." and
// ".."), or empty.
std::string DottedFolder(const std::string& directory) {
  std::string part;
  for (std::size_t i = 0; i <= directory.size(); ++i) {
    char c = i < directory.size() ? directory[i] : '/';
    if (c != '/' && c != '\\') {
      part += c;
      continue;
    }
    if (part.find('.') != std::string::npos && part.find_first_not_of('.') != std::string::npos) return part;
    part.clear();
  }
  return std::string();
}

bool IsBlankLine(const std::string& line) { return line.find_first_not_of(" \t\r\v\f") == std::string::npos; }

std::string ProjectSourceExtension() {
  if (auto* repository = dynamic_cast<ModelRepository*>(GetProjectController().GetCurrentProject()))
    if (!repository->GetSourceExtension().empty()) return repository->GetSourceExtension();
  return "java";
}

// The class writer of a file that the import made: writes it anew with given Keep sections in
// one write, as a fresh file followed by ReplaceSection on each section would.
class ImportClassWriter : public ClassPEj {
public:
  using ClassPEj::ClassPEj;

  // classEnd goes before the class's closing brace, afterClass after it.
  // keepBackup: the old file is the user's (a class refreshed by the import), not the import's
  // own, and is kept as the backup.
  bool WriteWithKeepSections(const char* const* names, const std::string* texts, int count, const std::string& classEnd,
                             const std::string& afterClass, bool keepBackup = false) {
    if (!InitAccess(kJavaFileKind, !FileExists(GetFilePath().c_str()))) return false;
    // No old text: every section from the model, the methods with their bodies.
    tokenizer_ = std::make_unique<SourceAccess>(nullptr, newText_.get());
    oldFileExisted_ = oldFileExisted_ && keepBackup;
    if (!WriteSections(kJavaSections, kSectionCount)) {
      CancelModification();
      return false;
    }
    std::string text = newText_->str();
    for (int i = 0; i < count; ++i) {
      if (texts[i].empty()) continue;
      std::string marker = std::string("// -[") + names[i] + "]-";
      std::size_t at = text.find(marker);
      if (at == std::string::npos) continue;
      text.insert(at + marker.size(), "\n" + texts[i]);
    }
    if (!classEnd.empty() || !afterClass.empty()) {
      std::size_t close = text.rfind('}');
      if (close != std::string::npos) {
        if (!afterClass.empty()) text.insert(close + 1, "\n\n" + afterClass + "\n");
        if (!classEnd.empty()) text.insert(close, classEnd + "\n");
      }
    }
    newText_->str(std::string());
    *newText_ << text;
    return CommitModification();
  }
};

}  // namespace

// ---- the specification line -------------------------------------------------------------------

SpecLineStatus ParseImportSpecLine(const std::string& line, ImportSpecLine& out, int& fields) {
  fields = 0;
  if (IsBlankLine(line)) return SpecLineStatus::Empty;
  std::string marked = line;
  bool quoted = false;
  for (char& c : marked) {
    if (c == '"')
      quoted = !quoted;
    else if (quoted && c == ' ')
      c = '<';
  }
  std::istringstream in(marked);
  std::string field[4];
  while (fields < 4 && in >> field[fields]) ++fields;
  if (fields < 4) return SpecLineStatus::TooFewFields;
  for (int i = 0; i < 3; ++i)
    if (field[i].size() > kMaxPathField) return SpecLineStatus::FieldTooLong;
  if (field[3].size() > kMaxFlagsField) return SpecLineStatus::FieldTooLong;
  out = ImportSpecLine();
  out.fileName = field[0];
  out.sourceDirectory = Unquote(field[1]);
  out.destinationDirectory = Unquote(field[2]);
  for (char c : field[3]) {
    switch (c) {
      case 'L':
      case 'l':
        out.library = true;
        break;
      case 'U':
      case 'u':
        out.library = false;
        break;
      case 'P':
      case 'p':
        out.persistent = true;
        break;
      case 'T':
      case 't':
        out.persistent = false;
        break;
      case 'A':
      case 'a':
        out.isAbstract = true;
        break;
      case 'O':
      case 'o':
      case 'N':
      case 'n':
        break;
      default:
        return SpecLineStatus::BadFlags;
    }
  }
  return SpecLineStatus::Ok;
}

// ---- the run ----------------------------------------------------------------------------------

bool IsImportWindowOpen() { return GetImportState().windowOpen; }

std::string GetImportBaseDirectory() {
  std::string dir = GetJavaProjectContext().GetProjectDirectory();
  if (!dir.empty()) {
    dir = ToSlashes(dir);
    while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
    return dir;
  }
  char cwd[4096];
  return getcwd(cwd, sizeof cwd) ? std::string(cwd) : std::string(".");
}

void ShowImportProgress(long line) {
  ImportProgress& progress = GetImportProgress();
  progress.ShowLine(line);
  progress.PumpOneMessage();
}

void ReportParseError(int code) {
  ImportState& s = GetImportState();
  int line = 0;
  const char* text = "";
  if (s.lexer) s.lexer->GetPosition(line, text);
  std::string lineText = text ? text : "";
  while (!lineText.empty() && (lineText.back() == '\n' || lineText.back() == '\r')) lineText.pop_back();
  // A line of a generated or damaged file can be megabytes long: the message shows its start.
  constexpr std::size_t kShownLine = 200;
  if (lineText.size() > kShownLine) lineText = lineText.substr(0, kShownLine) + "...";
  std::vector<char> buffer(s.sourcePath.size() + lineText.size() + 96);
  std::snprintf(buffer.data(), buffer.size(), "Error %d in %s near line# %ld, \n\"%s\"", code, s.sourcePath.c_str(),
                static_cast<long>(line), lineText.c_str());
  LogImportWarning(std::string(buffer.data()) + "\n");
  ReportMessage(kLevelError, buffer.data());
}

bool RunImportSpec(const char* specFile) {
  ImportWin window(specFile ? specFile : "");
  window.ImportSpecFile();
  return !window.Failed();
}

ImportWin::ImportWin(std::string specPath) : specPath_(std::move(specPath)) {
  GetImportState().windowOpen = true;
  MarkImportRunning(true);
  GetImportState().currentAccess = kAccessProtected;
  GetImportProgress().Open();
}

ImportWin::~ImportWin() {
  GetImportProgress().Close();
  MarkImportRunning(false);
  GetImportState().windowOpen = false;
}

bool ImportWin::CheckCanClose() { return CheckImportCanClose(); }

bool CheckImportCanClose() {
  ImportProgress& progress = GetImportProgress();
  if (progress.IsClassDetailsDialogOpen()) {
    ShowMessageBox("Close Class Details dialog box and try again.", "Can not close Import window");
    return false;
  }
  MarkImportRunning(false);
  return true;
}

void ImportWin::ImportSpecFile() {
  std::string bytes;
  if (!ReadWholeFile(specPath_, bytes)) {
    // Nothing to read: the log and the grammar still go through their start and end.
    RunLines(std::string());
    ReportMessage(kLevelError, Format("Could not open import spec file: %s.\n", specPath_).c_str());
    return;
  }
  ImportSpecText(bytes);
}

void ImportWin::ImportSpecText(const std::string& bytes) { RunLines(TextModeFromDisk(bytes)); }

bool ImportWin::RunLines(const std::string& text) {
  ImportState& s = GetImportState();
  std::ostringstream log;
  s.log = &log;
  s.noWarnings = true;
  auto table = std::make_unique<JavaImportGrammarTable>();
  table->Load();
  std::optional<CurrentGrammarScope> current(std::in_place, table.get());
  ImportProgress& progress = GetImportProgress();
  progress.EnableMainWindow(false);
  // Every file the import writes goes to disk as one durable batch at the end; until then the
  // import reads them as queued.
  std::optional<FileWriteBatchScope> files(std::in_place);
  std::size_t pos = 0;
  int lineNumber = 0;
  while (pos < text.size() && IsImportRunning()) {
    std::size_t nl = text.find('\n', pos);
    std::string line = text.substr(pos, nl == std::string::npos ? std::string::npos : nl - pos);
    pos = nl == std::string::npos ? text.size() : nl + 1;
    ++lineNumber;
    if (line.size() > kMaxSpecLine) {
      LogImportWarning("Line " + std::to_string(lineNumber) + " of the import specification is longer than " +
                       std::to_string(kMaxSpecLine) + " characters and was skipped.\n");
      continue;
    }
    ImportSpecLine spec;
    int fields = 0;
    SpecLineStatus status = ParseImportSpecLine(line, spec, fields);
    if (status == SpecLineStatus::Empty) continue;
    if (status == SpecLineStatus::TooFewFields || status == SpecLineStatus::FieldTooLong) {
      char message[200];
      std::snprintf(message, sizeof message,
                    "Incorrect format on line %d. Scanned %d fields.\nCorrect format is: filename srcdir destdir flags",
                    lineNumber, fields);
      ReportMessage(kLevelError, message);
      break;
    }
    if (status == SpecLineStatus::BadFlags) {
      ReportMessage(kLevelError,
                    "where flags is a 3 or 4 char string made up of L|U P|T O|N [A] eg., LTO with no spaces");
      break;
    }
    s.sourceExtension = ProjectSourceExtension();
    LogImport("Importing: " + spec.fileName + " in " + spec.sourceDirectory + "\n");
    ImportFile(spec);
    progress.FileDone();
  }
  if (!files->Commit()) {
    LogImportWarning("The imported files were not written and keep their previous contents.\n");
    failed_ = true;
  }
  files.reset();
  if (!s.noWarnings) ReportMessage(kLevelError, "Read warnings/errors in import.log");
  current.reset();
  table.reset();
  progress.EnableMainWindow(true);
  GetSlateAccess().Invalidate();
  s.log = nullptr;
  WriteFileIfChanged(JoinPath(GetImportBaseDirectory(), "import.log"), log.str());
  return true;
}

void ImportWin::ImportFile(const ImportSpecLine& spec) {
  ImportState& s = GetImportState();
  s.fileName = spec.fileName;
  s.sourceDirectory = spec.sourceDirectory;
  s.destinationDirectory = spec.destinationDirectory;
  s.library = spec.library;
  s.persistent = spec.persistent;
  s.isAbstract = spec.isAbstract;

  std::string destination = Resolve(spec.destinationDirectory);
  if (std::string folder = DottedFolder(spec.destinationDirectory); !folder.empty()) {
    // The destination is the class's package: a dot would split the folder into two packages
    // beside it (my.lib into my/lib), and no package name holds a folder with a dot.
    std::string message = "The destination directory \"" + spec.destinationDirectory + "\" holds the folder \"" +
                          folder +
                          "\", whose name is no Java package name (it holds a dot).\nFile not imported: choose a "
                          "destination whose folder names are package names.";
    ShowMessageBox(message, spec.fileName, MbIcon::Exclamation);
    LogImportWarning("File \"" + spec.fileName + "\" was not imported: the destination folder \"" + folder +
                     "\" is no package name.\n");
    failed_ = true;
    return;
  }
  if (!DirectoryExists(destination.c_str())) {
    MbAnswer answer = ShowMessageBox("Destination directory does not exist.\nDo you wish to create it?",
                                     spec.destinationDirectory, MbIcon::Question, MbButtons::YesNo);
    if (answer != MbAnswer::Yes) {
      ShowMessageBox("File not imported due to absence of destination directory", spec.fileName);
      return;
    }
    // Every missing level is made: a package's destination ("com/acme/shop/model") is often
    // new from its first part.
    errno = 0;
    if (!CreateDirectoryPath(destination.c_str()) || !DirectoryExists(destination.c_str())) {
      const int error = errno != 0 ? errno : ENOTDIR;
      ShowMessageBox(std::strerror(error), "Create Directory Failed", MbIcon::Information);
      LogImport("File \"" + spec.fileName + "\" was not imported: the destination directory \"" + destination +
                "\" could not be created (" + std::strerror(error) + ").\n");
      failed_ = true;
      return;
    }
  }
  s.BeginFile();
  if (!IsImportRunning()) return;
  bool tilde = spec.fileName.find('~') != std::string::npos;
  s.sourcePath = JoinPath(Resolve(spec.sourceDirectory), spec.fileName + (tilde ? ".jav" : ".java"));
  ImportProgress& progress = GetImportProgress();
  progress.ShowFile(s.sourcePath);
  // The file is read whole before anything is written, so that importing a managed file onto
  // itself reads the old text.
  std::string bytes;
  if (!ReadFileAsWritten(s.sourcePath, bytes)) {
    std::string message = Format("Could not open source file: %s.\n", s.sourcePath);
    LogImportWarning(message);
    ReportMessage(kLevelError, message.c_str());
    return;
  }
  std::string text = TextModeFromDisk(bytes);
  if (std::size_t nul = text.find('\0'); nul != std::string::npos) {
    // No Java text holds a NUL byte: the file is binary or damaged, and the lexer would pass the
    // byte on as text.
    long line = 1 + static_cast<long>(std::count(text.begin(), text.begin() + static_cast<long>(nul), '\n'));
    std::string message = "File \"" + s.sourcePath + "\" holds a NUL byte on line " + std::to_string(line) +
                          ": it is no Java source and was not imported.\n";
    LogImportWarning(message);
    ReportMessage(kLevelError, message.c_str());
    return;
  }
  ImportSourceText(text, s.sourcePath);
  if (!parsed_) {
    // A file read only in part would be written in part: its managed file would lose or garble
    // the text after the error. Nothing is written; a file this import made for it already (a
    // base link needs one) takes the source's text unchanged.
    s.firstFilePending = false;
    if (s.firstFileCreated && s.firstClass != nullptr) {
      ImportClassWriter writer(s.firstClass);
      WriteFileIfChanged(writer.GetFilePath(), bytes);
      LogImportWarning("File \"" + s.sourcePath + "\" could not be read whole: \"" + writer.GetFilePath() +
                       "\" holds its text unchanged.\n");
      GetSlateAccess().Invalidate();
      return;
    }
    if (s.firstClass != nullptr)
      if (FunctionArray* methods = s.firstClass->GetMethods())
        for (Function* f : *methods)
          if (f) f->SetBodyText(nullptr);
    LogImportWarning("File \"" + s.sourcePath + "\" was not written to \"" + destination +
                     "\": it could not be read whole.\n");
    GetSlateAccess().Invalidate();
    return;
  }
  if (s.fileRefused) return;  // said so already; the file stays as it was
  if (s.firstClass == nullptr) {
    // Nothing the model can hold (an enum, a record, an annotation type, package-info.java,
    // module-info.java): the file joins the destination as it is.
    CopyUnmodelledFile(bytes, destination, spec.fileName + (tilde ? ".jav" : ".java"));
    GetSlateAccess().Invalidate();
    return;
  }
  progress.ShowFile("Writing Keep Sections...");
  WriteKeepSections(text);
  GetSlateAccess().Invalidate();
}

void ImportWin::ImportSourceText(const std::string& bytes, const std::string& sourcePath) {
  ImportState& s = GetImportState();
  s.sourcePath = sourcePath;
  s.sectionState = 0;
  parsed_ = true;
  ReadImportDeclarations(bytes);
  std::unique_ptr<SourceAccess> lexer =
      SourceAccess::FromText(TextModeFromDisk(bytes), &s.captures[0], [](int line) { ShowImportProgress(line); });
  lexer->SetIgnoreMarkers(true);
  lexer->SetPreprocessorMode(true, -1);
  s.lexer = lexer.get();
  std::optional<ParseSession> session(std::in_place, lexer.get());
  GrammarTable* table = CurrentGrammarTable();
  if (table == nullptr || table->FindSpec(grammar_ids::kCompilationUnit) == nullptr) {
    ReportMessage(kLevelError, "Grammar file not found");
    parsed_ = false;
  } else if (!ParseCompilationUnit()) {
    ReportParseError(0);
    parsed_ = false;
  }
  // Text after the last declaration stays with the text around the class, unless it is only
  // blank (a file's last line end), which would otherwise grow a Keep section on every import.
  if (lexer->GetOutput() != nullptr) {
    std::string tail = lexer->TakePendingText(true);
    if (!IsBlankLine(tail)) *lexer->GetOutput() << tail;
  }
  session.reset();
  s.lexer = nullptr;
}

void ImportWin::WriteKeepSections(const std::string& sourceText) {
  ImportState& s = GetImportState();
  CClass* first = s.firstClass;
  if (first == nullptr) return;
  bool pending = s.firstFilePending;
  s.firstFilePending = false;
  if (pending && first->IsCodeManaged()) {
    // Nothing needed the file before: it is made now, in the one write below.
    ImportClassWriter probe(first);
    if (FileExists(probe.GetFilePath().c_str())) {
      s.firstFilePending = true;
      EnsureImportedClassFile();  // an existing file makes the class a non-managing one
    } else {
      s.firstFileCreated = true;
      probe.CreatePackageDirectory();
    }
  }
  if (!s.library && first->IsCodeManaged()) {
    SetNewClassPending(false);
    // A managed file brings its Keep sections as they are; any other source the text that was
    // not recognised before and inside the class.
    static const char* const kSections[] = {"KeepHeading", "KeepBeforeClass", "KeepWithinClass"};
    std::string keep[3];
    bool managed =
        ExtractKeepSection(sourceText, kSections[1], keep[1]) && ExtractKeepSection(sourceText, kSections[2], keep[2]);
    if (managed) {
      ExtractKeepSection(sourceText, kSections[0], keep[0]);
    } else {
      keep[0] = s.captures[ImportState::kHeading].str();
      keep[1] = s.captures[ImportState::kBeforeClass].str();
      keep[2] = s.captures[ImportState::kWithinClass].str();
    }
    auto trimmed = [](std::string t) {
      std::size_t b = t.find_first_not_of(" \t\r\n\v\f");
      if (b == std::string::npos) return std::string();
      t.erase(0, b);
      while (!t.empty() && std::strchr(" \t\r\n\v\f", t.back()) != nullptr) t.pop_back();
      return t;
    };
    std::string classEnd = trimmed(s.captures[ImportState::kClassEnd].str());
    std::string afterClass = trimmed(s.captures[ImportState::kAfterClass].str());
    // The writer keeps the blank lines before the next marker, so each text ends at its last
    // line that is not blank; a blank text leaves the section as it is.
    for (std::string& t : keep)
      while (!t.empty() && std::strchr(" \t\r\n\v\f", t.back()) != nullptr) t.pop_back();
    if (s.firstFileCreated || s.firstClassRefreshed) {
      // The file this import made holds only generated text, and a refreshed class's file is
      // that of the source read now: it is written once more, anew from the model (the members
      // in their order, each method with the body read from the source) and with the Keep
      // sections filled.
      ImportClassWriter writer(first);
      writer.WriteWithKeepSections(kSections, keep, 3, classEnd, afterClass, s.firstClassRefreshed);
    } else {
      ClassPEj writer(first);
      writer.RegenerateFile();
      for (int i = 0; i < 3; ++i) {
        if (keep[i].empty()) continue;
        std::istringstream text(keep[i]);
        writer.ReplaceSection(nullptr, kSections[i], text);
      }
    }
  }
  // Bodies are handed to the writer for one write only.
  if (FunctionArray* methods = first->GetMethods())
    for (Function* f : *methods)
      if (f) f->SetBodyText(nullptr);
}

void ImportWin::CopyUnmodelledFile(const std::string& bytes, const std::string& directory, const std::string& name) {
  ImportState& s = GetImportState();
  std::string target = JoinPath(directory, name);
  std::string old;
  if (ReadFileAsWritten(target, old)) {
    if (old == bytes) {
      LogImport("File \"" + s.sourcePath + "\" holds no class the model can hold; \"" + target +
                "\" has it already.\n");
      return;
    }
    // An existing different file is the user's: it is replaced only when the user says so, and
    // kept under a name of its own.
    std::string keep = FreeBackupName(target);
    MbAnswer answer = ShowMessageBox("A file already exists with the name: " + target +
                                         ".\n\nDo you wish to replace it with the imported file? The existing file "
                                         "will be kept as " +
                                         keep + ".",
                                     "Import", MbIcon::Question, MbButtons::YesNo);
    if (answer != MbAnswer::Yes) {
      LogImportWarning("File \"" + s.sourcePath + "\" was not copied: \"" + target + "\" exists and was kept.\n");
      return;
    }
    // Queued before the file, so it is in place first.
    if (WriteFileIfChanged(keep, old, true) != WriteOutcome::Written) {
      LogImportWarning("File \"" + s.sourcePath + "\" was not copied: the existing file could not be kept as \"" +
                       keep + "\".\n");
      return;
    }
  }
  if (WriteFileIfChanged(target, bytes) != WriteOutcome::Written) {
    LogImportWarning("File \"" + s.sourcePath + "\" could not be copied to \"" + target + "\".\n");
    return;
  }
  LogImport("File \"" + s.sourcePath + "\" holds no class the model can hold; copied unchanged to \"" + target +
            "\".\n");
}

bool ExtractKeepSection(const std::string& text, const char* name, std::string& content) {
  std::string marker = std::string("// -[") + name + "]-";
  std::size_t at = text.find(marker);
  if (at == std::string::npos) return false;
  std::size_t start = text.find('\n', at);
  if (start == std::string::npos) {
    content.clear();
    return true;
  }
  ++start;
  std::size_t next = text.find("// -[", start);
  if (next == std::string::npos) next = text.size();
  // The writer keeps the blank lines before the next marker when it replaces a section, so they
  // are no part of the content.
  std::size_t stop = next;
  while (stop > start && std::strchr(" \t\r\n\v\f", text[stop - 1]) != nullptr) --stop;
  content = text.substr(start, stop - start);
  return true;
}

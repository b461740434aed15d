// ModelRepository: the project record, the project file and the project's diagram list.
#include "model/project/ModelRepository.h"

#include <dirent.h>
#include <fnmatch.h>
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <limits>

#include "model/classmodel/CClass.h"
#include "model/classmodel/PtrArrayStream.h"
#include "model/project/DiagramRef.h"
#include "model/project/ProjectVisitors.h"
#include "model/projectseams/ProjectSeams.h"
#include "model/util/Environment.h"
#include "model/util/FileUtil.h"
#include "platform/AtomicFile.h"
#include "platform/MessageBox.h"
#include "platform/SystemPaths.h"
#include "zeps/ObjInputStream.h"
#include "zeps/ObjOutputStream.h"
#include "zeps/ZepsException.h"

namespace {
// Every project manager is made here with counter 0 and mode 1. The constructor and GetUoidRefMgr
// ask for auto-assign; AdoptStreamRefMgr's fallback does not.
std::unique_ptr<UoidRefMgr> NewProjectRefMgr(bool autoAssign) {
  auto mgr = std::make_unique<UoidRefMgr>(autoAssign, 0);
  mgr->SetUoidMode(1);
  return mgr;
}

// Path splitting and joining below look only for '/', so backslashes are turned into slashes
// first.
std::string WithSlashes(std::string path) {
  std::replace(path.begin(), path.end(), '\\', '/');
  return path;
}

// For example, "C:/p/x.qdtprj" and "c:x" name a drive, while "/p/x", "1:/x" and "C" do not.
bool NamesDrive(const std::string& path) {
  return path.size() >= 2 && path[1] == ':' && std::isalpha(static_cast<unsigned char>(path[0]));
}

// directory/name.extension, adding the separator and the point where they are missing.
std::string JoinPath(const std::string& directory, const std::string& name, const std::string& extension) {
  // For example, ("proj", "a", "qdm") and ("proj/", "a", ".qdm") both give "proj/a.qdm". An empty
  // directory gives "a.qdm" with no leading slash.
  std::string out = directory;
  if (!out.empty() && out.back() != '/') out += '/';
  out += name;
  if (!extension.empty()) {
    if (extension.front() != '.') out += '.';
    out += extension;
  }
  return out;
}

// Callers pass the project file's path as the title.
void ShowProjectMessage(const std::string& text, const std::string& title) {
  ShowMessageBox(text, title, MbIcon::Exclamation);
}
}  // namespace

ModelRepository::ModelRepository()
    : diagrams_(std::make_unique<DiagramRefArray>(3, 3, true)),
      runOptions_(GetProjectCodeServices().MakeRunOptions()),
      refMgr_(NewProjectRefMgr(true)) {}

// Members keep their initialisers here, so diagrams_, runOptions_ and refMgr_ stay null until Read
// (and, when loading, AdoptStreamRefMgr) sets them.
ModelRepository::ModelRepository(ObjInputStream* in) : DiagramProject(in) {}

// Members would otherwise be destroyed after refMgr_ and runOptions_. This reset frees the diagram
// references while both still exist.
ModelRepository::~ModelRepository() { diagrams_.reset(); }

// These are the same values as the member initialisers. showPhaseIcons_ is left untouched.
void ModelRepository::SetDefaults() {
  autoPhaseChecking_ = true;
  silentPhaseChecking_ = false;
  headerExtension_ = "h";
  sourceExtension_ = "java";
  appletWidth_ = 300;
  appletHeight_ = 200;
}

// ---- record ---------------------------------------------------------------------------------

void ModelRepository::Write(ObjOutputStream& out) {
  // Read takes these fields back in exactly this order, so any field added here needs a matching
  // step there under a new version.
  DiagramProject::Write(out);
  out << showPhaseIcons_ << autoPhaseChecking_ << silentPhaseChecking_;
  out.WriteString(headerExtension_);
  out.WriteString(sourceExtension_);
  // A negative size goes out as a large unsigned number. For example, -1 is written as 4294967295
  // and read back as 2147483647.
  out << static_cast<uint32_t>(appletWidth_) << static_cast<uint32_t>(appletHeight_);
  out.WriteString(defaultPackage_);
  out.WriteString(bindingPackage_);
  out.WriteString(bindingClass_);
  WritePointerArray(out, diagrams_);
  out.WriteObject(runOptions_.get());
}

Pobject* ModelRepository::Read(ObjInputStream& in) {
  DiagramProject::Read(in);
  const int16_t v = in.GetVersion(-1);
  // A fresh list is made so nothing from before the read survives. refMgr_ is set again only by
  // AdoptStreamRefMgr or, on demand, by GetUoidRefMgr.
  diagrams_ = std::make_unique<DiagramRefArray>(3, 3, true);
  runOptions_.reset();
  refMgr_.reset();
  // Only versions 4 and above store the flags, extensions and applet size. Older records get
  // ResetDetails and the defaults instead.
  if (v > 3) {
    in >> showPhaseIcons_ >> autoPhaseChecking_ >> silentPhaseChecking_;
    // The limits are the same constants the setters cut to, keeping one character fewer than the
    // size.
    headerExtension_ = in.ReadStringMax(kHeaderExtensionSize);
    sourceExtension_ = in.ReadStringMax(kSourceExtensionSize);
    uint32_t width = 0;
    uint32_t height = 0;
    in >> width >> height;
    // Stored unsigned, kept signed: a size beyond the signed range is held at its largest value
    // rather than turning negative.
    constexpr uint32_t kLargest = static_cast<uint32_t>(std::numeric_limits<int32_t>::max());
    // For example, a stored 4000000000 becomes 2147483647, and 300 stays 300.
    appletWidth_ = static_cast<int32_t>(std::min(width, kLargest));
    appletHeight_ = static_cast<int32_t>(std::min(height, kLargest));
  } else {
    ResetDetails();
    SetDefaults();
  }
  // Older records keep the members' current values, which for a stream-made object are empty
  // strings.
  if (v >= 5) defaultPackage_ = in.ReadString();
  if (v >= 7) {
    bindingPackage_ = in.ReadString();
    bindingClass_ = in.ReadString();
  }
  ReadPointerArray(in, diagrams_, true);
  // A reference belongs to the project that lists it: a file naming another project (one read
  // elsewhere in it) is not followed.
  for (DiagramRef* ref : *diagrams_) {
    if (ref->GetProject() != this) ref->SetProject(this);
  }
  // Two references to one diagram file (a list written before names were checked) would each
  // write over the other's diagram: the first is kept.
  for (std::size_t i = 0; i < diagrams_->size();) {
    // A reference that is not a class-diagram reference gives null here. It is never compared and
    // never removed.
    auto* ref = dynamic_cast<ClassDiagramRef*>((*diagrams_)[i]);
    bool twice = false;
    for (std::size_t j = 0; ref != nullptr && j < i && !twice; ++j)
      if (auto* earlier = dynamic_cast<ClassDiagramRef*>((*diagrams_)[j]))
        twice = DiagramFilePathIn(this, earlier->GetFileName()) == DiagramFilePathIn(this, ref->GetFileName());
    if (!twice) {
      ++i;
      continue;
    }
    diagrams_->DetachAt(i);
    // The detached reference is handed to the stream to free rather than deleted here.
    in.DeleteAfterRead(ref);
  }
  // Records before version 2 store no run options, so default ones are made. A stored object that
  // is null or not run options is discarded, leaving runOptions_ null. Compile and Run then do
  // nothing, and the options dialog answers Cancel.
  if (v < 2) {
    runOptions_.reset(GetProjectCodeServices().MakeRunOptions());
  } else {
    Pobject* options = in.ReadOwnedObjectAs<Pobject>();
    if (options != nullptr && GetProjectCodeServices().IsRunOptions(options))
      runOptions_.reset(options);
    else
      in.DeleteAfterRead(options);
  }
  return this;
}

void ModelRepository::AdoptStreamRefMgr(ObjInputStream& in) {
  std::unique_ptr<RefMgr> mgr = in.DetachRefMgr();
  // A stream manager of any other kind is dropped. The fresh one does not auto-assign.
  if (dynamic_cast<UoidRefMgr*>(mgr.get()) == nullptr) mgr = NewProjectRefMgr(false);
  refMgr_ = std::move(mgr);
}

UoidRefMgr* ModelRepository::GetUoidRefMgr() {
  auto* uoids = dynamic_cast<UoidRefMgr*>(refMgr_.get());
  // A null manager, or one of another kind set through SetRefMgr, is replaced and destroyed here.
  if (uoids == nullptr) {
    refMgr_ = NewProjectRefMgr(true);
    uoids = static_cast<UoidRefMgr*>(refMgr_.get());
  }
  return uoids;
}

// ---- project file ---------------------------------------------------------------------------

std::string ModelRepository::BuildProjectBytes(int* passes) {
  UoidRefMgr* mgr = GetUoidRefMgr();
  // Writing must be able to give an object without a uoid its first one, whatever the loaded
  // manager was set to.
  mgr->SetAutoAssign(true);
  const int64_t before = mgr->GetCounter();
  auto write = [&] {
    // The stream owns the buffer, so a raw pointer is kept to read the contents while the stream
    // is still alive inside the lambda.
    auto buffer = std::make_unique<BufferOutputStream>(true);
    BufferOutputStream* raw = buffer.get();
    ObjOutputStream out(std::move(buffer), kProjectFileMagic,
                        std::make_unique<VersionManager>(kProjectVersionKey, kProjectFileVersion), mgr);
    out.WriteObject(this);
    return raw->Contents();
  };
  mgr->Reset();
  std::string bytes = write();
  int count = 1;
  // A moved counter means the first pass handed out uoids, so the file is written again with every
  // object already holding its uoid. For example, a counter of 40 before and 43 after gives two
  // passes, and passes gets 2.
  if (mgr->GetCounter() != before) {
    mgr->Reset();
    bytes = write();
    count = 2;
  }
  mgr->Reset();
  if (passes) *passes = count;
  return bytes;
}

bool ModelRepository::Save() {
  const std::string dir = ProjectDirectoryPath();
  struct stat st {};
  // A bare file name leaves dir empty, and that counts as present. Otherwise the directory part
  // must exist and be a directory.
  const bool dirMissing = !dir.empty() && (stat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode));
  // An unchanged file is left alone even when it is read only; a changed read-only one waits
  // until the user makes it writable (or cancels). A file another copy of the program (or any
  // other program) wrote since it was read here is overwritten only when the user says so.
  WriteOutcome outcome = WriteOutcome::Failed;
  // The time is copied so the overwrite question compares against the time as it stood when this
  // save began.
  const int64_t seen = seenTime_;
  // With no path or no directory, no write is tried and outcome stays Failed, which leads to the
  // message below.
  if (!filePath_.empty() && !dirMissing)
    outcome = WriteFileIfChanged(filePath_, BuildProjectBytes(), false,
                                 [seen](const std::string& path) { return MayOverwriteChangedFile(path, seen); });
  // Kept counts as success but leaves seenTime_ as it was.
  if (outcome == WriteOutcome::Kept) return true;
  if (outcome == WriteOutcome::Unchanged || outcome == WriteOutcome::Written) {
    // The file's time once it is on disk (after the batch it may be queued in).
    WhenFilesWritten([self = std::weak_ptr<ModelRepository*>(self_)](bool written) {
      if (auto project = self.lock(); project && written)
        (*project)->seenTime_ = FileWriteTime((*project)->filePath_);
    });
    return true;
  }
  // A read-only file: the user has just been asked to make it writable and chose not to, so
  // the file is not written and nothing more is said about it here.
  if (outcome == WriteOutcome::ReadOnly) return false;
  // A Failed outcome from a write that was actually tried shows no box here. Any other outcome, or
  // a save that could not be tried, does.
  if (outcome != WriteOutcome::Failed || filePath_.empty() || dirMissing) {
    MessageBoxRequest box;
    box.text = "The project file '" + filePath_ +
               "' can not be written to. It may be read only or it's directory may have been deleted or "
               "moved.\n\nPlease make sure the file is writable and the directory exists and press OK to try "
               "again.";
    box.caption = "Project file write failed";
    box.icon = MbIcon::Exclamation;
    box.taskModal = true;
    ShowMessageBox(box);
  }
  return false;
}

// A file that cannot be read gives null without any message.
std::unique_ptr<ModelRepository> ModelRepository::LoadProjectFile(const std::string& path) {
  // The time before the read: a write by someone else during the read counts as a change.
  const int64_t seen = FileWriteTime(path);
  std::string bytes;
  if (!ReadWholeFile(path, bytes)) return nullptr;
  return LoadProject(std::move(bytes), path, seen);
}

std::unique_ptr<ModelRepository> ModelRepository::LoadProjectBytes(std::string bytes, const std::string& path) {
  // Here the time is taken after the bytes were obtained.
  return LoadProject(std::move(bytes), path, FileWriteTime(path));
}

std::unique_ptr<ModelRepository> ModelRepository::LoadProject(std::string bytes, const std::string& path,
                                                               int64_t seenTime) {
  const char* wrongFormat = "The project file is of the wrong format or has been corrupted";
  ObjInputStream in(std::make_unique<MemoryInputStream>(std::move(bytes), true), kProjectFileMagic,
                    ObjInputStream::kDefaultVersionKey);
  if (!in.IsValid()) {
    ShowProjectMessage(wrongFormat, path);
    return nullptr;
  }
  const int16_t v = in.GetVersion(-1);
  // A file newer than kProjectFileVersion is refused before any object is read.
  if (v > kProjectFileVersion) {
    ShowProjectMessage(
        "The project file was created with a more recent version of the software and therefore can not be "
        "opened. Please install a newer version of the program to open it.",
        path);
    return nullptr;
  }
  std::unique_ptr<ModelRepository> project;
  try {
    project.reset(in.ReadObjectAs<ModelRepository>());
    // Only a read that produced a root passes the made objects over to the caller's side.
    if (project != nullptr) in.HandOver();
  } catch (const ZepsException& e) {
    // The stream frees everything it made, the root among them; the file stays as it is.
    (void)project.release();
    in.Abandon();
    ShowProjectMessage(std::string("The project file could not be read: ") + e.GetMessage() +
                           "\n\nThe project has not been opened and the file has not been changed.",
                       path);
    return nullptr;
  }
  if (project == nullptr) {
    ShowProjectMessage(wrongFormat, path);
    return nullptr;
  }
  // SetFileName sets seenTime_ from the disk, and the next line replaces it with the time taken
  // before the read. That way a write during the read still shows up as a change at the next save.
  project->AdoptStreamRefMgr(in);
  project->SetFileName(path);
  project->seenTime_ = seenTime;
  // Version 1 and 2 files get their diagram list from the *.qdm and *.qdw files in the project's
  // directory.
  if (v < 3) project->RefreshDiagramList();
  // A project is never left without diagrams. untitled.qdm is listed, made if missing, and the
  // project is saved again.
  if (project->GetDiagramCount() == 0) project->AddDiagramFile(kUntitledDiagramFile, true);
  return project;
}

ModelRepository* ModelRepository::CreateProject(const std::string& path, const std::string& defaultPackage) {
  auto project = std::make_unique<ModelRepository>();
  // SetFileName runs before Save because Save writes to filePath_ and needs drive_ and directory_
  // split from it.
  project->SetFileName(path);
  // Before any diagram is made: a new diagram takes the project's default package.
  project->SetDefaultPackage(defaultPackage);
  project->Save();
  project->RefreshDiagramList();
  if (project->GetDiagramCount() == 0) project->AddDiagramFile(kUntitledDiagramFile, true);
  ModelRepository* created = project.get();
  // The returned pointer stays valid only while the controller keeps the project.
  GetProjectController().TakeProject(std::move(project), std::string(), true);
  return created;
}

// ---- paths ----------------------------------------------------------------------------------

void ModelRepository::SetFileName(const std::string& path) {
  // The time is reread only for a new path. Setting the same path again keeps the old time, so a
  // change by another program is still noticed.
  if (path != filePath_) seenTime_ = FileWriteTime(path);
  filePath_ = path;
  SplitProjectPath();
}

// For example, "C:\work\p\x.qdtprj" gives drive_ "C:" and directory_ "/work/p/". A bare "x.qdtprj"
// gives both empty. The directory is cut to 255 characters.
void ModelRepository::SplitProjectPath() {
  std::string path = WithSlashes(filePath_);
  drive_.clear();
  if (NamesDrive(path)) {
    drive_ = path.substr(0, 2);
    path = path.substr(2);
  }
  std::size_t slash = path.rfind('/');
  directory_ = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
  directory_ = directory_.substr(0, 255);
}

std::string ModelRepository::ProjectDirectoryPath() const { return drive_ + directory_; }

// With directory_ "/work/p/": ("sub", "a", "h") gives drive_ + "/work/p/sub/a.h". ("", ".", "..")
// use the project directory itself. ("D:\lib", "a", "h") gives "D:/lib/a.h" with no project drive
// added.
void ModelRepository::MakeFilePath(std::string& out, const std::string& directoryIn, const std::string& name,
                                   const std::string& extension) {
  const std::string directory = WithSlashes(directoryIn);
  out.clear();
  if (!directory.empty() && directory.front() == '/') {
    out = drive_ + JoinPath(directory, name, extension);
  } else if (directory.empty() || directory == "." || directory == "..") {
    out = drive_ + JoinPath(directory_, name, extension);
  } else if (NamesDrive(directory)) {
    out = directory + "/" + name + "." + extension;
  } else {
    out = drive_ + JoinPath(directory_ + directory, name, extension);
  }
}

// ---- diagram list ---------------------------------------------------------------------------

DiagramRef* ModelRepository::GetDefaultDiagram() {
  // The environment's last-opened diagram for this project file wins if it is still listed.
  // Otherwise the first reference is used, or null when the list is empty.
  if (Environment* env = GetEnvironment()) {
    std::string last;
    env->FindLastDiagramOfProject(last, filePath_);
    if (!last.empty()) {
      if (DiagramRef* ref = FindDiagramByFileName(last)) return ref;
    }
  }
  return diagrams_->IsEmpty() ? nullptr : (*diagrams_)[0];
}

bool ModelRepository::AddDiagram(DiagramRef* ref) {
  // A refused reference is not added, whether it is null, has a listed name, or is a class-diagram
  // reference whose file is already listed.
  if (ref == nullptr || FindDiagramByFileName(ref->GetFileName()) != nullptr) return false;
  // A second reference to a listed diagram's file would write over that diagram.
  if (dynamic_cast<ClassDiagramRef*>(ref) != nullptr && FindDiagramByFile(ref->GetFileName()) != nullptr) return false;
  diagrams_->Add(ref);
  return true;
}

ClassDiagramRef* ModelRepository::FindDiagramByFile(const std::string& fileName) {
  const std::string path = DiagramFilePathIn(this, fileName);
  struct stat wanted {};
  // When the wanted file does not exist, only an identical path string can match.
  const bool exists = stat(path.c_str(), &wanted) == 0;
  for (DiagramRef* ref : *diagrams_) {
    auto* classRef = dynamic_cast<ClassDiagramRef*>(ref);
    if (classRef == nullptr) continue;
    const std::string other = classRef->GetFilePath();
    if (other == path) return classRef;
    // Another spelling of the same file (a link, a file system that ignores case).
    struct stat st {};
    if (exists && stat(other.c_str(), &st) == 0 && st.st_dev == wanted.st_dev && st.st_ino == wanted.st_ino)
      return classRef;
  }
  return nullptr;
}

DiagramRef* ModelRepository::FindDiagramByFileName(const std::string& name) const {
  for (DiagramRef* ref : *diagrams_) {
    // Names are compared as exact strings, so "A.qdm" and "a.qdm" differ here. FindDiagramByFile
    // can still match them on disk.
    if (ref->GetFileName() == name) return ref;
  }
  return nullptr;
}

ClassDiagramRef* ModelRepository::AddDiagramFile(const std::string& fileName, bool create) {
  if (FindDiagramByFileName(fileName) != nullptr || FindDiagramByFile(fileName) != nullptr) return nullptr;
  auto made = std::make_unique<ClassDiagramRef>(this, fileName);
  ClassDiagramRef* ref = made.get();
  diagrams_->Add(made.release());
  // A file of that name already there is the user's diagram: it is listed, never replaced by a
  // blank one.
  if (create && !FileExists(ref->GetFilePath().c_str())) {
    ref->CreateNewDiagram();
    ref->Save();
  }
  Save();
  return ref;
}

bool ModelRepository::RemoveDiagramByFileName(const std::string& name) {
  return RemoveDiagram(FindDiagramByFileName(name));
}

bool ModelRepository::RemoveDiagram(DiagramRef* ref) {
  // The membership check keeps a reference from another project from being destroyed through this
  // one.
  if (ref == nullptr || !diagrams_->HasMember(ref)) return false;
  // The recent-diagram entry goes first, because the name is read from the reference that Destroy
  // frees.
  if (Environment* env = GetEnvironment()) env->RemoveRecentDiagram(filePath_, ref->GetFileName());
  diagrams_->Destroy(ref);
  Save();
  return true;
}

std::vector<std::string> ModelRepository::GetDiagramFileNames() const {
  std::vector<std::string> names;
  for (DiagramRef* ref : *diagrams_) names.push_back(ref->GetFileName());
  return names;
}

void ModelRepository::GetAppletSize(int32_t& width, int32_t& height) const {
  width = appletWidth_;
  height = appletHeight_;
}

void ModelRepository::SetAppletSize(int32_t width, int32_t height) {
  // No range is checked. Read clamps only sizes that come back from a file.
  appletWidth_ = width;
  appletHeight_ = height;
}

void ModelRepository::Accept(DiagramProjectVisitor& visitor) {
  visitor.VisitProject(this);
  // The visitor sees the project first, then each diagram until it reports done. A class-diagram
  // reference whose Accept answers false is removed, which also saves the project. The index then
  // stays, since the next reference slides into place. Other references are always kept.
  for (std::size_t i = 0; i < diagrams_->size() && !visitor.IsDone();) {
    DiagramRef* ref = (*diagrams_)[i];
    auto* classRef = dynamic_cast<ClassDiagramRef*>(ref);
    bool kept = true;
    if (classRef != nullptr) {
      kept = classRef->Accept(visitor);
    } else {
      visitor.VisitDiagram(ref);
    }
    if (kept) {
      ++i;
    } else {
      RemoveDiagram(ref);
    }
  }
}

int ModelRepository::RefreshDiagramList() {
  const std::string dir = ProjectDirectoryPath();
  // An empty directory part means the current directory, matching the bare names stat sees below.
  DIR* d = opendir(dir.empty() ? "." : dir.c_str());
  if (d == nullptr) return -1;
  std::vector<std::string> matches;
  bool failed = false;
  for (;;) {
    // errno is cleared before each readdir, because a null entry alone cannot tell the end of the
    // listing from an error.
    errno = 0;
    dirent* entry = readdir(d);
    if (entry == nullptr) {
      failed = errno != 0;
      break;
    }
    if (fnmatch("*.qd?", entry->d_name, FNM_CASEFOLD) == 0) matches.push_back(entry->d_name);
  }
  closedir(d);
  if (failed) {
    ShowMessageBox("Error while finding next *.qdm file.", "Warning", MbIcon::Exclamation);
    // Answers are -2 for a listing error and -1 for a directory that cannot be opened or has no
    // matches. Otherwise the answer is the count added, which may be zero.
    return -2;
  }
  if (matches.empty()) return -1;
  // Sorting gives a fixed adding order (byte order, so "B.qdm" comes before "a.qdm").
  std::sort(matches.begin(), matches.end());
  int added = 0;
  for (const std::string& name : matches) {
    struct stat st {};
    if (stat((dir + name).c_str(), &st) == 0 && S_ISDIR(st.st_mode)) continue;
    const char last = static_cast<char>(std::toupper(static_cast<unsigned char>(name.back())));
    // The pattern lets any third letter through, so only M or W is kept. For example, "a.QDM" and
    // "b.qdw" stay, while "c.qdx" is skipped.
    if (last != 'M' && last != 'W') continue;
    // A file listed under another name (one with a directory, from an older project) is not
    // listed a second time.
    if (FindDiagramByFileName(name) == nullptr && AddDiagramFile(name, false) != nullptr) ++added;
  }
  // The refresher visits every diagram after the adds and may drop references through Accept's
  // removal.
  ClassDiagramRefresher refresher;
  Accept(refresher);
  return added;
}

// ---- class-wide operations ------------------------------------------------------------------

CClass* ModelRepository::FindClass(const std::string& package, const std::string& className) {
  ClassFinder finder(package, className);
  Accept(finder);
  return finder.GetFound();
}

int ModelRepository::PropagateClassChange(CClass* cls, const std::string& newName, const std::string& newPackage,
                                          const std::string& newFileName) {
  // A null class answers 0 and shows no message.
  if (cls == nullptr) return 0;
  ClassModifier modifier(cls, newName, newPackage, newFileName);
  Accept(modifier);
  // snprintf cuts the message to fit 600 bytes, so a very long class name is shortened rather than
  // overrunning.
  char text[600];
  std::snprintf(text, sizeof text, "%d project(s) have been updated to reflect the changes to the class: '%s'",
                modifier.GetUpdateCount(), cls->GetName().c_str());
  // The count is shown even when it is zero.
  ShowMessageBox(text, "Automatic project update", MbIcon::Information);
  return modifier.GetUpdateCount();
}

void ModelRepository::SynchronizeAll() {
  Synchronizer synchronizer;
  Accept(synchronizer);
}

DialogResult ModelRepository::EditCompileRunOptions() {
  // Run options can be null after Read discards an unsuitable object, so the dialog is not opened
  // then.
  if (!runOptions_) return DialogResult::Cancel;
  return GetProjectCodeServices().EditCompileRunOptions(runOptions_.get());
}

void ModelRepository::Compile() {
  if (runOptions_) GetProjectCodeServices().Compile(runOptions_.get());
}

void ModelRepository::Run() {
  if (runOptions_) GetProjectCodeServices().Run(runOptions_.get());
}

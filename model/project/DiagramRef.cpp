// Diagram references: records, loading and saving diagram files, visits.
#include "model/project/DiagramRef.h"

#include <strings.h>

#include <cerrno>
#include <cstring>

#include "model/classmodel/CClass.h"
#include "model/elements/TextBase.h"
#include "model/project/Diagram.h"
#include "model/project/DiagramFile.h"
#include "model/project/ModelRepository.h"
#include "model/project/ProjectVisitors.h"
#include "model/project/SharedClassIcons.h"
#include "model/projectseams/ProjectSeams.h"
#include "model/projectseams/ProjectState.h"
#include "model/util/FileUtil.h"
#include "model/util/Stereotype.h"
#include "platform/AtomicFile.h"
#include "platform/MessageBox.h"
#include "platform/SystemPaths.h"
#include "zeps/ObjInputStream.h"
#include "zeps/ObjOutputStream.h"

// ---- DiagramRef -----------------------------------------------------------------------------

DiagramRef::DiagramRef() : category_(kDefaultCategoryCode) {}
DiagramRef::DiagramRef(ObjInputStream*) {}
DiagramRef::~DiagramRef() {
  GetProjectController().DiagramRefDestroyed(this);
  if (diagram_ && static_cast<Diagram*>(GetCurrentClassDiagram()) == diagram_.get()) SetCurrentClassDiagram(nullptr);
}

bool DiagramRef::IsBefore(const DiagramRef& other) const {
  return strcasecmp(GetName().c_str(), other.GetName().c_str()) < 0;
}

void DiagramRef::Write(ObjOutputStream& out) {
  out.WriteString(category_);
  out.WriteString(name_);
  out.WriteObject(project_);
}

Pobject* DiagramRef::Read(ObjInputStream& in) {
  const int16_t v = in.GetVersion(-1);
  diagram_.reset();
  project_ = nullptr;
  if (v < 3) {
    category_ = kDefaultCategoryCode;
    name_ = "?";
  } else {
    category_ = in.ReadString();
    name_ = in.ReadString();
  }
  if (v >= 6) project_ = in.ReadReferenceAs<DiagramProject>();
  return this;
}

// ---- ClassDiagramRef ------------------------------------------------------------------------

ClassDiagramRef::ClassDiagramRef(DiagramProject* project, const std::string& fileName) : fileName_(fileName) {
  project_ = project;
}

ClassDiagramRef::ClassDiagramRef(ObjInputStream* in) : DiagramRef(in) {}

ClassDiagramRef::~ClassDiagramRef() = default;

void ClassDiagramRef::Write(ObjOutputStream& out) {
  DiagramRef::Write(out);
  out.WriteString(fileName_);
}

Pobject* ClassDiagramRef::Read(ObjInputStream& in) {
  DiagramRef::Read(in);
  seenTime_ = 0;
  fileName_ = in.ReadString();
  if (in.GetVersion(-1) < 3) name_ = fileName_;
  return this;
}

ClassDiagram* ClassDiagramRef::GetClassDiagram() const { return static_cast<ClassDiagram*>(diagram_.get()); }

std::string ClassDiagramRef::GetFilePath() const { return DiagramFilePathIn(project_, fileName_); }

std::string DiagramFilePathIn(DiagramProject* project, const std::string& fileName) {
  std::string base = fileName;
  std::size_t slash = base.find_last_of("/\\");
  if (slash != std::string::npos) base = base.substr(slash + 1);
  std::string name = base;
  std::string extension;
  std::size_t dot = base.rfind('.');
  if (dot != std::string::npos) {
    name = base.substr(0, dot);
    extension = base.substr(dot + 1);
  }
  std::string path;
  if (project != nullptr) project->MakeFilePath(path, std::string(), name, extension);
  if (path.empty()) path = fileName;
  return path;
}

int64_t ClassDiagramRef::GetFileTime() const {
  int64_t t = 0;
  if (!GetFileModificationTime(GetFilePath(), t)) return 0;
  return t;
}

void ClassDiagramRef::Unload() {
  if (diagram_ && static_cast<Diagram*>(GetCurrentClassDiagram()) == diagram_.get()) SetCurrentClassDiagram(nullptr);
  diagram_.reset();
  seenTime_ = 0;
}

bool ClassDiagramRef::Save() {
  ClassDiagram* diagram = GetClassDiagram();
  if (diagram == nullptr) return true;
  const std::string path = GetFilePath();
  // Another copy of the program (or any other program) may have written the file since it was
  // read here: it is not overwritten unless the user says so.
  const int64_t seen = seenTime_;
  DiagramSaveOutcome outcome = GetSlateAccess().SaveDiagram(
      diagram, path, [seen](const std::string& target) { return MayOverwriteChangedFile(target, seen); });
  // The file's time once it is on disk (after the batch it may be queued in), so that the saved
  // diagram is not taken for one changed by someone else. A file left as another program wrote
  // it keeps the time seen before: the next save asks again.
  if (IsSaved(outcome)) {
    WhenFilesWritten([self = std::weak_ptr<ClassDiagramRef*>(self_)](bool written) {
      if (auto ref = self.lock(); ref && written) (*ref)->seenTime_ = (*ref)->GetFileTime();
    });
  }
  // The user chose to keep the other program's file: nothing is left to write.
  return IsSaved(outcome) || outcome == DiagramSaveOutcome::Kept;
}

void ClassDiagramRef::ReplaceDiagram(std::unique_ptr<ClassDiagram> fresh) {
  const bool wasCurrent = diagram_ && static_cast<Diagram*>(GetCurrentClassDiagram()) == diagram_.get();
  if (diagram_) {
    // The file on disk is newer than the old diagram (or cannot be read at all): closing the
    // diagram must not save the old copy over it, so the reference lets go of it first.
    std::unique_ptr<Diagram> old = std::move(diagram_);
    if (wasCurrent) GetProjectController().CloseDiagram();
    if (static_cast<Diagram*>(GetCurrentClassDiagram()) == old.get()) SetCurrentClassDiagram(nullptr);
  }
  if (fresh) {
    diagram_ = std::move(fresh);
    if (wasCurrent) GetProjectController().SetCurrentDiagram(this, true);
    SyncNameFromDiagram();
  }
}

Diagram* ClassDiagramRef::Load() {
  const std::string path = GetFilePath();
  const int64_t t = GetFileTime();
  if (diagram_ && t == seenTime_) {
    loadStatus_ = DiagramLoadStatus::Loaded;
    return diagram_.get();
  }
  std::string bytes;
  const bool read = ReadWholeFile(path, bytes);
  const int readError = errno;
  if (!read && FileExists(path.c_str())) {
    // There but not readable (permissions, an I/O error): never mistake it for a missing file,
    // whose blank stand-in a later save would write over it.
    const std::string why = std::strerror(readError);
    loadStatus_ = DiagramLoadStatus::Unreadable;
    ShowMessageBox("The diagram file '" + path + "' could not be read: " + why +
                       ".\n\nThe diagram stays in the project's list and the file has not been changed.",
                   "Diagram not loaded", MbIcon::Exclamation);
    ReplaceDiagram(nullptr);
    return nullptr;
  }
  if (!read) {
    ShowMessageBox("The diagram file '" + fileName_ +
                       "' could not be found. It will be removed from the project's list of available diagrams.",
                   "Diagram not found", MbIcon::Exclamation);
    loadStatus_ = DiagramLoadStatus::Missing;
    ReplaceDiagram(nullptr);
    return nullptr;
  }
  DiagramReadResult result = ReadDiagramBytes(std::move(bytes), !IsBinaryDiagramPath(fileName_), fileName_);
  if (result.status == DiagramReadStatus::Loaded) {
    seenTime_ = t;
    loadStatus_ = DiagramLoadStatus::Loaded;
    ReplaceDiagram(std::move(result.diagram));
    // An icon of a class that a diagram in memory holds too may have been saved before that
    // class changed there: it takes the class as it is now, before it can write its file.
    if (auto* fresh = GetClassDiagram()) CatchUpClassContents(project_, *fresh);
    return diagram_.get();
  }
  // The file is there but cannot be read: the project keeps its reference and the file stays
  // as it is, so that a newer program (or a repaired file) can still open it.
  loadStatus_ = DiagramLoadStatus::Unreadable;
  if (result.status != DiagramReadStatus::Newer) {
    ShowMessageBox("The diagram file '" + path + "' could not be read: " + result.why +
                       ".\n\nThe diagram stays in the project's list and the file has not been changed.",
                   "Diagram not loaded", MbIcon::Exclamation);
  }
  ReplaceDiagram(nullptr);
  return nullptr;
}

Diagram* ClassDiagramRef::CreateNewDiagram() {
  ReplaceDiagram(nullptr);
  // A new diagram was read from no file: one there when it is saved was made by someone else.
  seenTime_ = 0;
  auto diagram = std::make_unique<ClassDiagram>();
  ClassDiagram* raw = diagram.get();
  diagram_ = std::move(diagram);
  if (auto* repository = dynamic_cast<ModelRepository*>(project_))
    raw->SetDefaultPackage(repository->GetDefaultPackage());
  auto note = std::make_unique<Annotation>(
      nullptr, nullptr,
      "Right click and press 'Create new class and manage its source' to add a new class.\n"
      "Drag from the top bar on a class to another class to establish a relationship "
      "between the two classes.");
  note->SetRect(Rect{20, 20, 600, 40});
  note->RecalcBounds();
  raw->AddIcon(note.release());
  loadStatus_ = DiagramLoadStatus::Loaded;
  return raw;
}

void ClassDiagramRef::SyncNameFromDiagram() {
  if (diagram_) name_ = diagram_->GetName();
}

bool ClassDiagramRef::Accept(DiagramProjectVisitor& visitor) {
  if (!visitor.WantsClasses()) {
    visitor.VisitDiagram(this);
    return true;
  }
  auto* diagram = static_cast<ClassDiagram*>(Load());
  if (diagram == nullptr) return loadStatus_ != DiagramLoadStatus::Missing;
  CurrentDiagramScope scope(diagram);
  visitor.VisitDiagram(this);
  // The visit of the diagram may have replaced it (a save and reload); visit what is loaded now.
  if (diagram_.get() == diagram) diagram->VisitClasses(visitor);
  return true;
}

// ---- UnloadedClassDiagramRef ----------------------------------------------------------------

UnloadedClassDiagramRef::UnloadedClassDiagramRef() = default;
UnloadedClassDiagramRef::UnloadedClassDiagramRef(ObjInputStream* in) : DiagramRef(in) {}

Diagram* UnloadedClassDiagramRef::GetDiagram() {
  if (!diagram_) diagram_ = std::make_unique<ClassDiagram>();
  return diagram_.get();
}

bool UnloadedClassDiagramRef::Save() {
  ShowMessageBox("!!The Unloaded Diagram Should Not be Saved!!", "Application Warning", MbIcon::Exclamation);
  return false;
}

// ProjectUiController: opening, closing, saving and switching projects and diagrams.
#include "model/controller/ProjectUiController.h"

#include <strings.h>

#include "model/controller/ControllerApplication.h"
#include "model/controller/ProjectOptions.h"
#include "model/controller/WorkingDirectory.h"
#include "model/project/DiagramRef.h"
#include "model/project/ModelRepository.h"
#include "model/project/UnloadedDiagramProject.h"
#include "model/seams/ModelServices.h"
#include "model/util/Environment.h"
#include "model/util/FileUtil.h"
#include "model/util/System.h"
#include "platform/MessageBox.h"
#include "zeps/ObjInputStream.h"
#include "zeps/ObjOutputStream.h"

namespace {

// The controller made last, or the one a stream names. GetProjectUiController answers it, and the
// destructor clears it only while it still points at the object being destroyed.
ProjectUiController* globalController = nullptr;

constexpr const char* kDiagramFileText =
    "Project management enhancement:\n\r\n\r.qdm and .qdw diagram files are now opened in the context of a "
    "project. Please open the project that contains this project file.\n\rIf no such project exists then "
    "create a new project using File | New Project... and the refresh the diagram list for that project to "
    "make it aware of any .qdm or .qdw diagram file(s)";
constexpr const char* kDiagramFileCaption = "Opening a diagram file from outside a project.";

// Lengths are compared first, so strcasecmp only decides between strings of equal size, ignoring
// ASCII case; "X.QDM" matches ".qdm" once the extension is cut out.
bool EqualNoCase(const std::string& a, const std::string& b) {
  return a.size() == b.size() && strcasecmp(a.c_str(), b.c_str()) == 0;
}

// A diagram file, not a project: ".qdm" or ".qdw" in any case.
bool IsDiagramFilePath(const std::string& path) {
  // A path shorter than the four-character extension cannot end in one. Without this check, size()
  // - 4 would wrap and substr would throw; "a.qdw" (5 characters) gives ".qdw".
  if (path.size() < 4) return false;
  std::string ext = path.substr(path.size() - 4);
  return EqualNoCase(ext, ".qdm") || EqualNoCase(ext, ".qdw");
}

// A function-local static: one neutral application, built on first use and shared by every
// controller that has none set.
ControllerApplication& DefaultApplication() {
  static ControllerApplication neutral;
  return neutral;
}

}  // namespace

ProjectUiController* GetProjectUiController() { return globalController; }

// The placeholder exists from construction, so ShowProject and OpenProject always have a project
// to fall back to.
ProjectUiController::ProjectUiController() : placeholder_(std::make_unique<UnloadedDiagramProject>()) {
  globalController = this;
  // The open controller is the project controller of the model until it goes.
  previousController_ = GetModelServices().controller;
  GetModelServices().controller = this;
  // Only a controller that replaced the model's controller puts previousController_ back on
  // destruction; the stream constructor leaves this false.
  installed_ = true;
}

ProjectUiController::ProjectUiController(ObjInputStream*) {}

ProjectUiController::~ProjectUiController() {
  // Saving and closing are the close and exit handlers' step (CloseProject); here a project
  // still open is only freed.
  DeleteProject();
  // After DeleteProject, project_ may still point at the placeholder and currentDiagram_ at its
  // blank diagram, so both are cleared before placeholder_ is freed.
  project_ = nullptr;
  currentDiagram_ = nullptr;
  placeholder_.reset();
  if (globalController == this) globalController = nullptr;
  // The previous controller comes back only when no other controller has been installed since this
  // one.
  if (installed_ && GetModelServices().controller == this) GetModelServices().controller = previousController_;
}

// The global controller, the project and the diagram are written in this order, and Read takes
// them back in the same order.
void ProjectUiController::Write(ObjOutputStream& out) {
  out.WriteObject(globalController);
  out.WriteObject(project_);
  out.WriteObject(currentDiagram_);
}

Pobject* ProjectUiController::Read(ObjInputStream& in) {
  project_ = nullptr;
  currentDiagram_ = nullptr;
  // A null controller in the stream leaves the global pointer as it was.
  if (auto* controller = in.ReadObjectAs<ProjectUiController>()) globalController = controller;
  project_ = in.ReadObjectAs<DiagramProject>();
  // Only a real project read back becomes owned; the placeholder stays owned by placeholder_.
  if (project_ != nullptr && !IsPlaceholder(project_)) open_.reset(project_);
  currentDiagram_ = in.ReadObjectAs<DiagramRef>();
  return this;
}

void ProjectUiController::SetApplication(ControllerApplication* application) { application_ = application; }

ControllerApplication& ProjectUiController::GetApplication() const {
  return application_ ? *application_ : DefaultApplication();
}

// Null once placeholder_ has been reset, as the destructor does.
DiagramRef* ProjectUiController::GetPlaceholderRef() const {
  return placeholder_ ? placeholder_->GetDefaultDiagram() : nullptr;
}

bool ProjectUiController::IsPlaceholder(const DiagramProject* project) const {
  return project != nullptr && project == placeholder_.get();
}

bool ProjectUiController::HasProject() const { return project_ != nullptr && !IsPlaceholder(project_); }

ModelRepository* ProjectUiController::GetRepository() const {
  // The dynamic_cast also gives null when the open project is not a ModelRepository.
  return HasProject() ? dynamic_cast<ModelRepository*>(project_) : nullptr;
}

// Pointers into the owned project are dropped before it is freed. A current diagram of another
// project, or a project_ pointing elsewhere, is kept.
void ProjectUiController::DeleteProject() {
  if (currentDiagram_ != nullptr && currentDiagram_->GetProject() == open_.get()) currentDiagram_ = nullptr;
  if (project_ == open_.get()) project_ = nullptr;
  open_.reset();
}

void ProjectUiController::ProjectDestroyed(DiagramProject* project) {
  if (project == nullptr || IsPlaceholder(project)) return;
  if (currentDiagram_ != nullptr && currentDiagram_->GetProject() == project) currentDiagram_ = nullptr;
  if (project_ == project) project_ = nullptr;
  // Destroyed by someone else (its destructor tells): no longer ours to free.
  if (open_.get() == project) (void)open_.release();
}

void ProjectUiController::DiagramRefDestroyed(DiagramRef* ref) {
  if (currentDiagram_ == ref) currentDiagram_ = nullptr;
}

void ProjectUiController::SetCurrentProject(DiagramProject* project, const std::string& diagramName,
                                            bool addToHistory) {
  // A null project, or the one already open, skips the close, so the open project is only shown
  // again. The caller keeps ownership, and open_ stays empty after CloseProject.
  if (project != nullptr && project != project_) {
    CloseProject();
    project_ = project;
  }
  ShowProject(diagramName, addToHistory);
}

DiagramProject* ProjectUiController::TakeProject(std::unique_ptr<DiagramProject> project,
                                                 const std::string& diagramName, bool addToHistory) {
  if (project != nullptr && project.get() != project_) {
    // CloseProject saves and frees the previous project before open_ takes the new one.
    CloseProject();
    open_ = std::move(project);
    project_ = open_.get();
  }
  ShowProject(diagramName, addToHistory);
  return project_;
}

void ProjectUiController::ShowProject(const std::string& diagramName, bool addToHistory) {
  // project_ is null after a close; falling back to the placeholder lets the lines below
  // dereference it.
  if (project_ == nullptr) project_ = placeholder_.get();

  DiagramRef* ref = nullptr;
  auto* repository = dynamic_cast<ModelRepository*>(project_);
  // The order is: the named diagram, found only in a repository, then the project's default
  // diagram, then the placeholder's blank one.
  if (!diagramName.empty() && repository != nullptr) ref = repository->FindDiagramByFileName(diagramName);
  if (ref == nullptr) ref = project_->GetDefaultDiagram();
  // A project without any diagram shows the blank one rather than nothing.
  if (ref == nullptr) ref = GetPlaceholderRef();
  SetCurrentDiagram(ref, addToHistory);

  // Only real projects enter the recent-files list.
  if (HasProject()) GetApplication().AddRecentFile(project_->GetFileName());
}

DiagramProject* ProjectUiController::OpenProject(const std::string& path, const std::string& diagramName,
                                                 bool addToHistory) {
  // An empty path goes straight to the placeholder fallback below.
  if (!path.empty()) {
    std::string fullPath = AbsolutePath(path);
    // The stored file name is compared with both the path as given and its absolute form, so
    // naming the open project again only shows it instead of loading it a second time.
    if (HasProject() &&
        (EqualNoCase(project_->GetFileName(), path) || EqualNoCase(project_->GetFileName(), fullPath))) {
      SetCurrentProject(project_, diagramName, addToHistory);
    } else if (IsDiagramFilePath(path)) {
      ShowMessageBox(kDiagramFileText, kDiagramFileCaption, MbIcon::Exclamation);
    } else {
      // The project's diagrams are found relative to its directory; a project that cannot be
      // read must leave the directory of the one still open as it was.
      WorkingDirectory previous;
      // If the directory cannot be entered, nothing is loaded and the open project stays.
      if (ChangeDirectory(ParentDirectory(fullPath))) {
        std::unique_ptr<ModelRepository> loaded = ModelRepository::LoadProjectFile(fullPath);
        // The previous project is closed (and saved) only after the load has succeeded, inside
        // TakeProject.
        if (loaded != nullptr)
          TakeProject(std::move(loaded), diagramName, addToHistory);
        else
          previous.Restore();
      }
    }
  }
  // This is reached with an empty path, or with nothing open after a failed open, so the
  // placeholder goes on show.
  if (project_ == nullptr) SetCurrentProject(placeholder_.get(), std::string(), false);
  return project_;
}

void ProjectUiController::SetCurrentDiagram(DiagramRef* ref, bool addToHistory) {
  // The blank placeholder diagram is never saved, but any diagram on show is detached from the
  // slate before the next one opens.
  SlateAccess& slate = GetSlateAccess();
  DiagramRef* placeholderRef = GetPlaceholderRef();
  if (currentDiagram_ != nullptr) {
    if (currentDiagram_ != placeholderRef) currentDiagram_->Save();
    slate.DetachDiagram();
  }
  currentDiagram_ = ref;
  // A null ref leaves nothing on show and the slate detached.
  if (ref == nullptr) return;
  // History moves pass false here, so going back or forward does not push a new entry; the
  // placeholder never enters the history.
  if (ref != placeholderRef && addToHistory) {
    Environment* env = GetEnvironment();
    DiagramProject* owner = ref->GetProject();
    // A diagram made just now (a new project's) has its name only in the diagram yet; the
    // history would otherwise offer the way back to it under no name.
    if (ref->GetName().empty()) ref->SyncNameFromDiagram();
    if (env != nullptr && owner != nullptr)
      env->AddRecentDiagram(owner->GetFileName(), ref->GetFileName(), ref->GetName());
  }
  slate.OpenDiagramRef(ref);
}

void ProjectUiController::CloseDiagram() {
  GetSlateAccess().DetachDiagram();
  // The placeholder's reference never enters the history.
  SetCurrentDiagram(GetPlaceholderRef(), true);
}

void ProjectUiController::CloseProject() {
  if (HasProject()) {
    // The save happens while the project is still current; CloseDiagram then moves the slate to
    // the placeholder, and only then is the project freed.
    SaveProject();
    CloseDiagram();
    DeleteProject();
  }
  // project_ is also cleared when it was the placeholder, so callers such as SetCurrentProject can
  // set the next one.
  project_ = nullptr;
}

void ProjectUiController::SaveProject() {
  if (!HasProject()) return;
  // The project file and its diagram go to disk together, as one durable batch.
  FileWriteBatchScope files;
  project_->Save();
  if (currentDiagram_ != nullptr && currentDiagram_ != GetPlaceholderRef()) currentDiagram_->Save();
}

bool ProjectUiController::SaveProjectQuietly(std::string& why) {
  why.clear();
  if (!HasProject()) return true;
  FileWriteBatchScope files;
  files.Silence();
  // Both saves always run: the diagram's Save is evaluated before the && saved, so a failed
  // project save does not skip it.
  bool saved = project_->Save();
  if (currentDiagram_ != nullptr && currentDiagram_ != GetPlaceholderRef()) saved = currentDiagram_->Save() && saved;
  // Success needs both the object saves and the batch commit.
  const bool written = files.Commit();
  // The batch's error names a file refused on its own (not a regular file) as well.
  why = files.Error();
  // The generic text is used only when the batch gave no reason of its own.
  if (why.empty() && !saved) why = "The project or its diagram could not be written.";
  return saved && written;
}

void ProjectUiController::DiscardProject() {
  if (HasProject()) {
    // The diagram on show leaves the slate without being saved again.
    if (currentDiagram_ != nullptr) GetSlateAccess().DetachDiagram();
    // Clearing currentDiagram_ first stops SetCurrentDiagram from saving it and detaching it a
    // second time.
    currentDiagram_ = nullptr;
    SetCurrentDiagram(GetPlaceholderRef(), true);
    DeleteProject();
  }
  project_ = nullptr;
}

void ProjectUiController::SaveDiagramAndProject() {
  FileWriteBatchScope files;
  // The blank diagram is never written.
  if (currentDiagram_ != nullptr && currentDiagram_ != GetPlaceholderRef()) {
    currentDiagram_->Save();
    // After writing, the reference takes its name from the diagram, so a name changed in the
    // diagram shows in the list.
    currentDiagram_->SyncNameFromDiagram();
  }
  if (HasProject()) project_->Save();
}

void ProjectUiController::GoBack(bool peek) {
  Environment* env = GetEnvironment();
  std::string projectFile, diagramFile, name;
  // addToHistory is false, so returning through the history does not record a new step; the name
  // out-parameter is not used.
  if (env != nullptr && env->GoBack(projectFile, diagramFile, name, peek)) OpenProject(projectFile, diagramFile, false);
}

void ProjectUiController::GoForward() {
  Environment* env = GetEnvironment();
  std::string projectFile, diagramFile, name;
  if (env != nullptr && env->GoForward(projectFile, diagramFile, name, false))
    OpenProject(projectFile, diagramFile, false);
}

void ProjectUiController::OpenHistoryDiagram() {
  Environment* env = GetEnvironment();
  std::string projectFile, diagramFile;
  if (env != nullptr && env->GetCurrentDiagram(projectFile, diagramFile))
    OpenProject(projectFile, diagramFile, false);
  else
    SetCurrentProject(placeholder_.get(), std::string(), true);
}

int ProjectUiController::RefreshDiagramList() {
  // It is null only while switching; it may be the placeholder, whose count is answered too.
  if (project_ == nullptr) return 0;
  ControllerApplication& application = GetApplication();
  application.BeginWaitCursor();
  int added = project_->RefreshDiagramList();
  // The wait cursor ends before the count is returned.
  application.EndWaitCursor();
  return added;
}

void ProjectUiController::EditDiagramProperties(bool newDiagram) {
  ModelRepository* repository = GetRepository();
  std::unique_ptr<ClassDiagramRef> fresh;
  ClassDiagramRef* ref = nullptr;
  if (newDiagram) {
    // A new diagram needs a real repository to belong to.
    if (repository == nullptr) return;
    fresh = std::make_unique<ClassDiagramRef>(repository, "untitled");
    // fresh owns the new reference until the repository accepts it, so any early return below
    // frees it.
    if (fresh->CreateNewDiagram() == nullptr) return;
    ref = fresh.get();
  } else {
    ref = dynamic_cast<ClassDiagramRef*>(currentDiagram_);
    if (ref == nullptr || ref->Load() == nullptr) return;
  }
  // Without dialogs, every dialog counts as cancelled and nothing changes.
  if (dialogs_ == nullptr ||
      !Confirmed(dialogs_->RunDiagramProperties(GetApplication().GetMainWindow(), *ref, newDiagram)))
    return;
  if (newDiagram) {
    if (!repository->AddDiagram(ref)) return;  // a reference of that file is listed already
    // Ownership passes to the repository only after AddDiagram succeeded; on refusal, fresh frees
    // the reference.
    fresh.release();
    ref->Save();
    // The new diagram is written before it goes on show, and it enters the history.
    SetCurrentDiagram(ref, true);
  }
  GetApplication().UpdateCaption();
  SaveDiagramAndProject();
  if (HasProject()) project_->Save();
}

void ProjectUiController::EditProjectProperties() {
  // The flag is read again after the dialog rather than using creating.
  bool creating = GetNewProjectFlag();
  if (!creating && !HasProject()) return;
  if (Confirmed(RunProjectOptionsDialog(GetApplication().GetMainWindow(), project_))) {
    GetApplication().UpdateCaption();
    SaveDiagramAndProject();
  } else if (GetNewProjectFlag()) {
    // A cancelled new project leaves nothing open (the dialog closed it), so the history's diagram
    // or the placeholder is shown.
    OpenHistoryDiagram();
  }
}

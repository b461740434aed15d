// The project options flow and the sample applet page of a new applet project.
#include "model/controller/ProjectOptions.h"

#include <filesystem>
#include <string_view>

#include "model/classmodel/CClass.h"
#include "model/controller/ControllerApplication.h"
#include "model/controller/ProjectUiController.h"
#include "model/controller/WorkingDirectory.h"
#include "model/project/DiagramRef.h"
#include "model/project/ModelRepository.h"
#include "model/projectseams/ProjectSeams.h"
#include "model/util/FileUtil.h"
#include "model/util/ReportMessage.h"
#include "model/util/System.h"
#include "model/util/TextUtil.h"
#include "platform/MessageBox.h"
#include "platform/TextMode.h"

namespace {

// At most this many characters of the current directory start a new project's file path.
constexpr std::size_t kMaxDirectory = 499;

// Keeps the text before its first NUL (or all of it when there is none) and hands CutToBytes the
// limit size - 1, so a size of 500 allows at most 499; size must be at least 1, since 0 - 1 wraps.
std::string Cut(const std::string& text, std::size_t size) {
  return CutToBytes(text.substr(0, text.find('\0')), size - 1);
}

// An empty directory answers the name alone, and a trailing '/' or '\\' is not doubled: "/tmp"
// with "a" gives "/tmp/a", and "/tmp/" gives the same.
std::string JoinPath(const std::string& directory, const std::string& name) {
  if (directory.empty()) return name;
  if (directory.back() == '/' || directory.back() == '\\') return directory + name;
  return directory + "/" + name;
}

// The name of the first class that extends base, or empty.
std::string FirstSubclassName(const CClass& base) {
  // Only the first subclass counts; a null first entry answers empty, the same as no subclass.
  std::vector<CClass*> subclasses = base.GetSubclasses();
  return subclasses.empty() || subclasses.front() == nullptr ? std::string() : subclasses.front()->GetNameText();
}

// A new project starts from defaults and the settings, while an open one supplies its own details.
// Package and binding fields and the applet size come from the project only when it is a
// ModelRepository; otherwise they keep the cleared values and 300 by 200.
void FillRecord(ProjectOptionsData& data, DiagramProject* project, bool creating, ProjectUiController* controller) {
  auto* repository = dynamic_cast<ModelRepository*>(project);
  if (creating) {
    // The limit kMaxDirectory + 1 lets Cut keep at most 499 bytes of the directory.
    data.projectFile = JoinPath(Cut(CurrentDirectory(), kMaxDirectory + 1), "untitled.qdtprj");
  } else if (controller != nullptr && controller->GetCurrentDiagram() != nullptr) {
    data.projectFile = controller->GetCurrentDiagram()->GetFileName();
  }
  data.mainAppletClass = kDefaultAppletClass;
  data.applet = false;
  if (!creating && controller != nullptr) {
    // The applet flag is set only when the diagram shown has a class named exactly "Applet". Its
    // first subclass then replaces the default main class.
    if (CClass* applet = GetSlateAccess().FindClassIcon("Applet")) {
      data.applet = true;
      std::string subclass = FirstSubclassName(*applet);
      if (!subclass.empty()) data.mainAppletClass = subclass;
    }
  }
  data.projectName = creating || project == nullptr ? std::string("Untitled") : project->GetProjectName();
  // A new project starts from the settings' user and company; an open one shows its own.
  if (creating || project == nullptr) {
    data.designer = System::GetUserName();
    data.company = System::GetCompanyName();
  } else {
    data.designer = project->GetAuthor();
    data.company = project->GetCompany();
  }
  data.copyright = creating || project == nullptr ? std::string(kDefaultCopyrightNotice) : project->GetCopyright();
  data.defaultPackage.clear();
  data.bindingPackage.clear();
  data.bindingClass.clear();
  data.appletWidth = 300;
  data.appletHeight = 200;
  if (!creating && repository != nullptr) {
    data.defaultPackage = repository->GetDefaultPackage();
    data.bindingPackage = repository->GetBindingClassPackage();
    data.bindingClass = repository->GetBindingClassName();
    repository->GetAppletSize(data.appletWidth, data.appletHeight);
  }
  // The dialog receives every text field already within its size.
  data.Clip();
}

// The project file, the main applet class and the applet flag are not stored here; only a new
// project uses them, in RunProjectOptionsDialog.
void StoreDetails(const ProjectOptionsData& data, ModelRepository& project) {
  project.SetProjectName(data.projectName);
  project.SetAuthor(data.designer);
  project.SetCompany(data.company);
  project.SetCopyright(data.copyright);
  project.SetDefaultPackage(data.defaultPackage);
  project.SetBindingClassPackage(data.bindingPackage);
  project.SetBindingClassName(data.bindingClass);
  project.SetAppletSize(data.appletWidth, data.appletHeight);
}

// Makes the project file of a new project in its own directory, so that the diagrams it
// adopts are those beside it, never those of the directory the program was in.
ModelRepository* CreateNewProject(const std::string& projectFile, const std::string& defaultPackage,
                                  ProjectUiController* controller) {
  // The path is made absolute before the directory changes, because a relative path would
  // otherwise resolve against the new directory.
  std::string path = AbsolutePath(projectFile);
  WorkingDirectory previous;
  if (!ChangeDirectory(ParentDirectory(path))) {
    ShowMessageBox("The project can not be created in the directory of '" + path +
                       "'. Please make sure the directory exists and try again.",
                   "New Project", MbIcon::Exclamation);
    return nullptr;
  }
  ModelRepository* project = ModelRepository::CreateProject(path, defaultPackage);
  if (project == nullptr) {
    // The earlier directory is restored explicitly only when CreateProject fails.
    previous.Restore();
    return nullptr;
  }
  // The controller switches projects only when it does not already hold this one.
  if (controller != nullptr && controller->GetProject() != project)
    controller->SetCurrentProject(project, std::string(), true);
  return project;
}

}  // namespace

// Only the six text fields are cut, each to its own size constant; the package, binding and size
// fields pass unchanged.
void ProjectOptionsData::Clip() {
  projectName = Cut(projectName, kDetailSize);
  designer = Cut(designer, kDetailSize);
  company = Cut(company, kDetailSize);
  copyright = Cut(copyright, kCopyrightSize);
  projectFile = Cut(projectFile, kProjectFileSize);
  mainAppletClass = Cut(mainAppletClass, kAppletClassSize);
}

// For ("Main", 300, 200) the tag reads: applet code="Main.class" width=300 height=200
// align=middle.
std::string MakeAppletPage(const std::string& className, int32_t width, int32_t height) {
  return "<HTML>\n<applet code=\"" + className + ".class\" " + "width=" + std::to_string(width) +
         " height=" + std::to_string(height) + " align=middle>\n" +
         "You need a Java powered web browser to see this Java applet.\n" + "</applet>\n</HTML>\n";
}

bool WriteAppletPage(const std::string& directory, const std::string& className, int32_t width, int32_t height) {
  std::string path = JoinPath(directory, kAppletPageName);
  std::string bytes = TextModeToDisk(MakeAppletPage(className, width, height));
  // The user is asked only when a file exists and the comparison answers anything but 1. Declining
  // answers false and writes nothing.
  if (FileExists(path.c_str()) && CompareFileWithBytes(path, bytes, false) != 1) {
    MbAnswer answer = ShowMessageBox(
        "A file already exists with the name: " + path + ".\n\nDo you wish to replace it with the sample applet page?",
        "New Project", MbIcon::Question, MbButtons::YesNo);
    if (answer != MbAnswer::Yes) return false;
  }
  // A page that cannot be written is left unwritten without a message: it is only a sample.
  WriteOutcome outcome = WriteFileIfChanged(path, bytes, true);
  return outcome == WriteOutcome::Written || outcome == WriteOutcome::Unchanged;
}

// When the new-project flag is set, the open project is closed before the record is filled. The
// dialog runs next. A new project is then created in its file's directory, while an open one only
// has its details stored.
DialogResult RunProjectOptionsDialog(wxWindow* mainWindow, DiagramProject* project) {
  ProjectUiController* controller = GetProjectUiController();
  bool creating = GetNewProjectFlag();
  if (creating && controller != nullptr) {
    controller->CloseProject();
    project = nullptr;  // closing deleted it
  }

  ProjectOptionsData data;
  FillRecord(data, project, creating, controller);

  ProjectDialogs* dialogs = controller != nullptr ? controller->GetDialogs() : nullptr;
  const DialogResult result =
      dialogs != nullptr ? dialogs->RunProjectOptions(mainWindow, data, creating) : DialogResult::Cancel;
  if (!Confirmed(result)) return result;
  // The answers are cut again, since the dialog may return longer text.
  data.Clip();

  ModelRepository* repository = nullptr;
  if (creating) {
    repository = CreateNewProject(data.projectFile, data.defaultPackage, controller);
    // When creation fails, the answer is Cancel and the new-project flag stays set.
    if (repository == nullptr) return DialogResult::Cancel;
  } else {
    repository = dynamic_cast<ModelRepository*>(project);
    if (repository == nullptr) return DialogResult::Cancel;
  }
  StoreDetails(data, *repository);
  if (!creating) return DialogResult::Ok;

  if (data.applet) {
    if (SampleAppletMaker* maker = GetSampleAppletMaker()) {
      // Without a controller, the maker works against the defaults of a plain
      // ControllerApplication.
      ControllerApplication fallback;
      ControllerApplication& application = controller != nullptr ? controller->GetApplication() : fallback;
      maker->MakeSampleApplet(*repository, data.mainAppletClass, application);
    }
    int32_t width = 0, height = 0;
    // The size is read back from the repository after StoreDetails, so the page uses the stored
    // values.
    repository->GetAppletSize(width, height);
    WriteAppletPage(ParentDirectory(repository->GetFileName()), data.mainAppletClass, width, height);
  }
  // The flag is cleared only after a new project has been made and its details stored.
  SetNewProjectFlag(false);
  return DialogResult::Ok;
}

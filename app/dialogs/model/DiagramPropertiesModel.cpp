// The diagram properties dialog's rules.
#include "app/dialogs/model/DiagramPropertiesModel.h"

#include <fcntl.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>

#include "app/dialogs/model/DialogText.h"
#include "codegen/java/JavaText.h"
#include "model/project/Diagram.h"
#include "model/project/DiagramRef.h"
#include "model/project/ModelRepository.h"
#include "model/util/FileUtil.h"
#include "platform/MessageBox.h"

namespace {
bool EndsInW(const std::string& name) { return !name.empty() && (name.back() == 'w' || name.back() == 'W'); }
}  // namespace

DiagramPropertiesModel::DiagramPropertiesModel(ClassDiagramRef& ref, bool newDiagram)
    : ref_(ref), diagram_(ref.GetClassDiagram()), new_(newDiagram) {}

DiagramPropertiesValues DiagramPropertiesModel::Load() const {
  DiagramPropertiesValues v;
  v.fileName = ref_.GetFileName();
  if (diagram_ != nullptr) {
    v.name = diagram_->GetName();
    v.description = diagram_->GetDescription();
    v.notes = diagram_->GetNotes();
    v.analyst = diagram_->GetAnalyst();
  }
  std::string package = diagram_ != nullptr ? diagram_->GetDefaultPackage() : std::string();
  if (new_) {
    auto* project = dynamic_cast<ModelRepository*>(ref_.GetProject());
    package = project != nullptr ? project->GetDefaultPackage() : std::string();
  }
  v.package = PathToPackage(package);
  return v;
}

std::string DiagramPropertiesModel::FileNameFromName(const std::string& name) {
  std::string out;
  for (char c : name) {
    unsigned char u = static_cast<unsigned char>(c);
    if (u < 0x80 && (std::isalnum(u) || c == '_' || c == ' ' || c == '-')) out.push_back(c);
  }
  return out;
}

std::string DiagramPropertiesModel::PathInProject(const std::string& fileName) const {
  // The path the diagram's reference will read and write.
  return DiagramFilePathIn(ref_.GetProject(), fileName);
}

bool DiagramPropertiesModel::CheckNewFile(const DiagramPropertiesValues& values) {
  // A diagram without a name (or whose name leaves no file name) could never be told apart or
  // stored: it is refused like a name the file system rejects.
  if (values.name.find_first_not_of(" \t") == std::string::npos) {
    ShowMessageBox("Please enter a name for the diagram.", "No diagram name", MbIcon::Exclamation);
    return false;
  }
  if (values.fileName.find_first_not_of(" \t") == std::string::npos) {
    ShowMessageBox("Please enter a filename for the diagram.", "No diagram filename", MbIcon::Exclamation);
    return false;
  }
  // A diagram's file is kept in the project's folder, under the name the project lists: a name
  // with a folder in it would be checked in one place and written in another.
  if (values.fileName.find_first_of("/\\") != std::string::npos || values.fileName == "." ||
      values.fileName == "..") {
    ShowMessageBox("The filename entered '" + values.fileName +
                       "' names a folder. Diagram files are kept in the project's folder: please enter a filename "
                       "without '/', '\\' or '..'.",
                   "Filename contains illegal characters", MbIcon::Exclamation);
    return false;
  }
  const std::string fileName = values.fileName + ".qdm";
  const std::string path = PathInProject(fileName);
  auto* repository = dynamic_cast<ModelRepository*>(ref_.GetProject());
  // The file of a listed diagram is taken even when it is not on disk yet.
  if (FileExists(path.c_str()) || (repository != nullptr && (repository->FindDiagramByFileName(fileName) != nullptr ||
                                                             repository->FindDiagramByFile(fileName) != nullptr))) {
    ShowMessageBox("A diagram with this filename already exists: " + fileName +
                       ".\n\nPlease choose a different filename or delete the existing diagram file if no longer "
                       "required.",
                   "Diagram already exists", MbIcon::Exclamation);
    return false;
  }
  // The file is made once as a test, so that a name the file system rejects is caught here and
  // not when the diagram is first saved.
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
  if (fd < 0) {
    ShowMessageBox("The filename entered '" + values.fileName +
                       "' chose can not be created. Most likely it contains characters that are not able to be used "
                       "in a filename",
                   "Filename contains illegal characters", MbIcon::Exclamation);
    return false;
  }
  ::close(fd);
  std::remove(path.c_str());
  return true;
}

void DiagramPropertiesModel::ConvertBinaryFile() {
  const std::string oldName = ref_.GetFileName();
  MbAnswer answer = ShowMessageBox(
      "This diagram is stored in an older binary format .qdw file. The preferred format is a text based .qdm "
      "diagram format which is much better for version control.\n\r\n\rDo you wish to convert this file to a text "
      "format .qdm file now?",
      "Binary .qdw file detected", MbIcon::Question, MbButtons::YesNo);
  if (answer != MbAnswer::Yes) return;
  const std::string oldPath = ref_.GetFilePath();
  std::string newName = oldName;
  newName.back() = 'm';
  std::string newPath = oldPath;
  if (!newPath.empty()) newPath.back() = 'm';
  if (FileExists(newPath.c_str())) {
    ShowMessageBox(
        ".qdm file already exists: conversion aborted. Perhaps the file has already been converted. In this case you "
        "could delete the old .qdw file and refresh the diagram list.",
        newName, MbIcon::Exclamation);
    return;
  }
  ref_.SetFileName(newName);
  // The old file may only go once the new one holds the diagram.
  if (!ref_.Save() || !FileExists(newPath.c_str())) {
    ref_.SetFileName(oldName);
    ShowMessageBox("The diagram could not be written to " + newName + ": conversion aborted. The diagram stays in " +
                       oldName + ".",
                   newName, MbIcon::Exclamation);
    return;
  }
  if (ShowMessageBox("Do you wish to delete the old .qdw file?", "New .qdm file saved", MbIcon::Question,
                     MbButtons::OkCancel) == MbAnswer::Ok)
    std::remove(oldPath.c_str());
}

bool DiagramPropertiesModel::Close(const DiagramPropertiesValues& values) {
  // New classes of the diagram take this package: it must make a Java package line.
  if (!PackageMayStand(values.package, Load().package)) {
    ShowMessageBox(PackageRefusal(values.package), kPackageRefusedCaption, MbIcon::Exclamation);
    return false;
  }
  if (new_ && !CheckNewFile(values)) return false;
  if (diagram_ != nullptr) {
    diagram_->SetName(values.name);
    diagram_->SetDescription(values.description);
    diagram_->SetNotes(values.notes);
    diagram_->SetAnalyst(values.analyst);
    diagram_->SetDefaultPackage(PackageToPath(values.package));
  }
  if (new_)
    ref_.SetFileName(values.fileName + ".qdm");
  else if (EndsInW(ref_.GetFileName()))
    ConvertBinaryFile();
  ref_.SyncNameFromDiagram();
  return true;
}

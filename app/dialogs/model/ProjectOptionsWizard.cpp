// The project options wizard's page flow and close check.
#include "app/dialogs/model/ProjectOptionsWizard.h"

#include "app/dialogs/model/DialogText.h"
#include "model/util/FileUtil.h"
#include "platform/MessageBox.h"

#include <utility>

namespace {
// The applet's width and height are stored as 32-bit numbers and cannot be negative.
constexpr long long kMaxAppletSide = 2147483647;
}  // namespace

ProjectOptionsWizard::ProjectOptionsWizard(ProjectOptionsData& data, bool newProject)
    : data_(data), newProject_(newProject), lastPage_(newProject || data.applet ? 4 : 1), applet_(data.applet) {}

std::string ProjectOptionsWizard::PackageForm(const std::string& path) {
  std::string out = path;
  for (char& c : out)
    if (c == '\\' || c == '/') c = '.';
  return out;
}

std::string ProjectOptionsWizard::PathForm(const std::string& package) {
  std::string out = package;
  for (char& c : out)
    if (c == '.' || c == '/') c = '\\';
  return out;
}

ProjectOptionsControls ProjectOptionsWizard::Load() const {
  ProjectOptionsControls c;
  c.projectName = data_.projectName;
  c.designer = data_.designer;
  c.company = data_.company;
  c.copyright = data_.copyright;
  c.defaultPackage = PackageForm(data_.defaultPackage);
  c.bindingPackage = PackageForm(data_.bindingPackage);
  c.bindingClass = data_.bindingClass;
  c.projectFile = data_.projectFile;
  c.mainAppletClass = data_.mainAppletClass;
  c.applet = data_.applet;
  c.width = std::to_string(data_.appletWidth);
  c.height = std::to_string(data_.appletHeight);
  return c;
}

std::string ProjectOptionsWizard::PageTitle(int page) {
  switch (page) {
    case 1:
      return "Project Details";
    case 2:
      return "Project Filename";
    case 3:
      return "Type of Application";
    case 4:
      return "Applet Details";
    default:
      return std::string();
  }
}

const std::vector<int>& ProjectOptionsWizard::PageControls(int page) {
  static const std::vector<int> kPages[5] = {
      {},
      {107, 103, 123, 102, 124, 101, 125, 104, 106, 108, 126, 127, 128, 119, 129},
      {105, 114, 115},
      {111, 110},
      {116, 117, 118, 122, 120, 121},
  };
  return kPages[page >= 1 && page <= 4 ? page : 0];
}

std::string ProjectOptionsWizard::NextText() const {
  return page_ == lastPage_ || (page_ == 3 && !applet_) ? "&Finish" : "&Next";
}

ProjectOptionsWizard::Step ProjectOptionsWizard::Next() {
  if (page_ == lastPage_ || (page_ == 3 && !applet_)) return Step::Finish;
  ++page_;
  if (!newProject_ && page_ == 2) page_ = 4;
  return Step::Moved;
}

void ProjectOptionsWizard::Back() {
  if (page_ <= 1) return;
  // Outside new-project mode only pages 1 and 4 are ever shown, so Back from either of the
  // pages after 1 returns to page 1.
  page_ = newProject_ ? page_ - 1 : 1;
}

bool ProjectOptionsWizard::Close(const ProjectOptionsControls& c) {
  // A size outside what is stored is refused rather than wrapped; nothing is stored meanwhile.
  // Only the applet page shows the size: where it is never shown, the record's size stays as it
  // came, whatever it is, and cannot keep the wizard from closing.
  const bool sizeShown = lastPage_ == 4;
  std::optional<long long> width = data_.appletWidth, height = data_.appletHeight;
  if (sizeShown) {
    width = ReadWholeNumber(c.width, 0, kMaxAppletSide);
    height = ReadWholeNumber(c.height, 0, kMaxAppletSide);
  }
  if (!width || !height) {
    ShowMessageBox(NumberRangeMessage(width ? "Height" : "Width", 0, kMaxAppletSide), kNumberRangeCaption,
                   MbIcon::Exclamation);
    return false;
  }
  // New diagrams and their classes take the default package; the binding class is imported
  // from its package: each must make a Java package line.
  for (const auto& [entered, stored] :
       {std::pair{&c.defaultPackage, &data_.defaultPackage}, std::pair{&c.bindingPackage, &data_.bindingPackage}})
    if (!PackageMayStand(*entered, PackageForm(*stored))) {
      ShowMessageBox(PackageRefusal(*entered), kPackageRefusedCaption, MbIcon::Exclamation);
      return false;
    }
  data_.projectName = c.projectName;
  data_.designer = c.designer;
  data_.company = c.company;
  data_.copyright = TextFromControl(c.copyright);
  data_.defaultPackage = PathForm(c.defaultPackage);
  data_.bindingPackage = PathForm(c.bindingPackage);
  data_.bindingClass = c.bindingClass;
  data_.projectFile = c.projectFile;
  data_.mainAppletClass = c.mainAppletClass;
  data_.applet = c.applet;
  data_.appletWidth = static_cast<int32_t>(*width);
  data_.appletHeight = static_cast<int32_t>(*height);
  data_.Clip();
  if (data_.applet && data_.mainAppletClass.empty()) {
    ShowMessageBox("Must specify applet class name", "Tessary", MbIcon::Error);
    return false;
  }
  if (!newProject_) return true;
  if (FileExists(data_.projectFile.c_str())) {
    return ShowMessageBox(
               "A file already exists with the name: " + data_.projectFile + ".\n\nDo you wish to overwrite this file?",
               "New Project", MbIcon::Question, MbButtons::YesNo) == MbAnswer::Yes;
  }
  return true;
}

// The project options wizard's page flow and close check, over the caller's ProjectOptionsData.
#pragma once

#include <string>
#include <vector>

#include "model/controller/ProjectOptions.h"

// What the wizard's controls hold, in the form they show it.
struct ProjectOptionsControls {
  std::string projectName;      // 103
  std::string designer;         // 102
  std::string company;          // 101
  std::string copyright;        // 104
  std::string defaultPackage;   // 108, package form
  std::string bindingPackage;   // 119, package form
  std::string bindingClass;     // 129
  std::string projectFile;      // 114
  std::string mainAppletClass;  // 117
  bool applet = false;          // radio 111 checked (110 otherwise)
  std::string width;            // 121
  std::string height;           // 122
};

class ProjectOptionsWizard {
public:
  enum class Step { Stay, Moved, Finish };

  ProjectOptionsWizard(ProjectOptionsData& data, bool newProject);

  // The controls filled from the record.
  ProjectOptionsControls Load() const;
  int GetPage() const { return page_; }
  int GetLastPage() const { return lastPage_; }
  bool IsNewProject() const { return newProject_; }
  // The title of group 109 and the controls of a page.
  static std::string PageTitle(int page);
  static const std::vector<int>& PageControls(int page);
  // The text of 112 on the current page.
  std::string NextText() const;
  bool BackShown() const { return lastPage_ != 1; }
  bool BackEnabled() const { return page_ >= 2; }
  // The radio buttons: applet (111) or application (110).
  void SetApplet(bool applet) { applet_ = applet; }
  Step Next();
  void Back();
  // Reads the controls into the record and checks them; false keeps the wizard open (the user
  // has been told why).
  bool Close(const ProjectOptionsControls& controls);

  // Package form shows points; path form keeps backslashes.
  static std::string PackageForm(const std::string& path);
  static std::string PathForm(const std::string& package);

  static constexpr const char* kDefaultPackageHint = "Default package eg., com.acme.clients.coyote";

private:
  ProjectOptionsData& data_;
  bool newProject_;
  int page_ = 1;
  int lastPage_;
  bool applet_;
};

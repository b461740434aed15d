// The project options flow: ProjectOptionsData, the record the project options wizard fills,
// and RunProjectOptionsDialog, which fills it from the open project, runs the wizard and stores
// the answers (creating the project, and the sample applet, for a new project).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/DialogResult.h"

class DiagramProject;
class wxWindow;

struct ProjectOptionsData {
  // Field sizes of the wizard's record, terminating zero included.
  static constexpr std::size_t kDetailSize = 301;
  static constexpr std::size_t kCopyrightSize = 3001;
  static constexpr std::size_t kProjectFileSize = 257;
  static constexpr std::size_t kAppletClassSize = 81;

  std::string projectName;
  std::string designer;  // the project's author
  std::string company;
  std::string copyright;
  std::string defaultPackage;  // path form
  std::string bindingPackage;  // path form
  std::string bindingClass;
  std::string projectFile;
  std::string mainAppletClass;
  bool applet = false;
  int32_t appletWidth = 300;
  int32_t appletHeight = 200;

  // Cuts every text to its field's size less one.
  void Clip();
};

// The copyright notice a new project starts with.
inline constexpr const char* kDefaultCopyrightNotice = "\xC2\xA9 20XX. MyCompany Inc. All rights reserved.";
inline constexpr const char* kDefaultAppletClass = "MyApplet";
inline constexpr const char* kAppletPageName = "index.html";

// Fills the record from project (new-project mode when the program-wide new-project flag is
// set: the open project is closed first and project may be the placeholder), runs the wizard,
// stores the answers; answers the wizard's result.
DialogResult RunProjectOptionsDialog(wxWindow* mainWindow, DiagramProject* project);

// The sample page that shows the applet className at the given size.
std::string MakeAppletPage(const std::string& className, int32_t width, int32_t height);
// Writes the page into directory (the project directory). An existing page with other content
// is replaced only when the user agrees. False when the page was not written.
bool WriteAppletPage(const std::string& directory, const std::string& className, int32_t width, int32_t height);

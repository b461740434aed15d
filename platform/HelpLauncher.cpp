// Help books beside the program, the context table of the callers, and the reporting of a
// missing book.
#include "platform/HelpLauncher.h"

#include <sys/stat.h>
#include <algorithm>
#include <cctype>
#include <set>

#include "platform/MessageBox.h"
#include "platform/PlatformServices.h"
#include "platform/Process.h"
#include "platform/SystemPaths.h"

namespace {

std::set<std::string>& Reported() {
  static std::set<std::string> reported;
  return reported;
}

bool IsFile(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

void ReportOnce(const std::string& key, const std::string& text) {
  if (Reported().insert(key).second) ShowMessageBox(text, "Help", MbIcon::Exclamation);
}

}  // namespace

std::optional<HelpCall> GetHelpMenuCall(int commandId) {
  switch (commandId) {
    case kCmHelpIndex:
      return HelpCall{kMainHelpFile, kHelpDisplayIndex, 0};
    case kCmTechnicalSupport:
      return HelpCall{kMainHelpFile, kHelpContext, 2};
    case kCmTutorial:
      return HelpCall{kTutorialHelpFile, kHelpDisplayTopic, 0};
    default:
      return std::nullopt;
  }
}

HelpCall GetDialogHelpCall(uint32_t helpContext) { return HelpCall{kMainHelpFile, kHelpContext, helpContext}; }

std::string GetHelpBookPath(const std::string& fileName, const std::string& programDirectory) {
  std::string stem = fileName.substr(0, fileName.rfind('.'));
  // Only the plain name counts: a help file name never leads out of the help folder.
  stem = stem.substr(stem.find_last_of("/\\") == std::string::npos ? 0 : stem.find_last_of("/\\") + 1);
  std::transform(stem.begin(), stem.end(), stem.begin(), [](unsigned char c) { return std::tolower(c); });
  return programDirectory + "/help/" + stem + "/" + stem + ".hhp";
}

std::string GetHelpPagePath(const std::string& bookPath, int command, uint32_t data) {
  const std::string dir = bookPath.substr(0, bookPath.rfind('/'));
  const std::string stem = bookPath.substr(dir.size() + 1, bookPath.rfind('.') - dir.size() - 1);
  if (command == kHelpContext) {
    std::string page = dir + "/context" + std::to_string(data) + ".html";
    if (IsFile(page)) return page;
  }
  // Each book starts at a page named after it, so that no two books share a page name.
  return dir + "/" + stem + ".html";
}

uint32_t LaunchHelpFrom(const std::string& programDirectory, const std::string& fileName, int command, uint32_t data) {
  const std::string book = GetHelpBookPath(fileName, programDirectory);
  if (!IsFile(book)) {
    ReportOnce(book, "The help file " + fileName + " can not be found (" + book + ").");
    return 0;
  }
  if (HelpViewer* viewer = GetPlatformServices().helpViewer) {
    if (viewer->Show(book, command, data)) return 1;
    ReportOnce(book, "The help file " + book + " can not be shown.");
    return 0;
  }
  // An opener that fails later is reported then.
  auto failed = [book](int status) {
    ReportOnce(book, "The help file " + book + " can not be shown. " + DesktopOpenFailureReason(status));
  };
  if (OpenWithDesktop(GetHelpPagePath(book, command, data), failed) > 32) return 1;
  ReportOnce(book, "No program to show the help file " + book + " was found.");
  return 0;
}

uint32_t LaunchHelp(const std::string& fileName, int command, uint32_t data) {
  return LaunchHelpFrom(GetProgramDirectory(), fileName, command, data);
}

void ResetHelpReports() { Reported().clear(); }

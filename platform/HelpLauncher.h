// The help launcher: the program's help files are HTML help books of its own, in help/ beside
// the program, one folder per book ("OODHELP.CHM" is the book help/oodhelp/oodhelp.hhp). A
// viewer installed by the application shows them; without one the desktop's browser opens the
// page. A missing book is reported once and never stops anything.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

// The help commands the callers pass.
constexpr int kHelpDisplayTopic = 0;
constexpr int kHelpDisplayIndex = 2;
constexpr int kHelpContext = 15;

constexpr const char* kMainHelpFile = "OODHELP.CHM";
constexpr const char* kTutorialHelpFile = "TUT.CHM";
// The help context of the members dialog.
constexpr uint32_t kMembersDialogHelpContext = 16;

struct HelpCall {
  std::string file;
  int command = kHelpDisplayTopic;
  uint32_t data = 0;
  bool operator==(const HelpCall&) const = default;
};

// The help menu's commands the launcher answers (the main menu's ids of them).
constexpr int kCmHelpIndex = 1900;
constexpr int kCmTechnicalSupport = 1901;
constexpr int kCmTutorial = 1904;

// The help call of a help menu command: the index, technical support (context 2) and the
// tutorial; none for any other command.
std::optional<HelpCall> GetHelpMenuCall(int commandId);
// The call of a dialog's Help button.
HelpCall GetDialogHelpCall(uint32_t helpContext);

// The book of a help file name in a directory: <dir>/help/<stem>/<stem>.hhp, stem in lower case.
std::string GetHelpBookPath(const std::string& fileName, const std::string& programDirectory);
// The page of a book for a command: the start page <stem>.html, or for a help context
// "context<n>.html" when the book has that page (else the start page).
std::string GetHelpPagePath(const std::string& bookPath, int command, uint32_t data);

class HelpViewer {
public:
  virtual ~HelpViewer() = default;
  // Shows the book at the command's place; false when it could not.
  virtual bool Show(const std::string& bookPath, int command, uint32_t data) = 0;
};

// Opens the help file's book from the program's directory; nonzero when it was shown (or handed
// to the desktop's opener, whose failure is reported when it has ended). A missing book or viewer
// is reported once per book.
uint32_t LaunchHelp(const std::string& fileName, int command, uint32_t data);
// The same from a given directory (tests).
uint32_t LaunchHelpFrom(const std::string& programDirectory, const std::string& fileName, int command, uint32_t data);
// Forgets which books were reported (tests).
void ResetHelpReports();

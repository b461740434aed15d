// The parts of the main window's commands that need no window: the texts of their messages,
// the project file names the file dialogs hand back, the progress report, the print mosaic and
// the tiling fields. Kept apart so that they are tested without a display.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

class CClass;

struct CommandMessage {
  std::string text;
  std::string caption;
};

// What refreshing the diagram list says about its result n (added count, 0, -1, other error).
CommandMessage RefreshDiagramListMessage(int n);
// The diagram list box: every name followed by "\n\r".
std::string DiagramListText(const std::vector<std::string>& names);

// The project extension without its dot, and the old one that is refused.
inline constexpr const char* kProjectExtension = "qdtprj";
// True when path ends in ".qmr", ignoring case.
bool HasOldProjectExtension(const std::string& path);
CommandMessage OldProjectExtensionMessage();
// A name without an extension gets ".qdtprj"; one with an extension keeps it.
std::string WithProjectExtension(const std::string& path);
// The file-dialog filter of the project dialogs.
const char* ProjectFileFilter();

// One row of the progress report.
struct ProgressRow {
  std::string package;
  std::string className;
  int estimate = 0;
  int phase = 0;
  int progress = 0;
};
ProgressRow ProgressRowOf(const CClass& cls);
// estimate x (100 - progress) x 0.01 in single precision, as the report writes it.
std::string RemainingEffortText(int estimate, int progress);
std::string ProgressReportHeader();
std::string ProgressReportLine(const ProgressRow& row);
// Writes the header and the rows, flushing after each line; false as soon as a write fails.
bool WriteProgressReport(std::ostream& out, const std::vector<ProgressRow>& rows);
// Creates (replacing) the file at path and writes the report; false when it could not.
bool WriteProgressReportFile(const std::string& path, const std::vector<ProgressRow>& rows);

// The slate printout's mosaic: pages across and down, both 1 to 5, 1 by 1 at start.
void GetPrintMosaic(int& across, int& down);
// Stores 1..5 by 1..5; otherwise shows the "Out of range" box, keeps the size, answers false.
bool SetPrintMosaic(int across, int down);
// A tiling field as the dialog converts it: leading digits of at most two characters; no
// digits give 0.
int TileFieldValue(const std::string& text);

// A message shown to the user with "\n\r" (or "\r\n") line ends gets single line breaks.
std::string SingleLineBreaks(const std::string& text);
// "diagram, project - title"; without a diagram name "project - title"; without a project
// file the title alone.
std::string FrameCaption(const std::string& diagramName, const std::string& projectFile, const std::string& title);

// The web pages of the help menu, settings of [Web] in the settings file: "Demonstrations"
// (command 1905) and "LatestRelease" (command 11843); empty for any other command.
inline constexpr const char* kWebSection = "Web";
inline constexpr const char* kDefaultDemonstrationsPage = "https://tessary.org/demonstrations";
inline constexpr const char* kDefaultLatestReleasePage = "https://tessary.org/releases";
std::string WebPageAddress(int commandId);

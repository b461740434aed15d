// Window-free parts of the main window's commands.
#include "app/commands/FrameCommandText.h"

#include "app/menu/CommandIds.h"
#include "app/print/Mosaic.h"

#include <cctype>
#include <filesystem>
#include <sstream>

#include "model/classmodel/CClass.h"
#include "model/util/System.h"
#include "platform/AtomicFile.h"
#include "platform/MessageBox.h"
#include "platform/Profile.h"
#include "platform/SystemPaths.h"

// For example 3 gives "3 diagrams were added...", 0 gives "Project unchanged", and -1 means no
// .qdm files. Any other negative is a general error. Both negative cases carry the caption
// "Warning", which the frame uses to choose its icon.
CommandMessage RefreshDiagramListMessage(int n) {
  if (n > 0) return {std::to_string(n) + " diagrams were added to the project", "Project updated"};
  if (n == 0) return {"No new diagrams were found in the source directory to add to the project.", "Project unchanged"};
  if (n == -1) return {"No .qdm files were found in the source directory.", "Warning"};
  return {"An error occured while refreshing the diagram list.", "Warning"};
}

std::string DiagramListText(const std::vector<std::string>& names) {
  std::string text;
  // Every name, the last one too, is followed by "\n\r". An empty list gives an empty string.
  for (const std::string& name : names) text += name + "\n\r";
  return text;
}

namespace {

std::string Lower(std::string s) {
  // The cast to unsigned char keeps bytes above 127 valid input for tolower.
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// The extension after the last dot of the last path element, without the dot; empty if none.
std::string ExtensionOf(const std::string& path) {
  // Both slash kinds count as separators, so a dot inside a folder name is ignored: "a.b/c" has no
  // extension.
  std::size_t slash = path.find_last_of("/\\");
  std::size_t start = slash == std::string::npos ? 0 : slash + 1;
  std::size_t dot = path.rfind('.');
  // A trailing dot counts as no extension: "proj." gives "".
  if (dot == std::string::npos || dot < start || dot + 1 == path.size()) return std::string();
  return path.substr(dot + 1);
}

}  // namespace

// "P.QMR" and "p.qmr" both match; "p.qmrx" does not.
bool HasOldProjectExtension(const std::string& path) { return Lower(ExtensionOf(path)) == "qmr"; }

CommandMessage OldProjectExtensionMessage() {
  return {std::string("The filename you specified is the old extension for projects (.qmr). Before opening this "
                      "project please use Windows Explorer or your revision control system, if you have one, to "
                      "change the project file extension to: .") +
              kProjectExtension,
          "Incorrect project file extension"};
}

std::string WithProjectExtension(const std::string& path) {
  // An empty path, or one that already has any extension (".qmr" included), is returned unchanged.
  if (path.empty() || !ExtensionOf(path).empty()) return path;
  std::string out = path;
  // A trailing dot is dropped first, so "proj." becomes "proj.qdtprj" and not "proj..qdtprj".
  if (out.back() == '.') out.pop_back();
  return out + "." + kProjectExtension;
}

const char* ProjectFileFilter() {
  // ".qmr" sits in the project filter so that old files can still be picked and then refused with
  // OldProjectExtensionMessage.
  return "Tessary Project *.qdtprj|*.qdtprj;*.qmr|Tessary Model Diagram *.qdm|*.qdm|"
         "Tessary Model Diagram (binary format) *.qdw|*.qdw";
}

ProgressRow ProgressRowOf(const CClass& cls) {
  ProgressRow row;
  row.package = cls.GetPackage();
  row.className = cls.GetNameText();
  row.estimate = cls.GetEstimate();
  row.phase = cls.GetPhase();
  row.progress = cls.GetProgress();
  return row;
}

std::string RemainingEffortText(int estimate, int progress) {
  // Single precision, printed as the stream prints a float by default.
  float remaining = static_cast<float>(estimate) * static_cast<float>(100 - progress) * 0.01f;
  std::ostringstream out;
  out << remaining;
  return out.str();
}

std::string ProgressReportHeader() { return "\"Package\",\"Class\",\"Estimate\",\"Phase\",\"Progress\",\"Remaining\""; }

std::string ProgressReportLine(const ProgressRow& row) {
  auto quoted = [](const std::string& s) { return "\"" + s + "\""; };
  // Every field, numbers included, is wrapped in double quotes.
  return quoted(row.package) + "," + quoted(row.className) + "," + quoted(std::to_string(row.estimate)) + "," +
         quoted(std::to_string(row.phase)) + "," + quoted(std::to_string(row.progress)) + "," +
         quoted(RemainingEffortText(row.estimate, row.progress));
}

bool WriteProgressReport(std::ostream& out, const std::vector<ProgressRow>& rows) {
  out << ProgressReportHeader() << '\n';
  out.flush();
  for (const ProgressRow& row : rows) {
    // The stream is tested before each row, so the first failed write stops the loop.
    if (!out) return false;
    out << ProgressReportLine(row) << '\n';
    out.flush();
  }
  return static_cast<bool>(out);
}

bool WriteProgressReportFile(const std::string& path, const std::vector<ProgressRow>& rows) {
  // The whole report replaces the old one in one step: a failure leaves no half file.
  std::error_code ec;
  // An existing file that cannot be written is refused before any work is done. A missing file
  // only makes exists() false.
  if (std::filesystem::exists(path, ec) && !IsWriteable(path)) return false;
  std::ostringstream out;
  // The report is built in memory first, so the file on disk is only touched with complete text.
  if (!WriteProgressReport(out, rows)) return false;
  return WriteFileAtomically(path, out.str()).ok;
}

// The printouts keep the mosaic; the tiling command reads and sets it there.
void GetPrintMosaic(int& across, int& down) {
  const MosaicSize mosaic = GetMosaic();
  across = mosaic.across;
  down = mosaic.down;
}

bool SetPrintMosaic(int across, int down) { return SetMosaic(across, down); }

int TileFieldValue(const std::string& text) {
  int value = 0;
  // Reading stops at the first non-digit or after two characters: "12" gives 12, "3a" gives 3,
  // "a3" gives 0, and "123" gives 12.
  for (std::size_t i = 0; i < text.size() && i < 2; ++i) {
    if (!std::isdigit(static_cast<unsigned char>(text[i]))) break;
    value = value * 10 + (text[i] - '0');
  }
  return value;
}

std::string SingleLineBreaks(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    // A "\n\r" or "\r\n" pair becomes one '\n'. Two equal characters, as in "\n\n", are a real
    // blank line and both stay.
    if ((c == '\n' || c == '\r') && i + 1 < text.size() && text[i + 1] != c &&
        (text[i + 1] == '\n' || text[i + 1] == '\r')) {
      out.push_back('\n');
      ++i;
    } else if (c == '\r') {
      out.push_back('\n');
    } else {
      out.push_back(c);
    }
  }
  return out;
}

std::string FrameCaption(const std::string& diagramName, const std::string& projectFile, const std::string& title) {
  // For example ("Main", "p.qdtprj", "T") gives "Main, p.qdtprj - T". With no diagram it gives
  // "p.qdtprj - T", and with no project file just "T".
  if (projectFile.empty()) return title;
  if (diagramName.empty()) return projectFile + " - " + title;
  return diagramName + ", " + projectFile + " - " + title;
}

std::string WebPageAddress(int commandId) {
  // Each page comes from the settings file when present, otherwise from the built-in default, read
  // with a 260-character limit.
  if (commandId == cmd::Demonstrations)
    return GetPrivateProfileString(kWebSection, "Demonstrations", kDefaultDemonstrationsPage, 260, kSettingsFile);
  if (commandId == cmd::LatestRelease)
    return GetPrivateProfileString(kWebSection, "LatestRelease", kDefaultLatestReleasePage, 260, kSettingsFile);
  return std::string();
}

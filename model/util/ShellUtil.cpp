// Opening documents with the desktop and the texts of failed launches.
#include "model/util/ShellUtil.h"

#include <cstdio>
#include <vector>

#include "model/util/FileUtil.h"
#include "platform/MessageBox.h"
#include "platform/Process.h"

// Maps the listed shell codes to texts, including 0. Any other code returns null, and
// ReportShellError then shows nothing.
const char* ShellErrorReason(int code) {
  switch (code) {
    case 0:
      return "The operating system is out of memory or resources.";
    case 2:
      return "The specified file was not found.";
    case 3:
      return "The specified path was not found.";
    case 5:
      return "The operating system denied access to the specified file.";
    case 8:
      return "There was not enough memory to complete the operation.";
    case 11:
      return "The .EXE file is invalid (non-Win32 .EXE or error in .EXE image).";
    case 26:
      return "A sharing violation occurred.";
    case 27:
      return "The filename association is incomplete or invalid.";
    case 28:
      return "The DDE transaction could not be completed because the request timed out.";
    case 29:
      return "The DDE transaction failed.";
    case 30:
      return "The DDE transaction could not be completed because other DDE transactions were "
             "being processed.";
    case 31:
      return "There is no application associated with the given filename extension.";
    case 32:
      return "The specified dynamic-link library was not found.";
    default:
      return nullptr;
  }
}

namespace {

// Builds one task-modal box that quotes both the path and the reason, so the user sees which file
// failed and why.
void ShowOpenFailure(const std::string& path, const std::string& reason) {
  MessageBoxRequest request;
  request.text = "Failed to open:\n'" + path + "'.\n\nReason:\n'" + reason + "'";
  request.caption = "Failed to invoke application";
  request.icon = MbIcon::Exclamation;
  request.taskModal = true;
  ShowMessageBox(request);
}

// The opener says only when it has ended whether the document could be opened.
int OpenAndReport(const std::string& target, const std::string& shown) {
  // The int that OpenWithDesktop returns goes to ReportShellError. The lambda captures shown by
  // value because it can run after this function has returned; it then shows the same box with
  // DesktopOpenFailureReason(status).
  return OpenWithDesktop(target, [shown](int status) { ShowOpenFailure(shown, DesktopOpenFailureReason(status)); });
}

}  // namespace

void ReportShellError(int code, const char* path) {
  const char* reason = ShellErrorReason(code);
  // A code outside the table shows no box.
  if (!reason) return;
  ShowOpenFailure(path ? path : "", reason);
}

void ShellOpenFile(wxWindow* /*owner*/, const std::string& path) {
  // The opener gets the path with its separators converted by ConvertPathSeparators(true, ...),
  // while the box quotes the path as the caller gave it.
  std::string local = ConvertPathSeparators(true, path);
  ReportShellError(OpenAndReport(local, path), path.c_str());
}

// Unlike ShellOpenFile, the path is opened exactly as given, with no separator conversion.
void ShellOpenDocument(const std::string& path) { ReportShellError(OpenAndReport(path, path), path.c_str()); }

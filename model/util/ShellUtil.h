// Opening files and web pages with the desktop, with readable error texts.
#pragma once

#include <string>

class wxWindow;

// Opens the file with the desktop's handler without waiting for it; a failed start goes to
// ReportShellError, and an opener that fails later shows the same box with the opener's reason.
void ShellOpenFile(wxWindow* owner, const std::string& path);
void ShellOpenDocument(const std::string& path);
// Shows "Failed to open: ..." for the codes of the shell error table; other codes show nothing.
void ReportShellError(int code, const char* path);
// The reason text of a code, or null when the code has none.
const char* ShellErrorReason(int code);

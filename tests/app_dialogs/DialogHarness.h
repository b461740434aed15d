// Dialog tests on the test display: one wx application for the test program, running a dialog
// modally while a script works its controls, and the layout check of a shown dialog.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include <wx/dialog.h>

// Shows the dialog modally and runs script once its loop runs; a dialog the script leaves open
// is ended with wxID_ABORT once a limit that only stops a hang has passed (scaled by the tests'
// time factor). Answers the modal result.
int RunModal(wxDialog& dialog, const std::function<void()>& script);
// Dispatches events until the dialog is on the screen (mapped), as the user sees it before
// reaching for it with the mouse, at most a scaled deadline; answers whether it is.
bool WaitUntilShown(wxDialog& dialog);
// Sends a button click of control id to the dialog.
void Click(wxWindow* dialog, int id);
// The text of a control's label or value.
std::string LabelOf(wxWindow* dialog, int id);
// Every visible control of the dialog (containers left out) whose rectangle lies outside the
// dialog's client area, overlaps another control, or is smaller than its best size.
std::vector<std::string> LayoutProblems(wxWindow* dialog);
// Saves what the display shows of the window into a PNG file.
bool SaveScreenshot(wxWindow* window, const std::string& path);

// One call per dialog for the commands that open them: each runs its dialog modally and hands
// back what the user chose.
#pragma once

#include <string>
#include <vector>

#include "app/dialogs/ClassDialogs.h"
#include "model/util/ProjectDiagramRef.h"

class DiagramProject;
class DiagramRef;
class wxWindow;

// The diagram of the project the user picked, or null.
DiagramRef* RunDiagramExplorer(wxWindow* owner, DiagramProject& project);
// True when the user picked a category; code then holds its code.
bool RunCategorySelector(wxWindow* owner, std::string& code);
void RunBuildImportSpec(wxWindow* owner, const std::string& specFile);

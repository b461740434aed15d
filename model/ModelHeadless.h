// The model's display-free services and its state reset; they wire in the implementations of
// every folder, so they sit above them all.
#pragma once

#include "model/seams/ModelServices.h"

// The implementations that need no display: the slate writes diagram files directly and finds
// classes in the current class diagram, the controller only keeps the current project, the code
// services generate nothing, text is measured on the screen with the diagram fonts. The command
// line tools, the benchmarks and the tests start from these.
ModelServices HeadlessModelServices();

// Returns every piece of the model's program-wide state to the start: the current diagram, the
// format version being read, the access-methods answer, the class model's flags and cascade,
// the elements' drag, hit and selection state, the settings object's state and the diagram
// fonts. The test programs call it before each test.
void ResetModelState();

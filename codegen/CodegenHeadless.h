// The code-engineering library's display-free services and its state reset; they wire in the
// implementations of every folder, so they sit above them all.
#pragma once

#include "codegen/seams/CodegenServices.h"

// The implementations that need no display: paths below the current directory, no generated
// persistence code, dialogs and editors that fail loudly when reached, the import on the current
// class diagram without a progress window, the lexer's warnings on stderr and the grammar's in
// the "Warning" box.
CodegenServices HeadlessCodegenServices();

// Returns every piece of the library's program-wide state to the start: the new-class,
// new-method and import-running flags, the member clipboards, the current file kind, the shared
// member writers, the import's state and the parser's session and depth. The test programs call
// it before each test.
void ResetCodegenState();

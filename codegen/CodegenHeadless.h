// The code-engineering library's display-free services and its state reset; they wire in the
// implementations of every folder, so they sit above them all.
#pragma once

#include "codegen/seams/CodegenServices.h"

// The implementations that need no display: paths below the current directory, no generated
// persistence code, dialogs and editors that fail loudly when reached, the import on the current
// class diagram without a progress window, the lexer's warnings on stderr and the grammar's in
// the "Warning" box.
CodegenServices HeadlessCodegenServices();

// Resets the library's program-wide state (the new-class and new-method flags, the current
// file kind) between tests.
void ResetCodegenState();

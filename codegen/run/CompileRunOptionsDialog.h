// The compile and run options dialog as the code-engineering library sees it: the application
// installs the real dialog, tests install a fake.
#pragma once

#include <cstdint>
#include <string>

#include "platform/DialogResult.h"

class wxWindow;

// What the dialog loads into its controls and stores back on OK: the check states in control
// order (radio buttons 110, 111, 101, 107, then check boxes 102, 112, 113, 114) and the two
// command texts (edits 104 and 105).
struct CompileRunOptionsTransfer {
  uint16_t jdk10 = 0;                // 110 "JDK 1.0.x"
  uint16_t jdk11 = 0;                // 111 "JDK 1.1.x"
  uint16_t jdk12 = 0;                // 101 "JDK 1.2.x"
  uint16_t jdk13 = 0;                // 107 "JDK 1.3.x"
  uint16_t optimize = 0;             // 102
  uint16_t executeInParent = 0;      // 112
  uint16_t promptBeforeClosing = 0;  // 113
  uint16_t redirectOutput = 0;       // 114
  // Shown in full even when longer than the 150 characters the edits accept for typing.
  std::string compileCommand;
  std::string runCommand;
};

class CompileRunOptionsDialog {
public:
  virtual ~CompileRunOptionsDialog() = default;
  // Runs the dialog (resource 4008) modally on the transfer record; only on Ok is the record
  // changed.
  virtual DialogResult Run(wxWindow* parent, CompileRunOptionsTransfer& transfer) = 0;
};

// The dialog of CodegenServices (null: none). Without a dialog the options cannot be edited and
// EditOptions answers Cancel.
CompileRunOptionsDialog* GetCompileRunOptionsDialog();

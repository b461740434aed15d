// Shared fixture of the source import tests: a private project directory that is the current
// directory, a current class diagram, a slate that links classes with plain link icons, and a
// recorder for message boxes.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "codegen/seams/CodegenServices.h"
#include "codegen/import/ImportServices.h"
#include "model/seams/ModelServices.h"
#include "model/project/Diagram.h"
#include "model/projectseams/ProjectSeams.h"
#include "platform/MessageBox.h"

class CClass;
class Icon;

// Links a derived class to its base with a plain icon attached to both (derived first), as the
// slate's inheritance links are, and rewrites the derived class's file. The links it shows stay
// its own.
class FakeImportSlate : public SlateAccess {
public:
  ~FakeImportSlate() override;
  std::unique_ptr<Icon> AddBaseClass(CClass& derived, CClass& base, int kind, bool flag) override;
  // A link it made comes back to it to be shown, and is its own from then on.
  bool AddIcon(Icon* link) override {
    shown.push_back(link);
    if (std::find(handedOut.begin(), handedOut.end(), link) != handedOut.end()) links.emplace_back(link);
    return true;
  }
  void Invalidate() override { ++redraws; }
  // Detaches and deletes the links (before the diagram deletes the classes).
  void Clear();

  std::vector<std::unique_ptr<Icon>> links;
  std::vector<Icon*> shown;
  std::vector<Icon*> handedOut;
  std::vector<std::pair<CClass*, CClass*>> linked;
  int redraws = 0;
};

class FakeImportProgress : public ImportProgress {
public:
  void ShowFile(const std::string& text) override { files.push_back(text); }
  void ShowLine(long line) override {
    lastLine = line;
    ++lines;
    if (onLine) onLine(line);
  }
  void EnableMainWindow(bool enable) override { enables.push_back(enable); }
  bool IsClassDetailsDialogOpen() override { return detailsOpen; }

  std::vector<std::string> files;
  std::vector<bool> enables;
  long lastLine = 0;
  long lines = 0;
  bool detailsOpen = false;
  std::function<void(long)> onLine;
};

class ImportTest : public ::testing::Test {
protected:
  void SetUp() override;
  void TearDown() override;

  // Writes a file below the project directory (making its directory).
  void WriteFile(const std::string& relative, const std::string& text);
  std::string ReadFile(const std::string& relative) const;
  bool Exists(const std::string& relative) const;
  // Writes the specification and runs it.
  void RunSpec(const std::string& spec);
  CClass* FindClass(const std::string& name) const;
  // Every file below the project directory, relative, sorted.
  std::vector<std::string> ListFiles() const;
  // The texts of the Warning boxes shown.
  std::vector<std::string> Warnings() const;

  std::string dir_;
  std::string oldCwd_;
  std::unique_ptr<ClassDiagram> diagram_;
  ScopedCodegenServices seams_;
  ScopedModelServices modelSeams_;
  FakeImportSlate slate_;
  FakeImportProgress progress_;
  std::unique_ptr<MessageBoxRecorder> boxes_;
};

// The state of the running source import that the grammar actions and the import share: the
// lexer of the file being parsed, where its pass-through text goes, the class being filled, and
// the fields and flags of the specification line being imported.
#pragma once

#include <cstdint>
#include <sstream>
#include <string>
#include <unordered_map>
#include <vector>

class CClass;
class Feature;
class Function;
class SourceAccess;

struct ImportState {
  SourceAccess* lexer = nullptr;
  // Look-ahead tokens above the range of the current reduction.
  int rest = 0;
  // 0 before or after the class (text goes to capture 0, or 3 after the first class), 1 inside
  // it (capture 1), 2 inside a further top-level type (kept whole: capture 3), 3 not Java.
  int sectionState = 0;
  // 0 after "extends", 1 after "implements".
  int baseKind = 0;
  CClass* currentClass = nullptr;
  CClass* firstClass = nullptr;
  // The first class's managed file was made by this import (it holds nothing of the user's yet).
  bool firstFileCreated = false;
  // The first class's managed file is still to be made.
  bool firstFilePending = false;
  // The file's class was refused: nothing of the file enters the model or is written.
  bool fileRefused = false;
  // The first class is one the project managed already, with its file: the import refreshes it
  // (its members are those read now) and writes its file anew, keeping a backup of the old one.
  bool firstClassRefreshed = false;
  // Feature access values: 1 public, 2 protected, 3 private, 4 package.
  uint16_t currentAccess = 2;

  // The specification line being imported.
  std::string fileName;
  std::string sourceDirectory;
  std::string destinationDirectory;
  std::string sourcePath;
  bool library = true;      // L (not managed) or U
  bool persistent = false;  // P or T
  bool isAbstract = false;  // A
  std::string sourceExtension = "java";

  // Cleared by every warning written to the log.
  bool noWarnings = true;
  // The log of the run (null: none).
  std::ostream* log = nullptr;
  // The text kept around the declarations, by capture stream: 0 before the class
  // ("KeepBeforeClass"), 1 inside it ("KeepWithinClass"), 2 the comments before the package line
  // ("KeepHeading"), 3 after the class (further top-level types: kept after its closing brace),
  // 4 at the end of the class body (instance initialisers, comments before the closing brace).
  // Kept in memory: nothing of the user's is ever overwritten by a fixed temporary name.
  enum Capture { kBeforeClass = 0, kWithinClass = 1, kHeading = 2, kAfterClass = 3, kClassEnd = 4, kCaptureCount };
  std::ostringstream captures[kCaptureCount];
  // The first class's body has ended: text read from now on goes after it.
  bool firstClassEnded = false;
  // Static initialisers of the current class met in this file (the n-th updates the n-th).
  int initializersSeen = 0;
  // The declaration text of the last class header (after its comments).
  std::string headerText;
  // The static initialisers and the static fields with an initial value of the class, in their
  // order, each with the text it was read from and the members made of it; instanceItems the
  // same for instance initialisers (kept as text only, never in the model) and instance fields.
  struct StaticItem {
    bool initializer = false;
    bool textOnly = false;
    std::string text;
    std::vector<Feature*> members;
  };
  std::vector<StaticItem> staticItems;
  // The package and import declarations of the file (ReadImportDeclarations): the names its
  // types' clauses are resolved by, as javac resolves them.
  struct FileNames {
    std::string package;
    std::vector<std::string> singleTypes;  // qualified names of the single-type imports
    std::vector<std::string> onDemand;     // the packages (or types) of the on-demand imports
  };
  FileNames fileNames;
  std::vector<StaticItem> instanceItems;
  // The simple names of the bases its clauses named so far.
  std::vector<std::string> basesNamed;
  // The methods of the class being filled by name, in the class's order: a method read is
  // compared only with those of its name, so that a class of thousands of methods is read in
  // time in proportion to them. Made again from the class when it is another class or holds
  // another number of methods than when the last method was added.
  struct MethodsByName {
    const CClass* cls = nullptr;
    std::size_t count = 0;
    std::unordered_map<std::string, std::vector<Function*>> byName;
    void Clear() {
      cls = nullptr;
      count = 0;
      byName.clear();
    }
  };
  MethodsByName methodsByName;
  // The progress window of a run is open (a second run is refused meanwhile).
  bool windowOpen = false;

  // Clears what belongs to one file.
  void BeginFile();
};

ImportState& GetImportState();
// Reads the package and import declarations that open a Java source into the state's
// fileNames (static imports left out: they name no types).
void ReadImportDeclarations(const std::string& source);

// Back to the start: no run, no file, empty captures.
void ResetImportState();

// Writes a line to the log and clears the no-warnings flag.
void LogImportWarning(const std::string& text);
// Writes text to the log as it is (no warning).
void LogImport(const std::string& text);

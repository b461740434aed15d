// The source import: runs an import specification (one line per Java source file), parses each
// file with the Java grammar, which fills the current diagram's classes, and puts the text that
// was not recognised as declarations into the managed class's Keep sections. Writes "import.log"
// in the project directory.
#pragma once

#include <string>

// One line of an import specification.
struct ImportSpecLine {
  std::string fileName;              // without extension
  std::string sourceDirectory;       // unquoted
  std::string destinationDirectory;  // unquoted
  bool library = true;               // L (default) or U
  bool persistent = false;           // P, or T (default)
  bool isAbstract = false;           // A
};

enum class SpecLineStatus { Ok, Empty, TooFewFields, FieldTooLong, BadFlags };

// Splits a line: blanks inside double quotes belong to the field; the two directories lose their
// quotes. fields is the number of fields found.
SpecLineStatus ParseImportSpecLine(const std::string& line, ImportSpecLine& out, int& fields);

// Runs the specification file: opens the progress window, imports every line, closes it. False
// when the run failed: a destination directory could not be made, or the files were not written.
bool RunImportSpec(const char* specFile);

// The progress window's operations.
class ImportWin {
public:
  explicit ImportWin(std::string specPath);
  virtual ~ImportWin();
  ImportWin(const ImportWin&) = delete;
  ImportWin& operator=(const ImportWin&) = delete;

  // Reads the specification file and imports each line.
  virtual void ImportSpecFile();
  // The same over the specification's bytes.
  virtual void ImportSpecText(const std::string& bytes);
  // Imports one source file of the specification.
  virtual void ImportFile(const ImportSpecLine& line);
  // Parses one source text (the file's bytes) into the current diagram. sourcePath names it in
  // messages.
  virtual void ImportSourceText(const std::string& bytes, const std::string& sourcePath);
  // Refuses while a class details dialog is open; otherwise stops the run after the current file.
  virtual bool CheckCanClose();
  // True once a file could not be imported for want of its destination directory, or the
  // imported files could not be written.
  bool Failed() const { return failed_; }

private:
  bool RunLines(const std::string& bytes);
  void WriteKeepSections(const std::string& sourceText);
  // Copies a source file that holds nothing the model can hold to the destination, unchanged.
  void CopyUnmodelledFile(const std::string& bytes, const std::string& directory, const std::string& name);

  std::string specPath_;
  std::string logText_;
  bool parsed_ = true;  // the last source text was parsed to its end
  bool failed_ = false;
};

// True while the progress window exists (members made meanwhile start Complete).
bool IsImportWindowOpen();
// What the progress window's Cancel (and its closing) does: refuses while a class details dialog
// is open; otherwise stops the run after the current file.
bool CheckImportCanClose();
// The lexer's line callback: shows the line and lets one waiting window message through.
void ShowImportProgress(long line);
// Logs and shows a parse error of the current file.
void ReportParseError(int code);
// The directory that holds "import.log" and against which relative directories are taken.
std::string GetImportBaseDirectory();
// The Keep section of that name in a managed file's text (between its marker line and the next
// marker); false when the text has no such marker.
bool ExtractKeepSection(const std::string& text, const char* name, std::string& content);

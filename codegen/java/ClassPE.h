// ClassPE and ClassPEj: the class writer that creates, regenerates, moves and removes a managed
// class's Java source file. The file is made of seven marked sections; generated sections are
// written anew, Keep sections and method bodies are copied from the old file unchanged. Every
// change is built in memory during one access and written only on commit, when it differs.
#pragma once

#include <iosfwd>
#include <memory>
#include <sstream>
#include <string>

#include "platform/DialogResult.h"

class CClass;
class ClassDiagram;
class SourceAccess;
class wxWindow;

// A row of the section table.
struct SectionDef {
  const char* name;
  int flags;       // kSectionKeep, kSectionGenerate, kSectionFreshOnly
  int kind;        // 0 Keep, 1 header, 2 class declaration, 3 fields, 4 methods
  int blankLines;  // a new file gets blankLines + 1 line feeds after the section
};

constexpr int kSectionKeep = 1;
constexpr int kSectionGenerate = 8;
constexpr int kSectionFreshOnly = 16;
constexpr int kSectionCount = 7;
// KeepHeading, Copyright, KeepBeforeClass, Class, KeepWithinClass, Fields, Methods.
extern const SectionDef kJavaSections[kSectionCount];

// The file kind of the Java source.
constexpr int kJavaFileKind = 2;

// Results of the section operations.
constexpr int kSectionDone = 0;
constexpr int kSectionFailed = 1;   // section not found, not saved or the write failed
constexpr int kSectionRefused = 2;  // new class pending, access open, or the file could not be opened

class ClassPE {
public:
  explicit ClassPE(CClass* cls);
  virtual ~ClassPE();
  ClassPE(const ClassPE&) = delete;
  ClassPE& operator=(const ClassPE&) = delete;

  // A new Java writer on the class, owned by the caller.
  static std::unique_ptr<ClassPE> Create(CClass* cls);

  // Creates every missing directory of the class's package directory.
  virtual void CreatePackageDirectory();
  // Name exactly; package, file name and extensions without regard to case.
  virtual void CompareWith(const CClass& other, bool& nameChanged, bool& packageChanged, bool& fileNameChanged,
                           bool& headerExtChanged, bool& sourceExtChanged);
  virtual void CreateFile() = 0;
  // Deletes the class's source file; false when it could not be deleted.
  virtual bool RemoveFile() = 0;
  // Whether another managed class writes the class's source file, so that deleting the class
  // must leave the file: another class of shown (the diagram the class is deleted from) or of
  // any diagram of the open project, in memory or not. A diagram not in memory is read from its
  // file, which stays as it is, and so does its reference; one whose file is there but cannot be
  // read might hold such a class, and so answers true.
  bool IsFileWrittenByAnotherClass(ClassDiagram* shown) const;
  // The same for the file at path (a place the class's file had before an edit).
  bool IsPathWrittenByAnotherClass(ClassDiagram* shown, const std::string& path) const;
  // The edit that ApplyClassChanges applies was made to the same class on another diagram first
  // (the other diagrams follow a rename or package move): a file already at the new place is
  // the one that class's file became, not another class's.
  void SetFollowingAnotherDiagram(bool following) { followingAnotherDiagram_ = following; }
  // The class properties dialog; on Ok the class holds the entered values.
  virtual DialogResult RunDialog(wxWindow* parent, CClass& cls, int flag = 0) = 0;
  virtual void ApplyClassChanges(const CClass& old) = 0;
  virtual void RegenerateFile() = 0;
  virtual void RegenerateRelatedFiles();
  virtual const char* GetMethodsSectionName() = 0;
  virtual void WriteAssociationImports(std::ostream& out, CClass* cls);

  // The access cycle. InitAccess opens the old file (if any) and a lexer writing into the new
  // text; CommitModification copies the rest and writes the file when the text changed (true
  // when the file now holds the new text); CancelModification discards everything.
  bool InitAccess(int fileKind, bool newFile);
  bool CommitModification();
  void CancelModification();

  bool IsAccessOpen() const { return tokenizer_ != nullptr; }
  SourceAccess* GetTokenizer() const { return tokenizer_.get(); }
  std::ostream& NewText() { return *newText_; }
  CClass* GetClass() const { return class_; }
  // The class's source file (extension "java") or its backup ("jbk").
  std::string GetFilePath(bool backup = false) const;
  std::string GetFilePathFor(const std::string& package, const std::string& name, bool backup) const;

protected:
  CClass* class_;
  std::unique_ptr<std::ostringstream> newText_;
  std::unique_ptr<SourceAccess> tokenizer_;
  bool oldFileExisted_ = false;
  bool followingAnotherDiagram_ = false;
  // The old file's text, as read by InitAccess (empty without one).
  std::string oldText_;
};

class ClassPEj : public ClassPE {
public:
  explicit ClassPEj(CClass* cls);

  void CreateFile() override;
  bool RemoveFile() override;
  DialogResult RunDialog(wxWindow* parent, CClass& cls, int flag = 0) override;
  void ApplyClassChanges(const CClass& old) override;
  void RegenerateFile() override;
  const char* GetMethodsSectionName() override { return "Methods"; }

  // Writes the file anew (newFile) or regenerates it; answers 0 when the file holds the new
  // text (or was left as it was because nothing changed), 1 when the write was refused or failed.
  virtual int WriteFile(bool newFile);
  virtual void WriteInheritedImports(std::ostream& out, CClass* cls);

  // Runs the rows of the table through the open access; false when a marker is missing.
  bool WriteSections(const SectionDef* table, int count);
  void WriteHeading();
  // Of an old file's text: its generated heading, and its Keep sections before the class.
  static void SplitOldHeading(const std::string& text, std::string& heading, std::string& ownSections);
  void WriteClassDeclaration();
  // Takes the declaration text the model keeps only as source text from the old Class section,
  // when the class holds none.
  void RecoverSourceDeclaration(const std::string& oldClassSection);
  // The old Methods section with the comments earlier versions wrote damaged written anew.
  std::string RepairMethodComments(std::string text) const;
  void WriteFields();
  void WriteMethods();

  // 3 while an access is open on this writer, else 1 when the file can be opened, else 0.
  int GetFileStatus();
  // Opens a Keep section in the code editor and writes it back when saved.
  int EditSection(wxWindow* parent, int mode, const char* section);
  // Replaces a Keep section's content by text.
  int ReplaceSection(wxWindow* parent, const char* section, std::istream& text);

private:
  // Steps 1 and 2 of the section operations; false (after telling the user) when refused.
  bool OpenForSection();
};

// What the grammar actions of the source import do to the model: declare the file's class, link
// its base classes and interfaces, add its data members and methods; and the texts they take
// from the lexer's pass-through buffer (description comments, method bodies).
#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>

class CClass;

// The class of the file (isDeclaration) or the end of a class body. Fails for a nested class
// and for the end of a user class that was never declared.
bool DeclareImportedClass(bool isDeclaration, const char* name, const char* unused1, const char* unused2,
                          bool isInterface);
// Makes the declared class's managed file when it is still to be made.
void EnsureImportedClassFile();
// Prepares a class the project manages already, whose file is in the destination being imported
// into, for a refresh: its members go (the source read now brings them again). False (nothing
// changed) for a class of another destination or without its file.
bool RefreshImportedClass(CClass& cls);
// Finds or makes the base as a library class and links the current class to it. The name is
// resolved as javac resolves it (the file's single-type imports, its own package, its on-demand
// imports), never to a class of another package by its name alone; qualifier is the package
// the source wrote before the name, when it did.
bool LinkImportedBase(const char* name, uint16_t linkKind, bool asInterface, const std::string& qualifier = "");
// Whether the simple name of a type the source named qualified (qualifier.name) would name
// another type in the written file, or be refused there: the class's own name, a type of its
// own package, of a single-type import or of an on-demand import. Such a name stays qualified.
bool ImportedSimpleNameTaken(const std::string& name, const std::string& qualifier);

// The texts of a member that the grammar actions took from the source as they were written:
// the description, the body (from its opening brace, with any comments before it) and, for a
// constructor, its annotations and type parameters.
struct ImportedMemberTexts {
  std::string description;
  std::string body;
  std::string constructorPrefix;
};

bool AddImportedDataMember(const char* className, bool isStatic, bool isConst, const char* type, const char* name,
                           const char* initialValue, const char* defaultDescription, bool persistent = true,
                           const ImportedMemberTexts* texts = nullptr);
// A method without body text (abstract, or declared without a block).
bool AddImportedBodilessMethod(bool isStatic, bool isConst, bool overridable, const char* returnType, int kind,
                               const char* name, const char* parameters, bool flag, bool isAbstract,
                               const char* throwsList = "", uint16_t javaModifiers = 0,
                               const ImportedMemberTexts* texts = nullptr);
// A method with its body (the block is taken from the lexer's pending text).
bool AddImportedMethod(const char* className, bool isStatic, bool isConst, bool overridable, const char* returnType,
                       int kind, const char* name, const char* parameters, bool isInline, const char* throwsList,
                       uint16_t javaModifiers = 0, const ImportedMemberTexts* texts = nullptr);

// The comments before a declaration, without their delimiters and with CR LF between lines; a
// line comment holding a section marker is dropped. end is where the declaration starts. An
// empty text gives "Describe here".
std::string TakeDescriptionComment(const std::string& text, std::size_t* end);
// The description of a declaration from the comments before it: none gives "Describe here"; one
// comment in the form the writer gives descriptions gives its text; any other comments are kept
// as they were written (from the first through the last). Section markers and what stands
// before them are skipped; with classComment the writer's class comment is recognised. end is
// where the declaration starts.
std::string TakeDescriptionText(const std::string& text, std::size_t* end, bool classComment = false);
// The text read and not yet flushed (all of it, or up to the look-ahead), taken from the lexer.
std::string TakeImportPendingText();
// The capture stream the lexer's text goes to now.
std::ostream& CurrentCapture();
// From the first ":" or "{" through the last "}" (blanks and tabs before it removed).
std::string ExtractBraceBody(const std::string& text);
// A class comment written by the class writer, without the lines it generates (class name,
// diagram, project, type, author), so that a managed file imports back to the same text.
std::string StripGeneratedClassComment(const std::string& description);
// Writes text to capture stream 0 or 1, starting it on a new line.
void WriteImportOutput(int stream, const std::string& text);

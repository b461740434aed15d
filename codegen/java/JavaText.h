// Text helpers of the Java writers: typed text made safe where it is written, comment blocks,
// the two spellings of a package (with "." separators in Java text, with "\" separators as a
// directory), Java names and class headers as written.
#pragma once

#include <iosfwd>
#include <string>

#include "model/classmodel/CClass.h"
// The names the dialogs check are read by the declaration rules.
#include "model/classmodel/JavaRules.h"

// Where the writers put text a user typed (names, descriptions, the designer, the copyright).
enum class TypedTextTarget {
  CommentText,    // the lines of a comment: line breaks stay line breaks
  CommentLine,    // one line of a comment, such as " * Diagram    : " and the name
  StringLiteral,  // between the quotes of a Java (or C++) string literal
};
// The text as it may stand there, so that it neither ends the comment or literal early nor holds
// what javac would read as a Unicode escape (javac reads those everywhere, comments included):
// in a comment "*/" is written "*&#47;", a backslash before "u" "&#92;", NUL "&#0;", "&#" "&#38;#",
// and in one line CR and LF "&#13;" and "&#10;" (HTML character references, as Javadoc shows
// them); in a literal the escapes \", \\, \r, \n and \000.
std::string SafeTypedText(const std::string& text, TypedTextTarget target);
// The text a comment holds as SafeTypedText wrote it, back as it was typed.
std::string TypedTextFromComment(const std::string& written);

// Writes text as a comment: with delimiters "/**" and " */" lines around it; every line starts
// with indent blanks and " * ". Bare line feeds in a row collapse, CR LF pairs keep empty lines;
// a white-space character past column 80 breaks the line. The text is made safe first
// (SafeTypedText, CommentText).
void WriteCommentBlock(std::ostream& out, const char* text, int indent, bool withDelimiters);
void WriteCommentBlock(std::ostream& out, const std::string& text, int indent, bool withDelimiters);

// "\" and "/" become "."; out must hold strlen(path) + 1 characters.
void CopyPathAsPackage(char* out, const char* path);
// "." and "/" become "\"; out must hold strlen(package) + 1 characters.
void CopyPackageAsPath(char* out, const char* package);
std::string PathToPackage(const std::string& path);
std::string PackageToPath(const std::string& package);

// True when the text is nothing but comments and white space, at least one comment, every block
// comment closed, no backslash that javac would take for the start of a broken Unicode escape
// and no line comment that reads as a section marker: a description kept as the developer wrote it.
bool IsCommentText(const std::string& text);
// True when the text's last non-blank part is a line comment (what follows must start a line).
bool EndsInLineComment(const std::string& text);
// A member's or class's description: comments kept as written go out as they are, any other
// text as a comment block (WriteCommentBlock with delimiters).
void WriteDescription(std::ostream& out, const char* text, int indent);
// The comment that earlier versions of the writer gave a description, where it differs from
// what WriteDescription writes now (they wrote a backslash before "u" as typed, which javac
// reads as a Unicode escape); empty when the two are alike. A regeneration finds it in the
// methods of a file and writes it anew.
std::string DamagedDescriptionComment(const std::string& description, int indent);
// The length of the annotations (with the blanks and comments after them) that start a type
// text; 0 when it starts with none.
std::size_t AnnotationPrefixLength(const std::string& text);

// The statement a new, empty body of a method returning type needs to compile ("return 0;",
// "return false;", "return null;"); empty for void, for no type and for a type-parameter list alone.
std::string DefaultReturnStatement(const std::string& type);

// What a class header as written says: access, abstract or final, type parameters, and the rest
// that the model keeps as text (other modifiers, the extends, implements and permits clauses).
struct ClassHeaderText {
  uint16_t access = kAccessPackage;
  int32_t modifierKind = kModifierNormal;
  bool hasTemplateParameters = false;
  std::string templateParameters;
  CClass::SourceDeclaration source;
};
// Reads a class or interface header (modifiers through the opening brace; comments allowed);
// false when it names no class or interface.
bool ParseClassHeader(const std::string& header, ClassHeaderText& out);

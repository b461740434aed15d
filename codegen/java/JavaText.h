// Text helpers of the Java writers: comment blocks and the two spellings of a package (with
// "." separators in Java text, with "\" separators as a directory).
#pragma once

#include <iosfwd>
#include <string>

#include "model/classmodel/CClass.h"
// The names the dialogs check are read by the declaration rules.
#include "model/classmodel/JavaRules.h"

// Writes text as a comment: with delimiters "/**" and " */" lines around it; every line starts
// with indent blanks and " * ". Bare line feeds in a row collapse, CR LF pairs keep empty lines;
// a white-space character past column 80 breaks the line.
void WriteCommentBlock(std::ostream& out, const char* text, int indent, bool withDelimiters);

// "\" and "/" become "."; out must hold strlen(path) + 1 characters.
void CopyPathAsPackage(char* out, const char* path);
// "." and "/" become "\"; out must hold strlen(package) + 1 characters.
void CopyPackageAsPath(char* out, const char* package);
std::string PathToPackage(const std::string& path);
std::string PackageToPath(const std::string& package);

// True when the text is nothing but comments and white space, at least one comment, every block
// comment closed: a description kept as the developer wrote it.
bool IsCommentText(const std::string& text);
// True when the text's last non-blank part is a line comment (what follows must start a line).
bool EndsInLineComment(const std::string& text);
// A member's or class's description: comments kept as written go out as they are, any other
// text as a comment block (WriteCommentBlock with delimiters).
void WriteDescription(std::ostream& out, const char* text, int indent);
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

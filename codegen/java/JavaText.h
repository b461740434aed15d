// Text helpers of the Java writers: comment blocks and the two spellings of a package (with
// "." separators in Java text, with "\" separators as a directory).
#pragma once

#include <iosfwd>
#include <string>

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

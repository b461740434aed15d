// The import lines a class's file needs beyond those its bases and associations write: the
// classes of other packages that its fields, results, parameters, exceptions and type-parameter
// bounds name. A link deleted, or a class's icon taken off the diagram, does not take away an
// import that a member still needs.
#pragma once

#include <set>
#include <string>
#include <vector>

class CClass;

// The simple type names a type text uses where an import could make them visible: "Map<String,
// Book[]>" gives Map, String and Book; a qualified "a.b.Book" needs no import, and of "Outer.Inner"
// only a capitalised Outer does (a lower-case word before a dot is taken for a package).
void CollectTypeNames(const std::string& typeText, std::set<std::string>& names);
// The types of a formal parameter list ("final Book b, List<Book>... more"): each parameter's
// name is left out.
void CollectParameterTypeNames(const std::string& parameters, std::set<std::string>& names);
// Every simple type name the class's declaration and members name.
std::set<std::string> TypeNamesUsedBy(const CClass& cls);

// The simple names of the types a Java text declares anywhere in it (nested types included).
std::set<std::string> TypesDeclaredIn(const std::string& text);

// One "import a.b.C;" line as the writers write it: the qualified name, or empty when the line is
// no single-type import.
std::string ImportedName(const std::string& line);
// The single-type imports of a text, qualified, in order.
std::vector<std::string> ImportsOf(const std::string& text);

// The package a file's heading declares ("a.b" of "package a.b;"), or empty.
std::string PackageDeclaredIn(const std::string& heading);

// The import lines (each "\nimport a.b.C;") to add for cls beside those in written (the lines the
// writer has for its bases and associations) and those of the developer's own sections
// (ownImports): for every name the class uses, a class of the diagrams in memory in another
// package (of a name two packages give, the one the old file meant: by its import, or by its
// package when the class has left it), or else the import the class's old
// generated heading (oldHeading) had for it while that class's file is in the project. Never the
// class's own name, never a name of java.lang, never a second class of a simple name already
// imported, never a name the class declares itself (its type parameters, a type declared inside
// its old file oldText), never a class of another package that is not public.
std::string MissingImportLines(CClass& cls, const std::string& ownPackage, const std::string& projectDir,
                               const std::string& written, const std::vector<std::string>& ownImports,
                               const std::string& oldHeading, const std::string& oldText);

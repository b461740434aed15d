// Which model classes a class's file names, and whether Java lets it see them from its package:
// the checks of the class dialog (a package or access change) and of members typed with model
// classes. Classes are found by simple name among the class diagrams in memory, as the imports
// find them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class CClass;

// Followed by the name, its packages and an example of a qualified name.
constexpr const char* kAmbiguousClassName = "Classes of several packages have the name ";

// Every class of the class diagrams in memory, the one on show first.
std::vector<CClass*> ClassesInMemory();
// Empty when cls, given package (as Java names it) and access, can still be seen by every class
// that names it, and sees every class it names: through links (on any diagram that holds it) and
// through the types of members. Else the rule and the two classes.
std::string CheckClassUses(const CClass& cls, const std::string& name, const std::string& package, uint16_t access);
// Empty when every model class that a member's type text and parameter list name (by simple
// name, one package only) is one owner's package sees, and no simple name stands for classes of
// several packages but owner's. Else the rule and the classes.
std::string CheckTypeUses(const CClass* owner, const std::string& type, const std::string& parameters = "");

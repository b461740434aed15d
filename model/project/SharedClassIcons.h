// One class (a package and a name) may be shown by a managing icon on several diagrams, and each
// icon keeps its own members. They all write the same source file, so they are kept alike: the
// icon whose file was just written gives its members and declaration to the others, and a diagram
// read into memory takes them from an icon of the class that is in memory already.
#pragma once

#include <string>

class CClass;
class ClassDiagram;
class DiagramProject;

// Whether two icons manage the same class's file: both manage source, same package and name.
bool IsSameManagedClass(const CClass& a, const CClass& b);

// Whether the icon holds any data member or method.
bool HoldsMembers(const CClass& cls);

// Makes to hold the class of as (same package and name; as may be a copy that stands for the class
// as it was) as another icon holds it: one that manages its file, on a diagram in memory or read
// from a diagram's file, else, when evenUnmanaged, one in memory that holds members. False when
// there is none. An icon that starts managing the class's file takes the class so rather than write
// the file from its own members, which are none or stale.
bool TakeClassFromAnotherIcon(CClass& to, const CClass& as, bool evenUnmanaged);

// Makes to hold what from holds of the class's file: new copies of from's data members and
// methods (none shared with from), the kind (interface or class, abstract, final), the access,
// the generic flag with its type parameters, the description and the persistent flag. The icon's
// links, its place and the declaration text kept from an imported source stay its own. False when
// to held all of that already (then nothing is touched).
bool TakeClassContents(CClass& to, const CClass& from);

// After from's file was written: every managing icon of the same class on the project's other
// diagrams takes from's contents. A diagram not in memory that holds the class is read in first;
// each diagram changed is saved, but the one on show, which is saved as it always is.
void SpreadClassContents(const CClass& from);

// A diagram of project just read (fresh, not yet the reference's): each managing icon on it whose
// class another diagram in memory holds takes that icon's contents. Answers whether any did.
bool CatchUpClassContents(DiagramProject* project, ClassDiagram& fresh);

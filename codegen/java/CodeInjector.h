// ICodeInjector: what a code injector of a class offers the class writer. A class holds its
// injectors as persistent objects; those that implement this interface add their text to each
// section (by kind: 0 Keep, 1 header, 2 class declaration, 3 fields, 4 methods) while it is written.
#pragma once

#include <iosfwd>

class CClass;

class ICodeInjector {
public:
  virtual ~ICodeInjector() = default;
  virtual void Inject(CClass& cls, int sectionKind, std::ostream& out) = 0;
};

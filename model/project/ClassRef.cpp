// ClassRef: order and record.
#include "model/project/ClassRef.h"

#include <strings.h>

#include "model/classmodel/CClass.h"
#include "zeps/ObjInputStream.h"
#include "zeps/ObjOutputStream.h"

namespace {
// Folds strcasecmp's result to -1, 0 or 1.
int CompareIgnoringCase(const std::string& a, const std::string& b) {
  int r = strcasecmp(a.c_str(), b.c_str());
  return r < 0 ? -1 : (r > 0 ? 1 : 0);
}
}  // namespace

int ClassRef::Compare(const ClassRef& other) const {
  const CClass* a = cls_;
  const CClass* b = other.cls_;
  // Two empty references are equal, and an empty one sorts before any class.
  if (a == nullptr || b == nullptr) return a == b ? 0 : (a == nullptr ? -1 : 1);
  // The package decides first; only equal packages, such as "util" and "Util", fall through to the
  // class names.
  int r = CompareIgnoringCase(a->GetPackage(), b->GetPackage());
  if (r != 0) return r;
  return CompareIgnoringCase(a->GetName(), b->GetName());
}

void ClassRef::Write(ObjOutputStream& out) { out.WriteObject(cls_); }

Pobject* ClassRef::Read(ObjInputStream& in) {
  // The class is restored from the reference that Write put in the stream.
  cls_ = in.ReadReferenceAs<CClass>();
  return this;
}

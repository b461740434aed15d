// DiagramCategory and DiagramCataloger.
#include "model/project/DiagramCataloger.h"

#include <algorithm>

#include "model/classmodel/PtrArrayStream.h"
#include "model/project/DiagramRef.h"
#include "model/util/Stereotype.h"
#include "zeps/ObjInputStream.h"
#include "zeps/ObjOutputStream.h"

// A stable sort keeps the insertion order of references that are equal under IsBefore; the whole
// list is sorted again after each addition.
void DiagramCategory::Sort() {
  std::stable_sort(diagrams_.begin(), diagrams_.end(),
                   [](const DiagramRef* a, const DiagramRef* b) { return a->IsBefore(*b); });
}

void DiagramCategory::AddDiagram(DiagramRef* ref) {
  // Null references are ignored.
  if (ref == nullptr) return;
  diagrams_.push_back(ref);
  Sort();
}

void DiagramCategory::Write(ObjOutputStream& out) {
  // The list goes into a non-owning PtrArray so that the shared array writer can be used without
  // the view deleting the references.
  PtrArray<DiagramRef> view(diagrams_.size(), 3, false);
  for (DiagramRef* ref : diagrams_) view.Add(ref);
  WritePointerArray(out, &view);
}

Pobject* DiagramCategory::Read(ObjInputStream& in) {
  diagrams_.clear();
  auto list = std::make_unique<PtrArray<DiagramRef>>(3, 3, false);
  ReadPointerArray(in, list, false);
  // The array does not own the references, and only the pointers are taken from it.
  diagrams_ = list->Items();
  // Sorting after the read brings in the same order that AddDiagram keeps, whatever order the file
  // stored.
  Sort();
  return this;
}

DiagramCataloger::DiagramCataloger() {
  // The all category is owned by the map, and all_ is only an alias for that entry.
  auto all = std::make_unique<DiagramCategory>();
  all_ = all.get();
  categories_[kAllCategoryCode] = std::move(all);
}

DiagramCataloger::DiagramCataloger(ObjInputStream* in) : DiagramProjectVisitor(in) {}

void DiagramCataloger::Write(ObjOutputStream& out) {
  DiagramProjectVisitor::Write(out);
  // Only the all category is written; Read rebuilds the map holding that one category.
  out.WriteObject(all_);
}

Pobject* DiagramCataloger::Read(ObjInputStream& in) {
  DiagramProjectVisitor::Read(in);
  categories_.clear();
  std::unique_ptr<DiagramCategory> all(in.ReadOwnedObjectAs<DiagramCategory>());
  // A file without the all category gets an empty one, so all_ is never null after a read.
  if (all == nullptr) all = std::make_unique<DiagramCategory>();
  all_ = all.get();
  categories_[kAllCategoryCode] = std::move(all);
  return this;
}

void DiagramCataloger::VisitDiagram(DiagramRef* ref) {
  if (ref == nullptr) return;
  // The map's operator[] adds an empty slot for a new code, and the next line fills it.
  std::unique_ptr<DiagramCategory>& category = categories_[ref->GetCategory()];
  if (!category) category = std::make_unique<DiagramCategory>();
  if (all_ != nullptr) all_->AddDiagram(ref);
  // A reference filed under "0ALL" is in the all category once.
  if (category.get() != all_) category->AddDiagram(ref);
}

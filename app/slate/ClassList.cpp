// The sorted class list and its iterator.
#include "app/slate/ClassList.h"

#include <algorithm>

#include "model/classmodel/CClass.h"

std::shared_ptr<ClassList> BuildClassList(const std::vector<Icon*>& icons) {
  auto list = std::make_shared<ClassList>();
  for (Icon* icon : icons)
    if (auto* cls = dynamic_cast<CClass*>(icon)) list->push_back(cls);
  // stable_sort keeps classes with equal names in their icon order, so ties always come out the
  // same way.
  std::stable_sort(list->begin(), list->end(), [](const CClass* a, const CClass* b) { return a->IsLessThan(*b); });
  return list;
}

CClass* ClassIterator::Next() {
  // Locked on each call: once the slate drops the list, Next returns null instead of reading a
  // list that is gone.
  std::shared_ptr<const ClassList> list = list_.lock();
  if (!list || position_ >= list->size()) return nullptr;
  return (*list)[position_++];
}

// The name index of the classes on a diagram.
#include "model/projectseams/ClassIconIndex.h"

#include "model/classmodel/CClass.h"

void ClassIconIndex::Rebuild(const std::vector<Icon*>& icons) {
  byName_.clear();
  icons_ = &icons;
  indexed_ = 0;
  nameGeneration_ = CClass::GetNameGeneration();
  Extend(icons);
}

void ClassIconIndex::Extend(const std::vector<Icon*>& icons) {
  for (std::size_t i = indexed_; i < icons.size(); ++i) {
    if (auto* cls = dynamic_cast<CClass*>(icons[i])) byName_.emplace(cls->GetNameText(), Entry{cls, i});
  }
  indexed_ = icons.size();
  last_ = icons.empty() ? nullptr : icons.back();
}

CClass* ClassIconIndex::Find(const std::vector<Icon*>& icons, const std::string& name) {
  if (&icons != icons_ || icons.size() < indexed_ || (indexed_ > 0 && icons[indexed_ - 1] != last_) ||
      nameGeneration_ != CClass::GetNameGeneration())
    Rebuild(icons);
  else
    Extend(icons);
  auto it = byName_.find(name);
  if (it == byName_.end()) return nullptr;
  // The entry is trusted only while the list still holds it where it was seen, under that name.
  const Entry& e = it->second;
  if (e.position < icons.size() && icons[e.position] == e.cls && e.cls->GetNameText() == name) return e.cls;
  Rebuild(icons);
  it = byName_.find(name);
  return it == byName_.end() ? nullptr : it->second.cls;
}

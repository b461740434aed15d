// The name index of the classes on a diagram.
#include "model/projectseams/ClassIconIndex.h"

#include "model/classmodel/CClass.h"

// Empties the index and records which list it describes and the class-name generation it was built
// under, then lets Extend index the list from its first position.
void ClassIconIndex::Rebuild(const std::vector<Icon*>& icons) {
  byName_.clear();
  icons_ = &icons;
  indexed_ = 0;
  nameGeneration_ = CClass::GetNameGeneration();
  Extend(icons);
}

void ClassIconIndex::Extend(const std::vector<Icon*>& icons) {
  // Indexes only the icons appended since the last call, starting at indexed_, so the index is
  // correct only while the list has grown at its end; each entry keeps the icon's position for the
  // checks in Lookup.
  for (std::size_t i = indexed_; i < icons.size(); ++i) {
    if (auto* cls = dynamic_cast<CClass*>(icons[i])) byName_[cls->GetNameText()].push_back(Entry{cls, i});
  }
  indexed_ = icons.size();
  // Remembering the last icon lets Lookup notice a list of the same length or longer whose earlier
  // icons were replaced.
  last_ = icons.empty() ? nullptr : icons.back();
}

const std::vector<ClassIconIndex::Entry>* ClassIconIndex::Lookup(const std::vector<Icon*>& icons,
                                                                 const std::string& name) {
  // The index is rebuilt when the list is another object, is shorter, no longer holds the last
  // seen icon at its place, or any class was renamed since; otherwise only the new tail is
  // indexed.
  if (&icons != icons_ || icons.size() < indexed_ || (indexed_ > 0 && icons[indexed_ - 1] != last_) ||
      nameGeneration_ != CClass::GetNameGeneration())
    Rebuild(icons);
  else
    Extend(icons);
  auto it = byName_.find(name);
  if (it == byName_.end()) return nullptr;
  // The entries are trusted only while the list still holds them where they were seen, under
  // that name.
  for (const Entry& e : it->second) {
    // One stale entry rebuilds the whole index once and repeats the search; the fresh entries are
    // not checked again.
    if (e.position < icons.size() && icons[e.position] == e.cls && e.cls->GetNameText() == name) continue;
    Rebuild(icons);
    it = byName_.find(name);
    return it == byName_.end() ? nullptr : &it->second;
  }
  return &it->second;
}

CClass* ClassIconIndex::Find(const std::vector<Icon*>& icons, const std::string& name) {
  const std::vector<Entry>* entries = Lookup(icons, name);
  // Entries are pushed in list order, so the first is the class with that name that came earliest
  // in the list.
  return entries == nullptr || entries->empty() ? nullptr : entries->front().cls;
}

std::vector<CClass*> ClassIconIndex::FindAll(const std::vector<Icon*>& icons, const std::string& name) {
  std::vector<CClass*> found;
  if (const std::vector<Entry>* entries = Lookup(icons, name))
    for (const Entry& e : *entries) found.push_back(e.cls);
  return found;
}

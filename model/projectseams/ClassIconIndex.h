// Classes on a diagram by name, for finding a class per placed class without scanning every
// icon each time (an import places one class per imported file and per base it names). The
// headless slate holds one; the body reads the classes, so it is in model/project.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

class CClass;
class Icon;

// The index follows the icon list as it grows; when the list shrank or changed under it, or a
// class was renamed, it is built again, so a class that left the list is never answered and a
// renamed class is found by its new name.
class ClassIconIndex {
public:
  // The first class of that name in icons, or null.
  CClass* Find(const std::vector<Icon*>& icons, const std::string& name);
  // Every class of that name in icons, in their order (classes of different packages may share
  // a name).
  std::vector<CClass*> FindAll(const std::vector<Icon*>& icons, const std::string& name);

private:
  struct Entry {
    CClass* cls;
    std::size_t position;
  };
  void Rebuild(const std::vector<Icon*>& icons);
  void Extend(const std::vector<Icon*>& icons);
  // The entries of that name, brought up to date with icons first.
  const std::vector<Entry>* Lookup(const std::vector<Icon*>& icons, const std::string& name);

  const std::vector<Icon*>* icons_ = nullptr;
  std::size_t indexed_ = 0;
  Icon* last_ = nullptr;
  uint64_t nameGeneration_ = 0;
  std::unordered_map<std::string, std::vector<Entry>> byName_;
};

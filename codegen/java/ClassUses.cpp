// Which model classes a class's file names, and whether its package lets it see them.
#include "codegen/java/ClassUses.h"

#include <algorithm>
#include <map>
#include <set>

#include "codegen/java/ClassImports.h"
#include "model/classmodel/CClass.h"
#include "model/classmodel/ClassModelHooks.h"
#include "model/classmodel/JavaRules.h"
#include "model/project/Diagram.h"
#include "model/project/DiagramRef.h"
#include "model/project/ModelRepository.h"
#include "model/project/ProjectClassModelContext.h"
#include "model/projectseams/ProjectSeams.h"
#include "model/projectseams/ProjectState.h"

namespace {
std::set<std::string> PackagesNamed(const std::vector<CClass*>& all, const std::string& name) {
  return JavaRules::PackagesOfClassesNamed(all, name, GetClassModelContext().GetProjectDirectory());
}

// The class that a simple name means to the imports: one of the classes of that name when they
// all stand in one package (the same class on several diagrams), else none. Icons that do not
// say where their class is count only when no other does: a class of no package, then.
const CClass* ClassNamed(const std::vector<CClass*>& all, const std::string& name) {
  const std::set<std::string> packages = PackagesNamed(all, name);
  if (packages.size() > 1) return nullptr;
  const CClass* found = nullptr;
  for (const CClass* c : all)
    if (c->GetNameText() == name && (packages.empty() || JavaRules::SaysWhereItsClassIs(*c)) &&
        (found == nullptr || (!found->IsCodeManaged() && c->IsCodeManaged())))
      found = c;
  return found;
}

// The class that a simple name in the file of a class of that package means: the one ClassNamed
// gives, or, when classes of several packages have the name, the one of that package, which the
// file sees without an import (the writer keeps it meant wherever the class goes).
const CClass* ClassMeantIn(const std::vector<CClass*>& all, const std::string& name, const std::string& package) {
  if (const CClass* c = ClassNamed(all, name)) return c;
  const CClass* found = nullptr;
  for (const CClass* c : all)
    if (c->GetNameText() == name && JavaRules::SaysWhereItsClassIs(*c) && JavaRules::JavaPackageOf(*c) == package &&
        (found == nullptr || (!found->IsCodeManaged() && c->IsCodeManaged())))
      found = c;
  return found;
}
}  // namespace

std::vector<CClass*> ClassesInMemory() { return ProjectClassModelContext().GetClassesInMemory(); }

std::string CheckClassUses(const CClass& cls, const std::string& name, const std::string& package, uint16_t access) {
  const std::vector<CClass*> all = ClassesInMemory();
  std::vector<const CClass*> twins{&cls};
  for (const CClass* c : IconsOfClassAmong(cls, all)) twins.push_back(c);
  auto isTwin = [&](const CClass* c) { return std::find(twins.begin(), twins.end(), c) != twins.end(); };
  std::vector<const CClass*> users, used;
  for (const CClass* twin : twins) {
    for (CClass* c : JavaRules::ClassesUsingThroughLinks(*twin)) users.push_back(c);
    for (CClass* c : JavaRules::ClassesUsedThroughLinks(*twin)) used.push_back(c);
  }
  // Members name classes by simple name, as the imports resolve them. The class's icons on other
  // diagrams hold members too, which its file takes wherever it goes.
  for (const CClass* twin : twins)
    for (const std::string& name : TypeNamesUsedBy(*twin))
      if (const CClass* c = ClassMeantIn(all, name, JavaRules::JavaPackageOf(cls))) used.push_back(c);
  // The other classes' members name this one by its simple name while no class of another package
  // has that name too (a new class is in no diagram yet).
  const bool named = std::none_of(all.begin(), all.end(), [&](const CClass* c) {
    return c->GetNameText() == name && !isTwin(c);
  });
  if (named)
    for (const CClass* c : all)
      if (!isTwin(c) && TypeNamesUsedBy(*c).count(name) != 0) users.push_back(c);
  for (const CClass* user : users)
    if (!isTwin(user))
      if (std::string rule = JavaRules::CheckClassUse(JavaRules::JavaPackageOf(*user), package, access); !rule.empty())
        return rule + " (" + user->GetNameText() + " uses " + name + ")";
  for (const CClass* other : used)
    if (!isTwin(other))
      if (std::string rule =
              JavaRules::CheckClassUse(package, JavaRules::JavaPackageOf(*other), JavaRules::AccessOfClass(*other));
          !rule.empty())
        return rule + " (" + name + " uses " + other->GetNameText() + ")";
  return std::string();
}

std::string CheckTypeUses(const CClass* owner, const std::string& type, const std::string& parameters) {
  if (owner == nullptr) return std::string();
  std::set<std::string> names;
  CollectTypeNames(type, names);
  CollectParameterTypeNames(parameters, names);
  names.erase(owner->GetNameText());
  if (names.empty()) return std::string();
  const std::vector<CClass*> all = ClassesInMemory();
  const std::string own = JavaRules::JavaPackageOf(*owner);
  for (const std::string& name : names) {
    if (const CClass* used = ClassNamed(all, name)) {
      if (std::string rule = JavaRules::CheckClassUse(*owner, *used); !rule.empty()) return rule;
      continue;
    }
    // A simple name that classes of several packages have (none of them the class's own, whose
    // class it would mean) names no one of them: no import can be chosen for it.
    const std::set<std::string> packages = PackagesNamed(all, name);
    if (packages.size() > 1 && packages.count(own) == 0) {
      std::string list;
      for (const std::string& p : packages) list += (list.empty() ? "" : ", ") + (p.empty() ? "no package" : p);
      const std::string example = packages.rbegin()->empty() ? name : *packages.rbegin() + "." + name;
      return std::string(kAmbiguousClassName) + name + " (" + list + "): type the one meant with its package, such as " +
             example;
    }
  }
  return std::string();
}

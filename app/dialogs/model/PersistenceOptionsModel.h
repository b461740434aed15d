// The persistence options of a class diagram: which generator the diagram holds (the targets the
// program offers), its container library and the generator's settings. Load fills the dialog's
// record, Check refuses what cannot be stored, Store makes the diagram hold the chosen generator
// with the record's settings. Free of widgets, so that it is tested without a display.
#pragma once

#include <memory>
#include <span>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "model/project/OODBGenerator.h"

class ClassDiagram;

// One generator the user can choose: its radio control, its text, how a generator is recognised
// as one of it, and how a new one is made.
struct PersistenceTargetChoice {
  // The radio control ids of the program's targets.
  static constexpr int kIdVersant = 111, kIdHibernate = 107, kIdGui = 129, kIdJdo = 110, kIdOwl1 = 106, kIdOwl2 = 112,
                       kIdZeps = 113, kIdNone = 108;

  int controlId = 0;
  const char* label = "";
  // g is this target's generator or derives from it.
  bool (*isKindOf)(const OODBGenerator& g) = nullptr;
  // g's class is exactly this target's (a subclass does not count).
  bool (*isExactly)(const OODBGenerator& g) = nullptr;
  std::unique_ptr<OODBGenerator> (*make)() = nullptr;
  // A target with vendor flavours (JDO): their names, the flavour a generator holds, and
  // replacing it. Null for targets without flavours.
  std::vector<std::string> (*vendorNames)() = nullptr;
  int (*vendorIndex)(const OODBGenerator& g) = nullptr;
  void (*setVendor)(OODBGenerator& g, int index) = nullptr;
};

namespace persistence_choice_detail {

// A generator class with vendor flavours has GetJdoVendor and SetJdoVendor; the flavour class
// names its flavours by index and makes one by index.
template <class Gen>
concept HasVendor = requires(Gen& g) {
  g.GetJdoVendor();
  g.SetJdoVendor(nullptr);
};

template <class Gen>
using VendorOf = std::remove_pointer_t<decltype(std::declval<Gen&>().GetJdoVendor())>;

inline constexpr int kVendorCount = 5;

}  // namespace persistence_choice_detail

// The choice of generator class Gen, recognised by its class and made with its default
// constructor.
template <class Gen>
PersistenceTargetChoice TargetChoice(int controlId, const char* label) {
  PersistenceTargetChoice c;
  c.controlId = controlId;
  c.label = label;
  c.isKindOf = [](const OODBGenerator& g) {
    if constexpr (std::is_same_v<Gen, OODBGenerator>)
      return true;
    else
      return dynamic_cast<const Gen*>(&g) != nullptr;
  };
  c.isExactly = [](const OODBGenerator& g) { return typeid(g) == typeid(Gen); };
  c.make = []() -> std::unique_ptr<OODBGenerator> { return std::make_unique<Gen>(); };
  if constexpr (persistence_choice_detail::HasVendor<Gen>) {
    using Vendor = persistence_choice_detail::VendorOf<Gen>;
    c.vendorNames = [] {
      std::vector<std::string> names;
      for (int i = 0; i < persistence_choice_detail::kVendorCount; ++i)
        names.emplace_back(Vendor::GetVendorNameByIndex(i));
      return names;
    };
    c.vendorIndex = [](const OODBGenerator& g) {
      // The flavour is only read; GetJdoVendor need not be a const member.
      const auto* vendor = const_cast<Gen&>(static_cast<const Gen&>(g)).GetJdoVendor();
      return vendor ? static_cast<int>(vendor->GetVendorIndex()) : 0;
    };
    c.setVendor = [](OODBGenerator& g, int index) { static_cast<Gen&>(g).SetJdoVendor(Vendor::CreateVendor(index)); };
  }
  return c;
}

// The targets the program offers, in the order a generator is recognised (a subclass before its
// base); the plain generator ("None") comes last.
std::span<const PersistenceTargetChoice> ProgramPersistenceTargets();

// The dialog's record.
struct PersistenceOptionsData {
  // 0 the Standard Template Library, 1 the Borland container library, -1 neither (the diagram
  // holds a value the dialog does not know).
  int containerLibrary = 0;
  // The index of the chosen target, or kKeepGenerator: the diagram's generator is one the
  // dialog has no choice for, and stays as it is.
  int target = 0;
  static constexpr int kKeepGenerator = -1;
  // The kind of generator kept (shown beside the keep choice).
  std::string keptGenerator;
  bool joinTableForOneToMany = false;
  bool twoJoinTablesForManyToMany = false;
  // List texts and selections (-1: none selected).
  std::vector<std::string> vendors;
  int vendor = 0;
  std::vector<std::string> inheritanceMappings;
  int inheritanceMapping = 0;
  std::vector<std::string> metaDataScopes;
  int metaDataScope = 0;
  std::vector<std::string> lockModes;
  int lockMode = 0;
  std::string lockColumn;
  std::string databaseFileName;
  std::string firstClassId;
};

class PersistenceOptionsModel {
public:
  // Limits of the text fields, in characters.
  static constexpr std::size_t kLockColumnChars = 29;
  static constexpr std::size_t kDatabaseFileChars = 80;
  static constexpr std::size_t kClassIdChars = 5;
  static constexpr const char* kUnknownLibraryText = "Unknown container library";

  explicit PersistenceOptionsModel(ClassDiagram& diagram,
                                   std::span<const PersistenceTargetChoice> targets = ProgramPersistenceTargets());

  std::span<const PersistenceTargetChoice> Targets() const { return targets_; }
  // The index of the first target with vendor flavours, or -1.
  int VendorTarget() const;

  PersistenceOptionsData Load() const;
  // Empty when the record can be stored; else what the user is told (nothing is stored).
  std::string Check(const PersistenceOptionsData& data) const;
  // Stores a checked record: the container library, the generator (replaced only when the chosen
  // target's class differs from the generator's own), its vendor and its settings.
  void Store(const PersistenceOptionsData& data);

private:
  ClassDiagram& diagram_;
  std::span<const PersistenceTargetChoice> targets_;
};

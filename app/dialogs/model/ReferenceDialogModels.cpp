// The association-end dialogs' values and their stores.
#include "app/dialogs/model/ReferenceDialogModels.h"

#include <cctype>
#include <cstdlib>

#include "app/dialogs/model/DialogText.h"
#include "codegen/java/JavaText.h"
#include "model/classmodel/CClass.h"
#include "model/classmodel/CardinalityAnchor.h"
#include "model/classmodel/JavaRules.h"
#include "model/classmodel/Relationship.h"
#include "model/project/Diagram.h"
#include "model/project/OODBGenerator.h"
#include "model/projectseams/ProjectState.h"
#include "model/util/ReportMessage.h"
#include "model/util/System.h"
#include "platform/MessageBox.h"
#include "platform/Profile.h"

namespace {

// Large enough for any template line; the profile reader cuts nothing shorter.
constexpr std::size_t kTemplateTextSize = 4096;
// The default the profile reads return for a missing key; a stored value that is exactly this text
// also counts as missing.
constexpr const char* kAbsent = "-";

// Lengths must match first; each byte goes through unsigned char before tolower, so bytes above
// 127 stay defined. For example, "vector" equals "Vector".
bool EqualNoCase(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

}  // namespace

// Cardinalities 1 and 3 are the collection ones and read the _m section; 0, 2 and any other value
// read the _1 section. For example, 3 gives "CustomCodeGenRef_m".
const char* GetCustomTemplateSection(int cardinality) {
  return cardinality == 1 || cardinality == 3 ? "CustomCodeGenRef_m" : "CustomCodeGenRef_1";
}

// Only [CustomCodeGenRef_1] "1" is checked. When it exists nothing is written, even if the _m
// entries are missing; when it is missing, all three are written, and any _m "1" and "2" are
// overwritten.
void EnsureDefaultCustomTemplates() {
  if (GetPrivateProfileString("CustomCodeGenRef_1", "1", kAbsent, kTemplateTextSize, kSettingsFile) != kAbsent) return;
  UpdatePrivateProfile(kSettingsFile, [](ProfileFile& ini) {
    ini.Set("CustomCodeGenRef_1", "1", "Object,%c %r%s");
    ini.Set("CustomCodeGenRef_m", "1", "Array,%c[] %r%s");
    ini.Set("CustomCodeGenRef_m", "2", "Vector,Vector %r%s");
  });
}

// ---- ReferenceDetailsModel ---------------------------------------------------------------------

ReferenceDetailsModel::ReferenceDetailsModel(CardinalityAnchor& end) : end_(end), options_(ReferenceOptions::Of(end)) {
  AssociationChain* association = end.GetAssociation();
  // GetClassAt with false gives the class at the other end and with true this end's own class;
  // without an association both stay null and otherClass is empty.
  CClass* other = association != nullptr ? association->GetClassAt(&end, false) : nullptr;
  ownClass_ = association != nullptr ? association->GetClassAt(&end, true) : nullptr;
  otherClass = other != nullptr ? other->GetNameText() : std::string();
  role = end.GetRoleName();
  if (role.size() > 30) role.resize(30);
  // A cardinality above 3 becomes -1 (nothing selected); Store then reports it and leaves the
  // end's cardinality as it was.
  cardinality = end.GetCardinality() <= 3 ? end.GetCardinality() : -1;
  persistent = end.IsPersistent();
  kind = end.GetNavigability() <= 2 ? end.GetNavigability() : -1;
  const int visibility = end.GetVisibility();
  // Visibilities 1 to 3 map to rows 0 to 2 of control 110, so visibility 2 gives access 1;
  // anything else gives -1.
  access = visibility >= 1 && visibility <= 3 ? visibility - 1 : -1;
}

std::string ReferenceDetailsModel::ClassText(int chosenCardinality) const {
  std::string text = ownClass_ != nullptr ? ownClass_->GetNameText() : std::string();
  text = ClipText(text, kMaxClassTextLength);
  // The name is clipped before the suffix is added, so "Order" with cardinality 3 shows as
  // "Order(s)".
  if (chosenCardinality == 1 || chosenCardinality == 3) text += "(s)";
  return text;
}

DialogResult ReferenceDetailsModel::EditCodeGeneration(wxWindow* parent, int chosenCardinality) {
  ClassDiagram* diagram = GetCurrentClassDiagram();
  OODBGenerator* generator = diagram != nullptr ? diagram->GetGenerator() : nullptr;
  // Without a current class diagram or its generator, nothing is edited and the options stay as
  // they were.
  if (generator == nullptr) return DialogResult::Cancel;
  // The dialog works on a copy: only this dialog's OK stores it into the end.
  ReferenceOptions edited = options_;
  DialogResult result = generator->EditReferenceOptions(parent, end_, chosenCardinality, edited);
  if (Confirmed(result)) {
    options_ = edited;
    // The flag stays set once any edit is confirmed, so a later cancelled edit does not stop Store
    // from writing the options.
    codeGenChanged_ = true;
  }
  return result;
}

DialogResult ReferenceDetailsModel::Store() {
  bool changed = false;
  // Each control still at -1 is reported and leaves its property untouched; changed compares each
  // old value before the setter overwrites it.
  if (cardinality < 0) {
    ReportMessage(kLevelError, "RD: No sel");
  } else {
    changed |= end_.GetCardinality() != cardinality;
    end_.SetCardinality(static_cast<uint16_t>(cardinality));
  }
  changed |= end_.IsPersistent() != persistent;
  end_.SetPersistent(persistent);
  if (kind < 0) {
    ReportMessage(kLevelError, "#3");
  } else {
    changed |= end_.GetNavigability() != kind;
    end_.SetNavigability(static_cast<uint8_t>(kind));
  }
  if (access < 0) {
    ReportMessage(kLevelError, "#4");
  } else {
    changed |= end_.GetVisibility() != access + 1;
    end_.SetVisibility(static_cast<uint16_t>(access + 1));
  }
  // The edited options are written before the navigability branch, so that branch's changes to the
  // reference option and the role come after them.
  if (codeGenChanged_) options_.StoreInto(end_);
  // This reads the navigability just stored, or the old one when kind was -1. A non-navigable end
  // keeps only the high byte of its option (0x1285 becomes 0x1200) and loses its role; neither
  // step sets changed.
  if (end_.GetNavigability() == kNavNone) {
    uint16_t& option = *end_.GetReferenceOption();
    option = static_cast<uint16_t>(option & 0xFF00);
    end_.SetRoleName("");
  } else {
    std::string newRole = ClipText(role, kMaxRoleLength);
    // The comparison runs before the default name is substituted, so an empty role against an
    // empty stored role counts as unchanged even though kUnnamedRole is written. Dependencies keep
    // an empty role.
    changed |= newRole != end_.GetStoredRoleName();
    if (newRole.empty() && !end_.IsDependency()) newRole = kUnnamedRole;
    end_.SetRoleName(newRole.c_str());
  }
  changed |= codeGenChanged_;
  return changed ? DialogResult::Ok : DialogResult::Cancel;
}

std::string ReferenceDetailsModel::CheckRole() const {
  // A non-navigable end has no field, so any role passes.
  if (kind == kNavNone) return std::string();
  std::string entered = ClipText(role, kMaxRoleLength);
  const bool blank = entered.find_first_not_of(" \t") == std::string::npos;
  if (blank && end_.IsDependency()) return std::string();
  // A blank role on a non-dependency is checked as the default name, which is the name Store would
  // write.
  if (blank) entered = kUnnamedRole;
  AssociationChain* association = end_.GetAssociation();
  CClass* holder = association != nullptr ? association->GetClassAt(&end_, false) : nullptr;
  if (holder != nullptr && !MayHoldRole(*holder, static_cast<uint8_t>(kind), entered)) {
    std::string message = kInterfaceRoleChosen;
    // The message's first "%s" is replaced with the name of the class at the other end.
    return message.replace(message.find("%s"), 2, holder->GetNameText());
  }
  // Made navigable, the end gives the holder an import of the end's own class.
  CClass* named = association != nullptr ? association->GetClassAt(&end_, true) : nullptr;
  // JavaRules::CheckRoleUse is asked only while the stored end is still non-navigable, that is,
  // when OK would make it navigable.
  if (holder != nullptr && named != nullptr && end_.GetNavigability() == kNavNone)
    if (std::string rule = JavaRules::CheckRoleUse(*holder, *named); !rule.empty()) return rule;
  // A role that an already navigable end has kept unchanged stands without the identifier and
  // field checks.
  if (entered == end_.GetStoredRoleName() && end_.GetNavigability() != kNavNone) return std::string();
  if (!IsJavaIdentifier(entered)) return kRoleNotJava;
  // The role passes when there is no holder, or when FieldNamesOf, given this end, does not list
  // the name.
  if (holder == nullptr || FieldNamesOf(*holder, &end_).count(entered) == 0) return std::string();
  std::string message = kRoleTaken;
  message.replace(message.find("%s"), 2, holder->GetNameText());
  return message;
}

// ---- ReferenceOptionsModel ---------------------------------------------------------------------

ReferenceOptionsModel::ReferenceOptionsModel(ReferenceDialogKind kind, OODBGenerator* generator, int cardinality,
                                             ReferenceOptions& options)
    : kind_(kind == ReferenceDialogKind::Orm && generator == nullptr ? ReferenceDialogKind::CustomOnly : kind),
      generator_(generator),
      cardinality_(cardinality),
      options_(options),
      initial_(options) {
  // The defaults are written first, so the custom lists below are never empty on the first run.
  EnsureDefaultCustomTemplates();
  const auto low = static_cast<uint8_t>(options_.option & 0xFF);
  // Kind 0 means no option, 1 a custom template, and any other value a built-in choice.
  const int optionKind = GetReferenceOptionKind(low);
  choice = optionKind == 0   ? ReferenceChoice::None
           : optionKind == 1 ? ReferenceChoice::Custom
                             : ReferenceChoice::BuiltIn;
  for (int id : GetCustomEntryIds()) {
    std::string name;
    if (!ReadCustomEntryName(id, name)) continue;
    customNames_.push_back(name);
    // A custom choice stores the template's key in the low seven bits: a low byte of 0x02 selects
    // the name of key 2.
    if (optionKind == 1 && id == (low & 0x7F)) customSelection = name;
  }
  // For a cardinality outside 0 to 3, OWL and Versant get no built-in rows.
  if (kind_ == ReferenceDialogKind::Owl1 || kind_ == ReferenceDialogKind::Owl2) {
    if (IsSingle())
      builtInNames_ = {"Pointer"};
    else if (cardinality_ == 1 || cardinality_ == 3)
      builtInNames_ = {"Array", "Sorted Array"};
  } else if (kind_ == ReferenceDialogKind::Versant) {
    if (IsSingle())
      builtInNames_ = {"Link", "LinkAny", "BiLink"};
    else if (cardinality_ == 1 || cardinality_ == 3)
      builtInNames_ = {"LinkVstr", "LinkVstrAny", "BiLinkVstr"};
  }
  if (HasBuiltIns() && !HasAccessors() && optionKind == 2) {
    // Versant keeps its index in seven bits, the OWL dialogs in four.
    const int index = low & (kind_ == ReferenceDialogKind::Versant ? 0x7F : 0x0F);
    // An index past the list leaves no row selected. For example, Versant single with a low byte
    // of 0x82 gives index 2, "BiLink".
    builtInSelection = static_cast<std::size_t>(index) < builtInNames_.size() ? index : -1;
  }
  // Orm only reaches this point with a generator, because the initializer turns Orm without one
  // into CustomOnly.
  if (HasAccessors()) {
    if (IsSingle()) {
      builtInNames_.push_back("Single Reference");
    } else if (const CollectionType* row = generator_->GetCollectionTypes()) {
      for (; row->interfaceName != nullptr; ++row) {
        std::string entry = row->interfaceName;
        // For example, interface "Map", key "String" and implementation "HashMap" give "Map
        // (String key) as HashMap"; a null implementation leaves nothing after " as ".
        if (row->keyType != nullptr) entry += std::string(" (") + row->keyType + " key)";
        entry += std::string(" as ") + (row->implementationName ? row->implementationName : "");
        builtInNames_.push_back(entry);
      }
    }
    // Orm keeps the row in four bits and lazy fetching in bit 6.
    if (optionKind == 2) {
      const int index = low & 0x0F;
      builtInSelection = static_cast<std::size_t>(index) < builtInNames_.size() ? index : -1;
      lazy = (low & 0x40) != 0;
    }
  }
  // The switches are loaded for every kind, but only Orm writes them back.
  getter = options_.getter;
  setter = options_.setter;
  adder = options_.adder;
  remover = options_.remover;
}

std::vector<int> ReferenceOptionsModel::GetCustomEntryIds() const {
  std::vector<int> ids;
  // A cardinality outside 0 to 3 has no template section, so no ids are returned.
  if (cardinality_ < 0 || cardinality_ > 3) return ids;
  ProfileFile ini = ReadPrivateProfile(kSettingsFile);
  for (const std::string& key : ini.Keys(GetCustomTemplateSection(cardinality_))) {
    // Only keys the option word's seven bits can name are templates.
    const int id = std::atoi(key.c_str());
    if (id > 0 && id <= 0x7F) ids.push_back(id);
  }
  return ids;
}

bool ReferenceOptionsModel::ReadCustomEntryName(int id, std::string& name) const {
  std::string value = GetPrivateProfileString(GetCustomTemplateSection(cardinality_), std::to_string(id), kAbsent,
                                              kTemplateTextSize, kSettingsFile);
  if (value == kAbsent) return false;
  // The display name is the text before the first comma, or the whole value when there is none:
  // "Array,%c[] %r%s" gives "Array".
  name = value.substr(0, value.find(','));
  return true;
}

int ReferenceOptionsModel::FindCustomEntry(const std::string& text) const {
  // 0 is never a valid id, since only keys 1 to 0x7F are kept, so it means no template.
  if (text.empty()) return 0;
  for (int id : GetCustomEntryIds()) {
    std::string name;
    if (ReadCustomEntryName(id, name) && EqualNoCase(name, text)) return id;
  }
  return 0;
}

// The global scope picks the free function of the same name rather than this member.
std::string ReferenceOptionsModel::GetCardinalityText() const { return ::GetCardinalityText(cardinality_); }

std::string ReferenceOptionsModel::GetBuiltInLabel() const {
  switch (kind_) {
    case ReferenceDialogKind::Owl1:
    case ReferenceDialogKind::Owl2:
      return "Use container as specified in Options|Persistence";
    case ReferenceDialogKind::Versant:
      return "Versant";
    default:
      // Orm and CustomOnly fall through to here; a CustomOnly dialog without a generator gets an
      // empty label.
      return generator_ != nullptr ? generator_->GetDisplayName() : std::string();
  }
}

bool ReferenceOptionsModel::CanClose() const {
  // Only Orm insists on a row; the other kinds close with nothing selected and store index 0 or
  // clear bits.
  if (kind_ == ReferenceDialogKind::Orm && choice == ReferenceChoice::BuiltIn && builtInSelection < 0) {
    ShowMessageBox("Please select the data type/collection type in the \"Implemented by\" list box",
                   "Reference has no implementation specified", MbIcon::Exclamation);
    return false;
  }
  return true;
}

DialogResult ReferenceOptionsModel::ApplyChoice() {
  uint16_t& option = options_.option;
  if (kind_ == ReferenceDialogKind::Orm) {
    // Orm built-in: bit 7 is set, the low four bits take the row (0 when none), bit 6 follows
    // lazy, and bits 4 and 5 stay. The accessor switches are copied whatever the choice.
    if (choice == ReferenceChoice::BuiltIn) {
      option |= 0x80;
      option = static_cast<uint16_t>((option & ~0x0Fu) | (builtInSelection >= 0 ? (builtInSelection & 0x0F) : 0));
      option = static_cast<uint16_t>(lazy ? (option | 0x40) : (option & ~0x40u));
    }
    options_.getter = getter;
    options_.setter = setter;
    options_.adder = adder;
    options_.remover = remover;
  } else if (kind_ == ReferenceDialogKind::Versant && choice == ReferenceChoice::BuiltIn) {
    // Versant's link kind fills all seven low bits; nothing chosen names the first.
    option = static_cast<uint16_t>((option & 0xFF00) | 0x80 | (builtInSelection >= 0 ? (builtInSelection & 0x7F) : 0));
  } else if (HasBuiltIns() && choice == ReferenceChoice::BuiltIn) {
    // The streaming containers own only the low four bits: bits 4 to 6 (lazy fetching among
    // them) stay as the word had them; nothing chosen clears all seven.
    option |= 0x80;
    if (builtInSelection >= 0)
      option = static_cast<uint16_t>((option & ~0x0Fu) | (builtInSelection & 0x0F));
    else
      option = static_cast<uint16_t>(option & ~0x7Fu);
  }
  // These run after the kind branches: None keeps only the high byte, and Custom replaces the low
  // byte with the template's key, which is 0 when the selection matches no template.
  if (choice == ReferenceChoice::None) {
    option = static_cast<uint16_t>(option & 0xFF00);
  } else if (choice == ReferenceChoice::Custom) {
    option = static_cast<uint16_t>((option & ~0xFFu) | (GetSelectedCustomEntry() & 0x7F));
  }
  // The comparison is against the copy taken at construction, not against the last call.
  return IsChanged() ? DialogResult::Ok : DialogResult::Cancel;
}

bool ReferenceOptionsModel::IsChanged() const {
  // The accessor switches count only for Orm, since no other kind writes them.
  if (options_.option != initial_.option) return true;
  return kind_ == ReferenceDialogKind::Orm &&
         (options_.getter != initial_.getter || options_.setter != initial_.setter ||
          options_.adder != initial_.adder || options_.remover != initial_.remover);
}

// The base-class order dialog's rules.
#include "app/dialogs/model/InheritanceModel.h"

#include "app/dialogs/DialogServices.h"
#include "app/dialogs/model/OrderedList.h"
#include "model/classmodel/Relationship.h"
#include "model/util/ReportMessage.h"

// A link that is not a BaseClassRef is named after the class attached at index 1. When neither
// applies, the name is empty.
std::string BaseLinkAccess::GetBaseClassName(Icon* link) {
  if (auto* ref = dynamic_cast<BaseClassRef*>(link)) return ref->GetBaseClassName();
  auto* base = link != nullptr ? dynamic_cast<CClass*>(link->GetAttached(1)) : nullptr;
  return base != nullptr ? base->GetNameText() : std::string();
}

// A link that is not a BaseClassRef reads as public (1), and the setters below ignore such a link.
uint16_t BaseLinkAccess::GetAccess(Icon* link) {
  auto* ref = dynamic_cast<BaseClassRef*>(link);
  return ref != nullptr ? ref->GetValue16() : 1;
}

void BaseLinkAccess::SetAccess(Icon* link, uint16_t access) {
  if (auto* ref = dynamic_cast<BaseClassRef*>(link)) ref->SetValue16(access);
}

bool BaseLinkAccess::IsVirtual(Icon* link) {
  auto* ref = dynamic_cast<BaseClassRef*>(link);
  return ref != nullptr && ref->GetFlag();
}

void BaseLinkAccess::SetVirtual(Icon* link, bool on) {
  if (auto* ref = dynamic_cast<BaseClassRef*>(link)) ref->SetFlag(on);
}

std::string BaseLinkAccess::GetTemplateArgs(Icon* link) {
  auto* ref = dynamic_cast<BaseClassRef*>(link);
  return ref != nullptr ? ref->GetTemplateArgs() : std::string();
}

// The parent window is not used. args receives the edited text either way, and Ok only means that
// the text differs from before.
DialogResult BaseLinkAccess::EditTemplateArgs(wxWindow*, Icon* link, std::string& args) {
  auto* ref = dynamic_cast<BaseClassRef*>(link);
  if (ref == nullptr) return DialogResult::Cancel;
  const std::string before = ref->GetTemplateArgs();
  args = ref->EditTemplateArgs();
  return args != before ? DialogResult::Ok : DialogResult::Cancel;
}

void BaseLinkAccess::SetBaseIndex(Icon* link, int index) {
  if (auto* ref = dynamic_cast<BaseClassRef*>(link)) ref->SetBaseIndex(static_cast<uint16_t>(index));
}

// Null entries of the array get no row, so a row index need not match the array position.
InheritanceModel::InheritanceModel(BaseLinkArray& links) : links_(links) {
  for (Icon* link : links_)
    if (link != nullptr) rows_.push_back(link);
}

// A row out of range gives null, which each row method treats as nothing to do.
Icon* InheritanceModel::GetLink(int row) const {
  return row >= 0 && row < GetRowCount() ? rows_[static_cast<std::size_t>(row)] : nullptr;
}

std::string InheritanceModel::GetRowText(int row) const {
  Icon* link = GetLink(row);
  return link != nullptr ? GetBaseLinkAccess().GetBaseClassName(link) : std::string();
}

// Only rows_ is reordered here; the array itself changes in Store.
bool InheritanceModel::Drop(int from, int to) { return MoveRow(rows_, from, to); }

// Access 1 checks public and 2 checks protected. Any other value leaves both unchecked and reports
// an error.
InheritanceModel::LinkState InheritanceModel::Show(int row) const {
  LinkState s;
  Icon* link = GetLink(row);
  if (link == nullptr) return s;
  BaseLinkAccess& access = GetBaseLinkAccess();
  uint16_t value = access.GetAccess(link);
  if (value == 1)
    s.isPublic = true;
  else if (value == 2)
    s.isProtected = true;
  else
    ReportMessage(kLevelError, "E7");
  s.isVirtual = access.IsVirtual(link);
  s.templateArgs = access.GetTemplateArgs(link);
  return s;
}

void InheritanceModel::SetPublic(int row) {
  if (Icon* link = GetLink(row)) GetBaseLinkAccess().SetAccess(link, 1);
}

void InheritanceModel::SetProtected(int row) {
  if (Icon* link = GetLink(row)) GetBaseLinkAccess().SetAccess(link, 2);
}

void InheritanceModel::SetVirtual(int row, bool on) {
  if (Icon* link = GetLink(row)) GetBaseLinkAccess().SetVirtual(link, on);
}

// Each row's link is detached and given its new position as base index, so the first row gets 0. A
// link the array refuses to detach is neither numbered nor added again.
void InheritanceModel::Store() {
  std::vector<Icon*> ordered;
  for (Icon* link : rows_) {
    if (!links_.Detach(link)) continue;
    GetBaseLinkAccess().SetBaseIndex(link, static_cast<int>(ordered.size()));
    ordered.push_back(link);
  }
  // Links the rows did not name stay the class's, after the others, so that none is lost
  // while the diagram still shows it.
  if (!links_.IsEmpty()) {
    ReportMessage(kLevelError, "ID:#5");
    for (Icon* link : links_) ordered.push_back(link);
  }
  // Ownership is switched off only around the Flush and then restored, so that emptying the array
  // leaves the links collected in ordered to be added back in the new order.
  const bool owning = links_.OwnsElements();
  links_.OwnsElements(false);
  links_.Flush();
  links_.OwnsElements(owning);
  for (Icon* link : ordered) links_.Add(link);
}

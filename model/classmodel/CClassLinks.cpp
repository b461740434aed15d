// CClass: the operations on inheritance links and relationships (adding a base class with its
// refusals, detaching links, related classes, persistent superclass). The "Subject" test reads
// the current class diagram, so it is in model/project/ReferenceCode.cpp with its one user.
#include <algorithm>

#include "model/classmodel/CClass.h"
#include "model/classmodel/ClassModelHooks.h"
#include "model/classmodel/JavaRules.h"
#include "model/classmodel/LinkChain.h"
#include "model/classmodel/Relationship.h"
#include "model/elements/IconManager.h"
#include "model/elements/SlateWindow.h"
#include "model/projectseams/ProjectSeams.h"
#include "model/util/ReportMessage.h"
#include "platform/MessageBox.h"

namespace {
constexpr int kStringOneSuperclass = 25;

// Whether c is an interface, or a class when it is the class whose kind is being turned.
bool InterfaceIf(const CClass* c, const CClass* turned) { return c->IsInterface() != (c == turned); }

// The classes of the base links but ignoring.
std::vector<const CClass*> BasesBut(const BaseLinkArray* links, const BaseClassRef* ignoring) {
  std::vector<const CClass*> bases;
  if (links != nullptr)
    for (Icon* link : *links)
      if (link != nullptr && link != ignoring)
        if (auto* other = dynamic_cast<const CClass*>(link->GetAttached(1))) bases.push_back(other);
  return bases;
}
}  // namespace

std::vector<BaseClassRef*>& GetUpgradedBaseLinks() {
  static std::vector<BaseClassRef*> links;
  return links;
}

namespace {
// Whether a name of a source clause ("java.util.ArrayList<T>") names the class (ArrayList).
bool NamesClass(const std::string& clauseName, const std::string& cls) {
  std::string type;
  CClass::SplitClauseEntry(clauseName, nullptr, &type, nullptr);
  std::string plain = type.substr(0, type.find('<'));
  while (!plain.empty() && (plain.back() == ' ' || plain.back() == '\t')) plain.pop_back();
  if (plain == cls) return true;
  return plain.size() > cls.size() && plain.compare(plain.size() - cls.size(), cls.size(), cls) == 0 &&
         plain[plain.size() - cls.size() - 1] == '.';
}

void DropNamed(std::vector<std::string>& names, const std::vector<std::string>& forgotten) {
  std::erase_if(names, [&](const std::string& name) {
    return std::any_of(forgotten.begin(), forgotten.end(), [&](const std::string& f) { return NamesClass(name, f); });
  });
}
}  // namespace

int CClass::RemoveRelationships() {
  if (GetAttachedCount() == 0) return -1;
  if (ShowMessageBox("This class has relationships to other classes that must be removed before the class can be "
                     "deleted.\n\nAre you sure you want to remove all relationships from this class?",
                     "Class has relationships", MbIcon::Question, MbButtons::YesNo) != MbAnswer::Yes)
    return 0;
  // Each pass takes one link off; a link that cannot leave the class would otherwise stop the
  // loop from ever ending.
  while (GetAttachedCount() > 0) {
    Icon* link = GetAttached(0);
    const int before = GetAttachedCount();
    if (link == nullptr) break;
    GetSelection().SetSelected(link, false);
    Invalidate();
    if (link->GetAttachedCount() > 0) link->Detach(nullptr);
    // A link still attached after its own detach is not one the drawing surface may delete.
    if (GetAttachedCount() >= before) {
      Detach(link);
      if (GetAttachedCount() >= before) break;
      continue;
    }
    SlateWindow* surface = link->GetWindow() != nullptr ? link->GetWindow() : window_;
    if (surface != nullptr) surface->RemoveIcon(link);
  }
  return -1;
}

void CClass::SplitClauseEntry(const std::string& entry, std::string* before, std::string* type, std::string* after) {
  // Comments are skipped from the front; the type ends after its last character outside them.
  auto commentEnd = [&](std::size_t i) {
    if (entry.compare(i, 2, "//") == 0) return std::min(entry.find('\n', i), entry.size());
    if (entry.compare(i, 2, "/*") == 0) return std::min(entry.find("*/", i + 2) + 2, entry.size());
    return std::string::npos;
  };
  auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f'; };
  std::size_t begin = std::string::npos, end = 0;
  for (std::size_t i = 0; i < entry.size();) {
    std::size_t skip = commentEnd(i);
    if (skip != std::string::npos) {
      i = std::max(skip, i + 1);
      continue;
    }
    if (!isSpace(entry[i])) {
      if (begin == std::string::npos) begin = i;
      end = i + 1;
    }
    ++i;
  }
  if (begin == std::string::npos) begin = end = entry.size();
  if (before) *before = entry.substr(0, begin);
  if (type) *type = entry.substr(begin, end - begin);
  if (after) *after = entry.substr(end);
}

void CClass::SetSourceDeclaration(SourceDeclaration declaration) {
  DropNamed(declaration.extends, forgottenSourceBases_);
  DropNamed(declaration.implements, forgottenSourceBases_);
  sourceDeclaration_ = std::move(declaration);
}

void CClass::ForgetSourceBase(const std::string& name) {
  if (name.empty()) return;
  forgottenSourceBases_.push_back(name);
  DropNamed(sourceDeclaration_.extends, forgottenSourceBases_);
  DropNamed(sourceDeclaration_.implements, forgottenSourceBases_);
}

void CClass::Detach(Icon* other) {
  if (baseLinks_ != nullptr && other != nullptr && baseLinks_->Detach(other)) {
    if (auto* removed = dynamic_cast<BaseClassRef*>(other))
      if (CClass* base = removed->GetBaseClass()) ForgetSourceBase(base->GetNameText());
    uint16_t index = 0;
    for (Icon* link : *baseLinks_)
      if (auto* ref = dynamic_cast<BaseClassRef*>(link)) ref->SetBaseIndex(index++);
  }
  Icon::Detach(other);
}

CClass::BaseVerdict CClass::CheckNewBase(const CClass* base, const BaseClassRef* ignoring) const {
  if (base == this) return BaseVerdict::Itself;
  if (base == nullptr) return BaseVerdict::NoBase;
  const std::vector<const CClass*> bases = BasesBut(baseLinks_.get(), ignoring);
  if (std::find(bases.begin(), bases.end(), base) != bases.end()) return BaseVerdict::AlreadyDirect;
  // The walk from base never passes ignoring: it starts at this class, which ends the walk.
  if (base->InheritsFrom(this, true)) return BaseVerdict::Cyclic;
  return CheckBaseKinds(base, ignoring, nullptr);
}

CClass::BaseVerdict CClass::CheckBaseKinds(const CClass* base, const BaseClassRef* ignoring,
                                           const CClass* turned) const {
  if (!InterfaceIf(base, turned)) {
    if (InterfaceIf(this, turned)) return BaseVerdict::InterfaceExtendsClass;
    for (const CClass* other : BasesBut(baseLinks_.get(), ignoring))
      if (!InterfaceIf(other, turned)) return BaseVerdict::SecondClass;
  }
  return BaseVerdict::Allowed;
}

CClass::BaseVerdict CClass::CheckKindChange(const BaseClassRef** refused) const {
  auto check = [&](const CClass* sub, const BaseClassRef* link) {
    const CClass* base = link->GetBaseClass();
    const BaseVerdict verdict = base != nullptr ? sub->CheckBaseKinds(base, link, this) : BaseVerdict::Allowed;
    if (verdict != BaseVerdict::Allowed && refused != nullptr) *refused = link;
    return verdict;
  };
  // Its own bases, then the links of the classes that extend or implement it.
  if (baseLinks_ != nullptr)
    for (Icon* icon : *baseLinks_)
      if (auto* link = dynamic_cast<const BaseClassRef*>(icon))
        if (BaseVerdict verdict = check(this, link); verdict != BaseVerdict::Allowed) return verdict;
  for (CClass* sub : GetSubclasses())
    for (Icon* icon : *sub->baseLinks_)
      if (auto* link = dynamic_cast<const BaseClassRef*>(icon); link != nullptr && link->GetBaseClass() == this)
        if (BaseVerdict verdict = check(sub, link); verdict != BaseVerdict::Allowed) return verdict;
  return BaseVerdict::Allowed;
}

bool CClass::RefuseKindChange(const char* caption) const {
  const BaseClassRef* link = nullptr;
  const BaseVerdict verdict = CheckKindChange(&link);
  if (verdict == BaseVerdict::Allowed || link == nullptr) return false;
  const CClass* sub = link->GetSubclass() != nullptr ? link->GetSubclass() : this;
  const CClass* base = link->GetBaseClass();
  const bool implements = base->IsInterface() && !sub->IsInterface();
  const std::string rule = verdict == BaseVerdict::SecondClass ? LoadResourceString(kStringOneSuperclass)
                                                               : JavaRules::kInterfaceExtendsClass;
  ShowMessageBox(sub->GetNameText() + (implements ? " implements " : " extends ") + base->GetNameText() + ". " + rule +
                     ": remove that relationship first.",
                 caption);
  return true;
}

std::unique_ptr<BaseClassRef> CClass::AddBaseClassLink(LinkChain& drawn, CClass* base, int kind, bool flag,
                                                       bool seeing) {
  std::string refusal = base != nullptr ? JavaRules::CheckBase(*this, base) : std::string("no base");
  // The subclass's file names the base: Java must let it see the base from its package.
  if (refusal.empty() && seeing) refusal = JavaRules::CheckBaseUse(*this, *base);
  if (refusal.empty() && seeing) refusal = JavaRules::CheckImplementsAbstract(*this, *base);
  // The methods the link would join must agree as overrides. Asked of a link the user draws: a
  // stored or imported one is kept as it was read.
  if (refusal.empty() && seeing)
    refusal = JavaRules::CheckBaseOverrides(*this, *base, GetClassModelContext().GetClassesInMemory());
  if (!refusal.empty()) {
    if (base != nullptr) ReportMessage(kLevelError, refusal.c_str());
    drawn.Detach(this);
    return nullptr;
  }
  if (baseLinks_ == nullptr) baseLinks_ = std::make_unique<BaseLinkArray>(7, 3, false);
  std::unique_ptr<BaseClassRef> link =
      BaseClassRef::Make(drawn, base, static_cast<uint16_t>(baseLinks_->size()), static_cast<uint16_t>(kind), flag);
  if (!link) {
    drawn.Detach(this);
    return nullptr;
  }
  baseLinks_->Add(link.get());
  // The extends/implements clause of the managed source follows the base links.
  GetProjectCodeServices().RegenerateClassSource(*this);
  return link;
}

std::unique_ptr<BaseClassRef> CClass::AddBaseClass(CClass* base, int kind, bool flag) {
  LinkChain drawn(window_, this, rect_.left, rect_.top);
  std::unique_ptr<BaseClassRef> link = AddBaseClassLink(drawn, base, kind, flag, false);
  // The temporary chain must not stay recorded on the class it started from.
  if (drawn.GetAttachedCount() > 0) drawn.Detach(nullptr);
  return link;
}

CClass* CClass::GetPersistentSuperclass() const {
  for (CClass* base : GetBaseClasses())
    if (base->IsPersistent() && !base->IsInterface()) return base;
  return nullptr;
}

void CClass::GetRelatedClasses(std::vector<CClass*>& out) const {
  out.clear();
  for (Icon* icon : GetAttachedIcons()) {
    auto* relationship = dynamic_cast<Relationship*>(icon);
    if (relationship == nullptr) continue;
    CClass* other = relationship->GetOtherEnd(const_cast<CClass*>(this));
    if (other == nullptr || other == this || std::find(out.begin(), out.end(), other) != out.end()) continue;
    out.push_back(other);
  }
}

void CClass::UpgradeBaseClassLinks() {
  if (baseLinks_ == nullptr) return;
  // The links go to the diagram; anything else the record listed there is no base link.
  const bool owned = baseLinks_->OwnsElements();
  baseLinks_->OwnsElements(false);
  std::vector<Icon*> strays;
  for (Icon* icon : *baseLinks_) {
    auto* link = dynamic_cast<BaseClassRef*>(icon);
    if (link == nullptr) {
      strays.push_back(icon);
      continue;
    }
    link->SetWindow(window_);
    link->SetSubclass(this);
    GetUpgradedBaseLinks().push_back(link);
  }
  for (Icon* stray : strays) {
    baseLinks_->Detach(stray);
    if (owned) delete stray;
  }
}

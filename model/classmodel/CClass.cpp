// CClass: construction, lists, record in every format version, fix-up and attribute texts.
#include "model/classmodel/CClass.h"

#include <algorithm>
#include <unordered_set>
#include <utility>

#include "model/classmodel/ClassModelHooks.h"
#include "model/classmodel/ClassModelState.h"
#include "model/classmodel/PtrArrayStream.h"
#include "model/classmodel/Relationship.h"
#include "model/elements/IconManager.h"
#include "model/projectseams/ProjectSeams.h"
#include "model/util/TextUtil.h"
#include "zeps/ObjInputStream.h"
#include "zeps/ObjOutputStream.h"
#include "zeps/ZepsException.h"

namespace {
constexpr int32_t kPlacedWidth = 300;
constexpr int32_t kPlacedHeight = 100;
constexpr int32_t kCascadeStepX = 700;
constexpr int32_t kCascadeStepY = 1000;
constexpr int32_t kCascadeOrigin = 10;
// Each pass of the cascade over the full surface starts a little lower and further right, so
// that classes placed on top of earlier ones stay visible.
constexpr int32_t kCascadePassShift = 60;
constexpr int32_t kCascadePasses = 10;

std::string Truncated(const std::string& s) { return CutToBytes(s, kMaxClassNameLength); }

// Code injector class ids: only such objects are taken into the injector list of a class.
bool IsCodeInjectorId(int32_t id) { return id >= 14100 && id < 14200; }
// Bumped by every change of a class name (see GetNameGeneration).
uint64_t g_nameGeneration = 0;
}  // namespace

void CClass::MakeLists(std::size_t baseRoom) {
  baseLinks_ = std::make_unique<BaseLinkArray>(baseRoom, 3, false);
  dataMembers_ = std::make_unique<DataArray>(3, 3, true);
  methods_ = std::make_unique<FunctionArray>(3, 3, true);
  injectors_ = std::make_unique<InjectorArray>(1, 3, true);
}

CClass::CClass(SlateWindow* slateWindow, const char* name, const Rect& bounds)
    : Icon(slateWindow, nullptr),
      name_(Truncated(name ? name : "")),
      fileName_("RENAME"),
      package_(GetClassModelContext().GetDefaultPackage()),
      description_("Describe here"),
      classNumber_(GetClassModelContext().NextClassNumber()),
      headerExtension_(GetClassModelContext().GetHeaderExtension()),
      sourceExtension_(GetClassModelContext().GetSourceExtension()) {
  MakeLists(7);
  this->rect_ = bounds;
}

CClass::CClass(SlateWindow* slateWindow, const char* name, const char* fileName, const char* package,
               const char* description, bool isAbstract, bool persistent, bool library, const char* headerExtension,
               const char* sourceExtension, bool isInterface, const char* templateParameters)
    : Icon(slateWindow, nullptr),
      name_(Truncated(name ? name : "")),
      fileName_(Truncated(fileName ? fileName : "")),
      package_(package ? package : ""),
      description_(description ? description : ""),
      modifierKind_(isAbstract ? kModifierAbstract : kModifierNormal),
      persistent_(persistent),
      library_(library),
      flags_(isInterface ? kClassFlagInterface : 0),
      templateParameters_(templateParameters ? templateParameters : ""),
      classNumber_(GetClassModelContext().NextClassNumber()),
      headerExtension_(headerExtension ? headerExtension : ""),
      sourceExtension_(sourceExtension ? sourceExtension : ""),
      phase_(4) {
  MakeLists(7);
  PlaceInCascade();
}

void CClass::PlaceInCascade() {
  CascadePosition& pos = ClassCascadePosition();
  rect_ = Rect{pos.x, pos.y, pos.x + kPlacedWidth, pos.y + kPlacedHeight};
  GetClassModelUi().RecalcLayout(*this);
  pos.x += kCascadeStepX;
  const int32_t start = kCascadeOrigin + (pos.pass % kCascadePasses) * kCascadePassShift;
  if (pos.x + kPlacedWidth > kSlateSurfaceSize) {
    pos.x = start;
    pos.y += kCascadeStepY;
  }
  // The rows have reached the bottom of the surface: start again at the top.
  if (pos.y + kPlacedHeight > kSlateSurfaceSize) {
    ++pos.pass;
    pos.x = pos.y = kCascadeOrigin + (pos.pass % kCascadePasses) * kCascadePassShift;
  }
  GetSlateAccess().ZoomToRect(rect_);
}

CClass::CClass(const CClass& other)
    : Icon(other),
      PersistenceDirectivesProvider(),
      name_(other.name_),
      fileName_(other.fileName_),
      package_(other.package_),
      description_(other.description_),
      access_(other.access_),
      modifierKind_(other.modifierKind_),
      persistent_(other.persistent_),
      library_(other.library_),
      reservedFlag_(other.reservedFlag_),
      flags_(other.flags_),
      templateParameters_(other.templateParameters_),
      sourceDeclaration_(other.sourceDeclaration_),
      headerExtension_(other.headerExtension_),
      sourceExtension_(other.sourceExtension_),
      phase_(other.phase_) {}

CClass::CClass(ObjInputStream* in) : Icon(in), flags_(0) { MakeLists(3); }

CClass::~CClass() {}

void CClass::Write(ObjOutputStream& out) {
  Icon::Write(out);
  out.WriteObject(owner_);
  out << memberDefault_ << classNumber_;
  out.WriteString(name_);
  out.WriteString(fileName_);
  out.WriteString(package_);
  out.WriteString(description_);
  out.WriteString(headerExtension_);
  out.WriteString(sourceExtension_);
  out << static_cast<int16_t>(flags_);
  out.WriteString(templateParameters_);
  out << persistent_ << static_cast<int16_t>(access_) << static_cast<int16_t>(modifierKind_) << library_
      << reservedFlag_ << static_cast<int16_t>(phase_) << static_cast<uint16_t>(estimate_)
      << static_cast<uint16_t>(progress_) << inheritanceStrategy_;
  WritePointerArray(out, baseLinks_);
  WritePointerArray(out, dataMembers_);
  WritePointerArray(out, methods_);
  out.WriteObject(directives_.get());
  WritePointerArray(out, injectors_);
}

Pobject* CClass::Read(ObjInputStream& in) {
  const int16_t v = in.GetVersion(-1);
  Icon::Read(in);
  owner_ = v >= 565 ? in.ReadReferenceAs<Pobject>() : nullptr;
  in >> memberDefault_;
  if (v >= 568) {
    in >> classNumber_;
  } else {
    int16_t shortNumber = 0;
    in >> shortNumber;
    classNumber_ = static_cast<uint32_t>(static_cast<int32_t>(shortNumber));
  }
  classNumberFixPending_ = v < 568;
  name_ = in.ReadStringMax(kMaxClassNameLength + 1);
  ++g_nameGeneration;
  fileName_ = in.ReadStringMax(kMaxClassNameLength + 1);
  package_ = in.ReadString();
  description_ = in.ReadString();
  headerExtension_ = in.ReadString();
  sourceExtension_ = in.ReadString();
  // Every managed source is Java, whatever an older file recorded.
  if (sourceExtension_ != "java") sourceExtension_ = "java";
  uint16_t modifierKind = 0;
  in >> flags_;
  templateParameters_ = in.ReadString();
  in >> persistent_ >> access_ >> modifierKind >> library_ >> reservedFlag_ >> phase_;
  modifierKind_ = modifierKind;
  if (v >= 569) {
    in >> estimate_ >> progress_;
  } else {
    estimate_ = progress_ = 0;
  }
  if (v >= 547)
    in >> inheritanceStrategy_;
  else
    inheritanceStrategy_ = 0;
  in.CheckInput();

  // Older diagrams kept a class's base links in its record only: the class owns them until
  // the diagram takes them over (UpgradeBaseClassLinks).
  const bool linksInRecord = v < kBaseLinkIconsVersion;
  if (baseLinks_ != nullptr) baseLinks_->OwnsElements(linksInRecord);
  ReadPointerArray(in, baseLinks_, linksInRecord);
  KeepOnlyBaseLinks(in);
  auto claim = [this](Feature* member) {
    // A member belongs to one class; a file that lists it under two is damaged.
    if (member->GetOwnerClass() != nullptr && member->GetOwnerClass() != this)
      ThrowZeps("Damaged class: a member is listed under two classes");
    member->SetOwnerClass(this);
  };
  ReadPointerArray(in, dataMembers_, true, [&](Data* d) { claim(d); });
  ReadPointerArray(in, methods_, true, [&](Function* f) { claim(f); });

  directives_.reset();
  if (v >= 533) {
    PersistenceDirectives* read = in.ReadOwnedObjectAs<PersistenceDirectives>();
    if (read != nullptr) {
      if (read->IsClaimed()) ThrowZeps("Damaged class: directives shared with another element");
      read->SetClaimed(true);
      directives_.reset(read);
    }
  }
  if (v >= 552) {
    // Only code injectors are taken; anything else in the list is dropped.
    // The list owns what it read until the entries are sorted out, so that a read failing
    // half-way through the list frees them.
    auto list = std::make_unique<PtrArray<Pobject>>(3, 3, true);
    ReadPointerArray(in, list, true);
    list->OwnsElements(false);
    for (Pobject* object : *list) {
      if (!IsCodeInjectorId(object->GetClassIdAsInt()) || injectors_->HasMember(object)) {
        in.DeleteAfterRead(object);
        continue;
      }
      injectors_->Add(object);
    }
  }
  in.CheckInput();
  return this;
}

void CClass::KeepOnlyBaseLinks(ObjInputStream& in) {
  // An older record's list owns its entries until the diagram takes the links over: anything
  // else listed there is no part of the class and is dropped by the read now, so that nothing
  // read later can hold it (a field that took it already refuses the file, a later one reads
  // none). A newer list only refers to icons the diagram owns.
  if (baseLinks_ == nullptr || !baseLinks_->OwnsElements()) return;
  for (std::size_t i = baseLinks_->size(); i-- > 0;) {
    Icon* entry = (*baseLinks_)[i];
    if (dynamic_cast<BaseClassRef*>(entry) != nullptr) continue;
    baseLinks_->DetachAt(i);
    in.DeleteAfterRead(entry);
  }
}

void CClass::FixUpClassNumber() {
  if (!classNumberFixPending_) return;
  classNumberFixPending_ = false;
  classNumber_ += GetClassModelContext().GetFirstClassId(owner_);
}

void CClass::FixUpAfterRead(int16_t version) {
  if (version < 568) FixUpClassNumber();
  Icon::FixUpAfterRead(version);
}

bool CClass::IsLessThan(const CClass& other) const { return CompareNoCase(name_, other.name_) < 0; }

PersistenceDirectives* CClass::GetPersistenceDirectives() {
  if (directives_ == nullptr) directives_ = std::make_unique<PersistenceDirectives>();
  return directives_.get();
}

void CClass::SetPersistenceDirectives(std::unique_ptr<PersistenceDirectives> directives) {
  directives_ = std::move(directives);
}

std::string CClass::GetMappingElementName() { return GetClassModelContext().GetMappingAspectName(2); }
std::string CClass::GetMappingSubelementName() { return GetClassModelContext().GetMappingAspectName(3); }
std::string CClass::GetGeneratedMapping() { return GetClassModelContext().GetGeneratedMapping(*this); }

void CClass::SetModifierKindFromText(const char* text) {
  if (text == nullptr) return;
  for (int i = 0; i < 3; ++i)
    if (std::string(text) == Feature::GetModifierKindName(i)) {
      modifierKind_ = i;
      return;
    }
}

Pobject* CClass::GetCodeInjector(int index) const {
  if (injectors_ == nullptr || index < 0) return nullptr;
  return injectors_->At(static_cast<std::size_t>(index));
}

void CClass::SetCodeInjector(std::unique_ptr<Pobject> injector) {
  if (injectors_ == nullptr) injectors_ = std::make_unique<InjectorArray>(1, 3, true);
  injectors_->Flush();
  if (injector != nullptr) injectors_->Add(injector.release());
}

void CClass::RemoveCodeInjector(Pobject* injector) {
  if (injectors_ != nullptr) injectors_->Destroy(injector);
}

std::string CClass::GetInheritanceStrategyName(int strategy) {
  static const char* const names[] = {"Use project's strategy", "Store fields in superclass table",
                                      "Store fields in new table", "Store fields in subclass table"};
  return strategy >= 0 && strategy <= 3 ? names[strategy] : "";
}

uint64_t CClass::GetNameGeneration() { return g_nameGeneration; }

void CClass::SetName(const std::string& name) {
  std::string truncated = Truncated(name);
  if (truncated == name_) return;
  ++g_nameGeneration;
  std::string oldName = std::exchange(name_, std::move(truncated));
  // A subclass's file still names this base by its old name; kept as a base of its own, that
  // name would stand beside the renamed link's in the extends or implements clause.
  if (!oldName.empty())
    for (CClass* sub : GetSubclasses()) sub->ForgetSourceBase(oldName);
}
void CClass::SetFileName(const std::string& fileName) { fileName_ = Truncated(fileName); }

void CClass::SetAttributes(SlateWindow*, const char* name, const char* fileName, const char* package,
                           const char* description, bool isAbstract, bool persistent, bool library,
                           const char* headerExtension, const char* sourceExtension, bool isInterface,
                           const char* templateParameters) {
  SetName(name ? name : "");
  fileName_ = Truncated(fileName ? fileName : "");
  package_ = package ? package : "";
  headerExtension_ = headerExtension ? headerExtension : "";
  sourceExtension_ = sourceExtension ? sourceExtension : "";
  persistent_ = persistent;
  library_ = library;
  modifierKind_ = isAbstract ? kModifierAbstract : kModifierNormal;
  templateParameters_ = templateParameters ? templateParameters : "";
  // Keep a description the developer wrote.
  if (description_.empty() || CompareNoCase(description_, "Describe here") == 0)
    description_ = description ? description : "";
  if (isInterface) flags_ |= kClassFlagInterface;
}

std::string CClass::GetFieldText(int index) const {
  switch (index) {
    case 0:
      return name_;
    case 1:
      return fileName_;
    case 2:
      return package_;
    case 3:
      return headerExtension_;
    case 4:
      return sourceExtension_;
    case 5:
      return description_;
    case 10:
      return modifierKind_ == kModifierAbstract ? "t" : "f";
    case 11:
      return persistent_ ? "persistent" : "transient";
    case 12:
      return library_ ? "t" : "f";
    case 14:
      return IsTemplate() ? "t" : "f";
    case 15:
      return templateParameters_;
    default:
      return "***";
  }
}

void CClass::AddDataMember(Data* member) {
  if (member == nullptr) return;
  if (dataMembers_ == nullptr) dataMembers_ = std::make_unique<DataArray>(3, 3, true);
  member->SetOwnerClass(this);
  dataMembers_->Add(member);
}

void CClass::AddMethod(Function* method) {
  if (method == nullptr) return;
  if (methods_ == nullptr) methods_ = std::make_unique<FunctionArray>(3, 3, true);
  method->SetOwnerClass(this);
  methods_->Add(method);
}

std::vector<CClass*> CClass::GetBaseClasses() const {
  std::vector<CClass*> bases;
  if (baseLinks_ == nullptr) return bases;
  for (Icon* link : *baseLinks_)
    if (link != nullptr)
      if (auto* base = dynamic_cast<CClass*>(link->GetAttached(1))) bases.push_back(base);
  return bases;
}

bool CClass::InheritsFrom(const CClass* other, bool recursive) const {
  if (other == nullptr) return false;
  std::unordered_set<const CClass*> visited{this};
  std::vector<const CClass*> stack{this};
  // Depth first in array order; each class is expanded once, so a cycle ends the walk.
  while (!stack.empty()) {
    const CClass* cls = stack.back();
    stack.pop_back();
    std::vector<CClass*> bases = cls->GetBaseClasses();
    for (CClass* base : bases)
      if (base == other) return true;
    if (!recursive) return false;
    for (auto it = bases.rbegin(); it != bases.rend(); ++it)
      if (visited.insert(*it).second) stack.push_back(*it);
  }
  return false;
}

std::vector<CClass*> CClass::GetSubclasses() const {
  std::vector<CClass*> subclasses;
  for (Icon* link : GetAttachedIcons()) {
    if (link == nullptr || link->GetAttached(1) != this) continue;
    auto* sub = dynamic_cast<CClass*>(link->GetAttached(0));
    // Only inheritance links: those the subclass keeps among its base links.
    if (sub != nullptr && sub->baseLinks_ != nullptr && sub->baseLinks_->HasMember(link)) subclasses.push_back(sub);
  }
  return subclasses;
}

void CClass::SelectWithSubclasses(bool recursive) {
  std::unordered_set<CClass*> visited;
  std::vector<CClass*> stack{this};
  while (!stack.empty()) {
    CClass* cls = stack.back();
    stack.pop_back();
    if (!visited.insert(cls).second) continue;
    GetSelection().SetSelected(cls, true);
    if (!recursive) break;
    std::vector<CClass*> subs = cls->GetSubclasses();
    for (auto it = subs.rbegin(); it != subs.rend(); ++it) stack.push_back(*it);
  }
}

ObjInputStream& operator>>(ObjInputStream& in, CClass*& cls) {
  cls = in.ReadReferenceAs<CClass>();
  return in;
}

// The data-member and method dialogs as the member writers run them: the member's fields go to
// the dialog, and on confirmation come back with each changed field recorded in the member
// change mask.
#include <algorithm>
#include <set>
#include <string>

#include "codegen/java/ClassUses.h"
#include "codegen/java/JavaWriterServices.h"
#include "codegen/java/MemberPE.h"
#include "model/classmodel/CClass.h"
#include "model/classmodel/ClassModelState.h"
#include "model/classmodel/Data.h"
#include "model/classmodel/JavaRules.h"
#include "model/classmodel/Relationship.h"
#include "model/util/ReportMessage.h"
#include "model/util/TextUtil.h"

namespace {
// The list order fixes the dialog's access indices: 0 public, 1 protected, 2 private, 3 package.
std::vector<std::string> AccessChoices() {
  return {Feature::GetAccessName(kAccessPublic), Feature::GetAccessName(kAccessProtected),
          Feature::GetAccessName(kAccessPrivate), Feature::GetAccessName(kAccessPackage)};
}
// Maps an access value to its choice index as value minus one, so value 3 gives index 2; a value
// outside the public..package range, such as non-member access, selects index 0.
int AccessIndex(uint16_t access) { return access >= kAccessPublic && access <= kAccessPackage ? access - 1 : 0; }
// Inverse of AccessIndex: index i becomes access value i+1; an index outside 0..3 falls back to
// public.
uint16_t AccessFromIndex(int index) {
  return index >= 0 && index < 4 ? static_cast<uint16_t>(index + 1) : static_cast<uint16_t>(kAccessPublic);
}
// Builds the dialog title, for example "Data: Account::balance"; a member with no owner class
// gives "Data: ::balance".
std::string Caption(const char* kind, Feature& member) {
  CClass* cls = member.GetOwnerClass();
  return std::string(kind) + ": " + (cls ? cls->GetNameText() : std::string()) + "::" + member.GetName();
}
// The names of the class's other data members when data is one of them; a new member is checked
// against them when it joins the class.
std::set<std::string> OtherDataNamesOf(const Data& data) {
  // Returns an empty set when the class has no member list or data is not yet in it; members with
  // a null name are skipped.
  const CClass* cls = data.GetOwnerClass();
  const DataArray* list = cls != nullptr ? cls->GetDataMembers() : nullptr;
  if (list == nullptr || std::find(list->begin(), list->end(), &data) == list->end()) return {};
  std::set<std::string> names;
  for (const Data* member : *list)
    if (member != nullptr && member != &data && member->GetName() != nullptr) names.insert(member->GetName());
  return names;
}
// Only a member whose owner class exists and is an interface counts; an ownerless member does not.
bool IsInterfaceMember(Feature& member) { return member.GetOwnerClass() && member.GetOwnerClass()->IsInterface(); }
// A static method without a name: the writer writes it as a static initializer.
bool IsStaticInitializer(Function& method) { return JavaRules::IsStaticInitializer(method); }
// Rewrites the method into the form an interface method must have.
void MakeInterfaceMethod(Function& method) { JavaRules::ApplyInterfaceForm(method); }
}  // namespace

// Returns the first refusal in this order: native losing a written body, the declaration rules,
// removal of the static initializer, a new abstract method, overrides, and type uses; an empty
// string accepts the entry.
std::string CheckMethodDialogData(const MethodDialogData& entered, const MethodDialogData& record) {
  using Kind = JavaRules::MemberDeclaration::Kind;
  // For example, an initializer opened with its stored name and left unchanged counts as unnamed,
  // just as a blank or tab-only name does.
  const bool unnamed = entered.name.find_first_not_of(" \t") == std::string::npos ||
                       (record.staticInitializer && entered.name == record.name);
  JavaRules::MemberDeclaration member;
  // A constructor stays a constructor; an initializer stays one only while unnamed and still
  // static, so unchecking static turns it into an ordinary method.
  member.kind = record.constructor                                        ? Kind::Constructor
                : unnamed && record.staticInitializer && entered.isStatic ? Kind::Initializer
                                                                          : Kind::Method;
  // The dialog's index is converted here so the rules see a real access value.
  member.access = AccessFromIndex(entered.access);
  member.isStatic = entered.isStatic;
  // A constructor's modifiers are not written.
  if (!record.constructor) {
    member.modifierKind = entered.modifierKind;
    member.isSynchronized = entered.isSynchronized;
    member.isNative = entered.isNative;
  }
  member.type = entered.returnType;
  member.parameters = entered.parameters;
  // A constructor's type text is always checked; otherwise an unchanged return type is not
  // rechecked.
  member.checkType = record.constructor || entered.returnType != record.returnType;
  member.checkParameters = entered.parameters != record.parameters;
  member.exceptions = entered.exceptions;
  member.checkExceptions = entered.exceptions != record.exceptions;
  // A native method has no body: one its developer wrote is not thrown away unasked.
  if (entered.isNative && !record.isNative && record.bodyHoldsCode && entered.modifierKind != kModifierAbstract)
    return kNativeLosesBody;
  if (std::string refusal = JavaRules::CheckMember(record.owner, member); !refusal.empty()) return refusal;
  // A static initializer made an ordinary method leaves the class as if it were cut: the blank
  // static finals it assigns may need it. Which of the initializers goes does not matter.
  if (record.staticInitializer && member.kind != Kind::Initializer && record.owner != nullptr)
    if (const FunctionArray* methods = record.owner->GetMethods())
      for (const Function* m : *methods)
        if (m != nullptr && JavaRules::IsStaticInitializer(*m)) {
          // Only the first initializer found is checked, and the loop stops after it whether or
          // not it was refused.
          if (std::string refusal = JavaRules::CheckRemovingMethod(*record.owner, *m); !refusal.empty())
            return refusal;
          break;
        }
  // A method that becomes abstract, or an abstract one given another signature, must leave the
  // concrete classes below its class with a method that implements it.
  if (record.owner != nullptr && member.kind == Kind::Method) {
    // In an interface, abstractness comes from the interface form of the static flag, access and
    // return type; in a class it needs the abstract modifier and no static flag.
    auto writtenAbstract = [&](const MethodDialogData& d) {
      return record.owner->IsInterface()
                 ? JavaRules::InterfaceFormOf(d.isStatic, AccessFromIndex(d.access), d.returnType).modifierKind ==
                       kModifierAbstract
                 : d.modifierKind == kModifierAbstract && !d.isStatic;
    };
    // The abstract check is skipped only for an existing method that was already abstract and
    // keeps its name and parameters; a rename, for example, is rechecked.
    const bool fresh = IsNewMethodPending() || record.name.empty() || !writtenAbstract(record) ||
                       entered.name != record.name || entered.parameters != record.parameters;
    if (writtenAbstract(entered) && fresh)
      if (std::string refusal = JavaRules::CheckNewAbstractMethod(*record.owner, entered.name, entered.parameters);
          !refusal.empty())
        return refusal;
  }
  // Constructors and initializers have no overrides to check, and without an owner there is no
  // hierarchy.
  if (member.kind == Kind::Method && record.owner != nullptr) {
    JavaRules::MethodShape shape;
    shape.name = entered.name;
    // The name is checked as it will be stored, with spaces turned into underscores, matching what
    // RunDialog writes.
    ReplaceSpacesWithUnderscores(shape.name);
    shape.parameters = entered.parameters;
    shape.type = entered.returnType;
    shape.isStatic = entered.isStatic;
    shape.access = member.access;
    shape.isFinal = member.modifierKind == kModifierFinal;
    // An interface method's access is checked as its interface form gives it, not as entered.
    if (record.owner->IsInterface())
      shape.access = JavaRules::InterfaceFormOf(shape.isStatic, shape.access, shape.type).access;
    // The method and those of the same signature above and below its class must agree.
    if (std::string refusal = JavaRules::CheckOverrides(*record.owner, shape, ClassesInMemory()); !refusal.empty())
      return refusal;
  }
  // The model classes the method names must be ones its class's package sees.
  return CheckTypeUses(record.owner, member.checkType ? entered.returnType : std::string(),
                       member.checkParameters ? entered.parameters : std::string());
}

// Fills the dialog from the data member, re-checks the confirmed entry against the Java rules,
// then writes back only the fields that differ, setting one change flag for each.
DialogResult DataPE::RunDialog(wxWindow* parent, Data& data, int) {
  ClearMemberChangeMask();
  // A member with non-member access is shown and kept as a public static member.
  if (data.GetAccess() == kAccessNonMember) {
    data.SetAccess(kAccessPublic);
    data.SetStatic(true);
  }
  DataDialogData d;
  d.caption = Caption("Data", data);
  d.accessChoices = AccessChoices();
  d.access = AccessIndex(data.GetAccess());
  d.name = data.GetName();
  d.type = data.GetType();
  d.initialValue = data.GetInitialValue();
  d.description = data.GetDescription();
  d.isStatic = data.IsStatic();
  d.persistent = data.GetPersistentFlag();
  d.shownInIcon = data.IsShownInIcon();
  d.isFinal = data.IsConst();
  d.interfaceMember = IsInterfaceMember(data);
  if (CClass* cls = data.GetOwnerClass()) {
    d.className = cls->GetNameText();
    d.roleNames = RoleNamesOf(*cls);
  }
  // Computed before the dialog runs, so the dialog can refuse a name already used by another
  // member.
  d.otherDataNames = OtherDataNamesOf(data);
  d.owner = data.GetOwnerClass();
  // A cancelled dialog returns before anything is checked or written.
  if (!Confirmed(GetJavaWriterUi().RunDataDialog(parent, data, d))) return DialogResult::Cancel;
  // The dialog refuses a type Java refuses; nothing else that fills it may pass one on.
  JavaRules::MemberDeclaration field;
  field.kind = JavaRules::MemberDeclaration::Kind::Field;
  field.type = d.type;
  // The type uses are checked only when the type has changed.
  field.checkType = d.type != data.GetType();
  field.isStatic = d.isStatic;
  field.modifierKind = d.isFinal ? kModifierFinal : kModifierNormal;
  // A value made only of blanks and tabs counts as having no initial value.
  field.hasInitialValue = d.initialValue.find_first_not_of(" \t") != std::string::npos;
  std::string refusal = JavaRules::CheckMember(data.GetOwnerClass(), field);
  // The setter check runs only when the field becomes final and has an owner class.
  if (refusal.empty() && d.isFinal && !data.IsConst() && data.GetOwnerClass() != nullptr)
    refusal = JavaRules::CheckFinalFieldSetter(*data.GetOwnerClass(), d.name);
  if (refusal.empty() && field.checkType) refusal = CheckTypeUses(data.GetOwnerClass(), d.type);
  // On any refusal nothing is written to the member, and the error is reported.
  if (!refusal.empty()) {
    ReportMessage(kLevelError, refusal.c_str());
    return DialogResult::Cancel;
  }

  // Comparison follows the replacement, so for example stored "max_size" and entered "max size"
  // count as unchanged.
  ReplaceSpacesWithUnderscores(d.name);
  // Each differing field sets its flag and its setter in one statement through the comma operator.
  int changed = 0;
  if (d.name != data.GetName()) changed |= kChangedName, data.SetName(d.name.c_str());
  if (d.type != data.GetType()) changed |= kChangedType, data.SetType(d.type.c_str());
  if (d.initialValue != data.GetInitialValue())
    changed |= kChangedInitialValue, data.SetInitialValue(d.initialValue.c_str());
  if (d.description != data.GetDescription())
    changed |= kChangedDescription, data.SetDescription(d.description.c_str());
  uint16_t access = AccessFromIndex(d.access);
  if (access != data.GetAccess()) changed |= kChangedAccess, data.SetAccess(access);
  if (d.isStatic != data.IsStatic()) changed |= kChangedStatic, data.SetStatic(d.isStatic);
  if (d.isFinal != data.IsConst()) changed |= kChangedFinal, data.SetConst(d.isFinal);
  if (d.persistent != data.GetPersistentFlag()) changed |= kChangedPersistent, data.SetPersistent(d.persistent);
  if (d.shownInIcon != data.IsShownInIcon()) changed |= kChangedShownInIcon, data.SetShownInIcon(d.shownInIcon);
  // The flags are added to the mask cleared at the start of this call.
  AddMemberChangeFlags(changed);
  // Interface fields are forced public, static and final after the mask is recorded, so these
  // forced settings add no flags.
  if (IsInterfaceMember(data)) {
    data.SetAccess(kAccessPublic);
    data.SetStatic(true);
    data.SetConst(true);
  }
  return DialogResult::Ok;
}

// Runs the method dialog until the entry is accepted or cancelled, re-checks each confirmed entry
// against the values as opened, then writes back the changed fields.
DialogResult MethodPE::RunDialog(wxWindow* parent, Function& method, int) {
  ClearMemberChangeMask();
  // The interface form is applied first so the dialog shows the values the method will actually
  // have.
  if (IsInterfaceMember(method)) MakeInterfaceMethod(method);
  bool constructor = method.GetKind() == kKindConstructor;
  MethodDialogData d;
  d.caption = Caption("Method", method);
  d.isStatic = constructor ? false : method.IsStatic();
  d.shownInIcon = method.IsShownInIcon();
  // Bit 1 of the Java modifiers is synchronized and bit 2 is native, as the member writer writes
  // them.
  d.isSynchronized = (method.GetJavaModifiers() & 1) != 0;
  d.isNative = (method.GetJavaModifiers() & 2) != 0;
  d.accessChoices = AccessChoices();
  d.access = AccessIndex(method.GetAccess());
  if (constructor) {
    // A constructor offers a single placeholder choice, with modifier kind 0.
    d.modifierChoices = {"not applicable for constructors"};
    d.modifierKind = 0;
  } else {
    // The three modifier kinds 0 to 2 are offered by name.
    for (int k = 0; k < 3; ++k) d.modifierChoices.push_back(Feature::GetModifierKindName(k));
    d.modifierKind = method.GetModifierKind();
  }
  d.staticInitializer = !constructor && IsStaticInitializer(method);
  d.constructor = constructor;
  d.name = method.GetName();
  d.returnType = method.GetType();
  d.description = method.GetDescription();
  d.parameters = method.GetParameters();
  d.exceptions = method.GetText();
  d.owner = method.GetOwnerClass();
  // An interface's methods are never native.
  d.bodyHoldsCode = !constructor && !IsInterfaceMember(method) && !d.isNative && !method.IsAbstract() &&
                    !IsNewMethodPending() && !MethodPEj::Create(&method)->HoldsWrittenBodyOnly();
  // Each pass is checked against this snapshot of the method as opened, not against the previous
  // pass's entry.
  const MethodDialogData opened = d;

  // The loop repeats only when the user declines making the method abstract; every other path
  // breaks or returns.
  for (;;) {
    if (!Confirmed(GetJavaWriterUi().RunMethodDialog(parent, method, d))) return DialogResult::Cancel;
    // The dialog refuses what Java refuses; nothing else that fills it may pass such a method on.
    if (const std::string refusal = CheckMethodDialogData(d, opened); !refusal.empty()) {
      ReportMessage(kLevelError, refusal.c_str());
      return DialogResult::Cancel;
    }
    if (constructor) break;
    // The interface form overrides the entered access and modifier before the abstract question,
    // so a method that the form makes abstract is asked about as well.
    if (IsInterfaceMember(method)) {
      const JavaRules::InterfaceMethodForm form =
          JavaRules::InterfaceFormOf(d.isStatic, AccessFromIndex(d.access), d.returnType);
      d.access = AccessIndex(form.access);
      d.modifierKind = form.modifierKind;
    }
    // Asked only when an existing method becomes abstract; a method still pending creation has no
    // body in the file to lose.
    if (d.modifierKind == kModifierAbstract && method.GetModifierKind() != kModifierAbstract && !IsNewMethodPending()) {
      MbAnswer answer = ShowMessageBox(
          "You have chosen to make this method abstract.\nThe method's body will be removed from the source code "
          "losing any code that the method body contains.\n\nAre you sure that this method has no valuable source "
          "code?",
          "Making method abstract", MbIcon::Question, MbButtons::YesNo);
      // Declining reopens the dialog with the values just entered.
      if (answer != MbAnswer::Yes) continue;  // the dialog opens again with the entered values
      // The prototype is rewritten while the method still has its old modifier kind, which is set
      // only below; the flag lets the later signature update know the body has already left the
      // file.
      AddMemberChangeFlags(kChangedAbstract);
      std::unique_ptr<MethodPEj> writer(MethodPEj::Create(&method));
      writer->UpdatePrototype();
    }
    break;
  }
  int changed = 0;
  if (!constructor) {
    method.SetModifierKind(d.modifierKind);
    if (d.isStatic != method.IsStatic()) changed |= kChangedStatic, method.SetStatic(d.isStatic);
  } else {
    // A constructor is never stored as static.
    method.SetStatic(false);
  }
  // An initializer left without a name of its own and static stays an initializer.
  const bool initializer = d.staticInitializer && d.isStatic &&
                           (d.name.find_first_not_of(" \t") == std::string::npos || d.name == method.GetName());
  ReplaceSpacesWithUnderscores(d.name);
  // An initializer keeps its stored name, so a blank entry does not overwrite it.
  if (!initializer && d.name != method.GetName()) changed |= kChangedName, method.SetName(d.name.c_str());
  if (d.returnType != method.GetType()) changed |= kChangedType, method.SetType(d.returnType.c_str());
  if (d.description != method.GetDescription())
    changed |= kChangedDescription, method.SetDescription(d.description.c_str());
  if (d.parameters != method.GetParameters()) changed |= kChangedParameters, method.SetParameters(d.parameters.c_str());
  if (d.exceptions != method.GetText()) changed |= kChangedExceptions, method.SetText(d.exceptions.c_str());
  uint16_t access = AccessFromIndex(d.access);
  if (access != method.GetAccess()) changed |= kChangedAccess, method.SetAccess(access);
  if (d.shownInIcon != method.IsShownInIcon()) changed |= kChangedShownInIcon, method.SetShownInIcon(d.shownInIcon);
  if (!constructor) {
    // Only bits 1 and 2 are replaced and all other bits are kept; for example, 5 with native
    // checked and synchronized unchecked becomes 4 | 2 = 6.
    uint16_t modifiers =
        static_cast<uint16_t>((method.GetJavaModifiers() & ~3u) | (d.isSynchronized ? 1 : 0) | (d.isNative ? 2 : 0));
    if (modifiers != method.GetJavaModifiers()) changed |= kChangedStatic, method.SetJavaModifiers(modifiers);
  }
  AddMemberChangeFlags(changed);
  // Applying the interface form again after the writes makes an interface method keep that form
  // whatever was entered.
  if (IsInterfaceMember(method)) MakeInterfaceMethod(method);
  return DialogResult::Ok;
}

// The members dialog's commands on a class.
#include "app/dialogs/model/MembersDialogModel.h"

#include <memory>
#include <vector>

#include "app/dialogs/model/MemberPropertiesModel.h"
#include "codegen/java/ClassPE.h"
#include "codegen/java/ClassUses.h"
#include "codegen/java/JavaText.h"
#include "codegen/java/JavaWriterServices.h"
#include "codegen/java/MemberClipboard.h"
#include "codegen/java/MemberPE.h"
#include "model/classmodel/CClass.h"
#include "model/classmodel/ClassModelHooks.h"
#include "model/classmodel/ClassModelState.h"
#include "model/classmodel/Data.h"
#include "model/classmodel/Function.h"
#include "model/classmodel/JavaRules.h"
#include "model/classmodel/Relationship.h"
#include "model/project/Diagram.h"
#include "model/project/OODBGenerator.h"
#include "model/project/SharedClassIcons.h"
#include "model/projectseams/ProjectState.h"
#include "model/util/ReportMessage.h"
#include "platform/MessageBox.h"

namespace {

constexpr const char* kNoDuplicateData = "No duplicate data members";
constexpr const char* kNoDuplicateFunctions = "Duplicate function signatures not allowed";
constexpr const char* kInterfaceHasNoData = "An interface class can not have any data members";
// Resource string numbers passed to ReportResourceMessage, not message texts.
constexpr int kStringStreamingMethod = 40;
constexpr int kStringNoMemberSelected = 41;

// Order counts only when there is a current class diagram whose generator says so. The data list
// is built with this flag, and the method list is always built without it.
bool IsOrderSignificant() {
  ClassDiagram* diagram = GetCurrentClassDiagram();
  OODBGenerator* generator = diagram != nullptr ? diagram->GetGenerator() : nullptr;
  return generator != nullptr && generator->IsMemberOrderSignificant();
}

// Raises the new-method flag for the length of a scope.
class NewMethodScope {
public:
  // Set on construction and cleared on destruction, so the flag drops on every return path,
  // including an early return after a cancelled edit.
  NewMethodScope() { SetNewMethodPending(true); }
  ~NewMethodScope() { SetNewMethodPending(false); }
  NewMethodScope(const NewMethodScope&) = delete;
  NewMethodScope& operator=(const NewMethodScope&) = delete;
};

template <class T>
T* At(OrderedMemberList<T>& list, int row) {
  // A negative row, the value Select stores for no selection, gives null without touching the
  // list.
  return row < 0 ? nullptr : list.GetMembers().At(static_cast<std::size_t>(row));
}

}  // namespace

// For name "count" the getter body is "{\n    return count;\n}". The setter body assigns the
// parameter of the same name through this, as "this.count = count;".
std::string GetterBody(const std::string& name) { return "{\n    return " + name + ";\n}"; }
std::string SetterBody(const std::string& name) { return "{\n    this." + name + " = " + name + ";\n}"; }

MembersDialogModel::MembersDialogModel(CClass& cls, wxWindow* parent)
    : cls_(cls),
      parent_(parent),
      data_(*cls.GetDataMembers(), IsOrderSignificant()),
      methods_(*cls.GetMethods(), false) {
  // The selections remembered on the class go through Select, so a row that no longer exists, say
  // 5 in a list of 3, becomes -1.
  Select(MemberListSide::DataMembers, cls.GetDataListSelection());
  Select(MemberListSide::Methods, cls.GetMethodListSelection());
}

std::string MembersDialogModel::GetCaption() const { return "Members of class: " + cls_.GetNameText(); }

void MembersDialogModel::Select(MemberListSide side, int row) {
  const std::size_t n = side == MemberListSide::DataMembers ? data_.GetMembers().size() : methods_.GetMembers().size();
  // Any out-of-range row, negative or past the end, is stored as -1, meaning nothing selected on
  // that side.
  if (row < 0 || static_cast<std::size_t>(row) >= n) row = -1;
  (side == MemberListSide::DataMembers ? dataRow_ : methodRow_) = row;
}

void MembersDialogModel::AfterDataChange() {
  // The shared tail of every data-member change: resync the class, redo its layout, and mark the
  // dialog's result as Ok.
  cls_.SyncPhaseWithMembers(false);
  GetClassModelUi().RecalcLayout(cls_);
  changed_ = true;
}

void MembersDialogModel::AfterMethodChange() {
  // Beyond what a data change does, a method change can change whether the class is abstract. It
  // also marks the class icon stale and sets methodsChanged_, so Close regenerates the class file.
  cls_.SyncPhaseWithMembers(false);
  cls_.UpdateAbstractState(parent_);
  // A method's text leaves the file before the method leaves the class: the class's icons on the
  // other diagrams take the class as it is now.
  SpreadClassContents(cls_);
  GetClassModelUi().RecalcLayout(cls_);
  iconStale_ = true;
  changed_ = methodsChanged_ = true;
}

bool MembersDialogModel::AddData(Data* member, const char* refusal) {
  // The list places the member relative to the selected row and returns its row, or a negative
  // value when it refuses the member. On refusal the member is neither owned by the list nor
  // changed, and the caller still holds it.
  const int row = data_.AddMember(member, dataRow_);
  if (row < 0) {
    ReportMessage(kLevelError, refusal);
    return false;
  }
  // The new member becomes the selection and is given this class as owner before its writer is
  // told it was added.
  dataRow_ = row;
  member->SetOwnerClass(&cls_);
  cls_.SyncPhaseWithMembers(false);
  DataPE::GetInstance(member)->Added();
  AfterDataChange();
  return true;
}

bool MembersDialogModel::AddMethodMember(Function* method, const char* refusal) {
  const int row = methods_.AddMember(method, methodRow_);
  if (row < 0) {
    // A null refusal leaves the report to the caller, as OfferGetterAndSetter does with its own
    // message box.
    if (refusal != nullptr) ReportMessage(kLevelError, refusal);
    return false;
  }
  methodRow_ = row;
  method->SetOwnerClass(&cls_);
  cls_.SyncPhaseWithMembers(false);
  MethodPE::GetInstance(method)->Added();
  AfterMethodChange();
  return true;
}

std::string MembersDialogModel::CheckOverridesOf(const Function& method) const {
  JavaRules::MethodShape shape;
  // A method whose shape can't be taken is not checked against overrides at all.
  if (!JavaRules::ShapeOf(method, shape)) return std::string();
  return JavaRules::CheckOverrides(cls_, shape, ClassesInMemory());
}

void MembersDialogModel::NewDataMember() {
  // Interfaces take no data members; this is refused before any dialog opens.
  if (cls_.IsInterface()) {
    ShowMessageBox(kInterfaceHasNoData, "Add new data member failed", MbIcon::Exclamation);
    return;
  }
  auto member = std::make_unique<Data>(&cls_);
  // A cancelled dialog returns with the unique_ptr still owning, and so freeing, the new member.
  if (!Confirmed(member->EditProperties(parent_, 0))) return;
  Data* added = member.get();
  // On a refused add the return leaves member owning it, so it is freed. The raw pointer in added
  // is used only after a successful add.
  if (!AddData(added, kNoDuplicateData)) return;
  member.release();  // the class's list owns it now
  OfferGetterAndSetter(*added);
}

void MembersDialogModel::OfferGetterAndSetter(Data& member) {
  // Any answer but Yes leaves the member without accessors.
  if (ShowMessageBox("Do you want a getter and setter to be automatically created for this attribute?",
                     "Automatic getter/setter creation", MbIcon::Question, MbButtons::YesNo) != MbAnswer::Yes)
    return;
  const std::string name = member.GetName();
  const std::string capitalized = member.GetCapitalizedName();
  const std::string type = member.GetType();
  const std::string getterDescription = "Returns " + name;
  const std::string setterDescription = "Sets " + name;
  // For type int and name count the setter takes "int count". Both accessors are public methods
  // named get or set followed by the capitalized name.
  const std::string setterParameters = type + " " + name;
  struct Accessor {
    std::unique_ptr<Function> method;
    std::string body;
  } accessors[] = {
      {std::make_unique<Function>(&cls_, type.c_str(), ("get" + capitalized).c_str(), "", getterDescription.c_str(),
                                  kKindMethod, false, false, false, true, false, false, kAccessPublic, nullptr),
       GetterBody(name)},
      {std::make_unique<Function>(&cls_, "void", ("set" + capitalized).c_str(), setterParameters.c_str(),
                                  setterDescription.c_str(), kKindMethod, false, false, false, true, false, false,
                                  kAccessPublic, nullptr),
       SetterBody(name)},
  };
  // The getter is tried before the setter, and each that fails is reported and skipped on its own,
  // so a refused setter still leaves the getter in place.
  for (Accessor& accessor : accessors) {
    Function* method = accessor.method.get();
    // Java lets no method assign a final field: it gets its getter only.
    if (member.IsConst() && &accessor == &accessors[1]) continue;
    // An accessor that would clash with a method of the same signature above or below the class
    // is left out; the data member stays.
    if (const std::string refusal = CheckOverridesOf(*method); !refusal.empty()) {
      ShowMessageBox(refusal, method->GetName(), MbIcon::Exclamation);
      continue;
    }
    bool added = false;
    {
      // The new-method flag is raised only around the add and is down again before any message box
      // or body editor opens.
      NewMethodScope pending;
      added = AddMethodMember(method, nullptr);
    }
    // With no refusal text passed, a duplicate is reported here; the accessor's unique_ptr still
    // owns the method and frees it.
    if (!added) {
      ShowMessageBox("Duplicate method signatures are not allowed.", method->GetName(), MbIcon::Exclamation);
      continue;
    }
    accessor.method.release();  // the class's list owns it now
    // The prepared body reaches the body editor only for a class whose code is managed; otherwise
    // the accessor is added without it.
    if (cls_.IsCodeManaged()) MethodPE::Create(method)->EditBody(parent_, accessor.body.c_str());
  }
}

void MembersDialogModel::NewMethod(const FunctionTypeChooser& chooser) {
  bool constructor = false;
  // An interface never asks the chooser and always gets an ordinary method. For a class, an empty
  // chooser or one that returns no choice cancels.
  if (!cls_.IsInterface()) {
    std::optional<bool> choice = chooser ? chooser() : std::optional<bool>();
    if (!choice) return;
    constructor = *choice;
  }
  std::unique_ptr<Function> method;
  if (constructor)
    method = std::make_unique<FConstructor>(&cls_);
  else
    method = std::make_unique<Function>(&cls_, "void", "Untitled", "", "Describe here", kKindMethod, false, false,
                                        false, true, false, false, kAccessPublic, nullptr);
  // The flag stays up through both the properties dialog and the add, and drops when this method
  // returns.
  NewMethodScope pending;
  if (!Confirmed(method->EditProperties(parent_, 0))) return;
  // Ownership passes to the class only on a successful add; otherwise method frees the new
  // function at return.
  if (AddMethodMember(method.get(), kNoDuplicateFunctions)) method.release();
}

bool MembersDialogModel::IsStreamingMethod(const Function* method) const {
  const int kind = method->GetKind();
  // Three kinds count as streaming: the two stream kinds and kind 5. Cut, Copy and the properties
  // path refuse such methods.
  return kind == 5 || kind == kKindStreamRead || kind == kKindStreamWrite;
}

void MembersDialogModel::Cut(MemberListSide side) {
  if (side == MemberListSide::DataMembers) {
    Data* member = At(data_, dataRow_);
    if (member == nullptr) return;
    // A member leaves the class only once it is safe on the clipboard.
    if (!WriteMemberClipboard(MemberClipboardKind::DataMembers, {member})) return;
    // The member is detached, the class resynced and its writer told before delete, so the list no
    // longer holds it once it is freed.
    data_.GetMembers().Detach(member);
    cls_.SyncPhaseWithMembers(false);
    DataPE::GetInstance(member)->Removed();
    delete member;
    // The selection stays on the same row while one is there, else moves up. Cutting row 2 of 3
    // selects row 1, and cutting the only member selects -1.
    Select(side, dataRow_ < static_cast<int>(data_.GetMembers().size()) ? dataRow_ : dataRow_ - 1);
    AfterDataChange();
    return;
  }
  // No selection returns quietly; a selected row that still yields null gets a message instead.
  if (methodRow_ < 0) return;
  Function* method = At(methods_, methodRow_);
  if (method == nullptr) {
    ShowMessageBox("Function is not a function!", "Contact Kavrel Software", MbIcon::Exclamation);
    return;
  }
  if (IsStreamingMethod(method)) {
    ReportResourceMessage(kLevelError, kStringStreamingMethod);
    return;
  }
  // A final data member without a value is assigned in the last constructor or initializer.
  if (const std::string refusal = JavaRules::CheckRemovingMethod(cls_, *method); !refusal.empty()) {
    ReportMessage(kLevelError, refusal.c_str());
    return;
  }
  // As with a data member, a failed clipboard write leaves the method in the class.
  if (!WriteMemberClipboard(MemberClipboardKind::Methods, {method})) return;
  // The writer finds the method's text by its prototype, so it goes before the member does.
  MethodPE::GetInstance(method)->Removed();
  methods_.GetMembers().Detach(method);
  delete method;
  // The same row rule as for data members: stay on the row if it still exists, else move up one.
  Select(side, methodRow_ < static_cast<int>(methods_.GetMembers().size()) ? methodRow_ : methodRow_ - 1);
  AfterMethodChange();
}

void MembersDialogModel::Copy(MemberListSide side) {
  if (side == MemberListSide::DataMembers) {
    // Copying a data member needs only a selection; a method is also refused when it is a
    // streaming one.
    if (Data* member = At(data_, dataRow_)) WriteMemberClipboard(MemberClipboardKind::DataMembers, {member});
    return;
  }
  Function* method = At(methods_, methodRow_);
  if (method == nullptr) return;
  if (IsStreamingMethod(method)) {
    ReportResourceMessage(kLevelError, kStringStreamingMethod);
    return;
  }
  WriteMemberClipboard(MemberClipboardKind::Methods, {method});
}

void MembersDialogModel::CopyAll(MemberListSide side) {
  // Every member of the side goes out in list order, as Feature pointers, with no selection
  // needed.
  std::vector<Feature*> members;
  if (side == MemberListSide::DataMembers)
    members.assign(data_.GetMembers().begin(), data_.GetMembers().end());
  else
    members.assign(methods_.GetMembers().begin(), methods_.GetMembers().end());
  WriteMemberClipboard(
      side == MemberListSide::DataMembers ? MemberClipboardKind::DataMembers : MemberClipboardKind::Methods, members);
}

void MembersDialogModel::PasteDataMembers() {
  if (cls_.IsInterface()) {
    ShowMessageBox(kInterfaceHasNoData, "Paste data member failed", MbIcon::Exclamation);
    return;
  }
  // read owns the members taken from the clipboard; any not released below are freed when it goes
  // out of scope.
  MemberList read;
  if (!ReadMemberClipboard(MemberClipboardKind::DataMembers, read)) return;
  // Accessors are offered only when the clipboard held exactly one member.
  const bool single = read.size() == 1;
  for (auto& owned : read) {
    auto* member = static_cast<Data*>(owned.get());
    // The owner is set before the checks, so they read the member as part of this class.
    member->SetOwnerClass(&cls_);
    // The clipboard is a file anyone may write: its member must make a field Java takes, as one
    // given in the data-member dialog does.
    if (const std::string refusal = CheckPastedData(*member); !refusal.empty()) {
      ReportMessage(kLevelError, refusal.c_str());
      continue;
    }
    if (!AddData(member, kNoDuplicateData)) continue;  // a refused member is freed with the list
    owned.release();
    if (single) OfferGetterAndSetter(*member);
  }
}

std::string MembersDialogModel::CheckPastedData(const Data& member) const {
  // A null name is checked as an empty string.
  const std::string name = member.GetName() != nullptr ? member.GetName() : "";
  // Taken as it is: the dialog's blanks-to-underscores applies to typing, not to a stored name.
  if (!IsJavaIdentifier(name)) return MemberPropertiesModel::kNameNotJava;
  // The record carries only the class's name and role names. The checks run in order and the first
  // refusal is returned: name, type, the class's member rules, the final-field setter rule for a
  // const member, then the type's uses.
  DataDialogData record;
  record.className = cls_.GetNameText();
  record.roleNames = RoleNamesOf(cls_);
  std::string refusal = MemberPropertiesModel::CheckDataName(name, record);
  if (refusal.empty()) refusal = MemberPropertiesModel::CheckDataType(member.GetType());
  if (refusal.empty()) refusal = JavaRules::CheckMember(&cls_, JavaRules::DeclarationOf(member));
  if (refusal.empty() && member.IsConst()) refusal = JavaRules::CheckFinalFieldSetter(cls_, name);
  if (refusal.empty()) refusal = CheckTypeUses(&cls_, member.GetType());
  return refusal;
}

void MembersDialogModel::PasteMethods() {
  MemberList read;
  if (!ReadMemberClipboard(MemberClipboardKind::Methods, read)) return;
  for (auto& owned : read) {
    auto* method = static_cast<Function*>(owned.get());
    method->SetOwnerClass(&cls_);
    // A method pasted into an interface is put in interface form before any check sees it.
    if (cls_.IsInterface()) JavaRules::ApplyInterfaceForm(*method);
    // The clipboard is a file anyone may write, and its method may come from an interface or a
    // class of another kind: it must make a method Java takes here.
    std::string refusal = JavaRules::CheckMember(&cls_, JavaRules::DeclarationOf(*method));
    if (refusal.empty()) refusal = CheckOverridesOf(*method);
    if (refusal.empty()) refusal = CheckTypeUses(&cls_, method->GetType(), method->GetParameters());
    // Only an abstract method takes the new-abstract check, and in an interface a static method is
    // left out of it even when marked abstract. A null name or null parameters pass as empty
    // strings.
    if (refusal.empty() && (cls_.IsInterface() ? method->GetModifierKind() == kModifierAbstract && !method->IsStatic()
                                               : method->GetModifierKind() == kModifierAbstract))
      refusal = JavaRules::CheckNewAbstractMethod(cls_, method->GetName() != nullptr ? method->GetName() : "",
                                                  method->GetParameters() != nullptr ? method->GetParameters() : "");
    if (!refusal.empty()) {
      ReportMessage(kLevelError, refusal.c_str());
      continue;
    }
    // The writer puts the carried body into the file and drops it.
    if (!AddMethodMember(method, kNoDuplicateFunctions)) continue;
    owned.release();
    // The body is cleared only after a successful add; a refused method keeps its body and is
    // freed with read.
    method->SetBodyText(nullptr);
  }
}

void MembersDialogModel::DataMemberProperties() {
  Data* member = At(data_, dataRow_);
  if (member == nullptr) {
    ReportResourceMessage(kLevelError, kStringNoMemberSelected);
    return;
  }
  ClearMemberChangeMask();
  // A cancelled dialog returns before any resync or writer notice, leaving changed_ as it was.
  if (!Confirmed(member->EditProperties(parent_, 0))) return;
  cls_.SyncPhaseWithMembers(false);
  DataPE::GetInstance(member)->Modified();
  AfterDataChange();
}

void MembersDialogModel::MethodActivated(bool openSource) {
  Function* method = At(methods_, methodRow_);
  if (method == nullptr) {
    ReportResourceMessage(kLevelError, kStringNoMemberSelected);
    return;
  }
  // Opening the source skips the streaming check and goes straight to the body editor.
  if (openSource) {
    MethodPE::Create(method)->EditBody(parent_, nullptr);
    return;
  }
  if (IsStreamingMethod(method)) {
    ReportResourceMessage(kLevelError, kStringStreamingMethod);
    return;
  }
  // The old signature, name and parameters are taken before the edit. The name and parameters are
  // for undoing a duplicate, and the signature goes to UpdateSignature with the edited method.
  MethodSignature old(*method);
  const std::string oldName = method->GetName(), oldParameters = method->GetParameters();
  ClearMemberChangeMask();
  if (!Confirmed(method->EditProperties(parent_, 0))) return;
  // The class would hold two methods of one signature, which Java refuses: the method keeps its
  // own name and parameters, and takes the rest of what was changed.
  for (Function* held : methods_.GetMembers()) {
    // Only the first duplicate found counts; the revert is the same whichever one it is.
    if (held == nullptr || !held->IsDuplicateOf(method)) continue;
    method->SetName(oldName.c_str());
    method->SetParameters(oldParameters.c_str());
    ReportMessage(kLevelError, kNoDuplicateFunctions);
    break;
  }
  // The resync and signature update run whether or not the name and parameters were put back.
  cls_.SyncPhaseWithMembers(false);
  MethodPE::GetInstance(method)->UpdateSignature(old);
  AfterMethodChange();
}

bool MembersDialogModel::Reorder(MemberListSide side, int from, int to) {
  // The selection follows a moved row to its new place; a refused move leaves the selection
  // unchanged.
  const bool moved = side == MemberListSide::DataMembers ? data_.Reorder(from, to) : methods_.Reorder(from, to);
  if (moved) Select(side, to);
  return moved;
}

DialogResult MembersDialogModel::Close() {
  // The methods' texts are written into the file as they change; the imports their types need
  // come with the rest of the file.
  if (data_.IsChanged() || methods_.IsChanged() || methodsChanged_) {
    std::unique_ptr<ClassPE> writer(ClassPE::Create(&cls_));
    writer->RegenerateFile();
    changed_ = iconStale_ = true;
  }
  // The rows are remembered on the class, and the constructor's Select checks them again the next
  // time the dialog opens.
  cls_.SetDataListSelection(dataRow_);
  cls_.SetMethodListSelection(methodRow_);
  // Ok reports that something in the class changed, not which button closed the dialog.
  return changed_ ? DialogResult::Ok : DialogResult::Cancel;
}

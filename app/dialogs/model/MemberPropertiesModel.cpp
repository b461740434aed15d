// The close checks of the member property dialogs.
#include "app/dialogs/model/MemberPropertiesModel.h"

#include "codegen/java/JavaText.h"
#include "codegen/java/JavaWriterServices.h"
#include "model/classmodel/JavaRules.h"
#include "model/util/TextUtil.h"

namespace MemberPropertiesModel {
namespace {
// Only spaces and tabs count, so "" and " \t" are both blank while " a" is not.
bool IsBlank(const std::string& name) { return name.find_first_not_of(" \t") == std::string::npos; }

std::string Trimmed(const std::string& text) {
  // Cuts spaces and tabs at both ends, so "  void\t" becomes "void". An all-blank text makes begin
  // npos and yields an empty string.
  const std::size_t begin = text.find_first_not_of(" \t"), end = text.find_last_not_of(" \t");
  return begin == std::string::npos ? std::string() : text.substr(begin, end - begin + 1);
}

std::string Stored(const std::string& entered) {
  // The form a typed name takes when stored, with its spaces made underscores: "my value" is
  // checked as "my_value".
  std::string name = entered;
  ReplaceSpacesWithUnderscores(name);
  return name;
}
}  // namespace

std::string CheckDataName(const std::string& entered, const DataDialogData& record) {
  // Blank is refused first, so even a member whose current name is blank must get one. An
  // unchanged name then stands without the Java, duplicate or role checks. A changed one is
  // checked in its stored form against other data members before role names.
  if (IsBlank(entered)) return kDataNameMissing;
  if (entered == record.name) return std::string();
  const std::string name = Stored(entered);
  if (!IsJavaIdentifier(name)) return kNameNotJava;
  if (record.otherDataNames.count(name) != 0) return kDataNameTaken;
  if (record.roleNames.count(name) == 0) return std::string();
  std::string message = kDataNameIsRole;
  // The class name takes the place of the message's %s.
  message.replace(message.find("%s"), 2, record.className);
  return message;
}

namespace {
// Unnamed means blank or, for a record that is a static initializer, the name it was shown with.
// It stays an initializer only when the record was one and isStatic is still set, so clearing
// static on an initializer makes it need a name.
bool StaysInitializer(const std::string& entered, bool isStatic, const MethodDialogData& record) {
  // The name shown for an initializer is none of its own.
  const bool unnamed = IsBlank(entered) || (record.staticInitializer && entered == record.name);
  return unnamed && record.staticInitializer && isStatic;
}
}  // namespace

std::string CheckMethodName(const std::string& entered, bool isStatic, const MethodDialogData& record) {
  const bool unnamed = IsBlank(entered) || (record.staticInitializer && entered == record.name);
  // An unnamed entry passes only as a staying initializer; otherwise it is refused as missing. An
  // unchanged name stands, and a new one must be a Java identifier once its blanks become
  // underscores.
  if (unnamed) return StaysInitializer(entered, isStatic, record) ? std::string() : kMethodNameMissing;
  if (entered == record.name) return std::string();
  return IsJavaIdentifier(Stored(entered)) ? std::string() : kNameNotJava;
}

std::string CheckDataType(const std::string& type) {
  // The type is trimmed before the void test, so " void " is refused just as a blank type is.
  return IsBlank(type) || Trimmed(type) == "void" ? kDataTypeMissing : std::string();
}

std::string CheckDataInitialValue(const std::string& initialValue, const DataDialogData& record) {
  return record.interfaceMember && IsBlank(initialValue) ? kInterfaceValueMissing : std::string();
}

std::string CheckDataFinal(const std::string& enteredName, const std::string& initialValue, bool isStatic,
                           bool isFinal, const DataDialogData& record) {
  // The owner's Java rules for a field's static, final and value come first. A final member then
  // also must have no setter assigning it. That is checked only when the member turns final or is
  // renamed while final, so a member left final under its own name is not checked again.
  std::string refusal = JavaRules::CheckFieldValue(record.owner, isStatic, isFinal, !IsBlank(initialValue));
  const std::string name = Stored(enteredName);
  if (refusal.empty() && isFinal && record.owner != nullptr && (!record.isFinal || name != record.name))
    refusal = JavaRules::CheckFinalFieldSetter(*record.owner, name);
  return refusal;
}

std::string CheckDataJavaType(const std::string& type, const DataDialogData& record) {
  // An unchanged type stands even when JavaRules::IsType would refuse it.
  return type == record.type || JavaRules::IsType(type) ? std::string() : JavaRules::kTypeNotJava;
}

std::pair<std::string, MethodField> CheckMethodDeclaration(const MethodDialogData& entered,
                                                           const MethodDialogData& record) {
  // The field is found by comparing the refusal's text with each rule's message. A parameters
  // refusal matches when CheckParameters on the entered parameters yields the same text, and any
  // text matched by none falls to Modifiers.
  const std::string refusal = CheckMethodDialogData(entered, record);
  if (refusal.empty()) return {refusal, MethodField::None};
  if (refusal == JavaRules::kConstructorType || refusal == JavaRules::kReturnTypeNotJava)
    return {refusal, MethodField::Type};
  if (refusal == JavaRules::CheckParameters(entered.parameters)) return {refusal, MethodField::Parameters};
  if (refusal == JavaRules::kExceptionsNotJava) return {refusal, MethodField::Exceptions};
  return {refusal, MethodField::Modifiers};
}

std::string CheckMethodType(const std::string& returnType, const std::string& enteredName, bool isStatic,
                            const MethodDialogData& record) {
  // A constructor, or an initializer that stays one, needs no return type; every other method
  // needs a non-blank one.
  if (record.constructor || StaysInitializer(enteredName, isStatic, record)) return std::string();
  return IsBlank(returnType) ? kMethodTypeMissing : std::string();
}
}  // namespace MemberPropertiesModel

// The close checks of the member property dialogs.
#include "app/dialogs/model/MemberPropertiesModel.h"

#include "codegen/java/JavaText.h"
#include "codegen/java/JavaWriterServices.h"
#include "model/util/TextUtil.h"

namespace MemberPropertiesModel {
namespace {
bool IsBlank(const std::string& name) { return name.find_first_not_of(" \t") == std::string::npos; }

std::string Stored(const std::string& entered) {
  std::string name = entered;
  ReplaceSpacesWithUnderscores(name);
  return name;
}
}  // namespace

std::string CheckDataName(const std::string& entered, const DataDialogData& record) {
  if (IsBlank(entered)) return kDataNameMissing;
  if (entered == record.name) return std::string();
  return IsJavaIdentifier(Stored(entered)) ? std::string() : kNameNotJava;
}

std::string CheckMethodName(const std::string& entered, bool isStatic, const MethodDialogData& record) {
  // The name shown for an initializer is none of its own.
  const bool unnamed = IsBlank(entered) || (record.staticInitializer && entered == record.name);
  if (unnamed) return record.staticInitializer && isStatic ? std::string() : kMethodNameMissing;
  if (entered == record.name) return std::string();
  return IsJavaIdentifier(Stored(entered)) ? std::string() : kNameNotJava;
}
}  // namespace MemberPropertiesModel

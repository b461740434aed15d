// The class dialog's close check and field limits.
#include "app/dialogs/model/ClassDialogModel.h"

#include "app/dialogs/model/DialogText.h"
#include "codegen/java/JavaText.h"
#include "codegen/java/JavaWriterServices.h"
#include "model/classmodel/JavaRules.h"
#include "model/util/TextUtil.h"

namespace ClassDialogModel {

// The checks run in a fixed order and the first failure decides. The default name and a blank name
// are refused even when they are the current name. An unchanged non-blank name passes without the
// Java or duplicate checks. For "My Class" against current "Old", the identifier test sees
// "My_Class", but the diagram is searched for "My Class" as typed.
NameCheck CheckName(const std::string& entered, const std::string& current,
                    const std::function<bool(const std::string&)>& onDiagram) {
  if (entered == kDefaultName) return NameCheck::DefaultName;
  // Nothing to name the class or its file by (blanks would become a lone underscore).
  if (entered.find_first_not_of(" \t") == std::string::npos) return NameCheck::Empty;
  if (entered == current) return NameCheck::Ok;
  std::string stored = entered;
  ReplaceSpacesWithUnderscores(stored);
  if (!IsJavaIdentifier(stored, JavaNameUse::Type)) return NameCheck::NotJava;
  if (JavaRules::HidesJavaPackage(stored)) return NameCheck::HidesPackage;
  // An empty onDiagram function skips the duplicate check.
  if (onDiagram && onDiagram(entered)) return NameCheck::Duplicate;
  return NameCheck::Ok;
}

// Ok, and any value not listed, gives the empty string.
const char* Message(NameCheck check) {
  switch (check) {
    case NameCheck::DefaultName:
      return kChangeName;
    case NameCheck::Duplicate:
      return kNameExists;
    case NameCheck::Empty:
      return kNameMissing;
    case NameCheck::NotJava:
      return kNameNotJava;
    case NameCheck::HidesPackage:
      return JavaRules::kClassNameHidesPackage;
    default:
      return "";
  }
}

// Only spaces are trimmed. A sign, a tab or any other non-digit refuses the text, and so do more
// than nine digits, which keeps the long from overflowing. For " 250 " with 0 to 100, the digits
// give 250, which is above 100, so the message is returned. An empty or all-blank text leaves
// first at npos and is refused.
std::string CheckRange(const std::string& text, int low, int high) {
  std::size_t first = text.find_first_not_of(' ');
  std::size_t last = text.find_last_not_of(' ');
  bool number = first != std::string::npos && last - first < 9;
  long value = 0;
  for (std::size_t i = first; number && i <= last; ++i) {
    if (text[i] < '0' || text[i] > '9')
      number = false;
    else
      value = value * 10 + (text[i] - '0');
  }
  if (number && value >= low && value <= high) return std::string();
  return "Value is not in the range " + std::to_string(low) + " to " + std::to_string(high) + ".";
}

// The sizes count the terminating zero, so each field keeps one character fewer. ClipText counts
// characters, not bytes. The description has its CRs removed before it is cut.
void ClipFields(ClassDialogData& d) {
  d.name = ClipText(d.name, kNameSize - 1);
  d.templateParameters = ClipText(d.templateParameters, kTemplateSize - 1);
  d.package = ClipText(d.package, kPackageSize - 1);
  d.description = ClipText(TextFromControl(d.description), kDescriptionSize - 1);
  d.estimate = ClipText(d.estimate, kNumberSize - 1);
  d.progress = ClipText(d.progress, kNumberSize - 1);
}

}  // namespace ClassDialogModel

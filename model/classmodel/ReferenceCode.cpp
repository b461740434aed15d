// The code an association writes for the classes it joins: the reference code of its ends with
// the names of the classes and roles filled in, and the binding class of the open project. What
// it needs of the open project and the current class diagram it asks the installed code services.
#include <cctype>
#include <optional>
#include <string>

#include "model/classmodel/CClass.h"
#include "model/classmodel/CardinalityAnchor.h"
#include "model/classmodel/ClassModelHooks.h"
#include "model/classmodel/JavaRules.h"
#include "model/classmodel/Relationship.h"
#include "model/elements/AssociationCode.h"
#include "model/projectseams/ProjectSeams.h"
#include "model/util/FileUtil.h"
#include "model/util/ReportMessage.h"
#include "model/util/TextUtil.h"

namespace {
// The Java name of a class's package, as its own file's package line gives it.
std::string DottedPackage(const std::string& package) {
  return JavaPackageName(package, GetClassModelContext().GetProjectDirectory());
}

// The template with the other class named by its qualified name and its import left out.
std::string QualifiedTemplate(const std::string& code) {
  std::string out;
  for (std::size_t i = 0; i < code.size(); ++i) {
    if (code[i] != '%' || i + 1 == code.size()) {
      out += code[i];
      continue;
    }
    const char next = code[++i];
    if (next == 'i') continue;
    if (next == 'c' && (out.size() < 2 || out.compare(out.size() - 2, 2, "%p") != 0)) out += "%p";
    out += '%';
    out += next;
  }
  return out;
}
}  // namespace

bool CClass::DerivesFromSubject() const {
  CClass* subject = GetProjectCodeServices().FindCurrentDiagramClass("Subject");
  return subject != nullptr && InheritsFrom(subject, true);
}

void AssociationChain::WriteReferenceCode(std::ostream& out, CClass* forClass, int kind, bool xmlValues) {
  CardinalityAnchor* anchor = nullptr;
  CClass* other = nullptr;
  if (source_ == target_) {
    // Two calls in a row give both ends: end 1 first, then end 0.
    anchor = GetAnchor(selfToggle_ == 0 ? 1 : 0);
    other = selfToggle_ == 0 ? target_ : source_;
    selfToggle_ = selfToggle_ ? 0 : 1;
  } else if (forClass == source_) {
    anchor = GetAnchor(1);
    other = target_;
  } else {
    anchor = GetAnchor(0);
    other = source_;
  }
  // An association half taken off (its other class gone first, while this one is rewritten) names
  // no class: its role would be written without a type.
  if (anchor == nullptr || other == nullptr) return;
  // An interface declares no role field nor its access methods, whatever a file or a kind change
  // left it holding: Java refuses instance state there.
  if (kind == kCodeMemberDeclaration && forClass != nullptr && forClass->IsInterface()) return;
  std::optional<std::string> code = anchor->GetReferenceCode(kind);
  if (!code) return;
  if ((kind == kCodeMemberDeclaration || kind == kCodeImportLines) && forClass != nullptr &&
      JavaRules::NamedWithItsPackage(*forClass, *other))
    *code = QualifiedTemplate(*code);
  ExpandReferenceCode(out, code->c_str(), forClass, other, anchor, xmlValues);
}

void AssociationChain::ExpandReferenceCode(std::ostream& out, const char* templateText, CClass* forClass,
                                           CClass* otherClass, CardinalityAnchor* anchor, bool xmlValues) {
  if (templateText == nullptr || *templateText == '\0') return;
  const std::string lead = "\n    ";
  std::string text = lead;
  auto value = [xmlValues](const std::string& name) { return xmlValues ? XmlEscape(name) : name; };
  const std::string role = value(anchor != nullptr ? anchor->GetRoleName() : std::string());
  auto package = [](CClass* cls) { return cls != nullptr ? DottedPackage(cls->GetPackage()) : std::string(); };
  for (const char* p = templateText; *p != '\0'; ++p) {
    if (*p != '%') {
      text += *p;
      continue;
    }
    const char code = *++p;
    if (code == '\0') break;
    switch (code) {
      case '%':
        text += '%';
        break;
      case 'C':
        text += value(forClass != nullptr ? forClass->GetNameText() : "");
        break;
      case 'c':
        text += value(otherClass != nullptr ? otherClass->GetNameText() : "");
        break;
      case 'r':
        text += role;
        break;
      case 'R': {
        CardinalityAnchor* own = anchor != nullptr ? anchor->GetOtherAnchor() : nullptr;
        if (own != nullptr) text += value(own->GetRoleName());
        break;
      }
      case 'u': {
        std::string upper = role;
        if (!upper.empty()) upper[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(upper[0])));
        text += upper;
        break;
      }
      case 'p':
        if (!package(otherClass).empty()) text += value(package(otherClass)) + ".";
        break;
      case 'i':
        if (!package(otherClass).empty())
          text += "\nimport " + package(otherClass) + "." + otherClass->GetNameText() + ";";
        break;
      case 'I': {
        text += "\nimport ";
        std::string binding, bindingPackage;
        if (GetProjectCodeServices().GetBindingClass(binding, bindingPackage) && !binding.empty()) {
          std::string pkg = DottedPackage(bindingPackage);
          text += (pkg.empty() ? std::string() : pkg + ".") + binding + ";";
        } else {
          text +=
              "Please specify a detachable a GUI/Model binding class (eg., a Wicket IDetachable impl) in "
              "Project | Options or do not use the \"GUI classes bound to domain objects\" persistence "
              "option for this class diagram.";
        }
        break;
      }
      case 's':
        text += ';';
        break;
      case 't':
        text += "    ";
        break;
      case 'd':
        if (otherClass != nullptr && otherClass->DerivesFromSubject())
          text += "if ( " + role + ")\n  {\n    " + role + "->destroy();\n    " + role + " = 0;\n  }";
        else
          text += "delete " + role + ";";
        break;
      default: {
        std::string message = "Illegal special character: '";
        message += code;
        message += "' in reference code generation string: ";
        message += templateText;
        ReportMessage(kLevelError, message.c_str());
        break;
      }
    }
  }
  if (text == lead) return;
  out << text;
}

// The installed seams of the class model and their neutral (headless) bodies.
#include "model/classmodel/ClassModelHooks.h"

#include "model/classmodel/Relationship.h"

#include <cctype>
#include <sstream>

#include "model/classmodel/CClass.h"
#include "model/classmodel/Function.h"
#include "model/seams/ModelServices.h"
#include "platform/ServiceCheck.h"

namespace {
// Letters, digits, '_', '$' and every byte of 0x80 or above count as word characters, so a
// multibyte UTF-8 name stays one token; the cast keeps isalnum defined for negative chars.
bool IsWordChar(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '$' || static_cast<unsigned char>(c) >= 0x80;
}
}  // namespace

ClassModelContext& GetClassModelContext() { return RequireService(GetModelServices().classModel, "ClassModelContext"); }

// The early length check holds because the mapping below swaps one character for one; "com.acme",
// "com/acme" and "com\acme" all compare equal, and two empty packages match.
bool IsSamePackage(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  auto folder = [](char c) { return c == '.' || c == '/' || c == '\\' ? '\\' : c; };
  for (std::size_t i = 0; i < a.size(); ++i)
    if (folder(a[i]) != folder(b[i])) return false;
  return true;
}

bool IsSameClass(const CClass& a, const CClass& b) {
  // Matching by address comes first; otherwise the names must be equal exactly, and only the
  // packages ignore their separator style.
  return &a == &b || (a.GetNameText() == b.GetNameText() && IsSamePackage(a.GetPackage(), b.GetPackage()));
}

std::vector<CClass*> IconsOfClassAmong(const CClass& cls, const std::vector<CClass*>& classes) {
  std::vector<CClass*> icons;
  // Null entries are skipped, and cls is left out by address only, so a second icon with the same
  // name and package is kept in the input order.
  for (CClass* c : classes)
    if (c != nullptr && c != &cls && IsSameClass(*c, cls)) icons.push_back(c);
  return icons;
}

std::vector<CClass*> ClassModelContext::GetIconsOfClass(const CClass& cls) {
  return IconsOfClassAmong(cls, GetClassesInMemory());
}

ClassModelUi& GetClassModelUi() { return RequireService(GetModelServices().classModelUi, "ClassModelUi"); }

DialogResult ClassModelUi::RunInheritanceDialog(wxWindow*, CClass&) {
  // Each dialog body only reports the missing user interface through ReportServiceNotInstalled.
  ReportServiceNotInstalled("ClassModelUi::RunInheritanceDialog");
}
DialogResult ClassModelUi::EditMemberProperties(Feature&, wxWindow*, int) {
  ReportServiceNotInstalled("ClassModelUi::EditMemberProperties");
}
DialogResult ClassModelUi::RunClassDialog(wxWindow*, CClass&) {
  ReportServiceNotInstalled("ClassModelUi::RunClassDialog");
}
DialogResult ClassModelUi::ShowMembersDialog(wxWindow*, CClass&, int) {
  ReportServiceNotInstalled("ClassModelUi::ShowMembersDialog");
}
DialogResult ClassModelUi::ConfigureCodeInjector(SlateWindow*, CClass&, Pobject*) {
  ReportServiceNotInstalled("ClassModelUi::ConfigureCodeInjector");
}

std::string ClassModelUi::GetSignatureText(Function& method) {
  std::ostringstream out;
  // The signature is whatever WriteDeclaration writes, captured through the string stream.
  method.WriteDeclaration(out);
  return out.str();
}

bool ClassModelUi::ParametersMatch(const std::string& a, const std::string& b) {
  std::vector<std::string> ta, tb;
  // Either side failing to split makes the match false. Example: "int a = 5, char b" becomes "int
  // a , char b", giving the tokens int a , char b, the same as for "int a, char b".
  if (!TokenizeParameters(ParametersWithoutDefaults(a), ta)) return false;
  if (!TokenizeParameters(ParametersWithoutDefaults(b), tb)) return false;
  return ta == tb;
}

std::string ParametersWithoutDefaults(const std::string& parameters) {
  std::string out;
  bool inDefault = false;
  for (std::size_t i = 0; i < parameters.size(); ++i) {
    char c = parameters[i];
    if (c == '"') {
      // Skip the quoted text and its quotes.
      for (++i; i < parameters.size(); ++i) {
        if (parameters[i] == '\\') {
          // Together with the loop's own ++i, this skips the escaped character, so \" does not end
          // the text.
          ++i;
          continue;
        }
        if (parameters[i] == '"') break;
      }
      continue;
    }
    if (inDefault) {
      if (c == ',' || c == ')') {
        inDefault = false;
        // The ',' or ')' that ends a default is kept, so the parameter boundaries still show up as
        // tokens.
        out += c;
      }
      continue;
    }
    if (c == '=') {
      inDefault = true;
      continue;
    }
    out += c;
  }
  return out;
}

bool TokenizeParameters(const std::string& text, std::vector<std::string>& tokens) {
  tokens.clear();
  for (std::size_t i = 0; i < text.size();) {
    char c = text[i];
    if (std::isspace(static_cast<unsigned char>(c))) {
      ++i;
    } else if (IsWordChar(c)) {
      std::size_t start = i;
      while (i < text.size() && IsWordChar(text[i])) ++i;
      tokens.push_back(text.substr(start, i - start));
    } else if (c == '\'') {
      std::size_t end = i + 1;
      while (end < text.size() && text[end] != '\'') end += text[end] == '\\' ? 2 : 1;
      if (end >= text.size()) return false;
      tokens.push_back(text.substr(i, end - i + 1));
      i = end + 1;
    } else {
      // Any other character is a token on its own, so "char*" splits into "char" and "*".
      tokens.push_back(std::string(1, c));
      ++i;
    }
  }
  return true;
}

void ClassModelUi::RerouteLink(Icon& link, bool association) {
  // Only a LinkChain is rerouted; any other icon is left untouched.
  if (auto* chain = dynamic_cast<LinkChain*>(&link)) chain->Reroute(true, association);
}

bool ClassModelUi::IsAssociation(const Icon& link) { return dynamic_cast<const AssociationChain*>(&link) != nullptr; }

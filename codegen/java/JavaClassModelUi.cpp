// The class model's calls into the member writers.
#include "codegen/java/JavaClassModelUi.h"

#include <memory>
#include <sstream>

#include "codegen/java/ClassPE.h"
#include "codegen/java/CodeInjector.h"
#include "codegen/java/JavaWriterServices.h"
#include "codegen/java/MemberPE.h"
#include "model/classmodel/CClass.h"
#include "model/classmodel/Data.h"
#include "model/classmodel/Function.h"
#include "model/classmodel/JavaRules.h"
#include "model/projectseams/ProjectSeams.h"
#include "model/projectseams/ProjectState.h"

// Picks the writer by the member's dynamic type, Data first and then Function; any other kind of
// Feature opens no dialog and answers Cancel.
DialogResult JavaClassModelUi::EditMemberProperties(Feature& member, wxWindow* parent, int mode) {
  if (auto* data = dynamic_cast<Data*>(&member)) return DataPE::GetInstance(data)->RunDialog(parent, *data, mode);
  if (auto* method = dynamic_cast<Function*>(&member))
    return MethodPE::GetInstance(method)->RunDialog(parent, *method, mode);
  return DialogResult::Cancel;
}

std::string JavaClassModelUi::GetSignatureText(Function& method) {
  return MethodPE::GetInstance(&method)->GetPrototypeText(false);
}

// Both texts go through the same two steps (default values stripped by the writer, then the Java
// rules' type list), so only the resulting type lists are compared.
bool JavaClassModelUi::ParametersMatch(const std::string& a, const std::string& b) {
  // One signature to javac: the same parameter types, whatever the names, final or annotations.
  auto typesOf = [](const std::string& parameters) {
    std::ostringstream text;
    WriteParametersWithoutDefaults(text, parameters.c_str());
    return JavaRules::ParameterTypesOf(text.str());
  };
  return typesOf(a) == typesOf(b);
}

DialogResult JavaClassModelUi::RunClassDialog(wxWindow* parent, CClass& cls) {
  // The writer is owned only for this call and is deleted when it returns.
  std::unique_ptr<ClassPE> writer(ClassPE::Create(&cls));
  return writer->RunDialog(parent, cls);
}

void JavaClassModelUi::RegenerateSource(CClass& cls) {
  std::unique_ptr<ClassPE> writer(ClassPE::Create(&cls));
  writer->RegenerateFile();
}

void JavaClassModelUi::EditKeepSection(CClass& cls, const std::string& section) {
  // Mode 2: the inbuilt editor.
  ClassPEj writer(&cls);
  writer.EditSection(nullptr, 2, section.c_str());
}

void JavaClassModelUi::UpdateGeneralization(CClass& cls) {
  std::unique_ptr<GeneralizationPE> writer(GeneralizationPE::Create(&cls));
  // A class without a base link array counts as having zero links, so Update always gets a count.
  const BaseLinkArray* links = cls.GetBaseLinks();
  writer->Update(links ? static_cast<int>(links->size()) : 0);
}

// The global qualifier calls the free function of that name; unqualified, the call would recurse
// into this member.
bool JavaClassModelUi::IsNewClassPending() { return ::IsNewClassPending(); }

bool JavaClassModelUi::IsFileWrittenByAnotherIcon(CClass& cls) {
  // Asked of a non managing icon too: its kind is the one of the file another icon writes.
  std::unique_ptr<ClassPE> writer(ClassPE::Create(&cls));
  return writer->IsFileWrittenByAnotherClass(GetCurrentClassDiagram());
}

// The inverse of GetCodeInjectorKind: each of the three kinds maps to one injector class, and any
// other kind yields null.
std::unique_ptr<Pobject> JavaClassModelUi::MakeCodeInjector(int kind) {
  switch (kind) {
    case kInjectorTxnManagerProxy:
      return std::make_unique<TxnManagerProxyCodeInjector>();
    case kInjectorCustomProxy:
      return std::make_unique<CustomProxyCodeInjector>();
    case kInjectorLogger:
      return std::make_unique<LoggerCodeInjector>();
    default:
      return nullptr;
  }
}

int JavaClassModelUi::GetCodeInjectorKind(Pobject* injector) {
  // A null pointer or any other Pobject falls through every cast and yields kInjectorNone.
  if (dynamic_cast<TxnManagerProxyCodeInjector*>(injector)) return kInjectorTxnManagerProxy;
  if (dynamic_cast<CustomProxyCodeInjector*>(injector)) return kInjectorCustomProxy;
  if (dynamic_cast<LoggerCodeInjector*>(injector)) return kInjectorLogger;
  return kInjectorNone;
}

// The slate and class are not used: the dialog is owned by the slate access's dialog owner, and an
// object that is no injector answers Cancel without a dialog.
DialogResult JavaClassModelUi::ConfigureCodeInjector(SlateWindow*, CClass&, Pobject* injector) {
  auto* configurable = dynamic_cast<ICodeInjector*>(injector);
  if (configurable == nullptr) return DialogResult::Cancel;
  return configurable->Configure(GetSlateAccess().GetDialogOwner());
}

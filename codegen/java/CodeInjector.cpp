// The injectors' code per section kind, their records and their configuration.
#include "codegen/java/CodeInjector.h"

#include <memory>
#include <ostream>
#include <sstream>

#include "codegen/seams/CodegenServices.h"
#include "codegen/java/JavaWriterServices.h"
#include "codegen/java/MemberPE.h"
#include "model/classmodel/CClass.h"
#include "model/classmodel/Function.h"
#include "platform/MessageBox.h"
#include "zeps/ClassRegistry.h"
#include "zeps/ObjInputStream.h"
#include "zeps/ObjOutputStream.h"

namespace {

const char* const kRuntimeException = "RuntimeException";

bool ReturnsValue(Function* method) {
  const std::string type = method->GetType();
  return !type.empty() && type != "void";
}

}  // namespace

// ---- CodeInjector ------------------------------------------------------------------------------

bool CodeInjector::Inject(CClass* cls, int sectionKind, std::ostream& out) {
  std::ostringstream scratch;
  if (!GenerateCode(cls, sectionKind, scratch)) return false;
  out << "\n\n// [Added by Code Injection Wizard: " << GetName() << "]"
      << "\n// Do not edit code injected by the wizard directly in the source file as"
      << "\n// as it will be overwritten during subsequent updates. " << scratch.str();
  return true;
}

// ---- ProxyCodeInjector ---------------------------------------------------------------------------

bool ProxyCodeInjector::GenerateCode(CClass* cls, int sectionKind, std::ostream& out) {
  if (sectionKind != 1 && sectionKind != 3) return false;
  CClass* implemented = GetImplementedClass(cls);
  if (implemented == nullptr) {
    // The warning stands in the file where the proxy would go, as comments: the file must still
    // compile while the class has no base to delegate to.
    out << "\n// !! Proxy requires an interface to implement !!"
        << "\n// !! The class '" << (cls ? cls->GetNameText() : std::string())
        << "' has a proxy code injector but does not extend or "
        << "\n// !! implement another class or interace from which to obtain a list of abstract methods to be "
        << "\n// !! overridden by the injected proxy code."
        << "\n// !! Please create an 'extends' or 'implements' relationship for this class and try again.";
    return true;
  }
  if (sectionKind == 1) return GenerateHeadingCode(cls, sectionKind, out);
  bool written = false;
  if (FunctionArray* methods = implemented->GetMethods()) {
    for (std::size_t i = 0; i < methods->size(); ++i) {
      Function* method = (*methods)[i];
      if (method == nullptr || method->GetModifierKind() != kModifierAbstract) continue;
      // The prototype of a normal method: no "abstract" and no ";" in place of the body.
      method->SetModifierKind(0);
      out << "\n\n";
      WritePrototype(method, out);
      WriteBody(method, out);
      method->SetModifierKind(kModifierAbstract);
      written = true;
    }
  }
  return written;
}

bool ProxyCodeInjector::GenerateHeadingCode(CClass*, int, std::ostream&) { return false; }

void ProxyCodeInjector::WritePrototype(Function* method, std::ostream& out) {
  std::unique_ptr<MethodPE> writer(MethodPE::Create(method));
  out << writer->GetPrototypeText(false);
}

void ProxyCodeInjector::WriteBody(Function* method, std::ostream& out) {
  const bool value = ReturnsValue(method);
  out << "\n{\n" << GetPrologueCode();
  if (value) out << "\n            " << method->GetType() << " retVal;";
  out << "\n" << GetPreCallCode();
  out << "\n            " << (value ? "retVal = " : "") << "impl." << method->GetName() << "("
      << MakeArgumentList(*method) << ");";
  out << "\n" << GetPostCallCode();
  out << "\n\n            return" << (value ? " retVal" : "") << ";";
  out << "\n" << GetEpilogueCode();
  out << "\n}";
}

CClass* ProxyCodeInjector::GetImplementedClass(CClass* cls) {
  if (cls == nullptr) return nullptr;
  std::vector<CClass*> bases = GetJavaProjectContext().GetBaseClasses(*cls);
  return bases.empty() ? nullptr : bases.front();
}

void ProxyCodeInjector::Write(ObjOutputStream& out) { out << option_; }

Pobject* ProxyCodeInjector::Read(ObjInputStream& in) {
  in >> option_;
  return this;
}

// ---- CustomProxyCodeInjector ---------------------------------------------------------------------

void CustomProxyCodeInjector::Write(ObjOutputStream& out) {
  ProxyCodeInjector::Write(out);
  out.WriteString(prologue_);
  out.WriteString(epilogue_);
  out.WriteString(preCall_);
  out.WriteString(postCall_);
}

Pobject* CustomProxyCodeInjector::Read(ObjInputStream& in) {
  ProxyCodeInjector::Read(in);
  prologue_ = in.ReadString();
  epilogue_ = in.ReadString();
  preCall_ = in.ReadString();
  postCall_ = in.ReadString();
  return this;
}

std::string CustomProxyCodeInjector::GetDescription() {
  return "This injector adds methods to allow the injected class to act like a proxy for another class.\n\n"
         "For each abstract method in the class/interface from which the injected class extends/implements a custom "
         "method of the same name will be injected.\n"
         "Each injected method will have a method body produced by concatenating the 'pre call' code, the call to the "
         "implementation object's method and the 'post call' code, followed by a return statement if return type is "
         "not void.\n"
         "The implementation class is assumed to be a class, referred to by the injected class via an association "
         "relationship that is named 'impl'.\n";
}

DialogResult CustomProxyCodeInjector::Configure(wxWindow* parent) {
  CodeInjectorDialogs* dialogs = GetCodegenServices().injectorDialogs;
  if (dialogs == nullptr) return DialogResult::Cancel;
  CustomProxyTransfer transfer = CustomProxyTransfer::From(*this);
  if (!Confirmed(dialogs->RunCustomProxy(parent, *this, transfer))) return DialogResult::Cancel;
  transfer.StoreTo(*this);
  return DialogResult::Ok;
}

CustomProxyTransfer CustomProxyTransfer::From(ProxyCodeInjector& injector) {
  return {injector.GetPrologueCode(), injector.GetPreCallCode(), injector.GetPostCallCode(),
          injector.GetEpilogueCode()};
}

void CustomProxyTransfer::StoreTo(CustomProxyCodeInjector& injector) const {
  injector.SetPrologueCode(prologue);
  injector.SetPreCallCode(preCall);
  injector.SetPostCallCode(postCall);
  injector.SetEpilogueCode(epilogue);
}

// ---- TxnManagerProxyCodeInjector -----------------------------------------------------------------

std::string TxnManagerProxyCodeInjector::GetDescription() {
  return "This Pattern Wizard makes the class a 'service' that exposes a domain model by the exposed domain model "
         "pattern, in which the domain model is made of plain Java or C++ objects.\n\n"
         "It adds methods that let the injected class act as a proxy for another class and manage a transaction "
         "around each call. For each abstract method in the class/interface from which the injected class "
         "extends/implements, a wrapping method of the same name is injected. Its body starts a transaction in a "
         "try/catch block, calls the implementation class and commits, or rolls back when the call fails.\n\n"
         "The implementation class is the one that the injected class refers to via an association relationship "
         "that is named 'impl'.\n\n"
         "The transaction code uses the methods of the supporting framework's PersistenceProvider class and expects "
         "a method getPersistenceProvider() in the injected class or one of its base classes. This holds when a base "
         "class is the framework's ServiceComponent class.\n";
}

DialogResult TxnManagerProxyCodeInjector::Configure(wxWindow* parent) {
  CodeInjectorDialogs* dialogs = GetCodegenServices().injectorDialogs;
  return dialogs != nullptr ? dialogs->RunTxnManagerProxy(parent, *this) : DialogResult::Cancel;
}

std::string TxnManagerProxyCodeInjector::GetPrologueCode() {
  return std::string("    ") + kRuntimeException + " optimisticEx = " + "null;\n" +
         "    PersistenceProvider pp = getPersistenceProvider();\n" +
         "    int retries = 5;\n    while ( retries-- > 0 )\n    {\n        try\n        {";
}

std::string TxnManagerProxyCodeInjector::GetPreCallCode() { return "            pp.beginTx();"; }

std::string TxnManagerProxyCodeInjector::GetPostCallCode() { return "            pp.commitTx();"; }

std::string TxnManagerProxyCodeInjector::GetEpilogueCode() {
  return std::string("        }\n        catch (") + kRuntimeException + " oe)\n" +
         "        {\n            // Let the persitence provider process the exception. It may just return if it's\n"
         "            // an optimistic verification exception or it might rethrow if a different transaction.\n"
         "            optimisticEx = pp.processException(oe);\n        }\n    }\n" +
         "    // Retries exhausted - exit by passing on the optimistic exception to the caller\n    throw "
         "optimisticEx;";
}

// ---- LoggerCodeInjector --------------------------------------------------------------------------

bool LoggerCodeInjector::GenerateCode(CClass* cls, int sectionKind, std::ostream& out) {
  if (sectionKind == 1) {
    out << "\nimport org.apache.log4j.Logger;";
    return true;
  }
  if (sectionKind == 3) {
    // An interface's fields are public, static and final without a word, and private ones are refused.
    out << "\n" << (cls && cls->IsInterface() ? "" : "private static ") << "Logger logger = Logger.getLogger("
        << (cls ? cls->GetNameText() : std::string()) << ".class);";
    return true;
  }
  return false;
}

std::string LoggerCodeInjector::GetDescription() {
  return "Injects into the class code a static Log4J Logger instance called 'logger'. Use directly in method bodies "
         "as logger.warn(mesg), logger.error(mesg) etc.,";
}

DialogResult LoggerCodeInjector::Configure(wxWindow*) {
  ShowMessageBox("Log4J logging support has no configurable properties.", "Nothing to configure", MbIcon::Information);
  return DialogResult::Cancel;
}

void RegisterCodeInjectorClasses() {
  RegisterPersistentClass(CustomProxyCodeInjector::kClassId, &MakePersistent<CustomProxyCodeInjector>);
  RegisterPersistentClass(TxnManagerProxyCodeInjector::kClassId, &MakePersistent<TxnManagerProxyCodeInjector>);
  RegisterPersistentClass(LoggerCodeInjector::kClassId, &MakePersistent<LoggerCodeInjector>);
}

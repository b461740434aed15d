// The writers' headless seams and program-wide state.
#include "codegen/java/JavaWriterServices.h"

#include "codegen/seams/CodegenServices.h"
#include "codegen/java/ClassPE.h"
#include "codegen/java/JavaText.h"
#include "model/classmodel/CClass.h"
#include "model/classmodel/Relationship.h"
#include "model/project/Diagram.h"
#include "model/project/OODBGenerator.h"
#include "model/projectseams/ProjectState.h"
#include "model/util/System.h"
#include "platform/ServiceCheck.h"

#include <memory>
#include "platform/Profile.h"

std::string JavaProjectContext::MakeFilePath(const std::string& packagePath, const std::string& name,
                                             const std::string& extension) {
  // An empty project directory leaves the path relative, so the file resolves against the current
  // directory; a slash is added only when the directory does not already end in one.
  std::string path = GetProjectDirectory();
  if (!path.empty() && path.back() != '/') path += '/';
  // PackageToPath turns "a.b" into "a\b", and the loop makes that "a/b". With the project
  // directory "/proj", the name "Name" and the extension "java", the result is
  // "/proj/a/b/Name.java".
  std::string dir = PackageToPath(packagePath);
  for (char& c : dir)
    if (c == '\\') c = '/';
  while (!dir.empty() && dir.back() == '/') dir.pop_back();
  // An empty package puts the file directly in the project directory.
  if (!dir.empty()) path += dir + "/";
  path += name;
  // The extension is given without its dot; an empty one adds no dot either.
  if (!extension.empty()) path += "." + extension;
  return path;
}

std::vector<CClass*> JavaProjectContext::GetBaseClasses(CClass& cls) { return cls.GetBaseClasses(); }

// An index outside the bases appends nothing.
void JavaProjectContext::AppendBaseClassText(std::string& text, CClass& cls, int index) {
  // The link knows the template arguments; a base listed without one is written by name.
  BaseLinkArray* links = cls.GetBaseLinks();
  std::vector<CClass*> bases = GetBaseClasses(cls);
  // The link is used only when the links and the bases line up one to one, so that index picks the
  // same base in both lists. Otherwise, or when that link is not a BaseClassRef, the base is
  // written by its bare name.
  if (links != nullptr && links->size() == bases.size() && index >= 0 && index < static_cast<int>(links->size()))
    if (auto* link = dynamic_cast<BaseClassRef*>((*links)[static_cast<std::size_t>(index)])) {
      link->AppendBaseClassText(text);
      return;
    }
  if (index >= 0 && index < static_cast<int>(bases.size())) text += bases[index]->GetNameText();
}

std::vector<CClass*> JavaProjectContext::GetRelatedClasses(CClass& cls) {
  std::vector<CClass*> related;
  // GetRelatedClasses fills the vector it is given, and the copy is returned to the caller.
  cls.GetRelatedClasses(related);
  return related;
}

std::string JavaProjectContext::GetEditorSetting() {
  // The setting is read with a limit of 100 characters.
  return GetPrivateProfileString("Editor", "Editor", "none", 100, kSettingsFile);
}

void JavaProjectContext::UpdateAbstractState(CClass& cls) {
  // A class that is already abstract, or that has no method list, is left as it is.
  if (cls.GetModifierKind() == kModifierAbstract || !cls.GetMethods()) return;
  for (std::size_t i = 0; i < cls.GetMethods()->size(); ++i) {
    Function* f = (*cls.GetMethods())[i];
    // The first abstract method found settles it: the class is marked abstract, its file is
    // regenerated once and the loop stops, so further abstract methods cause no more rewrites.
    if (f && f->IsAbstract()) {
      cls.SetModifierKind(kModifierAbstract);
      // The writer is made for the class after its modifier changed, so the regenerated header
      // says abstract; unique_ptr frees the writer afterwards.
      std::unique_ptr<ClassPE> writer(ClassPE::Create(&cls));
      writer->RegenerateFile();
      return;
    }
  }
}

void JavaCodeGenerator::GenerateClassPersistence(std::ostream& out, CClass& cls) {
  ClassDiagram* diagram = GetCurrentClassDiagram();
  // Without a current diagram, or a diagram without a generator, nothing is written.
  if (OODBGenerator* generator = diagram ? diagram->GetGenerator() : nullptr)
    generator->GenerateClassPersistence(out, cls);
}

void JavaCodeGenerator::WriteAssociationCode(std::ostream& out, CClass& cls, int sectionKind) {
  // A copy: the attached list is the class's own and writing must not depend on it staying put.
  std::vector<Icon*> attached = cls.GetAttachedIcons();
  // A class with many links (a base every imported class extends) is written once per class:
  // its links are told apart by their class id before any cast.
  for (Icon* icon : attached)
    if (icon != nullptr && icon->GetClassId() == AssociationChain::kClassId)
      if (auto* association = dynamic_cast<AssociationChain*>(icon))
        association->WriteReferenceCode(out, &cls, sectionKind);
}

namespace {
// File-scope state shared by the accessors below; importRunning and newMethodPending start false.
bool newMethodPending = false;
int currentFileKind = 2;
bool importRunning = false;
}  // namespace

JavaProjectContext& GetJavaProjectContext() {
  return RequireService(GetCodegenServices().javaProject, "JavaProjectContext");
}
JavaCodeGenerator& GetJavaCodeGenerator() { return RequireService(GetCodegenServices().javaCode, "JavaCodeGenerator"); }
JavaWriterUi& GetJavaWriterUi() { return RequireService(GetCodegenServices().javaUi, "JavaWriterUi"); }

// Each base dialog and editor passes its own qualified name to ReportServiceNotInstalled, so the
// report names the member that was reached.
DialogResult JavaWriterUi::RunClassDialog(wxWindow*, CClass&, ClassDialogData&) {
  ReportServiceNotInstalled("JavaWriterUi::RunClassDialog");
}
DialogResult JavaWriterUi::RunDataDialog(wxWindow*, Data&, DataDialogData&) {
  ReportServiceNotInstalled("JavaWriterUi::RunDataDialog");
}
DialogResult JavaWriterUi::RunMethodDialog(wxWindow*, Function&, MethodDialogData&) {
  ReportServiceNotInstalled("JavaWriterUi::RunMethodDialog");
}
DialogResult JavaWriterUi::EditCode(wxWindow*, const std::string&, std::string&) {
  ReportServiceNotInstalled("JavaWriterUi::EditCode");
}
DialogResult JavaWriterUi::EditFunctionBody(wxWindow*, Function&, std::string&) {
  ReportServiceNotInstalled("JavaWriterUi::EditFunctionBody");
}
DialogResult JavaWriterUi::InvokeExternalEditor(wxWindow*, const std::string&) {
  ReportServiceNotInstalled("JavaWriterUi::InvokeExternalEditor");
}

bool IsNewMethodPending() { return newMethodPending; }
void SetNewMethodPending(bool pending) { newMethodPending = pending; }
void SetCurrentFileKind(int kind) { currentFileKind = kind; }

bool IsImportRunning() { return importRunning; }
void MarkImportRunning(bool running) { importRunning = running; }

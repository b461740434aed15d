// The writers' headless seams and program-wide state.
#include "codegen/java/JavaWriterServices.h"

#include "codegen/CodegenServices.h"
#include "codegen/java/ClassPE.h"
#include "platform/ServiceCheck.h"
#include "codegen/java/JavaText.h"
#include "model/classmodel/CClass.h"
#include "model/util/System.h"

#include <memory>
#include "platform/Profile.h"

std::string JavaProjectContext::MakeFilePath(const std::string& packagePath, const std::string& name,
                                             const std::string& extension) {
  std::string path = GetProjectDirectory();
  if (!path.empty() && path.back() != '/') path += '/';
  std::string dir = PackageToPath(packagePath);
  for (char& c : dir)
    if (c == '\\') c = '/';
  while (!dir.empty() && dir.back() == '/') dir.pop_back();
  if (!dir.empty()) path += dir + "/";
  path += name;
  if (!extension.empty()) path += "." + extension;
  return path;
}

std::vector<CClass*> JavaProjectContext::GetBaseClasses(CClass& cls) { return cls.GetBaseClasses(); }

void JavaProjectContext::AppendBaseClassText(std::string& text, CClass& cls, int index) {
  std::vector<CClass*> bases = GetBaseClasses(cls);
  if (index >= 0 && index < static_cast<int>(bases.size())) text += bases[index]->GetNameText();
}

std::string JavaProjectContext::GetEditorSetting() {
  return GetPrivateProfileString("Editor", "Editor", "none", 100, kSettingsFile);
}

void JavaProjectContext::UpdateAbstractState(CClass& cls) {
  if (cls.GetModifierKind() == kModifierAbstract || !cls.GetMethods()) return;
  for (std::size_t i = 0; i < cls.GetMethods()->size(); ++i) {
    Function* f = (*cls.GetMethods())[i];
    if (f && f->IsAbstract()) {
      cls.SetModifierKind(kModifierAbstract);
      std::unique_ptr<ClassPE> writer(ClassPE::Create(&cls));
      writer->RegenerateFile();
      return;
    }
  }
}

namespace {
bool newClassPending = false;
bool newMethodPending = false;
int currentFileKind = 2;
}  // namespace

JavaProjectContext& GetJavaProjectContext() {
  return RequireService(GetCodegenServices().javaProject, "JavaProjectContext");
}
JavaCodeGenerator& GetJavaCodeGenerator() {
  return RequireService(GetCodegenServices().javaCode, "JavaCodeGenerator");
}
JavaWriterUi& GetJavaWriterUi() { return RequireService(GetCodegenServices().javaUi, "JavaWriterUi"); }

bool IsNewClassPending() { return newClassPending; }
void SetNewClassPending(bool pending) { newClassPending = pending; }
bool IsNewMethodPending() { return newMethodPending; }
void SetNewMethodPending(bool pending) { newMethodPending = pending; }
int GetCurrentFileKind() { return currentFileKind; }
void SetCurrentFileKind(int kind) { currentFileKind = kind; }

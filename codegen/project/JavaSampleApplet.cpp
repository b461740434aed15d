// The sample applet of a new applet project.
#include "codegen/project/JavaSampleApplet.h"

#include <cstdio>
#include <memory>
#include <sstream>
#include <vector>

#include "codegen/java/ClassPE.h"
#include "codegen/java/MemberPE.h"
#include "model/classmodel/CClass.h"
#include "model/classmodel/ClassModelHooks.h"
#include "model/classmodel/Function.h"
#include "model/project/ModelRepository.h"
#include "model/projectseams/ProjectSeams.h"
#include "model/util/FileUtil.h"
#include "platform/MessageBox.h"

namespace {

// A name beside path that no file has yet: path ".bak", then ".bak1", ".bak2" ...
std::string FreeBackupName(const std::string& path) {
  std::string candidate = path + ".bak";
  for (int i = 1; FileExists(candidate.c_str()); ++i) candidate = path + ".bak" + std::to_string(i);
  return candidate;
}

// An existing file of the sample class must not be lost silently: the user decides, and a
// replaced file is moved aside under a name of its own (the writer's backup would be replaced
// by its next write).
bool MayReplace(const std::string& path) {
  if (!FileExists(path.c_str())) return true;
  std::string keep = FreeBackupName(path);
  MbAnswer answer = ShowMessageBox("A file already exists with the name: " + path +
                                       ".\n\nDo you wish to replace it with the sample applet class? The existing "
                                       "file will be kept as " +
                                       keep + ".",
                                   "New Project", MbIcon::Question, MbButtons::YesNo);
  if (answer != MbAnswer::Yes) return false;
  if (std::rename(path.c_str(), keep.c_str()) != 0) {
    ShowMessageBox(
        "The file " + path + " could not be renamed to " + keep + ". The sample applet class was not created.",
        "New Project", MbIcon::Exclamation);
    return false;
  }
  return true;
}

}  // namespace

bool JavaSampleApplet::MakeSampleApplet(ModelRepository& project, const std::string& className,
                                        ControllerApplication& application) {
  SlateAccess& slate = GetSlateAccess();
  SlateWindow* window = slate.GetWindow();
  std::string fileName = className + ".java";
  std::string package = project.GetDefaultPackage();

  auto base =
      std::make_unique<CClass>(window, kBaseClassName, "", kBasePackage, "", true, false, true, "", "", false, "");
  auto applet = std::make_unique<CClass>(window, className.c_str(), fileName.c_str(), package.c_str(), "", false, false,
                                         false, "", "", false, "");

  std::unique_ptr<ClassPE> writer(ClassPE::Create(applet.get()));
  if (!MayReplace(writer->GetFilePath())) return false;
  writer->CreateFile();
  if (!FileExists(writer->GetFilePath().c_str())) return false;  // the writer has told the user

  // The extends clause follows the new inheritance link.
  // Public inheritance (kind 1) with the flag set.
  std::unique_ptr<Icon> link = slate.AddBaseClass(*applet, *base, 1, true);
  if (link != nullptr) writer->RegenerateFile();

  auto made = std::make_unique<Function>(applet.get(), "void", "paint", "Graphics g", "Applet Paint Function", 3, false,
                                         false, false, true, false, false, 1, nullptr);
  made->SetBodyText(kPaintBody);
  Function* paint = made.get();
  applet->AddMethod(made.release());
  MethodPE::GetInstance(paint)->Added();

  if (auto* javaWriter = dynamic_cast<ClassPEj*>(writer.get())) {
    std::istringstream imports(kImports);
    javaWriter->ReplaceSection(application.GetMainWindow(), "KeepBeforeClass", imports);
  }
  writer.reset();
  GetClassModelUi().RecalcLayout(*applet);

  // The diagram owns what it accepts. A link it refuses leaves both classes and goes, so that
  // neither keeps a pointer to it.
  if (slate.AddIcon(applet.get())) applet.release();
  if (slate.AddIcon(base.get())) base.release();
  if (link != nullptr) {
    if (slate.AddIcon(link.get())) {
      link.release();
    } else {
      for (Icon* end : std::vector<Icon*>(link->GetAttachedIcons())) link->Detach(end);
      link.reset();
    }
  }
  slate.FitAll();
  return true;
}

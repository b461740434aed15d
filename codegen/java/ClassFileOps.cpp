// The class writer's operations that follow the developer's edits of a class: the class
// properties dialog, moving the file with the class, rewriting constructors, regenerating the
// related classes, removing the file, and editing or replacing one Keep section.
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <istream>
#include <iterator>
#include <sstream>
#include <string>

#include "codegen/java/ClassPE.h"
#include "codegen/java/ClassUses.h"
#include "codegen/java/JavaText.h"
#include "codegen/java/JavaWriterServices.h"
#include "codegen/java/MemberPE.h"
#include "codegen/source/SourceAccess.h"
#include "model/classmodel/CClass.h"
#include "model/classmodel/ClassModelHooks.h"
#include "model/classmodel/ClassModelState.h"
#include "model/classmodel/JavaRules.h"
#include "model/project/Diagram.h"
#include "model/project/DiagramFile.h"
#include "model/project/DiagramRef.h"
#include "model/project/ModelRepository.h"
#include "model/project/SharedClassIcons.h"
#include "model/projectseams/ProjectSeams.h"
#include "model/projectseams/ProjectState.h"
#include "model/util/FileUtil.h"
#include "model/util/ReportMessage.h"
#include "model/util/TextUtil.h"
#include "platform/AtomicFile.h"

namespace {
int ParseNumber(const std::string& text, int low, int high) {
  int value = std::atoi(text.c_str());
  return value < low ? low : value > high ? high : value;
}

void ShowPathBox(const char* text, const std::string& path, MbIcon icon) {
  MessageBoxRequest request;
  request.text = text;
  request.caption = path;
  request.icon = icon;
  request.taskModal = true;
  ShowMessageBox(request);
}

void ShowPathManagedByAnotherBox(const std::string& path) {
  ShowPathBox(("The source file '" + path +
               "' is managed by another class icon. This class keeps its name and package: make one of "
               "the two a non managing class icon first.")
                  .c_str(),
              path, MbIcon::Exclamation);
}

}  // namespace

std::string CheckClassDialogData(const CClass& cls, const ClassDialogData& entered) {
  const uint16_t access = static_cast<uint16_t>(entered.access >= 0 && entered.access < 4 ? entered.access + 1 : 1);
  int kind = entered.modifierKind;
  if (kind == kModifierNormal && !cls.IsInterface() && cls.HasAbstractMethod()) kind = kModifierAbstract;
  if (entered.isTemplate && entered.templateParameters != cls.GetTemplateParameters() &&
      !JavaRules::IsTypeParameterList(entered.templateParameters))
    return JavaRules::kTypeParametersNotJava;
  if (std::string rule = JavaRules::CheckClassHeader(cls, access, kind, cls.IsInterface()); !rule.empty()) return rule;
  // A class made concrete implements what it inherits.
  if (!cls.IsInterface() && kind != kModifierAbstract && cls.GetModifierKind() == kModifierAbstract)
    if (const std::string missing = JavaRules::UnimplementedMethod(cls, nullptr); !missing.empty())
      return std::string(JavaRules::kInheritsAbstractMethod) + cls.GetNameText() + " would not implement " + missing;
  // The package and access must still let every class that names this one see it, and this one
  // every class it names.
  std::string package = entered.package;
  ReplaceSpacesWithUnderscores(package);
  std::string projectDir = GetJavaProjectContext().GetProjectDirectory();
  if (projectDir.empty()) projectDir = GetClassModelContext().GetProjectDirectory();
  const std::string proposed = package == PathToPackage(cls.GetPackage()) ? JavaRules::JavaPackageOf(cls)
                                                                           : JavaPackageName(PackageToPath(package), projectDir);
  std::string name = entered.name;
  ReplaceSpacesWithUnderscores(name);
  return CheckClassUses(cls, name.empty() ? cls.GetNameText() : name, proposed, access);
}

DialogResult ClassPEj::RunDialog(wxWindow* parent, CClass& cls, int) {
  CClass old(cls);
  ClassDialogData d;
  d.name = cls.GetNameText();
  d.package = PathToPackage(cls.GetPackage());
  d.description = cls.GetDescription();
  d.persistent = cls.IsPersistent();
  d.library = cls.IsLibraryClass();
  d.isTemplate = cls.IsTemplate();
  d.templateParameters = cls.GetTemplateParameters();
  for (int a = kAccessPublic; a <= kAccessPackage; ++a) d.accessChoices.push_back(Feature::GetAccessName(a));
  d.access = cls.GetAccess() >= kAccessPublic && cls.GetAccess() <= kAccessPackage ? cls.GetAccess() - 1 : 0;
  for (int k = 0; k < 3; ++k) d.modifierChoices.push_back(Feature::GetModifierKindName(k));
  d.modifierKind = cls.GetModifierKind();
  for (int s = 0; s < 4; ++s) d.strategyChoices.push_back(CClass::GetInheritanceStrategyName(s));
  d.inheritanceStrategy = cls.GetInheritanceStrategy();
  d.progress = std::to_string(cls.GetProgress());
  d.estimate = std::to_string(cls.GetEstimate());

  const std::string shownPackage = d.package;
  if (!Confirmed(GetJavaWriterUi().RunClassDialog(parent, cls, d))) return DialogResult::Cancel;
  // The dialog refuses what Java refuses; nothing else that fills it may pass such a class on.
  if (const std::string refusal = CheckClassDialogData(cls, d); !refusal.empty()) {
    ReportMessage(kLevelError, refusal.c_str());
    return DialogResult::Cancel;
  }

  // A package left as shown is kept as stored: a folder chosen for an import stays that folder.
  const bool packageKept = d.package == shownPackage;
  ReplaceSpacesWithUnderscores(d.name);
  ReplaceSpacesWithUnderscores(d.package);
  // A managed class moved or renamed onto the file another class icon manages is refused before
  // anything changes: its other settings were asked for the place it would have had.
  if (!IsNewClassPending() && cls.IsCodeManaged() && !d.library) {
    std::unique_ptr<ClassPE> writer(ClassPE::Create(&cls));
    const std::string newPath =
        writer->GetFilePathFor(packageKept ? cls.GetPackage() : PackageToPath(d.package), d.name, false);
    if (newPath != writer->GetFilePath() && writer->IsPathWrittenByAnotherClass(GetCurrentClassDiagram(), newPath)) {
      ShowPathManagedByAnotherBox(newPath);
      return DialogResult::Cancel;
    }
  }
  bool relayout = d.name != cls.GetNameText() || IsNewClassPending();
  cls.SetName(d.name);
  if (relayout) GetClassModelUi().RecalcLayout(cls);
  if (!packageKept) cls.SetPackage(PackageToPath(d.package));
  cls.SetDescription(d.description);
  cls.SetAccess(static_cast<uint16_t>(d.access >= 0 && d.access < 4 ? d.access + 1 : kAccessPublic));
  cls.SetModifierKind(d.modifierKind);
  cls.SetFlags(
      static_cast<uint16_t>(d.isTemplate ? cls.GetFlags() | kClassFlagTemplate : cls.GetFlags() & ~kClassFlagTemplate));
  cls.SetTemplateParameters(d.templateParameters.c_str());
  cls.SetLibraryClass(d.library);
  cls.SetInheritanceStrategy(static_cast<uint8_t>(d.inheritanceStrategy));
  cls.SetPersistent(d.persistent);
  // A new icon that manages no file, of a class another icon writes, stands for that class: it
  // shows its kind and members. Only an icon of a class the project does not write is complete.
  const bool standsForAnotherIcon = IsNewClassPending() && d.library && TakeClassFromAnotherIcon(cls, cls, false);
  if (IsNewClassPending() && d.library && cls.GetPhase() == 0 && !standsForAnotherIcon) cls.SetPhase(4);
  GetJavaProjectContext().SyncPhaseWithMembers(cls);
  cls.SetProgress(static_cast<int16_t>(ParseNumber(d.progress, 0, 100)));
  cls.SetEstimate(static_cast<int16_t>(ParseNumber(d.estimate, 0, 10000)));

  {
    std::unique_ptr<ClassPE> writer(ClassPE::Create(&cls));
    // A class that starts managing a source file that another class icon manages (the same class
    // on another diagram) does not regenerate it from this icon, which would lose every field the
    // icon does not show: as for a new class, the class stays non-managing and the developer is
    // told why.
    if (IsNewClassPending()) {
      writer->CreateFile();
      // Made one that manages no file, as another icon writes the file: it stands for that class.
      if (cls.IsLibraryClass() && !standsForAnotherIcon) TakeClassFromAnotherIcon(cls, cls, false);
    } else if (old.IsLibraryClass() && !cls.IsLibraryClass() &&
               writer->IsFileWrittenByAnotherClass(GetCurrentClassDiagram())) {
      writer->CreateFile();
      if (cls.GetNameText() != old.GetNameText() || cls.GetPackage() != old.GetPackage())
        writer->RegenerateRelatedFiles();
    } else {
      // An icon that starts managing the class's file writes it from the class, never from its own
      // members, which a non managing icon does not keep alike: renamed or moved at once, it
      // takes them from an icon that holds the class it was (whose file it carries along);
      // otherwise from one that holds the class if the file is there (the icon that managed it
      // was made non managing), when it holds none of its own.
      if (old.IsLibraryClass() && !cls.IsLibraryClass()) {
        const bool empty = !HoldsMembers(cls);
        const bool moved = !IsSameClass(cls, old) &&
                           FileExists(writer->GetFilePathFor(old.GetPackage(), old.GetNameText(), false).c_str());
        if (!(moved && TakeClassFromAnotherIcon(cls, old, empty)) && empty && FileExists(writer->GetFilePath().c_str()))
          TakeClassFromAnotherIcon(cls, cls, true);
      }
      writer->ApplyClassChanges(old);
    }
  }
  SetNewClassPending(false);
  GetJavaWriterUi().RepaintClass(cls);
  GetJavaProjectContext().UpdateAbstractState(cls);
  return DialogResult::Ok;
}

void ClassPEj::ApplyClassChanges(const CClass& old) {
  bool nameChanged, packageChanged, fileNameChanged, headerExtChanged, sourceExtChanged;
  CompareWith(old, nameChanged, packageChanged, fileNameChanged, headerExtChanged, sourceExtChanged);
  bool managed = class_->IsCodeManaged();
  bool moved = false;
  // A package that differs only in case names another directory on this file system.
  std::string oldPath = GetFilePathFor(old.GetPackage(), old.GetNameText(), false);
  std::string newPath = GetFilePath();
  auto keepOldPlace = [&] {
    class_->SetName(old.GetNameText());
    class_->SetPackage(old.GetPackage());
    class_->SetFileName(old.GetFileName());
    // The access was asked for the place refused: where the class stays, every class that names
    // it must still see it.
    if (!CheckClassUses(*class_, class_->GetNameText(), JavaRules::JavaPackageOf(*class_), class_->GetAccess()).empty())
      class_->SetAccess(old.GetAccess());
    GetClassModelUi().RecalcLayout(*class_);
    nameChanged = packageChanged = false;
  };
  if (managed && (nameChanged || packageChanged || oldPath != newPath)) {
    CreatePackageDirectory();
    ClassDiagram* shown = GetCurrentClassDiagram();
    if (oldPath != newPath && !followingAnotherDiagram_ && IsPathWrittenByAnotherClass(shown, newPath)) {
      // Another class icon manages the file of the new name: written from this class, it would
      // lose that class's fields. The class keeps its name and place.
      ShowPathManagedByAnotherBox(newPath);
      keepOldPlace();
      newPath = oldPath;
    } else if (oldPath != newPath && FileExists(oldPath.c_str()) && followingAnotherDiagram_ &&
               FileExists(newPath.c_str())) {
      // The class on the diagram where the edit was made has its file there already; the old one
      // goes with the last class that wrote it.
      if (!IsPathWrittenByAnotherClass(shown, oldPath) && std::remove(oldPath.c_str()) != 0 && errno != ENOENT)
        ShowPathBox("Rename failed", oldPath, MbIcon::Exclamation);
    } else if (oldPath != newPath && FileExists(oldPath.c_str())) {
      // A class of another diagram that still has the old name and package writes the old file:
      // it stays for that class, and this class's file starts as a copy of it.
      const bool shared = IsPathWrittenByAnotherClass(shown, oldPath);
      bool proceed = true;
      if (FileExists(newPath.c_str())) {
        MessageBoxRequest request;
        request.text = LoadResourceString(201);
        request.caption = newPath;
        request.icon = MbIcon::Question;
        request.buttons = MbButtons::YesNo;
        request.taskModal = true;
        proceed = ShowMessageBox(request) == MbAnswer::Yes;
      }
      if (proceed) {
        std::string bytes;
        if (shared ? ReadWholeFile(oldPath, bytes) && WriteSucceeded(WriteFileIfChanged(newPath, bytes))
                   : std::rename(oldPath.c_str(), newPath.c_str()) == 0)
          moved = true;
        else
          ShowPathBox("Rename failed", newPath, MbIcon::Exclamation);
      } else {
        // The file there is another class's and stays as it is: written under the new name, it
        // would get this class's text. The class keeps its name and place, and its own file.
        keepOldPlace();
      }
    }
  }
  if (managed) WriteFile(false);
  // Constructors carry the class's name: find each by its prototype under the old name. Only
  // in the moved file; a file refused or left in place holds other constructors.
  if (managed && nameChanged && moved && class_->GetMethods()) {
    int savedMask = GetMemberChangeMask();
    ClearMemberChangeMask();  // a stale abstract bit would add a second body
    FunctionArray& methods = *class_->GetMethods();
    for (std::size_t i = 0; i < methods.size(); ++i) {
      Function* f = methods[i];
      if (!f || f->GetKind() != kKindConstructor) continue;
      f->SetOwnerClass(const_cast<CClass*>(&old));
      MethodSignature signature(*f);
      f->SetOwnerClass(class_);
      MethodPEj::GetInstance(f)->UpdateSignature(signature);
    }
    ClearMemberChangeMask();
    AddMemberChangeFlags(savedMask);
  }
  if (nameChanged || packageChanged) RegenerateRelatedFiles();
}

bool ClassPEj::RemoveFile() {
  if (!class_->IsCodeManaged()) return true;
  std::string path = GetFilePath();
  if (std::remove(path.c_str()) == 0 || errno == ENOENT) return true;
  ShowPathBox("Rename failed", path, MbIcon::Exclamation);
  return false;
}

namespace {
// Whether a managed class of the diagram other than cls writes the file at path.
bool AnotherClassWrites(const ClassPE& writer, ClassDiagram* diagram, const CClass* cls, const std::string& path) {
  if (diagram == nullptr || diagram->GetIcons() == nullptr) return false;
  for (Icon* icon : *diagram->GetIcons()) {
    auto* other = dynamic_cast<CClass*>(icon);
    if (other == nullptr || other == cls || !other->IsCodeManaged()) continue;
    if (IsSameFile(writer.GetFilePathFor(other->GetPackage(), other->GetNameText(), false), path)) return true;
  }
  return false;
}
}  // namespace

bool ClassPE::IsFileWrittenByAnotherClass(ClassDiagram* shown) const {
  return IsPathWrittenByAnotherClass(shown, GetFilePath());
}

bool ClassPE::IsPathWrittenByAnotherClass(ClassDiagram* shown, const std::string& path) const {
  if (AnotherClassWrites(*this, shown, class_, path)) return true;
  auto* project = dynamic_cast<ModelRepository*>(GetProjectController().GetCurrentProject());
  if (project == nullptr || project->GetDiagrams() == nullptr) return false;
  for (DiagramRef* ref : *project->GetDiagrams()) {
    auto* classRef = dynamic_cast<ClassDiagramRef*>(ref);
    if (classRef == nullptr) continue;
    if (ClassDiagram* loaded = classRef->GetClassDiagram()) {
      if (loaded != shown && AnotherClassWrites(*this, loaded, class_, path)) return true;
      continue;
    }
    // Looked into without loading it: no question, no message, and the reference, the diagram
    // on show and the project stay as they are.
    const std::string file = classRef->GetFilePath();
    std::string bytes;
    if (!ReadWholeFile(file, bytes)) {
      // A diagram whose file is gone holds no class; one that is there but cannot be read may.
      if (FileExists(file.c_str())) return true;
      continue;
    }
    const DiagramReadResult read = ReadDiagramBytes(std::move(bytes), !IsBinaryDiagramPath(classRef->GetFileName()),
                                                    classRef->GetFileName(), true);
    if (read.diagram == nullptr || AnotherClassWrites(*this, read.diagram.get(), class_, path)) return true;
  }
  return false;
}

int ClassPEj::GetFileStatus() {
  if (IsAccessOpen()) return 3;
  return IsFileReadable(GetFilePath()) ? 1 : 0;
}

bool ClassPEj::OpenForSection() {
  if (IsNewClassPending()) {
    ReportResourceMessage(kLevelError, 35);
    return false;
  }
  if (IsAccessOpen()) {
    ReportResourceMessage(kLevelError, 36);
    return false;
  }
  return InitAccess(kJavaFileKind, false);
}

int ClassPEj::EditSection(wxWindow* parent, int, const char* section) {
  if (!FileExists(GetFilePath().c_str()) && !IsNewClassPending() && !IsAccessOpen()) {
    ReportResourceMessage(kLevelError, 37);
    return kSectionFailed;
  }
  if (!OpenForSection()) return kSectionRefused;
  SourceAccess& in = *tokenizer_;
  if (in.NoInput() || in.SkipToMarker(section) != 0) {
    ReportResourceMessage(kLevelError, 37);
    CancelModification();
    return kSectionFailed;
  }
  in.Flush(true);
  std::ostringstream scratch;
  std::ostream* saved = in.SetOutput(&scratch);
  in.SkipToNextMarker();
  in.SetOutput(saved);
  std::string text = scratch.str();
  std::size_t start = text.find_first_not_of(" \t\r\n\v\f");
  text = start == std::string::npos ? std::string() : text.substr(start);
  if (!Confirmed(GetJavaWriterUi().EditCode(parent, section, text))) {
    CancelModification();
    return kSectionFailed;
  }
  NewText() << '\n' << text;
  return CommitModification() ? kSectionDone : kSectionFailed;
}

// Answers 2 when refused and 0 otherwise: a missing section is told to the user in its box, and
// a failed write by the commit's own message.
int ClassPEj::ReplaceSection(wxWindow*, const char* section, std::istream& text) {
  auto notFound = [&] {
    ShowMessageBox(LoadResourceString(37), section ? section : "", MbIcon::None, MbButtons::Ok);
    return kSectionDone;
  };
  if (!FileExists(GetFilePath().c_str()) && !IsNewClassPending() && !IsAccessOpen()) return notFound();
  if (!OpenForSection()) return kSectionRefused;
  SourceAccess& in = *tokenizer_;
  if (in.NoInput() || in.SkipToMarker(section) != 0) {
    CancelModification();
    return notFound();
  }
  in.Flush(true);
  std::ostream* saved = in.SetOutput(nullptr);
  in.SkipToNextMarker();
  in.SetOutput(saved);
  NewText() << '\n';
  NewText() << std::string(std::istreambuf_iterator<char>(text), std::istreambuf_iterator<char>());
  CommitModification();
  return kSectionDone;
}

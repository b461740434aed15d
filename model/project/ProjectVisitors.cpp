// Project visitors: records and visit operations.
#include "model/project/ProjectVisitors.h"

#include "model/classmodel/CClass.h"
#include "model/classmodel/ClassModelHooks.h"
#include "model/project/Diagram.h"
#include "model/project/DiagramRef.h"
#include "model/project/OODBGenerator.h"
#include "model/project/SharedClassIcons.h"
#include "model/projectseams/ProjectSeams.h"
#include "model/util/FileUtil.h"
#include "model/util/TextUtil.h"
#include "zeps/ObjInputStream.h"
#include "zeps/ObjOutputStream.h"

// ---- ClassExtent ----------------------------------------------------------------------------

void ClassExtent::VisitClass(CClass* cls) {
  if (cls == nullptr) return;
  if (skipLibraryClasses_ && cls->IsLibraryClass()) return;
  if (persistentOnly_ && !cls->IsPersistent()) return;
  if (!packageFilter_.empty() && packageFilter_ != cls->GetPackage()) return;
  ClassRef key(cls);
  auto it = classes_.find(key);
  if (it == classes_.end()) {
    classes_.insert(key);
    return;
  }
  // A user class wins over a library class of the same name.
  if (it->GetClass()->IsLibraryClass() && !cls->IsLibraryClass()) {
    classes_.erase(it);
    classes_.insert(key);
  }
}

// ---- ClassFinder ----------------------------------------------------------------------------

void ClassFinder::VisitClass(CClass* cls) {
  if (cls != nullptr && cls->GetName() == className_ && IsSamePackage(cls->GetPackage(), package_)) {
    found_ = cls;
    SetDone();
  }
}

// ---- ClassModifier --------------------------------------------------------------------------

ClassModifier::ClassModifier(CClass* cls, const std::string& newName, const std::string& newPackage,
                             const std::string& newFileName)
    : newName_(newName), newPackage_(newPackage), newFileName_(newFileName), cls_(cls) {}

void ClassModifier::Write(ObjOutputStream& out) {
  DiagramProjectVisitor::Write(out);
  out.WriteString(className_);
  out.WriteString(package_);
  out << static_cast<uint32_t>(updateCount_);
  out.WriteString(newName_);
  out.WriteString(newPackage_);
  out.WriteString(newFileName_);
  out.WriteObject(cls_);
}

Pobject* ClassModifier::Read(ObjInputStream& in) {
  DiagramProjectVisitor::Read(in);
  className_ = in.ReadString();
  package_ = in.ReadString();
  uint32_t count = 0;
  in >> count;
  updateCount_ = static_cast<int32_t>(count);
  newName_ = in.ReadString();
  newPackage_ = in.ReadString();
  newFileName_ = in.ReadString();
  cls_ = in.ReadReferenceAs<CClass>();
  return this;
}

void ClassModifier::VisitProject(DiagramProject*) {
  if (cls_ == nullptr) return;
  className_ = cls_->GetName();
  package_ = cls_->GetPackage();
}

void ClassModifier::VisitDiagram(DiagramRef* ref) {
  auto* classRef = dynamic_cast<ClassDiagramRef*>(ref);
  if (classRef == nullptr || cls_ == nullptr) return;
  ClassFinder finder(package_, className_, true);
  classRef->Accept(finder);
  CClass* found = finder.GetFound();
  if (found == nullptr) return;
  found->SetName(CutToBytes(newName_, kMaxClassNameLength));
  // Only names are limited; a package path may be longer.
  found->SetPackage(newPackage_);
  found->SetFileName(CutToBytes(newFileName_, kMaxClassNameLength));
  // The icon where the edit was made, when it managed the file before and after, holds the class
  // as the user left it: the class here writes that, not what it held before. (One that did not
  // manage it held no members kept alike with the class.)
  if (found->IsCodeManaged() && cls_->IsCodeManaged())
    for (const CClass* edited : GetClassModelContext().GetIconsOfClass(*found))
      if (IsSameManagedClass(*edited, *found)) {
        TakeClassContents(*found, *edited);
        break;
      }
  GetProjectCodeServices().ApplyClassChanges(*found, *cls_);
  classRef->Save();
  ++updateCount_;
}

// ---- Synchronizer ---------------------------------------------------------------------------

Synchronizer::Synchronizer()
    : writesSummary_(true),
      files_(std::make_unique<FileWriteBatchScope>()),
      metadata_(GetProjectCodeServices().BeginCodeBatch()) {
  // The summary file starts empty, even when no diagram is visited.
  WriteFileIfChanged(kSummaryFile, std::string());
}

Synchronizer::Synchronizer(ObjInputStream* in) : DiagramProjectVisitor(in) {}

Synchronizer::~Synchronizer() {
  // Ending the batch writes the package metadata it collected.
  metadata_.reset();
  if (writesSummary_) WriteFileIfChanged(kSummaryFile, summary_);
}

void Synchronizer::VisitDiagram(DiagramRef* ref) {
  if (ref == nullptr) return;
  unsigned firstId = 0;
  if (auto* diagram = dynamic_cast<ClassDiagram*>(ref->GetDiagram())) {
    if (OODBGenerator* generator = diagram->GetGenerator()) firstId = generator->GetFirstClassId();
  }
  summary_ += ref->GetFileName() + " ClassId base: " + std::to_string(firstId) + "\r\n";
}

void Synchronizer::VisitClass(CClass* cls) {
  if (cls != nullptr) GetProjectCodeServices().RegenerateClassSource(*cls);
}

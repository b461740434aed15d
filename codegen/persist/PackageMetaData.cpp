// The package metadata batch and the package files it writes when it ends.
#include "codegen/persist/PackageMetaData.h"

#include <sstream>

#include "codegen/persist/PersistenceGenerators.h"
#include "model/classmodel/CClass.h"
#include "model/project/Diagram.h"
#include "model/project/DiagramProject.h"
#include "model/projectseams/ProjectState.h"
#include "model/project/ProjectVisitors.h"
#include "model/util/FileUtil.h"

namespace {
PackageMetaDataGenerator* currentBatch = nullptr;
}  // namespace

PackageMetaDataGenerator::PackageMetaDataGenerator() {
  if (currentBatch == nullptr) {
    currentBatch = this;
    owner_ = true;
  }
}

PackageMetaDataGenerator::~PackageMetaDataGenerator() {
  if (!owner_) return;
  // Generating a package file regenerates no class, yet clear the pointer first so that
  // nothing registered while the files are written can reach a batch that is going away.
  currentBatch = nullptr;
  for (const std::string& package : packages_) GeneratePackageFile(package);
}

PackageMetaDataGenerator* PackageMetaDataGenerator::Current() { return currentBatch; }

void PackageMetaDataGenerator::RegisterPackage(const std::string& package) {
  if (currentBatch != nullptr) currentBatch->AddPackage(package);
}

void PackageMetaDataGenerator::AddPackage(const std::string& package) { packages_.insert(package); }

bool PackageMetaDataGenerator::WriteFile(const std::string& path, const std::string& text) {
  return WriteSucceeded(WriteGeneratedFile(path, text));
}

void PackageMetaDataGenerator::GeneratePackageFile(const std::string& package) {
  ClassExtent extent(package);
  extent.SetPersistentOnly(true);
  extent.SetSkipLibraryClasses(true);
  if (DiagramProject* project = GetProjectController().GetCurrentProject()) {
    project->Accept(extent);
  } else if (ClassDiagram* diagram = GetCurrentClassDiagram()) {
    // A diagram shown outside a project: its own classes.
    diagram->VisitClasses(extent);
  }

  OODBGen_Orm* fileGenerator = nullptr;
  std::string path;
  std::ostringstream text;
  for (const ClassRef& ref : extent.GetClasses()) {
    CClass* cls = ref.GetClass();
    if (cls == nullptr || cls->IsInterface()) continue;
    auto* diagram = dynamic_cast<ClassDiagram*>(cls->GetOwnerObject());
    auto* orm = diagram != nullptr ? dynamic_cast<OODBGen_Orm*>(diagram->GetGenerator()) : nullptr;
    if (orm == nullptr) continue;
    // The class's association ends answer through its own diagram's generator.
    CurrentDiagramScope scope(diagram);
    if (fileGenerator == nullptr) {
      // The first class's generator names the file and writes its frame.
      fileGenerator = orm;
      path = orm->GetPackageMappingFileName(package);
      orm->WriteMappingFileHeader(text, package);
    }
    if (orm->GetMetaDataScope() == 1) orm->WriteClassMapping(*cls, text);
  }
  if (fileGenerator == nullptr) return;
  fileGenerator->WriteMappingFileFooter(text);
  WriteFile(path, text.str());
}

std::unique_ptr<CodeBatch> PersistenceCodeServices::BeginCodeBatch() {
  return std::make_unique<PackageMetaDataGenerator>();
}

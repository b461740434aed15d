// PackageMetaDataGenerator: a scoped batch of package-level metadata. While classes are
// generated, generators register the packages whose metadata is kept per package; when the
// outermost batch ends it writes one metadata file per registered package. Batches nest: an
// inner batch registers with the outer one and writes nothing itself.
#pragma once

#include <memory>
#include <set>
#include <string>

#include "codegen/java/ProjectJavaServices.h"
#include "model/projectseams/ProjectSeams.h"

class PackageMetaDataGenerator : public CodeBatch {
public:
  PackageMetaDataGenerator();
  ~PackageMetaDataGenerator() override;
  PackageMetaDataGenerator(const PackageMetaDataGenerator&) = delete;
  PackageMetaDataGenerator& operator=(const PackageMetaDataGenerator&) = delete;

  virtual void AddPackage(const std::string& package);
  // Writes the text unless the file already holds it; false when writing failed.
  virtual bool WriteFile(const std::string& path, const std::string& text);
  // Collects the persistent classes of the package in the open project and writes the
  // package file of their object/relational generator.
  virtual void GeneratePackageFile(const std::string& package);

  // Adds the package to the current batch; nothing without one.
  static void RegisterPackage(const std::string& package);
  // The outermost batch alive, or null.
  static PackageMetaDataGenerator* Current();

  bool IsOwner() const { return owner_; }
  const std::set<std::string>& GetPackages() const { return packages_; }

private:
  std::set<std::string> packages_;
  bool owner_ = false;
};

// The Java writers' services whose code batches collect package metadata: what the program
// installs (the Java layer itself knows nothing of persistence metadata).
class PersistenceCodeServices : public JavaCodeServices {
public:
  // A package metadata batch (nested in the one already open, if any).
  std::unique_ptr<CodeBatch> BeginCodeBatch() override;
};

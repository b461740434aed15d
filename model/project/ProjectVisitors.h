// Project visitors: the visitors that walk a project's diagrams and classes (their base,
// DiagramProjectVisitor, is in model/projectseams) and collect classes (ClassExtent), find one (ClassFinder), carry a
// class change into every diagram (ClassModifier), regenerate every managed file (Synchronizer) and load every diagram
// (ClassDiagramRefresher).
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <set>
#include <string>

#include "model/project/ClassRef.h"
#include "model/projectseams/DiagramProjectVisitor.h"
#include "model/util/FileUtil.h"
#include "zeps/Pobject.h"

class CClass;
class CodeBatch;
class DiagramProject;
class DiagramRef;

class ClassExtent : public DiagramProjectVisitor {
public:
  using ClassSet = std::set<ClassRef, ClassRefLess>;

  explicit ClassExtent(const std::string& packageFilter = std::string()) : packageFilter_(packageFilter) {}
  explicit ClassExtent(ObjInputStream* in) : DiagramProjectVisitor(in) {}

  const char* GetClassName() const override { return "ClassExtent"; }

  void VisitClass(CClass* cls) override;
  virtual std::string GetPackageFilter() const { return packageFilter_; }
  virtual void SetPackageFilter(const std::string& filter) { packageFilter_ = filter; }
  virtual bool GetPersistentOnly() const { return persistentOnly_; }
  virtual void SetPersistentOnly(bool on) { persistentOnly_ = on; }
  virtual bool GetSkipLibraryClasses() const { return skipLibraryClasses_; }
  virtual void SetSkipLibraryClasses(bool on) { skipLibraryClasses_ = on; }

  const ClassSet& GetClasses() const { return classes_; }

private:
  ClassSet classes_;
  std::string packageFilter_;
  bool persistentOnly_ = false;
  bool skipLibraryClasses_ = false;
};

class ClassFinder : public DiagramProjectVisitor {
public:
  ClassFinder(const std::string& package, const std::string& className, bool visitLibraryClasses = false)
      : DiagramProjectVisitor(visitLibraryClasses), package_(package), className_(className) {}
  explicit ClassFinder(ObjInputStream* in) : DiagramProjectVisitor(in) {}

  const char* GetClassName() const override { return "ClassFinder"; }

  void VisitClass(CClass* cls) override;
  virtual std::string GetPackage() const { return package_; }
  virtual void SetPackage(const std::string& package) { package_ = package; }
  virtual void SetClassName(const std::string& name) { className_ = name; }

  CClass* GetFound() const { return found_; }

private:
  std::string package_;
  std::string className_;
  CClass* found_ = nullptr;
};

class ClassModifier : public DiagramProjectVisitor {
public:
  static constexpr int16_t kClassId = 106;

  ClassModifier(CClass* cls, const std::string& newName, const std::string& newPackage, const std::string& newFileName);
  explicit ClassModifier(ObjInputStream* in) : DiagramProjectVisitor(in) {}

  int16_t GetClassId() const override { return kClassId; }
  const char* GetClassName() const override { return "ClassModifier"; }
  void Write(ObjOutputStream& out) override;
  Pobject* Read(ObjInputStream& in) override;

  void VisitProject(DiagramProject* project) override;
  void VisitDiagram(DiagramRef* ref) override;
  virtual int32_t GetUpdateCount() const { return updateCount_; }
  virtual void SetUpdateCount(int32_t count) { updateCount_ = count; }
  virtual void SetClassName(const std::string& name) { className_ = name; }
  virtual std::string GetPackage() const { return package_; }
  virtual void SetPackage(const std::string& package) { package_ = package; }

private:
  std::string className_;
  std::string package_;
  int32_t updateCount_ = 0;
  std::string newName_;
  std::string newPackage_;
  std::string newFileName_;
  CClass* cls_ = nullptr;  // not owned
};

// Writes "classIdSummary.txt" in the current directory and regenerates every managed file.
class Synchronizer : public DiagramProjectVisitor {
public:
  static constexpr int16_t kClassId = 107;
  static constexpr const char* kSummaryFile = "classIdSummary.txt";

  Synchronizer();
  explicit Synchronizer(ObjInputStream* in);
  ~Synchronizer() override;

  int16_t GetClassId() const override { return kClassId; }
  const char* GetClassName() const override { return "Synchronizer"; }

  void VisitDiagram(DiagramRef* ref) override;
  void VisitClass(CClass* cls) override;

private:
  std::string summary_;
  bool writesSummary_ = false;
  // Every file the run writes goes out as one durable batch when the visitor ends (after the
  // metadata and the summary, declared before them so that it ends last).
  std::unique_ptr<FileWriteBatchScope> files_;
  std::unique_ptr<CodeBatch> metadata_;
};

// Loads every diagram of the project once; those whose files are missing are dropped.
class ClassDiagramRefresher : public DiagramProjectVisitor {
public:
  ClassDiagramRefresher() = default;
  explicit ClassDiagramRefresher(ObjInputStream* in) : DiagramProjectVisitor(in) {}
  const char* GetClassName() const override { return "ClassDiagramRefresher"; }
};

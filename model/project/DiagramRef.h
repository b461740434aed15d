// Diagram references: DiagramRef (category, display name, project, loaded diagram),
// ClassDiagramRef (a diagram file it loads and saves) and UnloadedClassDiagramRef (the
// placeholder project's blank diagram).
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "zeps/Pobject.h"

class ClassDiagram;
class Diagram;
class DiagramProject;
class DiagramProjectVisitor;

class DiagramRef : public Pobject {
public:
  static constexpr int16_t kClassId = 8523;

  DiagramRef();
  explicit DiagramRef(ObjInputStream*);
  ~DiagramRef() override;
  DiagramRef(const DiagramRef&) = delete;
  DiagramRef& operator=(const DiagramRef&) = delete;

  int16_t GetClassId() const override { return kClassId; }
  const char* GetClassName() const override { return "DiagramRef"; }
  void Write(ObjOutputStream& out) override;
  Pobject* Read(ObjInputStream& in) override;

  virtual std::string GetCategory() const { return category_; }
  virtual void SetCategory(const std::string& code) { category_ = code; }
  // The loaded diagram, without loading it.
  virtual Diagram* GetDiagram() { return nullptr; }
  virtual std::string GetFileName() const { return "NoDiagFilename"; }
  virtual bool IsBefore(const DiagramRef& other) const;
  // True when the file now holds the diagram (or there was nothing to write, or the user chose to
  // keep a file another program changed).
  virtual bool Save() { return true; }
  virtual Diagram* Load() { return nullptr; }
  virtual Diagram* CreateNewDiagram() { return nullptr; }
  virtual void SyncNameFromDiagram() {}
  virtual std::string GetName() const { return name_; }
  virtual void SetName(const std::string& name) { name_ = name; }
  virtual DiagramProject* GetProject() const { return project_; }
  virtual void SetProject(DiagramProject* project) { project_ = project; }

protected:
  std::string category_;
  std::string name_;
  std::unique_ptr<Diagram> diagram_;
  DiagramProject* project_ = nullptr;  // not owned
};

// How the last Load of a reference ended.
enum class DiagramLoadStatus {
  NotTried,
  Loaded,      // the diagram is loaded (read now or kept from before)
  Missing,     // the file could not be opened: the reference may be dropped from the project
  Unreadable,  // the file exists but could not be read: the reference stays, the file is untouched
};

class ClassDiagramRef : public DiagramRef {
public:
  static constexpr int16_t kClassId = 8501;

  ClassDiagramRef(DiagramProject* project, const std::string& fileName);
  explicit ClassDiagramRef(ObjInputStream* in);
  ~ClassDiagramRef() override;

  int16_t GetClassId() const override { return kClassId; }
  const char* GetClassName() const override { return "ClassDiagramRef"; }
  void Write(ObjOutputStream& out) override;
  Pobject* Read(ObjInputStream& in) override;

  Diagram* GetDiagram() override { return diagram_.get(); }
  std::string GetFileName() const override { return fileName_; }
  bool Save() override;
  Diagram* Load() override;
  Diagram* CreateNewDiagram() override;
  void SyncNameFromDiagram() override;

  virtual void SetFileName(const std::string& name) { fileName_ = name; }
  virtual int64_t ZeroFileTime() const { return 0; }
  // Loads the diagram when the visitor wants classes and visits it; false when it cannot be
  // loaded because its file is missing (an unreadable file answers true and is not visited).
  virtual bool Accept(DiagramProjectVisitor& visitor);
  // The file's last-write time, zero when it does not exist.
  virtual int64_t GetFileTime() const;
  virtual void Unload();

  // The one path under which the diagram file is read and written: the file name without any
  // directory, in the project directory (the name as listed when there is no project directory).
  std::string GetFilePath() const;
  ClassDiagram* GetClassDiagram() const;
  DiagramLoadStatus GetLoadStatus() const { return loadStatus_; }
  int64_t GetSeenTime() const { return seenTime_; }

private:
  void ReplaceDiagram(std::unique_ptr<ClassDiagram> fresh);

  std::string fileName_;
  int64_t seenTime_ = 0;
  DiagramLoadStatus loadStatus_ = DiagramLoadStatus::NotTried;
  // Lets a save that waits for its batch of files know whether this reference is still there.
  std::shared_ptr<ClassDiagramRef*> self_ = std::make_shared<ClassDiagramRef*>(this);
};

// The one path under which a diagram file named fileName is read and written: the name without
// any directory, in project's directory (the name as given when there is no project directory).
std::string DiagramFilePathIn(DiagramProject* project, const std::string& fileName);

class UnloadedClassDiagramRef : public DiagramRef {
public:
  static constexpr int16_t kClassId = 8524;

  UnloadedClassDiagramRef();
  explicit UnloadedClassDiagramRef(ObjInputStream* in);

  int16_t GetClassId() const override { return kClassId; }
  const char* GetClassName() const override { return "UnloadedClassDiagramRef"; }

  // An empty class diagram, made on first use.
  Diagram* GetDiagram() override;
  std::string GetFileName() const override { return std::string(); }
  Diagram* Load() override { return nullptr; }
  Diagram* CreateNewDiagram() override { return nullptr; }
  // The blank diagram is never written: only a warning.
  bool Save() override;
};

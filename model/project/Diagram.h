// Diagram: one drawing with its texts, icons and reference manager; ClassDiagram adds what code
// generation needs per diagram (default package, class counter, container library, generator).
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "model/classmodel/PtrArray.h"
#include "zeps/Pobject.h"
#include "zeps/RefMgr.h"

class Icon;
class DiagramProjectVisitor;
class OODBGenerator;

using IconArray = PtrArray<Icon>;

class Diagram : public Pobject {
public:
  static constexpr int16_t kClassId = 15101;

  // "Untitled", an empty owning icon list and a uoid manager (auto-assign, counter 0, mode 1).
  Diagram();
  // Stream constructor: empty strings, neither list nor manager (Read makes them).
  explicit Diagram(ObjInputStream*);
  ~Diagram() override;
  Diagram(const Diagram&) = delete;
  Diagram& operator=(const Diagram&) = delete;

  int16_t GetClassId() const override { return kClassId; }
  const char* GetClassName() const override { return "Diagram"; }
  void Write(ObjOutputStream& out) override;
  Pobject* Read(ObjInputStream& in) override;

  virtual void FixUpAfterRead(int16_t formatVersion);
  virtual std::string GetName() const { return name_; }
  virtual void SetName(const std::string& name) { name_ = name; }
  virtual std::string GetDescription() const { return description_; }
  virtual void SetDescription(const std::string& text) { description_ = text; }
  virtual std::string GetNotes() const { return notes_; }
  virtual void SetNotes(const std::string& text) { notes_ = text; }
  virtual IconArray* GetIcons() const { return icons_.get(); }
  virtual void AddIcon(Icon* icon);
  // Hands the classes to the visitor (library classes only when it visits them) until it is done.
  virtual void VisitClasses(DiagramProjectVisitor& visitor);
  virtual void SetAnalyst(const std::string& text) { analyst_ = text; }
  virtual std::string GetAnalyst() const { return analyst_; }
  // Takes ownership; the manager held before is deleted.
  virtual void SetRefMgr(std::unique_ptr<RefMgr> refMgr);
  virtual RefMgr* GetRefMgr() const { return refMgr_.get(); }

  // The manager as a uoid manager; a diagram without one gets a new one (auto-assign, mode 1).
  UoidRefMgr* GetUoidRefMgr();

protected:
  // Reads the icon list into icons_ (made when missing).
  void ReadIconList(ObjInputStream& in);

  std::string name_;
  std::string description_;
  std::string notes_;
  std::string analyst_;
  std::unique_ptr<IconArray> icons_;
  std::unique_ptr<RefMgr> refMgr_;
};

class ClassDiagram : public Diagram {
public:
  static constexpr int16_t kClassId = 15100;
  // Files written before the class diagram had its own id.
  static constexpr int16_t kOldClassId = 10;

  ClassDiagram();
  explicit ClassDiagram(ObjInputStream* in);
  ~ClassDiagram() override;

  int16_t GetClassId() const override { return kClassId; }
  const char* GetClassName() const override { return "ClassDiagram"; }
  void Write(ObjOutputStream& out) override;
  Pobject* Read(ObjInputStream& in) override;
  // Records the diagram as the owner of a class before appending it.
  void AddIcon(Icon* icon) override;

  virtual void ReadOldLayout(ObjInputStream& in);
  virtual uint16_t GetClassCounter() const { return classCounter_; }
  virtual void SetClassCounter(uint16_t counter) { classCounter_ = counter; }
  // Counts the class and answers a new unique id for its class number.
  virtual uint32_t NextClassNumber();
  virtual std::string GetDefaultPackage() const { return defaultPackage_; }
  virtual void SetDefaultPackage(const std::string& package) { defaultPackage_ = package; }
  virtual uint16_t GetContainerLibrary() const { return containerLibrary_; }
  virtual void SetContainerLibrary(uint16_t library) { containerLibrary_ = library; }
  virtual OODBGenerator* GetGenerator() const { return generator_.get(); }
  // Deletes the generator held before, keeps this one and tells it that it was installed.
  virtual void SetGenerator(std::unique_ptr<OODBGenerator> generator);
  // The full path of a file of the current project (empty without a project).
  virtual void MakeFilePath(std::string& out, const std::string& directory, const std::string& name,
                            const std::string& extension);

  // Takes over the reading stream's reference manager once the whole diagram has been read (a
  // manager of another kind is replaced by a uoid manager, auto-assign off, mode 1). The loader
  // calls this after the root object's read has returned, never from inside Read, so that no
  // manager is freed while its own read is on the stack.
  void AdoptStreamRefMgr(ObjInputStream& in);

private:
  void RecordOwnerOfClasses();

  uint16_t classCounter_ = 100;
  std::string defaultPackage_;
  uint16_t containerLibrary_ = 0;
  std::unique_ptr<OODBGenerator> generator_;
};

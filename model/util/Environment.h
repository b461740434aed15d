// Environment: the one settings object of a running program: display switches, the history
// of recently shown diagrams, unique ids of model objects, and the diagram categories.
#pragma once

#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include "model/util/ProjectDiagramRef.h"
#include "model/util/Stereotype.h"
#include "model/util/System.h"

class Environment;

// The program-wide Environment, or null while none exists.
Environment* GetEnvironment();

class Environment : public System {
public:
  static constexpr int16_t kClassId = 15525;
  static constexpr std::size_t kMaxHistory = 50;
  // 14398 days after 1970-01-01 is 2009-06-03, the day count's origin.
  static constexpr int64_t kIdEpochDays = 14398;

  using History = std::list<ProjectDiagramRef>;
  using Clock = std::function<int64_t()>;  // seconds since 1970
  using Random = std::function<int()>;     // draws like rand()

  // Registers itself as the program-wide Environment, builds the categories, loads the history,
  // reads the display switches and makes sure the custom reference-code templates exist.
  Environment();
  // Writes the switches and the history to the settings file; unregisters itself.
  ~Environment() override;
  // Stream constructor: neutral fields, nothing read from the settings file.
  explicit Environment(ObjInputStream*);
  Environment(const Environment&) = delete;
  Environment& operator=(const Environment&) = delete;

  int16_t GetClassId() const override { return kClassId; }
  const char* GetClassName() const override { return "Environment"; }
  void Write(ObjOutputStream& out) override;
  Pobject* Read(ObjInputStream& in) override;

  // Unique ids: a new id is drawn until it differs from every id handed out in this run and
  // every id registered from the files read.
  virtual uint32_t NewUniqueId();
  virtual uint32_t GenerateUniqueId();
  // Ids of loaded model objects take part in the uniqueness test.
  void RegisterUsedId(uint32_t id);
  bool IsIdInUse(uint32_t id) const;
  // Tests: fixed time and draws. Null restores time() and rand().
  void SetIdSources(Clock clock, Random random);

  virtual bool GetShowInheritance() const { return showInheritance_; }
  virtual void SetShowInheritance(bool on) { showInheritance_ = on; }
  virtual bool GetShowAssociations() const { return showAssociations_; }
  virtual void SetShowAssociations(bool on) { showAssociations_ = on; }
  virtual bool GetShowDepends() const { return showDepends_; }
  virtual void SetShowDepends(bool on) { showDepends_ = on; }

  virtual Stereotype* FindCategory(const std::string& code);
  virtual const std::vector<std::unique_ptr<Stereotype>>& GetCategories() const { return categories_; }

  // History. A diagram is named by its project's file name and its own file name (the
  // diagram reference's), compared exactly.
  virtual const History& GetRecentDiagrams() const { return history_; }
  virtual void AddRecentDiagram(const std::string& projectFile, const std::string& diagramFile,
                                const std::string& diagramName);
  virtual void RemoveRecentDiagram(const std::string& projectFile, const std::string& diagramFile);
  virtual bool FindRecentDiagram(History::iterator& it, const std::string& projectFile, const std::string& diagramFile);
  virtual bool CanGoBack() const;
  virtual bool GoBack(std::string& project, std::string& diagram, std::string& name, bool peek);
  virtual bool CanGoForward() const;
  virtual bool GoForward(std::string& project, std::string& diagram, std::string& name, bool peek);
  virtual bool HasCurrentDiagram() const { return current_ != history_.end(); }
  virtual bool GetCurrentDiagram(std::string& project, std::string& diagram) const;
  virtual void EnsureCustomCodeGenRefs();
  virtual void FindLastDiagramOfProject(std::string& diagram, const std::string& project);
  virtual void LoadRecentDiagrams();
  virtual void SaveRecentDiagrams();

  // The index of the current entry, or -1.
  int GetCurrentIndex() const;

private:
  void ResetFields();
  void BuildCategories();

  History history_;
  History::iterator current_;
  bool showInheritance_ = true;
  bool showAssociations_ = true;
  bool showDepends_ = true;
  bool randomSeeded_ = false;
  std::vector<uint32_t> idsInUse_;  // sorted ascending
  std::vector<std::unique_ptr<Stereotype>> categories_;
  std::unique_ptr<Stereotype> allCategory_;
  Clock clock_;
  Random random_;
};

// The default reference-code templates written when [CustomCodeGenRef_1] "1" is missing.
inline constexpr const char* kCustomCodeGenRef1Section = "CustomCodeGenRef_1";
inline constexpr const char* kCustomCodeGenRefMSection = "CustomCodeGenRef_m";

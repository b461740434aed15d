// Diagram categories: DiagramCategory (references sorted by display name) and DiagramCataloger,
// which files every diagram of a project under its category code without loading it.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "model/project/ProjectVisitors.h"

class DiagramCategory : public Pobject {
public:
  static constexpr int16_t kClassId = 114;

  DiagramCategory() = default;
  explicit DiagramCategory(ObjInputStream*) {}
  ~DiagramCategory() override = default;

  int16_t GetClassId() const override { return kClassId; }
  const char* GetClassName() const override { return "DiagramCategory"; }
  void Write(ObjOutputStream& out) override;
  Pobject* Read(ObjInputStream& in) override;

  // Inserts and keeps the list sorted (display names, ignoring case; equal names keep the order
  // in which they were added).
  virtual void AddDiagram(DiagramRef* ref);
  virtual const std::vector<DiagramRef*>& GetDiagrams() const { return diagrams_; }

private:
  void Sort();

  std::vector<DiagramRef*> diagrams_;  // not owned
};

class DiagramCataloger : public DiagramProjectVisitor {
public:
  static constexpr int16_t kClassId = 113;
  using CategoryMap = std::map<std::string, std::unique_ptr<DiagramCategory>>;

  DiagramCataloger();
  explicit DiagramCataloger(ObjInputStream* in);

  int16_t GetClassId() const override { return kClassId; }
  const char* GetClassName() const override { return "DiagramCataloger"; }
  void Write(ObjOutputStream& out) override;
  Pobject* Read(ObjInputStream& in) override;

  bool WantsClasses() const override { return false; }
  void VisitDiagram(DiagramRef* ref) override;
  virtual const CategoryMap& GetCategories() const { return categories_; }

  DiagramCategory* GetAll() const { return all_; }

private:
  CategoryMap categories_;
  DiagramCategory* all_ = nullptr;  // held in categories_ under "0ALL"
};

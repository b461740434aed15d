// The rules of the three list dialogs of projects and diagrams: the diagram explorer, the
// recent-diagrams list and the category selector.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "model/project/DiagramCataloger.h"
#include "model/util/ProjectDiagramRef.h"

class DiagramProject;
class DiagramRef;
class Stereotype;

class DiagramExplorerModel {
public:
  // Files every diagram of the project under its category.
  explicit DiagramExplorerModel(DiagramProject& project);

  // The category codes in combo order, with their display names.
  const std::vector<std::string>& GetCodes() const { return codes_; }
  std::vector<std::string> GetCategoryNames() const;
  // The entry selected first: the project's remembered category, else "0ALL" (-1: none).
  int GetInitialCategory() const;
  // The diagrams of a category in list order.
  std::vector<DiagramRef*> GetDiagrams(int category) const;
  // The close check: a category and a diagram must be selected (otherwise the user is told and
  // null comes back). The project remembers the category.
  DiagramRef* Choose(int category, int diagram);

private:
  DiagramProject& project_;
  DiagramCataloger cataloger_;
  std::vector<std::string> codes_;
};

class RecentDiagramsModel {
public:
  explicit RecentDiagramsModel(std::vector<ProjectDiagramRef> history) : history_(std::move(history)) {}
  // "project file<TAB>diagram name", front to back.
  std::vector<std::string> GetLines() const;
  // The close check: a copy of the chosen entry, or false after telling the user.
  bool Choose(int row, ProjectDiagramRef& chosen) const;

private:
  std::vector<ProjectDiagramRef> history_;
};

class CategorySelectorModel {
public:
  // The categories of the Environment (not owned); code: the caller's category code.
  CategorySelectorModel(std::vector<Stereotype*> categories, std::string code);
  std::vector<std::string> GetNames() const;
  // The row of the caller's code, or -1.
  int GetInitialRow() const;
  std::string GetDescription(int row) const;
  // The close check: the chosen category's code, or false after telling the user.
  bool Choose(int row, std::string& code) const;

private:
  std::vector<Stereotype*> categories_;
  std::string code_;
};

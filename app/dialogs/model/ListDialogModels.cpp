// The rules of the diagram explorer, the recent-diagrams list and the category selector.
#include "app/dialogs/model/ListDialogModels.h"

#include "model/project/DiagramProject.h"
#include "model/project/DiagramRef.h"
#include "model/util/Environment.h"
#include "model/util/Stereotype.h"
#include "platform/MessageBox.h"

// codes_ takes the catalog's category keys in the catalog's own iteration order. Every category
// index the other methods take is a position in codes_, so a combo row and a code stay paired.
DiagramExplorerModel::DiagramExplorerModel(DiagramProject& project) : project_(project) {
  project_.Accept(cataloger_);
  for (const auto& entry : cataloger_.GetCategories()) codes_.push_back(entry.first);
}

std::vector<std::string> DiagramExplorerModel::GetCategoryNames() const {
  std::vector<std::string> names;
  Environment* env = GetEnvironment();
  for (const std::string& code : codes_) {
    // A code the environment knows shows its category's name. With no environment, or with a code
    // it does not know, the all-categories code shows as "All" and any other code shows as itself.
    Stereotype* category = env != nullptr ? env->FindCategory(code) : nullptr;
    names.push_back(category != nullptr ? category->GetName() : code == kAllCategoryCode ? "All" : code);
  }
  return names;
}

int DiagramExplorerModel::GetInitialCategory() const {
  const std::string remembered = project_.GetExplorerCategory();
  int all = -1;
  // The remembered code wins wherever it sits; the all-categories row is only noted in passing.
  // With the remembered code at index 3 and the all code at 0, the answer is 3. An empty
  // remembered code matches nothing, and with neither found the result stays -1.
  for (std::size_t i = 0; i < codes_.size(); ++i) {
    if (!remembered.empty() && codes_[i] == remembered) return static_cast<int>(i);
    if (codes_[i] == kAllCategoryCode) all = static_cast<int>(i);
  }
  return all;
}

std::vector<DiagramRef*> DiagramExplorerModel::GetDiagrams(int category) const {
  // An index off either end, such as -1 from an empty combo, gives an empty list. So does a code
  // whose catalog entry is missing or null.
  if (category < 0 || category >= static_cast<int>(codes_.size())) return {};
  auto it = cataloger_.GetCategories().find(codes_[static_cast<std::size_t>(category)]);
  if (it == cataloger_.GetCategories().end() || !it->second) return {};
  return it->second->GetDiagrams();
}

DiagramRef* DiagramExplorerModel::Choose(int category, int diagram) {
  // The category is checked before the diagram, so the user hears about the first thing missing.
  // Each refusal returns null and leaves the project's remembered category as it was.
  if (category < 0 || category >= static_cast<int>(codes_.size())) {
    ShowMessageBox("Please select a diagram category then select a diagram", "No diagram category selected",
                   MbIcon::Information);
    return nullptr;
  }
  std::vector<DiagramRef*> diagrams = GetDiagrams(category);
  if (diagram < 0 || diagram >= static_cast<int>(diagrams.size())) {
    ShowMessageBox("Please select a diagram and press OK", "No diagram selected", MbIcon::Information);
    return nullptr;
  }
  // Only a completed choice is remembered, and GetInitialCategory reads it back the next time the
  // explorer is built on this project.
  project_.SetExplorerCategory(codes_[static_cast<std::size_t>(category)]);
  return diagrams[static_cast<std::size_t>(diagram)];
}

std::vector<std::string> RecentDiagramsModel::GetLines() const {
  std::vector<std::string> lines;
  // Each entry becomes one tab-separated line in history order, so row i of the list is
  // history_[i], the index Choose takes.
  for (const ProjectDiagramRef& entry : history_)
    lines.push_back(entry.GetProjectFile() + "\t" + entry.GetDiagramName());
  return lines;
}

bool RecentDiagramsModel::Choose(int row, ProjectDiagramRef& chosen) const {
  if (row < 0 || row >= static_cast<int>(history_.size())) {
    ShowMessageBox("Please select a diagram", "No diagram selected", MbIcon::Information);
    return false;
  }
  const ProjectDiagramRef& entry = history_[static_cast<std::size_t>(row)];
  // The chosen entry is rebuilt from its project file, diagram file and diagram name, so the
  // caller's value is filled field by field from the stored entry.
  chosen = ProjectDiagramRef(entry.GetProjectFile(), entry.GetDiagramFile(), entry.GetDiagramName());
  return true;
}

CategorySelectorModel::CategorySelectorModel(std::vector<Stereotype*> categories, std::string code)
    : categories_(std::move(categories)), code_(std::move(code)) {}

std::vector<std::string> CategorySelectorModel::GetNames() const {
  std::vector<std::string> names;
  for (Stereotype* category : categories_) names.push_back(category->GetName());
  return names;
}

int CategorySelectorModel::GetInitialRow() const {
  // The first category whose code equals the caller's gives the row; -1 leaves nothing selected.
  for (std::size_t i = 0; i < categories_.size(); ++i)
    if (categories_[i]->GetCode() == code_) return static_cast<int>(i);
  return -1;
}

std::string CategorySelectorModel::GetDescription(int row) const {
  // A row outside the list, such as -1 with nothing selected, describes as an empty string.
  return row >= 0 && row < static_cast<int>(categories_.size())
             ? categories_[static_cast<std::size_t>(row)]->GetDescription()
             : std::string();
}

bool CategorySelectorModel::Choose(int row, std::string& code) const {
  // An out-of-range row tells the user and leaves code untouched.
  if (row < 0 || row >= static_cast<int>(categories_.size())) {
    ShowMessageBox("Please select a diagram category", "No diagram category selected", MbIcon::Information);
    return false;
  }
  code = categories_[static_cast<std::size_t>(row)]->GetCode();
  return true;
}

// The project and diagram dialogs: the diagram explorer, the diagram properties, the project
// options wizard, the recent diagrams and the category selector; and AppProjectDialogs, which
// the project controller runs them through.
#pragma once

#include <memory>
#include <string>

#include "app/dialogs/DialogBases.h"
#include "app/dialogs/model/DiagramPropertiesModel.h"
#include "app/dialogs/model/ListDialogModels.h"
#include "app/dialogs/model/ProjectOptionsWizard.h"
#include "model/controller/ControllerApplication.h"

class wxButton;
class wxChoice;
class wxListBox;
class wxListView;
class wxRadioButton;
class wxStaticBoxSizer;
class wxTextCtrl;

class TDiagramExplorerDialog : public DialogWithHelpBut {
public:
  // chosen: receives the diagram picked on OK.
  TDiagramExplorerDialog(wxWindow* parent, DiagramProject& project, DiagramRef*& chosen);
  wxChoice* GetCategoryCombo() const { return combo_; }
  wxListBox* GetDiagramList() const { return list_; }
  void ListCategory(int category);

protected:
  bool StoreControls() override;

private:
  DiagramExplorerModel model_;
  DiagramRef*& chosen_;
  wxChoice* combo_ = nullptr;
  wxListBox* list_ = nullptr;
};

class TDiagramPropertiesDialog : public DialogWithHelpBut {
public:
  TDiagramPropertiesDialog(wxWindow* parent, ClassDiagramRef& ref, bool newDiagram);

protected:
  void LoadControls() override;
  bool StoreControls() override;

private:
  DiagramPropertiesModel model_;
};

class TProjectOptionDialog : public DialogWithHelpBut {
public:
  TProjectOptionDialog(wxWindow* parent, ProjectOptionsData& data, bool newProject);

  ProjectOptionsWizard& GetWizard() { return wizard_; }
  void ShowPage();
  void CmNext();
  void CmBack();
  void CmChange();

protected:
  void LoadControls() override;
  bool StoreControls() override;

private:
  ProjectOptionsWizard wizard_;
  wxStaticBoxSizer* group_ = nullptr;
  wxSizer* pages_[5] = {};
};

class TRecentDiagramsDialog : public DialogWithHelpBut {
public:
  TRecentDiagramsDialog(wxWindow* parent, std::vector<ProjectDiagramRef> history, ProjectDiagramRef& chosen);
  wxListView* GetList() const { return list_; }

protected:
  bool StoreControls() override;

private:
  RecentDiagramsModel model_;
  ProjectDiagramRef& chosen_;
  wxListView* list_ = nullptr;
};

class TStereotypeSelectorDialog : public DialogWithHelpBut {
public:
  // code: the diagram's category code in, the chosen one out (on OK).
  TStereotypeSelectorDialog(wxWindow* parent, std::string& code);
  wxListBox* GetList() const { return list_; }
  void ShowDescription();

protected:
  bool StoreControls() override;

private:
  CategorySelectorModel model_;
  std::string& code_;
  wxListBox* list_ = nullptr;
  wxTextCtrl* description_ = nullptr;
};

// The project controller's dialogs.
class AppProjectDialogs : public ProjectDialogs {
public:
  DialogResult RunDiagramProperties(wxWindow* owner, ClassDiagramRef& ref, bool newDiagram) override;
  DialogResult RunProjectOptions(wxWindow* owner, ProjectOptionsData& data, bool newProject) override;
};

// A modal dialog's end as the seams answer it.
DialogResult ResultOf(int modalResult);

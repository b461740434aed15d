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
  static constexpr int kResourceId = 4057;
  // Control ids.
  static constexpr int kIdCategory = 101, kIdDiagrams = 104;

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
  static constexpr int kResourceId = 4060;
  // Control ids.
  static constexpr int kIdName = 102, kIdDescription = 103, kIdAnalyst = 106, kIdNotes = 108, kIdPackage = 109,
                       kIdRename = 110, kIdFileNameLabel = 111, kIdFileName = 112, kIdPackageHint = 160;

  TDiagramPropertiesDialog(wxWindow* parent, ClassDiagramRef& ref, bool newDiagram);

protected:
  void LoadControls() override;
  bool StoreControls() override;

private:
  DiagramPropertiesModel model_;
};

class TProjectOptionDialog : public DialogWithHelpBut {
public:
  static constexpr int kResourceId = 4004;
  // Control ids, by page: the project details, the project file, the type of application, the
  // applet; the page's group box and the wizard's buttons.
  static constexpr int kIdCompany = 101, kIdDesigner = 102, kIdProjectName = 103, kIdCopyright = 104,
                       kIdPackageHint = 106, kIdDetailsIntro = 107, kIdDefaultPackage = 108, kIdBindingPackage = 119,
                       kIdProjectNameLabel = 123, kIdDesignerLabel = 124, kIdCompanyLabel = 125,
                       kIdCopyrightLabel = 126, kIdBindingLabel = 127, kIdBindingPackageLabel = 128,
                       kIdBindingClass = 129;
  static constexpr int kIdFileIntro = 105, kIdProjectFile = 114, kIdChange = 115;
  static constexpr int kIdApplication = 110, kIdApplet = 111;
  static constexpr int kIdAppletClassLabel = 116, kIdAppletClass = 117, kIdWidthLabel = 118, kIdHeightLabel = 120,
                       kIdWidth = 121, kIdHeight = 122;
  static constexpr int kIdGroup = 109, kIdNext = 112, kIdBack = 113;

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
  static constexpr int kResourceId = 4059;
  // Control ids.
  static constexpr int kIdList = 101;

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
  static constexpr int kResourceId = 4058;
  // Control ids.
  static constexpr int kIdNote = 102, kIdList = 104, kIdDescription = 105;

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

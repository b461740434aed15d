// The project and diagram dialogs.
#include "app/dialogs/ProjectDialogs.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/filedlg.h>
#include <wx/listbox.h>
#include <wx/listctrl.h>
#include <wx/radiobut.h>
#include <wx/simplebook.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "model/project/DiagramProject.h"
#include "model/project/DiagramRef.h"
#include "model/util/Environment.h"
#include "platform/MessageBox.h"

namespace {
// Returns null when no child has that id or it is not a T. The callers below dereference the
// result at once, so each id they pass must name a control of that type.
template <class T>
T* Find(wxWindow* dialog, int id) {
  return dynamic_cast<T*>(dialog->FindWindow(id));
}

// Collects non-owning pointers to the environment's categories. The result is empty when there is
// no environment.
std::vector<Stereotype*> EnvironmentCategories() {
  std::vector<Stereotype*> categories;
  if (Environment* env = GetEnvironment())
    for (const auto& category : env->GetCategories()) categories.push_back(category.get());
  return categories;
}
}  // namespace

// Every modal result except wxID_OK maps to Cancel.
DialogResult ResultOf(int modalResult) { return modalResult == wxID_OK ? DialogResult::Ok : DialogResult::Cancel; }

// ----- TDiagramExplorerDialog

TDiagramExplorerDialog::TDiagramExplorerDialog(wxWindow* parent, DiagramProject& project, DiagramRef*& chosen)
    : DialogWithHelpBut(parent, kResourceId, 0, nullptr, "Diagram Explorer", nullptr),
      model_(project),
      chosen_(chosen) {
  auto* body = new wxBoxSizer(wxVERTICAL);
  combo_ = new wxChoice(this, kIdCategory);
  for (const std::string& name : model_.GetCategoryNames()) combo_->Append(Wx(name));
  body->Add(LabelAbove(this, "Diagram category:", combo_), 0, wxEXPAND | wxBOTTOM, 8);
  list_ = new wxListBox(this, kIdDiagrams);
  list_->SetMinSize(wxSize(CharWidth(this, 40), GetCharHeight() * 12));
  body->Add(LabelAbove(this, "Diagrams in this project:", list_, 1), 1, wxEXPAND);
  // Changing the category refills the diagram list for the new selection index.
  combo_->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { ListCategory(combo_->GetSelection()); });
  // A double-click closes with OK only when CanClose agrees, and otherwise leaves the dialog open.
  list_->Bind(wxEVT_LISTBOX_DCLICK, [this](wxCommandEvent&) {
    if (CanClose()) EndDialog(wxID_OK);
  });
  // A negative initial category selects nothing and leaves the diagram list empty.
  int initial = model_.GetInitialCategory();
  if (initial >= 0) {
    combo_->SetSelection(initial);
    ListCategory(initial);
  }
  FinishSetup(body, MakeButtonRow({{kIdOk, "Open"}, {kIdCancel, "Cancel"}}, false));
}

// Rows are appended in the order the model returns them, so a list index matches the model's order
// for that category when Choose gets it back.
void TDiagramExplorerDialog::ListCategory(int category) {
  list_->Clear();
  for (DiagramRef* ref : model_.GetDiagrams(category)) list_->Append(Wx(ref->GetName()));
}

bool TDiagramExplorerDialog::StoreControls() {
  DiagramRef* ref = model_.Choose(combo_->GetSelection(), list_->GetSelection());
  // When the model finds no diagram for the two indices, the dialog stays open and chosen_ is left
  // untouched.
  if (ref == nullptr) return false;
  chosen_ = ref;
  return true;
}

// ----- TDiagramPropertiesDialog

TDiagramPropertiesDialog::TDiagramPropertiesDialog(wxWindow* parent, ClassDiagramRef& ref, bool newDiagram)
    : DialogWithHelpBut(parent, kResourceId, 0, nullptr, "Diagram Properties", nullptr), model_(ref, newDiagram) {
  auto* body = new wxBoxSizer(wxVERTICAL);
  auto* name = MakeEdit(this, kIdName, 0);
  name->SetMinSize(wxSize(CharWidth(this, 44), -1));
  body->Add(LabelAbove(this, "Name", name), 0, wxEXPAND | wxBOTTOM, 6);
  auto* fileRow = new wxBoxSizer(wxHORIZONTAL);
  fileRow->Add(MakeEdit(this, kIdFileName, 0), 1, wxEXPAND | wxRIGHT, 6);
  auto* rename = new wxButton(this, kIdRename, "Rename");
  fileRow->Add(rename, 0);
  // For a new diagram the label says the extension is left out of the file name.
  body->Add(new wxStaticText(this, kIdFileNameLabel,
                             newDiagram ? "Filename (exluding path and extension)" : "Filename (exluding path)"),
            0, wxBOTTOM, 3);
  body->Add(fileRow, 0, wxEXPAND | wxBOTTOM, 6);
  auto* description = MakeEdit(this, kIdDescription, 0, wxTE_MULTILINE);
  description->SetMinSize(wxSize(-1, GetCharHeight() * 4));
  body->Add(LabelAbove(this, "Description", description, 1), 1, wxEXPAND | wxBOTTOM, 6);
  auto* notes = MakeEdit(this, kIdNotes, 0, wxTE_MULTILINE);
  notes->SetMinSize(wxSize(-1, GetCharHeight() * 4));
  body->Add(LabelAbove(this, "Notes", notes, 1), 1, wxEXPAND | wxBOTTOM, 6);
  body->Add(LabelAbove(this, "Analyst/Developer", MakeEdit(this, kIdAnalyst, 0)), 0, wxEXPAND | wxBOTTOM, 6);
  auto* hint = new wxStaticText(this, kIdPackageHint, DiagramPropertiesModel::kPackageHint);
  body->Add(hint, 0, wxBOTTOM, 3);
  body->Add(MakeEdit(this, kIdPackage, 0), 0, wxEXPAND);

  // For a new diagram, Rename is disabled and the file name follows the name. For an existing one,
  // the file name field is disabled.
  if (newDiagram) {
    rename->Disable();
    Bind(
        wxEVT_TEXT,
        [this](wxCommandEvent&) {
          // Each edit of Name overwrites the file name field, so a hand edit of the file name is
          // lost at the next keystroke in Name.
          SetItemText(kIdFileName, DiagramPropertiesModel::FileNameFromName(GetItemText(kIdName)));
        },
        kIdName);
  } else {
    FindWindow(kIdFileName)->Disable();
  }
  // Rename only shows an information message; it changes no field.
  Bind(
      wxEVT_BUTTON,
      [](wxCommandEvent&) {
        ShowMessageBox(DiagramPropertiesModel::kRenameText, DiagramPropertiesModel::kRenameCaption,
                       MbIcon::Information);
      },
      kIdRename);
  FinishSetup(body, MakeButtonRow({{kIdOk, "OK"}, {kIdCancel, "Cancel"}}, false));
}

void TDiagramPropertiesDialog::LoadControls() {
  DiagramPropertiesValues v = model_.Load();
  SetItemText(kIdName, v.name);
  SetItemText(kIdFileName, v.fileName);
  SetItemText(kIdDescription, v.description);
  SetItemText(kIdNotes, v.notes);
  SetItemText(kIdAnalyst, v.analyst);
  SetItemText(kIdPackage, v.package);
}

bool TDiagramPropertiesDialog::StoreControls() {
  DiagramPropertiesValues v;
  v.name = GetItemText(kIdName);
  v.fileName = GetItemText(kIdFileName);
  v.description = GetItemText(kIdDescription);
  v.notes = GetItemText(kIdNotes);
  v.analyst = GetItemText(kIdAnalyst);
  v.package = GetItemText(kIdPackage);
  // The model gets all six fields and decides whether the dialog may close.
  return model_.Close(v);
}

// ----- TProjectOptionDialog

TProjectOptionDialog::TProjectOptionDialog(wxWindow* parent, ProjectOptionsData& data, bool newProject)
    : DialogWithHelpBut(parent, kResourceId, 0, nullptr, "Project Options", nullptr), wizard_(data, newProject) {
  // The group box starts with page 1's title. ShowPage later retitles it, and the box gets
  // kIdGroup so it can be found by id.
  group_ = new wxStaticBoxSizer(wxVERTICAL, this, ProjectOptionsWizard::PageTitle(1));
  wxWindow* box = group_->GetStaticBox();
  box->SetId(kIdGroup);
  // The pages live in a wxSimplebook inside the group box; ShowPage switches between them.
  auto* book = new wxSimplebook(box, wxID_ANY);

  // Page 1: project details.
  auto* p1 = new wxPanel(book);
  auto* s1 = new wxBoxSizer(wxVERTICAL);
  s1->Add(new wxStaticText(p1, kIdDetailsIntro, "Enter the details of the project:"), 0, wxBOTTOM, 6);
  auto* grid = new wxFlexGridSizer(2, 6, 8);
  grid->AddGrowableCol(1, 1);
  // Each detail field is capped at one character fewer than kDetailSize.
  auto* name = MakeEdit(p1, kIdProjectName, ProjectOptionsData::kDetailSize - 1);
  name->SetMinSize(wxSize(CharWidth(this, 40), -1));
  grid->Add(new wxStaticText(p1, kIdProjectNameLabel, "&Project Name"), 0, wxALIGN_CENTER_VERTICAL);
  grid->Add(name, 1, wxEXPAND);
  grid->Add(new wxStaticText(p1, kIdDesignerLabel, "&Designer"), 0, wxALIGN_CENTER_VERTICAL);
  grid->Add(MakeEdit(p1, kIdDesigner, ProjectOptionsData::kDetailSize - 1), 1, wxEXPAND);
  grid->Add(new wxStaticText(p1, kIdCompanyLabel, "Compan&y"), 0, wxALIGN_CENTER_VERTICAL);
  grid->Add(MakeEdit(p1, kIdCompany, ProjectOptionsData::kDetailSize - 1), 1, wxEXPAND);
  s1->Add(grid, 0, wxEXPAND | wxBOTTOM, 6);
  auto* copyright = MakeEdit(p1, kIdCopyright, 0, wxTE_MULTILINE);
  copyright->SetMinSize(wxSize(-1, GetCharHeight() * 4));
  s1->Add(new wxStaticText(p1, kIdCopyrightLabel, "Copyright &Notice"), 0, wxBOTTOM, 3);
  s1->Add(copyright, 1, wxEXPAND | wxBOTTOM, 6);
  s1->Add(new wxStaticText(p1, kIdPackageHint, ProjectOptionsWizard::kDefaultPackageHint), 0, wxBOTTOM, 3);
  s1->Add(MakeEdit(p1, kIdDefaultPackage, 0), 0, wxEXPAND | wxBOTTOM, 6);
  s1->Add(new wxStaticText(p1, kIdBindingLabel, "GUI/model binding class"), 0, wxBOTTOM, 3);
  auto* binding = new wxFlexGridSizer(2, 6, 8);
  binding->AddGrowableCol(1, 1);
  binding->Add(new wxStaticText(p1, kIdBindingPackageLabel, "Package"), 0, wxALIGN_CENTER_VERTICAL);
  binding->Add(MakeEdit(p1, kIdBindingPackage, 0), 1, wxEXPAND);
  binding->Add(new wxStaticText(p1, wxID_ANY, "Class name"), 0, wxALIGN_CENTER_VERTICAL);
  binding->Add(MakeEdit(p1, kIdBindingClass, 0), 1, wxEXPAND);
  s1->Add(binding, 0, wxEXPAND);
  p1->SetSizer(s1);

  // Page 2: the project file.
  auto* p2 = new wxPanel(book);
  auto* s2 = new wxBoxSizer(wxVERTICAL);
  s2->Add(new wxStaticText(p2, kIdFileIntro, "The project file of the new project:"), 0, wxBOTTOM, 3);
  auto* fileRow = new wxBoxSizer(wxHORIZONTAL);
  fileRow->Add(MakeEdit(p2, kIdProjectFile, ProjectOptionsData::kProjectFileSize - 1), 1, wxEXPAND | wxRIGHT, 6);
  fileRow->Add(new wxButton(p2, kIdChange, "&Change..."), 0);
  s2->Add(new wxStaticText(p2, wxID_ANY, "&Filename"), 0, wxBOTTOM, 3);
  s2->Add(fileRow, 0, wxEXPAND);
  p2->SetSizer(s2);

  // Page 3: the type of application.
  auto* p3 = new wxPanel(book);
  auto* s3 = new wxBoxSizer(wxVERTICAL);
  s3->Add(new wxRadioButton(p3, kIdApplication, "&Java Application", wxDefaultPosition, wxDefaultSize, wxRB_GROUP), 0,
          wxBOTTOM, 6);
  s3->Add(new wxRadioButton(p3, kIdApplet, "Java &Applet"), 0);
  p3->SetSizer(s3);

  // Page 4: the applet.
  auto* p4 = new wxPanel(book);
  auto* s4 = new wxFlexGridSizer(2, 6, 8);
  s4->AddGrowableCol(1, 1);
  s4->Add(new wxStaticText(p4, kIdAppletClassLabel, "&Main Applet Class"), 0, wxALIGN_CENTER_VERTICAL);
  s4->Add(MakeEdit(p4, kIdAppletClass, ProjectOptionsData::kAppletClassSize - 1), 1, wxEXPAND);
  s4->Add(new wxStaticText(p4, kIdWidthLabel, "&Width "), 0, wxALIGN_CENTER_VERTICAL);
  // Width and height are each capped at 18 characters.
  s4->Add(MakeEdit(p4, kIdWidth, 18), 0);
  s4->Add(new wxStaticText(p4, kIdHeightLabel, "&Height"), 0, wxALIGN_CENTER_VERTICAL);
  s4->Add(MakeEdit(p4, kIdHeight, 18), 0);
  p4->SetSizer(s4);

  // The page order fixes the book index of wizard page n at n - 1, which ShowPage relies on.
  book->AddPage(p1, wxEmptyString);
  book->AddPage(p2, wxEmptyString);
  book->AddPage(p3, wxEmptyString);
  book->AddPage(p4, wxEmptyString);
  group_->Add(book, 1, wxEXPAND | wxALL, 6);

  auto* buttons = new wxBoxSizer(wxHORIZONTAL);
  buttons->AddStretchSpacer();
  buttons->Add(new wxButton(this, kIdCancel, "&Cancel"), 0, wxLEFT, 6);
  buttons->Add(new wxButton(this, kIdBack, "&Back"), 0, wxLEFT, 6);
  auto* next = new wxButton(this, kIdNext, "&Next ");
  next->SetDefault();
  buttons->Add(next, 0, wxLEFT, 6);

  Bind(
      wxEVT_BUTTON, [this](wxCommandEvent&) { CmNext(); }, kIdNext);
  Bind(
      wxEVT_BUTTON, [this](wxCommandEvent&) { CmBack(); }, kIdBack);
  Bind(
      wxEVT_BUTTON, [this](wxCommandEvent&) { CmChange(); }, kIdChange);
  // Choosing Applet sets the label to "Next" and Application sets it to "Finish". ShowPage later
  // replaces both with the wizard's NextText.
  Bind(
      wxEVT_RADIOBUTTON,
      [this](wxCommandEvent&) {
        wizard_.SetApplet(true);
        FindWindow(kIdNext)->SetLabel("&Next");
      },
      kIdApplet);
  Bind(
      wxEVT_RADIOBUTTON,
      [this](wxCommandEvent&) {
        wizard_.SetApplet(false);
        FindWindow(kIdNext)->SetLabel("&Finish");
      },
      kIdApplication);
  auto* body = new wxBoxSizer(wxVERTICAL);
  body->Add(group_, 1, wxEXPAND);
  FinishSetup(body, buttons);
  // When the wizard shows no Back button it is hidden, not just disabled.
  if (!wizard_.BackShown()) FindWindow(kIdBack)->Hide();
  // For an existing project the applet class field is read-only.
  if (!wizard_.IsNewProject()) Find<wxTextCtrl>(this, kIdAppletClass)->SetEditable(false);
  ShowPage();
}

void TProjectOptionDialog::LoadControls() {
  ProjectOptionsControls c = wizard_.Load();
  SetItemText(kIdProjectName, c.projectName);
  SetItemText(kIdDesigner, c.designer);
  SetItemText(kIdCompany, c.company);
  SetItemText(kIdCopyright, c.copyright);
  SetItemText(kIdDefaultPackage, c.defaultPackage);
  SetItemText(kIdBindingPackage, c.bindingPackage);
  SetItemText(kIdBindingClass, c.bindingClass);
  SetItemText(kIdProjectFile, c.projectFile);
  SetItemText(kIdAppletClass, c.mainAppletClass);
  SetItemText(kIdWidth, c.width);
  SetItemText(kIdHeight, c.height);
  // The two radios are set as a pair from the single applet flag.
  Find<wxRadioButton>(this, kIdApplication)->SetValue(!c.applet);
  Find<wxRadioButton>(this, kIdApplet)->SetValue(c.applet);
}

// Syncs the window with the wizard's current page: Next label, Back state, box title and book
// page.
void TProjectOptionDialog::ShowPage() {
  const int page = wizard_.GetPage();
  FindWindow(kIdNext)->SetLabel(Wx(wizard_.NextText()));
  FindWindow(kIdBack)->Enable(wizard_.BackEnabled());
  group_->GetStaticBox()->SetLabel(Wx(ProjectOptionsWizard::PageTitle(page)));
  // Finds the book by walking up from the project name field on page 1 to the first wxSimplebook
  // parent. Page 3, for example, selects book index 2.
  for (wxWindow* w = FindWindow(kIdProjectName); w != nullptr && w->GetParent() != nullptr; w = w->GetParent())
    if (auto* book = dynamic_cast<wxSimplebook*>(w->GetParent())) {
      book->ChangeSelection(static_cast<size_t>(page - 1));
      break;
    }
  // On page 2 the project file field is disabled, so the file name can only change through
  // Change....
  if (page == 2) FindWindow(kIdProjectFile)->Disable();
  Layout();
}

void TProjectOptionDialog::CmNext() {
  // Finish closes with OK when CanClose agrees; Moved redraws the new page; Stay leaves everything
  // as it is.
  switch (wizard_.Next()) {
    case ProjectOptionsWizard::Step::Finish:
      if (CanClose()) EndDialog(wxID_OK);
      break;
    case ProjectOptionsWizard::Step::Moved:
      ShowPage();
      break;
    case ProjectOptionsWizard::Step::Stay:
      break;
  }
}

void TProjectOptionDialog::CmBack() {
  // ShowPage always follows Back, so the controls stay in step with the wizard's page.
  wizard_.Back();
  ShowPage();
}

void TProjectOptionDialog::CmChange() {
  // The dialog opens with the current field text, cut to its first 1000 characters, as the default
  // file name.
  wxFileDialog dialog(this, "Choose Project File Name", wxEmptyString, Wx(GetItemText(kIdProjectFile).substr(0, 1000)),
                      "Tessary Project *.qdtprj|*.qdtprj;*.qmr|Tessary Model Diagram *.qdm|*.qdm|"
                      "Tessary Model Diagram (binary format) *.qdw|*.qdw",
                      wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
  if (dialog.ShowModal() != wxID_OK) return;
  std::string path = Utf8(dialog.GetPath());
  // Adds ".qdtprj" when the part after the last '/' has no dot. "/home/a/proj" becomes
  // "/home/a/proj.qdtprj", and "/a.b/proj" also gets the suffix because the search starts after
  // the slash. With no '/' at all, npos + 1 wraps to 0 and the whole path is searched.
  if (path.find('.', path.find_last_of('/') + 1) == std::string::npos) path += ".qdtprj";
  SetItemText(kIdProjectFile, path);
}

bool TProjectOptionDialog::StoreControls() {
  ProjectOptionsControls c;
  c.projectName = GetItemText(kIdProjectName);
  c.designer = GetItemText(kIdDesigner);
  c.company = GetItemText(kIdCompany);
  c.copyright = GetItemText(kIdCopyright);
  c.defaultPackage = GetItemText(kIdDefaultPackage);
  c.bindingPackage = GetItemText(kIdBindingPackage);
  c.bindingClass = GetItemText(kIdBindingClass);
  c.projectFile = GetItemText(kIdProjectFile);
  c.mainAppletClass = GetItemText(kIdAppletClass);
  c.applet = Find<wxRadioButton>(this, kIdApplet)->GetValue();
  c.width = GetItemText(kIdWidth);
  c.height = GetItemText(kIdHeight);
  // The wizard gets every field and decides whether the dialog may close.
  return wizard_.Close(c);
}

// ----- TRecentDiagramsDialog

TRecentDiagramsDialog::TRecentDiagramsDialog(wxWindow* parent, std::vector<ProjectDiagramRef> history,
                                             ProjectDiagramRef& chosen)
    : DialogWithHelpBut(parent, kResourceId, 0, nullptr, "Recently used diagrams", nullptr),
      model_(std::move(history)),
      chosen_(chosen) {
  auto* body = new wxBoxSizer(wxVERTICAL);
  // The two columns of each line: the project file and, after the tab, the diagram name.
  list_ = new wxListView(this, kIdList, wxDefaultPosition, wxSize(CharWidth(this, 80), GetCharHeight() * 14),
                         wxLC_REPORT | wxLC_SINGLE_SEL);
  list_->AppendColumn("Project", wxLIST_FORMAT_LEFT, CharWidth(this, 50));
  list_->AppendColumn("Diagram", wxLIST_FORMAT_LEFT, CharWidth(this, 28));
  long row = 0;
  for (const std::string& line : model_.GetLines()) {
    // Splits each line at its first tab. A line with no tab fills the Project column with the
    // whole line and leaves Diagram empty.
    std::string::size_type tab = line.find('\t');
    list_->InsertItem(row, Wx(line.substr(0, tab)));
    list_->SetItem(row, 1, Wx(tab == std::string::npos ? std::string() : line.substr(tab + 1)));
    ++row;
  }
  body->Add(list_, 1, wxEXPAND);
  // Activating a row closes with OK only when CanClose agrees.
  list_->Bind(wxEVT_LIST_ITEM_ACTIVATED, [this](wxListEvent&) {
    if (CanClose()) EndDialog(wxID_OK);
  });
  FinishSetup(body, MakeButtonRow({{kIdOk, "OK"}, {kIdCancel, "Cancel"}}, false));
}

bool TRecentDiagramsDialog::StoreControls() {
  // GetFirstSelected gives -1 when no row is selected, and that -1 is passed on to the model.
  return model_.Choose(static_cast<int>(list_->GetFirstSelected()), chosen_);
}

// ----- TStereotypeSelectorDialog

TStereotypeSelectorDialog::TStereotypeSelectorDialog(wxWindow* parent, std::string& code)
    : DialogWithHelpBut(parent, kResourceId, 0, nullptr, "Category Selector", nullptr),
      model_(EnvironmentCategories(), code),
      code_(code) {
  auto* body = new wxBoxSizer(wxVERTICAL);
  list_ = new wxListBox(this, kIdList);
  list_->SetMinSize(wxSize(CharWidth(this, 40), GetCharHeight() * 8));
  for (const std::string& name : model_.GetNames()) list_->Append(Wx(name));
  body->Add(LabelAbove(this, "Select a category:", list_, 1), 1, wxEXPAND | wxBOTTOM, 6);
  description_ = new wxTextCtrl(this, kIdDescription, wxEmptyString, wxDefaultPosition, wxSize(-1, GetCharHeight() * 4),
                                wxTE_MULTILINE | wxTE_READONLY);
  body->Add(LabelAbove(this, "Category Description:", description_), 0, wxEXPAND | wxBOTTOM, 6);
  body->Add(new wxStaticText(this, kIdNote, "The category groups the diagram with others in the diagram explorer."), 0);
  // A negative initial row leaves nothing selected.
  int row = model_.GetInitialRow();
  if (row >= 0) list_->SetSelection(row);
  list_->Bind(wxEVT_LISTBOX, [this](wxCommandEvent&) { ShowDescription(); });
  list_->Bind(wxEVT_LISTBOX_DCLICK, [this](wxCommandEvent&) {
    if (CanClose()) EndDialog(wxID_OK);
  });
  FinishSetup(body, MakeButtonRow({{kIdOk, "OK"}, {kIdCancel, "Cancel"}}, false));
  // Called once after setup so the description matches the initially selected row before any
  // selection event.
  ShowDescription();
}

void TStereotypeSelectorDialog::ShowDescription() {
  // GetSelection can be wxNOT_FOUND when nothing is selected; that value goes to the model
  // unchanged.
  description_->ChangeValue(Wx(model_.GetDescription(list_->GetSelection())));
}

// The model writes the chosen category's code into code_ and returns false to keep the dialog
// open.
bool TStereotypeSelectorDialog::StoreControls() { return model_.Choose(list_->GetSelection(), code_); }

// ----- AppProjectDialogs

DialogResult AppProjectDialogs::RunDiagramProperties(wxWindow* owner, ClassDiagramRef& ref, bool newDiagram) {
  // A reference without a class diagram returns Cancel and never shows the dialog.
  if (ref.GetClassDiagram() == nullptr) return DialogResult::Cancel;
  TDiagramPropertiesDialog dialog(owner, ref, newDiagram);
  return ResultOf(dialog.ShowModal());
}

DialogResult AppProjectDialogs::RunProjectOptions(wxWindow* owner, ProjectOptionsData& data, bool newProject) {
  // The wizard writes into data; the result is Ok only when the dialog ends with wxID_OK.
  TProjectOptionDialog dialog(owner, data, newProject);
  return ResultOf(dialog.ShowModal());
}

// The class dialogs.
#include "app/dialogs/ClassDialogs.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/listbox.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "app/dialogs/DialogServices.h"
#include "app/dialogs/DragListBox.h"
#include "app/dialogs/model/ClassDialogModel.h"
#include "app/dialogs/model/DialogText.h"
#include "codegen/java/ClassPE.h"
#include "codegen/java/JavaWriterServices.h"
#include "model/classmodel/CClass.h"
#include "model/classmodel/JavaRules.h"
#include "model/projectseams/ProjectSeams.h"
#include "model/util/ReportMessage.h"
#include "model/util/TextUtil.h"

namespace {
// A name counts as taken only when an icon with that name is on the current slate. Classes on
// other diagrams are not looked up.
bool OnCurrentDiagram(const std::string& name) { return GetSlateAccess().FindClassIcon(name) != nullptr; }

template <class T>
T* Find(wxWindow* dialog, int id) {
  // dynamic_cast gives null when the window with that id is of another type. The callers use the
  // result without a check, so each id must be created as the type asked for.
  return dynamic_cast<T*>(dialog->FindWindow(id));
}
}  // namespace

// ----- ClassDialog

wxChoice* ClassDialog::MakeChoice(wxWindow* parent, int id, const std::vector<std::string>& items) {
  // Items are appended in order, so a selection index is a position in items; LoadControls and
  // StoreControls exchange those indices with the data.
  auto* choice = new wxChoice(parent, id);
  for (const std::string& item : items) choice->Append(Wx(item));
  return choice;
}

ClassDialog::ClassDialog(wxWindow* parent, CClass& cls, ClassDialogData& data, uint16_t* phase)
    : DialogWithPersistenceBtn(parent, kResourceId, 15, nullptr, "Class Properties", phase, &cls),
      class_(cls),
      data_(data),
      finder_(&OnCurrentDiagram) {
  auto* body = new wxBoxSizer(wxVERTICAL);

  auto* grid = new wxFlexGridSizer(2, 6, 8);
  grid->AddGrowableCol(1, 1);
  // The edit limit is one less than the model's name size, the same length StoreControls clips to.
  auto* name = MakeEdit(this, kIdName, ClassDialogModel::kNameSize - 1);
  name->SetMinSize(wxSize(CharWidth(this, 36), -1));
  AddRow(grid, this, "Name", name);
  auto* generic = new wxBoxSizer(wxHORIZONTAL);
  generic->Add(new wxCheckBox(this, kIdTemplate, "Generic class"), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 8);
  generic->Add(new wxStaticText(this, wxID_ANY, "<"), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 3);
  generic->Add(MakeEdit(this, kIdTemplateParams, ClassDialogModel::kTemplateSize - 1), 1, wxEXPAND);
  generic->Add(new wxStaticText(this, wxID_ANY, ">"), 0, wxALIGN_CENTER_VERTICAL | wxLEFT, 3);
  // An empty cell puts the generic-class row under the edit column of the two-column grid.
  grid->AddSpacer(0);
  grid->Add(generic, 1, wxEXPAND);
  AddRow(grid, this, "Package", MakeEdit(this, kIdPackage, ClassDialogModel::kPackageSize - 1));
  body->Add(grid, 0, wxEXPAND);
  body->Add(new wxCheckBox(this, kIdLibrary,
                           "Non managed .java file (no code generation or synchronization will occur for this class)"),
            0, wxTOP, 8);

  // Four columns hold two label/control pairs per row.
  auto* choices = new wxFlexGridSizer(4, 6, 8);
  choices->AddGrowableCol(1, 1);
  choices->AddGrowableCol(3, 1);
  AddRow(choices, this, "Access", MakeChoice(this, kIdAccess, data.accessChoices));
  AddRow(choices, this, "Override", MakeChoice(this, kIdOverride, data.modifierChoices));
  if (PhaseCombo* combo = MakePhaseCombo(this))
    AddRow(choices, this, "Development Phase", combo);
  else
    choices->AddSpacer(0), choices->AddSpacer(0);
  auto* estimate = MakeEdit(this, kIdEstimate, ClassDialogModel::kNumberSize - 1);
  AddRow(choices, this, "Estimate (Hours)", estimate);
  // Two empty cells place Progress in the right-hand pair, under Estimate.
  choices->AddSpacer(0);
  choices->AddSpacer(0);
  AddRow(choices, this, "Progress %", MakeEdit(this, kIdProgress, ClassDialogModel::kNumberSize - 1));
  body->Add(choices, 0, wxEXPAND | wxTOP, 8);

  auto* description = MakeEdit(this, kIdDescription, 0, wxTE_MULTILINE);
  description->SetMinSize(wxSize(-1, GetCharHeight() * 6));
  body->Add(LabelAbove(this, "Description", description, 1), 1, wxEXPAND | wxTOP, 8);

  auto* lower = new wxBoxSizer(wxHORIZONTAL);
  auto* keep = new wxStaticBoxSizer(wxHORIZONTAL, this, "Keep Sections:");
  keep->Add(new wxButton(keep->GetStaticBox(), kIdKeepBefore, "Imports..."), 0, wxALL, 4);
  keep->Add(new wxButton(keep->GetStaticBox(), kIdKeepWithin, "Within Class..."), 0, wxALL, 4);
  lower->Add(keep, 0, wxEXPAND | wxRIGHT, 8);
  auto* persistence = new wxStaticBoxSizer(wxVERTICAL, this, "Persistence");
  wxWindow* box = persistence->GetStaticBox();
  auto* persistRow = new wxBoxSizer(wxHORIZONTAL);
  persistRow->Add(new wxCheckBox(box, kIdPersistent, "Persistent"), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 8);
  persistRow->Add(MakePersistenceButton(box), 0);
  persistence->Add(persistRow, 0, wxALL, 4);
  auto* strategy = new wxBoxSizer(wxHORIZONTAL);
  strategy->Add(new wxStaticText(box, wxID_ANY, "O/R Inheritance Strategy"), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 6);
  strategy->Add(MakeChoice(box, kIdStrategy, data.strategyChoices), 1);
  persistence->Add(strategy, 0, wxEXPAND | wxALL, 4);
  lower->Add(persistence, 1, wxEXPAND);
  body->Add(lower, 0, wxEXPAND | wxTOP, 8);

  Bind(
      wxEVT_BUTTON, [this](wxCommandEvent&) { EditKeepBeforeClass(); }, kIdKeepBefore);
  Bind(
      wxEVT_BUTTON, [this](wxCommandEvent&) { EditKeepWithinClass(); }, kIdKeepWithin);
  // The OK and Cancel row comes last, under the body.
  FinishSetup(body, MakeButtonRow({{kIdOk, "Ok"}, {kIdCancel, "Cancel"}}, true));
}

void ClassDialog::LoadControls() {
  SetItemText(kIdName, data_.name);
  SetItemText(kIdPackage, data_.package);
  SetItemText(kIdDescription, data_.description);
  SetItemText(kIdTemplateParams, data_.templateParameters);
  SetItemText(kIdEstimate, data_.estimate);
  SetItemText(kIdProgress, data_.progress);
  Find<wxCheckBox>(this, kIdTemplate)->SetValue(data_.isTemplate);
  Find<wxCheckBox>(this, kIdLibrary)->SetValue(data_.library);
  Find<wxCheckBox>(this, kIdPersistent)->SetValue(data_.persistent);
  // The stored numbers are indices into the choice lists handed to the constructor.
  Find<wxChoice>(this, kIdAccess)->SetSelection(data_.access);
  Find<wxChoice>(this, kIdOverride)->SetSelection(data_.modifierKind);
  Find<wxChoice>(this, kIdStrategy)->SetSelection(data_.inheritanceStrategy);
}

bool ClassDialog::StoreControls() {
  // The name is clipped before it is checked, so the check sees exactly the text that would be
  // stored.
  const std::string name = ClipText(GetItemText(kIdName), ClassDialogModel::kNameSize - 1);
  ClassDialogModel::NameCheck check = ClassDialogModel::CheckName(name, class_.GetNameText(), finder_);
  // Each failing check reports, focuses the offending control and returns false before data_ is
  // touched, so cancelling after a refusal keeps the old values.
  if (check != ClassDialogModel::NameCheck::Ok) {
    ReportMessage(kLevelError, ClassDialogModel::Message(check));
    FindWindow(kIdName)->SetFocus();
    return false;
  }
  // Blanks become underscores when the package is stored.
  std::string package = GetItemText(kIdPackage), shown = data_.package;
  ReplaceSpacesWithUnderscores(package);
  ReplaceSpacesWithUnderscores(shown);
  // The package is judged in its underscore form against the package shown when the dialog opened.
  if (!PackageMayStand(package, shown)) {
    ReportMessage(kLevelError, PackageRefusal(package));
    FindWindow(kIdPackage)->SetFocus();
    return false;
  }
  // Estimate and progress must each be a number from 0 up to the model's maximum. The first one
  // out of range stops the store.
  const std::pair<int, int> ranges[] = {{kIdEstimate, ClassDialogModel::kMaxEstimate},
                                        {kIdProgress, ClassDialogModel::kMaxProgress}};
  for (const auto& [id, high] : ranges) {
    std::string problem = ClassDialogModel::CheckRange(GetItemText(id), 0, high);
    if (!problem.empty()) {
      ShowMessageBox(problem, "Class Properties", MbIcon::Exclamation);
      FindWindow(id)->SetFocus();
      return false;
    }
  }
  // The Java rules are checked on a copy that carries the entered access, modifier, template and
  // package. data_ changes only once the copy passes.
  ClassDialogData entered = data_;
  entered.access = Find<wxChoice>(this, kIdAccess)->GetSelection();
  entered.modifierKind = Find<wxChoice>(this, kIdOverride)->GetSelection();
  entered.isTemplate = Find<wxCheckBox>(this, kIdTemplate)->GetValue();
  entered.templateParameters = GetItemText(kIdTemplateParams);
  entered.package = GetItemText(kIdPackage);
  if (const std::string refusal = CheckClassDialogData(class_, entered); !refusal.empty()) {
    ReportMessage(kLevelError, refusal.c_str());
    // rfind(rule, 0) == 0 means the refusal starts with that rule's text, since some refusals add
    // a class name after it.
    auto names = [&refusal](const char* rule) { return refusal.rfind(rule, 0) == 0; };
    // Focus goes to the control that can fix the refusal: access for access or hidden-class rules,
    // parameters for non-Java type parameters, package for the default-package rule, and the
    // modifier for anything else.
    FindWindow(refusal == JavaRules::kTopLevelAccess || names(JavaRules::kUsesHiddenClass) ? kIdAccess
               : refusal == JavaRules::kTypeParametersNotJava                             ? kIdTemplateParams
               : names(JavaRules::kUsesDefaultPackage)                                   ? kIdPackage
                                                                                          : kIdOverride)
        ->SetFocus();
    return false;
  }
  data_.name = name;
  data_.package = GetItemText(kIdPackage);
  data_.description = GetItemText(kIdDescription);
  data_.templateParameters = GetItemText(kIdTemplateParams);
  data_.estimate = GetItemText(kIdEstimate);
  data_.progress = GetItemText(kIdProgress);
  data_.isTemplate = Find<wxCheckBox>(this, kIdTemplate)->GetValue();
  data_.library = Find<wxCheckBox>(this, kIdLibrary)->GetValue();
  data_.persistent = Find<wxCheckBox>(this, kIdPersistent)->GetValue();
  data_.access = Find<wxChoice>(this, kIdAccess)->GetSelection();
  data_.modifierKind = Find<wxChoice>(this, kIdOverride)->GetSelection();
  data_.inheritanceStrategy = Find<wxChoice>(this, kIdStrategy)->GetSelection();
  // Clipping comes last, so every stored field fits the model's sizes whatever was typed.
  ClassDialogModel::ClipFields(data_);
  return true;
}

// The section is edited on the class itself, not on data_.
void ClassDialog::EditKeepBeforeClass() { ClassPEj(&class_).EditSection(this, 0, "KeepBeforeClass"); }

void ClassDialog::EditKeepWithinClass() { ClassPEj(&class_).EditSection(this, 0, "KeepWithinClass"); }

// ----- InheritenceDlg

InheritenceDlg::InheritenceDlg(wxWindow* parent, const std::string& caption, BaseLinkArray& links)
    : DialogWithHelpBut(parent, kResourceId, 0, caption.c_str(), "", nullptr), model_(links) {
  auto* body = new wxBoxSizer(wxHORIZONTAL);
  list_ = new TDragListBox(this, kIdList);
  list_->SetMinSize(wxSize(CharWidth(this, 30), GetCharHeight() * 10));
  body->Add(LabelAbove(this, "Base Classes (drag and drop to change order)", list_, 1), 1, wxEXPAND | wxRIGHT, 10);

  auto* side = new wxBoxSizer(wxVERTICAL);
  public_ = new wxRadioButton(this, kIdPublic, "Public", wxDefaultPosition, wxDefaultSize, wxRB_GROUP);
  protected_ = new wxRadioButton(this, kIdProtected, "Protected");
  virtual_ = new wxCheckBox(this, kIdVirtual, "Virtual");
  side->Add(public_, 0, wxBOTTOM, 4);
  side->Add(protected_, 0, wxBOTTOM, 4);
  side->Add(virtual_, 0, wxBOTTOM, 8);
  auto* group = new wxStaticBoxSizer(wxVERTICAL, this, "Parameters (for templated base classes only)");
  auto* argsRow = new wxBoxSizer(wxHORIZONTAL);
  argsRow->Add(new wxStaticText(group->GetStaticBox(), wxID_ANY, "<"), 0, wxRIGHT, 3);
  args_ = new wxStaticText(group->GetStaticBox(), kIdArgs, wxEmptyString, wxDefaultPosition,
                           wxSize(CharWidth(this, 20), -1), wxST_NO_AUTORESIZE);
  argsRow->Add(args_, 1, wxEXPAND);
  argsRow->Add(new wxStaticText(group->GetStaticBox(), wxID_ANY, ">"), 0, wxLEFT, 3);
  group->Add(argsRow, 0, wxEXPAND | wxALL, 4);
  group->Add(new wxButton(group->GetStaticBox(), kIdModify, "Modify"), 0, wxALL, 4);
  side->Add(group, 0, wxEXPAND);
  body->Add(side, 0, wxEXPAND);

  // List rows follow the model's row order, so a list index is also a model row; DropItem keeps
  // the two in step.
  for (int row = 0; row < model_.GetRowCount(); ++row) list_->Append(Wx(model_.GetRowText(row)));
  if (model_.GetRowCount() > 0) list_->SetSelection(0);

  Bind(EVT_DRAG_LIST_DROP, &InheritenceDlg::OnDrop, this);
  list_->Bind(wxEVT_LISTBOX, [this](wxCommandEvent&) { ShowSelection(); });
  public_->Bind(wxEVT_RADIOBUTTON, [this](wxCommandEvent&) { model_.SetPublic(list_->GetSelection()); });
  protected_->Bind(wxEVT_RADIOBUTTON, [this](wxCommandEvent&) { model_.SetProtected(list_->GetSelection()); });
  virtual_->Bind(wxEVT_CHECKBOX,
                 [this](wxCommandEvent&) { model_.SetVirtual(list_->GetSelection(), virtual_->GetValue()); });
  Bind(
      wxEVT_BUTTON, [this](wxCommandEvent&) { ModifyTemplateArgs(); }, kIdModify);
  FinishSetup(body, MakeButtonRow({{kIdOk, "Ok"}, {kIdCancel, "Cancel"}}, false));
  // Showing the selection at the end makes the side controls match the first row from the start.
  ShowSelection();
}

void InheritenceDlg::ShowSelection() {
  int row = list_->GetSelection();
  if (row == wxNOT_FOUND) return;
  InheritanceModel::LinkState state = model_.Show(row);
  // The radio pair is set only when one of the flags is on, because a radio group cannot show both
  // off. Otherwise the previous marks remain.
  if (state.isPublic || state.isProtected) {
    public_->SetValue(state.isPublic);
    protected_->SetValue(state.isProtected);
  }
  virtual_->SetValue(state.isVirtual);
  args_->SetLabel(Wx(state.templateArgs));
}

bool InheritenceDlg::DropItem(int from, int to) {
  // The model is changed first, and the list is mirrored only when the model accepts. Moving 0 to
  // 2 deletes row 0, then inserts its text at index 2 of the shorter list.
  if (!model_.Drop(from, to)) return false;
  wxString text = list_->GetString(static_cast<unsigned>(from));
  list_->Delete(static_cast<unsigned>(from));
  list_->Insert(text, static_cast<unsigned>(to));
  list_->SetSelection(to);
  ShowSelection();
  return true;
}

void InheritenceDlg::OnDrop(DragListDropEvent& event) {
  const DragListDrop& drop = event.GetDrop();
  // Only drops inside this list are handled; drags from or to other windows are ignored.
  if (drop.source == list_ && drop.target == list_) DropItem(drop.sourceRow, drop.targetRow);
}

void InheritenceDlg::ModifyTemplateArgs() {
  Icon* link = model_.GetLink(list_->GetSelection());
  std::string args;
  // The label changes only when the template-argument edit is confirmed.
  if (link != nullptr && Confirmed(GetBaseLinkAccess().EditTemplateArgs(this, link, args))) args_->SetLabel(Wx(args));
}

bool InheritenceDlg::StoreControls() {
  // The link changes reach the links only on OK; Cancel never calls this.
  model_.Store();
  return true;
}

// ----- ClassListDlg

ClassListDlg::ClassListDlg(wxWindow* parent, std::vector<CClass*> classes, ClassListActions actions)
    : DialogWithHelpBut(parent, kResourceId, 0, nullptr, "Classes: Listed by name", nullptr),
      classes_(std::move(classes)),
      actions_(std::move(actions)) {
  auto* body = new wxBoxSizer(wxVERTICAL);
  list_ = new wxListBox(this, kIdList);
  list_->SetMinSize(wxSize(CharWidth(this, 36), GetCharHeight() * 14));
  body->Add(list_, 1, wxEXPAND);
  FillList();
  auto* buttons = new wxBoxSizer(wxHORIZONTAL);
  buttons->Add(new wxButton(this, kIdDetails, "Details"), 0, wxRIGHT, 6);
  buttons->Add(new wxButton(this, kIdMembers, "Members"), 0, wxRIGHT, 6);
  buttons->AddStretchSpacer();
  buttons->Add(new wxButton(this, kIdOk, "Center View"), 0, wxRIGHT, 6);
  buttons->Add(new wxButton(this, kIdCancel, "Close"), 0);
  Bind(
      wxEVT_BUTTON, [this](wxCommandEvent&) { Details(); }, kIdDetails);
  Bind(
      wxEVT_BUTTON, [this](wxCommandEvent&) { Members(); }, kIdMembers);
  list_->Bind(wxEVT_LISTBOX_DCLICK, [this](wxCommandEvent&) { Members(); });
  FinishSetup(body, buttons);
}

void ClassListDlg::FillList() {
  list_->Clear();
  // A null class still gets a row, with an empty name, so row numbers stay equal to positions in
  // classes_.
  for (CClass* cls : classes_) list_->Append(Wx(cls != nullptr ? cls->GetNameText() : std::string()));
  if (!classes_.empty()) list_->SetSelection(0);
}

Rect ClassListDlg::CenterViewRect(const Rect& bounds) {
  Rect r = bounds;
  // Only the height is capped, at 4000: top 100 and bottom 5000 give bottom 4100. The width is
  // kept.
  if (r.bottom - r.top > 4000) r.bottom = r.top + 4000;
  return r;
}

CClass* ClassListDlg::GetSelectedClass() {
  int row = list_->GetSelection();
  // With no usable selection (none, out of range or a null class) an error is reported and null
  // returned, so callers just stop.
  if (row == wxNOT_FOUND || row >= static_cast<int>(classes_.size()) ||
      classes_[static_cast<std::size_t>(row)] == nullptr) {
    ReportResourceMessage(kLevelError, 217);
    return nullptr;
  }
  return classes_[static_cast<std::size_t>(row)];
}

void ClassListDlg::Details() {
  CClass* cls = GetSelectedClass();
  if (cls == nullptr || !actions_.details) return;
  const std::string before = cls->GetNameText();
  actions_.details(*cls, this);
  // The list is rebuilt only when the details changed the name. FillList then selects the first
  // row again.
  if (cls->GetNameText() != before && actions_.rebuild) {
    classes_ = actions_.rebuild();
    FillList();
  }
}

void ClassListDlg::Members() {
  if (CClass* cls = GetSelectedClass())
    if (actions_.members) actions_.members(*cls, this);
}

// The OK button is labelled "Center View". Without a selected class it returns false and the
// dialog stays open; otherwise it zooms to the class's bounds.
bool ClassListDlg::StoreControls() {
  CClass* cls = GetSelectedClass();
  if (cls == nullptr) return false;
  Rect bounds;
  cls->GetBoundingRect(bounds);
  if (actions_.zoomTo) actions_.zoomTo(CenterViewRect(bounds));
  return true;
}

// The member property dialogs.
#include "app/dialogs/MemberPropertiesDialogs.h"

#include <string>
#include <vector>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>

#include "app/dialogs/model/DialogText.h"
#include "app/dialogs/model/MemberPropertiesModel.h"
#include "codegen/java/ClassUses.h"
#include "model/classmodel/Data.h"
#include "model/util/ReportMessage.h"

namespace {
// Text limits in characters. A limited control refuses a longer text outright (it would show
// empty and OK would store the empty text), so loaded texts are cut to the limit first.
constexpr std::size_t kNameChars = 50, kTypeChars = 254, kInitialValueChars = 300, kDescriptionChars = 3000,
                      kParameterChars = 350;

// Items are appended in the given order, so a selection index is an index into items; nothing is
// selected until LoadControls calls Select.
wxChoice* MakeChoice(wxWindow* parent, int id, const std::vector<std::string>& items) {
  auto* choice = new wxChoice(parent, id);
  for (const std::string& item : items) choice->Append(Wx(item));
  return choice;
}

// A multiline edit limited to kDescriptionChars and at least five lines of the dialog's font high;
// the width of -1 leaves the width to the sizer.
wxTextCtrl* MakeDescription(wxWindow* parent, int id) {
  auto* description = MakeEdit(parent, id, kDescriptionChars, wxTE_MULTILINE);
  description->SetMinSize(wxSize(-1, parent->GetCharHeight() * 5));
  return description;
}

// dynamic_cast gives null for a missing id or another control type, and the helpers below use the
// result unchecked, so each id they get must name a control of that type made in the constructor.
template <class T>
T* Find(wxWindow* dialog, int id) {
  return dynamic_cast<T*>(dialog->FindWindow(id));
}

void Check(wxWindow* dialog, int id, bool value) { Find<wxCheckBox>(dialog, id)->SetValue(value); }
bool Checked(wxWindow* dialog, int id) { return Find<wxCheckBox>(dialog, id)->GetValue(); }

// An out-of-range index selects nothing rather than failing.
void Select(wxWindow* dialog, int id, int index) {
  // With three items, an index of 3 or -1 becomes wxNOT_FOUND and the choice shows blank.
  wxChoice* choice = Find<wxChoice>(dialog, id);
  choice->SetSelection(index >= 0 && index < static_cast<int>(choice->GetCount()) ? index : wxNOT_FOUND);
}
// Nothing selected keeps the record's value.
int Selected(wxWindow* dialog, int id, int previous) {
  // A blank choice, for instance after Select got an index out of range, returns previous, so
  // storing never writes -1 into the record.
  int selection = Find<wxChoice>(dialog, id)->GetSelection();
  return selection == wxNOT_FOUND ? previous : selection;
}

// One check box per (id, label) pair, stacked top to bottom with 4 pixels under each; their values
// are set later by LoadControls.
wxSizer* CheckColumn(wxWindow* parent, const std::vector<std::pair<int, const char*>>& boxes) {
  auto* column = new wxBoxSizer(wxVERTICAL);
  for (const auto& [id, label] : boxes) column->Add(new wxCheckBox(parent, id, label), 0, wxBOTTOM, 4);
  return column;
}
}  // namespace

// ----- DataDialog

DataDialog::DataDialog(wxWindow* parent, Data& member, DataDialogData& data, uint16_t* phase)
    : DialogWithPersistenceBtn(parent, kResourceId, 17, data.caption.c_str(), "Data", phase, &member), data_(data) {
  // Controls are only made and laid out here; their values come in when FinishSetup calls
  // LoadControls, after every id below exists.
  auto* body = new wxBoxSizer(wxVERTICAL);
  // Two columns (label, control) with 6 pixels between rows and 8 between columns; column 1 grows
  // so the controls take the spare width.
  auto* grid = new wxFlexGridSizer(2, 6, 8);
  grid->AddGrowableCol(1, 1);
  AddRow(grid, this, "Access", MakeChoice(this, kIdAccess, data.accessChoices));
  auto* name = MakeEdit(this, kIdName, kNameChars);
  name->SetMinSize(wxSize(CharWidth(this, 40), -1));
  AddRow(grid, this, "Name", name);
  AddRow(grid, this, "Type", MakeEdit(this, kIdType, kTypeChars));
  AddRow(grid, this, "Initial Value", MakeEdit(this, kIdInitialValue, kInitialValueChars));
  // MakePhaseCombo returns null when no phase word was given, and the row is then left out.
  if (PhaseCombo* combo = MakePhaseCombo(this)) AddRow(grid, this, "Development Phase", combo);
  body->Add(grid, 0, wxEXPAND);
  body->Add(LabelAbove(this, "Description", MakeDescription(this, kIdDescription), 1), 1, wxEXPAND | wxTOP, 8);

  auto* lower = new wxBoxSizer(wxHORIZONTAL);
  lower->Add(CheckColumn(this, {{kIdStatic, "Static"}, {kIdFinal, "Final"}, {kIdShownInIcon, "Shown in icon"}}), 0,
             wxRIGHT, 16);
  auto* persistence = new wxBoxSizer(wxVERTICAL);
  // Persistent is a flag of the record; the button below it comes from DialogWithPersistenceBtn.
  persistence->Add(new wxCheckBox(this, kIdPersistent, "Persistent"), 0, wxBOTTOM, 4);
  persistence->Add(MakePersistenceButton(this), 0);
  lower->Add(persistence, 0);
  body->Add(lower, 0, wxEXPAND | wxTOP, 8);
  FinishSetup(body, MakeButtonRow({{kIdOk, "Ok"}, {kIdCancel, "Cancel"}}, true));
}

// Texts are cut before they go in; the description is not cut here, as SetItemText cuts it to the
// limit its MakeEdit field was given.
void DataDialog::LoadControls() {
  Select(this, kIdAccess, data_.access);
  SetItemText(kIdName, ClipText(data_.name, kNameChars));
  SetItemText(kIdType, ClipText(data_.type, kTypeChars));
  SetItemText(kIdInitialValue, ClipText(data_.initialValue, kInitialValueChars));
  SetItemText(kIdDescription, data_.description);
  Check(this, kIdStatic, data_.isStatic);
  Check(this, kIdPersistent, data_.persistent);
  Check(this, kIdShownInIcon, data_.shownInIcon);
  Check(this, kIdFinal, data_.isFinal);
}

bool DataDialog::StoreControls() {
  // The texts are read and cut once, so the checks below judge exactly what will be stored.
  const std::string name = ClipText(GetItemText(kIdName), kNameChars);
  const std::string type = ClipText(GetItemText(kIdType), kTypeChars);
  const std::string initialValue = ClipText(GetItemText(kIdInitialValue), kInitialValueChars);
  // Each pair is a refusal text (empty when the value passes) and the control to focus; they run
  // in this order and only the first refusal counts, so a bad name and a bad type give just the
  // name's message.
  const std::pair<std::string, int> checks[] = {
      {MemberPropertiesModel::CheckDataName(name, data_), kIdName},
      {MemberPropertiesModel::CheckDataType(type), kIdType},
      {MemberPropertiesModel::CheckDataJavaType(type, data_), kIdType},
      {type != data_.type ? CheckTypeUses(data_.owner, type) : std::string(), kIdType},
      {MemberPropertiesModel::CheckDataInitialValue(initialValue, data_), kIdInitialValue},
      {MemberPropertiesModel::CheckDataFinal(name, initialValue, Checked(this, kIdStatic), Checked(this, kIdFinal),
                                             data_),
       kIdFinal}};
  // On a refusal the message is reported, focus goes to the field at fault and false keeps the
  // dialog open with data_ untouched.
  for (const auto& [refusal, field] : checks) {
    if (refusal.empty()) continue;
    ReportMessage(kLevelError, refusal.c_str());
    FindWindow(field)->SetFocus();
    return false;
  }
  // Reached only after every check passed, so a refused OK never leaves data_ half written.
  data_.access = Selected(this, kIdAccess, data_.access);
  data_.name = name;
  data_.type = type;
  data_.initialValue = initialValue;
  data_.description = ClipText(GetItemText(kIdDescription), kDescriptionChars);
  data_.isStatic = Checked(this, kIdStatic);
  data_.persistent = Checked(this, kIdPersistent);
  data_.shownInIcon = Checked(this, kIdShownInIcon);
  data_.isFinal = Checked(this, kIdFinal);
  return true;
}

// ----- MethodDialog

MethodDialog::MethodDialog(wxWindow* parent, MethodDialogData& data, uint16_t* phase)
    : DialogWithHelpBut(parent, kResourceId, 18, data.caption.c_str(), "Method", phase), data_(data) {
  // The same layout scheme as DataDialog, with an override choice and method flags and no
  // persistence part.
  auto* body = new wxBoxSizer(wxVERTICAL);
  auto* grid = new wxFlexGridSizer(2, 6, 8);
  grid->AddGrowableCol(1, 1);
  AddRow(grid, this, "Access", MakeChoice(this, kIdAccess, data.accessChoices));
  // The index selected here is stored as modifierKind as it stands.
  AddRow(grid, this, "Override", MakeChoice(this, kIdModifier, data.modifierChoices));
  auto* name = MakeEdit(this, kIdName, kNameChars);
  name->SetMinSize(wxSize(CharWidth(this, 40), -1));
  AddRow(grid, this, "Name", name);
  AddRow(grid, this, "Return Type", MakeEdit(this, kIdType, kTypeChars));
  AddRow(grid, this, "Parameters", MakeEdit(this, kIdParameters, kParameterChars));
  AddRow(grid, this, "Exceptions", MakeEdit(this, kIdExceptions, kParameterChars));
  if (PhaseCombo* combo = MakePhaseCombo(this)) AddRow(grid, this, "Development Phase", combo);
  body->Add(grid, 0, wxEXPAND);
  body->Add(LabelAbove(this, "Description", MakeDescription(this, kIdDescription), 1), 1, wxEXPAND | wxTOP, 8);
  auto* boxes = new wxBoxSizer(wxHORIZONTAL);
  boxes->Add(CheckColumn(this, {{kIdStatic, "Static"}, {kIdShownInIcon, "Shown in icon"}}), 0, wxRIGHT, 16);
  boxes->Add(CheckColumn(this, {{kIdSynchronized, "Synchronized"}, {kIdNative, "Native"}}), 0);
  body->Add(boxes, 0, wxEXPAND | wxTOP, 8);
  FinishSetup(body, MakeButtonRow({{kIdOk, "Ok"}, {kIdCancel, "Cancel"}}, true));
}

// Each text is cut to its field's limit before it goes in; the description is cut by SetItemText
// to its MakeEdit limit.
void MethodDialog::LoadControls() {
  Check(this, kIdStatic, data_.isStatic);
  Check(this, kIdShownInIcon, data_.shownInIcon);
  Check(this, kIdSynchronized, data_.isSynchronized);
  Check(this, kIdNative, data_.isNative);
  Select(this, kIdAccess, data_.access);
  Select(this, kIdModifier, data_.modifierKind);
  SetItemText(kIdName, ClipText(data_.name, kNameChars));
  SetItemText(kIdType, ClipText(data_.returnType, kTypeChars));
  SetItemText(kIdDescription, data_.description);
  SetItemText(kIdParameters, ClipText(data_.parameters, kParameterChars));
  SetItemText(kIdExceptions, ClipText(data_.exceptions, kParameterChars));
}

// Checks come in two stages: name and return type alone first, then the whole declaration.
bool MethodDialog::StoreControls() {
  const std::string name = ClipText(GetItemText(kIdName), kNameChars);
  const bool isStatic = Checked(this, kIdStatic);
  const std::string returnType = ClipText(GetItemText(kIdType), kTypeChars);
  const std::pair<std::string, int> checks[] = {
      {MemberPropertiesModel::CheckMethodName(name, isStatic, data_), kIdName},
      {MemberPropertiesModel::CheckMethodType(returnType, name, isStatic, data_), kIdType}};
  for (const auto& [refusal, field] : checks) {
    if (refusal.empty()) continue;
    ReportMessage(kLevelError, refusal.c_str());
    FindWindow(field)->SetFocus();
    return false;
  }
  // entered starts as a copy of data_, so fields without controls read here keep their stored
  // values, and a refused declaration leaves data_ untouched.
  MethodDialogData entered = data_;
  entered.name = name;
  entered.returnType = returnType;
  entered.parameters = ClipText(GetItemText(kIdParameters), kParameterChars);
  entered.exceptions = ClipText(GetItemText(kIdExceptions), kParameterChars);
  entered.access = Selected(this, kIdAccess, data_.access);
  entered.modifierKind = Selected(this, kIdModifier, data_.modifierKind);
  entered.isStatic = isStatic;
  entered.isSynchronized = Checked(this, kIdSynchronized);
  entered.isNative = Checked(this, kIdNative);
  // The entered declaration is compared with the stored one still in data_, and the field at fault
  // comes back with the refusal.
  const auto [refusal, field] = MemberPropertiesModel::CheckMethodDeclaration(entered, data_);
  if (!refusal.empty()) {
    using MemberPropertiesModel::MethodField;
    ReportMessage(kLevelError, refusal.c_str());
    // Type, parameters and exceptions map to their edits; any other field puts focus on the
    // override choice.
    FindWindow(field == MethodField::Type         ? kIdType
               : field == MethodField::Parameters ? kIdParameters
               : field == MethodField::Exceptions ? kIdExceptions
                                                  : kIdModifier)
        ->SetFocus();
    return false;
  }
  // Reached only when every check passed; the controls are read again, giving the values entered
  // was checked with, plus shown in icon and the description.
  data_.isStatic = Checked(this, kIdStatic);
  data_.shownInIcon = Checked(this, kIdShownInIcon);
  data_.isSynchronized = Checked(this, kIdSynchronized);
  data_.isNative = Checked(this, kIdNative);
  data_.access = Selected(this, kIdAccess, data_.access);
  data_.modifierKind = Selected(this, kIdModifier, data_.modifierKind);
  data_.name = name;
  data_.returnType = returnType;
  data_.description = ClipText(GetItemText(kIdDescription), kDescriptionChars);
  data_.parameters = ClipText(GetItemText(kIdParameters), kParameterChars);
  data_.exceptions = ClipText(GetItemText(kIdExceptions), kParameterChars);
  return true;
}

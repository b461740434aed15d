// The persistence options dialog.
#include "app/dialogs/PersistenceOptionsDialog.h"

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "app/dialogs/model/DialogText.h"
#include "platform/MessageBox.h"

namespace {

// Appends the texts in order, so a choice's selection index is the index into the vector it was
// built from.
wxChoice* MakeList(wxWindow* parent, int id, const std::vector<std::string>& texts) {
  auto* list = new wxChoice(parent, id);
  for (const std::string& text : texts) list->Append(Wx(text));
  return list;
}

}  // namespace

TPersistenceOptionsDialog::TPersistenceOptionsDialog(wxWindow* parent, const PersistenceOptionsModel& model,
                                                     PersistenceOptionsData& data)
    : DialogWithHelpBut(parent, kResourceId, kHelpContext, nullptr, "Persistence Options", nullptr),
      model_(model),
      data_(data) {
  auto* body = new wxBoxSizer(wxHORIZONTAL);

  auto* left = new wxBoxSizer(wxVERTICAL);
  auto* libraryBox = new wxStaticBoxSizer(wxVERTICAL, this, "Container library");
  // wxRB_GROUP starts the group of the two library radios.
  stl_ = new wxRadioButton(libraryBox->GetStaticBox(), kIdStl, "Standard Template Library (STL)", wxDefaultPosition,
                           wxDefaultSize, wxRB_GROUP);
  bids_ = new wxRadioButton(libraryBox->GetStaticBox(), kIdBids, "Borland Container library (BIDS)");
  libraryBox->Add(stl_, 0, wxALL, 3);
  libraryBox->Add(bids_, 0, wxALL, 3);
  left->Add(libraryBox, 0, wxEXPAND | wxBOTTOM, 8);

  auto* targetBox = new wxStaticBoxSizer(wxVERTICAL, this, "Persistence target");
  // Only the first target radio gets wxRB_GROUP, so the targets form a group of their own, apart
  // from the library radios.
  bool first = true;
  for (const PersistenceTargetChoice& t : model_.Targets()) {
    auto* radio = new wxRadioButton(targetBox->GetStaticBox(), t.controlId, Wx(t.label), wxDefaultPosition,
                                    wxDefaultSize, first ? wxRB_GROUP : 0);
    first = false;
    targets_.push_back(radio);
    targetBox->Add(radio, 0, wxALL, 3);
  }
  // The keep radio exists only when the record's target is kKeepGenerator. It has no wxRB_GROUP,
  // so it joins the target group after the model's targets.
  if (data_.target == PersistenceOptionsData::kKeepGenerator) {
    keep_ = new wxRadioButton(targetBox->GetStaticBox(), kIdKeepTarget,
                              Wx("Keep the current generator (" + data_.keptGenerator + ")"));
    targetBox->Add(keep_, 0, wxALL, 3);
  }
  left->Add(targetBox, 0, wxEXPAND);
  body->Add(left, 0, wxEXPAND | wxRIGHT, 10);

  auto* right = new wxBoxSizer(wxVERTICAL);
  joinTable_ = new wxCheckBox(this, kIdJoinTable, "Use join table for 1-N relationships");
  twoJoinTables_ = new wxCheckBox(this, kIdTwoJoinTables, "Use two join tables for M-N relationships");
  right->Add(joinTable_, 0, wxBOTTOM, 4);
  right->Add(twoJoinTables_, 0, wxBOTTOM, 8);
  auto* grid = new wxFlexGridSizer(2, 4, 6);
  grid->AddGrowableCol(1, 1);
  vendor_ = MakeList(this, kIdVendor, data_.vendors);
  // With no vendors the list is empty, and it is disabled.
  vendor_->Enable(!data_.vendors.empty());
  inheritance_ = MakeList(this, kIdInheritance, data_.inheritanceMappings);
  scope_ = MakeList(this, kIdScope, data_.metaDataScopes);
  lockMode_ = MakeList(this, kIdLockMode, data_.lockModes);
  AddRow(grid, this, "JDO Vendor:", vendor_);
  AddRow(grid, this, "Inheritance mapping:", inheritance_);
  AddRow(grid, this, "Generate one meta data file per:", scope_);
  AddRow(grid, this, "Optimistic locking:", lockMode_);
  AddRow(grid, this, "Locking column name:", MakeEdit(this, kIdLockColumn, PersistenceOptionsModel::kLockColumnChars));
  AddRow(grid, this,
         "Database File Name:", MakeEdit(this, kIdDatabaseFile, PersistenceOptionsModel::kDatabaseFileChars));
  AddRow(grid, this, "Start of Class ID Range",
         MakeEdit(this, kIdFirstClassId, PersistenceOptionsModel::kClassIdChars));
  right->Add(grid, 0, wxEXPAND);
  body->Add(right, 1, wxEXPAND);

  FinishSetup(body, MakeButtonRow({{kIdOk, "OK"}, {kIdCancel, "Cancel"}}, true));
}

void TPersistenceOptionsDialog::LoadControls() {
  // containerLibrary 0 checks STL and 1 checks BIDS; any other value leaves both unchecked here.
  if (data_.containerLibrary == 0)
    stl_->SetValue(true);
  else if (data_.containerLibrary == 1)
    bids_->SetValue(true);
  // A target inside the range of model targets checks that radio. Any other value checks the keep
  // radio, or no target radio at all when keep_ is null.
  if (data_.target >= 0 && static_cast<std::size_t>(data_.target) < targets_.size())
    targets_[static_cast<std::size_t>(data_.target)]->SetValue(true);
  else if (keep_)
    keep_->SetValue(true);
  joinTable_->SetValue(data_.joinTableForOneToMany);
  twoJoinTables_->SetValue(data_.twoJoinTablesForManyToMany);
  vendor_->SetSelection(data_.vendor);
  inheritance_->SetSelection(data_.inheritanceMapping);
  scope_->SetSelection(data_.metaDataScope);
  lockMode_->SetSelection(data_.lockMode);
  SetItemText(kIdLockColumn, data_.lockColumn);
  SetItemText(kIdDatabaseFile, data_.databaseFileName);
  SetItemText(kIdFirstClassId, data_.firstClassId);
}

bool TPersistenceOptionsDialog::StoreControls() {
  // Works on a copy, so data_ stays as it was when the check refuses the input.
  PersistenceOptionsData d = data_;
  // Anything but STL is stored as 1, including the case where neither radio is checked.
  d.containerLibrary = stl_->GetValue() ? 0 : 1;
  // Starts as kKeepGenerator and is overwritten by the index of a checked model target. When the
  // keep radio is the one checked, the value stays kKeepGenerator.
  d.target = PersistenceOptionsData::kKeepGenerator;
  for (std::size_t i = 0; i < targets_.size(); ++i)
    if (targets_[i]->GetValue()) d.target = static_cast<int>(i);
  d.joinTableForOneToMany = joinTable_->GetValue();
  d.twoJoinTablesForManyToMany = twoJoinTables_->GetValue();
  d.vendor = vendor_->GetSelection();
  d.inheritanceMapping = inheritance_->GetSelection();
  d.metaDataScope = scope_->GetSelection();
  d.lockMode = lockMode_->GetSelection();
  d.lockColumn = GetItemText(kIdLockColumn);
  d.databaseFileName = GetItemText(kIdDatabaseFile);
  d.firstClassId = GetItemText(kIdFirstClassId);
  // A non-empty text from Check is the reason for refusing; an empty one accepts the record.
  const std::string refused = model_.Check(d);
  if (!refused.empty()) {
    ShowMessageBox(refused, kNumberRangeCaption, MbIcon::Exclamation);
    // After the message, focus goes to the class ID range field and the dialog stays open.
    if (wxWindow* field = FindWindow(kIdFirstClassId)) field->SetFocus();
    return false;
  }
  // The record the caller passed in is written only here, after Check has accepted the copy.
  data_ = d;
  return true;
}

// Any modal result other than wxID_OK counts as Cancel.
DialogResult RunPersistenceOptionsDialog(wxWindow* parent, const PersistenceOptionsModel& model,
                                         PersistenceOptionsData& data) {
  TPersistenceOptionsDialog dialog(parent, model, data);
  return dialog.ShowModal() == wxID_OK ? DialogResult::Ok : DialogResult::Cancel;
}

// The persistence options dialog: container library, persistence target and the generator's
// settings of the diagram on show, over the record its model loads and checks.
#pragma once

#include <vector>

#include "app/dialogs/DialogBases.h"
#include "app/dialogs/model/PersistenceOptionsModel.h"
#include "platform/DialogResult.h"

class wxCheckBox;
class wxChoice;
class wxRadioButton;

class TPersistenceOptionsDialog : public DialogWithHelpBut {
public:
  static constexpr int kResourceId = 1598;
  static constexpr int kHelpContext = 43;
  // Control ids; the target radios have the ids of PersistenceTargetChoice. kIdKeepTarget is the
  // radio that keeps a generator the dialog has no choice for.
  static constexpr int kIdFirstClassId = 102, kIdStl = 104, kIdDatabaseFile = 109, kIdBids = 114, kIdVendor = 119,
                       kIdInheritance = 121, kIdJoinTable = 123, kIdTwoJoinTables = 124, kIdLockMode = 125,
                       kIdLockColumn = 128, kIdKeepTarget = 130, kIdScope = 167;

  // data: filled from the model before, holds what the user confirmed after OK.
  TPersistenceOptionsDialog(wxWindow* parent, const PersistenceOptionsModel& model, PersistenceOptionsData& data);

protected:
  void LoadControls() override;
  bool StoreControls() override;

private:
  const PersistenceOptionsModel& model_;
  PersistenceOptionsData& data_;
  wxRadioButton* stl_ = nullptr;
  wxRadioButton* bids_ = nullptr;
  // One radio per target of the model, then the keep radio (null when nothing is to be kept).
  std::vector<wxRadioButton*> targets_;
  wxRadioButton* keep_ = nullptr;
  wxCheckBox* joinTable_ = nullptr;
  wxCheckBox* twoJoinTables_ = nullptr;
  wxChoice* vendor_ = nullptr;
  wxChoice* inheritance_ = nullptr;
  wxChoice* scope_ = nullptr;
  wxChoice* lockMode_ = nullptr;
};

// Runs the dialog modally over data.
DialogResult RunPersistenceOptionsDialog(wxWindow* parent, const PersistenceOptionsModel& model,
                                         PersistenceOptionsData& data);

// The association-end dialogs: ReferenceDetails (the "Association Properties" of one end),
// the reference-option dialogs ReferenceOptionsDlg (custom templates only), POETRefOpDlg (the
// object/relational generators: Hibernate, JDO and the GUI binding), OWL1RefOpDlg and
// OWL2RefOpDlg (the C++ streaming containers), VersantRefOpDlg (Versant's links), and
// PersistenceDirectivesDlg.
#pragma once

#include "app/dialogs/DialogBases.h"
#include "app/dialogs/model/PersistenceDirectivesModel.h"
#include "app/dialogs/model/ReferenceDialogModels.h"
#include "model/classmodel/CardinalityAnchor.h"

class wxCheckBox;
class wxChoice;
class wxComboBox;
class wxRadioButton;
class wxStaticText;
class wxTextCtrl;

class ReferenceDetails : public wxDialog {
public:
  ReferenceDetails(wxWindow* parent, CardinalityAnchor& end);

  ReferenceDetailsModel& GetModel() { return model_; }
  // What OK stored: Ok when anything changed (Cancel also after Cancel).
  DialogResult GetResult() const { return result_; }

private:
  void RefreshClassText();
  void OnCodeGeneration();
  void OnOk();

  ReferenceDetailsModel model_;
  wxTextCtrl* role_ = nullptr;
  wxChoice* kind_ = nullptr;
  wxChoice* cardinality_ = nullptr;
  wxStaticText* classText_ = nullptr;
  wxCheckBox* persistent_ = nullptr;
  wxChoice* access_ = nullptr;
  DialogResult result_ = DialogResult::Cancel;
};

class ReferenceOptionsDlg : public DialogWithPersistenceBtn {
public:
  ReferenceOptionsDlg(wxWindow* parent, CardinalityAnchor& end, int cardinality, ReferenceOptions& options);

  ReferenceOptionsModel& GetModel() { return model_; }
  DialogResult GetResult() const { return result_; }

protected:
  ReferenceOptionsDlg(wxWindow* parent, ReferenceDialogKind kind, OODBGenerator* generator, CardinalityAnchor& end,
                      int cardinality, ReferenceOptions& options, int resourceId);
  void LoadControls() override;
  bool StoreControls() override;

private:
  void Build();

  ReferenceOptionsModel model_;
  wxRadioButton* none_ = nullptr;
  wxRadioButton* custom_ = nullptr;
  wxRadioButton* builtIn_ = nullptr;
  wxChoice* customList_ = nullptr;
  wxChoice* builtInList_ = nullptr;
  wxCheckBox* lazy_ = nullptr;
  wxCheckBox* switches_[4] = {nullptr, nullptr, nullptr, nullptr};
  DialogResult result_ = DialogResult::Cancel;
};

class POETRefOpDlg : public ReferenceOptionsDlg {
public:
  POETRefOpDlg(wxWindow* parent, OODBGenerator& generator, CardinalityAnchor& end, int cardinality,
               ReferenceOptions& options);
};

class OWL1RefOpDlg : public ReferenceOptionsDlg {
public:
  OWL1RefOpDlg(wxWindow* parent, CardinalityAnchor& end, int cardinality, ReferenceOptions& options);
};

class OWL2RefOpDlg : public ReferenceOptionsDlg {
public:
  OWL2RefOpDlg(wxWindow* parent, CardinalityAnchor& end, int cardinality, ReferenceOptions& options);
};

class VersantRefOpDlg : public ReferenceOptionsDlg {
public:
  VersantRefOpDlg(wxWindow* parent, CardinalityAnchor& end, int cardinality, ReferenceOptions& options);
};

class PersistenceDirectivesDlg : public DialogWithHelpBut {
public:
  PersistenceDirectivesDlg(wxWindow* parent, PersistenceDirectivesProvider& provider);

  PersistenceDirectivesModel& GetModel() { return model_; }
  virtual void Apply();

protected:
  void LoadControls() override;
  bool StoreControls() override;

private:
  PersistenceDirectivesModel model_;
};

// The option dialogs the generators open, run modally.
class AppReferenceOptionsEditor : public ReferenceOptionsEditor {
public:
  DialogResult EditReferenceOptions(wxWindow* parent, ReferenceDialogKind kind, OODBGenerator& generator,
                                    CardinalityAnchor& end, int cardinality, ReferenceOptions& options) override;
};

// The persistence button's dialog, run modally.
DialogResult RunPersistenceDirectivesDialog(wxWindow* parent, PersistenceDirectivesProvider& provider);

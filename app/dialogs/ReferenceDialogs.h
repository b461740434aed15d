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
#include "model/classmodel/ReferenceOptionsEditor.h"

class wxCheckBox;
class wxChoice;
class wxComboBox;
class wxRadioButton;
class wxStaticText;
class wxTextCtrl;

class ReferenceDetails : public wxDialog {
public:
  // Control ids.
  static constexpr int kIdRole = 102, kIdCardinality = 103, kIdOtherClass = 104, kIdClassText = 105,
                       kIdCodeGeneration = 106, kIdKind = 107, kIdPersistent = 109, kIdAccess = 110;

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
  // The templates of the family: the dialog a generator asks for (ReferenceOptionsDialogKind).
  static constexpr int kResourceOrm = static_cast<int>(ReferenceOptionsDialogKind::ObjectRelational),
                       kResourceStreaming = static_cast<int>(ReferenceOptionsDialogKind::Streaming),
                       kResourceCustom = static_cast<int>(ReferenceOptionsDialogKind::CustomTemplates),
                       kResourceVersant = static_cast<int>(ReferenceOptionsDialogKind::Versant);
  // Control ids; the accessor switches only with the generator's built-in containers.
  static constexpr int kIdBuiltInList = 101, kIdLazy = 103, kIdCardinalityText = 110, kIdBuiltIn = 130, kIdNone = 202,
                       kIdCustom = 203, kIdCustomList = 208, kIdAdder = 20010, kIdRemover = 20011, kIdGetter = 20012,
                       kIdSetter = 20013;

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
  // Hidden: checked when the word holds a choice no shown radio stands for (a built-in word in
  // the custom-templates dialog), so that the dialog can show none checked and tell that the
  // user chose nothing.
  wxRadioButton* unchosen_ = nullptr;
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
  static constexpr int kResourceId = 4100;
  // Control ids: each text with the label above it, and Apply.
  static constexpr int kIdElementAttributes = 101, kIdElementLabel = 102, kIdSecondLabel = 103, kIdSecondText = 104,
                       kIdGenerated = 105, kIdGeneratedLabel = 106, kIdApply = 107, kIdColumnNameLabel = 108,
                       kIdColumnName = 109;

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

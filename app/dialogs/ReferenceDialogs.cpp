// The association-end dialogs' windows.
#include "app/dialogs/ReferenceDialogs.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "app/dialogs/model/PersistenceButton.h"
#include "model/classmodel/PersistenceDirectives.h"
#include "model/project/OODBGenerator.h"
#include "model/util/ReportMessage.h"

namespace {

// Each index names one access-method switch in this order: getter, setter, adder, remover.
// kSwitchLabels, switches_ and the values array in LoadControls all follow the same order, and
// Build disables indices 2 and 3 for a single reference.
constexpr int kSwitchIds[4] = {ReferenceOptionsDlg::kIdGetter, ReferenceOptionsDlg::kIdSetter,
                               ReferenceOptionsDlg::kIdAdder, ReferenceOptionsDlg::kIdRemover};
constexpr const char* kSwitchLabels[4] = {"Getter method", "Setter method", "Element adder method",
                                          "Element remover method"};

// Items are appended in the given order, so a selection index is the item's position in the
// vector. No item is selected here; callers set the selection afterwards.
wxChoice* MakeChoice(wxWindow* parent, int id, const std::vector<std::string>& items) {
  auto* choice = new wxChoice(parent, id);
  for (const std::string& item : items) choice->Append(Wx(item));
  return choice;
}

// Picks the window title from the resource id. Any id not listed, kResourceCustom included, gets
// the custom-generation caption.
const char* CaptionOf(int resourceId) {
  switch (resourceId) {
    case ReferenceOptionsDlg::kResourceOrm:
      return "Code Generation for Association";
    case ReferenceOptionsDlg::kResourceStreaming:
      return "Code Generation for this relationship";
    case ReferenceOptionsDlg::kResourceVersant:
      return "Code Generation for Versant Reference Declaration";
    default:
      return "Custom Code Generation for Reference Declarations";
  }
}

// Guards against an index outside the list. With 4 items, an index of -1 or 4 clears the selection
// (wxNOT_FOUND) instead of being passed on; 2 selects the third item.
void Select(wxChoice* choice, int index) {
  choice->SetSelection(index >= 0 && static_cast<unsigned>(index) < choice->GetCount() ? index : wxNOT_FOUND);
}

}  // namespace

// ---- ReferenceDetails --------------------------------------------------------------------------

ReferenceDetails::ReferenceDetails(wxWindow* parent, CardinalityAnchor& end)
    : wxDialog(parent, wxID_ANY, "Association Properties"), model_(end) {
  // Two columns with 6 and 8 pixel gaps; only column 1 grows, so the role edit takes the extra
  // width and its label does not.
  auto* grid = new wxFlexGridSizer(2, 6, 8);
  grid->AddGrowableCol(1);
  role_ = MakeEdit(this, kIdRole, 30);
  PutEditText(role_, model_.role);
  AddRow(grid, this, "Role:", role_);

  // The kind texts for 0, 1 and 2 are added in order, so the choice index and model_.kind are the
  // same number.
  kind_ = MakeChoice(
      this, kIdKind,
      {CardinalityAnchor::GetKindText(0), CardinalityAnchor::GetKindText(1), CardinalityAnchor::GetKindText(2)});
  Select(kind_, model_.kind);
  // The cardinality index is the model's value: 0 is "0..1" and 3 is "1..m". ClassText and
  // EditCodeGeneration take this same index.
  cardinality_ = MakeChoice(this, kIdCardinality, {"0..1", "0..m", "1", "1..m"});
  Select(cardinality_, model_.cardinality);
  classText_ = new wxStaticText(this, kIdClassText, wxEmptyString);
  // The group reads left to right: the other class, the kind, the cardinality, then the class text
  // that changes with the cardinality.
  auto* sentence = new wxStaticBoxSizer(wxHORIZONTAL, this, "This should read like a sentence:");
  sentence->Add(new wxStaticText(sentence->GetStaticBox(), kIdOtherClass, Wx(model_.otherClass)), 0,
                wxALIGN_CENTER_VERTICAL | wxRIGHT, 6);
  // These three controls were created with the dialog as parent, but items in a static box sizer
  // must be children of its box. They are moved under it before being added.
  kind_->Reparent(sentence->GetStaticBox());
  cardinality_->Reparent(sentence->GetStaticBox());
  classText_->Reparent(sentence->GetStaticBox());
  sentence->Add(kind_, 0, wxRIGHT, 6);
  sentence->Add(cardinality_, 0, wxRIGHT, 6);
  sentence->Add(classText_, 0, wxALIGN_CENTER_VERTICAL);

  persistent_ = new wxCheckBox(this, kIdPersistent, "Persistent");
  persistent_->SetValue(model_.persistent);
  access_ = MakeChoice(this, kIdAccess, {"Public", "Protected", "Private"});
  Select(access_, model_.access);
  auto* options = new wxFlexGridSizer(2, 6, 8);
  options->Add(persistent_, 0, wxALIGN_CENTER_VERTICAL);
  options->AddSpacer(0);
  AddRow(options, this, "Access", access_);

  auto* body = new wxBoxSizer(wxVERTICAL);
  body->Add(grid, 0, wxEXPAND | wxBOTTOM, 8);
  body->Add(sentence, 0, wxEXPAND | wxBOTTOM, 8);
  body->Add(options, 0, wxEXPAND | wxBOTTOM, 8);
  body->Add(new wxButton(this, kIdCodeGeneration, "Code Generation..."), 0);
  auto* buttons = new wxBoxSizer(wxHORIZONTAL);
  buttons->AddStretchSpacer();
  auto* ok = new wxButton(this, kIdOk, "OK");
  ok->SetDefault();
  buttons->Add(ok, 0, wxLEFT, 6);
  buttons->Add(new wxButton(this, kIdCancel, "Cancel"), 0, wxLEFT, 6);
  auto* top = new wxBoxSizer(wxVERTICAL);
  top->Add(body, 1, wxEXPAND | wxALL, 10);
  top->Add(buttons, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 10);
  // Runs before SetSizerAndFit, so the fitted size already allows for the class text. At this
  // point GetSizer is still null, so RefreshClassText skips its Layout call.
  RefreshClassText();
  SetSizerAndFit(top);
  SetEscapeId(kIdCancel);
  SetAffirmativeId(kIdOk);

  // Only a cardinality change rewrites the class text; changing the kind does not.
  cardinality_->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { RefreshClassText(); });
  Bind(
      wxEVT_BUTTON, [this](wxCommandEvent&) { OnCodeGeneration(); }, kIdCodeGeneration);
  Bind(
      wxEVT_BUTTON, [this](wxCommandEvent&) { OnOk(); }, kIdOk);
  Bind(
      wxEVT_BUTTON, [this](wxCommandEvent&) { EndModal(wxID_CANCEL); }, kIdCancel);
  CentreOnParent();
}

void ReferenceDetails::RefreshClassText() {
  // Builds the text from the current, unsaved selection, not from model_.cardinality.
  classText_->SetLabel(Wx(model_.ClassText(cardinality_->GetSelection())));
  if (GetSizer() != nullptr) Layout();
}

// Passes the on-screen cardinality, so the code-generation dialog matches what the user sees even
// before OK.
void ReferenceDetails::OnCodeGeneration() { model_.EditCodeGeneration(this, cardinality_->GetSelection()); }

void ReferenceDetails::OnOk() {
  // Every control is copied into the model before the role is checked. On a refusal the dialog
  // stays open with the focus on the role edit, and Store is not called.
  model_.cardinality = cardinality_->GetSelection();
  model_.persistent = persistent_->GetValue();
  model_.kind = kind_->GetSelection();
  model_.access = access_->GetSelection();
  model_.role = Utf8(role_->GetValue());
  const std::string refusal = model_.CheckRole();
  if (!refusal.empty()) {
    ReportMessage(kLevelError, refusal.c_str());
    role_->SetFocus();
    return;
  }
  result_ = model_.Store();
  // The dialog ends with wxID_OK only if Store's result counts as confirmed; any other result ends
  // it as a cancel.
  EndModal(Confirmed(result_) ? wxID_OK : wxID_CANCEL);
}

// ---- ReferenceOptionsDlg -----------------------------------------------------------------------

ReferenceOptionsDlg::ReferenceOptionsDlg(wxWindow* parent, CardinalityAnchor& end, int cardinality,
                                         ReferenceOptions& options)
    : ReferenceOptionsDlg(parent, ReferenceDialogKind::CustomOnly, nullptr, end, cardinality, options,
                          kResourceCustom) {}

// Every ReferenceOptionsDlg constructor, the delegating one included, ends up here and builds the
// controls at once. Only POETRefOpDlg passes a non-null generator.
ReferenceOptionsDlg::ReferenceOptionsDlg(wxWindow* parent, ReferenceDialogKind kind, OODBGenerator* generator,
                                         CardinalityAnchor& end, int cardinality, ReferenceOptions& options,
                                         int resourceId)
    : DialogWithPersistenceBtn(parent, resourceId, end.GetHelpContextId(), CaptionOf(resourceId), nullptr, nullptr,
                               &end),
      model_(kind, generator, cardinality, options) {
  Build();
}

void ReferenceOptionsDlg::Build() {
  auto* body = new wxBoxSizer(wxVERTICAL);
  auto* cardinalityRow = new wxBoxSizer(wxHORIZONTAL);
  cardinalityRow->Add(new wxStaticText(this, wxID_ANY, "Cardinality:"), 0, wxRIGHT, 6);
  cardinalityRow->Add(new wxStaticText(this, kIdCardinalityText, Wx(model_.GetCardinalityText())), 0);
  body->Add(cardinalityRow, 0, wxBOTTOM, 8);

  auto* choices = new wxFlexGridSizer(2, 6, 8);
  choices->AddGrowableCol(1);
  // wxRB_GROUP starts a new radio group. Every radio created after it in this dialog joins that
  // group until another group starts.
  none_ = new wxRadioButton(this, kIdNone, "None", wxDefaultPosition, wxDefaultSize, wxRB_GROUP);
  choices->Add(none_, 0, wxALIGN_CENTER_VERTICAL);
  choices->AddSpacer(0);
  // The built-in radio and its list exist only when the model has built-ins. Otherwise both
  // pointers stay unset, and later code tests them against nullptr.
  if (model_.HasBuiltIns()) {
    builtIn_ = new wxRadioButton(this, kIdBuiltIn, Wx(model_.GetBuiltInLabel()));
    builtInList_ = MakeChoice(this, kIdBuiltInList, model_.GetBuiltInNames());
    choices->Add(builtIn_, 0, wxALIGN_CENTER_VERTICAL);
    choices->Add(LabelAbove(this, "Implemented by", builtInList_), 1, wxEXPAND);
  }
  custom_ = new wxRadioButton(this, kIdCustom, "Custom");
  customList_ = MakeChoice(this, kIdCustomList, model_.GetCustomNames());
  choices->Add(custom_, 0, wxALIGN_CENTER_VERTICAL);
  choices->Add(customList_, 1, wxEXPAND);
  // A checked radio can only be cleared by checking another one in its group. The hidden radio
  // gives a built-in choice somewhere to sit when there is no built-in radio, so that neither None
  // nor Custom shows as checked.
  if (builtIn_ == nullptr) {
    // Created after "Custom", so it joins the group of "None" and "Custom".
    unchosen_ = new wxRadioButton(this, wxID_ANY, wxEmptyString);
    unchosen_->Hide();
  }
  body->Add(choices, 0, wxEXPAND | wxBOTTOM, 8);
  // The lazy box, the four switches and the persistence button are made only for kinds with
  // accessors. LoadControls and StoreControls skip them when they are null.
  if (model_.HasAccessors()) {
    lazy_ = new wxCheckBox(this, kIdLazy, "Use lazy fetching");
    body->Add(lazy_, 0, wxBOTTOM, 8);
    auto* accessors = new wxStaticBoxSizer(wxVERTICAL, this, "Access methods");
    for (int i = 0; i < 4; ++i) {
      switches_[i] = new wxCheckBox(accessors->GetStaticBox(), kSwitchIds[i], kSwitchLabels[i]);
      accessors->Add(switches_[i], 0, wxALL, 2);
    }
    // A single reference has no elements to add or remove; the switches are still stored.
    if (model_.IsSingle()) {
      switches_[2]->Disable();
      switches_[3]->Disable();
    }
    body->Add(accessors, 0, wxEXPAND | wxBOTTOM, 8);
    body->Add(MakePersistenceButton(this, "Persistence Directives"), 0);
  }
  FinishSetup(body, MakeButtonRow({{kIdOk, "Ok"}, {kIdCancel, "Cancel"}}, false));
}

void ReferenceOptionsDlg::LoadControls() {
  // A radio group cannot be unchecked: only the radio of the word's choice is set.
  wxRadioButton* chosen = model_.choice == ReferenceChoice::None     ? none_
                          : model_.choice == ReferenceChoice::Custom ? custom_
                          : builtIn_ != nullptr                      ? builtIn_
                                                                     : unchosen_;
  chosen->SetValue(true);
  // The custom list is matched by its text, not by an index; the built-in list below is matched by
  // its index.
  customList_->SetStringSelection(Wx(model_.customSelection));
  if (builtInList_ != nullptr) Select(builtInList_, model_.builtInSelection);
  if (lazy_ != nullptr) lazy_->SetValue(model_.lazy);
  // The values follow the kSwitchIds order, so values[i] goes to switches_[i].
  const bool values[4] = {model_.getter, model_.setter, model_.adder, model_.remover};
  for (int i = 0; i < 4; ++i)
    if (switches_[i] != nullptr) switches_[i]->SetValue(values[i]);
}

bool ReferenceOptionsDlg::StoreControls() {
  // The checks run in a fixed order; only the first checked radio among None, Custom and the
  // built-in one sets the choice.
  if (none_->GetValue())
    model_.choice = ReferenceChoice::None;
  else if (custom_->GetValue())
    model_.choice = ReferenceChoice::Custom;
  else if (builtIn_ != nullptr && builtIn_->GetValue())
    model_.choice = ReferenceChoice::BuiltIn;
  // Otherwise the hidden radio still holds the word's built-in choice: OK leaves it alone.
  model_.customSelection = customList_->GetSelection() != wxNOT_FOUND ? Utf8(customList_->GetStringSelection()) : "";
  if (builtInList_ != nullptr) model_.builtInSelection = builtInList_->GetSelection();
  if (lazy_ != nullptr) model_.lazy = lazy_->GetValue();
  // The four switches are created together, so checking the first one is enough for all four.
  if (switches_[0] != nullptr) {
    model_.getter = switches_[0]->GetValue();
    model_.setter = switches_[1]->GetValue();
    model_.adder = switches_[2]->GetValue();
    model_.remover = switches_[3]->GetValue();
  }
  // If CanClose fails, StoreControls returns false and ApplyChoice is not run; the model fields
  // above have already been updated.
  if (!model_.CanClose()) return false;
  // The result is kept for the caller, which reads it through GetResult after ShowModal.
  result_ = model_.ApplyChoice();
  return true;
}

// The only subclass that takes a generator; it passes it on by address.
POETRefOpDlg::POETRefOpDlg(wxWindow* parent, OODBGenerator& generator, CardinalityAnchor& end, int cardinality,
                           ReferenceOptions& options)
    : ReferenceOptionsDlg(parent, ReferenceDialogKind::Orm, &generator, end, cardinality, options, kResourceOrm) {}

OWL1RefOpDlg::OWL1RefOpDlg(wxWindow* parent, CardinalityAnchor& end, int cardinality, ReferenceOptions& options)
    : ReferenceOptionsDlg(parent, ReferenceDialogKind::Owl1, nullptr, end, cardinality, options, kResourceStreaming) {}

OWL2RefOpDlg::OWL2RefOpDlg(wxWindow* parent, CardinalityAnchor& end, int cardinality, ReferenceOptions& options)
    : ReferenceOptionsDlg(parent, ReferenceDialogKind::Owl2, nullptr, end, cardinality, options, kResourceStreaming) {}

VersantRefOpDlg::VersantRefOpDlg(wxWindow* parent, CardinalityAnchor& end, int cardinality, ReferenceOptions& options)
    : ReferenceOptionsDlg(parent, ReferenceDialogKind::Versant, nullptr, end, cardinality, options, kResourceVersant) {}

// ---- PersistenceDirectivesDlg ------------------------------------------------------------------

PersistenceDirectivesDlg::PersistenceDirectivesDlg(wxWindow* parent, PersistenceDirectivesProvider& provider)
    : DialogWithHelpBut(parent, kResourceId, provider.GetHelpContextId(), nullptr, "Persistence Directives", nullptr),
      model_(provider) {
  auto* body = new wxBoxSizer(wxVERTICAL);
  // Every edit is at least 60 characters wide. Multi-line edits are five lines tall, and -1 keeps
  // the default height for a single line.
  auto text = [this](int id, long style) {
    auto* edit = MakeEdit(this, id, 0, style);
    edit->SetMinSize(wxSize(CharWidth(this, 60), (style & wxTE_MULTILINE) ? GetCharHeight() * 5 : -1));
    return edit;
  };
  // The labels start empty. LoadControls fills them from the model, whose texts depend on the
  // provider.
  body->Add(new wxStaticText(this, kIdColumnNameLabel, wxEmptyString), 0, wxBOTTOM, 3);
  body->Add(text(kIdColumnName, 0), 0, wxEXPAND | wxBOTTOM, 8);
  body->Add(new wxStaticText(this, kIdElementLabel, wxEmptyString), 0, wxBOTTOM, 3);
  body->Add(text(kIdElementAttributes, wxTE_MULTILINE), 1, wxEXPAND | wxBOTTOM, 8);
  body->Add(new wxStaticText(this, kIdSecondLabel, wxEmptyString), 0, wxBOTTOM, 3);
  body->Add(text(kIdSecondText, wxTE_MULTILINE), 1, wxEXPAND | wxBOTTOM, 8);
  body->Add(new wxStaticText(this, kIdGeneratedLabel, "XML generated for this element in the meta-data file:"), 0,
            wxBOTTOM, 3);
  body->Add(text(kIdGenerated, wxTE_MULTILINE | wxTE_READONLY), 1, wxEXPAND);
  // Only Apply is bound here; OK and Cancel are left to the base class's handling.
  auto* buttons = MakeButtonRow({{kIdApply, "Apply"}, {kIdOk, "OK"}, {kIdCancel, "Cancel"}}, true);
  Bind(
      wxEVT_BUTTON, [this](wxCommandEvent&) { Apply(); }, kIdApply);
  FinishSetup(body, buttons);
}

void PersistenceDirectivesDlg::LoadControls() {
  // The model is loaded before anything is read from it: caption, labels, generated XML and the
  // three editable texts.
  model_.Load();
  SetTitle(Wx(model_.caption));
  auto label = [this](int id, const std::string& text) {
    // A missing window is skipped, not treated as an error.
    if (auto* w = FindWindow(id)) w->SetLabel(Wx(text));
  };
  label(kIdColumnNameLabel, model_.columnNameLabel);
  label(kIdElementLabel, model_.elementLabel);
  label(kIdSecondLabel, model_.secondLabel);
  SetItemText(kIdGenerated, model_.generated);
  SetItemText(kIdColumnName, model_.columnName);
  SetItemText(kIdElementAttributes, model_.elementAttributes);
  SetItemText(kIdSecondText, model_.secondText);
  // The labels and title can change length after loading, so the layout is redone.
  Layout();
}

// Only the three editable texts are written back; the generated XML is read-only and never stored.
// The return value is Store's answer.
bool PersistenceDirectivesDlg::StoreControls() {
  model_.columnName = GetItemText(kIdColumnName);
  model_.elementAttributes = GetItemText(kIdElementAttributes);
  model_.secondText = GetItemText(kIdSecondText);
  return model_.Store();
}

void PersistenceDirectivesDlg::Apply() {
  // Reloading after a successful store refreshes the generated XML so it shows the applied edits.
  // If the store fails, the controls keep what the user typed.
  if (StoreControls()) LoadControls();
  // The cancel button becomes "Close" after any Apply, whether or not the store succeeded.
  model_.cancelLabel = "Close";
  if (auto* cancel = FindWindow(kIdCancel)) cancel->SetLabel(Wx(model_.cancelLabel));
}

// ---- the seams ---------------------------------------------------------------------------------

DialogResult AppReferenceOptionsEditor::EditReferenceOptions(wxWindow* parent, ReferenceDialogKind kind,
                                                             OODBGenerator& generator, CardinalityAnchor& end,
                                                             int cardinality, ReferenceOptions& options) {
  // Edited on a copy: Cancel keeps nothing.
  ReferenceOptions edited = options;
  // The dialog type depends on the kind. CustomOnly, and any kind not listed, falls to the default
  // branch, which opens the plain custom dialog.
  std::unique_ptr<ReferenceOptionsDlg> dialog;
  switch (kind) {
    case ReferenceDialogKind::Orm:
      dialog = std::make_unique<POETRefOpDlg>(parent, generator, end, cardinality, edited);
      break;
    case ReferenceDialogKind::Owl1:
      dialog = std::make_unique<OWL1RefOpDlg>(parent, end, cardinality, edited);
      break;
    case ReferenceDialogKind::Owl2:
      dialog = std::make_unique<OWL2RefOpDlg>(parent, end, cardinality, edited);
      break;
    case ReferenceDialogKind::Versant:
      dialog = std::make_unique<VersantRefOpDlg>(parent, end, cardinality, edited);
      break;
    default:
      dialog = std::make_unique<ReferenceOptionsDlg>(parent, end, cardinality, edited);
      break;
  }
  // Both the modal code and the dialog's own result must confirm. Only then is the edited copy
  // written over the caller's options.
  if (dialog->ShowModal() != wxID_OK || !Confirmed(dialog->GetResult())) return DialogResult::Cancel;
  options = edited;
  return DialogResult::Ok;
}

// wxID_OK gives Ok; every other end of the dialog, including Cancel and closing the window, gives
// Cancel.
DialogResult RunPersistenceDirectivesDialog(wxWindow* parent, PersistenceDirectivesProvider& provider) {
  PersistenceDirectivesDlg dialog(parent, provider);
  return dialog.ShowModal() == wxID_OK ? DialogResult::Ok : DialogResult::Cancel;
}

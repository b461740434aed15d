// The members dialog's window.
#include "app/dialogs/MembersDialog.h"

#include <utility>
#include <vector>

#include <wx/button.h>
#include <wx/choicdlg.h>
#include <wx/sizer.h>
#include <wx/statbox.h>

#include "app/dialogs/DialogBases.h"
#include "app/dialogs/DragListBox.h"
#include "model/classmodel/CClass.h"
#include "model/classmodel/Data.h"
#include "model/classmodel/Function.h"
#include "platform/HelpLauncher.h"

namespace {

// Builds a lister that keeps no copy of the members: the two lambdas capture the list by reference
// and read the i-th member and the count on each call, so every Reload shows the list's current
// contents. The list must outlive the lister; here it belongs to model_, a member of the dialog.
template <class T>
UserOrderedLister* MakeLister(wxWindow* parent, int id, OrderedMemberList<T>& list) {
  return new UserOrderedLister(
      parent, id, [&list](std::size_t i) -> Feature* { return list.GetMembers().At(i); },
      [&list] { return list.GetMembers().size(); });
}

}  // namespace

TFeatureDialog::TFeatureDialog(wxWindow* parent, int resourceId, CClass& cls)
    : wxDialog(parent, wxID_ANY, "Class Members", wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      model_(cls, this) {
  // The caption from the model replaces the fixed "Class Members" title passed to wxDialog just
  // above.
  SetTitle(Wx(model_.GetCaption()));
  // The wide template puts the two groups side by side and adds a "Copy All" button to each row;
  // the narrow one stacks the groups and has no "Copy All".
  const bool wide = resourceId == kMembersDialogWide;
  // The chooser is handed to the model's NewMethod, so the model can ask the user for a method
  // kind without depending on the window.
  chooser_ = [this] { return AskFunctionType(); };

  // Creates a static box sizer, hands it back through the reference and returns its static box, so
  // the lists and buttons made next become children of that box.
  auto group = [this](const char* title, wxStaticBoxSizer*& box) {
    box = new wxStaticBoxSizer(wxVERTICAL, this, title);
    return box->GetStaticBox();
  };
  wxStaticBoxSizer* dataBox = nullptr;
  wxStaticBoxSizer* methodBox = nullptr;
  wxWindow* dataParent = group("Attributes", dataBox);
  wxWindow* methodParent = group("Methods", methodBox);
  dataList_ = MakeLister(dataParent, kIdDataList, model_.GetDataList());
  methodList_ = MakeLister(methodParent, kIdMethodList, model_.GetMethodList());
  dataBox->Add(dataList_, 1, wxEXPAND | wxALL, 4);
  methodBox->Add(methodList_, 1, wxEXPAND | wxALL, 4);

  // The wide template adds "Copy All" before "Properties..." to both rows.
  auto buttonRow = [wide](wxWindow* owner, std::vector<std::pair<int, const char*>> buttons, int copyAllId) {
    // Index 4 is the fifth entry, "Properties...", so on the wide template the data row becomes
    // New, Cut, Copy, Paste, Copy All, Properties and the method row gains Copy All before
    // Properties and Source.
    if (wide) buttons.insert(buttons.begin() + 4, {copyAllId, "Copy All"});
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    for (const auto& [id, label] : buttons) row->Add(new wxButton(owner, id, label), 0, wxRIGHT, 4);
    return row;
  };
  dataBox->Add(buttonRow(dataParent,
                         {{kIdNewData, "New..."},
                          {kIdCutData, "Cut"},
                          {kIdCopyData, "Copy"},
                          {kIdPasteData, "Paste"},
                          {kIdDataProperties, "Properties..."}},
                         kIdCopyAllData),
               0, wxALL, 4);
  methodBox->Add(buttonRow(methodParent,
                           {{kIdNewMethod, "New..."},
                            {kIdCutMethod, "Cut"},
                            {kIdCopyMethod, "Copy"},
                            {kIdPasteMethods, "Paste"},
                            {kIdMethodProperties, "Properties..."},
                            {kIdMethodSource, "Source..."}},
                           kIdCopyAllMethods),
                 0, wxALL, 4);
  auto* lists = new wxBoxSizer(wide ? wxHORIZONTAL : wxVERTICAL);
  lists->Add(dataBox, 1, wxEXPAND | wxALL, 6);
  lists->Add(methodBox, 1, wxEXPAND | wxALL, 6);
  auto* bottom = new wxBoxSizer(wxHORIZONTAL);
  bottom->AddStretchSpacer();
  bottom->Add(new wxButton(this, kIdOk, "Close"), 0, wxRIGHT, 6);
  bottom->Add(new wxButton(this, kIdHelp, "&Help"), 0);
  auto* top = new wxBoxSizer(wxVERTICAL);
  top->Add(lists, 1, wxEXPAND);
  top->Add(bottom, 0, wxEXPAND | wxALL, 8);
  SetSizerAndFit(top);
  // Escape uses the Close button's id, so it takes the same CloseDialog path as the Close button.
  SetEscapeId(kIdOk);

  const MemberListSide data = MemberListSide::DataMembers;
  const MemberListSide methods = MemberListSide::Methods;
  // Each button runs its model command through Run, so the lists are reloaded after every command.
  // The sides are captured by value.
  auto on = [this](int id, auto command) {
    Bind(
        wxEVT_BUTTON, [this, command](wxCommandEvent&) { Run(command); }, id);
  };
  on(kIdNewData, [this] { model_.NewDataMember(); });
  on(kIdCutData, [this, data] { model_.Cut(data); });
  on(kIdCopyData, [this, data] { model_.Copy(data); });
  on(kIdPasteData, [this] { model_.PasteDataMembers(); });
  on(kIdCopyAllData, [this, data] { model_.CopyAll(data); });
  on(kIdDataProperties, [this] { model_.DataMemberProperties(); });
  on(kIdNewMethod, [this] { model_.NewMethod(chooser_); });
  on(kIdCutMethod, [this, methods] { model_.Cut(methods); });
  on(kIdCopyMethod, [this, methods] { model_.Copy(methods); });
  on(kIdPasteMethods, [this] { model_.PasteMethods(); });
  on(kIdCopyAllMethods, [this, methods] { model_.CopyAll(methods); });
  // Properties passes false and Source passes true; double-clicking a method also passes true.
  on(kIdMethodProperties, [this] { model_.MethodActivated(false); });
  on(kIdMethodSource, [this] { model_.MethodActivated(true); });
  Bind(
      wxEVT_BUTTON, [this](wxCommandEvent&) { OpenHelpTopic(this, kMembersDialogHelpContext); }, kIdHelp);
  Bind(
      wxEVT_BUTTON, [this](wxCommandEvent&) { CloseDialog(); }, kIdOk);
  // The handler does not call Skip, so the default close handling is not run; CloseDialog ends the
  // modal loop or hides the window instead.
  Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent&) { CloseDialog(); });

  // The row index from the list event is passed straight to the model as the new selection of that
  // side.
  dataList_->Bind(wxEVT_LISTBOX, [this, data](wxCommandEvent& e) { model_.Select(data, e.GetInt()); });
  methodList_->Bind(wxEVT_LISTBOX, [this, methods](wxCommandEvent& e) { model_.Select(methods, e.GetInt()); });
  dataList_->Bind(wxEVT_LISTBOX_DCLICK, [this](wxCommandEvent&) { Run([this] { model_.DataMemberProperties(); }); });
  methodList_->Bind(wxEVT_LISTBOX_DCLICK, [this](wxCommandEvent&) { Run([this] { model_.MethodActivated(true); }); });
  // A drag from row `from` to row `to` reorders the model's list and then reloads both lists
  // through Run.
  dataList_->SetDropHandler(
      [this, data](int from, int to) { Run([this, data, from, to] { model_.Reorder(data, from, to); }); });
  methodList_->SetDropHandler(
      [this, methods](int from, int to) { Run([this, methods, from, to] { model_.Reorder(methods, from, to); }); });
  // Fills both lists once the whole layout and all handlers are in place.
  Reload();
}

template <class F>
void TFeatureDialog::Run(F&& command) {
  // The reload runs after every command, whether or not the command changed anything.
  command();
  Reload();
}

void TFeatureDialog::Reload() {
  dataList_->Reload(model_.GetSelection(MemberListSide::DataMembers));
  methodList_->Reload(model_.GetSelection(MemberListSide::Methods));
  // When the model reports the class icon as stale, the class is invalidated so that its drawing
  // is redone.
  if (model_.IsIconStale()) model_.GetClass().Invalidate();
}

// Returns nullopt on Cancel, true for "Constructor" and false for "General". "General" is
// preselected.
std::optional<bool> TFeatureDialog::AskFunctionType() {
  const wxString choices[] = {"General", "Constructor"};
  wxSingleChoiceDialog dialog(this, "Function type", "Select Function Type", 2, choices);
  FitChoiceList(&dialog);
  dialog.SetSelection(0);
  if (dialog.ShowModal() != wxID_OK) return std::nullopt;
  return dialog.GetStringSelection() == "Constructor";
}

void TFeatureDialog::CloseDialog() {
  // model_.Close runs only on the first call; later calls reuse the stored result_, so closing
  // twice does not run the close check twice.
  if (!closed_) {
    closed_ = true;
    result_ = model_.Close();
    if (model_.IsIconStale()) model_.GetClass().Invalidate();
  }
  // A modal dialog ends with wxID_OK only when the close check answered Ok; a modeless one is only
  // hidden.
  if (IsModal())
    EndModal(result_ == DialogResult::Ok ? wxID_OK : wxID_CANCEL);
  else
    Hide();
}

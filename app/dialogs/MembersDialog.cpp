// The members dialog's window.
#include "app/dialogs/MembersDialog.h"

#include <wx/button.h>
#include <wx/choicdlg.h>
#include <wx/sizer.h>
#include <wx/statbox.h>

#include "app/dialogs/DialogBases.h"
#include "app/dialogs/DragListBox.h"
#include "model/classmodel/CClass.h"
#include "model/classmodel/Data.h"
#include "model/classmodel/Function.h"

namespace {

constexpr int kHelpContext = 16;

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
  SetTitle(Wx(model_.GetCaption()));
  const bool wide = resourceId == kMembersDialogWide;
  chooser_ = [this] { return AskFunctionType(); };

  auto group = [this](const char* title, wxStaticBoxSizer*& box) {
    box = new wxStaticBoxSizer(wxVERTICAL, this, title);
    return box->GetStaticBox();
  };
  wxStaticBoxSizer* dataBox = nullptr;
  wxStaticBoxSizer* methodBox = nullptr;
  wxWindow* dataParent = group("Attributes", dataBox);
  wxWindow* methodParent = group("Methods", methodBox);
  dataList_ = MakeLister(dataParent, 101, model_.GetDataList());
  methodList_ = MakeLister(methodParent, 102, model_.GetMethodList());
  dataBox->Add(dataList_, 1, wxEXPAND | wxALL, 4);
  methodBox->Add(methodList_, 1, wxEXPAND | wxALL, 4);

  auto buttonRow = [](wxWindow* owner, std::initializer_list<std::pair<int, const char*>> buttons) {
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    for (const auto& [id, label] : buttons) row->Add(new wxButton(owner, id, label), 0, wxRIGHT, 4);
    return row;
  };
  if (wide) {
    dataBox->Add(
        buttonRow(
            dataParent,
            {{103, "New..."}, {104, "Cut"}, {124, "Copy"}, {125, "Paste"}, {109, "Copy All"}, {1042, "Properties..."}}),
        0, wxALL, 4);
    methodBox->Add(buttonRow(methodParent, {{105, "New..."},
                                            {106, "Cut"},
                                            {128, "Copy"},
                                            {127, "Paste"},
                                            {110, "Copy All"},
                                            {1041, "Properties..."},
                                            {1040, "Source..."}}),
                   0, wxALL, 4);
  } else {
    dataBox->Add(
        buttonRow(dataParent, {{103, "New..."}, {104, "Cut"}, {124, "Copy"}, {125, "Paste"}, {1042, "Properties..."}}),
        0, wxALL, 4);
    methodBox->Add(buttonRow(methodParent, {{105, "New..."},
                                            {106, "Cut"},
                                            {128, "Copy"},
                                            {127, "Paste"},
                                            {1041, "Properties..."},
                                            {1040, "Source..."}}),
                   0, wxALL, 4);
  }
  auto* lists = new wxBoxSizer(wide ? wxHORIZONTAL : wxVERTICAL);
  lists->Add(dataBox, 1, wxEXPAND | wxALL, 6);
  lists->Add(methodBox, 1, wxEXPAND | wxALL, 6);
  auto* bottom = new wxBoxSizer(wxHORIZONTAL);
  bottom->AddStretchSpacer();
  bottom->Add(new wxButton(this, 1, "Close"), 0, wxRIGHT, 6);
  bottom->Add(new wxButton(this, kIdHelp, "&Help"), 0);
  auto* top = new wxBoxSizer(wxVERTICAL);
  top->Add(lists, 1, wxEXPAND);
  top->Add(bottom, 0, wxEXPAND | wxALL, 8);
  SetSizerAndFit(top);
  SetEscapeId(1);

  const MemberListSide data = MemberListSide::DataMembers;
  const MemberListSide methods = MemberListSide::Methods;
  auto on = [this](int id, auto command) {
    Bind(
        wxEVT_BUTTON, [this, command](wxCommandEvent&) { Run(command); }, id);
  };
  on(103, [this] { model_.NewDataMember(); });
  on(104, [this, data] { model_.Cut(data); });
  on(124, [this, data] { model_.Copy(data); });
  on(125, [this] { model_.PasteDataMembers(); });
  on(109, [this, data] { model_.CopyAll(data); });
  on(1042, [this] { model_.DataMemberProperties(); });
  on(105, [this] { model_.NewMethod(chooser_); });
  on(106, [this, methods] { model_.Cut(methods); });
  on(128, [this, methods] { model_.Copy(methods); });
  on(127, [this] { model_.PasteMethods(); });
  on(110, [this, methods] { model_.CopyAll(methods); });
  on(1041, [this] { model_.MethodActivated(false); });
  on(1040, [this] { model_.MethodActivated(true); });
  Bind(
      wxEVT_BUTTON, [this](wxCommandEvent&) { OpenHelpTopic(this, kHelpContext); }, kIdHelp);
  Bind(
      wxEVT_BUTTON, [this](wxCommandEvent&) { CloseDialog(); }, 1);
  Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent&) { CloseDialog(); });

  dataList_->Bind(wxEVT_LISTBOX, [this, data](wxCommandEvent& e) { model_.Select(data, e.GetInt()); });
  methodList_->Bind(wxEVT_LISTBOX, [this, methods](wxCommandEvent& e) { model_.Select(methods, e.GetInt()); });
  dataList_->Bind(wxEVT_LISTBOX_DCLICK, [this](wxCommandEvent&) { Run([this] { model_.DataMemberProperties(); }); });
  methodList_->Bind(wxEVT_LISTBOX_DCLICK, [this](wxCommandEvent&) { Run([this] { model_.MethodActivated(true); }); });
  dataList_->SetDropHandler(
      [this, data](int from, int to) { Run([this, data, from, to] { model_.Reorder(data, from, to); }); });
  methodList_->SetDropHandler(
      [this, methods](int from, int to) { Run([this, methods, from, to] { model_.Reorder(methods, from, to); }); });
  Reload();
}

template <class F>
void TFeatureDialog::Run(F&& command) {
  command();
  Reload();
}

void TFeatureDialog::Reload() {
  dataList_->Reload(model_.GetSelection(MemberListSide::DataMembers));
  methodList_->Reload(model_.GetSelection(MemberListSide::Methods));
  if (model_.IsIconStale()) model_.GetClass().Invalidate();
}

std::optional<bool> TFeatureDialog::AskFunctionType() {
  const wxString choices[] = {"General", "Constructor"};
  wxSingleChoiceDialog dialog(this, "Function type", "Select Function Type", 2, choices);
  dialog.SetSelection(0);
  if (dialog.ShowModal() != wxID_OK) return std::nullopt;
  return dialog.GetStringSelection() == "Constructor";
}

void TFeatureDialog::CloseDialog() {
  if (!closed_) {
    closed_ = true;
    result_ = model_.Close();
    if (model_.IsIconStale()) model_.GetClass().Invalidate();
  }
  if (IsModal())
    EndModal(result_ == DialogResult::Ok ? wxID_OK : wxID_CANCEL);
  else
    Hide();
}

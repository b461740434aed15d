// The custom proxy and transaction-manager proxy dialogs.
#include "app/dialogs/InjectorDialogs.h"

#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

// The injector supplies the help context and the caption (its name); title and phase word are
// null, so these dialogs never get a phase chooser.
CodeInjectorDlg::CodeInjectorDlg(wxWindow* parent, int resourceId, ICodeInjector& injector)
    : DialogWithHelpBut(parent, resourceId, injector.GetHelpContext(), injector.GetName().c_str(), nullptr, nullptr),
      injector_(injector) {}

CustomProxyDlg::CustomProxyDlg(wxWindow* parent, ICodeInjector& injector, CustomProxyTransfer& transfer)
    : CodeInjectorDlg(parent, kResourceId, injector), transfer_(transfer) {
  auto* body = new wxBoxSizer(wxVERTICAL);
  // Each control id is paired with its label; each edit sits under its label with proportion 1, so
  // the four edits share any spare height equally.
  const std::pair<int, const char*> edits[] = {{kIdPrologue, "Pre call code outer"},
                                               {kIdPreCall, "Pre call code inner"},
                                               {kIdPostCall, "Post call code inner"},
                                               {kIdEpilogue, "Post call code outer"}};
  for (const auto& [id, label] : edits) {
    auto* edit = new wxTextCtrl(this, id, wxEmptyString, wxDefaultPosition, wxDefaultSize, wxTE_MULTILINE | wxHSCROLL);
    // At least 70 average characters wide and 80 pixels high.
    edit->SetMinSize(wxSize(CharWidth(this, 70), 80));
    body->Add(LabelAbove(this, label, edit, 1), 1, wxEXPAND | wxBOTTOM, 6);
  }
  // FinishSetup calls LoadControls, so all four edits must exist before this line.
  FinishSetup(body, MakeButtonRow({{kIdOk, "OK"}, {kIdCancel, "Cancel"}}, true));
}

// These edits are not made with MakeEdit, so SetItemText puts the texts in uncut.
void CustomProxyDlg::LoadControls() {
  SetItemText(kIdPrologue, transfer_.prologue);
  SetItemText(kIdPreCall, transfer_.preCall);
  SetItemText(kIdPostCall, transfer_.postCall);
  SetItemText(kIdEpilogue, transfer_.epilogue);
}

// Nothing is checked, so OK always closes; the texts go into the record, which RunCustomProxy
// makes a copy.
bool CustomProxyDlg::StoreControls() {
  transfer_.prologue = GetItemText(kIdPrologue);
  transfer_.preCall = GetItemText(kIdPreCall);
  transfer_.postCall = GetItemText(kIdPostCall);
  transfer_.epilogue = GetItemText(kIdEpilogue);
  return true;
}

TxnManagerProxyDlg::TxnManagerProxyDlg(wxWindow* parent, ICodeInjector& injector)
    : CodeInjectorDlg(parent, kResourceId, injector) {
  auto* body = new wxBoxSizer(wxVERTICAL);
  auto* text = new wxStaticText(this, kIdText,
                                "There are no editable properties for a transaction manager proxy. Click on the Help "
                                "button to read more about this Pattern Wizard.");
  // Wrapped at 50 average characters so the dialog stays narrow.
  text->Wrap(CharWidth(this, 50));
  body->Add(text, 0, wxALL, 4);
  FinishSetup(body, MakeButtonRow({{kIdOk, "OK"}, {kIdCancel, "Cancel"}}, true));
}

DialogResult AppCodeInjectorDialogs::RunCustomProxy(wxWindow* parent, ICodeInjector& injector,
                                                    CustomProxyTransfer& transfer) {
  // The dialog works on a copy, so that Cancel leaves the record as it was.
  CustomProxyTransfer copy = transfer;
  CustomProxyDlg dialog(parent, injector, copy);
  if (dialog.ShowModal() != wxID_OK) return DialogResult::Cancel;
  // Only an OK writes the edited copy back into the caller's record.
  transfer = copy;
  return DialogResult::Ok;
}

// Nothing to edit: OK and Cancel differ only in the result returned.
DialogResult AppCodeInjectorDialogs::RunTxnManagerProxy(wxWindow* parent, ICodeInjector& injector) {
  TxnManagerProxyDlg dialog(parent, injector);
  return dialog.ShowModal() == wxID_OK ? DialogResult::Ok : DialogResult::Cancel;
}

// The code injectors' settings dialogs: the custom proxy dialog edits the four code texts wrapped
// around each delegated call; the transaction-manager proxy dialog has nothing to edit and only
// offers help. Both take their caption and help topic from the injector.
#pragma once

#include "app/dialogs/DialogBases.h"
#include "codegen/java/CodeInjector.h"

class CodeInjectorDlg : public DialogWithHelpBut {
public:
  CodeInjectorDlg(wxWindow* parent, int resourceId, ICodeInjector& injector);

protected:
  ICodeInjector& injector_;
};

class CustomProxyDlg : public CodeInjectorDlg {
public:
  static constexpr int kResourceId = 3;
  // Control ids: the code before and after the delegated call, outer and inner.
  static constexpr int kIdPrologue = 105, kIdPreCall = 106, kIdPostCall = 107, kIdEpilogue = 108;

  // Edits the record; the caller stores it into the injector when the dialog ends with OK.
  CustomProxyDlg(wxWindow* parent, ICodeInjector& injector, CustomProxyTransfer& transfer);

protected:
  void LoadControls() override;
  bool StoreControls() override;

private:
  CustomProxyTransfer& transfer_;
};

class TxnManagerProxyDlg : public CodeInjectorDlg {
public:
  static constexpr int kResourceId = 4;
  // Control ids.
  static constexpr int kIdText = 101;

  TxnManagerProxyDlg(wxWindow* parent, ICodeInjector& injector);
};

class AppCodeInjectorDialogs : public CodeInjectorDialogs {
public:
  DialogResult RunCustomProxy(wxWindow* parent, ICodeInjector& injector, CustomProxyTransfer& transfer) override;
  DialogResult RunTxnManagerProxy(wxWindow* parent, ICodeInjector& injector) override;
};

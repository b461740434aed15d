// The code injectors' dialogs: caption and help from the injector, the four code texts loaded
// and stored on OK only, multi-line code kept line by line.
#include <gtest/gtest.h>

#include <algorithm>

#include <wx/app.h>
#include <wx/textctrl.h>

#include "DialogHarness.h"
#include "app/ProgramServices.h"
#include "app/dialogs/InjectorDialogs.h"
#include "codegen/seams/CodegenServices.h"
#include "model/seams/ModelServices.h"
#include "model/classmodel/CClass.h"
#include "platform/MessageBox.h"

namespace {

// Drives the code injectors' dialogs on the test display, both directly and through the program's
// services. Each test either builds a dialog and scripts it inside RunModal, or queues a script
// with CallAfter. That script looks among the top-level windows for the modal dialog that
// Configure or a class command opens, edits a control and clicks a button. The checks then read
// the transfer record or the injector, so a value reaches them only if the dialog stored it.
// SetText finds a text control by id and fails the test when that id names no text control.
void SetText(wxWindow* dialog, int id, const std::string& text) {
  auto* edit = dynamic_cast<wxTextCtrl*>(dialog->FindWindow(id));
  ASSERT_NE(edit, nullptr) << id;
  edit->SetValue(wxString::FromUTF8(text));
}

// The prologue has two lines so the test can see line breaks survive the round trip, and the other
// three texts are single words that tell the controls apart.
CustomProxyTransfer Sample() { return {"int a = 0;\nint b = 1;", "pre", "post", "epi"}; }

TEST(InjectorDialogTest, CustomProxyShowsTheTextsAndStoresThemOnOk) {
  CustomProxyCodeInjector injector;
  CustomProxyTransfer transfer = Sample();
  CustomProxyDlg dialog(nullptr, injector, transfer);
  EXPECT_EQ(dialog.GetHelpContext(), 45);
  int result = RunModal(dialog, [&] {
    EXPECT_EQ(dialog.GetTitle(), "Customizable proxy");
    EXPECT_EQ(LabelOf(&dialog, CustomProxyDlg::kIdPrologue), "int a = 0;\nint b = 1;");
    EXPECT_EQ(LabelOf(&dialog, CustomProxyDlg::kIdPreCall), "pre");
    EXPECT_EQ(LabelOf(&dialog, CustomProxyDlg::kIdPostCall), "post");
    EXPECT_EQ(LabelOf(&dialog, CustomProxyDlg::kIdEpilogue), "epi");
    // Only the post-call text is edited, so the other three texts must come back exactly as they
    // were loaded.
    SetText(&dialog, CustomProxyDlg::kIdPostCall, "commit();\nlog();");
    Click(&dialog, kIdOk);
  });
  EXPECT_EQ(result, wxID_OK);
  EXPECT_EQ(transfer.prologue, "int a = 0;\nint b = 1;");
  EXPECT_EQ(transfer.preCall, "pre");
  EXPECT_EQ(transfer.postCall, "commit();\nlog();");
  EXPECT_EQ(transfer.epilogue, "epi");
}

// Through the injector's Configure, as the class's context menu runs it.
TEST(InjectorDialogTest, ConfigureStoresOnOkAndNothingOnCancel) {
  // Installing the app's dialogs in the codegen seams makes Configure open a real CustomProxyDlg
  // that the queued script can find.
  AppCodeInjectorDialogs installed;
  ScopedCodegenServices seams;
  seams->injectorDialogs = &installed;
  // One pass confirms and one cancels; each pass makes a fresh injector, so the cancel pass cannot
  // see the OK pass's change.
  for (bool ok : {true, false}) {
    SCOPED_TRACE(ok ? "OK" : "Cancel");
    CustomProxyCodeInjector injector;
    CustomProxyTransfer start = Sample();
    start.StoreTo(injector);
    bool shown = false;
    // Queued before Configure, the script runs only once the dialog's modal loop handles events,
    // and shown records that the dialog was actually found.
    wxTheApp->CallAfter([&] {
      for (wxWindow* w : wxTopLevelWindows)
        if (auto* d = dynamic_cast<CustomProxyDlg*>(w); d != nullptr && d->IsModal()) {
          shown = true;
          SetText(d, CustomProxyDlg::kIdPrologue, "changed");
          Click(d, ok ? 1 : 2);
        }
    });
    EXPECT_EQ(Confirmed(injector.Configure(nullptr)), ok);
    EXPECT_TRUE(shown);
    // The prologue is edited in both passes, but only the OK pass keeps "changed", and the
    // untouched pre-call text stays in both.
    EXPECT_EQ(injector.GetPrologueCode(), ok ? "changed" : start.prologue);
    EXPECT_EQ(injector.GetPreCallCode(), "pre");
  }
}

TEST(InjectorDialogTest, TransactionProxyDialogOnlyOffersHelp) {
  TxnManagerProxyCodeInjector injector;
  TxnManagerProxyDlg dialog(nullptr, injector);
  EXPECT_EQ(dialog.GetHelpContext(), 44);
  int result = RunModal(dialog, [&] {
    EXPECT_EQ(dialog.GetTitle(), "Transaction Manager Proxy");
    std::string label = LabelOf(&dialog, TxnManagerProxyDlg::kIdText);
    std::replace(label.begin(), label.end(), '\n', ' ');  // wrapped to the dialog's width
    EXPECT_EQ(label,
              "There are no editable properties for a transaction manager proxy. Click on the Help button to read "
              "more about this Pattern Wizard.");
    EXPECT_NE(dialog.FindWindow(kIdHelp), nullptr);
    Click(&dialog, kIdCancel);
  });
  EXPECT_EQ(result, wxID_CANCEL);
}

}  // namespace

// The class's pattern-wizard commands with the program's services: the class model's hooks make
// and tell the injectors apart, and "Configure" opens the injector's dialog.
class CountingClassModelUi : public AppClassModelUi {
public:
  // Counts each regeneration the class commands ask for instead of regenerating, so the test can
  // check how many commands changed the class.
  void RegenerateSource(CClass&) override { ++regenerated; }
  int regenerated = 0;
};

TEST(InjectorDialogTest, PatternWizardCommandsWorkWithTheProgramServices) {
  MessageBoxRecorder boxes;
  ProgramServices program;
  program.Install();
  CountingClassModelUi ui;
  ScopedModelServices model;
  model->classModelUi = &ui;
  CClass cls(nullptr, "Shop", Rect{0, 0, 100, 60});

  EXPECT_EQ(cls.HandleClassCommand(nullptr, CClass::kCmInjectorLogger), 1);
  EXPECT_NE(dynamic_cast<LoggerCodeInjector*>(cls.GetCodeInjector(0)), nullptr);
  EXPECT_EQ(cls.HandleClassCommand(nullptr, CClass::kCmInjectorLogger), 0) << "the same kind again changes nothing";
  // Properties on the logger answers 2 and only shows the message box, because there is no dialog
  // to script.
  EXPECT_EQ(cls.HandleClassCommand(nullptr, CClass::kCmInjectorProperties), 2);
  EXPECT_EQ(boxes.Last().caption, "Nothing to configure");

  EXPECT_EQ(cls.HandleClassCommand(nullptr, CClass::kCmInjectorCustomProxy), 1);
  // The custom proxy replaced the logger rather than joining it.
  ASSERT_EQ(cls.GetCodeInjectors()->size(), 1u);
  auto* proxy = dynamic_cast<CustomProxyCodeInjector*>(cls.GetCodeInjector(0));
  ASSERT_NE(proxy, nullptr);
  wxTheApp->CallAfter([&] {
    for (wxWindow* w : wxTopLevelWindows)
      if (auto* d = dynamic_cast<CustomProxyDlg*>(w); d != nullptr && d->IsModal()) {
        SetText(d, CustomProxyDlg::kIdPreCall, "begin();");
        Click(d, kIdOk);
      }
  });
  EXPECT_EQ(cls.HandleClassCommand(nullptr, CClass::kCmInjectorProperties), 1);
  EXPECT_EQ(proxy->GetPreCallCode(), "begin();");

  EXPECT_EQ(cls.HandleClassCommand(nullptr, CClass::kCmInjectorTxnProxy), 1);
  EXPECT_NE(dynamic_cast<TxnManagerProxyCodeInjector*>(cls.GetCodeInjector(0)), nullptr);
  EXPECT_EQ(cls.HandleClassCommand(nullptr, CClass::kCmInjectorNone), 1);
  EXPECT_EQ(cls.GetCodeInjector(0), nullptr);
  // Five commands answered 1 (logger, custom proxy, its properties, transaction proxy and none);
  // the commands that answered 0 and 2 asked for no regeneration.
  EXPECT_EQ(ui.regenerated, 5);
  // The scopes end in reverse order: the model scope puts back the program's services, then the
  // program puts back what the test program started with.
}

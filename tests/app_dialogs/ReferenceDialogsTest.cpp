// The persistence directives dialog and the reference-option dialog on the test display: Apply
// writes through and turns Cancel into "Close"; the option dialog shows the templates and the
// generator's containers and stores its choice on OK only.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include <unistd.h>

#include <wx/app.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/radiobut.h>
#include <wx/textctrl.h>

#include "DialogHarness.h"
#include "app/dialogs/ReferenceDialogs.h"
#include "codegen/persist/PersistenceGenerators.h"
#include "model/classmodel/PersistenceDirectives.h"
#include "platform/MessageBox.h"

namespace {

class Provider : public PersistenceDirectivesProvider {
public:
  PersistenceDirectives* GetPersistenceDirectives() override {
    if (!directives) directives = std::make_unique<PersistenceDirectives>();
    return directives.get();
  }
  void SetPersistenceDirectives(std::unique_ptr<PersistenceDirectives> d) override { directives = std::move(d); }
  bool HasPersistenceDirectives() const override { return directives != nullptr; }
  std::string GetMappingElementName() override { return "class"; }
  std::string GetMappingSubelementName() override { return std::string(); }
  std::string GetGeneratedMapping() override {
    return "<class " + (directives ? directives->GetFirstText() : std::string()) + "/>";
  }
  int GetHelpContextId() const override { return 47; }
  std::string GetColumnNameLabel() const override { return "Column name of object identity field"; }
  std::unique_ptr<PersistenceDirectives> directives;
};

TEST(PersistenceDirectivesDlgTest, ApplyWritesThroughAndCancelBecomesClose) {
  Provider provider;
  PersistenceDirectivesDlg dialog(nullptr, provider);
  int result = RunModal(dialog, [&] {
    EXPECT_EQ(dialog.GetTitle().utf8_string(), "Extra 'class' Persistence Directives");
    EXPECT_EQ(LabelOf(&dialog, 103), "Extra subelements for the 'class' element (Not applicable to all ORMs)");
    EXPECT_EQ(LabelOf(&dialog, kIdCancel), "Cancel");
    static_cast<wxTextCtrl*>(dialog.FindWindow(101))->SetValue("table=\"T\"\nlazy=\"true\"");
    Click(&dialog, 107);
    EXPECT_EQ(LabelOf(&dialog, kIdCancel), "Close");
    EXPECT_EQ(LabelOf(&dialog, 105), "<class table=\"T\"\nlazy=\"true\"/>");
    Click(&dialog, kIdCancel);
  });
  EXPECT_EQ(result, wxID_CANCEL);
  ASSERT_TRUE(provider.HasPersistenceDirectives());
  EXPECT_EQ(provider.directives->GetFirstText(), "table=\"T\"\nlazy=\"true\"");
}

class ReferenceOptionsDlgTest : public ::testing::Test {
protected:
  void SetUp() override {
    dir = std::filesystem::temp_directory_path() / ("refopts-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    if (const char* o = std::getenv("TESSARY_CONFIG_DIR")) old = o;
    setenv("TESSARY_CONFIG_DIR", dir.c_str(), 1);
  }
  void TearDown() override {
    if (old.empty())
      unsetenv("TESSARY_CONFIG_DIR");
    else
      setenv("TESSARY_CONFIG_DIR", old.c_str(), 1);
    std::filesystem::remove_all(dir);
  }
  std::filesystem::path dir;
  std::string old;
  MessageBoxRecorder boxes;
};

TEST_F(ReferenceOptionsDlgTest, OrmDialogChoosesAContainerAndCancelKeepsNothing) {
  OODBGen_POET generator;
  CardinalityAnchor end(nullptr, nullptr, 1, kCard0ToMany, kNavUses, false);
  AppReferenceOptionsEditor editor;
  ReferenceOptions options;
  options.option = 0x0100;
  // Cancel: nothing of the choice survives.
  wxTheApp->CallAfter([] {
    for (wxWindow* w : wxTopLevelWindows)
      if (auto* d = dynamic_cast<POETRefOpDlg*>(w)) {
        static_cast<wxRadioButton*>(d->FindWindow(130))->SetValue(true);
        static_cast<wxChoice*>(d->FindWindow(101))->SetSelection(2);
        Click(d, kIdCancel);
      }
  });
  EXPECT_EQ(editor.EditReferenceOptions(nullptr, ReferenceDialogKind::Orm, generator, end, kCard0ToMany, options),
            DialogResult::Cancel);
  EXPECT_EQ(options.option, 0x0100);
  // OK stores the container row, lazy fetching and the switches.
  std::string label;
  bool adderEnabled = false;
  wxTheApp->CallAfter([&] {
    for (wxWindow* w : wxTopLevelWindows)
      if (auto* d = dynamic_cast<POETRefOpDlg*>(w)) {
        label = LabelOf(d, 130);
        adderEnabled = d->FindWindow(20010)->IsEnabled();
        static_cast<wxRadioButton*>(d->FindWindow(130))->SetValue(true);
        static_cast<wxChoice*>(d->FindWindow(101))->SetSelection(2);
        static_cast<wxCheckBox*>(d->FindWindow(103))->SetValue(true);
        static_cast<wxCheckBox*>(d->FindWindow(20012))->SetValue(false);
        Click(d, kIdOk);
      }
  });
  EXPECT_EQ(editor.EditReferenceOptions(nullptr, ReferenceDialogKind::Orm, generator, end, kCard0ToMany, options),
            DialogResult::Ok);
  EXPECT_EQ(label, "Hibernate Persistence");
  EXPECT_TRUE(adderEnabled);
  EXPECT_EQ(options.option, 0x01C2);
  EXPECT_FALSE(options.getter);
}

}  // namespace

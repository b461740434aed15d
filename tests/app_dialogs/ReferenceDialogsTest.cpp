// The persistence directives dialog and the reference-option dialog on the test display: Apply
// writes through and turns Cancel into "Close"; the option dialog shows the templates and the
// generator's containers and stores its choice on OK only.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <typeinfo>

#include <unistd.h>

#include <wx/app.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/radiobut.h>
#include <wx/textctrl.h>

#include "DialogHarness.h"
#include "app/dialogs/ReferenceDialogs.h"
#include "codegen/persist/CppPersistTargets.h"
#include "codegen/persist/PersistenceGenerators.h"
#include "model/seams/ModelServices.h"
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
    EXPECT_EQ(LabelOf(&dialog, PersistenceDirectivesDlg::kIdSecondLabel),
              "Extra subelements for the 'class' element (Not applicable to all ORMs)");
    EXPECT_EQ(LabelOf(&dialog, kIdCancel), "Cancel");
    static_cast<wxTextCtrl*>(dialog.FindWindow(PersistenceDirectivesDlg::kIdElementAttributes))
        ->SetValue("table=\"T\"\nlazy=\"true\"");
    Click(&dialog, PersistenceDirectivesDlg::kIdApply);
    EXPECT_EQ(LabelOf(&dialog, kIdCancel), "Close");
    EXPECT_EQ(LabelOf(&dialog, PersistenceDirectivesDlg::kIdGenerated), "<class table=\"T\"\nlazy=\"true\"/>");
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
        static_cast<wxRadioButton*>(d->FindWindow(ReferenceOptionsDlg::kIdBuiltIn))->SetValue(true);
        static_cast<wxChoice*>(d->FindWindow(ReferenceOptionsDlg::kIdBuiltInList))->SetSelection(2);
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
        label = LabelOf(d, ReferenceOptionsDlg::kIdBuiltIn);
        adderEnabled = d->FindWindow(ReferenceOptionsDlg::kIdAdder)->IsEnabled();
        static_cast<wxRadioButton*>(d->FindWindow(ReferenceOptionsDlg::kIdBuiltIn))->SetValue(true);
        static_cast<wxChoice*>(d->FindWindow(ReferenceOptionsDlg::kIdBuiltInList))->SetSelection(2);
        static_cast<wxCheckBox*>(d->FindWindow(ReferenceOptionsDlg::kIdLazy))->SetValue(true);
        static_cast<wxCheckBox*>(d->FindWindow(ReferenceOptionsDlg::kIdGetter))->SetValue(false);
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

// The C++ targets open their own dialogs: each lists its containers or link kinds, keeps
// nothing on Cancel, stores the choice on OK (also over a custom template the end took before),
// and the generator's declaration follows the choice.
TEST_F(ReferenceOptionsDlgTest, CppTargetsDialogsStoreTheirChoiceOnlyOnOk) {
  struct Case {
    const char* name;
    std::function<std::unique_ptr<OODBGenerator>()> make;
    const std::type_info& dialog;
    const char* caption;
    int cardinality;
    std::vector<std::string> entries;
    const char* label;
    int chosen;
    uint16_t stored;
    const char* declaration;
  };
  const char* const streaming = "Use container as specified in Options|Persistence";
  const Case cases[] = {
      {"OWL 1.0",
       [] { return std::make_unique<OODBGen_OWL1_0>(); },
       typeid(OWL1RefOpDlg),
       "Code Generation for this relationship",
       kCard0ToMany,
       {"Array", "Sorted Array"},
       streaming,
       1,
       0x0381,
       "  PSortedArray %r;"},
      {"OWL 2",
       [] { return std::make_unique<OODBGen_OWL2>(); },
       typeid(OWL2RefOpDlg),
       "Code Generation for this relationship",
       kCard1ToMany,
       {"Array", "Sorted Array"},
       streaming,
       1,
       0x0381,
       "TISArrayAsVector<%c> *%r;"},
      {"object streams",
       [] { return std::make_unique<OODBGen_Zeps>(); },
       typeid(OWL2RefOpDlg),
       "Code Generation for this relationship",
       kCardOne,
       {"Pointer"},
       streaming,
       0,
       0x0380,
       "%c*  %r;"},
      {"Versant",
       [] { return std::make_unique<OODBGen_Versant>(); },
       typeid(VersantRefOpDlg),
       "Code Generation for Versant Reference Declaration",
       kCard0To1,
       {"Link", "LinkAny", "BiLink"},
       "Versant",
       2,
       0x0382,
       "BiLink<%c>  %r;"},
      {"Versant many",
       [] { return std::make_unique<OODBGen_Versant>(); },
       typeid(VersantRefOpDlg),
       "Code Generation for Versant Reference Declaration",
       kCard0ToMany,
       {"LinkVstr", "LinkVstrAny", "BiLinkVstr"},
       "Versant",
       1,
       0x0381,
       "LinkVstrAny  %r;"},
  };
  AppReferenceOptionsEditor editor;
  ScopedModelServices seams;
  seams->referenceOptions = &editor;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::unique_ptr<OODBGenerator> generator = c.make();
    CardinalityAnchor end(nullptr, nullptr, 1, static_cast<uint16_t>(c.cardinality), kNavUses, false);
    ReferenceOptions options;
    options.option = 0x0301;  // the first custom template, and a high byte of its own
    std::string type, caption, label;
    std::vector<std::string> entries;
    bool accessors = true;
    // Cancel after choosing: nothing is kept.
    wxTheApp->CallAfter([&] {
      for (wxWindow* w : wxTopLevelWindows)
        if (auto* d = dynamic_cast<ReferenceOptionsDlg*>(w)) {
          type = typeid(*d).name();
          caption = d->GetTitle().utf8_string();
          label = LabelOf(d, ReferenceOptionsDlg::kIdBuiltIn);
          auto* list = static_cast<wxChoice*>(d->FindWindow(ReferenceOptionsDlg::kIdBuiltInList));
          for (unsigned i = 0; i < list->GetCount(); ++i) entries.push_back(list->GetString(i).utf8_string());
          accessors = d->FindWindow(ReferenceOptionsDlg::kIdGetter) != nullptr ||
                      d->FindWindow(ReferenceOptionsDlg::kIdLazy) != nullptr;
          static_cast<wxRadioButton*>(d->FindWindow(ReferenceOptionsDlg::kIdBuiltIn))->SetValue(true);
          list->SetSelection(c.chosen);
          Click(d, kIdCancel);
        }
    });
    EXPECT_EQ(generator->EditReferenceOptions(nullptr, end, c.cardinality, options), DialogResult::Cancel);
    EXPECT_EQ(options.option, 0x0301);
    EXPECT_EQ(type, c.dialog.name());
    EXPECT_EQ(caption, c.caption);
    EXPECT_EQ(label, c.label);
    EXPECT_EQ(entries, c.entries);
    EXPECT_FALSE(accessors);  // lazy fetching and accessor switches are the Java generators'
    // OK stores the choice.
    wxTheApp->CallAfter([&] {
      for (wxWindow* w : wxTopLevelWindows)
        if (auto* d = dynamic_cast<ReferenceOptionsDlg*>(w)) {
          static_cast<wxRadioButton*>(d->FindWindow(ReferenceOptionsDlg::kIdBuiltIn))->SetValue(true);
          static_cast<wxChoice*>(d->FindWindow(ReferenceOptionsDlg::kIdBuiltInList))->SetSelection(c.chosen);
          Click(d, kIdOk);
        }
    });
    EXPECT_EQ(generator->EditReferenceOptions(nullptr, end, c.cardinality, options), DialogResult::Ok);
    EXPECT_EQ(options.option, c.stored);
    std::optional<std::string> code = generator->GetReferenceCode(40, end, c.cardinality, options.option, 1);
    ASSERT_TRUE(code.has_value());
    EXPECT_EQ(*code, c.declaration);
    // Opened again, the dialog shows the choice; OK without a change answers Cancel.
    int shown = -2;
    bool builtIn = false;
    wxTheApp->CallAfter([&] {
      for (wxWindow* w : wxTopLevelWindows)
        if (auto* d = dynamic_cast<ReferenceOptionsDlg*>(w)) {
          shown = static_cast<wxChoice*>(d->FindWindow(ReferenceOptionsDlg::kIdBuiltInList))->GetSelection();
          builtIn = static_cast<wxRadioButton*>(d->FindWindow(ReferenceOptionsDlg::kIdBuiltIn))->GetValue();
          Click(d, kIdOk);
        }
    });
    EXPECT_EQ(generator->EditReferenceOptions(nullptr, end, c.cardinality, options), DialogResult::Cancel);
    EXPECT_EQ(shown, c.chosen);
    EXPECT_TRUE(builtIn);
    EXPECT_EQ(options.option, c.stored);
  }
}

}  // namespace

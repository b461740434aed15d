// The persistence directives dialog and the reference-option dialogs on the test display: Apply
// writes through and turns Cancel into "Close"; the option dialogs show the templates and the
// generator's containers, store their choice on OK only and touch no bit the choice does not
// own; the end's own dialog keeps what they chose only when it is confirmed.
#include <gtest/gtest.h>

#include <algorithm>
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
#include "codegen/persist/JdoGenerators.h"
#include "codegen/persist/PersistenceGenerators.h"
#include "model/classmodel/PersistenceDirectives.h"
#include "model/project/Diagram.h"
#include "model/projectseams/ProjectState.h"
#include "model/seams/ModelServices.h"
#include "platform/MessageBox.h"
#include "support/RealPointer.h"

namespace {

// Scripts the reference dialogs: the persistence directives dialog against a Provider stub, and
// the reference-option dialogs that generators and AppReferenceOptionsEditor open. Most tests
// queue a script with wxTheApp->CallAfter before the call that shows a dialog. The script runs
// inside that dialog's modal loop, finds it by type among the top-level windows, sets radios,
// lists and checkboxes, and clicks a button; the option word is then compared bit by bit. The
// fixture points the config-directory variable at a fresh per-process folder for each test and
// restores it afterwards. Provider keeps its directives lazily and builds its generated mapping
// from their first text.
class Provider : public PersistenceDirectivesProvider {
public:
  // Creates an empty set on first use, so HasPersistenceDirectives stays false until the dialog
  // asks for a set or stores one.
  PersistenceDirectives* GetPersistenceDirectives() override {
    if (!directives) directives = std::make_unique<PersistenceDirectives>();
    return directives.get();
  }
  void SetPersistenceDirectives(std::unique_ptr<PersistenceDirectives> d) override { directives = std::move(d); }
  bool HasPersistenceDirectives() const override { return directives != nullptr; }
  std::string GetMappingElementName() override { return "class"; }
  std::string GetMappingSubelementName() override { return std::string(); }
  // This is the preview the dialog shows: the first text inside a class element, so table="T"
  // gives <class table="T"/>.
  std::string GetGeneratedMapping() override {
    return "<class " + (directives ? directives->GetFirstText() : std::string()) + "/>";
  }
  int GetHelpContextId() const override { return 47; }
  std::string GetColumnNameLabel() const override { return "Column name of object identity field"; }
  // Owned here and read directly by the test after the dialog closes.
  std::unique_ptr<PersistenceDirectives> directives;
};

TEST(PersistenceDirectivesDlgTest, ApplyWritesThroughAndCancelBecomesClose) {
  Provider provider;
  PersistenceDirectivesDlg dialog(nullptr, provider);
  int result = RunModal(dialog, [&] {
    EXPECT_EQ(dialog.GetTitle().utf8_string(), "Extra 'class' Persistence Directives");
    EXPECT_EQ(LabelOf(&dialog, PersistenceDirectivesDlg::kIdSecondLabel),
              "Extra subelements for the 'class' element (Not applicable to all ORMs)");
    // Before any Apply, the button still reads Cancel.
    EXPECT_EQ(LabelOf(&dialog, kIdCancel), "Cancel");
    static_cast<wxTextCtrl*>(dialog.FindWindow(PersistenceDirectivesDlg::kIdElementAttributes))
        ->SetValue("table=\"T\"\nlazy=\"true\"");
    // Apply writes the attributes into the provider at once, refreshes the generated preview and
    // relabels Cancel as Close.
    Click(&dialog, PersistenceDirectivesDlg::kIdApply);
    EXPECT_EQ(LabelOf(&dialog, kIdCancel), "Close");
    EXPECT_EQ(LabelOf(&dialog, PersistenceDirectivesDlg::kIdGenerated), "<class table=\"T\"\nlazy=\"true\"/>");
    Click(&dialog, kIdCancel);
  });
  // The dialog closed with Cancel, yet the applied text stays in the provider.
  EXPECT_EQ(result, wxID_CANCEL);
  ASSERT_TRUE(provider.HasPersistenceDirectives());
  EXPECT_EQ(provider.directives->GetFirstText(), "table=\"T\"\nlazy=\"true\"");
}

class ReferenceOptionsDlgTest : public ::testing::Test {
protected:
  void SetUp() override {
    // The pid keeps test processes that run side by side from sharing one folder.
    dir = std::filesystem::temp_directory_path() / ("refopts-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    // Remembered so TearDown can restore it; an unset variable is left empty and is unset again.
    if (const char* o = std::getenv("TESSARY_CONFIG_DIR")) old = o;
    setenv("TESSARY_CONFIG_DIR", dir.c_str(), 1);
  }
  void TearDown() override {
    if (old.empty())
      unsetenv("TESSARY_CONFIG_DIR");
    else
      setenv("TESSARY_CONFIG_DIR", old.c_str(), 1);
    // Removes the folder together with whatever the dialogs wrote into it.
    std::filesystem::remove_all(dir);
  }
  std::filesystem::path dir;
  std::string old;
  // Records the boxes that the tests read with Last().
  MessageBoxRecorder boxes;
};

TEST_F(ReferenceOptionsDlgTest, OrmDialogChoosesAContainerAndCancelKeepsNothing) {
  OODBGen_POET generator;
  CardinalityAnchor end(nullptr, nullptr, 1, kCard0ToMany, kNavUses, false);
  AppReferenceOptionsEditor editor;
  ReferenceOptions options;
  // Only the high byte is set, so any bit in the low byte after OK comes from the dialog.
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
  // The row chosen before Cancel leaves the word unchanged.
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
  // 0x0100 keeps its high byte and gains 0x80, the lazy bit 0x40 and row 2: 0x0100 + 0x80 + 0x40 +
  // 2 = 0x01C2.
  EXPECT_EQ(options.option, 0x01C2);
  // The getter switch is stored apart from the option word.
  EXPECT_FALSE(options.getter);
}

// The C++ targets open their own dialogs: each lists its containers or link kinds, keeps
// nothing on Cancel, stores the choice on OK (also over a custom template the end took before),
// and the generator's declaration follows the choice.
TEST_F(ReferenceOptionsDlgTest, CppTargetsDialogsStoreTheirChoiceOnlyOnOk) {
  // One row per C++ target: the generator to make, the expected dialog type and caption, the list
  // entries, the row to choose, the word stored and the declaration generated from that word.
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
  // Label of the built-in radio in the streaming targets' dialogs.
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
    // The end's cardinality chooses the list: the same generator offers Link, LinkAny and BiLink
    // for zero-to-one, and the Vstr kinds for zero-to-many.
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
          // typeid of the dynamic type tells OWL2RefOpDlg apart from its relatives, which a
          // dynamic_cast to the base class would not.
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
    // Cancel after choosing a row keeps the custom-template word 0x0301.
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
    // Starting from 0x0301, the high byte 0x03 stays and the low byte is replaced: row 1 gives
    // 0x0381 and row 0 gives 0x0380.
    EXPECT_EQ(options.option, c.stored);
    // The declaration is built from the stored word, so a wrong bit shows up here as the wrong
    // container.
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
    // Nothing changed, so the editor answers Cancel and the word stays as stored.
    EXPECT_EQ(generator->EditReferenceOptions(nullptr, end, c.cardinality, options), DialogResult::Cancel);
    EXPECT_EQ(shown, c.chosen);
    EXPECT_TRUE(builtIn);
    EXPECT_EQ(options.option, c.stored);
  }
}

// The option word each dialog stores for a choice, for every generator: the streaming dialogs
// own the low four bits (bits 4 to 6, lazy fetching among them, stay), Versant's the low seven,
// the object/relational dialog the low four and the lazy bit; "None" clears the low byte,
// "Custom" puts the template's key there; bits 8 to 15 always stay. An OK that changes nothing
// answers Cancel, and the custom-templates dialog shown for a built-in word changes nothing
// until the user picks "None" or "Custom".
enum class Act { Untouched, None, Custom, BuiltIn };

// One row of the table; act says which radio the script picks.
struct OptionCase {
  const char* name;
  std::function<std::unique_ptr<OODBGenerator>()> make;
  const std::type_info* dialog;  // null: the generator opens none
  int cardinality;
  uint16_t before;
  Act act;
  int row;             // BuiltIn: the row chosen in 101 (-1: none)
  const char* custom;  // Custom: the entry chosen in 208 (empty: none)
  bool lazy;           // BuiltIn in the object/relational dialog
  uint16_t after;
  DialogResult result;
};

// Generator factory for types built without arguments; the ODMG generator needs an argument and
// gets its own lambda.
template <class G>
std::function<std::unique_ptr<OODBGenerator>()> Make() {
  return [] { return std::make_unique<G>(); };
}

TEST_F(ReferenceOptionsDlgTest, EveryOptionDialogKeepsTheBitsItsChoiceDoesNotOwn) {
  // type_info pointers, so a row can give null for a generator that opens no dialog.
  const auto owl1 = &typeid(OWL1RefOpDlg), owl2 = &typeid(OWL2RefOpDlg), versant = &typeid(VersantRefOpDlg),
             orm = &typeid(POETRefOpDlg), plain = &typeid(ReferenceOptionsDlg);
  const auto odmg = [] { return std::make_unique<OODBGen_ODMG>(nullptr); };
  const auto ok = DialogResult::Ok, cancel = DialogResult::Cancel;
  // Worked rows: "OWL 1.0 sorted over a template" starts from 0x0031 and, with row 1, keeps 0x30,
  // sets 0x80 and adds 1 to give 0x00B1. "Versant link" from 0x0031 with row 2 clears 0x30 and
  // gives 0x0082. "Hibernate eager" from 0x00F2 drops the lazy 0x40 and gives 0x00B2. None from
  // 0x03B1 leaves 0x0300. Every Untouched row that has a dialog answers Cancel, except "OWL 1.0
  // unlisted row", which ends as 0x0080 with OK.
  const OptionCase cases[] = {
      {"OWL 1.0 sorted over a template", Make<OODBGen_OWL1_0>(), owl1, kCard0ToMany, 0x0031, Act::BuiltIn, 1, "", false,
       0x00B1, ok},
      {"OWL 1.0 array keeps lazy", Make<OODBGen_OWL1_0>(), owl1, kCard0ToMany, 0x00C1, Act::BuiltIn, 0, "", false,
       0x00C0, ok},
      {"OWL 1.0 pointer", Make<OODBGen_OWL1_0>(), owl1, kCardOne, 0x1231, Act::BuiltIn, 0, "", false, 0x12B0, ok},
      {"OWL 1.0 none", Make<OODBGen_OWL1_0>(), owl1, kCard0ToMany, 0x03B1, Act::None, 0, "", false, 0x0300, ok},
      {"OWL 1.0 custom", Make<OODBGen_OWL1_0>(), owl1, kCard0ToMany, 0x03B1, Act::Custom, 0, "Vector", false, 0x0302,
       ok},
      {"OWL 1.0 unlisted row", Make<OODBGen_OWL1_0>(), owl1, kCard0ToMany, 0x00F5, Act::Untouched, 0, "", false, 0x0080,
       ok},
      {"OWL 2 sorted over a template", Make<OODBGen_OWL2>(), owl2, kCard1ToMany, 0x0071, Act::BuiltIn, 1, "", false,
       0x00F1, ok},
      {"OWL 2 untouched", Make<OODBGen_OWL2>(), owl2, kCard1ToMany, 0x00C1, Act::Untouched, 0, "", false, 0x00C1,
       cancel},
      {"object streams array", Make<OODBGen_Zeps>(), owl2, kCard0ToMany, 0x0051, Act::BuiltIn, 0, "", false, 0x00D0,
       ok},
      {"object streams no row", Make<OODBGen_Zeps>(), owl2, kCard0ToMany, 0x00D1, Act::BuiltIn, -1, "", false, 0x0080,
       ok},
      {"Versant link", Make<OODBGen_Versant>(), versant, kCard0To1, 0x0031, Act::BuiltIn, 2, "", false, 0x0082, ok},
      {"Versant vstr", Make<OODBGen_Versant>(), versant, kCard0ToMany, 0x01C1, Act::BuiltIn, 1, "", false, 0x0181, ok},
      {"Versant untouched", Make<OODBGen_Versant>(), versant, kCard0ToMany, 0x0182, Act::Untouched, 0, "", false,
       0x0182, cancel},
      {"Hibernate lazy over a template", Make<OODBGen_POET>(), orm, kCard0ToMany, 0x0031, Act::BuiltIn, 2, "", true,
       0x00F2, ok},
      {"Hibernate eager", Make<OODBGen_POET>(), orm, kCard0ToMany, 0x00F2, Act::BuiltIn, 2, "", false, 0x00B2, ok},
      {"Hibernate custom", Make<OODBGen_POET>(), orm, kCard0ToMany, 0x12C5, Act::Custom, 0, "Array", false, 0x1201, ok},
      {"JDO untouched", Make<OODBGen_Jdo>(), orm, kCard0ToMany, 0x00C3, Act::Untouched, 0, "", false, 0x00C3, cancel},
      {"GUI single", Make<GuiMgdRelationGen>(), orm, kCardOne, 0x0100, Act::BuiltIn, 0, "", false, 0x0180, ok},
      {"plain, built-in word untouched", Make<OODBGenerator>(), plain, kCard0ToMany, 0x01C0, Act::Untouched, 0, "",
       false, 0x01C0, cancel},
      {"plain, built-in word to none", Make<OODBGenerator>(), plain, kCard0ToMany, 0x01C0, Act::None, 0, "", false,
       0x0100, ok},
      {"plain, built-in word to custom", Make<OODBGenerator>(), plain, kCard0ToMany, 0x01C0, Act::Custom, 0, "Vector",
       false, 0x0102, ok},
      {"plain, custom without an entry", Make<OODBGenerator>(), plain, kCard0ToMany, 0x01C0, Act::Custom, 0, "", false,
       0x0100, ok},
      {"plain, template untouched", Make<OODBGenerator>(), plain, kCard0ToMany, 0x0102, Act::Untouched, 0, "", false,
       0x0102, cancel},
      {"ODMG", odmg, nullptr, kCard0ToMany, 0x0001, Act::BuiltIn, 0, "", false, 0x0001, cancel},
  };
  AppReferenceOptionsEditor editor;
  ScopedModelServices seams;
  seams->referenceOptions = &editor;
  for (const OptionCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::unique_ptr<OODBGenerator> generator = c.make();
    CardinalityAnchor end(nullptr, nullptr, 1, static_cast<uint16_t>(c.cardinality), kNavUses, false);
    ReferenceOptions options;
    options.option = c.before;
    std::string type = "none";
    bool scripted = false;
    wxTheApp->CallAfter([&] {
      for (wxWindow* w : wxTopLevelWindows)
        if (auto* d = dynamic_cast<ReferenceOptionsDlg*>(w)) {
          scripted = true;
          type = typeid(*d).name();
          auto radio = [d](int id) { return static_cast<wxRadioButton*>(d->FindWindow(id)); };
          switch (c.act) {
            case Act::Untouched:
              break;
            case Act::None:
              radio(ReferenceOptionsDlg::kIdNone)->SetValue(true);
              break;
            case Act::Custom: {
              radio(ReferenceOptionsDlg::kIdCustom)->SetValue(true);
              auto* list = static_cast<wxChoice*>(d->FindWindow(ReferenceOptionsDlg::kIdCustomList));
              // An empty custom name leaves the list unselected, so Custom without an entry acts
              // like None and turns 0x01C0 into 0x0100.
              list->SetSelection(*c.custom ? list->FindString(c.custom) : wxNOT_FOUND);
              break;
            }
            case Act::BuiltIn:
              radio(ReferenceOptionsDlg::kIdBuiltIn)->SetValue(true);
              static_cast<wxChoice*>(d->FindWindow(ReferenceOptionsDlg::kIdBuiltInList))->SetSelection(c.row);
              // Only some dialogs have a lazy box; for the others FindWindow gives null, and the
              // cast keeps it null.
              if (auto* lazy = static_cast<wxCheckBox*>(d->FindWindow(ReferenceOptionsDlg::kIdLazy)))
                lazy->SetValue(c.lazy);
              break;
          }
          Click(d, kIdOk);
        }
    });
    EXPECT_EQ(generator->EditReferenceOptions(nullptr, end, c.cardinality, options), c.result);
    if (c.dialog == nullptr) {
      // Nothing was shown: the queued script finds no dialog.
      wxTheApp->ProcessPendingEvents();
      EXPECT_FALSE(scripted);
    } else {
      EXPECT_EQ(type, c.dialog->name());
    }
    // Printed in hex so a failing word reads as bits.
    EXPECT_EQ(options.option, c.after) << std::hex << options.option;
  }
}

// Picks a point near the radio's left edge, at most 8 pixels in, or half the width for a narrower
// control, and vertically centred.
wxPoint RadioPoint(wxWindow* radio) { return wxPoint(std::min(8, radio->GetSize().x / 2), radio->GetSize().y / 2); }

// The custom-templates dialog shown for a built-in word with the user's own mouse: neither radio
// is checked, OK leaves the word as it was and answers Cancel; "None" clicked, OK clears the low
// byte.
TEST_F(ReferenceOptionsDlgTest, CustomTemplatesDialogKeepsABuiltInWordUntilTheUserChooses) {
  CardinalityAnchor end(nullptr, nullptr, 1, kCard0ToMany, kNavUses, false);
  ReferenceOptions options;
  // 0x01C0 is a built-in word, which this dialog shows under neither radio.
  options.option = 0x01C0;
  for (const bool clickNone : {false, true}) {
    SCOPED_TRACE(clickNone ? "None clicked" : "untouched");
    ReferenceOptionsDlg dialog(nullptr, end, kCard0ToMany, options);
    bool noneShown = true, customShown = true;
    const int closed = RunModal(dialog, [&] {
      // The real pointer needs the dialog on screen before it moves.
      WaitUntilShown(dialog);
      auto* none = static_cast<wxRadioButton*>(dialog.FindWindow(ReferenceOptionsDlg::kIdNone));
      auto* custom = static_cast<wxRadioButton*>(dialog.FindWindow(ReferenceOptionsDlg::kIdCustom));
      noneShown = none->GetValue();
      customShown = custom->GetValue();
      // Real mouse events go through the platform's own radio handling, which SetValue does not
      // trigger.
      RealPointer mouse;
      if (clickNone) {
        mouse.MoveTo(none, RadioPoint(none));
        mouse.Click();
      }
      wxWindow* okButton = dialog.FindWindow(kIdOk);
      mouse.MoveTo(okButton, wxPoint(okButton->GetSize().x / 2, okButton->GetSize().y / 2));
      mouse.Click();
    });
    EXPECT_EQ(closed, wxID_OK);
    EXPECT_FALSE(noneShown);
    EXPECT_FALSE(customShown);
    // OK without a choice answers Cancel and keeps 0x01C0; with None clicked, the low byte clears
    // and the word becomes 0x0100.
    EXPECT_EQ(dialog.GetResult(), clickNone ? DialogResult::Ok : DialogResult::Cancel);
    EXPECT_EQ(options.option, clickNone ? 0x0100 : 0x01C0) << std::hex << options.option;
    // Reset so the second pass starts from the same built-in word.
    options.option = 0x01C0;
  }
}

// "Code Generation..." of the end's dialog runs the generator's option dialog on what the end
// holds; the choice reaches the end with the end dialog's OK, and its Cancel keeps nothing.
TEST_F(ReferenceOptionsDlgTest, TheEndsDialogKeepsTheOptionChoiceOnlyWhenConfirmed) {
  AppReferenceOptionsEditor editor;
  ScopedModelServices seams;
  seams->referenceOptions = &editor;
  ClassDiagram diagram;
  diagram.SetGenerator(std::make_unique<OODBGen_OWL2>());
  // The end's dialog takes its generator from the current diagram, so the option dialog it opens
  // is OWL2RefOpDlg.
  CurrentDiagramScope current(&diagram);
  CardinalityAnchor end(nullptr, nullptr, 1, kCard0ToMany, kNavUses, false);
  end.SetRoleName("items");
  for (const bool confirm : {false, true}) {
    SCOPED_TRACE(confirm ? "OK" : "Cancel");
    *end.GetReferenceOption() = 0x0031;
    ReferenceDetails details(nullptr, end);
    uint16_t whileOpen = 0;
    const int closed = RunModal(details, [&] {
      // Queued inside the end's modal loop before Code Generation is clicked, so it runs in the
      // nested option dialog's loop and picks row 1.
      wxTheApp->CallAfter([] {
        for (wxWindow* w : wxTopLevelWindows)
          if (auto* d = dynamic_cast<OWL2RefOpDlg*>(w)) {
            static_cast<wxRadioButton*>(d->FindWindow(ReferenceOptionsDlg::kIdBuiltIn))->SetValue(true);
            static_cast<wxChoice*>(d->FindWindow(ReferenceOptionsDlg::kIdBuiltInList))->SetSelection(1);
            Click(d, kIdOk);
          }
      });
      Click(&details, ReferenceDetails::kIdCodeGeneration);
      // Read while the end's dialog is still open: the option dialog's OK has not reached the end
      // yet.
      whileOpen = *end.GetReferenceOption();
      Click(&details, confirm ? kIdOk : kIdCancel);
    });
    EXPECT_EQ(closed, confirm ? wxID_OK : wxID_CANCEL);
    EXPECT_EQ(whileOpen, 0x0031);
    EXPECT_EQ(details.GetResult(), confirm ? DialogResult::Ok : DialogResult::Cancel);
    // 0x0031 with row 1 gives 0x00B1 on OK, while Cancel keeps 0x0031.
    EXPECT_EQ(*end.GetReferenceOption(), confirm ? 0x00B1 : 0x0031) << std::hex << *end.GetReferenceOption();
  }
}

// The role of an end with code names a field: OK refuses one javac would not take, and the
// dialog stays open.
TEST_F(ReferenceOptionsDlgTest, TheEndsRoleMustBeAJavaName) {
  CardinalityAnchor end(nullptr, nullptr, 1, kCard0ToMany, kNavUses, false);
  end.SetRoleName("items");
  const std::string notJava =
      "The role must be a Java identifier: letters, digits, _ and $, not beginning with a digit and not a Java keyword";
  ReferenceDetails details(nullptr, end);
  // Found before RunModal and then used inside the script.
  auto* role = dynamic_cast<wxTextCtrl*>(details.FindWindow(ReferenceDetails::kIdRole));
  ASSERT_NE(role, nullptr);
  const int closed = RunModal(details, [&] {
    // A space, a keyword, a leading digit and a hyphen each get the identifier message.
    for (const char* bad : {"my items", "class", "2nd", "a-b"}) {
      role->SetValue(bad);
      Click(&details, kIdOk);
      ASSERT_TRUE(details.IsModal()) << bad;
      EXPECT_EQ(boxes.Last().text, notJava) << bad;
    }
    role->SetValue("lineItems");
    Click(&details, kIdOk);
  });
  EXPECT_EQ(closed, wxID_OK);
  // Only the accepted role reaches the end.
  EXPECT_EQ(end.GetRoleName(), "lineItems");

}

}  // namespace

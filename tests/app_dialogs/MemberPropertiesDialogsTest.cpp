// The data-member and method property dialogs on the test display: they show the record, OK
// moves the edited controls back into it, Cancel leaves it alone.
#include <gtest/gtest.h>

#include <tuple>

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/textctrl.h>

#include "DialogHarness.h"
#include "app/dialogs/MemberPropertiesDialogs.h"
#include "model/classmodel/CClass.h"
#include "model/classmodel/Data.h"
#include "platform/MessageBox.h"

namespace {

// Scripts the data-member and method property dialogs on the test display and checks the records
// they fill. Each test fills a DataDialogData or MethodDialogData, opens the dialog inside
// RunModal, edits controls through the Set helpers and presses OK or Cancel. The record is read
// only after the dialog's block ends. Refusal tests press OK with bad input, assert that the
// dialog is still modal and read the last box from MessageBoxRecorder, and only then pass good
// input. SetText, SetCheck and SetChoice fail the test when the id names no control of the
// expected kind.
void SetText(wxWindow* dialog, int id, const std::string& text) {
  auto* edit = dynamic_cast<wxTextCtrl*>(dialog->FindWindow(id));
  ASSERT_NE(edit, nullptr) << id;
  edit->SetValue(wxString::FromUTF8(text));
}

void SetCheck(wxWindow* dialog, int id, bool value) {
  auto* box = dynamic_cast<wxCheckBox*>(dialog->FindWindow(id));
  ASSERT_NE(box, nullptr) << id;
  box->SetValue(value);
}

void SetChoice(wxWindow* dialog, int id, int index) {
  auto* choice = dynamic_cast<wxChoice*>(dialog->FindWindow(id));
  ASSERT_NE(choice, nullptr) << id;
  choice->SetSelection(index);
}

// Selected index of a choice control; wxChoice answers wxNOT_FOUND when nothing is selected.
int ChoiceOf(wxWindow* dialog, int id) { return dynamic_cast<wxChoice*>(dialog->FindWindow(id))->GetSelection(); }

// Access 2 selects the third entry, "private", and the two-line description checks that line
// breaks reach the control.
DataDialogData SampleData() {
  DataDialogData d;
  d.caption = "Data: Shape::width";
  d.accessChoices = {"public", "protected", "private", "package"};
  d.access = 2;
  d.name = "width";
  d.type = "int";
  d.initialValue = "3";
  d.description = "first\nsecond";
  d.isStatic = false;
  d.persistent = true;
  d.shownInIcon = true;
  d.isFinal = false;
  return d;
}

// Access 0 and modifier 0 pick the first entries, and parameters and exceptions are set so the
// test can see them both shown and kept.
MethodDialogData SampleMethod() {
  MethodDialogData d;
  d.caption = "Method: Shape::area";
  d.isStatic = false;
  d.shownInIcon = true;
  d.isSynchronized = false;
  d.isNative = false;
  d.accessChoices = {"public", "protected", "private", "package"};
  d.access = 0;
  d.modifierChoices = {"normal", "abstract", "final"};
  d.modifierKind = 0;
  d.name = "area";
  d.returnType = "double";
  d.description = "the area";
  d.parameters = "int scale";
  d.exceptions = "IOException";
  return d;
}

class MemberPropertiesDialogsTest : public ::testing::Test {
protected:
  CClass cls{nullptr, "Shape", Rect{0, 0, 300, 100}};
  // Declared after cls, so cls is built first and destroyed last, outliving the data member that
  // is given its address.
  Data member{&cls};
};

TEST_F(MemberPropertiesDialogsTest, DataDialogStoresOnOkAndCancelKeepsTheRecord) {
  DataDialogData d = SampleData();
  d.initialValue = std::string(400, '7');  // longer than the control takes: cut, not lost
  uint16_t phase = 2;
  {
    // The dialog lives in its own block, so it is destroyed before the record is checked.
    DataDialog dialog(nullptr, member, d, &phase);
    int result = RunModal(dialog, [&] {
      EXPECT_EQ(dialog.GetTitle(), "Data: Shape::width");
      // Index 2 comes from d.access, so the dialog shows the record before any edit.
      EXPECT_EQ(ChoiceOf(&dialog, DataDialog::kIdAccess), 2);
      EXPECT_EQ(dialog.GetItemText(DataDialog::kIdDescription), "first\nsecond");
      EXPECT_EQ(LabelOf(&dialog, kIdPersistence), "Extra Persistence Directives...");
      EXPECT_EQ(LayoutProblems(&dialog), std::vector<std::string>());
      SetText(&dialog, DataDialog::kIdName, "height");
      // 3100 characters go in, and OK stores only the first 3000 without refusing the text.
      SetText(&dialog, DataDialog::kIdDescription, std::string(3100, 'd'));
      SetChoice(&dialog, DataDialog::kIdAccess, 0);
      SetCheck(&dialog, DataDialog::kIdStatic, true);
      SetCheck(&dialog, DataDialog::kIdPersistent, false);
      SetCheck(&dialog, DataDialog::kIdFinal, true);
      // Choosing row 4 must change the phase word passed by pointer; the test only checks that it
      // is no longer 2.
      dialog.GetPhaseCombo()->SetSelection(4);
      Click(&dialog, kIdOk);
    });
    EXPECT_EQ(result, wxID_OK);
  }
  EXPECT_EQ(d.name, "height");
  EXPECT_EQ(d.type, "int");
  // Of the 400 sevens, only 300 come back.
  EXPECT_EQ(d.initialValue, std::string(300, '7'));
  EXPECT_EQ(d.description, std::string(3000, 'd'));
  EXPECT_EQ(d.access, 0);
  EXPECT_TRUE(d.isStatic);
  EXPECT_FALSE(d.persistent);
  // Type and shown-in-icon were never touched, so OK writes back the loaded values.
  EXPECT_TRUE(d.shownInIcon);
  EXPECT_TRUE(d.isFinal);
  EXPECT_NE(phase, 2);

  DataDialogData kept = SampleData();
  phase = 2;
  // A fresh record and a fresh phase: Cancel must leave both exactly as loaded, even after edits.
  DataDialog dialog(nullptr, member, kept, &phase);
  int result = RunModal(dialog, [&] {
    SetText(&dialog, DataDialog::kIdName, "other");
    SetCheck(&dialog, DataDialog::kIdStatic, true);
    Click(&dialog, kIdCancel);
  });
  EXPECT_EQ(result, wxID_CANCEL);
  EXPECT_EQ(kept.name, "width");
  EXPECT_FALSE(kept.isStatic);
  EXPECT_EQ(phase, 2);
}

TEST_F(MemberPropertiesDialogsTest, MethodDialogStoresOnOkAndCancelKeepsTheRecord) {
  MethodDialogData d = SampleMethod();
  uint16_t phase = 1;
  {
    MethodDialog dialog(nullptr, d, &phase);
    int result = RunModal(dialog, [&] {
      EXPECT_EQ(dialog.GetTitle(), "Method: Shape::area");
      EXPECT_EQ(dialog.GetItemText(MethodDialog::kIdExceptions), "IOException");
      EXPECT_EQ(dialog.GetItemText(MethodDialog::kIdParameters), "int scale");
      EXPECT_EQ(LayoutProblems(&dialog), std::vector<std::string>());
      SetText(&dialog, MethodDialog::kIdName, "perimeter");
      SetText(&dialog, MethodDialog::kIdParameters, "");
      // Final and synchronized: Java takes no abstract method that is synchronized.
      SetChoice(&dialog, MethodDialog::kIdModifier, 2);
      // Access 3 is "package", the last entry.
      SetChoice(&dialog, MethodDialog::kIdAccess, 3);
      SetCheck(&dialog, MethodDialog::kIdSynchronized, true);
      SetCheck(&dialog, MethodDialog::kIdShownInIcon, false);
      Click(&dialog, kIdOk);
    });
    EXPECT_EQ(result, wxID_OK);
  }
  EXPECT_EQ(d.name, "perimeter");
  EXPECT_EQ(d.returnType, "double");
  // An emptied parameter list is stored as empty rather than refused.
  EXPECT_EQ(d.parameters, "");
  EXPECT_EQ(d.exceptions, "IOException");
  EXPECT_EQ(d.modifierKind, 2);
  EXPECT_EQ(d.access, 3);
  EXPECT_TRUE(d.isSynchronized);
  EXPECT_FALSE(d.shownInIcon);
  EXPECT_FALSE(d.isNative);

  // A constructor's single modifier entry.
  MethodDialogData kept = SampleMethod();
  // A constructor offers a single modifier entry, and the choice must still show it selected.
  kept.modifierChoices = {"not applicable for constructors"};
  MethodDialog dialog(nullptr, kept, &phase);
  int result = RunModal(dialog, [&] {
    EXPECT_EQ(dynamic_cast<wxChoice*>(dialog.FindWindow(MethodDialog::kIdModifier))->GetCount(), 1u);
    EXPECT_EQ(ChoiceOf(&dialog, MethodDialog::kIdModifier), 0);
    // Edits made before Cancel must not reach the record.
    SetText(&dialog, MethodDialog::kIdType, "void");
    SetCheck(&dialog, MethodDialog::kIdNative, true);
    Click(&dialog, kIdCancel);
  });
  EXPECT_EQ(result, wxID_CANCEL);
  EXPECT_EQ(kept.returnType, "double");
  EXPECT_FALSE(kept.isNative);
}

// A member without a name, or with one javac refuses, is refused with a message: the dialog
// stays open and keeps the record.
TEST_F(MemberPropertiesDialogsTest, NamesThatAreNoJavaAreRefused) {
  MessageBoxRecorder boxes;
  const std::string notJava =
      "The name must be a Java identifier: letters, digits, _ and $, not beginning with a digit and not a Java keyword";
  DataDialogData data = SampleData();
  {
    // No phase pointer, so the dialog runs without a phase word.
    DataDialog dialog(nullptr, member, data, nullptr);
    int result = RunModal(dialog, [&] {
      // Empty and all-blank names both count as no name; a keyword, a leading digit and characters
      // outside letters, digits, _ and $ get the identifier message.
      const std::pair<const char*, std::string> refused[] = {{"", "The data member must have a name"},
                                                             {"  ", "The data member must have a name"},
                                                             {"int", notJava},
                                                             {"2nd", notJava},
                                                             {"a-b", notJava},
                                                             {"values[]", notJava}};
      for (const auto& [name, message] : refused) {
        SetText(&dialog, DataDialog::kIdName, name);
        Click(&dialog, kIdOk);
        // ASSERT leaves the script at the first name that closes the dialog, so later names are
        // not typed into a closed dialog.
        ASSERT_TRUE(dialog.IsModal()) << name;
        EXPECT_EQ(boxes.Last().text, message) << name;
      }
      SetText(&dialog, DataDialog::kIdName, "values");
      Click(&dialog, kIdOk);
    });
    EXPECT_EQ(result, wxID_OK);
  }
  EXPECT_EQ(data.name, "values");

  MethodDialogData method = SampleMethod();
  {
    MethodDialog dialog(nullptr, method, nullptr);
    int result = RunModal(dialog, [&] {
      const std::pair<const char*, std::string> refused[] = {
          {"", "The method must have a name"}, {"return", notJava}, {"area()", notJava}};
      // A static method still needs a valid name; the static flag alone does not exempt it.
      for (bool isStatic : {false, true}) {
        SetCheck(&dialog, MethodDialog::kIdStatic, isStatic);
        for (const auto& [name, message] : refused) {
          SetText(&dialog, MethodDialog::kIdName, name);
          Click(&dialog, kIdOk);
          ASSERT_TRUE(dialog.IsModal()) << name;
          EXPECT_EQ(boxes.Last().text, message) << name;
        }
      }
      // Accepted: the check refuses "return" but lets "yield" through.
      SetText(&dialog, MethodDialog::kIdName, "yield");
      Click(&dialog, kIdOk);
    });
    EXPECT_EQ(result, wxID_OK);
  }
  EXPECT_EQ(method.name, "yield");
  // The return type was never edited, so the accepted OK keeps it.
  EXPECT_EQ(method.returnType, "double");
}

// A field needs a type, an interface's field its value, a method its return type: javac takes
// none without. The dialog says so and stays open.
TEST_F(MemberPropertiesDialogsTest, MissingTypesAndInterfaceValuesAreRefused) {
  MessageBoxRecorder boxes;
  DataDialogData data = SampleData();
  // An interface member's field is a constant, so an empty initial value is refused as well.
  data.interfaceMember = true;
  {
    DataDialog dialog(nullptr, member, data, nullptr);
    int result = RunModal(dialog, [&] {
      // "void" is no field type and is refused like an empty type; the third row has a type but no
      // value.
      const std::tuple<const char*, const char*, std::string> refused[] = {
          {"", "1", "The data member must have a type"},
          {"void", "1", "The data member must have a type"},
          {"int", "", "A data member of an interface is a constant and must have an initial value"}};
      for (const auto& [type, value, message] : refused) {
        SetText(&dialog, DataDialog::kIdType, type);
        SetText(&dialog, DataDialog::kIdInitialValue, value);
        Click(&dialog, kIdOk);
        ASSERT_TRUE(dialog.IsModal()) << type << "=" << value;
        EXPECT_EQ(boxes.Last().text, message) << type << "=" << value;
      }
      SetText(&dialog, DataDialog::kIdType, "int");
      SetText(&dialog, DataDialog::kIdInitialValue, "7");
      Click(&dialog, kIdOk);
    });
    EXPECT_EQ(result, wxID_OK);
  }
  EXPECT_EQ(data.type, "int");
  EXPECT_EQ(data.initialValue, "7");

  MethodDialogData method = SampleMethod();
  {
    MethodDialog dialog(nullptr, method, nullptr);
    int result = RunModal(dialog, [&] {
      // A single blank counts as no return type.
      SetText(&dialog, MethodDialog::kIdType, " ");
      Click(&dialog, kIdOk);
      ASSERT_TRUE(dialog.IsModal());
      EXPECT_EQ(boxes.Last().text, "The method must have a return type (void when it returns nothing)");
      SetText(&dialog, MethodDialog::kIdType, "void");
      Click(&dialog, kIdOk);
    });
    EXPECT_EQ(result, wxID_OK);
  }
  EXPECT_EQ(method.returnType, "void");
}

// A static initializer has no name of its own: it passes as shown while it stays static.
TEST_F(MemberPropertiesDialogsTest, AStaticInitializerStaysWithoutAName) {
  MessageBoxRecorder boxes;
  MethodDialogData method = SampleMethod();
  method.isStatic = true;
  // The static-initializer flag exempts the name only while the static box is checked.
  method.staticInitializer = true;
  method.name = "static init";
  MethodDialog dialog(nullptr, method, nullptr);
  int result = RunModal(dialog, [&] {
    // Unchecking static turns the name check back on, so "static init" is refused.
    SetCheck(&dialog, MethodDialog::kIdStatic, false);
    Click(&dialog, kIdOk);
    ASSERT_TRUE(dialog.IsModal());
    EXPECT_EQ(boxes.Last().text, "The method must have a name");
    SetCheck(&dialog, MethodDialog::kIdStatic, true);
    Click(&dialog, kIdOk);
  });
  EXPECT_EQ(result, wxID_OK);
  // The shown name is stored unchanged once the static box is checked again.
  EXPECT_EQ(method.name, "static init");
  EXPECT_TRUE(method.isStatic);
}

}  // namespace

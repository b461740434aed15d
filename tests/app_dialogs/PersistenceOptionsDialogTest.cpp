// The persistence options dialog on the test display: it shows the diagram's generator, refuses
// a class-id start out of range and hands back what the user chose.
#include <gtest/gtest.h>

#include <wx/radiobut.h>
#include <wx/textctrl.h>

#include "DialogHarness.h"
#include "app/dialogs/PersistenceOptionsDialog.h"
#include "codegen/persist/CppPersistTargets.h"
#include "codegen/persist/JdoGenerators.h"
#include "model/project/Diagram.h"
#include "platform/MessageBox.h"

// Opens the persistence options dialog for a diagram whose generator is set first, scripts it
// inside RunModal and reads back the PersistenceOptionsData the model loaded. An out-of-range
// class-id start makes OK show one box and keep the dialog open. A valid start together with a new
// target radio closes the dialog with the choice stored. A second diagram checks that its
// generator opens with the keep-current radio selected.
TEST(PersistenceOptionsDialogTest, ShowsTheGeneratorRefusesAnIdOutOfRangeAndReturnsTheChoice) {
  MessageBoxRecorder boxes;
  ClassDiagram diagram;
  diagram.SetGenerator(std::make_unique<OODBGen_Jdo>());
  PersistenceOptionsModel model(diagram);
  PersistenceOptionsData data = model.Load();
  TPersistenceOptionsDialog dialog(nullptr, model, data);
  bool jdoShown = false;
  std::vector<std::string> problems;
  const int result = RunModal(dialog, [&] {
    auto* jdo = dynamic_cast<wxRadioButton*>(dialog.FindWindow(PersistenceTargetChoice::kIdJdo));
    jdoShown = jdo && jdo->GetValue();
    problems = LayoutProblems(&dialog);
    auto* id = dynamic_cast<wxTextCtrl*>(dialog.FindWindow(TPersistenceOptionsDialog::kIdFirstClassId));
    ASSERT_NE(id, nullptr);
    // 70000 is refused: exactly one box appears and the dialog stays open for the next edit.
    id->ChangeValue("70000");
    Click(&dialog, kIdOk);
    id->ChangeValue("300");
    if (auto* hibernate = dynamic_cast<wxRadioButton*>(dialog.FindWindow(PersistenceTargetChoice::kIdHibernate)))
      hibernate->SetValue(true);
    Click(&dialog, kIdOk);
  });
  EXPECT_TRUE(jdoShown);
  // The message is streamed only when the check fails, so front() is read only from a non-empty
  // list.
  EXPECT_TRUE(problems.empty()) << problems.front();
  EXPECT_EQ(result, wxID_OK);
  ASSERT_EQ(boxes.Count(), 1u);
  EXPECT_EQ(boxes.Last().caption, "Out of range");
  EXPECT_EQ(data.firstClassId, "300");
  // data.target is an index into the model's target list.
  EXPECT_EQ(model.Targets()[static_cast<std::size_t>(data.target)].controlId, PersistenceTargetChoice::kIdHibernate);

  // An ODMG generator is offered as kept.
  ClassDiagram odmg;
  odmg.SetGenerator(std::make_unique<OODBGen_ODMG>(nullptr));
  PersistenceOptionsModel odmgModel(odmg);
  PersistenceOptionsData odmgData = odmgModel.Load();
  TPersistenceOptionsDialog keep(nullptr, odmgModel, odmgData);
  bool keepShown = false;
  RunModal(keep, [&] {
    auto* radio = dynamic_cast<wxRadioButton*>(keep.FindWindow(TPersistenceOptionsDialog::kIdKeepTarget));
    keepShown = radio && radio->GetValue();
    Click(&keep, kIdOk);
  });
  EXPECT_TRUE(keepShown);
  EXPECT_EQ(odmgData.target, PersistenceOptionsData::kKeepGenerator);
}

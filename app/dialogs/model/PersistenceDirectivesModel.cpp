// The persistence directives dialog's values.
#include "app/dialogs/model/PersistenceDirectivesModel.h"

#include "app/dialogs/model/DialogText.h"
#include "model/classmodel/PersistenceDirectives.h"

PersistenceDirectivesModel::PersistenceDirectivesModel(PersistenceDirectivesProvider& provider) : provider_(provider) {}

// Every label derives from the element name; for an element "field" the caption reads "Extra
// 'field' Persistence Directives".
void PersistenceDirectivesModel::Load() {
  const std::string element = provider_.GetMappingElementName();
  caption = "Extra '" + element + "' Persistence Directives";
  columnNameLabel = provider_.GetColumnNameLabel();
  elementLabel = "Extra attributes for the '" + element + "' element";
  const std::string subelement = provider_.GetMappingSubelementName();
  // Without a subelement name, the second text field holds extra subelements of the element rather
  // than attributes of a subelement.
  secondLabel = !subelement.empty()
                    ? "Extra attributes for the '" + subelement + "' subelement"
                    : "Extra subelements for the '" + element + "' element (Not applicable to all ORMs)";
  generated = provider_.GetGeneratedMapping();
  // An element without directives shows empty texts; they are made only when stored.
  if (provider_.HasPersistenceDirectives()) {
    PersistenceDirectives* directives = provider_.GetPersistenceDirectives();
    columnName = directives->GetThirdText();
    elementAttributes = directives->GetFirstText();
    secondText = directives->GetSecondText();
  } else {
    columnName.clear();
    elementAttributes.clear();
    secondText.clear();
  }
}

// The texts go into the same slots Load reads them from (column name third, element attributes
// first, second text second), so a Store followed by Load shows the stored texts again.
bool PersistenceDirectivesModel::Store() {
  PersistenceDirectives* directives = provider_.GetPersistenceDirectives();
  directives->SetThirdText(TextFromControl(columnName));
  directives->SetFirstText(TextFromControl(elementAttributes));
  directives->SetSecondText(TextFromControl(secondText));
  return true;
}

void PersistenceDirectivesModel::Apply() {
  // Store always answers true, so Load always re-reads every shown value, the generated mapping
  // included, from the element after storing.
  if (Store()) Load();
  cancelLabel = "Close";
}

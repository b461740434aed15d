// The persistence directives dialog without its window: the labels and texts it shows for one
// element, storing the three texts into the element's directives, and Apply (store, show the
// mapping again, Cancel becomes "Close").
#pragma once

#include <string>

class PersistenceDirectivesProvider;

class PersistenceDirectivesModel {
public:
  explicit PersistenceDirectivesModel(PersistenceDirectivesProvider& provider);

  // Fills every shown value from the element (LoadControls).
  void Load();
  // The texts into the element's directives (made on first use); always true.
  bool Store();
  // Store, then Load again; the cancel button is called "Close" from then on.
  void Apply();

  // Shown values.
  std::string caption;          // "Extra '<element>' Persistence Directives"
  std::string columnNameLabel;  // 108
  std::string elementLabel;     // 102
  std::string secondLabel;      // 103
  std::string generated;        // 105, read-only
  std::string cancelLabel = "Cancel";
  // Edited values (LF line ends): 109, 101, 104.
  std::string columnName;
  std::string elementAttributes;
  std::string secondText;

private:
  PersistenceDirectivesProvider& provider_;
};

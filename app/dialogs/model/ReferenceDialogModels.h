// The association-end dialogs without their windows: ReferenceDetailsModel (role, cardinality,
// kind, access and persistence of one end, and its code generation on a copy of its options)
// and ReferenceOptionsModel (the option word's choice: none, a custom template of the settings
// file, or one of the generator's built-in containers, with lazy fetching and accessor switches).
#pragma once

#include <string>
#include <vector>

#include "model/classmodel/ReferenceOptionsEditor.h"

class CardinalityAnchor;
class CClass;
class OODBGenerator;
class wxWindow;

// The settings sections of the custom templates of single references and of collections.
const char* GetCustomTemplateSection(int cardinality);
// Writes the three default templates when [CustomCodeGenRef_1] "1" is missing.
void EnsureDefaultCustomTemplates();

constexpr const char* kUnnamedRole = "unnamedRole";
constexpr const char* kRoleNotJava =
    "The role must be a Java identifier: letters, digits, _ and $, not beginning with a digit and not a Java keyword";
// The role names a field of the class at the other end: "%s" stands for that class's name.
constexpr const char* kRoleTaken =
    "The class %s already has a field of this name: please give the role a name of its own";
constexpr std::size_t kMaxRoleLength = 29;
constexpr std::size_t kMaxClassTextLength = 80;

class ReferenceDetailsModel {
public:
  explicit ReferenceDetailsModel(CardinalityAnchor& end);

  // The controls' values at set-up.
  std::string role;         // 102
  std::string otherClass;   // 104
  int cardinality = -1;     // 103
  bool persistent = false;  // 109
  int kind = -1;            // 107
  int access = -1;          // 110 (access minus 1)

  // The text of 105 for a cardinality chosen in 103.
  std::string ClassText(int chosenCardinality) const;
  // "Code Generation...": the current diagram's generator edits a copy of the end's options for
  // the cardinality chosen now; Ok marks them changed.
  DialogResult EditCodeGeneration(wxWindow* parent, int chosenCardinality);
  // OK: stores the controls' values (and the edited options) into the end; Ok when anything
  // changed, else Cancel.
  DialogResult Store();
  // OK's check: empty when the role entered may stand, else the message that says why not. The
  // role of an end with code names a field, so it must be a Java identifier that the class at the
  // other end does not already use for a field, and that class must not be an interface (which
  // holds no fields); an empty role gets the default name, and the role the end had already
  // stands as it is.
  std::string CheckRole() const;

  CardinalityAnchor& GetEnd() const { return end_; }

private:
  CardinalityAnchor& end_;
  CClass* ownClass_ = nullptr;
  ReferenceOptions options_;
  bool codeGenChanged_ = false;
};

// The radio choice of an option dialog.
enum class ReferenceChoice { None, Custom, BuiltIn };

class ReferenceOptionsModel {
public:
  // options: the copy being edited; kind CustomOnly, or Orm without a generator: custom
  // templates only.
  ReferenceOptionsModel(ReferenceDialogKind kind, OODBGenerator* generator, int cardinality, ReferenceOptions& options);

  // Custom templates of the cardinality's section: their numeric keys in file order (no entry
  // for a kind above 3), one entry's display name (the text before the first comma; false
  // when the key is absent), and the first key whose name equals a text without regard to case
  // (0 when none).
  std::vector<int> GetCustomEntryIds() const;
  bool ReadCustomEntryName(int id, std::string& name) const;
  int FindCustomEntry(const std::string& text) const;

  // "0..1", "0..m", "1", "1..m" or "??".
  std::string GetCardinalityText() const;
  // The entries of combo 208 and of combo 101.
  const std::vector<std::string>& GetCustomNames() const { return customNames_; }
  const std::vector<std::string>& GetBuiltInNames() const { return builtInNames_; }
  bool HasBuiltIns() const { return kind_ != ReferenceDialogKind::CustomOnly; }
  // Lazy fetching, the accessor switches and the persistence directives: the Java generators'.
  bool HasAccessors() const { return kind_ == ReferenceDialogKind::Orm; }
  ReferenceDialogKind GetKind() const { return kind_; }
  // The text of radio 130: the generator's display name (object/relational), else the
  // dialog's own.
  std::string GetBuiltInLabel() const;
  bool IsSingle() const { return cardinality_ == 0 || cardinality_ == 2; }

  // The choice in the controls, loaded at set-up and set by the window. BuiltIn in a dialog
  // without built-ins is the word's own built-in choice, which OK leaves as it is.
  ReferenceChoice choice = ReferenceChoice::None;
  std::string customSelection;  // the text selected in 208 (empty: none)
  int builtInSelection = -1;    // the row selected in 101
  bool lazy = false;            // 103
  bool getter = true, setter = true, adder = true, remover = true;

  bool IsBuiltInChoice() const { return (options_.option & 0x80) != 0; }
  int GetSelectedCustomEntry() const { return FindCustomEntry(customSelection); }
  // The close check: a built-in choice needs a row of 101 (message box otherwise).
  bool CanClose() const;
  // OK: the choice into the option word (bits 8 to 15 stay); Ok when it changed.
  DialogResult ApplyChoice();
  bool IsChanged() const;

private:
  ReferenceDialogKind kind_;
  OODBGenerator* generator_;
  int cardinality_;
  ReferenceOptions& options_;
  ReferenceOptions initial_;
  std::vector<std::string> customNames_;
  std::vector<std::string> builtInNames_;
};

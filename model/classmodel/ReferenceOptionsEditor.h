// The reference options of one association end as the option dialogs edit them: a copy of the
// end's option word and accessor switches, stored into the end only when the end's dialog is
// confirmed; and the seam through which a persistence generator opens its option dialog.
#pragma once

#include <cstdint>

#include "platform/DialogResult.h"

class CardinalityAnchor;
class OODBGenerator;
class wxWindow;

struct ReferenceOptions {
  uint16_t option = 0;
  bool getter = true;
  bool setter = true;
  bool adder = true;
  bool remover = true;

  // The end's values, and storing them into the end.
  static ReferenceOptions Of(CardinalityAnchor& end);
  void StoreInto(CardinalityAnchor& end) const;
  bool operator==(const ReferenceOptions&) const = default;
};

// The dialog a generator asks for (GetReferenceOptionsDialogId); the values are the dialogs'
// template numbers, 0 none.
enum class ReferenceOptionsDialogKind : int {
  ObjectRelational = 4020,  // "Code Generation for Association": built-in collections of the Java generators
  Streaming = 4021,         // the C++ streaming generators' containers
  CustomTemplates = 4022,   // "Custom Code Generation for Reference Declarations": settings-file templates
  Versant = 4023,           // Versant links
};

// Which member of the option-dialog family opens.
enum class ReferenceDialogKind {
  CustomOnly,  // custom templates only ("Custom Code Generation for Reference Declarations")
  Orm,         // the generator's built-in containers, lazy fetching and accessor switches
  Owl1,        // OWL 1.0 streaming: pointer, array or sorted array
  Owl2,        // OWL 2 and the object-stream library: the same containers
  Versant,     // Versant's link kinds
};

// The dialog a generator's dialog template opens: its own for ObjectRelational, Streaming and
// Versant, the custom templates for every other.
ReferenceDialogKind ReferenceDialogKindFor(int dialogId);

class ReferenceOptionsEditor {
public:
  virtual ~ReferenceOptionsEditor() = default;
  // Runs the dialog of a kind on options for an end of a cardinality (not yet stored in the
  // end); Ok when options changed.
  virtual DialogResult EditReferenceOptions(wxWindow* parent, ReferenceDialogKind kind, OODBGenerator& generator,
                                            CardinalityAnchor& end, int cardinality, ReferenceOptions& options) = 0;
};

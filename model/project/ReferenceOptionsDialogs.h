// The reference-options dialogs an association end's generator opens to choose how the end is
// implemented (its reference option word). The application installs them in ModelServices.
#pragma once

#include <cstdint>

#include "platform/DialogResult.h"

class CardinalityAnchor;
class OODBGenerator;
class wxWindow;

// Which dialog a generator opens; the values are the dialogs' template numbers.
enum class ReferenceOptionsDialogKind : int {
  ObjectRelational = 4020, // "Code Generation for Association": built-in collections of the Java generators
  Streaming = 4021,        // the C++ streaming generators' containers
  CustomTemplates = 4022,  // "Custom Code Generation for Reference Declarations": settings-file templates
  Versant = 4023,          // Versant links
};

class ReferenceOptionsDialogs {
public:
  virtual ~ReferenceOptionsDialogs() = default;
  // Runs the dialog of that kind on option, a copy of the end's option word; the generator
  // offers its collection table. The caller stores option only when the answer is Ok.
  virtual DialogResult EditReferenceOptions(wxWindow* parent, ReferenceOptionsDialogKind kind,
                                            OODBGenerator& generator, CardinalityAnchor& end, int cardinality,
                                            uint16_t& option) = 0;
};

// The installed dialogs, or null when none are (the options then cannot be edited).
ReferenceOptionsDialogs* GetReferenceOptionsDialogs();

// The model's seams in one place: the implementations app/ installs at start-up (tests install
// fakes through ScopedModelServices), and the one reset of the model's program-wide state.
#pragma once

#include "model/util/System.h"
#include "platform/ScopedServices.h"

class ClassModelContext;
class ClassModelUi;
class LinkDialogs;
class ProjectCodeServices;
class ProjectControllerAccess;
class ReferenceOptionsEditor;
class SampleAppletMaker;
class SlateAccess;
class TextEditorService;
class TextMeasurer;

struct ModelServices {
  // Required: using one that is not installed fails loudly (see platform/ServiceCheck.h).
  SlateAccess* slate = nullptr;
  ProjectControllerAccess* controller = nullptr;
  ProjectCodeServices* code = nullptr;
  ClassModelContext* classModel = nullptr;
  ClassModelUi* classModelUi = nullptr;
  TextMeasurer* textMeasurer = nullptr;
  LinkDialogs* linkDialogs = nullptr;
  // Optional: without one the feature is not offered (no editor: the annotation's text cannot
  // be edited; no sample maker: a new applet project gets no sample class; no colour chooser:
  // no colour is chosen).
  TextEditorService* textEditor = nullptr;
  SampleAppletMaker* sampleApplet = nullptr;
  // Optional: without it an association end's code generation cannot be chosen.
  ReferenceOptionsEditor* referenceOptions = nullptr;
  ColourChooser colourChooser;
};

// The installed services (not owned).
ModelServices& GetModelServices();

// The implementations that need no display: the slate writes diagram files directly and finds
// classes in the current class diagram, the controller only keeps the current project, the code
// services generate nothing, text is measured on the screen with the diagram fonts. The command
// line tools, the benchmarks and the tests start from these.
ModelServices HeadlessModelServices();

using ScopedModelServices = ScopedServices<ModelServices, GetModelServices>;

// Returns every piece of the model's program-wide state to the start: the current diagram, the
// format version being read, the access-methods answer, the class model's flags and cascade,
// the elements' drag, hit and selection state, the settings object's state and the diagram
// fonts. The test programs call it before each test.
void ResetModelState();

// The model's seams in one place: the implementations app/ installs at start-up (tests install
// fakes through ScopedModelServices). The headless implementations and the reset of the model's
// program-wide state wire in every folder, so they sit above them all (model/ModelHeadless.h).
#pragma once

#include "model/seams/ColourChooser.h"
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

using ScopedModelServices = ScopedServices<ModelServices, GetModelServices>;

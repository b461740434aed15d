// The model's headless services and the reset of its state.
#include "model/ModelHeadless.h"

#include "model/classmodel/ClassModelHooks.h"
#include "model/classmodel/ClassModelState.h"
#include "model/classmodel/LinkChain.h"
#include "model/elements/ElementsState.h"
#include "model/elements/TextLayout.h"
#include "model/projectseams/ProjectSeams.h"
#include "model/projectseams/ProjectState.h"
#include "model/util/DiagramFonts.h"
#include "model/util/System.h"

ModelServices HeadlessModelServices() {
  static SlateAccess slate;
  static ProjectControllerAccess controller;
  static ProjectCodeServices code;
  static ClassModelContext classModel;
  static ClassModelUi classModelUi;
  ModelServices services;
  services.slate = &slate;
  services.controller = &controller;
  services.code = &code;
  services.classModel = &classModel;
  services.classModelUi = &classModelUi;
  services.textMeasurer = &GetScreenTextMeasurer();
  return services;
}

void ResetModelState() {
  ResetProjectState();
  ResetClassModelState();
  ResetElementsState();
  // The link chains' hit state lives with the classes they join, above the elements.
  ResetLinkHitState();
  System::ResetState();
  ClearDiagramFonts();
}

// The installed seams of the projects: one place, below the class model that uses them (the
// headless implementations lie with the projects).
#include "model/projectseams/ProjectSeams.h"

#include "model/seams/ModelServices.h"
#include "platform/ServiceCheck.h"

SlateAccess& GetSlateAccess() { return RequireService(GetModelServices().slate, "SlateAccess"); }
ProjectControllerAccess& GetProjectController() {
  return RequireService(GetModelServices().controller, "ProjectControllerAccess");
}
ProjectCodeServices& GetProjectCodeServices() { return RequireService(GetModelServices().code, "ProjectCodeServices"); }

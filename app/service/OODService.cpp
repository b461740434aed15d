// The query service of the program: the topics read the main window's slate and project.
#include "app/service/OODService.h"

#include "app/seams/MainFrameSeams.h"
#include "app/slate/TSlate.h"
#include "model/controller/ProjectUiController.h"

namespace {
// The one live service: the constructor claims it, and the destructor gives it back only while it
// still holds it.
OODService* g_service = nullptr;
}

OODService::OODService()
    : server_(kServiceName, [this](const std::string&) { return std::make_unique<OODTopic>(*this); }) {
  // A second service keeps status kOneManagerOnly and installs no notice, so its Initialize
  // returns false without starting the server.
  if (g_service)
    status_ = kOneManagerOnly;
  else {
    g_service = this;
    GetAppSeams().queryDiagramChanged = [this] { DiagramChanged(); };
  }
}

OODService::~OODService() {
  // A service that never became the one must not clear the notice installed by the one that did.
  if (g_service != this) return;
  g_service = nullptr;
  GetAppSeams().queryDiagramChanged = nullptr;
}

bool OODService::Initialize() {
  // Runs once: later calls report the first outcome without trying to start again.
  if (status_ != kUninitialized) return status_ == kOk;
  if (server_.Start(&error_)) {
    status_ = kOk;
    return true;
  }
  switch (server_.GetStartFailure()) {
    case QueryServer::StartFailure::kTaken:
      // Another copy of the program answers on the service: it keeps it.
      status_ = kOneManagerOnly;
      break;
    case QueryServer::StartFailure::kCannotListen:
      status_ = kRegistrationFailed;
      break;
    default:
      status_ = kInitializationFailed;
      break;
  }
  return false;
}

std::string OODService::GetStatusText() const {
  switch (status_) {
    case kOk:
      return "ok";
    case kUninitialized:
      return "uninitialized";
    case kOneManagerOnly:
      return "One manager only";
    case kRegistrationFailed:
      return "Registration failed";
    case kInitializationFailed:
      return "Initialization failed";
    default:
      return "unknown error";
  }
}

ClassDiagram* OODService::GetDiagramOnShow() {
  MainFrameSeams* frame = GetAppSeams().mainFrame;
  // No frame or no slate means no diagram, so every topic then sees none.
  return frame && frame->GetSlate() ? frame->GetSlate()->GetDiagram() : nullptr;
}

std::vector<CClass*> OODService::GetClassesOnShow() {
  MainFrameSeams* frame = GetAppSeams().mainFrame;
  if (!frame || !frame->GetSlate()) return {};
  std::vector<CClass*> classes;
  // Drained at once into a vector, so the topic gets the slate's class-list order as it stands at
  // this moment.
  std::unique_ptr<ClassIterator> it = frame->GetSlate()->GetClassIterator();
  while (CClass* cls = it->Next()) classes.push_back(cls);
  return classes;
}

DiagramProject* OODService::GetOpenProject() {
  MainFrameSeams* frame = GetAppSeams().mainFrame;
  ProjectUiController* controller = frame ? frame->GetController() : nullptr;
  return controller ? controller->GetProject() : nullptr;
}

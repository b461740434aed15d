// OODService: the program's query service "OOD". Outside tools connect to it and walk the
// classes of the diagram on the slate; each conversation gets its own OODTopic. Nothing a
// client sends changes the model, a file or a window.
#pragma once

#include <string>

#include "app/query/OODTopic.h"
#include "platform/QueryTransport.h"

class OODService : public QueryModelSource {
public:
  static constexpr const char* kServiceName = "OOD";
  enum Status { kOk = 0, kUninitialized = 1, kOneManagerOnly = 2, kRegistrationFailed = 3, kInitializationFailed = 5 };

  // Becomes the one service unless there is one already (status "One manager only").
  OODService();
  ~OODService() override;
  OODService(const OODService&) = delete;
  OODService& operator=(const OODService&) = delete;

  // Starts listening (only while uninitialised); true when the service runs. A failure leaves
  // the service silent; the status text says why ("One manager only" when another program
  // already serves it) and GetError the details.
  bool Initialize();
  int GetStatus() const { return status_; }
  std::string GetStatusText() const;
  const std::string& GetError() const { return error_; }
  const std::string& GetSocketPath() const { return server_.GetSocketPath(); }

  // The slate shows another diagram (or none): every conversation starts over.
  void DiagramChanged() { server_.ResetConversations(); }

  // QueryModelSource: what the main window shows.
  ClassDiagram* GetDiagramOnShow() override;
  DiagramProject* GetOpenProject() override;
  std::vector<CClass*> GetClassesOnShow() override;

private:
  QueryServer server_;
  int status_ = kUninitialized;
  std::string error_;
};

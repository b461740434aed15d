// The application's installed seams.
#include "app/seams/MainFrameSeams.h"

AppSeams& GetAppSeams() {
  static AppSeams seams;
  return seams;
}

bool IsFrameClosing() { return GetAppSeams().frameClosing; }

void NotifyQueryDiagramChanged() {
  // The notice is optional: with none installed, a diagram change reaches no one and nothing
  // fails.
  if (GetAppSeams().queryDiagramChanged) GetAppSeams().queryDiagramChanged();
}

// The library's services.
#include "zeps/ZepsReport.h"

ZepsServices& GetZepsServices() {
  static ZepsServices services;
  return services;
}

void ZepsShowMessage(const std::string& text, const std::string& title) {
  // With no hook installed, the message is dropped without error.
  if (GetZepsServices().showMessage) GetZepsServices().showMessage(text, title);
}

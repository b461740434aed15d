// The dialogs' installed services and their implementations without other windows.
#include "app/dialogs/DialogServices.h"

#include "app/dialogs/model/InheritanceModel.h"
#include "platform/ServiceCheck.h"

DialogServices& GetDialogServices() {
  // A function-local static: built on the first call, then the same record on every call; its
  // fields stay empty until something installs them.
  static DialogServices services;
  return services;
}

DialogServices HeadlessDialogServices() {
  // One static link access shared by every returned record, so the pointer stays valid after the
  // record is copied or this call returns.
  static BaseLinkAccess baseLinks;
  DialogServices services;
  services.baseLinks = &baseLinks;
  return services;
}

BaseLinkAccess& GetBaseLinkAccess() { return RequireService(GetDialogServices().baseLinks, "BaseLinkAccess"); }

#include "platform/PlatformServices.h"

PlatformServices& GetPlatformServices() {
  static PlatformServices services;  // program-wide: what the program installed
  return services;
}

// The model's installed services.
#include "model/seams/ModelServices.h"

ModelServices& GetModelServices() {
  static ModelServices services;
  return services;
}

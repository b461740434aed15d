// The project file reader.
#include <memory>

#include "fuzz/FuzzSupport.h"
#include "model/project/ModelRepository.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  FuzzSetUp();
  std::unique_ptr<ModelRepository> project(
      ModelRepository::LoadProjectBytes(FuzzBytes(data, size), "/nonexistent/fuzz.qdtprj"));
  return 0;
}

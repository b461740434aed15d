// The diagram file reader in both forms; the first byte picks the form.
#include "fuzz/FuzzSupport.h"
#include "model/project/Diagram.h"
#include "model/project/DiagramFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  FuzzSetUp();
  if (size < 1) return 0;
  DiagramReadResult result = ReadDiagramBytes(FuzzBytes(data + 1, size - 1), (data[0] & 1) != 0, "fuzz.qdm");
  return 0;
}

// Settings files: parsing keeps every byte (an unchanged file serializes to itself), and
// reading and writing keys works on any input.
#include <cstdlib>

#include "fuzz/FuzzSupport.h"
#include "platform/Profile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const std::string bytes = FuzzBytes(data, size);
  ProfileFile file = ProfileFile::Parse(bytes);
  if (file.Serialize() != bytes) std::abort();
  (void)file.Get("Options", "Key");
  file.Set("Options", "Key", "value");
  file.DeleteKey("Options", "Other");
  ProfileFile::Parse(file.Serialize());
  return 0;
}

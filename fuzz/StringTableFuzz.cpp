// The string table file.
#include "fuzz/FuzzSupport.h"
#include "platform/StringTable.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  LoadStringTableFromBytes(FuzzBytes(data, size));
  // Looks up the first 64 ids; the reset lets the next input start from an empty table.
  for (int id = 0; id < 64; ++id) (void)LoadResourceString(id);
  ResetStringTable();
  return 0;
}

// The grammar file loader.
#include "codegen/grammar/JavaGrammarTable.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  FuzzSetUp();
  // A fresh table each input, so nothing loaded carries into the next.
  JavaGrammarTable table;
  // Whatever the load answers is dropped; only a crash or sanitizer report counts.
  table.LoadBytes(FuzzBytes(data, size));
  return 0;
}

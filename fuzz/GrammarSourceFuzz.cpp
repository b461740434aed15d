// The grammar compiler's reader of grammar source text; a source that compiles is installed
// into a table, which owns every production once.
#include "codegen/grammar/GrammarSource.h"
#include "codegen/grammar/GrammarTable.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  FuzzSetUp();
  CompiledGrammar compiled = CompileGrammar(FuzzBytes(data, size));
  if (!compiled.error.empty()) return 0;
  GrammarTable table(4096);
  table.Install(std::move(compiled.specs));
  return 0;
}

// The source tokenizer over arbitrary text, with the pass-through output on.
#include <sstream>

#include "codegen/source/SourceAccess.h"
#include "codegen/source/Token.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  FuzzSetUp();
  std::ostringstream copy;
  auto lexer = SourceAccess::FromText(FuzzBytes(data, size), &copy);
  for (int n = 0; n < 1000000; ++n) {
    if (!lexer->NextToken()) break;
  }
  return 0;
}

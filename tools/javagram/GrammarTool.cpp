// javagram_tool: compiles the Java grammar source into the grammar file that the import loads
// ("javagram.dat" beside the program). Usage: javagram_tool <grammar source> <grammar file>
#include <cstdio>
#include <string>

#include "codegen/CodegenFactory.h"
#include "codegen/grammar/GrammarSource.h"
#include "codegen/grammar/JavaGrammarTable.h"
#include "codegen/grammar/TokenSpec.h"
#include "platform/AtomicFile.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s <grammar source> <grammar file>\n", argv[0]);
    return 2;
  }
  std::string source;
  if (!ReadWholeFile(argv[1], source)) {
    std::fprintf(stderr, "%s: cannot read\n", argv[1]);
    return 1;
  }
  CompiledGrammar grammar = CompileGrammar(source);
  if (!grammar.error.empty()) {
    std::fprintf(stderr, "%s: %s\n", argv[1], grammar.error.c_str());
    return 1;
  }
  if (static_cast<int>(grammar.specs.size()) > JavaGrammarTable::kCapacity) {
    std::fprintf(stderr, "%s: more productions than the grammar table holds\n", argv[1]);
    return 1;
  }
  std::string bytes = WriteGrammarBytes(grammar.specs);
  // Check that the file reads back before it replaces the old one.
  RegisterCodegenClasses();
  JavaGrammarTable check;
  bool ok = check.LoadBytes(bytes);
  // The table owns the specs it read; the compiled ones are freed through a table too.
  JavaGrammarTable compiled;
  compiled.Install(grammar.specs);
  if (!ok || check.FindSpec(12001) == nullptr) {
    std::fprintf(stderr, "%s: the written grammar does not read back\n", argv[1]);
    return 1;
  }
  FileWriteResult written = WriteFileAtomically(argv[2], bytes);
  if (!written.ok) {
    std::fprintf(stderr, "%s: %s\n", argv[2], written.error.c_str());
    return 1;
  }
  return 0;
}

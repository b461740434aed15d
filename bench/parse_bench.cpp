// parse_bench: generates a corpus of Java files (over 100,000 lines, every construct the
// import's grammar covers, and a few small files) in a temporary directory, parses each with the
// Java grammar the way the import does, and prints lines, tokens and megabytes per second and
// each parse's memory against its file's size. Given a directory, it parses the .java files below
// it instead. A file that does not parse makes it print no figure and exit with 1.
#include <sys/resource.h>
#include <unistd.h>

#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <new>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "codegen/CodegenFactory.h"
#include "codegen/CodegenHeadless.h"
#include "codegen/grammar/JavaGrammarTable.h"
#include "codegen/grammar/TokenStack.h"
#include "codegen/source/SourceAccess.h"
#include "codegen/source/Token.h"
#include "model/ModelHeadless.h"

namespace fs = std::filesystem;

// Heap bytes in use and their peak, counted by the bench's own operator new, so that each
// file's parse can be measured on its own.
static std::size_t gHeapInUse = 0;
// Before each file it is set back to gHeapInUse, so after the file the difference gHeapPeak minus
// the earlier in-use count is that file's own peak growth.
static std::size_t gHeapPeak = 0;

// Every global new counts malloc_usable_size, not n, so the figures include the allocator's
// rounding. A request of zero bytes is given one byte so that a distinct non-null pointer comes
// back.
void* operator new(std::size_t n) {
  void* p = std::malloc(n == 0 ? 1 : n);
  // A replaced operator new must throw on failure rather than return null, as the standard one
  // does.
  if (p == nullptr) throw std::bad_alloc();
  gHeapInUse += malloc_usable_size(p);
  // The peak is raised after each allocation, so it holds the highest in-use count since it was
  // last reset.
  gHeapPeak = std::max(gHeapPeak, gHeapInUse);
  return p;
}
// Subtracts the same usable size that new added, so the count returns to its earlier value once
// everything allocated is freed. Null is returned early and leaves the count untouched.
void operator delete(void* p) noexcept {
  if (p == nullptr) return;
  gHeapInUse -= malloc_usable_size(p);
  std::free(p);
}
// Sized delete ignores the size and goes through the unsized form, so frees are counted by usable
// size like the allocations.
void operator delete(void* p, std::size_t) noexcept { operator delete(p); }
// The array forms forward to the single-object forms, so arrays are counted the same way.
void* operator new[](std::size_t n) { return operator new(n); }
void operator delete[](void* p) noexcept { operator delete(p); }
void operator delete[](void* p, std::size_t) noexcept { operator delete(p); }

namespace {

// The import's actions flush or drop the lexer's text at every declaration; the bench drops
// it at the same points so that the lexer's buffer stays as small as in a real import.
class BenchGrammarTable : public JavaGrammarTable {
public:
  // As the import's table: only the actions are wanted, declarations are freed as they are read.
  BenchGrammarTable() { SetKeepTree(false); }
  // Runs the base table's action first, then drops the lexer's text only for declaration tokens.
  // Discard gets whether rest is zero.
  void DoAction(Token* t, int rest) override {
    JavaGrammarTable::DoAction(t, rest);
    if (IsDeclaration(t->GetType())) {
      ++declarations;
      // With no current lexer nothing is dropped, but the declaration is still counted.
      if (SourceAccess* lexer = CurrentLexer()) lexer->Discard(rest == 0);
    }
  }
  // One table serves every file, so this is a total over the whole corpus, printed at the end.
  long declarations = 0;
};

// Five method bodies, each written in with C++ escapes, that between them use loops, lambdas and
// method references, try-with-resources with a multi-catch, switch expressions with yield, an
// anonymous class, a text block, synchronized and do-while.
const char* kMethodBodies[] = {
    "    int total = 0;\n"
    "    for (int i = 0; i < items.size(); i++) {\n"
    "      if (items.get(i) != null && i % 2 == 0) {\n"
    "        total += items.get(i).hashCode() >> 2;\n"
    "      } else {\n"
    "        total -= i;\n"
    "      }\n"
    "    }\n"
    "    return total;\n",
    "    items.stream().filter(x -> x != null).map(String::valueOf).forEach(s -> {\n"
    "      System.out.println(s);\n"
    "    });\n"
    "    Runnable r = () -> counter++;\n"
    "    r.run();\n"
    "    return counter;\n",
    "    try (java.io.BufferedReader in = new java.io.BufferedReader(new java.io.StringReader(text));\n"
    "         java.io.StringWriter out = new java.io.StringWriter()) {\n"
    "      String line;\n"
    "      while ((line = in.readLine()) != null) { out.write(line); }\n"
    "      return out.toString().length();\n"
    "    } catch (java.io.IOException | RuntimeException e) {\n"
    "      throw new IllegalStateException(e);\n"
    "    } finally {\n"
    "      counter = 0;\n"
    "    }\n",
    "    int result = switch (counter % 4) {\n"
    "      case 0, 1 -> 10;\n"
    "      case 2 -> { int t = counter * 3; yield t; }\n"
    "      default -> -1;\n"
    "    };\n"
    "    Object o = new Object() {\n"
    "      @Override public String toString() { return \"anon\" + result; }\n"
    "    };\n"
    "    return result + o.hashCode();\n",
    "    String block = \"\"\"\n"
    "        Hello, \"text\" block\n"
    "        second line\n"
    "        \"\"\";\n"
    "    synchronized (this) { counter += block.length(); }\n"
    "    do { counter--; } while (counter > 100);\n"
    "    return counter;\n",
};

// n varies the package (n % 17), the base class (n % 7), the serialVersionUID and the type names,
// so no two generated classes are alike.
void WriteClass(std::ostream& out, int n) {
  out << "/*\n * Generated file " << n << " of the parse benchmark.\n */\n"
      << "package com.example.bench.p" << (n % 17) << ";\n\n"
      << "import java.util.List;\nimport java.util.Map;\nimport java.util.*;\n"
      << "import static java.lang.Math.max;\n\n"
      << "/** A generated class. */\n"
      << "@SuppressWarnings({\"unchecked\", \"rawtypes\"})\n"
      << "public class Gen" << n << "<T extends Comparable<? super T>, U> extends Base" << n % 7
      << "<java.util.List<T>> implements Runnable, java.io.Serializable {\n\n"
      << "  private static final long serialVersionUID = " << n << "L;\n"
      << "  private final java.util.Map<String, java.util.List<Integer>> index = new java.util.HashMap<>();\n"
      << "  protected java.util.List<T> items = new java.util.ArrayList<T>(), spare;\n"
      << "  private volatile int counter;\n"
      << "  transient String text = \"value \" + " << n << ", other = null;\n"
      << "  int[] numbers = {1, 2, 3}, more[];\n"
      << "  @Deprecated public static double ratio = 1.5e3;\n\n"
      << "  static {\n    System.setProperty(\"gen." << n << "\", \"1\");\n  }\n\n"
      << "  {\n    counter = 1;\n  }\n\n"
      << "  public Gen" << n << "() {\n    this(null);\n  }\n\n"
      << "  @SafeVarargs\n  public Gen" << n << "(T first, T... rest) {\n"
      << "    super();\n    items.add(first);\n    for (T t : rest) items.add(t);\n  }\n\n";
  // The signature is picked by m % 6 and the body by (n + m) % 5. Since 6 and 5 share no factor,
  // the 30 methods give each of the 30 signature and body pairs exactly once per class, whatever n
  // is.
  for (int m = 0; m < 30; ++m) {
    const char* body = kMethodBodies[(n + m) % 5];
    out << "  /**\n   * Method " << m << ".\n   * @return a number\n   */\n";
    switch (m % 6) {
      case 0:
        out << "  @Override\n  public synchronized int method" << m << "() throws Exception {\n";
        break;
      case 1:
        out << "  protected <K extends Number & Comparable<K>> int method" << m
            << "(final java.util.Map<? extends K, ? super T> map, @Deprecated int... values) {\n";
        break;
      case 2:
        out << "  static int method" << m << "(String[] args, int matrix[][]) throws java.io.IOException, "
            << "InterruptedException {\n";
        break;
      // This case writes a whole extra method returning null first, then opens method<m>, which
      // the shared body below closes.
      case 3:
        out << "  public final java.util.Map<String, java.util.List<T>> method" << m << "Map() {\n"
            << "    return null;\n  }\n\n  int method" << m << "() {\n";
        break;
      case 4:
        out << "  private int method" << m << "(java.util.function.Function<String, Integer> f) {\n";
        break;
      default:
        out << "  int method" << m << "() {\n";
        break;
    }
    // Each case leaves exactly one method open, and this line supplies its body and closing brace.
    out << body << "  }\n\n";
  }
  // The class ends with a nested abstract generic class, an enum with a constant body and a
  // constructor, a record with a compact constructor and a nested interface. The last brace closes
  // Gen<n>.
  out << "  public abstract static class Inner<V> extends Base implements Comparable<V> {\n"
      << "    abstract void touch();\n    public int compareTo(V other) { return 0; }\n  }\n\n"
      << "  enum Mode implements Runnable { FAST(1), SLOW(2) { public void run() { } };\n"
      << "    private final int speed;\n    Mode(int s) { speed = s; }\n    public void run() { }\n  }\n\n"
      << "  record Point(int x, int y) {\n    Point { if (x < 0) throw new IllegalArgumentException(); }\n  }\n\n"
      << "  interface Listener { void changed(Gen" << n << "<?, ?> source); }\n\n"
      << "  public void run() {\n    method0();\n  }\n}\n";
}

// Each of the 20 rounds writes an abstract method, a default method calling find<m>Count, a static
// generic method and then find<m>Count itself, so the call comes before the declaration.
void WriteInterface(std::ostream& out, int n) {
  out << "package com.example.bench.api;\n\nimport java.util.List;\n\n"
      << "/** A generated interface. */\n"
      << "public interface Service" << n << "<E> extends Comparable<Service" << n << "<E>>, java.io.Serializable {\n"
      << "  int VERSION = " << n << ";\n";
  for (int m = 0; m < 20; ++m)
    out << "  /** Operation " << m << ". */\n  java.util.List<E> find" << m
        << "(String query, int limit) throws java.io.IOException;\n\n"
        << "  default int size" << m << "() {\n    return find" << m << "Count(\"\", 0).intValue();\n  }\n\n"
        << "  static <X> X identity" << m << "(X x) { return x; }\n"
        << "  Integer find" << m << "Count(String q, int l);\n";
  out << "}\n";
}

// Three top-level types in one file: a public enum, a package-private generic record and an
// annotation type with defaults.
void WriteOther(std::ostream& out, int n) {
  out << "package com.example.bench.model;\n\n"
      << "public enum Kind" << n << " {\n  ALPHA, BETA, GAMMA;\n"
      << "  public Kind" << n << " next() { return values()[(ordinal() + 1) % values().length]; }\n}\n\n"
      << "record Pair" << n << "<A, B>(A first, B second) implements java.io.Serializable {\n"
      << "  Pair" << n << " {\n    java.util.Objects.requireNonNull(first);\n  }\n}\n\n"
      << "@interface Marker" << n << " {\n  String value() default \"\";\n  int[] codes() default {};\n}\n";
}

// Small files, where a parse's fixed cost weighs most against the file's size.
const char* kTinyFiles[] = {
    "package com.example.tiny;\n\n/** A marker. */\npublic interface Marker {\n}\n",
    "package com.example.tiny;\n\nimport java.util.List;\n\n/** A value holder. */\npublic class Holder {\n"
    "  private int value;\n\n  public int getValue() {\n    return value;\n  }\n\n"
    "  public void setValue(int v) {\n    value = v;\n  }\n}\n",
    "package com.example.tiny;\n\npublic class Point {\n  private final int x, y;\n\n"
    "  public Point(int x, int y) {\n    this.x = x;\n    this.y = y;\n  }\n\n"
    "  public int distance(Point o) {\n    return Math.abs(x - o.x) + Math.abs(y - o.y);\n  }\n\n"
    "  @Override\n  public String toString() {\n    return \"(\" + x + \", \" + y + \")\";\n  }\n}\n",
};

// The lexer alone over one file: its token count. Kept out of line, as ParseFile, so that a
// profiler can count the instructions of either on its own.
[[gnu::noinline]] long LexFile(const fs::path& file) {
  // Counts every token NextToken yields and discards each at once, so the buffer stays small while
  // the whole file is read.
  long tokens = 0;
  std::unique_ptr<SourceAccess> lexer = SourceAccess::FromFile(file.string(), nullptr);
  while (lexer->NextToken()) {
    ++tokens;
    lexer->Discard(true);
  }
  return tokens;
}

// One file's parse as the import runs it (the grammar table current): false when it fails.
[[gnu::noinline]] bool ParseFile(const fs::path& file) {
  // The lexer is declared before the session, so the session is destroyed first and never outlives
  // the lexer it was given.
  std::unique_ptr<SourceAccess> lexer = SourceAccess::FromFile(file.string(), nullptr);
  ParseSession session(lexer.get());
  // ParseCompilationUnit uses the grammar made current in main; a null result is counted as a
  // failed file.
  return ParseCompilationUnit() != nullptr;
}

// getline also counts a last line with no newline, and an empty file gives 0.
long CountLines(const fs::path& file) {
  std::ifstream in(file);
  long lines = 0;
  std::string line;
  while (std::getline(in, line)) ++lines;
  return lines;
}

}  // namespace

int main(int argc, char** argv) {
  // The classes and the headless services are set before any lexer or grammar is made.
  RegisterCodegenClasses();
  GetModelServices() = HeadlessModelServices();
  GetCodegenServices() = HeadlessCodegenServices();
  // The process id in the name keeps runs going at the same time from sharing a folder.
  fs::path dir = fs::temp_directory_path() / ("parse_bench_" + std::to_string(::getpid()));
  std::vector<fs::path> files;
  long lines = 0;
  // With no argument the corpus is generated; otherwise only the .java files under argv[1] are
  // used and nothing is written.
  bool generated = argc < 2;
  if (!generated) {
    for (const auto& entry : fs::recursive_directory_iterator(argv[1]))
      if (entry.is_regular_file() && entry.path().extension() == ".java") {
        files.push_back(entry.path());
        lines += CountLines(entry.path());
      }
  } else {
    fs::create_directories(dir);
  }
  // The generated check sits in the loop condition, so with a directory given this loop and the
  // next run zero times.
  for (size_t n = 0; generated && n < std::size(kTinyFiles); ++n) {
    fs::path file = dir / ("Tiny" + std::to_string(n) + ".java");
    std::ofstream(file) << kTinyFiles[n];
    lines += CountLines(file);
    files.push_back(file);
  }
  // Files are added until the lines, the tiny files' included, reach 100,000, so the last file
  // takes the total past it. Of every five files, three are classes, one is an interface and one
  // is the other kinds.
  for (int n = 0; generated && lines < 100000; ++n) {
    fs::path file = dir / ("F" + std::to_string(n) + ".java");
    {
      // The inner scope closes the stream, flushing the file before CountLines reads it back.
      std::ofstream out(file);
      if (n % 5 == 3)
        WriteInterface(out, n);
      else if (n % 5 == 4)
        WriteOther(out, n);
      else
        WriteClass(out, n);
    }
    lines += CountLines(file);
    files.push_back(file);
  }

  // The lexer alone, to tell its share of the time from the matcher's.
  auto lexStart = std::chrono::steady_clock::now();
  long tokens = 0;
  std::vector<double> lexRatios;
  for (const fs::path& file : files) {
    // Resetting the peak to the current use makes the growth below belong to this file's lexing
    // alone.
    const std::size_t before = gHeapInUse;
    gHeapPeak = before;
    tokens += LexFile(file);
    std::uintmax_t size = fs::file_size(file);
    // Empty files are skipped to avoid dividing by zero, so a ratio list can be shorter than
    // files.
    if (size > 0) lexRatios.push_back(static_cast<double>(gHeapPeak - before) / static_cast<double>(size));
  }
  // Unlike the parse loop, this wall time includes file_size and the ratio bookkeeping.
  double lexSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - lexStart).count();

  BenchGrammarTable table;
  // The table is loaded only after the lex pass, so the lexer's figures do not depend on it.
  if (!table.Load()) {
    std::fprintf(stderr, "javagram.dat not found beside the program\n");
    return 1;
  }
  // Held in an optional so that the scope can be ended at a chosen point with reset below.
  std::optional<CurrentGrammarScope> current(std::in_place, &table);
  int failed = 0;
  // Each file's parse is timed with the rest; its own memory (the heap's growth from before the
  // file to its peak) is set against the file's size.
  std::vector<double> ratios;
  double largest = 0;
  std::uintmax_t largestSize = 0;
  int over8 = 0;  // files whose parse needs more than 8 times their size, and the largest of them
  std::uintmax_t largestOver8 = 0;
  std::uintmax_t bytes = 0;
  double parseSeconds = 0;
  for (const fs::path& file : files) {
    std::uintmax_t size = fs::file_size(file);
    bytes += size;
    const std::size_t before = gHeapInUse;
    gHeapPeak = before;
    // Only the ParseFile call is timed and summed, so file_size and the ratio work stay out of the
    // parse seconds.
    auto start = std::chrono::steady_clock::now();
    if (!ParseFile(file)) {
      ++failed;
      std::fprintf(stderr, "parse error: %s\n", file.c_str());
    }
    parseSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (size > 0) ratios.push_back(static_cast<double>(gHeapPeak - before) / static_cast<double>(size));
    // With >=, a tie goes to the later file, whose size is then reported.
    if (size > 0 && ratios.back() >= largest) {
      largest = ratios.back();
      largestSize = size;
    }
    // Only ratios strictly over 8 count, so a file at exactly 8x is not included.
    if (size > 0 && ratios.back() > 8) {
      ++over8;
      largestOver8 = std::max(largestOver8, size);
    }
  }
  const double seconds = parseSeconds;
  current.reset();
  if (generated) fs::remove_all(dir);
  // The check for an empty file list also keeps the median and largest lookups below from indexing
  // an empty vector.
  if (failed != 0 || files.empty()) {
    std::fprintf(stderr, "parse_bench: %d of %zu files did not parse\n", failed, files.size());
    return 1;
  }
  // After sorting, index size / 2 is the median. For an even count it is the upper middle value:
  // with 4 ratios, index 2, the third smallest.
  std::sort(ratios.begin(), ratios.end());
  std::sort(lexRatios.begin(), lexRatios.end());

  rusage usage{};
  // ru_maxrss is in kilobytes on Linux, so dividing by 1024 prints megabytes; it covers the
  // generation and the lex pass too.
  getrusage(RUSAGE_SELF, &usage);
  std::printf("files: %zu, lines: %ld, declarations: %ld, parse errors: %d\n", files.size(), lines, table.declarations,
              failed);
  const double mb = static_cast<double>(bytes) / 1e6;
  // The rates divide the whole corpus's lines, tokens and megabytes by the summed parse seconds;
  // the tokens come from the lex pass.
  std::printf("parse: %.3f s, %.0f lines/s, %.0f tokens/s, %.1f MB/s (%.2f MB, %ld tokens)\n", seconds, lines / seconds,
              tokens / seconds, mb / seconds, mb, tokens);
  std::printf("of which the lexer alone: %.3f s, %.0f lines/s, %.0f tokens/s, %.1f MB/s\n", lexSeconds,
              lines / lexSeconds, tokens / lexSeconds, mb / lexSeconds);
  std::printf("a file's parse memory over its size: median %.1fx, largest %.1fx (a file of %ju bytes)\n",
              ratios[ratios.size() / 2], ratios.back(), largestSize);
  std::printf("of which the lexer alone: median %.1fx, largest %.1fx\n", lexRatios[lexRatios.size() / 2],
              lexRatios.back());
  // The count is out of ratios.size(), that is, the non-empty files only.
  std::printf("files over 8x: %d of %zu, the largest of them %ju bytes\n", over8, ratios.size(), largestOver8);
  std::printf("peak memory of the process: %.1f MB\n", usage.ru_maxrss / 1024.0);
  return 0;
}

// The Java grammar: each construct parses from the start production to the end of input and
// yields the declaration tokens the import's actions act on.
#include <gtest/gtest.h>

#include <map>
#include <sstream>

#include "GrammarTestUtil.h"
#include "codegen/CodegenFactory.h"
#include "codegen/grammar/GrammarIds.h"
#include "codegen/grammar/GrammarSource.h"
#include "codegen/source/TokenPool.h"
#include "platform/AtomicFile.h"

using namespace grammar_ids;

namespace {

// Compiles the grammar file once per process through a function-local static and returns a copy of
// the serialized bytes on every call. A compile failure is reported by the EXPECT_EQ only in the
// first test that calls this.
std::string JavaGrammarBytes() {
  static std::string bytes = [] {
    std::string source;
    ReadWholeFile(std::string(TESSARY_TEST_DATA) + "/../../resources/grammar/java.grammar", source);
    CompiledGrammar compiled = CompileGrammar(source);
    EXPECT_EQ(compiled.error, "");
    // The bytes are written out before Install hands the specs to the local table, which goes out
    // of scope as the lambda returns.
    std::string out = WriteGrammarBytes(compiled.specs);
    JavaGrammarTable owner;  // frees the compiled specs
    owner.Install(compiled.specs);
    return out;
  }();
  return bytes;
}

class JavaGrammar : public ::testing::Test {
protected:
  // Each test gets its own RecordingGrammarTable loaded from the shared bytes, so the recorded
  // actions never carry over from an earlier test; ASSERT_TRUE stops the test if loading fails.
  void SetUp() override {
    RegisterCodegenClasses();
    ASSERT_TRUE(table.LoadBytes(JavaGrammarBytes()));
  }
  RecordingGrammarTable table;
};

// Counts of the declaration tokens, written as "12010:1 12019:2".
std::string Counts(const RecordingGrammarTable& table) {
  // The output lists counts in this array's order, not in numeric order, which is why an expected
  // string can put a larger number before a smaller one.
  static const int kTracked[] = {kHeaderItem, kClassHeader, kClassEnd, kInterfaceHeader,   kInterfaceEnd,
                                 kMethod,     kConstructor, kField,    kStaticInitializer, kOtherMember};
  std::ostringstream out;
  for (int type : kTracked) {
    int n = table.Count(type);
    // Zero counts are left out entirely, so a parse with no tracked declarations yields "", as the
    // empty-file snippet expects.
    if (n == 0) continue;
    // tellp is 0 only before the first entry, so a blank goes between entries and never before the
    // first one.
    if (out.tellp() > 0) out << ' ';
    out << type << ':' << n;
  }
  return out.str();
}

// One parameterized case: name becomes the test name, source is parsed whole, and counts is the
// exact string Counts must produce afterwards.
struct Snippet {
  const char* name;
  const char* source;
  const char* counts;
};

const Snippet kSnippets[] = {
    {"empty file", "", ""},
    {"package and imports",
     "package a.b.c;\nimport java.util.List;\nimport java.util.*;\nimport static java.lang.Math.max;\n"
     "import static java.lang.Math.*;\nclass A {}\n",
     "12005:5 12010:1 12009:1"},
    {"class with extends and implements",
     "public class Foo extends java.util.Vector implements Runnable, java.io.Serializable {\n"
     "  public void run() {}\n}\n",
     "12010:1 12009:1 12019:1"},
    {"fields", "class A { private int a; int b = 1, c[] = {1, 2}, d; static final String S = \"x\"; }",
     "12010:1 12009:1 12027:3"},
    {"field initializers",
     "class A { int x = f(a, b) + g(); java.util.List<String> l = new java.util.ArrayList<String>();\n"
     "  java.util.Map<String, Integer> m = new java.util.HashMap<String, Integer>(); boolean q = a < b;\n"
     "  Runnable r = new Runnable() { public void run() { go(1, 2); } }; int[] v = new int[]{1, 2};\n"
     "  long z = a > b ? 1 : 2; }",
     "12010:1 12009:1 12027:7"},
    {"methods and constructors",
     "class A { A() {} public A(int x, String... rest) throws java.io.IOException { this(); }\n"
     "  protected abstract void f(); int[] g()[] { return null; } static synchronized native long h(final int a);\n"
     "  public final <T> T id(T t) { return t; } }",
     "12010:1 12009:1 12019:4 12024:2"},
    {"static and instance initializers", "class A { static int x; static { x = 1; } { x = 2; } }",
     "12010:1 12009:1 12027:1 12031:1 12035:1"},
    {"generics with bounds and wildcards",
     "public class Box<T extends Comparable<? super T>, U> extends Base<java.util.List<T>> implements I<U> {\n"
     "  private java.util.Map<String, java.util.List<Integer>> m;\n"
     "  java.util.Map<String, java.util.Map<String, java.util.List<Integer>>> deep;\n"
     "  public <K extends Number & Comparable<K>> java.util.List<? extends K> get(Class<?> c, java.util.List<? super "
     "K> l) { return null; }\n"
     "  Box(java.util.Map<? extends T, ? super U> m) {} }",
     "12010:1 12009:1 12019:1 12024:1 12027:2"},
    {"annotations",
     "@Entity @Table(name = \"t\", schema = {\"a\", \"b\"})\npublic class A {\n"
     "  @Id @GeneratedValue(strategy = GenerationType.AUTO) private Long id;\n"
     "  @Override public String toString() { return \"\"; }\n"
     "  public void set(@NonNull final String s, @Named(\"x\") int y) {}\n"
     "  @java.lang.Deprecated @SuppressWarnings({\"unchecked\", \"rawtypes\"}) A() {} }",
     "12005:1 12010:1 12009:1 12019:2 12024:1 12027:1"},
    {"enum at the top and nested",
     "public enum Color { RED, GREEN(1), BLUE { int f() { return 2; } }; Color() {} Color(int x) {} }\n"
     "class A { enum E implements I { X, Y } int f; }",
     "12010:1 12009:1 12027:1 12035:2"},
    {"interface with default and static methods",
     "public interface Shape extends Comparable<Shape>, java.io.Serializable {\n"
     "  int SIDES = 4;\n  double area();\n  default String name() { return \"shape\"; }\n"
     "  static Shape unit() { return null; }\n  <T> T visit(Visitor<T> v);\n}",
     "12015:1 12014:1 12019:4 12027:1"},
    {"varargs and arrays",
     "class A { void f(int... xs) {} String[][] g(String[] a, int b[]) { return null; } int[][] m = new int[3][4]; }",
     "12010:1 12009:1 12019:2 12027:1"},
    {"nested and anonymous classes",
     "class Outer { static class Inner<T> extends Base implements I { void g() {} }\n"
     "  interface Listener { void on(); }\n  @interface Marker { int value() default 1; }\n"
     "  void f() { Object o = new Object() { public String toString() { return \"x\"; } }; }\n"
     "  private class P {} }",
     "12010:1 12009:1 12019:1 12035:4"},
    {"lambdas and method references in bodies",
     "class A { void f() { list.forEach(x -> System.out.println(x)); list.stream().map(String::valueOf)\n"
     "  .filter((s) -> { return s.length() > 0; }).count(); Runnable r = () -> {}; }\n"
     "  java.util.function.Function<String, Integer> len = String::length;\n"
     "  java.util.Comparator<String> c = (a, b) -> { return a.compareTo(b); }; }",
     "12010:1 12009:1 12019:1 12027:2"},
    {"try with resources and control flow",
     "class A { void f() throws Exception { try (java.io.InputStream in = open(); Reader r = new Reader(in)) {\n"
     "  for (int i = 0; i < 10; i++) { if (i > 2) break; } } catch (IOException | RuntimeException e) { }\n"
     "  finally { close(); } synchronized (this) { x++; } do { y--; } while (y > 0); } }",
     "12010:1 12009:1 12019:1"},
    {"switch expressions",
     "class A { int f(int d) { return switch (d) { case 1, 7 -> 0; case 2 -> { yield 3; } default -> 1; }; }\n"
     "  String k = switch (x) { case 1 -> \"a\"; default -> \"b\"; }; }",
     "12010:1 12009:1 12019:1 12027:1"},
    {"records",
     "public record Point(int x, int y) implements Comparable<Point> { public Point { } }\n"
     "record Pair<A, B>(A a, B b) {}\nclass A { }",
     "12010:1 12009:1 12035:2"},
    {"text blocks", "class A { String s = \"\"\"\n  hello\n  world\n  \"\"\"; void f() { g(\"\"\"\n x\n \"\"\"); } }",
     "12010:1 12009:1 12019:1 12027:1"},
    {"sealed classes and volatile fields",
     "public sealed class Shape permits Circle, Square { private volatile int count; transient int t; }\n"
     "non-sealed class Circle extends Shape { }\nfinal class Square extends Shape { }",
     "12010:3 12009:3 12027:2"},
    {"two top-level classes and annotation type",
     "class A { int a; }\nclass B extends A { int b() { return 1; } }\n@interface Ann { String value(); }\n",
     "12010:2 12009:2 12019:1 12027:1 12035:1"},
    {"stray semicolons", "class A { ; int x; ; };", "12010:1 12009:1 12027:1 12035:3"},
};

// Deriving from the fixture gives every snippet its own freshly loaded table through SetUp.
class JavaSnippet : public JavaGrammar, public ::testing::WithParamInterface<Snippet> {};

TEST_P(JavaSnippet, ParsesToTheEndWithItsDeclarations) {
  const Snippet& s = GetParam();
  // The run makes the table current, parses, and tears down tree, session and scope in reverse
  // order when it leaves scope at the end of the test body.
  ParseRun run(table, s.source);
  ASSERT_NE(run.tree, nullptr) << s.source;
  EXPECT_EQ(Counts(table), s.counts) << s.source;
  // Every method, constructor and static initializer left the brace depth cleared, so text
  // between members is kept.
  EXPECT_EQ(GetBraceDepth(), 0);
  // This checks the depth recorded at each declaration's own action, not only the depth left at
  // the end, so a depth raised and later lowered still fails.
  EXPECT_EQ(table.RaisedDepthDeclarations(), 0);
}

INSTANTIATE_TEST_SUITE_P(Constructs, JavaSnippet, ::testing::ValuesIn(kSnippets),
                         [](const ::testing::TestParamInfo<Snippet>& paramInfo) {
                           std::string name;
                           // Test names may hold only letters, digits and underscores, so every
                           // other character becomes '_'; "two top-level classes" turns into
                           // "two_top_level_classes". The cast to unsigned char keeps isalnum away
                           // from negative char values, which it is not defined for.
                           for (const char* c = paramInfo.param.name; *c != 0; ++c)
                             name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
                           return name;
                         });

}  // namespace

namespace {

// Returns null when the token is not a TokenSequence, so the ASSERT_NE that follows catches a
// token of the wrong kind as well as a missing one.
TokenSequence* Seq(Token* t) { return dynamic_cast<TokenSequence*>(t); }

// Turns each token into its blank-separated leaf text. For example, a qualifier covering "java."
// compares as "java .".
std::vector<std::string> Texts(const std::vector<Token*>& tokens) {
  std::vector<std::string> out;
  for (Token* t : tokens) out.push_back(LeafText(t));
  return out;
}

TEST_F(JavaGrammar, ClassHeaderHasNameExtendsAndImplementsAsChildrenTwoToFour) {
  ParseRun run(table,
               "public final class Foo<T> extends java.util.Vector<T> implements Runnable, "
               "java.io.Serializable {\n}\n");
  ASSERT_NE(run.tree, nullptr);
  // Children 2, 3 and 4 of the class header are the name, the type parameters together with the
  // extends clause, and the implements clause.
  TokenSequence* header = Seq(FindType(run.tree.get(), kClassHeader));
  ASSERT_NE(header, nullptr);
  auto* name = dynamic_cast<Identifier*>(header->GetChild(2));
  ASSERT_NE(name, nullptr);
  EXPECT_EQ(name->Text(), "Foo");
  EXPECT_EQ(LeafText(header->GetChild(3)), "< T > extends java . util . Vector < T >");
  EXPECT_EQ(LeafText(header->GetChild(4)), "implements Runnable , java . io . Serializable");
  // The extends clause names its base through qualifiers and a class type; type parameters
  // and arguments are productions of their own.
  Token* base = FindType(header->GetChild(3), kClassType);
  // Each qualifier carries its trailing dot, and the final name Vector is not one, so exactly two
  // are found.
  EXPECT_EQ(Texts(FindAll(base, kQualifier)), (std::vector<std::string>{"java .", "util ."}));
  EXPECT_NE(FindType(header->GetChild(3), kTypeParameters), nullptr);
  EXPECT_EQ(LeafText(FindType(base, kTypeArguments)), "< T >");
  EXPECT_EQ(Texts(FindAll(header->GetChild(4), kClassType)),
            (std::vector<std::string>{"Runnable", "java . io . Serializable"}));
}

TEST_F(JavaGrammar, ClassWithoutClausesLeavesChildrenThreeAndFourEmpty) {
  ParseRun run(table, "class A {}");
  ASSERT_NE(run.tree, nullptr);
  TokenSequence* header = Seq(FindType(run.tree.get(), kClassHeader));
  ASSERT_NE(header, nullptr);
  // An absent clause is a null child rather than an empty one, so code reading the header must
  // check for null.
  EXPECT_EQ(header->GetChild(3), nullptr);
  EXPECT_EQ(header->GetChild(4), nullptr);
  // The header ends with "{", so its action sees nothing read beyond it.
  for (const auto& a : table.actions) {
    if (a.type == kClassHeader || a.type == kClassEnd) {
      EXPECT_EQ(a.rest, 0);
    }
  }
}

TEST_F(JavaGrammar, InterfaceHeaderHasNameAndExtendsClause) {
  ParseRun run(table, "interface Shape<T> extends Comparable<Shape<T>>, java.io.Serializable { void f(); }");
  ASSERT_NE(run.tree, nullptr);
  TokenSequence* header = Seq(FindType(run.tree.get(), kInterfaceHeader));
  ASSERT_NE(header, nullptr);
  EXPECT_EQ(LeafText(header->GetChild(2)), "Shape");
  // The closing ">>" stays one leaf, so the text reads "T >>" and not "T > >".
  EXPECT_EQ(Texts(FindAll(header->GetChild(3), kClassType)),
            (std::vector<std::string>{"Comparable < Shape < T >>", "java . io . Serializable"}));
  // An abstract method's body is the ";" alone.
  auto* body = dynamic_cast<TokenChoice*>(FindType(run.tree.get(), kMethodBody));
  ASSERT_NE(body, nullptr);
  EXPECT_EQ(body->GetChild()->GetType(), 272);
}

TEST_F(JavaGrammar, MethodGroupsNameParametersThrowsAndBody) {
  ParseRun run(table,
               "class A { public static <T> java.util.List<T> make(final int n, T... items)[] "
               "throws java.io.IOException, RuntimeException { return f(n, (x) -> { }); } }");
  ASSERT_NE(run.tree, nullptr);
  Token* method = FindType(run.tree.get(), kMethod);
  ASSERT_NE(method, nullptr);
  // Only the method's own name is a member name; the type parameter T and the parameter names are
  // not.
  EXPECT_EQ(Texts(FindAll(method, kMemberName)), (std::vector<std::string>{"make"}));
  EXPECT_EQ(LeafText(FindType(method, kParameters)), "( final int n , T ... items )");
  // The "[]" after the parameter list is kept as a separate suffix and is not part of the
  // parameters.
  EXPECT_EQ(LeafText(FindType(method, kReturnTypeSuffix)), "[ ]");
  EXPECT_EQ(LeafText(FindType(method, kThrows)), "throws java . io . IOException , RuntimeException");
  auto* body = dynamic_cast<TokenChoice*>(FindType(method, kMethodBody));
  ASSERT_NE(body, nullptr);
  EXPECT_EQ(body->GetChild()->GetType(), kBlock);
  EXPECT_EQ(LeafText(body), "{ return f ( n , ( x ) -> { } ) ; }");
}

TEST_F(JavaGrammar, ConstructorNameIsOneMemberName) {
  ParseRun run(table, "class A { @Inject <T> A(T t) throws E { super(t); } }");
  ASSERT_NE(run.tree, nullptr);
  Token* ctor = FindType(run.tree.get(), kConstructor);
  ASSERT_NE(ctor, nullptr);
  EXPECT_EQ(Texts(FindAll(ctor, kMemberName)), (std::vector<std::string>{"A"}));
  // A constructor is reduced as a constructor only, never as a method as well.
  EXPECT_EQ(FindType(run.tree.get(), kMethod), nullptr);
}

TEST_F(JavaGrammar, FieldDeclaratorsAndInitializers) {
  ParseRun run(table, "class A { private static int a = f(x, y), b[] = {1, 2}, c; }");
  ASSERT_NE(run.tree, nullptr);
  Token* field = FindType(run.tree.get(), kField);
  ASSERT_NE(field, nullptr);
  // Declarators split only at top-level commas, so the commas in f's arguments and in the array
  // initializer stay inside their declarator. The initializer includes its "=", and c, which has
  // none, gives two initializers for three declarators.
  EXPECT_EQ(Texts(FindAll(field, kDeclarator)),
            (std::vector<std::string>{"a = f ( x , y )", "b [ ] = { 1 , 2 }", "c"}));
  EXPECT_EQ(Texts(FindAll(field, kInitializer)), (std::vector<std::string>{"= f ( x , y )", "= { 1 , 2 }"}));
  // The declarator's name is a member name; the field's action sees nothing beyond its ";".
  EXPECT_EQ(Texts(FindAll(FindType(field, kDeclarator), kMemberName)), (std::vector<std::string>{"a"}));
  for (const auto& a : table.actions) {
    if (a.type == kField) {
      EXPECT_EQ(a.rest, 0);
    }
  }
}

TEST_F(JavaGrammar, GenericFieldInitializerKeepsItsCommasInside) {
  ParseRun run(table,
               "class A { java.util.Map<String, java.util.List<Integer>> m = new java.util.HashMap<String, "
               "java.util.List<Integer>>(), n; }");
  ASSERT_NE(run.tree, nullptr);
  // The commas inside the type arguments of HashMap do not split the declarator, so m and n remain
  // the only two.
  EXPECT_EQ(
      Texts(FindAll(FindType(run.tree.get(), kField), kDeclarator)),
      (std::vector<std::string>{"m = new java . util . HashMap < String , java . util . List < Integer >> ( )", "n"}));
}

TEST_F(JavaGrammar, ComparisonInAnInitializerDoesNotSwallowTheNextDeclarator) {
  ParseRun run(
      table,
      "class A { boolean a = x < y, b = z > w; Object c = java.util.Collections.<String, Integer>emptyMap(), d; }");
  ASSERT_NE(run.tree, nullptr);
  // In "x < y" the "<" is read as a comparison and not as the start of type arguments; otherwise b
  // would be swallowed into a. Explicit type arguments on emptyMap still parse as such.
  EXPECT_EQ(Texts(FindAll(run.tree.get(), kDeclarator)),
            (std::vector<std::string>{"a = x < y", "b = z > w",
                                      "c = java . util . Collections . < String , Integer > emptyMap ( )", "d"}));
}

TEST_F(JavaGrammar, VolatileFieldIsAFieldWithTheWordInItsType) {
  ParseRun run(table, "class A { private volatile boolean running; }");
  ASSERT_NE(run.tree, nullptr);
  Token* field = FindType(run.tree.get(), kField);
  ASSERT_NE(field, nullptr);
  // The modifier volatile does not change the shape of the field: it still yields a single
  // declarator, running.
  EXPECT_EQ(Texts(FindAll(field, kDeclarator)), (std::vector<std::string>{"running"}));
}

TEST_F(JavaGrammar, NestedClassIsKeptAsOneTextItem) {
  ParseRun run(table, "class A { class B { int x; void f() {} } int y; }");
  ASSERT_NE(run.tree, nullptr);
  // Only the outer class is declared; the nested one's members are no members of A.
  EXPECT_EQ(table.Count(kClassHeader), 1);
  EXPECT_EQ(table.Count(kClassEnd), 1);
  EXPECT_EQ(table.Count(kMethod), 0);
  // Searching the whole tree finds only y, because int x inside B was never reduced as a field.
  EXPECT_EQ(Texts(FindAll(run.tree.get(), kField)), (std::vector<std::string>{"int y ;"}));
  EXPECT_EQ(Texts(FindAll(run.tree.get(), kOtherMember)),
            (std::vector<std::string>{"class B { int x ; void f ( ) { } }"}));
}

TEST_F(JavaGrammar, ActionsRunOnceAndInSourceOrder) {
  ParseRun run(table, "package p; import a.B; class A extends B { int x; A() {} void f() {} }");
  ASSERT_NE(run.tree, nullptr);
  // Types keeps only action types in the inclusive range from 12005 to 12035. The sequence shows
  // children reduced before their parent: name, declarator, then field; and parameters, block,
  // then method body before the constructor or method, with the class end just before the class
  // declaration.
  EXPECT_EQ(table.Types(12005, 12035),
            (std::vector<int>{kHeaderItem, kHeaderItem,  kClassHeader, kMemberName, kDeclarator,
                              kField,      kMemberName,  kParameters,  kBlockOpen,  kBlock,
                              kMethodBody, kConstructor, kMemberName,  kParameters, kBlockOpen,
                              kBlock,      kMethodBody,  kMethod,      kClassEnd,   kClassDeclaration}));
  // No token is handed to the actions twice.
  std::map<Token*, int> seen;
  // The map starts each token at 0, so a first action yields 1; a second action with the same
  // token yields 2 and fails.
  for (const auto& a : table.actions) EXPECT_EQ(++seen[a.token], 1);
}

TEST_F(JavaGrammar, SyntaxErrorIsAParseError) {
  // The sources are, in order, an unclosed class, a stray ")", one "}" too many, and a lone
  // keyword. Each must yield a null tree; reports are not checked here.
  for (const char* source : {"class A { void f() { }", "class A { int x; ) }", "class A { } }", "class"}) {
    ParseRun run(table, source);
    EXPECT_EQ(run.tree, nullptr) << source;
  }
}

}  // namespace

namespace {

TEST_F(JavaGrammar, LargeFileParsesWhole) {
  // Far more tokens than the stack's first capacity, in one method body and across members.
  ReportCollector reports;
  std::string source = "class Big {\n  void huge() {\n";
  // Each statement line reads like "    x0 = f(a, b[0]);", giving 5000 statements in one method
  // body.
  for (int i = 0; i < 5000; ++i) source += "    x" + std::to_string(i) + " = f(a, b[" + std::to_string(i) + "]);\n";
  source += "  }\n";
  for (int i = 0; i < 2000; ++i) source += "  int field" + std::to_string(i) + " = " + std::to_string(i) + ";\n";
  source += "  void last() {}\n}\n";
  ParseRun run(table, source);
  ASSERT_NE(run.tree, nullptr);
  // The two methods are huge and last; the 2000 fields each give one field action.
  EXPECT_EQ(table.Count(kMethod), 2);
  EXPECT_EQ(table.Count(kField), 2000);
  EXPECT_EQ(table.Count(kClassEnd), 1);
  EXPECT_TRUE(reports.reports.empty());
  std::vector<Token*> methods = FindAll(run.tree.get(), kMethod);
  ASSERT_EQ(methods.size(), 2u);
  // FindAll returns methods in walk order, so the second entry is last, after huge.
  EXPECT_EQ(LeafText(FindType(methods[1], kMemberName)), "last");
}

}  // namespace

namespace {

// Without the tree, each declaration's subtree goes once its action ran: the actions see the same
// tokens in the same order, and the parse holds only the declaration it is in.
TEST_F(JavaGrammar, ParseWithoutTheTreeRunsTheSameActionsAndFreesEachDeclaration) {
  // 400 fields and 400 methods, then a static initializer, a nested class and an interface with
  // one method. That makes 401 method actions in all.
  std::string source = "package p;\nimport a.B;\npublic class Big extends B implements Runnable {\n";
  for (int i = 0; i < 400; ++i) {
    source += "  int field" + std::to_string(i) + " = f(a, b[" + std::to_string(i) + "]);\n";
    source += "  void m" + std::to_string(i) + "(int x) { if (x > 0) { g(x - 1, \"s\"); } }\n";
  }
  source += "  static { init(); }\n  class Inner { }\n}\ninterface I { void f(); }\n";

  // What one parse observes: each action as a type and rest pair, method names read at action
  // time, and the peak of pool-held bytes.
  struct Seen {
    std::vector<std::pair<int, int>> actions;
    std::vector<std::string> methodNames;  // as the method's action finds them
    size_t mostHeld = 0;
  };
  // Each call builds its own table, so the keep-tree setting and the records of one parse cannot
  // affect the other.
  auto parse = [&](bool keepTree, Seen& seen) {
    // The base DoAction runs first so the recording still happens. The token is then inspected
    // inside the action, while its subtree exists even when the tree is not kept.
    class Watching : public RecordingGrammarTable {
    public:
      explicit Watching(Seen& seen) : seen_(seen) {}
      void DoAction(Token* t, int rest) override {
        RecordingGrammarTable::DoAction(t, rest);
        seen_.actions.emplace_back(t->GetType(), rest);
        // The name must be read here, because without the tree the method loses its children once
        // its action has run.
        if (t->GetType() == kMethod) seen_.methodNames.push_back(LeafText(FindType(t, kMemberName)));
        seen_.mostHeld = std::max(seen_.mostHeld, token_pool::HeldBytes());
      }
      Seen& seen_;
    };
    Watching watching(seen);
    // This table is not the fixture's, so it must load the grammar bytes itself, and SetKeepTree
    // must be set before the parse starts.
    EXPECT_TRUE(watching.LoadBytes(JavaGrammarBytes()));
    watching.SetKeepTree(keepTree);
    ParseRun run(watching, source);
    EXPECT_NE(run.tree, nullptr);
    if (!keepTree && run.tree != nullptr) {
      // The declarations are still there, without their children.
      std::vector<Token*> methods = FindAll(run.tree.get(), kMethod);
      EXPECT_EQ(methods.size(), 401u);  // with the interface's
      // Each method token is still in the tree but holds no children. The cast assumes every
      // method token is a TokenSequence.
      for (Token* m : methods) EXPECT_EQ(dynamic_cast<TokenSequence*>(m)->GetCount(), 0);
    }
  };
  Seen kept, dropped;
  parse(true, kept);
  parse(false, dropped);
  // Both parses must hand the actions the same types with the same rest counts, in the same order.
  EXPECT_EQ(dropped.actions, kept.actions);
  EXPECT_EQ(dropped.methodNames, kept.methodNames);
  ASSERT_EQ(kept.methodNames.size(), 401u);
  // Names follow action order: index 399 is the class's last method and index 400 the interface's
  // f.
  EXPECT_EQ(kept.methodNames[399], "m399");
  EXPECT_EQ(kept.methodNames[400], "f");
  // The held-byte measure is only compared when tokens come from the pool. The kept tree must peak
  // at more than eight times the peak of the parse that drops its tree.
  if (token_pool::IsPooled()) {
    // The whole tree of about 60 KB of source against one member's worth.
    EXPECT_GT(kept.mostHeld, 8 * dropped.mostHeld) << kept.mostHeld << " " << dropped.mostHeld;
  }
}

}  // namespace

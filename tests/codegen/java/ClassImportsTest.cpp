// The imports a class's members need: which names a type text uses, and an import that the old
// file's heading had staying while a member still names its class.
#include <set>

#include "JavaTestSupport.h"
#include "codegen/java/ClassImports.h"

TEST(ClassImportsTest, TheTypeNamesATypeOrAParameterListUses) {
  using Names = std::set<std::string>;
  struct Case {
    const char* text;
    bool parameters;
    Names names;
  };
  const Case cases[] = {
      {"Book", false, {"Book"}},
      {"Book[][]", false, {"Book"}},
      {"java.util.Map<String, Book[]>", false, {"String", "Book"}},
      {"List<? extends Book>", false, {"List", "Book"}},
      {"org.lend.model.Book", false, {}},
      {"Book.Edition", false, {"Book"}},
      {"@Deprecated Book /* Gone */", false, {"Deprecated", "Book"}},
      {"final Book b, java.util.List<Book> all, int[] n", true, {"Book", "int"}},
      {"Map<String, Integer> byName, Book... more", true, {"Map", "String", "Integer", "Book"}},
      {"Chapter c[]", true, {"Chapter"}},
      {"", true, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Names names;
    if (c.parameters)
      CollectParameterTypeNames(c.text, names);
    else
      CollectTypeNames(c.text, names);
    EXPECT_EQ(names, c.names);
  }
}

// The import a link wrote stays at regeneration while a method names the class; one no member
// names any more goes. A class the developer imports in a Keep section gets no second import, and
// a model class named like a type of java.lang does not hide it once no link names it.
TEST_F(JavaWriterTest, AnImportStaysWhileAMemberNamesItsClass) {
  CClass* book = MakeClass("Book", "m");
  CClass* other = MakeClass("Other", "k");
  CClass* x = MakeClass("X", "a");
  AddMethod(x, "Book", "find", "java.util.List<Book> all");
  AddData(x, "Other", "other");
  CClass* string = MakeClass("String", "m");
  AddData(x, "String", "title", "\"Loans\"");
  for (CClass* c : {book, other, string, x}) ASSERT_EQ(Generate(c, true), 0);
  std::string text = FileText(x);
  const std::string anchor = "import java.lang.*;";
  ASSERT_NE(text.find(anchor), std::string::npos);
  text.insert(text.find(anchor) + anchor.size(),
              "\r\nimport m.Book;\r\nimport m.Gone;\r\nimport k.Other;\r\nimport m.String;");
  const std::string keep = "// -[KeepBeforeClass]-\r\n";
  text.insert(text.find(keep) + keep.size(), "import k.Other;\r\n");
  WriteBytes(PathOf(x), text);

  ASSERT_EQ(Generate(x, false), 0);
  text = FileText(x);
  auto count = [&text](const std::string& line) {
    std::size_t n = 0;
    for (std::size_t at = text.find(line); at != std::string::npos; at = text.find(line, at + 1)) ++n;
    return n;
  };
  EXPECT_EQ(count("import m.Book;"), 1u) << text;
  EXPECT_EQ(count("import m.Gone;"), 0u);
  EXPECT_EQ(count("import k.Other;"), 1u);
  EXPECT_EQ(count("import m.String;"), 0u);
  EXPECT_EQ(Javac({PathOf(x), PathOf(book), PathOf(other), PathOf(string)}, project.dir + "/classes"), 0) << text;
}

// A name the class means otherwise (a type declared in its own file, a type parameter) or a class
// of another package that is not public gets no import line: javac refuses importing the latter,
// and the former would stop meaning the class's own type.
TEST_F(JavaWriterTest, NoImportForANameTheClassDeclaresOrAClassItCannotSee) {
  CClass* node = MakeClass("Node", "s");
  node->SetAccess(kAccessPackage);
  CClass* element = MakeClass("Element", "s");
  CClass* map = MakeClass("Table", "u");
  map->SetFlags(map->GetFlags() | kClassFlagTemplate);
  map->SetTemplateParameters("Element");
  AddData(map, "Node", "first");
  AddData(map, "Element", "sample");
  for (CClass* c : {node, element, map}) ASSERT_EQ(Generate(c, true), 0);
  std::string text = FileText(map);
  const std::string keep = "// -[KeepBeforeClass]-\r\n";
  ASSERT_NE(text.find(keep), std::string::npos);
  // The developer's nested type of that name, the way an imported class keeps its nested types.
  const std::string end = text.substr(text.rfind('}'));
  text = text.substr(0, text.rfind('}')) + "  static class Node { }\r\n" + end;
  WriteBytes(PathOf(map), text);

  ASSERT_EQ(Generate(map, false), 0);
  text = FileText(map);
  EXPECT_EQ(text.find("import s.Node;"), std::string::npos) << text;
  EXPECT_EQ(text.find("import s.Element;"), std::string::npos) << text;
  EXPECT_EQ(Javac({PathOf(map), PathOf(node), PathOf(element)}, project.dir + "/classes"), 0) << text;
}

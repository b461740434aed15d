// A method's return type changed after its body was written: the writer renews the body only
// while it is the one it wrote itself (or empty), whatever its layout, and never gives a static
// initializer a return statement.
#include <gtest/gtest.h>

#include <filesystem>

#include "JavaTestSupport.h"

TEST_F(JavaWriterTest, ARetypedMethodKeepsTheDevelopersBodyAndRenewsTheWritersOwn) {
  // The return type first generated, the body the file is given, the later return type and the
  // text expected afterwards.
  struct Case {
    const char* name;
    const char* type;
    const char* body;  // the body the file holds, null for the one written
    const char* later;
    const char* result;
  };
  // a and b keep the writer's own body, and d an empty one, so all three are renewed. c is the
  // writer's body in another layout and is renewed as well. e, f and g hold hand bodies, which are
  // kept whatever the new type.
  const Case cases[] = {
      {"a", "void", nullptr, "int", "public int a() {\r\n  return 0;\r\n}"},
      {"b", "int", nullptr, "void", "public void b() {\r\n}"},
      {"c", "int", "{ return 0; }", "String", "public String c() {\r\n  return null;\r\n}"},
      {"d", "long", "{\r\n}", "double", "public double d() {\r\n  return 0;\r\n}"},
      {"e", "String", "{\r\n  // none yet\r\n  return null;\r\n}", "Object",
       "public Object e() {\r\n  // none yet\r\n  return null;\r\n}"},
      {"f", "int", "{\r\n  return 1;\r\n}", "long", "public long f() {\r\n  return 1;\r\n}"},
      {"g", "boolean", "{\r\n  return 0 == 0;\r\n}", "Boolean", "public Boolean g() {\r\n  return 0 == 0;\r\n}"},
  };
  CClass* x = MakeClass("X");
  std::vector<Function*> methods;
  for (const Case& c : cases) methods.push_back(AddMethod(x, c.type, c.name));
  // This member has type "int", yet the file shows it as "static  {" with no return statement.
  auto* init =
      new Function(x, "int", "", "", "", kKindMethod, true, false, false, true, false, false, kAccessPublic, "");
  x->AddMethod(init);
  ASSERT_EQ(Generate(x, true), 0);
  const std::string path = PathOf(x);
  std::string text = FileText(x);
  EXPECT_NE(text.find("static  {\r\n}"), std::string::npos) << text;
  for (const Case& c : cases) {
    if (c.body == nullptr) continue;
    // The body runs from the first '{' after "name() {" up to the first '}'. That works only
    // because these bodies have no nested braces.
    const std::size_t open = text.find(std::string(c.name) + "() {");
    ASSERT_NE(open, std::string::npos) << c.name;
    const std::size_t brace = text.find('{', open);
    text.replace(brace, text.find('}', brace) + 1 - brace, c.body);
  }
  WriteBytes(path, text);

  // Each signature is taken before SetType, so UpdateSignature can find the old prototype.
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    MethodSignature old(*methods[i]);
    methods[i]->SetType(cases[i].later);
    MethodPE::GetInstance(methods[i])->UpdateSignature(old);
  }
  MethodSignature oldInit(*init);
  init->SetType("long");
  MethodPE::GetInstance(init)->UpdateSignature(oldInit);

  text = FileText(x);
  for (const Case& c : cases) EXPECT_NE(text.find(c.result), std::string::npos) << c.name << "\n" << text;
  // Retyped to long, the initializer still has an empty body and no return statement.
  EXPECT_NE(text.find("static  {\r\n}"), std::string::npos) << text;
  EXPECT_EQ(boxes.Count(), 0u);
  // The output directory must exist before javac runs.
  std::filesystem::create_directories(project.dir + "/classes");
  EXPECT_EQ(Javac({path}, project.dir + "/classes"), 0) << text;
}

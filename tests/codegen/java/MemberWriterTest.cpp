// The member writers: declaration texts, methods added, removed and renamed in the file with
// their bodies kept, body editing, the member dialogs and the argument list.
#include "JavaTestSupport.h"
#include "codegen/java/JavaText.h"

namespace {
// Renders one data member's declaration through the Java data writer into a string.
std::string Member(Data* d) {
  std::ostringstream out;
  DataPEj::GetInstance(d)->WriteMember(out);
  return out.str();
}
// Renders a full method, comment included, through the Java method writer, with true passed for
// every text checked in this file.
std::string MethodText(Function* f) {
  std::ostringstream out;
  MethodPEj::GetInstance(f)->WriteMethod(out, true);
  return out.str();
}
}  // namespace

TEST_F(JavaWriterTest, DataMemberDeclarations) {
  CClass* c = MakeClass("C");
  // The arguments give type, name, initial value, access, static, final and description. The
  // expected text starts with four line breaks before the doc comment.
  Data* max = AddData(c, "int", "MAX", "10", kAccessPublic, true, true, "The limit.");
  EXPECT_EQ(Member(max), "\n\n\n\n/**\n * The limit.\n */\npublic static final int MAX = 10;");
  // Once the class is not persistent, "transient" follows "static final".
  c->SetPersistent(false);
  EXPECT_EQ(Member(max), "\n\n\n\n/**\n * The limit.\n */\npublic static final transient int MAX = 10;");
  // With no type and package access, only "transient raw;" remains: no access word, no type and no
  // initialiser. The class is still not persistent.
  Data* plain = AddData(c, "", "raw", "", kAccessPackage, false, false, "x");
  EXPECT_EQ(Member(plain), "\n\n\n\n/**\n * x\n */\ntransient raw;");
}

TEST_F(JavaWriterTest, ADescriptionCannotEndItsCommentEarlyAndOwnCommentsAreKeptAsWritten) {
  CClass* account = MakeClass("Account");
  Function* f = AddMethod(account, "int", "f", "", false, "Ends */ here.");
  EXPECT_EQ(MethodText(f), "\n\n\n\n/**\n * Ends *&#47; here.\n */\npublic int f() {\n  return 0;\n}");
  // A description that is already made of comments is written as given, with no doc comment around
  // it. Only the first line's leading spaces are dropped.
  f->SetDescription("  // mine\n  /* also mine */");
  EXPECT_EQ(MethodText(f), "\n\n\n\n// mine\n  /* also mine */\npublic int f() {\n  return 0;\n}");
}

TEST_F(JavaWriterTest, MethodTexts) {
  CClass* account = MakeClass("Account");
  // A constructor takes the class name and gets an empty body.
  Function* ctor = AddConstructor(account, "double amount", "Makes one.");
  EXPECT_EQ(MethodText(ctor), "\n\n\n\n/**\n * Makes one.\n */\npublic Account(double amount) {\n}");
  Function* abs = AddMethod(account, "int", "size", "", true, "Size.");
  EXPECT_EQ(MethodText(abs), "\n\n\n\n/**\n * Size.\n */\npublic abstract int size();");
  // A throws clause of only spaces is left out.
  Function* blanks = AddMethod(account, "void", "f", "int a", false, "F.", "   ");
  EXPECT_EQ(MethodText(blanks), "\n\n\n\n/**\n * F.\n */\npublic void f(int a) {\n}");
  Function* throwing = AddMethod(account, "void", "g", "", false, "G.", "IOException");
  // The value 3 shows up as "synchronized native" in the text below.
  throwing->SetJavaModifiers(3);
  // A native method has no body: it ends with ";" (javac refuses a body).
  EXPECT_EQ(MethodText(throwing),
            "\n\n\n\n/**\n * G.\n */\npublic synchronized native void g()\n  throws IOException;");
  Function* fin = AddMethod(account, "void", "h", "", false, "H.");
  fin->SetModifierKind(kModifierFinal);
  // Body text stored on the model is written in place of a new body, on its own line. The next
  // check shows that writing clears the model's copy.
  fin->SetBodyText("{\n  carried();\n}");
  EXPECT_EQ(MethodText(fin), "\n\n\n\n/**\n * H.\n */\npublic final void h()\n{\n  carried();\n}");
  EXPECT_EQ(fin->GetBodyText(), nullptr);
  EXPECT_EQ(MethodPE::GetInstance(fin)->GetPrototypeText(false), "public final void h()");
  EXPECT_EQ(MethodPE::GetInstance(fin)->GetPrototypeText(true), "/**");
}

TEST_F(JavaWriterTest, MethodsAreAddedRemovedAndRenamedWithTheirBodiesKept) {
  CClass* x = MakeClass("X");
  Function* a = AddMethod(x, "void", "a", "int n");
  Function* b = AddMethod(x, "int", "b");
  ASSERT_EQ(Generate(x, true), 0);
  std::string path = PathOf(x);
  // Generated files use CRLF line ends. Both bodies are replaced with hand text to check that it
  // survives.
  std::string text = ReplaceOnce(ReadBytes(path), "public void a(int n) {\r\n}",
                                 "public void a(int n) {\r\n  if (n > 0) { a(n - 1); }\r\n}");
  text = ReplaceOnce(text, "public int b() {\r\n  return 0;\r\n}", "public int b() {\r\n  return 7; // b's body\r\n}");
  WriteBytes(path, text);

  // Renaming a parameter: the old signature finds the old prototype.
  MethodSignature old(*a);
  a->SetParameters("int count");
  MethodPE::GetInstance(a)->UpdateSignature(old);
  std::string now = ReadBytes(path);
  // Only the prototype changes; the body still uses n.
  EXPECT_NE(now.find("public void a(int count) {\r\n  if (n > 0) { a(n - 1); }\r\n}"), std::string::npos);

  // Adding puts the method right behind the Methods marker.
  Function* c = AddMethod(x, "String", "c");
  // Added writes to the file at once, behind the Methods marker, with the default "A method."
  // comment and a default return.
  MethodPE::GetInstance(c)->Added();
  now = ReadBytes(path);
  EXPECT_NE(now.find("// -[Methods]-\r\n\r\n\r\n\r\n/**\r\n * A method.\r\n */\r\npublic String c() {\r\n  return null;\r\n}"),
            std::string::npos);

  // Removing takes the comment and body and leaves the neighbours.
  MethodPE::GetInstance(a)->Removed();
  now = ReadBytes(path);
  EXPECT_EQ(now.find("a(n - 1)"), std::string::npos);
  EXPECT_EQ(now.find("void a("), std::string::npos);
  EXPECT_NE(now.find("public int b() {\r\n  return 7; // b's body\r\n}"), std::string::npos);
  EXPECT_NE(now.find("public String c() {\r\n  return null;\r\n}"), std::string::npos);
  EXPECT_EQ(boxes.Count(), 0u);

  // A prototype that is not there: string 12, file unchanged.
  std::string before = ReadBytes(path);
  // a is no longer in the file. The file stays byte-identical and one box is raised; rfind(text,
  // 0) == 0 checks that the message starts with that text.
  MethodPE::GetInstance(a)->Removed();
  EXPECT_EQ(ReadBytes(path), before);
  ASSERT_EQ(boxes.Count(), 1u);
  EXPECT_EQ(boxes.Last().text.rfind("The function could not be found in the source file.", 0), 0u);

  std::string body;
  // GetBody returns everything after the prototype, from the space before the brace, with CRLF
  // turned into LF. It leaves the file unchanged.
  EXPECT_TRUE(MethodPE::GetInstance(b)->GetBody(body));
  EXPECT_EQ(body, " {\n  return 7; // b's body\n}");
  EXPECT_EQ(ReadBytes(path), before);
}

TEST_F(JavaWriterTest, AbstractTransitionsRemoveAndAddBodies) {
  CClass* x = MakeClass("X");
  Function* f = AddMethod(x, "void", "f");
  ASSERT_EQ(Generate(x, true), 0);
  std::string path = PathOf(x);
  WriteBytes(path, ReplaceOnce(ReadBytes(path), "public void f() {\r\n}", "public void f() {\r\n  valuable();\r\n}"));

  // The dialog asks; No opens it again with the entered values, Yes removes the body.
  ui.methodDialog = [](MethodDialogData& d) {
    d.modifierKind = kModifierAbstract;
    return 1;
  };
  // Answers are used in order. No to the first question reopens the dialog, and Yes to the second
  // accepts, hence two dialog runs and two boxes.
  boxes.Script(MbAnswer::No);
  boxes.Script(MbAnswer::Yes);
  MethodSignature old(*f);
  ASSERT_EQ(MethodPE::GetInstance(f)->RunDialog(nullptr, *f), DialogResult::Ok);
  EXPECT_EQ(ui.methodDialogRuns, 2);
  EXPECT_EQ(boxes.Count(), 2u);
  EXPECT_EQ(boxes.Last().caption, "Making method abstract");
  EXPECT_TRUE(f->IsAbstract());
  EXPECT_TRUE(GetMemberChangeMask() & kChangedAbstract);
  // Applying the old signature to the now abstract method drops the hand body and ends the
  // prototype with ";".
  MethodPE::GetInstance(f)->UpdateSignature(old);
  std::string now = ReadBytes(path);
  EXPECT_EQ(now.find("valuable"), std::string::npos);
  EXPECT_NE(now.find("public abstract void f();"), std::string::npos);

  // Concrete again: an empty body.
  MethodSignature abstractOld(*f);
  // Clearing the mask keeps the earlier kChangedAbstract from carrying over into this change.
  ClearMemberChangeMask();
  f->SetModifierKind(kModifierNormal);
  MethodPE::GetInstance(f)->UpdateSignature(abstractOld);
  now = ReadBytes(path);
  // The restored body follows the prototype with no space before the brace, unlike a generated
  // one.
  EXPECT_NE(now.find("public void f(){\r\n}"), std::string::npos);
  // And the class regenerates cleanly around it.
  EXPECT_EQ(Generate(x, false), 0);
}

TEST_F(JavaWriterTest, EditBodyWithInbuiltAndExternalEditors) {
  CClass* x = MakeClass("X");
  Function* f = AddMethod(x, "void", "f");
  ASSERT_EQ(Generate(x, true), 0);
  std::string path = PathOf(x);

  // The inbuilt editor receives the body with LF ends. Returning true accepts the edited text.
  ui.editBody = [](std::string& text) {
    EXPECT_EQ(text, "{\n}");
    text = "{\n  inbuilt();\n}";
    return true;
  };
  // Null text makes EditBody open an editor. With project.editor not yet set, that is the inbuilt
  // one.
  MethodPE::GetInstance(f)->EditBody(nullptr, nullptr);
  // The accepted body goes on its own line after the prototype, with CRLF ends.
  EXPECT_NE(ReadBytes(path).find("public void f()\r\n{\r\n  inbuilt();\r\n}"), std::string::npos);

  std::string before = ReadBytes(path);
  // Returning false cancels the edit, so the file stays byte-identical.
  ui.editBody = [](std::string&) { return false; };
  MethodPE::GetInstance(f)->EditBody(nullptr, nullptr);
  EXPECT_EQ(ReadBytes(path), before);

  // Once a project editor is set, EditBody hands a file path to the external editor stub instead.
  project.editor = "vi";
  std::string editedPath;
  ui.externalEditor = [&](const std::string& file) {
    editedPath = file;
    // The external file holds the body with CRLF ends, and whatever the editor leaves there is
    // taken back.
    EXPECT_EQ(ReadBytes(file), "{\r\n  inbuilt();\r\n}");
    WriteBytes(file, "{\r\n  external();\r\n}");
    return 1;
  };
  MethodPE::GetInstance(f)->EditBody(nullptr, nullptr);
  EXPECT_NE(ReadBytes(path).find("{\r\n  external();\r\n}"), std::string::npos);
  // The temporary file lies outside the project directory, and both it and its directory are gone
  // after the edit.
  EXPECT_EQ(editedPath.find(project.dir), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(editedPath));
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(editedPath).parent_path()));

  // Given text is written without opening any editor.
  MethodPE::GetInstance(f)->EditBody(nullptr, "{ given(); }");
  EXPECT_NE(ReadBytes(path).find("public void f()\r\n{ given(); }"), std::string::npos);

  Function* abs = AddMethod(x, "void", "g", "", true);
  // An abstract method gets no body, only this message.
  MethodPE::GetInstance(abs)->EditBody(nullptr, "{}");
  EXPECT_EQ(boxes.Last().text, "No source code for abstract methods");
}

// A static initialiser's prototype is the bare word "static", which also opens every static
// method: only the "static" before a brace may be taken for it.
TEST_F(JavaWriterTest, StaticInitializerIsNotMistakenForAStaticMethod) {
  CClass* x = MakeClass("X");
  Function* run = AddMethod(x, "void", "run");
  run->SetStatic(true);
  // Empty type, name and parameters. The generated text shows this member as a static initializer,
  // "static  {".
  auto* init =
      new Function(x, "", "", "", "Sets up.", kKindMethod, true, false, false, true, true, false, kAccessPackage, "");
  x->AddMethod(init);
  ASSERT_EQ(Generate(x, true), 0);
  std::string path = PathOf(x);
  std::string text =
      ReplaceOnce(ReadBytes(path), "public static void run() {\r\n}", "public static void run() {\r\n  keepMe();\r\n}");
  // Both bodies hold hand text. If the initializer's lookup took the "static" in run's prototype,
  // the wrong body would be read or changed.
  text = ReplaceOnce(text, "static  {\r\n}", "static  {\r\n  setUp();\r\n}");
  WriteBytes(path, text);

  std::string body;
  EXPECT_TRUE(MethodPE::GetInstance(init)->GetBody(body));
  EXPECT_EQ(body, "{\n  setUp();\n}");

  MethodPE::GetInstance(init)->EditBody(nullptr, "{\n  edited();\n}");
  std::string now = ReadBytes(path);
  EXPECT_NE(now.find("public static void run() {\r\n  keepMe();\r\n}"), std::string::npos);
  // The initializer's body is replaced while run's body stays as it was.
  EXPECT_NE(now.find("static \r\n{\r\n  edited();\r\n}"), std::string::npos);

  MethodPE::GetInstance(init)->Removed();
  now = ReadBytes(path);
  EXPECT_NE(now.find("public static void run() {\r\n  keepMe();\r\n}"), std::string::npos);
  EXPECT_EQ(now.find("edited"), std::string::npos);
  EXPECT_EQ(boxes.Count(), 0u);
}

TEST_F(JavaWriterTest, DataDialogRecordsWhatChanged) {
  CClass* x = MakeClass("X");
  Data* d = AddData(x, "int", "count", "1");
  // For this access the dialog shows access 0 and isStatic true, as the stub checks.
  d->SetAccess(kAccessNonMember);
  ui.dataDialog = [](DataDialogData& data) {
    EXPECT_EQ(data.caption, "Data: X::count");
    EXPECT_EQ(data.access, 0);  // made public
    EXPECT_TRUE(data.isStatic);
    data.name = "the count";
    data.initialValue = "2";
    data.isFinal = true;
    return 1;
  };
  ASSERT_EQ(DataPE::GetInstance(d)->RunDialog(nullptr, *d), DialogResult::Ok);
  // The name entered with a space is stored as "the_count".
  EXPECT_STREQ(d->GetName(), "the_count");
  EXPECT_STREQ(d->GetInitialValue(), "2");
  // Only name, initial value and final are flagged; access and static, left as shown, are not.
  EXPECT_EQ(GetMemberChangeMask(), kChangedName | kChangedInitialValue | kChangedFinal);
  // Returning 0 cancels, so the name the stub set is not applied.
  ui.dataDialog = [](DataDialogData& data) {
    data.name = "ignored";
    return 0;
  };
  EXPECT_EQ(DataPE::GetInstance(d)->RunDialog(nullptr, *d), DialogResult::Cancel);
  EXPECT_STREQ(d->GetName(), "the_count");
}

TEST(ArgumentListTest, ParameterNames) {
  struct Case {
    const char* parameters;
    const char* arguments;
  } cases[] = {
      {"", ""},
      {"String s, int[] a", "s, a"},
      {"Map<String,Integer> m", "m"},
      {"Map<String, List<Integer>> m, int n", "m, n"},
      {"int a = 5, int b", "a, b"},
      {"int a = x, int b", "a"},
      {"final String... rest", "rest"},
  };
  // Only parameter names are kept. Commas inside generic brackets do not split, a "= 5" default is
  // dropped, and a varargs "final String..." gives "rest".
  for (const Case& c : cases) EXPECT_EQ(MakeArgumentList(std::string(c.parameters)), c.arguments) << c.parameters;
  std::ostringstream out;
  // Each "= value" is dropped, including a quoted string with a comma. The spaces before each
  // comma and before the closing parenthesis remain.
  WriteParametersWithoutDefaults(out, "int a = 5, String s = \"x,y\")");
  EXPECT_EQ(out.str(), "int a , String s )");
}

TEST_F(JavaWriterTest, NewBodiesOfMethodsWithAResultReturnItsDefaultSoTheFileCompiles) {
  // void and an empty type get no return statement. boolean gets false, other primitives 0, and
  // references, arrays and generic types null. Leading type parameters and annotations are skipped
  // before the type is judged, and a bare "<T>" gets none.
  const std::pair<const char*, const char*> cases[] = {
      {"void", ""},
      {"", ""},
      {"boolean", "return false;"},
      {"int", "return 0;"},
      {"char", "return 0;"},
      {"double", "return 0;"},
      {"String", "return null;"},
      {"int[]", "return null;"},
      {"java.util.List<String>", "return null;"},
      {"<T> T", "return null;"},
      {"<T extends Comparable<T>> int", "return 0;"},
      {"@Deprecated long", "return 0;"},
      {"<T>", ""},
  };
  for (const auto& [type, statement] : cases) EXPECT_EQ(DefaultReturnStatement(type), statement) << type;

  CClass* x = MakeClass("Results", "calc");
  // Made abstract so that abstractFirst is allowed and javac accepts the class.
  x->SetModifierKind(kModifierAbstract);
  const char* types[] = {"boolean", "byte", "short", "int", "long", "char", "float", "double",
                         "String", "int[]", "java.util.List<String>", "<T> T", "void"};
  int n = 0;
  // The methods are named m0, m1 and so on, one for each type.
  for (const char* type : types) AddMethod(x, type, ("m" + std::to_string(n++)).c_str());
  AddConstructor(x, "int a");
  Function* later = AddMethod(x, "double", "abstractFirst", "", true);
  ASSERT_EQ(Generate(x, true), 0);
  // Added to the file afterwards, and an abstract method made concrete again.
  Function* added = AddMethod(x, "Object", "added");
  MethodPE::GetInstance(added)->Added();
  MethodSignature old(*later);
  later->SetModifierKind(kModifierNormal);
  // Flags the change as a switch out of abstract before UpdateSignature, which then adds a body
  // with the default return.
  AddMemberChangeFlags(kChangedAbstract);
  MethodPE::GetInstance(later)->UpdateSignature(old);
  ClearMemberChangeMask();
  std::string text = FileText(x);
  EXPECT_NE(text.find("public double abstractFirst(){\r\n  return 0;\r\n}"), std::string::npos) << text;
  EXPECT_NE(text.find("public Object added() {\r\n  return null;\r\n}"), std::string::npos) << text;
  EXPECT_NE(text.find("public Results(int a) {\r\n}"), std::string::npos) << text;
  // Compiling shows that every generated default return type-checks; Javac returns 0 on success.
  EXPECT_EQ(Javac({PathOf(x)}, project.dir + "/classes"), 0) << text;
}

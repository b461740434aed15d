// Round trip: for a table of classes, hand-written text put into every Keep section and method
// body survives model changes (members added, renamed and removed) and regeneration exactly.
#include "JavaTestSupport.h"

namespace {
// methods counts plain methods and fields counts data members. Interface cases get abstract
// methods and no constructor.
struct ClassCase {
  const char* name;
  const char* package;
  bool isInterface;
  int methods;
  int fields;
};

// Text that looks like markers and braces inside strings and comments.
std::string HandText(const std::string& tag) {
  // Puts markers and braces inside a string, a block comment, a char literal and a line comment.
  // The tag makes each copy unique, so every find below matches one place.
  return "  String s_" + tag +
         " = \"// -[Fields]- } {\";\r\n"
         "  /* // -[Methods]- { */ char c_" +
         tag +
         " = '}';\r\n"
         "  // -[KeepHeading]- } note " +
         tag + "\r\n";
}
}  // namespace

TEST_F(JavaWriterTest, HandWrittenTextSurvivesModelChanges) {
  const ClassCase cases[] = {
      {"Plain", "", false, 3, 2},
      {"Deep", "org.example.deep", false, 4, 3},
      {"Shape", "geo", true, 2, 1},
      {"Single", "", false, 1, 0},
  };
  for (const ClassCase& cc : cases) {
    // Failure messages are labelled with the class name.
    SCOPED_TRACE(cc.name);
    CClass* c = MakeClass(cc.name, cc.package);
    if (cc.isInterface) c->SetFlags(kClassFlagInterface);
    std::vector<Function*> methods;
    if (!cc.isInterface) methods.push_back(AddConstructor(c, "int seed"));
    for (int i = 0; i < cc.methods; ++i) {
      std::string name = "m" + std::to_string(i);
      // Odd-numbered methods get generic parameters with a comma inside the brackets.
      std::string params = i % 2 ? "Map<String,Integer> m, int n" : "";
      methods.push_back(AddMethod(c, "void", name.c_str(), params.c_str(), cc.isInterface));
    }
    std::vector<Data*> fields;
    for (int i = 0; i < cc.fields; ++i) fields.push_back(AddData(c, "int", ("f" + std::to_string(i)).c_str()));
    ASSERT_EQ(Generate(c, true), 0);

    // Hand-written text everywhere the developer may write.
    std::string path = PathOf(c);
    std::string text = ReadBytes(path);
    std::vector<std::string> kept;
    for (const char* section : {"KeepHeading", "KeepBeforeClass", "KeepWithinClass"}) {
      // The hand text goes right after each Keep marker and its CRLF.
      std::string marker = std::string("// -[") + section + "]-\r\n";
      std::string hand = HandText(section);
      text = ReplaceOnce(text, marker, marker + hand);
      kept.push_back(marker + hand);
    }
    std::map<Function*, std::string> bodies;
    for (Function* f : methods) {
      // Abstract methods have no body in the file.
      if (f->IsAbstract()) continue;
      std::string prototype = MethodPE::GetInstance(f)->GetPrototypeText(false);
      std::string body = " {\r\n" + HandText(f->GetName()) + "}";
      // A generated body is " {\r\n}" after the prototype; it is swapped for hand text.
      text = ReplaceOnce(text, prototype + " {\r\n}", prototype + body);
      bodies[f] = body;
    }
    WriteBytes(path, text);

    // Change the model: fields added, renamed and removed; methods added, renamed and removed.
    AddData(c, "String", "added");
    if (!fields.empty()) fields[0]->SetName("renamedField");
    if (fields.size() > 1) {
      Data* gone = fields.back();
      // Detached before deletion so the class no longer refers to it.
      c->GetDataMembers()->Detach(gone);
      delete gone;
    }
    DataPE::GetInstance(fields.empty() ? nullptr : fields[0])->Modified();
    Function* added = AddMethod(c, "int", "addedMethod", "", cc.isInterface);
    MethodPE::GetInstance(added)->Added();
    Function* renamed = methods.back();
    // Taken before renaming so UpdateSignature can find the old prototype.
    MethodSignature old(*renamed);
    std::string oldPrototype = MethodPE::GetInstance(renamed)->GetPrototypeText(false);
    renamed->SetName("renamedMethod");
    // An empty parameter list is replaced as well, so the prototype changes in both name and
    // parameters.
    renamed->SetParameters(std::string(renamed->GetParameters()).empty() ? "long extra" : renamed->GetParameters());
    MethodPE::GetInstance(renamed)->UpdateSignature(old);
    if (methods.size() > 2) {
      Function* gone = methods[1];
      // Removed runs while the function still exists, since its signature is needed to find the
      // text. Its body is then dropped from the expected list.
      MethodPE::GetInstance(gone)->Removed();
      bodies.erase(gone);
      c->GetMethods()->Detach(gone);
      delete gone;
    }
    c->SetDescription("Changed description.");
    // Generating twice checks that a second pass keeps everything the first one kept.
    ASSERT_EQ(Generate(c, false), 0);
    ASSERT_EQ(Generate(c, false), 0);

    std::string now = ReadBytes(path);
    for (const std::string& k : kept) EXPECT_NE(now.find(k), std::string::npos) << k;
    for (auto& [f, body] : bodies) {
      std::string prototype = MethodPE::GetInstance(f)->GetPrototypeText(false);
      EXPECT_NE(now.find(prototype + body), std::string::npos) << prototype;
    }
    EXPECT_EQ(now.find(oldPrototype), std::string::npos);
    EXPECT_NE(now.find("addedMethod()"), std::string::npos);
    // Interface fields come out as "public static final" and class fields as "private".
    std::string access = cc.isInterface ? "public static final " : "private ";
    EXPECT_NE(now.find(access + "String added;"), std::string::npos);
    if (!fields.empty()) {
      EXPECT_NE(now.find(access + "int renamedField;"), std::string::npos);
    }
    if (fields.size() > 1) {
      // The last field was detached and deleted, so its declaration must be gone.
      EXPECT_EQ(now.find("int f" + std::to_string(fields.size() - 1) + ";"), std::string::npos);
    }
    EXPECT_NE(now.find(" * Changed description."), std::string::npos);
    EXPECT_EQ(boxes.Count(), 0u);
  }
}

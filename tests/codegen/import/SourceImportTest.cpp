// End-to-end tests of the source import: specification lines, classes, members, base classes,
// managed files, Keep sections and the log.
#include <gtest/gtest.h>

#include "ImportTestUtil.h"
#include "codegen/grammar/CompositeToken.h"
#include "codegen/grammar/GrammarIds.h"
#include "codegen/import/ImportState.h"
#include "codegen/import/JavaGrammarActions.h"
#include "codegen/import/SourceImport.h"
#include "codegen/java/ClassPE.h"
#include "codegen/java/JavaClassModelUi.h"
#include "codegen/java/MemberPE.h"
#include "model/classmodel/CClass.h"
#include "model/projectseams/ProjectState.h"

#include <unistd.h>
#include <filesystem>

namespace {

// Source text that exercises most of what the import reads: a package and imports, comments before
// the class, a qualified extends and an implements list, a two-name field declaration, a transient
// field, a static block, a throwing constructor, a synchronized method, an abstract method, an
// inner class and a second top-level class.
const char* const kShape =
    "package shapes;\n"
    "\n"
    "import java.io.*;\n"
    "\n"
    "// Kept before the class.\n"
    "\n"
    "/** A shape on the board. */\n"
    "public class Shape extends java.util.Vector implements Cloneable, Serializable {\n"
    "  /** The count. */\n"
    "  private static int count = 0;\n"
    "  int a = 1, b;\n"
    "  protected transient String name = f(x, y);\n"
    "  public static final long ID = 42L;\n"
    "\n"
    "  static {\n"
    "    count = 1;\n"
    "  }\n"
    "\n"
    "  /** Makes one. */\n"
    "  public Shape(int x, String s) throws java.io.IOException {\n"
    "    super();\n"
    "  }\n"
    "\n"
    "  // Area of it.\n"
    "  public synchronized double area(int[] scale) {\n"
    "    if (a > 0) { return a * 2.0; }\n"
    "    return 0;\n"
    "  }\n"
    "\n"
    "  protected abstract void draw();\n"
    "\n"
    "  private class Inner { int z; }\n"
    "}\n"
    "\n"
    "class Helper {\n"
    "  void help() {}\n"
    "}\n";

// One expected data member for ExpectData. Rows are compared in the order of the class's data
// array.
struct MemberRow {
  const char* type;
  const char* name;
  const char* value;  // initial value, or parameters
  int access;
  bool isStatic;
  bool flag;  // const for data, abstract for methods
  const char* description;
};

// Asserts that the count matches, then checks every field of each member against its row and
// persistent[i]. SCOPED_TRACE names the member in any failure.
void ExpectData(CClass* cls, const std::vector<MemberRow>& rows, const std::vector<bool>& persistent) {
  ASSERT_NE(cls, nullptr);
  DataArray* data = cls->GetDataMembers();
  ASSERT_EQ(data->size(), rows.size());
  for (std::size_t i = 0; i < rows.size(); ++i) {
    Data* d = (*data)[i];
    SCOPED_TRACE(rows[i].name);
    EXPECT_STREQ(d->GetType(), rows[i].type);
    EXPECT_STREQ(d->GetName(), rows[i].name);
    EXPECT_STREQ(d->GetInitialValue(), rows[i].value);
    EXPECT_EQ(d->GetAccess(), rows[i].access);
    EXPECT_EQ(d->IsStatic(), rows[i].isStatic);
    EXPECT_EQ(d->IsConst(), rows[i].flag);
    EXPECT_STREQ(d->GetDescription(), rows[i].description);
    EXPECT_EQ(d->GetPersistentFlag(), persistent[i]);
  }
}

// The managed file of the class in kShape, as the writer writes it (LF here, CR LF on disk).
const char* const kShapeManaged =
    "// -[KeepHeading]-\n\n\n"
    "// -[Copyright]-\n\n"
    "/**\n * \n * \n"
    " * Source file created and managed by Tessary (TM) Kavrel Software.\n"
    " * To maintain code and model synchronization you may directly edit code in method bodies\n"
    " * and any sections starting with the 'Keep_*' marker. Make all other changes via Tessary.\n"
    " * See https://tessary.example.org for more details.\n"
    " */\n"
    "package shapes;\n\n"
    "import java.lang.*;\n\n\n"
    "// -[KeepBeforeClass]-\n\n\n"
    "import java.io.*;\n"
    "import java.util.Vector;\n\n\n"
    "// -[Class]-\n\n"
    "/**\n"
    " * Class Name : Shape\n"
    " * Type       : abstract\n"
    " * \n"
    " * @author \n"
    " */\n"
    "// Kept before the class.\n\n"
    "/** A shape on the board. */\n"
    "public abstract \n"
    "class Shape extends Vector implements Cloneable, Serializable\n"
    "{\n"
    "// -[KeepWithinClass]-\n\n\n"
    "  private class Inner { int z; }\n\n\n"
    "// -[Fields]-\n\n\n\n"
    "/** The count. */\n"
    "private static int count = 0;\n\n\n\n"
    "/**\n * Describe here\n */\n"
    "int a = 1;\n\n\n\n"
    "/**\n * Describe here\n */\n"
    "int b;\n\n\n\n"
    "/**\n * Describe here\n */\n"
    "protected transient String name = f(x, y);\n\n\n\n"
    "/**\n * Describe here\n */\n"
    "public static final long ID = 42L;\n\n\n"
    "// -[Methods]-\n\n\n\n"
    "static \n"
    "{\n    count = 1;\n}\n\n\n\n"
    "/** Makes one. */\n"
    "public Shape(int x, String s)\n"
    "  throws java.io.IOException\n"
    "{\n    super();\n}\n\n\n\n"
    "// Area of it.\n"
    "public synchronized double area(int[] scale)\n"
    "{\n    if (a > 0) { return a * 2.0; }\n    return 0;\n}\n\n\n\n"
    "/**\n * Describe here\n */\n"
    "protected abstract void draw();\n\n"
    "}\n\n"
    "class Helper {\n"
    "  void help() {}\n"
    "}\n\n\n\n";

// Puts a CR before every LF, so "a\nb" becomes "a\r\nb". Text that already contains "\r\n" would
// get a second CR.
std::string Crlf(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

}  // namespace

TEST_F(ImportTest, ImportsAClassWithMembersBasesAndKeepSections) {
  WriteFile("src/Shape.java", kShape);
  boxes_->Script(MbAnswer::Yes);  // create the destination directory
  // The spec line names the class, the source directory and the destination directory under the
  // current one, followed by the import's option letters. The destination shows up as
  // shapes/Shape.java below.
  RunSpec("Shape src shapes UPA\n");

  CClass* shape = FindClass("Shape");
  ASSERT_NE(shape, nullptr);
  EXPECT_FALSE(shape->IsLibraryClass());
  EXPECT_TRUE(shape->IsPersistent());
  // The class is read as abstract because draw is abstract, even though the source says only
  // "public class". The managed file then writes "public abstract".
  EXPECT_EQ(shape->GetModifierKind(), kModifierAbstract);
  EXPECT_EQ(shape->GetPackage(), "shapes");
  EXPECT_EQ(shape->GetFileName(), "Shape");
  // The comments before the class are kept as they were written.
  EXPECT_EQ(shape->GetDescription(), "// Kept before the class.\n\n/** A shape on the board. */");
  // "int a = 1, b;" becomes two members. A member without a comment gets "Describe here". Only the
  // transient name is not persistent. ID is both static and const.
  ExpectData(shape,
             {{"int", "count", "0", kAccessPrivate, true, false, "/** The count. */"},
              {"int", "a", "1", kAccessPackage, false, false, "Describe here"},
              {"int", "b", "", kAccessPackage, false, false, "Describe here"},
              {"String", "name", "f(x, y)", kAccessProtected, false, false, "Describe here"},
              {"long", "ID", "42L", kAccessPublic, true, true, "Describe here"}},
             {true, true, true, false, true});

  // The four methods are the static block, the constructor, area and draw. The inner class is not
  // a member and is kept as text in KeepWithinClass.
  FunctionArray* methods = shape->GetMethods();
  ASSERT_EQ(methods->size(), 4u);
  Function* init = (*methods)[0];
  EXPECT_TRUE(init->IsStatic());
  EXPECT_STREQ(init->GetName(), "static init");
  Function* ctor = (*methods)[1];
  EXPECT_EQ(ctor->GetKind(), kKindConstructor);
  EXPECT_STREQ(ctor->GetParameters(), "int x, String s");
  // The constructor's throws clause is held in its text, apart from its parameters.
  EXPECT_STREQ(ctor->GetText(), "java.io.IOException");
  EXPECT_STREQ(ctor->GetDescription(), "/** Makes one. */");
  Function* area = (*methods)[2];
  EXPECT_STREQ(area->GetType(), "double");
  EXPECT_STREQ(area->GetName(), "area");
  EXPECT_STREQ(area->GetParameters(), "int[] scale");
  EXPECT_EQ(area->GetJavaModifiers(), 1);
  EXPECT_EQ(area->GetAccess(), kAccessPublic);
  Function* draw = (*methods)[3];
  EXPECT_TRUE(draw->IsAbstract());
  EXPECT_EQ(draw->GetAccess(), kAccessProtected);
  // Bodies go into the managed file, not into the model.
  for (Function* f : *methods) EXPECT_EQ(f->GetBodyText(), nullptr) << "bodies are not kept in the model";

  // Bases: a library class for the extends clause, library interfaces for implements.
  CClass* vector = FindClass("Vector");
  ASSERT_NE(vector, nullptr);
  EXPECT_TRUE(vector->IsLibraryClass());
  EXPECT_FALSE(vector->IsInterface());
  // extends java.util.Vector yields a library class named Vector. The managed file then imports
  // java.util.Vector and extends the short name.
  EXPECT_EQ(vector->GetFileName(), "tmpbase");
  for (const char* name : {"Cloneable", "Serializable"}) {
    CClass* i = FindClass(name);
    ASSERT_NE(i, nullptr) << name;
    EXPECT_TRUE(i->IsInterface()) << name;
    EXPECT_TRUE(i->IsLibraryClass()) << name;
  }
  std::vector<CClass*> bases = shape->GetBaseClasses();
  // The three bases are the extends class followed by the two interfaces. Only the first is
  // checked by identity.
  ASSERT_EQ(bases.size(), 3u);
  EXPECT_EQ(bases[0], vector);
  // Every link the slate made was passed back through AddIcon to be shown.
  EXPECT_EQ(slate_.shown.size(), 3u);

  // The second top-level class is a library class, and the log says so; its text is kept whole
  // after the class in the managed file (see kShapeManaged).
  CClass* helper = FindClass("Helper");
  ASSERT_NE(helper, nullptr);
  EXPECT_TRUE(helper->IsLibraryClass());
  ASSERT_EQ(helper->GetMethods()->size(), 1u);
  // The second top-level class triggers a log note, and one Warning box points the user to the
  // log.
  EXPECT_EQ(ReadFile("import.log"),
            "Importing: Shape in src\n"
            "Class \"Helper\" in file \"Shape\" was made a library class. To avoid this ensure there is only one "
            "class per java file.\n");
  EXPECT_EQ(Warnings(), std::vector<std::string>{"Read warnings/errors in import.log"});

  // The managed file on disk uses CR LF line ends, and Crlf turns the LF literal into that form.
  EXPECT_EQ(ReadFile("shapes/Shape.java"), Crlf(kShapeManaged));
  // Nothing but the managed file is left: no temporary copy or capture files, and no backup of
  // a file that was not there before the import.
  EXPECT_EQ(ListFiles(),
            (std::vector<std::string>{"import.log", "import.spec", "shapes/Shape.java", "src/Shape.java"}));
  // The main window is disabled for the import and enabled again afterwards.
  EXPECT_EQ(progress_.enables, (std::vector<bool>{false, true}));
  // kShape has 37 lines, so a last reported line above 30 means progress passed the draw
  // declaration and reached Helper.
  EXPECT_GT(progress_.lastLine, 30);
  EXPECT_FALSE(IsImportWindowOpen());
}

// Importing the managed file as a source must give the same model and the same bytes back.
TEST_F(ImportTest, ReimportingAManagedFileGivesTheSameModelAndFile) {
  WriteFile("src/Shape.java", kShape);
  boxes_->Script(MbAnswer::Yes);
  RunSpec("Shape src shapes UPA\n");
  std::string managed = ReadFile("shapes/Shape.java");
  CClass* first = FindClass("Shape");
  ASSERT_NE(first, nullptr);
  std::ostringstream firstModel;
  // Flattens everything the round trip compares into one string: the class, each data member, each
  // method and the names of the bases.
  auto describe = [](CClass* c, std::ostream& out) {
    out << c->GetNameText() << '|' << c->GetDescription() << '|' << c->GetModifierKind() << '|' << c->IsPersistent();
    for (Data* d : *c->GetDataMembers())
      out << "\nD " << d->GetType() << '|' << d->GetName() << '|' << d->GetInitialValue() << '|' << d->GetAccess()
          << d->IsStatic() << d->IsConst() << d->GetPersistentFlag() << '|' << d->GetDescription();
    for (Function* f : *c->GetMethods())
      out << "\nF " << f->GetKind() << '|' << f->GetType() << '|' << f->GetName() << '|' << f->GetParameters() << '|'
          << f->GetText() << '|' << f->GetAccess() << f->IsStatic() << f->IsAbstract() << f->IsOverridable()
          << f->GetJavaModifiers() << '|' << f->GetDescription();
    for (CClass* b : c->GetBaseClasses()) out << "\nB " << b->GetNameText() << b->IsInterface();
  };
  describe(first, firstModel);

  // A second project: the managed file is the source, imported into a new diagram.
  WriteFile("again/src/Shape.java", managed);
  // The second import runs from the "again" directory, so its log and the shapes directory are
  // created there and not over the first project's.
  ASSERT_EQ(chdir((dir_ + "/again").c_str()), 0);
  // The first diagram's links are detached before a second diagram is made current, so the slate
  // never holds links into two diagrams at once.
  slate_.Clear();
  auto second = std::make_unique<ClassDiagram>();
  SetCurrentClassDiagram(second.get());
  boxes_->Script(MbAnswer::Yes);
  RunSpec("Shape src shapes UPA\n");
  CClass* again = nullptr;
  for (Icon* icon : *second->GetIcons())
    if (auto* c = dynamic_cast<CClass*>(icon); c && c->GetNameText() == "Shape") again = c;
  ASSERT_NE(again, nullptr);
  std::ostringstream secondModel;
  describe(again, secondModel);
  EXPECT_EQ(secondModel.str(), firstModel.str());
  EXPECT_EQ(ReadFile("again/shapes/Shape.java"), managed);
  // Links into the second diagram's classes are detached before that diagram is destroyed at scope
  // end. The fixture diagram is made current again for TearDown.
  slate_.Clear();
  SetCurrentClassDiagram(diagram_.get());
}

TEST_F(ImportTest, AnnotationsStayInTheWrittenJavaButOutOfTheModelsTypes) {
  WriteFile("src/Noise.java",
            "package n;\n"
            "public class Noise {\n"
            "  @Deprecated @SuppressWarnings(\"unused\")\n"
            "  protected static int level = 1;\n"
            "\n"
            "  @Override\n"
            "  public String toString() {\n"
            "    return \"sound\";\n"
            "  }\n"
            "\n"
            "  @SuppressWarnings({\"a\", \"b\"}) /* why */ @Deprecated\n"
            "  java.util.List<String> names() {\n"
            "    return null;\n"
            "  }\n"
            "\n"
            "  @Deprecated\n"
            "  Noise() {\n"
            "  }\n"
            "}\n");
  boxes_->Script(MbAnswer::Yes);
  RunSpec("Noise src n UPN\n");
  CClass* noise = FindClass("Noise");
  ASSERT_NE(noise, nullptr);
  ASSERT_EQ(noise->GetDataMembers()->size(), 1u);
  Data* level = (*noise->GetDataMembers())[0];
  EXPECT_STREQ(level->GetType(), "int");
  // Annotations are kept apart from the type, with the newline and indentation that followed them
  // in the source.
  EXPECT_EQ(level->GetAnnotations(), "@Deprecated @SuppressWarnings(\"unused\")\n  ");
  struct Row {
    const char* name;
    const char* type;
    const char* annotations;
    const char* signature;  // what the documentation and the query service's "dec" show
  };
  // The constructor's model name is "Constructor" and its type is empty. Its annotation has no
  // trailing blank, so it is written on the same line as the declaration.
  const Row rows[] = {
      {"toString", "String", "@Override\n  ", "public String toString()"},
      {"names", "java.util.List<String>", "@SuppressWarnings({\"a\", \"b\"}) /* why */ @Deprecated\n  ",
       "java.util.List<String> names()"},
      {"Constructor", "", "@Deprecated", "Noise()"},
  };
  ASSERT_EQ(noise->GetMethods()->size(), std::size(rows));
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Function* f = nullptr;
    for (Function* m : *noise->GetMethods())
      if (std::string(m->GetName()) == row.name) f = m;
    ASSERT_NE(f, nullptr);
    EXPECT_STREQ(f->GetType(), row.type);
    EXPECT_EQ(f->GetAnnotations(), row.annotations);
    // Both signature views leave the annotations out.
    EXPECT_EQ(MethodPE::GetInstance(f)->GetPrototypeText(false), row.signature);
    EXPECT_EQ(JavaClassModelUi().GetSignatureText(*f), row.signature);
    // Field text 0 must not carry an annotation either.
    EXPECT_EQ(f->GetFieldText(0).find('@'), std::string::npos) << f->GetFieldText(0);
  }
  // The class icon's lines: name and type.
  Function* toString = nullptr;
  for (Function* m : *noise->GetMethods())
    if (std::string(m->GetName()) == "toString") toString = m;
  ASSERT_NE(toString, nullptr);
  EXPECT_EQ(std::string(toString->GetName()) + ": " + toString->GetType(), "toString: String");
  // Field text 5 is the bare type, without annotations.
  EXPECT_EQ(toString->GetFieldText(5), "String");

  // The written Java keeps each annotation before its member.
  std::string written = ReadFile("n/Noise.java");
  // CRs are removed so the searches below can use LF literals.
  std::erase(written, '\r');
  EXPECT_NE(written.find("@Deprecated @SuppressWarnings(\"unused\")\n  protected static int level = 1;"),
            std::string::npos)
      << written;
  EXPECT_NE(written.find("@Override\n  public String toString()"), std::string::npos) << written;
  EXPECT_NE(written.find("@SuppressWarnings({\"a\", \"b\"}) /* why */ @Deprecated\n  java.util.List<String> names()"),
            std::string::npos)
      << written;
  EXPECT_NE(written.find("@Deprecated Noise()"), std::string::npos) << written;
}

namespace {
// A drawing surface that makes no links (as the program's until links exist).
class NoLinkSlate : public FakeImportSlate {
public:
  // Always returns null, so no class gets base links and the bases stay only in the declaration
  // text.
  std::unique_ptr<Icon> AddBaseClass(CClass&, CClass&, int, bool) override { return nullptr; }
};
}  // namespace

TEST_F(ImportTest, BasesWithoutLinksAndOtherDeclarationTextStayInTheWrittenClass) {
  NoLinkSlate noLinks;
  // Swapped for this test only and restored at the end of it.
  modelSeams_->slate = &noLinks;
  WriteFile("src/P.java",
            "package p;\n"
            "public strictfp class P<T extends Comparable<? super T>> extends java.util.ArrayList<T>\n"
            "    implements Cloneable, java.io.Serializable {\n"
            "  int f() { return 1; }\n"
            "}\n");
  boxes_->Script(MbAnswer::Yes);
  RunSpec("P src p UTO\n");
  CClass* p = FindClass("P");
  ASSERT_NE(p, nullptr);
  EXPECT_TRUE(p->GetBaseClasses().empty());
  // The template parameters are held without the outer angle brackets.
  EXPECT_EQ(p->GetTemplateParameters(), "T extends Comparable<? super T>");
  // The declaration is written back as read, with the qualified base, the generic arguments and
  // the implements list, split over CR LF lines.
  const std::string declaration =
      "public strictfp \r\nclass P<T extends Comparable<? super T>>\r\n extends "
      "java.util.ArrayList<T> implements Cloneable, java.io.Serializable\r\n{";
  std::string written = ReadFile("p/P.java");
  EXPECT_NE(written.find(declaration), std::string::npos) << written;

  // A class read back from the project file holds none of that text: the file it wrote has it.
  p->SetSourceDeclaration({});
  std::unique_ptr<ClassPE> writer(ClassPE::Create(p));
  writer->RegenerateFile();
  EXPECT_EQ(ReadFile("p/P.java"), written);
  EXPECT_FALSE(p->GetSourceDeclaration().IsEmpty());
  modelSeams_->slate = &slate_;
}

// INDEX and index, and size and SIZE, differ only in case. The three static blocks have no names
// at all. Each one must stay a member of its own.
TEST_F(ImportTest, NamesDifferingInCaseAndSeveralInitialisersAreSeparateMembers) {
  WriteFile("src/Cases.java",
            "class Cases {\n"
            "  static final int INDEX = 1;\n"
            "  Object index = new Object();\n"
            "  static { a(); }\n"
            "  int size() { return 1; }\n"
            "  int SIZE() { return 2; }\n"
            "  static { b(); }\n"
            "  static { c(); }\n"
            "}\n");
  boxes_->Script(MbAnswer::Yes);
  RunSpec("Cases src out UTO\n");
  CClass* cases = FindClass("Cases");
  ASSERT_NE(cases, nullptr);
  ASSERT_EQ(cases->GetDataMembers()->size(), 2u);
  EXPECT_STREQ((*cases->GetDataMembers())[1]->GetInitialValue(), "new Object()");
  // The five methods are the three initializers, size and SIZE.
  ASSERT_EQ(cases->GetMethods()->size(), 5u);
  std::string written = ReadFile("out/Cases.java");
  // (The blanks before a body's last brace are trimmed.)
  for (const char* text : {"{ a();}", "{ b();}", "{ c();}", "int size()", "int SIZE()"})
    EXPECT_NE(written.find(text), std::string::npos) << text;
  // The initializers are written in source order.
  EXPECT_LT(written.find("{ a();}"), written.find("{ b();}"));
  EXPECT_LT(written.find("{ b();}"), written.find("{ c();}"));
}

// A method of a class that counts how often the import asks whether a method read repeats it.
class CountedMethod : public Function {
public:
  // Declares an int method with parameters "int x", so a source method "int m0(int x)" repeats the
  // one named m0.
  CountedMethod(CClass* owner, const char* name)
      : Function(owner, "int", name, "int x", "Describe here", kKindMethod, false, false, false, true, true, false, 1,
                 "") {}
  // Counts every duplicate question asked of this method, then answers as Function would.
  bool IsDuplicateOf(Feature* other) override {
    ++asked;
    return Function::IsDuplicateOf(other);
  }
  int asked = 0;
};

// A method read is compared only with the class's methods of its name, however many others the
// class has: reading a class's methods takes time in proportion to them, not to their square.
// Counted on two methods the class held before: one that a method read repeats (it is updated)
// and one of another name.
TEST_F(ImportTest, AMethodReadIsComparedOnlyWithTheMethodsOfItsName) {
  // Run at two class sizes. The counts expected are the same for both, so comparisons do not grow
  // with the number of methods.
  for (int methods : {50, 100}) {
    SCOPED_TRACE(methods);
    const std::string name = "Grow" + std::to_string(methods);
    std::string text = "public class " + name + " {\n";
    for (int i = 0; i < methods; ++i)
      text += "  public int m" + std::to_string(i) + "(int x) {\n    return x + " + std::to_string(i) + ";\n  }\n";
    WriteFile("src/" + name + ".java", text + "}\n");
    // Made and added to the diagram before the import, so the import updates this class rather
    // than making another.
    auto* cls = new CClass(nullptr, name.c_str(), "tmpbase", "", "Describe here", false, false, true, "h", "cpp",
                           false, "");
    diagram_->AddIcon(cls);
    auto* repeated = new CountedMethod(cls, "m0");
    auto* other = new CountedMethod(cls, "other");
    cls->AddMethod(repeated);
    cls->AddMethod(other);
    boxes_->Script(MbAnswer::Yes);
    RunSpec(name + " src out UTO\n");
    ASSERT_EQ(FindClass(name), cls);
    // For 50 methods: m0 through m49 are read, m0 merges into the method already held, and "other"
    // stays, giving 51.
    EXPECT_EQ(cls->GetMethods()->size(), static_cast<std::size_t>(methods + 1));
    // Only the method with the read method's name is asked, and only once. The one named "other"
    // is never asked.
    EXPECT_EQ(repeated->asked, 1);
    EXPECT_EQ(other->asked, 0);
    // The repeated method was written once, with the body read.
    const std::string written = ReadFile("out/" + name + ".java");
    const std::size_t m0 = written.find("int m0(int x)");
    ASSERT_NE(m0, std::string::npos) << written;
    // A second search that starts past the first hit finds nothing, so m0 was written once.
    EXPECT_EQ(written.find("int m0(int x)", m0 + 1), std::string::npos) << written;
    EXPECT_NE(written.find("return x + 0;"), std::string::npos) << written;
  }
}

// A record cannot be held in the model, so its file is copied unchanged. Copying over a different
// existing file needs a Yes in the "Import" box.
TEST_F(ImportTest, AFileTheModelCannotHoldIsCopiedAndAnExistingDifferentFileIsAskedFor) {
  const std::string record = "package q;\n\npublic record R(int x) {\n}\n";
  WriteFile("src/R.java", record);
  WriteFile("out/R.java", "old text\n");
  boxes_->Script(MbAnswer::No);
  RunSpec("R src out UTO\n");
  // No leaves the existing file untouched, and the log says it was not copied.
  EXPECT_EQ(ReadFile("out/R.java"), "old text\n");
  ASSERT_FALSE(boxes_->Boxes().empty());
  EXPECT_EQ(boxes_->Boxes()[0].caption, "Import");
  EXPECT_NE(ReadFile("import.log").find("was not copied"), std::string::npos);

  boxes_->Clear();
  boxes_->Script(MbAnswer::Yes);
  RunSpec("R src out UTO\n");
  EXPECT_EQ(ReadFile("out/R.java"), record);
  // Yes overwrites and keeps the old text in a .bak file beside the new one.
  EXPECT_EQ(ReadFile("out/R.java.bak"), "old text\n");
  EXPECT_NE(ReadFile("import.log").find("copied unchanged"), std::string::npos);
  // No class is made for the record.
  EXPECT_EQ(FindClass("R"), nullptr);
}

namespace {

// The import wants the actions only: its table frees each declaration's subtree after them.
TEST(JavaImportGrammar, TheImportKeepsNoTree) {
  // The import table drops a method declaration's child tokens after its action, but keeps a
  // block's. The general Java table drops neither.
  JavaImportGrammarTable table;
  TokenSequence method(grammar_ids::kMethod, std::vector<Token*>{});
  TokenSequence block(grammar_ids::kBlock, std::vector<Token*>{});
  EXPECT_TRUE(table.DropsChildrenAfterAction(&method));
  EXPECT_FALSE(table.DropsChildrenAfterAction(&block));
  EXPECT_FALSE(JavaGrammarTable().DropsChildrenAfterAction(&method));
}

}  // namespace

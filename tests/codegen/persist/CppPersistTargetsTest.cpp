// The C++ persistence targets: the object-stream library's code per section and container
// library, per-member streaming, the other targets' answers, the manifest files, and a diagram
// holding any persistence generator saved and read back byte for byte.
#include <functional>

#include "codegen/persist/CppPersistTargets.h"
#include "codegen/persist/JdoGenerators.h"
#include "codegen/persist/PersistTestSupport.h"
#include "model/util/Environment.h"
#include "model/util/System.h"
#include "platform/Profile.h"

using namespace persist_test;

namespace {

// Each test gets a diagram holding one generator, and two classes, Order and LineItem, in package
// shop, linked by one association. The end returned by End() is the one the tests read and change:
// they set its cardinality, navigability and reference option, then ask a generator for code.
class CppTargetsTest : public PersistDiagramTest {
protected:
  void SetUp() override {
    PersistDiagramTest::SetUp();
    // zeps keeps a plain pointer for the tests while the unique_ptr on the next line passes
    // ownership to the diagram, so the fixture itself never deletes it.
    zeps = new OODBGen_Zeps();
    diagram.SetGenerator(std::unique_ptr<OODBGenerator>(zeps));
    order = Add("Order", "shop", {0, 0, 300, 100});
    item = Add("LineItem", "shop", {800, 0, 1100, 100});
    // The association starts as zero-to-many with role name lineItems and option 0x80, the same
    // value GetDefaultReferenceOption(1) is later expected to return for this generator.
    assoc = Associate(order, item, kCard0ToMany, "lineItems", 0x80);
  }
  // Returns anchor 1 of the association by reference and dereferences it without a check, so the
  // association must have that anchor. Changes made through it persist for the rest of the test.
  CardinalityAnchor& End() { return *assoc->GetAnchor(1); }

  OODBGen_Zeps* zeps = nullptr;  // owned by the diagram
  CClass* order = nullptr;
  CClass* item = nullptr;
  AssociationChain* assoc = nullptr;
};

// One row of expected answers: the arguments passed to GetReferenceCode, the container library set
// on the diagram first, and the template text with placeholders such as %r and %c left unexpanded.
struct CodeCase {
  int section;
  int cardinality;
  uint16_t option;
  int navigability;
  uint16_t library;
  // Null and "" are different answers: null means GetReferenceCode returned no value, while ""
  // means it returned a value that is empty. The tables use both.
  const char* expected;  // null: no code
};

// The library is set on the diagram before each lookup because the answer depends on it. Section
// 34, cardinality 1 gives readContainer under library 0, while cardinality 3 under library 1 gives
// readContainerBids, and library 7 gives "".
void CheckCases(OODBGenerator& generator, ClassDiagram& diagram, CardinalityAnchor& end,
                std::initializer_list<CodeCase> cases) {
  for (const CodeCase& c : cases) {
    diagram.SetContainerLibrary(c.library);
    SCOPED_TRACE(testing::Message() << "section " << c.section << " cardinality " << c.cardinality << " option "
                                    << c.option << " navigability " << c.navigability << " library " << c.library);
    std::optional<std::string> code =
        generator.GetReferenceCode(c.section, end, c.cardinality, c.option, c.navigability);
    // Whether a value was returned is asserted before its text, so a row that wrongly returns
    // nothing stops the loop. The message prints the code actually returned, or "(none)".
    ASSERT_EQ(code.has_value(), c.expected != nullptr) << (code ? *code : std::string("(none)"));
    if (code) {
      EXPECT_EQ(*code, c.expected);
    }
  }
  // Resets the library to 0 so later steps of the test start from it. A failed ASSERT above
  // returns early and skips this reset.
  diagram.SetContainerLibrary(0);
}

}  // namespace

TEST_F(CppTargetsTest, ZepsCodePerSectionAndContainerLibrary) {
  // The rows with option 0x01 expect text from the custom templates, such as "%c %r%s", so the
  // custom references are made sure to exist before any lookup.
  Environment().EnsureCustomCodeGenRefs();
  CheckCases(*zeps, diagram, End(),
             {
                 {34, 2, 0x80, 1, 0, "  in >> %r;"},
                 {34, 1, 0x80, 1, 0, "\n  Vq::readContainer(in, %r, (%c*)NULL);\n"},
                 {34, 3, 0x80, 1, 1, "\n  Vq::readContainerBids(in, %r, (%c*)NULL);\n"},
                 {35, 1, 0x80, 1, 0, "\n  Vq::writeContainer(out, %r, (%c*)NULL);\n"},
                 {34, 5, 0x80, 1, 0, "??"},
                 {34, 1, 0x80, 1, 7, ""},
                 {37, 1, 0x81, 1, 0, "\n  %r = new VqSortedVector<%c*>;\n\n  %r->setOwnership(false);\n"},
                 {37, 1, 0x80, 2, 0, "\n  %r = new VqVector<%c*>;\n"},
                 {38, 1, 0x80, 1, 1, "\n  %r = new TIArrayAsVector<%c>(10, 0, 3);\n\n  %r->OwnsElements(0);\n"},
                 {37, 3, 0x82, 2, 1, "\n  %r = new TISArrayAsVector<%c>(10, 0, 3);\n"},
                 {37, 0, 0x80, 1, 0, "\n  %r = 0;"},
                 {37, 1, 0x80, 1, 7, ""},
                 {37, 4, 0x80, 1, 0, nullptr},
                 {39, 2, 0x80, 2, 0, "\n  %d\n"},
                 {39, 2, 0x80, 1, 0, ""},
                 {39, 1, 0x80, 1, 1, "\n\tdelete %r;\n"},
                 {40, 1, 0x81, 1, 0, "VqSortedVector<%c*> *%r;"},
                 {40, 1, 0x80, 1, 0, "VqVector<%c*> *%r;"},
                 {40, 3, 0x80, 1, 1, "TIArrayAsVector<%c> *%r;"},
                 {40, 2, 0x80, 1, 0, "%c*  %r;"},
                 {40, 6, 0x80, 1, 0, nullptr},
                 {41, 2, 0x80, 1, 0, "\nclass %c;"},
                 {41, 2, 0x80, 0, 0, nullptr},
                 {41, 1, 0x80, 1, 1, "%i"},
                 {42, 0, 0x80, 1, 0, "%i"},
                 {42, 1, 0x80, 1, 0, nullptr},
                 {36, 2, 0x80, 1, 0, nullptr},
                 // Bit 7 clear: the custom templates of the settings file.
                 {40, 0, 0x01, 1, 0, "%c %r%s"},
                 {34, 0, 0x01, 1, 0, ""},
             });
  // Through the end: the template expanded with the classes of the association.
  EXPECT_EQ(Code(assoc, order, 34), "\n    \n  Vq::readContainer(in, lineItems, (LineItem*)NULL);\n");
  // Code goes through the real end of the association, so %r becomes lineItems and %c becomes
  // LineItem. For example, "%r = new VqVector<%c*>;" comes back as "lineItems = new
  // VqVector<LineItem*>;" after a leading "\n    ".
  EXPECT_EQ(Code(assoc, order, 37),
            "\n    \n  lineItems = new VqVector<LineItem*>;\n\n  lineItems->setOwnership(false);\n");
  // The default for argument 1 matches the option the fixture gave the association.
  EXPECT_EQ(zeps->GetDefaultReferenceOption(1), 0x80);
  EXPECT_TRUE(zeps->IsMemberOrderSignificant());
}

TEST_F(CppTargetsTest, OtherTargetsAnswers) {
  Environment().EnsureCustomCodeGenRefs();
  // This generator lives on the stack and is never installed in the diagram. CheckCases uses the
  // diagram only to set the container library.
  OODBGen_OWL2 owl2;
  CheckCases(owl2, diagram, End(),
             {
                 {34, 2, 0x80, 1, 0, "  in >> GetObject()->%r;"},
                 {35, 1, 0x81, 1, 0,
                  "\n  WORD %rCount = GetObject()->%r->GetItemsInContainer();\n  out << %rCount;\n"
                  "  if ( %rCount != 0 )\n  {\n    TISArrayAsVector<%c> *pArrOf%c = GetObject()->%r;\n"
                  "    TISArrayAsVectorIterator<%c> j(*pArrOf%c);\n    while (j)\n    { %c *elem = j++; \tout << "
                  "elem;}\n  }\n"},
                 {37, 2, 0x80, 1, 0, nullptr},
                 {37, 1, 0x80, 1, 0, "\n  %r = new TIArrayAsVector<%c>(10, 0, 3);\n\n  %r->OwnsElements(0);\n"},
                 {38, 1, 0x80, 1, 0, ""},
                 {39, 1, 0x80, 1, 0, "\n  delete %r;\n"},
                 {40, 3, 0x80, 1, 0, "TIArrayAsVector<%c> *%r;"},
                 {41, 5, 0x80, 1, 0, nullptr},
                 {34, 5, 0x80, 1, 0, "??"},
             });
  OODBGen_OWL1_0 owl1;
  CheckCases(owl1, diagram, End(),
             {
                 {40, 2, 0x80, 1, 0, "  P%c  %r;"},
                 {40, 1, 0x81, 1, 0, "  PSortedArray %r;"},
                 {40, 1, 0x80, 1, 0, "  PArray %r;"},
                 {40, 7, 0x80, 1, 0, "??"},
                 {34, 2, 0x80, 1, 0, nullptr},
                 {40, 0, 0x01, 1, 0, "%c %r%s"},
                 {41, 0, 0x01, 1, 0, nullptr},  // only the declaration, even from a template
             });
  // Here the option bits choose the declaration for a given cardinality. With cardinality 2, 0x80
  // gives Link, 0x82 gives BiLink and 0x81 with cardinality 0 gives LinkAny. Option 0x83 yields
  // "".
  OODBGen_Versant versant;
  CheckCases(versant, diagram, End(),
             {
                 {40, 2, 0x80, 1, 0, "Link<%c>  %r;"},
                 {40, 0, 0x81, 1, 0, "LinkAny  %r;"},
                 {40, 2, 0x82, 1, 0, "BiLink<%c>  %r;"},
                 {40, 1, 0x80, 1, 0, "LinkVstr<%c>  %r;"},
                 {40, 3, 0x82, 1, 0, "BiLinkVstr<%c>  %r;"},
                 {40, 1, 0x83, 1, 0, ""},
                 {41, 1, 0x80, 1, 0, nullptr},  // a link needs no import line
             });
  // Built with nullptr and never installed. Its default option for argument 0 is 1, while owl1
  // answers 0x80 for the same argument, so defaults differ per generator.
  OODBGen_ODMG odmg(nullptr);
  CheckCases(odmg, diagram, End(), {{40, 0, 0x01, 1, 0, nullptr}, {41, 2, 0x80, 1, 0, nullptr}});
  EXPECT_EQ(odmg.GetDefaultReferenceOption(0), 1);
  EXPECT_EQ(owl1.GetDefaultReferenceOption(0), 0x80);
  EXPECT_EQ(versant.GetFileExtension(*order), "h");
}

// The Java file of a class under a C++ target declares an end as the plain generator would: an
// array of the class (or the class) for a built-in choice, the template's type for a custom one,
// with the import a java.util container of the program's own templates needs; the option word
// stays as chosen, and the generator still answers its C++ code for the C++ side.
TEST_F(CppTargetsTest, JavaFilesGetJavaDeclarationsWhateverTheTarget) {
  // Calling Javac with no files returns -1 when the compiler cannot be run, so the whole test is
  // skipped rather than failed.
  if (Javac({}, project.dir) == -1) GTEST_SKIP() << "javac not available";
  Environment().EnsureCustomCodeGenRefs();
  // Each row makes a fresh generator through make because the diagram takes ownership of it on
  // every iteration.
  struct Case {
    const char* name;
    std::function<std::unique_ptr<OODBGenerator>()> make;
    uint16_t library;
    uint16_t cardinality;
    uint16_t option;
    const char* declaration;  // in Order's file
    const char* import;       // a java.util import it needs, or null
  };
  auto zepsGen = [] { return std::make_unique<OODBGen_Zeps>(); };
  const Case cases[] = {
      {"Zeps sorted array", zepsGen, 0, kCard0ToMany, 0x81, "protected LineItem[] lineItems;", nullptr},
      {"Zeps array", zepsGen, 0, kCard1ToMany, 0x80, "protected LineItem[] lineItems;", nullptr},
      {"Zeps BIDS sorted", zepsGen, 1, kCard0ToMany, 0x81, "protected LineItem[] lineItems;", nullptr},
      {"Zeps pointer", zepsGen, 0, kCardOne, 0x80, "protected LineItem lineItems;", nullptr},
      {"Zeps Vector template", zepsGen, 0, kCard0ToMany, 0x02, "protected Vector lineItems;", "java.util.Vector"},
      {"OWL 2 sorted array", [] { return std::make_unique<OODBGen_OWL2>(); }, 0, kCard0ToMany, 0x81,
       "protected LineItem[] lineItems;", nullptr},
      {"OWL 2 pointer", [] { return std::make_unique<OODBGen_OWL2>(); }, 0, kCard0To1, 0x80,
       "protected LineItem lineItems;", nullptr},
      {"OWL 1.0 sorted array", [] { return std::make_unique<OODBGen_OWL1_0>(); }, 0, kCard0ToMany, 0x81,
       "protected LineItem[] lineItems;", nullptr},
      {"Versant BiLinkVstr", [] { return std::make_unique<OODBGen_Versant>(); }, 0, kCard1ToMany, 0x82,
       "protected LineItem[] lineItems;", nullptr},
      {"Versant Hashtable template", [] { return std::make_unique<OODBGen_Versant>(); }, 0, kCard0ToMany, 0x03,
       "protected Hashtable lineItems;", "java.util.Hashtable"},
      {"plain Vector", [] { return std::make_unique<OODBGenerator>(); }, 0, kCard0ToMany, 0x02,
       "protected Vector lineItems;", "java.util.Vector"},
      {"plain Hashtable", [] { return std::make_unique<OODBGenerator>(); }, 0, kCard1ToMany, 0x03,
       "protected Hashtable lineItems;", "java.util.Hashtable"},
      {"plain TreeSet", [] { return std::make_unique<OODBGenerator>(); }, 0, kCard0ToMany, 0x04,
       "protected TreeSet lineItems;", "java.util.TreeSet"},
      {"plain Array", [] { return std::make_unique<OODBGenerator>(); }, 0, kCard0ToMany, 0x01,
       "protected LineItem[] lineItems;", nullptr},
  };
  const std::string out = project.dir + "/classes";
  std::filesystem::create_directories(out);
  // The settings file is read before the loop and compared after it, so generating Java for any
  // row must leave it byte for byte unchanged.
  const std::string settings = ReadBytes(project.dir + "/config/" + kSettingsFile);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Released from the unique_ptr and wrapped again at once so the diagram becomes the only
    // owner. The raw pointer is not used afterwards.
    OODBGenerator* generator = c.make().release();
    diagram.SetGenerator(std::unique_ptr<OODBGenerator>(generator));
    diagram.SetContainerLibrary(c.library);
    End().SetCardinality(c.cardinality);
    *End().GetReferenceOption() = c.option;
    // The package directory is removed so each row's files are written anew by Generate with true,
    // not merged with the previous row's output.
    std::filesystem::remove_all(project.dir + "/shop");
    // Both classes are generated because Order's file declares a LineItem member and javac is
    // given both files.
    for (CClass* k : {order, item}) ASSERT_EQ(Generate(k, true), 0) << k->GetNameText();
    const std::string text = FileText(order);
    // The declaration must stand on its own CRLF line with four spaces of indent. For example,
    // 0x81 with zero-to-many expects "protected LineItem[] lineItems;".
    EXPECT_NE(text.find(std::string("\r\n    ") + c.declaration + "\r\n"), std::string::npos) << text;
    // None of the C++ forms may leak into the Java file. "LineItem*" and "class LineItem;" are
    // what the C++ side's templates would produce.
    for (const char* cpp : {"LineItem*", "Vq", "ArrayAsVector", "PArray", "PSortedArray", "Link", "class LineItem;"})
      EXPECT_EQ(text.find(cpp), std::string::npos) << cpp << " in\n" << text;
    if (c.import) {
      EXPECT_NE(text.find(std::string("\r\nimport ") + c.import + ";"), std::string::npos) << text;
    }
    // A java.util import appears exactly when the row names one. Rows with a built-in choice must
    // compile without any import.
    EXPECT_EQ(text.find("import java.util") == std::string::npos, c.import == nullptr) << text;
    EXPECT_EQ(Javac({PathOf(order), PathOf(item)}, out), 0) << text;
    EXPECT_EQ(*End().GetReferenceOption(), c.option);
  }
  diagram.SetContainerLibrary(0);
  EXPECT_EQ(ReadBytes(project.dir + "/config/" + kSettingsFile), settings);
  // The C++ side still reads the C++ declaration from the same choice.
  OODBGen_Zeps cpp;
  // With the library back to 0, the same zero-to-many end and option 0x81 still give the C++
  // sorted-vector declaration, matching the row in the section-40 table.
  EXPECT_EQ(cpp.GetReferenceCode(40, End(), kCard0ToMany, 0x81, 1), "VqSortedVector<%c*> *%r;");
}

// An end the other class does not navigate to has no role: it declares nothing in the Java file,
// whatever template a hand-made diagram gives it, and the file compiles.
TEST_F(CppTargetsTest, ANonNavigableEndDeclaresNothingWhateverItsTemplate) {
  if (Javac({}, project.dir) == -1) GTEST_SKIP() << "javac not available";
  Environment().EnsureCustomCodeGenRefs();
  diagram.SetGenerator(std::make_unique<OODBGenerator>());
  End().SetCardinality(kCard0ToMany);
  // Navigability 0 means the end has no role in Order. Even with option 0x02, the word Vector must
  // not appear anywhere in the file.
  End().SetNavigability(0);
  *End().GetReferenceOption() = 0x02;  // the Vector template
  std::filesystem::remove_all(project.dir + "/shop");
  for (CClass* k : {order, item}) ASSERT_EQ(Generate(k, true), 0) << k->GetNameText();
  const std::string text = FileText(order);
  EXPECT_EQ(text.find("Vector"), std::string::npos) << text;
  const std::string out = project.dir + "/classes";
  std::filesystem::create_directories(out);
  // javac must accept the file, which shows that dropping the end's declaration left nothing
  // dangling.
  EXPECT_EQ(Javac({PathOf(order), PathOf(item)}, out), 0) << text;
}

TEST_F(CppTargetsTest, MemberStreamingCode) {
  Data* buffer = AddData(order, "char", "buffer[20]");
  Data* name = AddData(order, "char*", "name");
  Data* count = AddData(order, "int", "count");
  Data* cache = AddData(order, "int", "cache");
  // Marked not persistent, so every section writes nothing for it, shown here for section 35.
  cache->SetPersistent(false);
  // Each call writes into a fresh stream and returns only that member's text for the given
  // section.
  auto code = [](OODBGenerator& g, Data* d, int section) {
    std::ostringstream out;
    g.WriteDataMemberCode(out, *d, section);
    return out.str();
  };
  // A char array cannot take the string directly: the text is read into a temporary, copied into
  // the array with strcpy, and then the temporary is freed.
  EXPECT_EQ(
      code(*zeps, buffer, 34),
      "  char *tmpbuffer = in.readString();\n  strcpy(buffer, tmpbuffer);\n  if ( tmpbuffer ) free(tmpbuffer);\n");
  EXPECT_EQ(code(*zeps, name, 34), "  name = in.readString();\n");
  EXPECT_EQ(code(*zeps, count, 34), "  in >> count;\n");
  EXPECT_EQ(code(*zeps, buffer, 35), "  out.writeString(buffer);\n");
  EXPECT_EQ(code(*zeps, count, 35), "  out << count;\n");
  // Section 39 frees the char pointer member. For an int, the same section writes nothing.
  EXPECT_EQ(code(*zeps, name, 39), "  free(name);\n");
  EXPECT_EQ(code(*zeps, count, 39), "");
  EXPECT_EQ(code(*zeps, cache, 35), "");
  OODBGen_OWL2 owl2;
  // This generator reaches members through GetObject() when streaming in and out, but its
  // section-39 line frees name without that prefix.
  EXPECT_EQ(code(owl2, buffer, 35), "  out.writeString(GetObject()->buffer);\n");
  EXPECT_EQ(code(owl2, buffer, 34),
            "  char *tmpbuffer = in.readString();\n  strcpy(GetObject()->buffer, tmpbuffer);\n"
            "  if ( tmpbuffer ) free(tmpbuffer);\n");
  EXPECT_EQ(code(owl2, name, 39), "  free(name);\n");
}

TEST_F(CppTargetsTest, ClassLevelCode) {
  // Runs any callable that writes to a stream and returns what it wrote, so each class-level
  // writer can be compared as a string.
  auto text = [](auto write) {
    std::ostringstream out;
    write(out);
    return out.str();
  };
  EXPECT_EQ(text([&](std::ostream& o) { zeps->WriteIncludes(o, *order); }),
            "\n\n#include \"container/VqVector.h\"\n\n#include \"container/NodeRef.h\""
            "\n// Contact Kavrel Software to obtain these files\nusing namespace std;\n"
            "\n#include \"zeps/Pobject.h\"\n#include \"zeps/objin.h\"\n#include \"zeps/objout.h\"");
  // Order is made abstract here, and it stays abstract for the later calls in this test that
  // expect the abstract form.
  order->SetModifierKind(kModifierAbstract);
  EXPECT_EQ(text([&](std::ostream& o) { zeps->WriteBaseClassClause(o, *order); }), " : public virtual Pobject");
  EXPECT_EQ(text([&](std::ostream& o) { zeps->WriteStreamOperators(o, *item); }),
            "\n\nDECLARE_ZEPS_OVERLOADS(LineItem)");
  EXPECT_EQ(text([&](std::ostream& o) { zeps->WriteLifecycleCode(o, *item, 0); }),
            "  initTransientData();\n  initPersistentData();\n");
  // A subclass takes the includes from its base's header.
  Inherit(item, order);
  // Once LineItem inherits from Order, its own include list is empty.
  EXPECT_EQ(text([&](std::ostream& o) { zeps->WriteIncludes(o, *item); }), "");

  // OWL 1.0: an abstract class gets only the storage name; the name comes from [StorageMap].
  OODBGen_OWL1_0 owl1;
  // The [StorageMap] entry maps LineItem to "Item". The registration uses "Item" as the storage
  // name, while build() and __DELTA keep the class name LineItem.
  WritePrivateProfileString("StorageMap", "LineItem", "Item", kSettingsFile);
  const std::string concrete = text([&](std::ostream& o) { owl1.WriteStreamableRegistration(o, *item); });
  EXPECT_NE(concrete.find("PTStreamable LineItem::build()\n{\n  return new LineItem(streamableInit);\n}\n\n"),
            std::string::npos);
  EXPECT_NE(concrete.find("TStreamableClass RegLineItem(\"Item\", LineItem::build,\n  __DELTA(LineItem));"),
            std::string::npos);
  // Order, abstract since the earlier call, gets only streamableName returning its own name, with
  // no build function or registration.
  const std::string abstract = text([&](std::ostream& o) { owl1.WriteStreamableRegistration(o, *order); });
  EXPECT_EQ(abstract,
            "\n// OWL 1.0 streamability\nconst Pchar Order::streamableName() const\n{\n  return \"Order\";\n}\n\n");

  // The streaming members come and go together.
  const std::size_t before = order->GetMethods()->size();
  // Turning the members on adds exactly three methods to Order, and turning them off removes the
  // same three, restoring the count.
  owl1.UpdateRequiredMembers(true, *order);
  EXPECT_EQ(order->GetMethods()->size(), before + 3);
  owl1.UpdateRequiredMembers(false, *order);
  EXPECT_EQ(order->GetMethods()->size(), before);
}

// LineItem becomes abstract, so it appears in the include file but has no factory case.
TEST_F(CppTargetsTest, ZepsManifestFiles) {
  item->SetModifierKind(kModifierAbstract);
  // Printer, added with the last argument false, is in the include file but not the factory file.
  // The library class Vector appears in neither file.
  Add("Printer", "", {0, 600, 300, 700}, false);
  CClass* library = Add("Vector", "", {800, 600, 1100, 700});
  library->SetLibraryClass(true);
  Add("Customer", "", {0, 900, 300, 1000});
  // The package is kept with backslashes, and the include line comes out as
  // "com/acme/shop/Invoice.h".
  Add("Invoice", "com\\acme\\shop", {800, 900, 1100, 1000});
  std::string message;
  // The files are written beside the given path with its base name, so shop.qdm yields shop.fac
  // and shop.inc in the project directory.
  ASSERT_TRUE(zeps->GenerateManifestFor(Icons(), project.dir + "/shop.qdm", message));
  EXPECT_EQ(message, "Manifest include (.inc) and factory file (.fac) have just been generated for this project.");
  // Only persistent concrete classes can be made from a stream.
  EXPECT_EQ(ReadBytes(project.dir + "/shop.fac"),
            "\tcase Order_CLASS_ID:\n\t  po = new Order(in);\n\t  break;\n"
            "\tcase Customer_CLASS_ID:\n\t  po = new Customer(in);\n\t  break;\n"
            "\tcase Invoice_CLASS_ID:\n\t  po = new Invoice(in);\n\t  break;\n");
  // Include lines name their directories with "/", however the package is kept.
  EXPECT_EQ(ReadBytes(project.dir + "/shop.inc"),
            "#include \"shop/Order.h\"\n#include \"shop/LineItem.h\"\n#include \"Printer.h\"\n"
            "#include \"Customer.h\"\n#include \"com/acme/shop/Invoice.h\"\n");
  // A path in a directory that does not exist makes the call return false, and the message then
  // lacks the success wording.
  EXPECT_FALSE(zeps->GenerateManifestFor(Icons(), project.dir + "/missing/shop.qdm", message));
  EXPECT_EQ(message.find("have just"), std::string::npos);
  OODBGen_OWL1_0 owl1;
  owl1.GenerateManifest(Icons(), message);
  EXPECT_EQ(message, "Obsolete - use Zeps");
}

// Every generator the diagram can hold: saved, read back, and saved again to the same bytes.
TEST_F(CppTargetsTest, DiagramWithEachGeneratorRoundTrips) {
  // classId is what the read-back generator must report, and vendor selects the expected vendor
  // index for the JDO rows.
  struct Kind {
    std::function<OODBGenerator*()> make;
    int16_t classId;
    int vendor;  // the JDO flavour, -1 none
  };
  std::vector<Kind> kinds = {
      {[] { return new OODBGen_Zeps(); }, OODBGen_Zeps::kClassId, -1},
      {[] { return new OODBGen_OWL2(); }, OODBGen_OWL2::kClassId, -1},
      {[] { return new OODBGen_OWL1_0(); }, OODBGen_OWL1_0::kClassId, -1},
      {[] { return new OODBGen_Versant(); }, OODBGen_Versant::kClassId, -1},
      {[] { return new OODBGen_ODMG(nullptr); }, OODBGen_ODMG::kClassId, -1},
  };
  // One JDO row is added per vendor index from 0 to kVendorCount minus 1. The lambda captures
  // vendor by value, so each row keeps its own index.
  for (int vendor = 0; vendor < JdoGen::kVendorCount; ++vendor)
    kinds.push_back({[vendor] {
                       auto* jdo = new OODBGen_Jdo();
                       jdo->SetJdoVendor(JdoGen::CreateVendor(vendor));
                       return jdo;
                     },
                     OODBGen_Jdo::kClassId, vendor});
  for (const Kind& kind : kinds) {
    OODBGenerator* generator = kind.make();
    // Non-default values, "STAMP" and 77, are set so that a save or read that dropped either field
    // would show up as a mismatch.
    generator->SetOptimisticLockColumn("STAMP");
    generator->SetFirstClassId(77);
    diagram.SetGenerator(std::unique_ptr<OODBGenerator>(generator));
    // Each generator is saved in both the binary and the text form of the diagram.
    for (bool text : {false, true}) {
      SCOPED_TRACE(testing::Message() << kind.classId << " vendor " << kind.vendor << " text " << text);
      const std::string bytes = BuildDiagramBytes(diagram, text);
      DiagramReadResult back = ReadDiagramBytes(bytes, text, "generators");
      ASSERT_EQ(back.status, DiagramReadStatus::Loaded) << back.why;
      OODBGenerator* read = back.diagram->GetGenerator();
      ASSERT_NE(read, nullptr);
      EXPECT_EQ(read->GetClassId(), kind.classId);
      EXPECT_EQ(read->GetOptimisticLockColumn(), "STAMP");
      EXPECT_EQ(read->GetFirstClassId(), 77);
      if (kind.vendor >= 0) {
        // The read generator must be the JDO class itself, carrying a vendor with the same index
        // that was saved.
        auto* jdo = dynamic_cast<OODBGen_Jdo*>(read);
        ASSERT_NE(jdo, nullptr);
        ASSERT_NE(jdo->GetJdoVendor(), nullptr);
        EXPECT_EQ(jdo->GetJdoVendor()->GetVendorIndex(), kind.vendor);
      }
      CurrentDiagramScope current(back.diagram.get());
      // Saving the read diagram again, with it made current through CurrentDiagramScope, must give
      // exactly the bytes of the first save.
      EXPECT_EQ(BuildDiagramBytes(*back.diagram, text), bytes);
    }
  }
}

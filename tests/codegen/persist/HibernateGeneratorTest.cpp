// The persistence generators: the template way of the plain generator and its option word, the
// Hibernate generator's Java members and mapping files (well-formed, written only when changed),
// the manifest, and a diagram holding a Hibernate generator saved and read back.
#include <libxml/parser.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "codegen/CodegenFactory.h"
#include "codegen/java/JavaTestSupport.h"
#include "codegen/java/ProjectJavaServices.h"
#include "codegen/persist/PersistenceGenerators.h"
#include "model/ModelFactory.h"
#include "model/ModelServices.h"
#include "model/classmodel/ClassModelHooks.h"
#include "model/elements/CardinalityAnchor.h"
#include "model/elements/Relationship.h"
#include "model/elements/TextLayout.h"
#include "model/project/Diagram.h"
#include "model/project/DiagramFile.h"
#include "model/project/ProjectState.h"
#include "model/util/Environment.h"
#include "model/util/System.h"
#include "platform/Profile.h"
#include "zeps/ObjInputStream.h"
#include "zeps/ObjOutputStream.h"
#include "zeps/ByteStreams.h"
#include "zeps/VersionManager.h"

extern char** environ;

namespace {

class FixedMeasurer : public TextMeasurer {
public:
  Point Extent(const std::string& line, int) override { return Point{static_cast<int32_t>(line.size()) * 10, 20}; }
};

// Mapping files lie beside the sources: package directories below the test's project directory.
class DirContext : public ClassModelContext {
public:
  std::string MakeClassFilePath(const std::string& package, const std::string& name,
                                const std::string& extension) override {
    return dir + "/" + (package.empty() ? "" : package + "/") + name + "." + extension;
  }
  std::string dir;
};

class LinkedProject : public FakeProject {
public:
  std::vector<CClass*> GetRelatedClasses(CClass& cls) override { return JavaProjectContext::GetRelatedClasses(cls); }
};

bool ParsesAsXml(const std::string& text, bool fragment) {
  if (fragment) {
    xmlNodePtr list = nullptr;
    const int rc = xmlParseBalancedChunkMemory(nullptr, nullptr, nullptr, 0,
                                               reinterpret_cast<const xmlChar*>(text.c_str()), &list);
    xmlFreeNodeList(list);
    return rc == 0;
  }
  xmlDocPtr doc = xmlReadMemory(text.data(), static_cast<int>(text.size()), "mapping.xml", nullptr,
                                XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
  xmlFreeDoc(doc);
  return doc != nullptr;
}

int Javac(const std::vector<std::string>& files, const std::string& outDir) {
  std::vector<std::string> args = {"javac", "-nowarn", "-d", outDir};
  args.insert(args.end(), files.begin(), files.end());
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawnp(&pid, "javac", nullptr, nullptr, argv.data(), environ) != 0) return -1;
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class HibernateGeneratorTest : public JavaWriterTest {
protected:
  ScopedModelServices modelSeams;
  void SetUp() override {
    JavaWriterTest::SetUp();
    RegisterModelClasses();
    RegisterCodegenClasses();
    config = std::make_unique<ScopedConfig>(project.dir + "/config");
    linked.dir = project.dir;
    context.dir = project.dir;
    seams->javaProject = &linked;
    modelSeams->code = &services;
    modelSeams->textMeasurer = &measurer;
    modelSeams->classModel = &context;
    generator = new OODBGen_POET();
    diagram.SetGenerator(generator);
    SetCurrentClassDiagram(&diagram);
  }
  void TearDown() override {
    SetCurrentClassDiagram(nullptr);
    modelSeams.Restore();
    config.reset();
    JavaWriterTest::TearDown();
  }
  struct ScopedConfig {
    explicit ScopedConfig(const std::string& d) {
      std::filesystem::create_directories(d);
      if (const char* o = std::getenv("TESSARY_CONFIG_DIR")) old = o;
      setenv("TESSARY_CONFIG_DIR", d.c_str(), 1);
    }
    ~ScopedConfig() {
      if (old.empty()) unsetenv("TESSARY_CONFIG_DIR");
      else setenv("TESSARY_CONFIG_DIR", old.c_str(), 1);
    }
    std::string old;
  };
  CClass* Add(const char* name, const char* package, Rect r) {
    auto* cls = new CClass(nullptr, name, r);
    cls->SetPackage(package);
    cls->SetFileName(std::string(name) + ".java");
    cls->SetPersistent(true);
    diagram.AddIcon(cls);
    return cls;
  }
  // Order -> LineItem (end 1 at LineItem), unidirectional unless asked.
  AssociationChain* Associate(CClass* from, CClass* to, uint16_t targetCardinality, const char* role,
                              bool bidirectional = false) {
    const Point a = GetRectCentre(from->RectValue()), b = GetRectCentre(to->RectValue());
    LinkChain drawn(nullptr, from, a.x, a.y);
    drawn.SetPoint(1, b);
    AssociationChain* assoc = AssociationChain::Make(nullptr, drawn, to, 2, bidirectional).release();
    diagram.AddIcon(assoc);
    CardinalityAnchor* end = assoc->GetAnchor(1);
    end->SetCardinality(targetCardinality);
    end->SetRoleName(role);
    *end->GetReferenceOption() = 0xC0;
    assoc->GetAnchor(0)->SetCardinality(kCardOne);
    *assoc->GetAnchor(0)->GetReferenceOption() = 0xC0;
    return assoc;
  }
  std::string Code(AssociationChain* assoc, CClass* forClass, int section) {
    std::ostringstream out;
    assoc->WriteReferenceCode(out, forClass, section);
    return out.str();
  }

  std::unique_ptr<ScopedConfig> config;
  FixedMeasurer measurer;
  LinkedProject linked;
  DirContext context;
  JavaCodeServices services;
  ClassDiagram diagram;
  OODBGen_POET* generator = nullptr; // owned by the diagram
};

} // namespace

TEST_F(HibernateGeneratorTest, TemplateOptionWord) {
  Environment().EnsureCustomCodeGenRefs();
  EXPECT_EQ(GetPrivateProfileString("CustomCodeGenRef_1", "1", "", 100, kSettingsFile), "Object,%c %r%s");
  EXPECT_EQ(GetPrivateProfileString("CustomCodeGenRef_m", "4", "", 100, kSettingsFile), "TreeSet,TreeSet %r%s");
  WritePrivateProfileString("CustomCodeGenRef_m", "7", "Two,a,b %r", kSettingsFile);
  CClass* order = Add("Order", "", {0, 0, 300, 100});
  CClass* item = Add("Customer", "", {800, 0, 1100, 100});
  AssociationChain* assoc = Associate(order, item, kCard0To1, "customer");
  CardinalityAnchor& end = *assoc->GetAnchor(1);
  OODBGenerator plain;
  struct Case { int section; int cardinality; uint16_t option; int nav; bool persistent; const char* expected; };
  const Case cases[] = {
      {40, 0, 1, 1, true, "%c %r%s"},
      {40, 0, 0x81, 1, true, "%c %r%s"},  // the plain generator ignores bit 7
      {40, 0, 1, 1, false, "transient %c %r%s"},
      {40, 1, 7, 1, true, "a,b %r"},
      {40, 0, 0, 1, true, nullptr},
      {35, 0, 0, 1, true, nullptr},
      {41, 0, 0, 1, true, "%i"},
      {41, 0, 1, 0, true, nullptr},
      {34, 0, 1, 1, true, ""},
      {40, 0, 9, 1, true, nullptr},  // no such template
  };
  for (const Case& c : cases) {
    end.SetPersistent(c.persistent);
    std::optional<std::string> code = plain.GetReferenceCode(c.section, end, c.cardinality, c.option, c.nav);
    SCOPED_TRACE(c.section * 1000 + c.option);
    ASSERT_EQ(code.has_value(), c.expected != nullptr);
    if (code) {
      EXPECT_EQ(*code, c.expected);
    }
  }
  EXPECT_EQ(plain.GetDefaultReferenceOption(0), 1);
  EXPECT_EQ(generator->GetDefaultReferenceOption(1), 0xC0);
}

TEST_F(HibernateGeneratorTest, MembersMappingsAndJavaThatCompiles) {
  CClass* order = Add("Order", "com/shop", {0, 0, 300, 100});
  CClass* customer = Add("Customer", "com/shop", {0, 600, 300, 700});
  CClass* item = Add("LineItem", "com/shop", {800, 0, 1100, 100});
  item->SetDescription("Items <of> orders & more");
  AssociationChain* toItems = Associate(order, item, kCard0ToMany, "lineItems");
  AssociationChain* toCustomer = Associate(order, customer, kCardOne, "customer");
  *toCustomer->GetAnchor(1)->GetReferenceOption() = 0x80;

  EXPECT_EQ(Code(toCustomer, order, 40),
            "\n    \n    protected Customer customer;"
            "\n    // Generated access methods for relationship: customer"
            "\n    public Customer getCustomer() { return customer; }"
            "\n    public void setCustomer(Customer customer) { this.customer = customer; }");
  EXPECT_EQ(Code(toItems, order, 35),
            "\n        <set name=\"lineItems\">"
            "\n            <key column=\"OrderId\"/>"
            "\n            <one-to-many class=\"LineItem\"/>"
            "\n        </set>");
  // A unidirectional 0..1 end sits in a join element.
  *toCustomer->GetAnchor(1)->GetReferenceOption() = 0xC0;
  toCustomer->GetAnchor(1)->SetCardinality(kCard0To1);
  EXPECT_EQ(Code(toCustomer, order, 35),
            "\n        <join table=\"Order_customer\" optional=\"true\">"
            "\n            <key column=\"customerId\" unique=\"true\"/>"
            "\n            <many-to-one name=\"customer\" column=\"customerId\" unique=\"true\" not-null=\"true\">"
            "\n                </many-to-one>"
            "\n    </join>");

  for (CClass* c : {order, customer, item})
    ASSERT_EQ(Generate(c, !std::filesystem::exists(PathOf(c))), 0) << c->GetNameText();
  const std::string orderText = FileText(order);
  EXPECT_NE(orderText.find("private Long id;"), std::string::npos);
  EXPECT_NE(orderText.find("private Integer opLckVersion;"), std::string::npos);
  EXPECT_NE(orderText.find("Set<LineItem> lineItems = new HashSet<LineItem>();"), std::string::npos);
  EXPECT_NE(orderText.find("import java.util.Set;"), std::string::npos);

  const std::string mapping = ReadBytes(project.dir + "/com/shop/Order.hbm.xml");
  EXPECT_NE(mapping.find("<hibernate-mapping package=\"com.shop\">"), std::string::npos);
  EXPECT_NE(mapping.find("        <id name=\"id\" column=\"OrderId\">\n"
                         "            <generator class=\"native\"/>\n"
                         "        </id>\n"
                         "        <version name=\"opLckVersion\" column=\"VERSION\" />\n"),
            std::string::npos)
      << mapping;
  EXPECT_TRUE(ParsesAsXml(mapping, false)) << mapping;
  for (CClass* c : {customer, item}) {
    const std::string other = ReadBytes(project.dir + "/com/shop/" + c->GetNameText() + ".hbm.xml");
    EXPECT_TRUE(ParsesAsXml(other, false)) << other;
  }

  // Unchanged: the mapping file is not touched again.
  const std::string path = project.dir + "/com/shop/Order.hbm.xml";
  struct stat before {};
  ASSERT_EQ(stat(path.c_str(), &before), 0);
  std::filesystem::last_write_time(path, std::filesystem::last_write_time(path) - std::chrono::hours(1));
  const auto backdated = std::filesystem::last_write_time(path);
  ASSERT_EQ(Generate(order, false), 0);
  EXPECT_EQ(std::filesystem::last_write_time(path), backdated);

  // The manifest: one resource line per persistent class, a well-formed fragment.
  std::string message;
  std::vector<Icon*> icons(diagram.GetIcons()->begin(), diagram.GetIcons()->end());
  ASSERT_TRUE(generator->GenerateManifestFor(icons, project.dir + "/shop.tod", message));
  const std::string manifest = ReadBytes(project.dir + "/shop.hibernate_manifest.xml");
  EXPECT_NE(manifest.find("        <mapping resource=\"com/shop/Order.hbm.xml\"/>\n"), std::string::npos);
  EXPECT_TRUE(ParsesAsXml(manifest, true)) << manifest;
  EXPECT_EQ(message.find("can could"), std::string::npos);
  EXPECT_NE(message.find("shop.hibernate_manifest.xml' has just"), std::string::npos);
  EXPECT_FALSE(generator->GenerateManifestFor(icons, project.dir + "/missing/shop.tod", message));
  EXPECT_EQ(message.find("has just"), std::string::npos);

  std::vector<std::string> files;
  for (CClass* c : {order, customer, item}) files.push_back(PathOf(c));
  EXPECT_EQ(Javac(files, project.dir + "/classes"), 0);
}

TEST_F(HibernateGeneratorTest, LockModesInTheClassElement) {
  CClass* root = Add("Account", "", {0, 0, 300, 100});
  struct Case { uint8_t mode; const char* expected; };
  const Case cases[] = {
      {0, "<class name=\"Account\" optimistic-lock=\"none\" table=\"Account\">"},
      {2, "<timestamp name=\"opLckTimestamp\" column=\"STAMP\" />"},
      {3, "dynamic-update=\"true\" optimistic-lock=\"dirty\""},
  };
  generator->SetOptimisticLockColumn("STAMP");
  for (const Case& c : cases) {
    generator->SetOptimisticLockMode(c.mode);
    const std::string text = generator->MappingFileText(*root);
    EXPECT_NE(text.find(c.expected), std::string::npos) << text;
    EXPECT_TRUE(ParsesAsXml(text, false));
  }
}

TEST_F(HibernateGeneratorTest, DiagramWithHibernateGeneratorRoundTrips) {
  generator->SetOptimisticLockMode(2);
  generator->SetOptimisticLockColumn("STAMP");
  generator->SetDatabaseFileName("shop.db");
  Add("Account", "", {0, 0, 300, 100});
  for (bool text : {false, true}) {
    SCOPED_TRACE(text);
    DiagramReadResult back = ReadDiagramBytes(BuildDiagramBytes(diagram, text), text, "hibernate");
    ASSERT_EQ(back.status, DiagramReadStatus::Loaded) << back.why;
    auto* read = dynamic_cast<OODBGen_POET*>(back.diagram->GetGenerator());
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->GetOptimisticLockMode(), 2);
    EXPECT_EQ(read->GetOptimisticLockColumn(), "STAMP");
    EXPECT_EQ(read->GetDatabaseFileName(), "shop.db");
    EXPECT_EQ(read->GetDisplayName(), "Hibernate Persistence");
  }
}

// Records of older formats: the fields they lack take their old defaults.
TEST(OODBGeneratorRecord, OlderFormatsRead) {
  struct Case { int16_t version; char mapping; uint8_t expectedMapping; uint8_t scope; uint8_t lockMode; };
  const Case cases[] = {{532, 0, 0, 0, 1}, {548, 2, 1, 0, 1}, {549, 2, 2, 0, 1}, {550, 2, 2, 2, 1}, {553, 1, 1, 2, 2}};
  for (bool text : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.version);
      auto buffer = std::make_unique<BufferOutputStream>(text);
      BufferOutputStream* raw = buffer.get();
      std::string bytes;
      {
        ObjOutputStream out(std::move(buffer), 0x7ABBFAB0, std::make_unique<VersionManager>(5, c.version));
        out.WriteString("db");
        out << int16_t{7};
        if (c.version >= 533) out << uint32_t{1} << uint32_t{2};
        if (c.version >= 548) out << c.mapping;
        if (c.version >= 550) out << char{2};
        if (c.version >= 551) out << true << false;
        if (c.version >= 553) {
          out << char{2};
          out.WriteString("STAMP");
        }
        if (c.version >= 533) out.WriteObject(nullptr);
        bytes = raw->Contents();
      }
      ObjInputStream in(std::make_unique<MemoryInputStream>(bytes, text), 0x7ABBFAB0);
      OODBGenerator g(&in);
      g.Read(in);
      EXPECT_EQ(g.GetStoredDatabaseFileName(), "db");
      EXPECT_EQ(g.GetFirstClassId(), 7);
      EXPECT_EQ(g.GetInheritanceMapping(), c.expectedMapping);
      EXPECT_EQ(g.GetMetaDataScope(), c.scope);
      EXPECT_EQ(g.GetOptimisticLockMode(), c.lockMode);
      EXPECT_EQ(g.GetOptimisticLockColumn(), c.lockMode == 1 ? "VERSION" : "STAMP");
      EXPECT_EQ(g.UsesJoinTableForOneToMany(), c.version >= 551);
    }
  }
}

// The persistence generators: the template way of the plain generator and its option word, the
// Hibernate generator's Java members and mapping files (well-formed, written only when changed),
// the manifest, and a diagram holding a Hibernate generator saved and read back.
#include <libxml/parser.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <sstream>

#include "codegen/CodegenFactory.h"
#include "codegen/java/JavaTestSupport.h"
#include "codegen/persist/PackageMetaData.h"
#include "codegen/persist/PersistTestSupport.h"
#include "codegen/persist/PersistenceGenerators.h"
#include "model/ModelFactory.h"
#include "model/seams/ModelServices.h"
#include "model/classmodel/ClassModelHooks.h"
#include "model/classmodel/PersistenceDirectives.h"
#include "model/classmodel/CardinalityAnchor.h"
#include "model/classmodel/Relationship.h"
#include "model/elements/TextLayout.h"
#include "model/project/Diagram.h"
#include "model/project/DiagramFile.h"
#include "model/project/ModelRepository.h"
#include "model/projectseams/ProjectState.h"
#include "model/classmodel/ReferenceOptionsEditor.h"
#include "model/util/Environment.h"
#include "model/util/System.h"
#include "platform/Profile.h"
#include "zeps/ByteStreams.h"
#include "zeps/ObjInputStream.h"
#include "zeps/ObjOutputStream.h"
#include "zeps/VersionManager.h"

namespace {

// Each test starts with a Hibernate (POET) generator installed in the diagram. The raw pointer is
// kept for direct calls, and tests that replace the generator set it to null.
class HibernateGeneratorTest : public persist_test::PersistDiagramTest {
protected:
  void SetUp() override {
    PersistDiagramTest::SetUp();
    generator = new OODBGen_POET();
    diagram.SetGenerator(std::unique_ptr<OODBGenerator>(generator));
  }
  // Order -> LineItem (end 1 at LineItem), unidirectional unless asked.
  AssociationChain* Associate(CClass* from, CClass* to, uint16_t targetCardinality, const char* role,
                              bool bidirectional = false) {
    // Every association made through this helper starts with option word 0xC0 on its end. Tests
    // that need another value overwrite the end's option word afterwards.
    return PersistDiagramTest::Associate(from, to, targetCardinality, role, 0xC0, bidirectional);
  }

  OODBGen_POET* generator = nullptr;  // owned by the diagram
};

}  // namespace

TEST_F(HibernateGeneratorTest, TemplateOptionWord) {
  // Installs the default reference templates in the settings file. Each entry is a name, a comma
  // and the template text, for example "Object,%c %r%s" under key 1 of CustomCodeGenRef_1.
  Environment().EnsureCustomCodeGenRefs();
  EXPECT_EQ(GetPrivateProfileString("CustomCodeGenRef_1", "1", "", 100, kSettingsFile), "Object,%c %r%s");
  EXPECT_EQ(GetPrivateProfileString("CustomCodeGenRef_m", "4", "", 100, kSettingsFile), "TreeSet,TreeSet %r%s");
  // Adds key 7 to the to-many section. The expected code is "a,b %r", so the text is split only at
  // the first comma, leaving "Two" as the name.
  WritePrivateProfileString("CustomCodeGenRef_m", "7", "Two,a,b %r", kSettingsFile);
  CClass* order = Add("Order", "", {0, 0, 300, 100});
  CClass* item = Add("Customer", "", {800, 0, 1100, 100});
  AssociationChain* assoc = Associate(order, item, kCard0To1, "customer");
  CardinalityAnchor& end = *assoc->GetAnchor(1);
  OODBGenerator plain;
  struct Case {
    int section;
    int cardinality;
    uint16_t option;
    int nav;
    bool persistent;
    const char* expected;
  };
  // Cardinality 0 reads the CustomCodeGenRef_1 section and cardinality 1 reads CustomCodeGenRef_m,
  // in both cases keyed by the option. A non-persistent end gets "transient " in front. Option 0
  // and navigability 0 give no code in the sections shown, and section 34 gives an empty string.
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
    // The trace packs section and option into one number, for example section 40 with option 0x81
    // gives 40000 + 129 = 40129.
    SCOPED_TRACE(c.section * 1000 + c.option);
    ASSERT_EQ(code.has_value(), c.expected != nullptr);
    if (code) {
      EXPECT_EQ(*code, c.expected);
    }
  }
  // The default option word depends on the generator: 1 for the plain generator at cardinality 0,
  // and 0xC0 for Hibernate at cardinality 1.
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

  // Section 40 gives the Java member and its accessors. With option 0x80 on the customer end, the
  // field is protected.
  EXPECT_EQ(Code(toCustomer, order, 40),
            "\n    \n    protected Customer customer;"
            "\n    // Generated access methods for relationship: customer"
            "\n    public Customer getCustomer() { return customer; }"
            "\n    public void setCustomer(Customer customer) { this.customer = customer; }");
  // Section 35 gives the mapping element. A to-many set is keyed by the owning class's name plus
  // "Id", which is OrderId here.
  EXPECT_EQ(Code(toItems, order, 35),
            "\n        <set name=\"lineItems\">"
            "\n            <key column=\"OrderId\"/>"
            "\n            <one-to-many class=\"LineItem\"/>"
            "\n        </set>");
  // A unidirectional 0..1 end sits in a join element.
  *toCustomer->GetAnchor(1)->GetReferenceOption() = 0xC0;
  toCustomer->GetAnchor(1)->SetCardinality(kCard0To1);
  // The join table is named from the owning class and the role, Order_customer, and its column
  // from the role plus "Id", customerId.
  EXPECT_EQ(Code(toCustomer, order, 35),
            "\n        <join table=\"Order_customer\" optional=\"true\">"
            "\n            <key column=\"customerId\" unique=\"true\"/>"
            "\n            <many-to-one name=\"customer\" column=\"customerId\" unique=\"true\" not-null=\"true\">"
            "\n                </many-to-one>"
            "\n    </join>");

  // The second argument is whether the Java file is still absent. A return of 0 means the
  // generation succeeded.
  for (CClass* c : {order, customer, item})
    ASSERT_EQ(Generate(c, !std::filesystem::exists(PathOf(c))), 0) << c->GetNameText();
  const std::string orderText = FileText(order);
  // The root class gets a generated Long identity field and an Integer version field, both of
  // which the mapping below names.
  EXPECT_NE(orderText.find("private Long id;"), std::string::npos);
  EXPECT_NE(orderText.find("private Integer opLckVersion;"), std::string::npos);
  EXPECT_NE(orderText.find("Set<LineItem> lineItems = new HashSet<LineItem>();"), std::string::npos);
  EXPECT_NE(orderText.find("import java.util.Set;"), std::string::npos);

  // The mapping file goes into the package's directory, and its package attribute spells the same
  // path with dots: com/shop becomes com.shop.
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
  // The file is backdated by an hour so that any rewrite would change its time, however coarse the
  // filesystem's clock is.
  std::filesystem::last_write_time(path, std::filesystem::last_write_time(path) - std::chrono::hours(1));
  const auto backdated = std::filesystem::last_write_time(path);
  ASSERT_EQ(Generate(order, false), 0);
  // An unchanged time after regeneration shows the mapping file was left untouched because its
  // content had not changed.
  EXPECT_EQ(std::filesystem::last_write_time(path), backdated);

  // The manifest: one resource line per persistent class, a well-formed fragment.
  std::string message;
  std::vector<Icon*> icons(diagram.GetIcons()->begin(), diagram.GetIcons()->end());
  // The manifest for shop.tod is written beside it as shop.hibernate_manifest.xml, with one
  // mapping line per class file.
  ASSERT_TRUE(generator->GenerateManifestFor(icons, project.dir + "/shop.tod", message));
  const std::string manifest = ReadBytes(project.dir + "/shop.hibernate_manifest.xml");
  EXPECT_NE(manifest.find("        <mapping resource=\"com/shop/Order.hbm.xml\"/>\n"), std::string::npos);
  EXPECT_TRUE(ParsesAsXml(manifest, true)) << manifest;
  EXPECT_EQ(message.find("can could"), std::string::npos);
  EXPECT_NE(message.find("shop.hibernate_manifest.xml' has just"), std::string::npos);
  // When the diagram's directory does not exist, the manifest call fails and its message must not
  // claim success.
  EXPECT_FALSE(generator->GenerateManifestFor(icons, project.dir + "/missing/shop.tod", message));
  EXPECT_EQ(message.find("has just"), std::string::npos);

  std::vector<std::string> files;
  for (CClass* c : {order, customer, item}) files.push_back(PathOf(c));
  // All three generated sources must compile together, into the classes directory. A result of 0
  // means javac succeeded.
  EXPECT_EQ(Javac(files, project.dir + "/classes"), 0);
}

// A root class that declares its own id keeps it as its identifier: the Java file gets no second
// id or accessors, and the mapping names id once, in its id element (generated by the database
// for a whole number, assigned by the application for any other type).
TEST_F(HibernateGeneratorTest, ARootClassWithItsOwnIdKeepsItAsTheIdentifier) {
  struct Case {
    const char* name;
    const char* idType;  // the member id's type; null: no member id
    bool accessors;      // the user wrote getId and setId
    const char* generatorClass;
  };
  const Case cases[] = {
      {"Plain", nullptr, false, "native"},   {"Numbered", "long", false, "native"},
      {"Boxed", "Integer", true, "native"},  {"Coded", "String", true, "assigned"},
      {"Accessed", nullptr, true, "native"},  // the accessors keep the id in a member of another name
  };
  std::vector<std::string> files;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CClass* cls = Add(c.name, "com/shop", {0, 0, 300, 100});
    AddData(cls, "int", "count");
    // With no member id, the user's accessors work on a Long member named "key". Otherwise they
    // work on the member id itself.
    const std::string type = c.idType ? c.idType : "Long";
    const std::string field = c.idType ? "id" : "key";
    if (!c.idType && c.accessors) AddData(cls, "Long", "key");
    if (c.idType) AddData(cls, c.idType, "id");
    if (c.accessors) {
      // The user's getId and setId bodies return and assign that member, so the generator must not
      // add a second id field or a second pair of accessors.
      AddMethod(cls, type.c_str(), "getId")->SetBodyText(("{\n    return " + field + ";\n}").c_str());
      AddMethod(cls, "void", "setId", (type + " id").c_str())
          ->SetBodyText(("{\n    this." + field + " = id;\n}").c_str());
    }
    ASSERT_EQ(Generate(cls, true), 0);
    const std::string java = FileText(cls);
    // Only the Plain case, with neither a member id nor accessors, gets the generated "private
    // Long id;".
    EXPECT_EQ(java.find("private Long id;") != std::string::npos, c.idType == nullptr && !c.accessors) << java;
    EXPECT_NE(java.find("private Integer opLckVersion;"), std::string::npos) << java;
    const std::string mapping = ReadBytes(project.dir + "/com/shop/" + c.name + ".hbm.xml");
    EXPECT_TRUE(ParsesAsXml(mapping, false)) << mapping;
    std::size_t named = 0;
    // The search restarts one character past each hit, so every occurrence is counted. Exactly one
    // means id is named only in its id element.
    for (std::size_t at = 0; (at = mapping.find("name=\"id\"", at)) != std::string::npos; ++at) ++named;
    EXPECT_EQ(named, 1u) << mapping;
    // The id column is the class name plus "Id", for example NumberedId. The generator class is
    // native for the whole-number ids and assigned for the String id of Coded.
    EXPECT_NE(mapping.find("        <id name=\"id\" column=\"" + std::string(c.name) +
                           "Id\">\n"
                           "            <generator class=\"" +
                           c.generatorClass + "\"/>\n        </id>\n"),
              std::string::npos)
        << mapping;
    EXPECT_NE(mapping.find("<property name=\"count\"/>"), std::string::npos) << mapping;
    files.push_back(PathOf(cls));
  }
  EXPECT_EQ(Javac(files, project.dir + "/classes"), 0);
}

// Only files that are written are listed, and only an object's state is mapped: a persistent
// interface gets no mapping file, so the manifest names none for it; a static member (a
// constant, a counter) is no property.
TEST_F(HibernateGeneratorTest, ManifestNamesOnlyWrittenFilesAndStaticMembersAreNotMapped) {
  CClass* order = Add("Order", "com/shop", {0, 0, 300, 100});
  CClass* priced = Add("Priced", "com/shop", {800, 0, 1100, 100});
  // Marks Priced as an interface. It is generated but gets no mapping file, so the manifest may
  // not name it.
  priced->SetFlags(priced->GetFlags() | kClassFlagInterface);
  Inherit(order, priced);
  // MAX_LINES and created are given extra flags that count is not. Only count, the plain instance
  // member, may become a property.
  AddData(order, "int", "MAX_LINES", "10", kAccessPublic, true, true);
  AddData(order, "int", "created", "0", kAccessPrivate, true);
  AddData(order, "int", "count");
  for (CClass* c : {priced, order}) ASSERT_EQ(Generate(c, !std::filesystem::exists(PathOf(c))), 0) << c->GetNameText();
  const std::string mapping = ReadBytes(project.dir + "/com/shop/Order.hbm.xml");
  EXPECT_TRUE(ParsesAsXml(mapping, false)) << mapping;
  EXPECT_NE(mapping.find("<property name=\"count\"/>"), std::string::npos) << mapping;
  EXPECT_EQ(mapping.find("MAX_LINES"), std::string::npos) << mapping;
  EXPECT_EQ(mapping.find("created"), std::string::npos) << mapping;

  std::string message;
  ASSERT_TRUE(generator->GenerateManifestFor(Icons(), project.dir + "/shop.tod", message));
  const std::string manifest = ReadBytes(project.dir + "/shop.hibernate_manifest.xml");
  // The manifest is exactly one line: Order's file, and nothing for the interface.
  EXPECT_EQ(manifest, "        <mapping resource=\"com/shop/Order.hbm.xml\"/>\n");
  EXPECT_TRUE(ParsesAsXml(manifest, true)) << manifest;
  EXPECT_EQ(Javac({PathOf(priced), PathOf(order)}, project.dir + "/classes"), 0);
}

TEST_F(HibernateGeneratorTest, LockModesInTheClassElement) {
  CClass* root = Add("Account", "", {0, 0, 300, 100});
  struct Case {
    uint8_t mode;
    const char* expected;
  };
  // Mode 0 turns optimistic locking off, mode 2 adds a timestamp element on the configured column,
  // and mode 3 locks on dirty fields with dynamic updates.
  const Case cases[] = {
      {0, "<class name=\"Account\" optimistic-lock=\"none\" table=\"Account\">"},
      {2, "<timestamp name=\"opLckTimestamp\" column=\"STAMP\" />"},
      {3, "dynamic-update=\"true\" optimistic-lock=\"dirty\""},
  };
  // The column name set here is what mode 2's timestamp element uses, "STAMP".
  generator->SetOptimisticLockColumn("STAMP");
  for (const Case& c : cases) {
    generator->SetOptimisticLockMode(c.mode);
    const std::string text = generator->MappingFileText(*root);
    EXPECT_NE(text.find(c.expected), std::string::npos) << text;
    EXPECT_TRUE(ParsesAsXml(text, false));
  }
}

// A diagram holding each generator saves and reopens in both forms, and saves to the same bytes.
TEST_F(HibernateGeneratorTest, DiagramsWithEachGeneratorRoundTrip) {
  CClass* account = Add("Account", "", {0, 0, 300, 100});
  CClass* owner = Add("Owner", "", {800, 0, 1100, 100});
  // Directive texts on a member and on an association end are set so the round trip can show they
  // are saved and read back with their owners.
  AddData(account, "int", "balance")->GetPersistenceDirectives()->SetThirdText("BAL");
  Associate(account, owner, kCardOne, "owner")
      ->GetAnchor(1)
      ->GetPersistenceDirectives()
      ->SetFirstText("fetch=\"join\"");
  // Each maker returns a new generator. Ownership passes to the diagram when it is installed,
  // which replaces the previous one.
  const std::function<OODBGenerator*()> makers[] = {
      [] { return new OODBGenerator(); },
      [] { return new GuiMgdRelationGen(); },
      [] { return new OODBGen_POET(); },
  };
  for (const auto& make : makers) {
    OODBGenerator* made = make();
    made->SetOptimisticLockMode(2);
    made->SetOptimisticLockColumn("STAMP");
    made->SetMetaDataScope(2);
    made->SetDatabaseFileName("shop.db");
    diagram.SetGenerator(std::unique_ptr<OODBGenerator>(made));
    for (bool text : {false, true}) {
      // The trace joins class id and form, for example the GUI generator's id 1200 gives 12000 in
      // the binary form and 12001 in the text form.
      SCOPED_TRACE(made->GetClassId() * 10 + text);
      const std::string bytes = BuildDiagramBytes(diagram, text);
      DiagramReadResult back = ReadDiagramBytes(bytes, text, "generator");
      ASSERT_EQ(back.status, DiagramReadStatus::Loaded) << back.why;
      OODBGenerator* read = back.diagram->GetGenerator();
      ASSERT_NE(read, nullptr);
      EXPECT_EQ(read->GetClassId(), made->GetClassId());
      EXPECT_EQ(read->GetDisplayName(), made->GetDisplayName());
      EXPECT_EQ(read->GetOptimisticLockMode(), 2);
      EXPECT_EQ(read->GetOptimisticLockColumn(), "STAMP");
      EXPECT_EQ(read->GetMetaDataScope(), 2);
      EXPECT_EQ(read->GetDatabaseFileName(), made->GetDatabaseFileName());
      // Saving the reopened diagram must give byte-identical output, so nothing is lost, added or
      // reordered on reading.
      EXPECT_EQ(BuildDiagramBytes(*back.diagram, text), bytes);
      // The directives of a member and of an association end come back with them.
      bool member = false, end = false;
      for (Icon* icon : *back.diagram->GetIcons()) {
        if (auto* cls = dynamic_cast<CClass*>(icon); cls != nullptr && cls->GetNameText() == "Account")
          member = (*cls->GetDataMembers())[0]->GetPersistenceDirectives()->GetThirdText() == "BAL";
        if (auto* assoc = dynamic_cast<AssociationChain*>(icon))
          end = assoc->GetAnchor(1)->GetPersistenceDirectives()->GetFirstText() == "fetch=\"join\"";
      }
      EXPECT_TRUE(member);
      EXPECT_TRUE(end);
    }
  }
  // The fixture's generator was replaced in the diagram during the first pass, so its pointer no
  // longer names the installed generator.
  generator = nullptr;  // replaced above
}

// The mapping elements of the relationship ends, end by end.
TEST_F(HibernateGeneratorTest, RelationshipMappingElements) {
  struct Case {
    const char* what;
    uint16_t targetCard, sourceCard;
    bool bidirectional;
    uint16_t option;
    uint8_t navigability;
    // Chooses which end gets the option and navigability. When true, the source end (anchor 0) is
    // configured and the code is taken for Item; otherwise the target end (anchor 1) is configured
    // and the code is taken for Order.
    bool forTarget;  // the member of the target class (the end at the source)
    const char* expected;
  };
  const Case cases[] = {
      {"one-to-one, target's member", kCardOne, kCardOne, true, 0xC0, 1, true,
       "\n        <one-to-one name=\"order\" property-ref=\"item\">    </one-to-one>"},
      {"one-to-one, source's member", kCardOne, kCardOne, true, 0xC0, 1, false,
       "\n        <many-to-one name=\"item\" column=\"itemId\" unique=\"true\" not-null=\"true\">"
       "\n        </many-to-one>"},
      {"eager to-one", kCardOne, kCardOne, false, 0x80, 1, false,
       "\n        <many-to-one name=\"item\" column=\"itemId\" unique=\"true\" not-null=\"true\" lazy=\"false\">"
       "\n        </many-to-one>"},
      {"contained to-one of a many end", kCardOne, kCard0ToMany, false, 0xC0, 2, false,
       "\n        <many-to-one name=\"item\" column=\"itemId\" not-null=\"true\" cascade=\"all\">"
       "\n        </many-to-one>"},
      {"many-to-many, source's member", kCard0ToMany, kCard0ToMany, true, 0xC0, 1, false,
       "\n        <set name=\"item\" table=\"Item_Order\">"
       "\n            <key column=\"OrderId\"/>"
       "\n            <many-to-many class=\"Item\" column=\"ItemId\"/>"
       "\n        </set>"},
      {"many-to-many, target's member", kCard0ToMany, kCard0ToMany, true, 0xC0, 1, true,
       "\n        <set name=\"order\" inverse=\"true\" table=\"Item_Order\">"
       "\n            <key column=\"ItemId\"/>"
       "\n            <many-to-many class=\"Order\" column=\"OrderId\"/>"
       "\n        </set>"},
      {"bidirectional one-to-many", kCard1ToMany, kCardOne, true, 0xC0, 1, false,
       "\n        <set name=\"item\" inverse=\"true\">"
       "\n            <key column=\"OrderId\"/>"
       "\n            <one-to-many class=\"Item\"/>"
       "\n        </set>"},
      {"map", kCard0ToMany, kCardOne, false, 0xC1, 2, false,
       "\n        <map name=\"item\" cascade=\"all\">"
       "\n            <key column=\"OrderId\"/>"
       "\n            <one-to-many class=\"Item\"/>"
       "\n        </map>"},
      {"list", kCard0ToMany, kCardOne, false, 0xC2, 1, false,
       "\n        <list name=\"item\">"
       "\n            <key column=\"OrderId\"/>"
       "\n            <one-to-many class=\"Item\"/>"
       "\n        </list>"},
      {"sorted map", kCard0ToMany, kCardOne, false, 0xC4, 1, false,
       "\n        <sortedMap name=\"item\">"
       "\n            <key column=\"OrderId\"/>"
       "\n            <one-to-many class=\"Item\"/>"
       "\n        </sortedMap>"},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string suffix = std::to_string(n++);
    // Each case adds a fresh Order and Item pair, so no end settings carry over between cases.
    CClass* order = Add("Order", "p", {0, 0, 300, 100});
    CClass* item = Add("Item", "p", {800, 0, 1100, 100});
    AssociationChain* assoc = Associate(order, item, c.targetCard, "item", c.bidirectional);
    CardinalityAnchor* target = assoc->GetAnchor(1);
    CardinalityAnchor* source = assoc->GetAnchor(0);
    source->SetCardinality(c.sourceCard);
    // Naming the source end "order" gives the target class's member a name, which the one-to-one
    // and inverse-set cases show.
    source->SetRoleName("order");
    CardinalityAnchor* end = c.forTarget ? source : target;
    *end->GetReferenceOption() = c.option;
    end->SetNavigability(c.navigability);
    const std::string code = Code(assoc, c.forTarget ? item : order, 35);
    EXPECT_EQ(code, c.expected);
    // Each element must be well-formed XML as a fragment, not only match the expected text.
    EXPECT_TRUE(ParsesAsXml(code, true)) << code;
  }
}

// A subclass of a persistent class maps as a joined subclass keyed by its base and gets no
// identity members; directives add their attributes and sub-elements; names that hold XML
// special characters stay escaped.
TEST_F(HibernateGeneratorTest, JoinedSubclassDirectivesAndEscapedNames) {
  CClass* base = Add("Party", "com/shop", {0, 0, 300, 100});
  CClass* sub = Add("Person", "com/shop", {0, 600, 300, 700});
  // The inheritance link is added to the diagram so that Person is seen as a subclass of the
  // persistent Party.
  diagram.AddIcon(sub->AddBaseClass(base, 1, false).release());
  sub->GetPersistenceDirectives()->SetFirstText("lazy=\"false\"");
  // The first directive text is appended as attributes of the element. The second text is inserted
  // as sub-elements just before the closing tag.
  sub->GetPersistenceDirectives()->SetSecondText("        <cache usage=\"read-write\"/>");
  Data* name = AddData(sub, "String", "name");
  name->GetPersistenceDirectives()->SetFirstText("length=\"40\"");
  const std::string text = generator->MappingFileText(*sub);
  // The subclass is keyed by the base's id column, PartyId, and its property carries the member's
  // length attribute.
  EXPECT_NE(
      text.find("    <joined-subclass name=\"Person\" extends=\"com.shop.Party\" table=\"Person\" lazy=\"false\">\n"
                "        <key column=\"PartyId\"/>\n"
                "        <property name=\"name\" length=\"40\"/>\n"),
      std::string::npos)
      << text;
  EXPECT_NE(text.find("\n        <cache usage=\"read-write\"/>\n    </joined-subclass>\n"), std::string::npos) << text;
  // A joined subclass has no id element of its own; its identity comes through the key.
  EXPECT_EQ(text.find("<id "), std::string::npos);
  EXPECT_TRUE(ParsesAsXml(text, false)) << text;
  for (CClass* c : {base, sub}) ASSERT_EQ(Generate(c, !std::filesystem::exists(PathOf(c))), 0);
  EXPECT_EQ(FileText(sub).find("private Long id;"), std::string::npos);
  EXPECT_NE(FileText(base).find("private Long id;"), std::string::npos);
  EXPECT_TRUE(ParsesAsXml(ReadBytes(project.dir + "/com/shop/Person.hbm.xml"), false));

  // Names of classes and roles with <, & and quotes.
  CClass* odd = Add("R&D", "", {800, 0, 1100, 100});
  CClass* other = Add("A<B", "", {800, 600, 1100, 700});
  AddData(odd, "int", "x\"y");
  Associate(odd, other, kCard0ToMany, "a&b", true);
  Associate(odd, other, kCard0To1, "c<d");
  const std::string escaped = generator->MappingFileText(*odd);
  // Names are escaped wherever they are written: "&" becomes "&amp;" and "<" becomes "&lt;".
  EXPECT_NE(escaped.find("<class name=\"R&amp;D\""), std::string::npos) << escaped;
  EXPECT_NE(escaped.find("<one-to-many class=\"A&lt;B\"/>"), std::string::npos) << escaped;
  EXPECT_TRUE(ParsesAsXml(escaped, false)) << escaped;
  EXPECT_TRUE(ParsesAsXml(generator->MappingFileText(*other), false));
}

// The GUI generator: a reference to a persistent class goes through the project's binding class.
TEST_F(HibernateGeneratorTest, GuiGeneratorBindsReferencesToPersistentClasses) {
  ModelRepository repository;
  repository.SetBindingClassPackage("com/ui");
  repository.SetBindingClassName("Binding");
  // Makes the repository the current project so the GUI generator can find the binding class's
  // package and name.
  GetProjectController().SetCurrentProject(&repository, std::string(), false);
  auto* gui = new GuiMgdRelationGen();
  diagram.SetGenerator(std::unique_ptr<OODBGenerator>(gui));
  // The fixture's generator was replaced by the GUI generator, so its pointer is cleared.
  generator = nullptr;
  CClass* page = Add("OrderPage", "com/ui", {0, 0, 300, 100});
  page->SetPersistent(false);
  CClass* customer = Add("Customer", "com/shop", {800, 0, 1100, 100});
  CClass* note = Add("Note", "com/shop", {0, 600, 300, 700});
  note->SetPersistent(false);
  CardinalityAnchor& bound = *Associate(page, customer, kCardOne, "customer")->GetAnchor(1);
  CardinalityAnchor& plain = *Associate(page, note, kCard0To1, "note")->GetAnchor(1);
  CardinalityAnchor& many = *Associate(page, customer, kCard0ToMany, "customers")->GetAnchor(1);

  struct Case {
    CardinalityAnchor* end;
    int section;
    bool persistent;
    const char* expected;
  };
  // A to-one end to a persistent class goes through "<binding class><%c> %rModel". An end to the
  // non-persistent Note uses the plain field template. A non-persistent end gets "transient " in
  // front.
  const Case cases[] = {
      {&bound, 40, true,
       "Binding<%c> %rModel;"
       "\n%t// Generated access methods for relationship: %r"
       "\n%tpublic %c get%u() { return %rModel.getObject(); }"
       "\n%tpublic void set%u(%c %r) { %rModel.setObject(%r); }"},
      {&bound, 40, false,
       "transient Binding<%c> %rModel;"
       "\n%t// Generated access methods for relationship: %r"
       "\n%tpublic %c get%u() { return %rModel.getObject(); }"
       "\n%tpublic void set%u(%c %r) { %rModel.setObject(%r); }"},
      {&bound, 41, true, "%i\n%I"},
      {&bound, 35, true, ""},
      {&plain, 40, true,
       "%c %r;"
       "\n%t// Generated access methods for relationship: %r"
       "\n%tpublic %c get%u() { return %r; }"
       "\n%tpublic void set%u(%c %r) { this.%r = %r; }"},
      {&plain, 40, false,
       "transient %c %r;"
       "\n%t// Generated access methods for relationship: %r"
       "\n%tpublic %c get%u() { return %r; }"
       "\n%tpublic void set%u(%c %r) { this.%r = %r; }"},
      {&plain, 41, true, "%i"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    c.end->SetPersistent(c.persistent);
    std::optional<std::string> code = gui->GetReferenceCode(c.section, *c.end, c.end->GetCardinality(), 0xC0, 1);
    ASSERT_TRUE(code.has_value());
    EXPECT_EQ(*code, c.expected);
    // Restores the end's persistence so each case sees only its own setting.
    c.end->SetPersistent(true);
  }
  // With navigability 0 the bound end gives no code.
  EXPECT_FALSE(gui->GetReferenceCode(40, bound, kCardOne, 0xC0, 0).has_value());
  // A to-many end reads as under the Hibernate generator; its imports add the binding class.
  OODBGen_POET hibernate;
  EXPECT_EQ(gui->GetReferenceCode(40, many, kCard0ToMany, 0xC0, 1),
            hibernate.GetReferenceCode(40, many, kCard0ToMany, 0xC0, 1));
  // Section 41 for a to-many end is Hibernate's text plus "\n%I", which adds the binding class's
  // import.
  EXPECT_EQ(*gui->GetReferenceCode(41, many, kCard0ToMany, 0xC0, 1),
            *hibernate.GetReferenceCode(41, many, kCard0ToMany, 0xC0, 1) + "\n%I");
  EXPECT_EQ(gui->GetDefaultReferenceOption(0), 0xC0);
  EXPECT_EQ(gui->GetClassId(), 1200);

  // The generated Java, with a binding class of the project's, compiles.
  std::filesystem::create_directories(project.dir + "/com/ui");
  WriteBytes(project.dir + "/com/ui/Binding.java",
             "package com.ui;\npublic class Binding<T> {\n  private T object;\n"
             "  public T getObject() { return object; }\n  public void setObject(T o) { object = o; }\n}\n");
  // Binding.java is compiled with the generated classes because the page's code refers to it.
  for (CClass* c : {page, customer, note})
    ASSERT_EQ(Generate(c, !std::filesystem::exists(PathOf(c))), 0) << c->GetNameText();
  const std::string pageText = FileText(page);
  EXPECT_NE(pageText.find("Binding<Customer> customerModel;"), std::string::npos) << pageText;
  EXPECT_NE(pageText.find("import com.ui.Binding;"), std::string::npos) << pageText;
  std::vector<std::string> files = {project.dir + "/com/ui/Binding.java"};
  for (CClass* c : {page, customer, note}) files.push_back(PathOf(c));
  EXPECT_EQ(Javac(files, project.dir + "/classes"), 0);

  // Without a binding class name the bound declaration starts with the generic part.
  repository.SetBindingClassName("");
  // With an empty binding class name, the declaration starts directly with the generic part. The
  // first 15 characters are exactly "<%c> %rModel;\n%".
  EXPECT_EQ(gui->GetReferenceCode(40, bound, kCardOne, 0xC0, 1)->substr(0, 15), "<%c> %rModel;\n%");
  // Clears the current project before the local repository goes out of scope, so nothing keeps
  // pointing at it.
  GetProjectController().SetCurrentProject(nullptr, std::string(), false);
}

// The reference-options dialog edits a copy of the option word: only Ok stores it.
TEST_F(HibernateGeneratorTest, ReferenceOptionsDialogEditsACopy) {
  struct Dialogs : ReferenceOptionsEditor {
    DialogResult EditReferenceOptions(wxWindow*, ReferenceDialogKind k, OODBGenerator&, CardinalityAnchor&, int,
                                      ReferenceOptions& options) override {
      kind = k;
      options.option = 0xC2;
      return answer;
    }
    DialogResult answer = DialogResult::Cancel;
    ReferenceDialogKind kind{};
  } dialogs;
  CClass* order = Add("Order", "", {0, 0, 300, 100});
  CClass* item = Add("Item", "", {800, 0, 1100, 100});
  CardinalityAnchor& end = *Associate(order, item, kCard0ToMany, "items")->GetAnchor(1);
  ReferenceOptions options;
  options.option = 0xC0;
  // With no editor installed, the call returns Cancel.
  EXPECT_EQ(generator->EditReferenceOptions(nullptr, end, kCard0ToMany, options), DialogResult::Cancel);
  modelSeams->referenceOptions = &dialogs;
  EXPECT_EQ(generator->EditReferenceOptions(nullptr, end, kCard0ToMany, options), DialogResult::Cancel);
  // After Cancel, the caller's options still hold 0xC0, although the editor set 0xC2. The editor
  // was given a copy.
  EXPECT_EQ(options.option, 0xC0);
  EXPECT_EQ(dialogs.kind, ReferenceDialogKind::Orm);
  dialogs.answer = DialogResult::Ok;
  EXPECT_EQ(generator->EditReferenceOptions(nullptr, end, kCard0ToMany, options), DialogResult::Ok);
  // Only Ok copies the edited value back into the caller's options.
  EXPECT_EQ(options.option, 0xC2);
  OODBGenerator plain;
  plain.EditReferenceOptions(nullptr, end, kCard0ToMany, options);
  // The plain generator asks for the custom-only dialog, where Hibernate asks for the ORM dialog.
  EXPECT_EQ(dialogs.kind, ReferenceDialogKind::CustomOnly);
}

// Records of older formats: the fields they lack take their old defaults.
TEST(OODBGeneratorRecord, OlderFormatsRead) {
  RegisterModelClasses();  // the directives are read by their class id
  struct Case {
    int16_t version;
    char mapping;
    uint8_t expectedMapping;
    uint8_t scope;
    uint8_t lockMode;
  };
  // Each record carries only the fields its format version had. For example, version 532 writes
  // just the name and the first class id, and reads back mapping 0, scope 0, lock mode 1 with
  // column VERSION, and no directives. A mapping value of 2 reads as 1 in format 548 and as
  // written from 549 on.
  const Case cases[] = {{532, 0, 0, 0, 1}, {548, 2, 1, 0, 1}, {549, 2, 2, 0, 1}, {550, 2, 2, 2, 1}, {553, 1, 1, 2, 2}};
  for (bool text : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.version);
      auto buffer = std::make_unique<BufferOutputStream>(text);
      BufferOutputStream* raw = buffer.get();
      std::string bytes;
      {
        // The stream value and the version pair given here are the same ones the reader below is
        // built with, so the record is read back as written.
        ObjOutputStream out(std::move(buffer), 0x7ABBFAB0, std::make_unique<VersionManager>(5, c.version));
        out.WriteString("db");
        out << int16_t{7};
        if (c.version >= 533) out << uint32_t{1} << uint32_t{2};
        if (c.version >= 548) out << c.mapping;
        // From format 550 the metadata scope follows, as a char.
        if (c.version >= 550) out << char{2};
        // The two flags from format 551 on are what turn on the join table for one-to-many.
        if (c.version >= 551) out << true << false;
        if (c.version >= 553) {
          // From format 553 the lock mode and its column are stored. Older records fall back to
          // mode 1 with column VERSION.
          out << char{2};
          out.WriteString("STAMP");
        }
        PersistenceDirectives directives;
        directives.SetFirstText("schema=\"S\"");
        if (c.version >= 533) out.WriteObject(&directives);
        // The bytes are taken while the output stream, which owns the buffer, is still alive.
        bytes = raw->Contents();
      }
      ObjInputStream in(std::make_unique<MemoryInputStream>(bytes, text), 0x7ABBFAB0);
      // The generator is first built from the stream, then filled by Read, the same two steps the
      // directives record uses below.
      OODBGenerator g(&in);
      g.Read(in);
      EXPECT_EQ(g.GetStoredDatabaseFileName(), "db");
      EXPECT_EQ(g.GetFirstClassId(), 7);
      EXPECT_EQ(g.GetInheritanceMapping(), c.expectedMapping);
      EXPECT_EQ(g.GetMetaDataScope(), c.scope);
      EXPECT_EQ(g.GetOptimisticLockMode(), c.lockMode);
      EXPECT_EQ(g.GetOptimisticLockColumn(), c.lockMode == 1 ? "VERSION" : "STAMP");
      EXPECT_EQ(g.UsesJoinTableForOneToMany(), c.version >= 551);
      // The directives read are the generator's own (freed with it).
      EXPECT_EQ(g.GetDirectives() != nullptr, c.version >= 533);
      if (g.GetDirectives()) {
        EXPECT_EQ(g.GetDirectives()->GetFirstText(), "schema=\"S\"");
      }
    }
  }
}

// The column name came with format 562: older records read it empty; written again, all three
// texts are stored.
TEST(PersistenceDirectivesRecord, ColumnNameSince562) {
  for (bool text : {false, true}) {
    for (int16_t version : {561, 562}) {
      SCOPED_TRACE(version);
      auto buffer = std::make_unique<BufferOutputStream>(text);
      BufferOutputStream* raw = buffer.get();
      std::string bytes;
      {
        ObjOutputStream out(std::move(buffer), 0x7ABBFAB0, std::make_unique<VersionManager>(5, version));
        out.WriteString("a=\"1\"");
        out.WriteString("<b/>");
        // The column name is written only for format 562 and later, so the older record ends after
        // the second text.
        if (version >= 562) out.WriteString("COL");
        bytes = raw->Contents();
      }
      ObjInputStream in(std::make_unique<MemoryInputStream>(bytes, text), 0x7ABBFAB0);
      PersistenceDirectives d(&in);
      d.Read(in);
      EXPECT_EQ(d.GetFirstText(), "a=\"1\"");
      EXPECT_EQ(d.GetSecondText(), "<b/>");
      EXPECT_EQ(d.GetThirdText(), version >= 562 ? "COL" : "");
      // Both older and newer records hold texts, so neither is empty.
      EXPECT_FALSE(d.IsEmpty());
    }
  }
  PersistenceDirectives d;
  EXPECT_TRUE(d.IsEmpty());
  // A directives object is empty only while all three texts are empty. Setting the third alone,
  // "C", is enough to make it non-empty.
  d.SetThirdText("C");
  EXPECT_FALSE(d.IsEmpty());
}

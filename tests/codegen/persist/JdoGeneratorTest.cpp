// The JDO generator: metadata header and schema per flavour, inheritance and version elements,
// relationship fields, the map key check, metadata per class and per package written only when
// changed, the manifest, a generator without flavour, and old records.
#include "codegen/persist/JdoGenerators.h"
#include "codegen/persist/PersistTestSupport.h"
#include "zeps/ByteStreams.h"
#include "zeps/ObjInputStream.h"
#include "zeps/ObjOutputStream.h"
#include "zeps/VersionManager.h"

using namespace persist_test;

namespace {

// Each test starts with a diagram whose generator is a fresh OODBGen_Jdo and with two classes in
// package shop. Order is numbered 11 and LineItem is numbered 12, and those numbers come back as
// discriminator and class-id values in the expected texts.
class JdoGeneratorTest : public PersistDiagramTest {
protected:
  // The base SetUp runs first, so the diagram exists before the generator is installed in it and
  // classes are added.
  void SetUp() override {
    PersistDiagramTest::SetUp();
    jdo = new OODBGen_Jdo();
    // The unique_ptr hands ownership to the diagram, and jdo stays a plain alias. The test must
    // never delete it, and it becomes invalid once the diagram replaces or drops its generator.
    diagram.SetGenerator(std::unique_ptr<OODBGenerator>(jdo));
    order = Add("Order", "shop", {0, 0, 300, 100});
    // The class numbers set here are the values printed for these classes by every flavour's
    // discriminator or class-id output.
    order->SetClassNumber(11);
    item = Add("LineItem", "shop", {800, 0, 1100, 100});
    item->SetClassNumber(12);
  }
  // Swaps the generator's flavour by index. CreateVendor gives nullptr for an index with no
  // flavour, as the first test shows for 5.
  void UseVendor(int index) { jdo->SetJdoVendor(JdoGen::CreateVendor(index)); }
  // A plain substring test, used throughout because each check looks at a fragment of the full
  // mapping text.
  static bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

  OODBGen_Jdo* jdo = nullptr;  // owned by the diagram
  CClass* order = nullptr;
  CClass* item = nullptr;
};

}  // namespace

// Each case checks the schemaLocation line of the header, that the package element is followed by
// a blank line and then the class element, the flavour's display name, and that the whole text is
// well-formed XML.
TEST_F(JdoGeneratorTest, SchemaFileNamesAndVendorNames) {
  struct Case {
    int vendor;
    const char* schema;
    const char* name;
  };
  const Case cases[] = {
      {0, "http://java.sun.com/xml/ns/jdo/jdo http://java.sun.com/xml/ns/jdo/jdo_2_2.xsd\">",
       "Generic JDO 2 Compliant Vendor"},
      {2, "http://java.sun.com/xml/ns/jdo/jdo http://java.sun.com/xml/ns/jdo/jdo_1_0.xsd\">",
       "Generic JDO 1 Compliant Vendor"},
  };
  for (const Case& c : cases) {
    UseVendor(c.vendor);
    const std::string text = jdo->MappingFileText(*order);
    EXPECT_TRUE(Has(text, std::string("    xsi:schemaLocation=\"") + c.schema)) << text;
    EXPECT_TRUE(Has(text, "<package name=\"shop\">\n\n    <class name=\"Order\"")) << text;
    EXPECT_EQ(jdo->GetJdoVendor()->GetVendorName(), c.name);
    EXPECT_TRUE(ParsesAsXml(text, false)) << text;
  }
  // Index 5 lies past the last flavour. The name lookup falls back to a fixed text, and creation
  // yields nullptr.
  EXPECT_EQ(JdoGen::GetVendorNameByIndex(4), "Versant Open Access 4.x (JDO1)");
  EXPECT_EQ(JdoGen::GetVendorNameByIndex(5), "unknown JDO implementation");
  EXPECT_EQ(JdoGen::CreateVendor(5), nullptr);
  // A generator built with no arguments starts with the VoaJdoGen flavour, the same one an old
  // record is given in the last test.
  EXPECT_EQ(OODBGen_Jdo().GetJdoVendor()->GetClassId(), VoaJdoGen::kClassId);
  EXPECT_EQ(jdo->GetDisplayName(), "JDO Persistence");
  EXPECT_EQ(jdo->GetMappingAspectName(1), "column");
}

// Under flavour 0 the root gets its own table, a value-map discriminator on an INTEGER classid
// column and a version column. The subclass shares the root's table and carries only its own
// discriminator value.
TEST_F(JdoGeneratorTest, Jdo2InheritanceOfRootAndSubclass) {
  UseVendor(0);
  CClass* special = Add("SpecialOrder", "shop", {0, 600, 300, 700});
  special->SetClassNumber(13);
  // After this, Order's 11 becomes the root's discriminator value and SpecialOrder's 13 the
  // subclass's.
  Inherit(special, order);
  const std::string root = jdo->MappingFileText(*order);
  EXPECT_TRUE(Has(root,
                  "    <class name=\"Order\" detachable=\"true\" persistence-modifier=\"persistence-capable\">\n"
                  "        <inheritance strategy=\"new-table\">\n"
                  "            <discriminator strategy=\"value-map\" indexed=\"true\" value=\"11\">\n"
                  "                <column name=\"classid\" jdbc-type=\"INTEGER\" />\n"
                  "            </discriminator>\n"
                  "        </inheritance>\n"
                  "        <version strategy=\"version-number\" column=\"VERSION\" />\n"))
      << root;
  const std::string sub = jdo->MappingFileText(*special);
  EXPECT_TRUE(Has(sub,
                  "        <inheritance strategy=\"superclass-table\">\n"
                  "            <discriminator value=\"13\">\n"
                  "            </discriminator>\n"
                  "        </inheritance>\n"))
      << sub;
  // The version element belongs to the root alone. Naming the superclass as an attribute is left
  // to the JDO 1 flavours.
  EXPECT_FALSE(Has(sub, "<version")) << sub;
  EXPECT_FALSE(Has(sub, "persistence-capable-superclass")) << sub;
  // Members of a class sharing its superclass's table may be null.
  AddData(special, "int", "discount");
  // A subclass member stored in the superclass's table has no value in rows of other classes, so
  // its column must allow null.
  EXPECT_TRUE(Has(jdo->MappingFileText(*special),
                  "        <field name=\"discount\">\n"
                  "                <column allows-null=\"true\"/>\n"
                  "        </field>\n"));
  for (const std::string& text : {root, sub}) EXPECT_TRUE(ParsesAsXml(text, false)) << text;

  // Horizontal: abstract classes in their subclasses' tables, concrete ones in their own.
  jdo->SetInheritanceMapping(2);
  // Under inheritance mapping 2, the abstract Order moves into its subclasses' tables
  // (subclass-table), while the concrete SpecialOrder keeps a table of its own.
  order->SetModifierKind(kModifierAbstract);
  EXPECT_TRUE(Has(jdo->MappingFileText(*order), "<inheritance strategy=\"subclass-table\">"));
  EXPECT_TRUE(Has(jdo->MappingFileText(*special), "<inheritance strategy=\"new-table\">"));
}

TEST_F(JdoGeneratorTest, RelationshipFields) {
  // Without a join table, a one-to-many field only names its element type, qualified with the
  // package ("shop.LineItem").
  AssociationChain* toItems = Associate(order, item, kCard0ToMany, "lineItems", 0xC0);
  EXPECT_EQ(Code(toItems, order, 35),
            "\n        <field name=\"lineItems\" persistence-modifier=\"persistent\">\n"
            "            <collection element-type=\"shop.LineItem\"/>\n"
            "        </field>");
  // With join tables on, the list option and contains navigability, the field gains a table named
  // Owner_role ("Order_lineItems"), a join element and dependent-element="true".
  jdo->SetJoinTableForOneToMany(true);
  *toItems->GetAnchor(1)->GetReferenceOption() = 0xC2;  // a list
  toItems->GetAnchor(1)->SetNavigability(kNavContains);
  EXPECT_EQ(Code(toItems, order, 35),
            "\n        <field name=\"lineItems\" persistence-modifier=\"persistent\" table=\"Order_lineItems\">\n"
            "            <collection element-type=\"shop.LineItem\" dependent-element=\"true\"/>\n"
            "            <join />\n"
            "        </field>");
  CClass* customer = Add("Customer", "shop", {0, 600, 300, 700});
  AssociationChain* toCustomer = Associate(order, customer, kCardOne, "customer", 0xC0);
  // A to-one end produces a field with no collection element. Unlike the collection cases, this
  // expected text ends with a newline.
  EXPECT_EQ(Code(toCustomer, order, 35),
            "\n        <field name=\"customer\" persistence-modifier=\"persistent\">\n        </field>\n");
  // A bidirectional many-to-many: one end owns the join table, the other is mapped by it.
  CClass* tag = Add("Tag", "shop", {800, 600, 1100, 700});
  AssociationChain* tags = Associate(order, tag, kCard0ToMany, "tags", 0xC0, true);
  // Making the near end many as well turns the link into many-to-many. The Tag side's field owns
  // the join table Tag_orders, and Order's tags field refers to it through mapped-by="orders".
  tags->GetAnchor(0)->SetCardinality(kCard0ToMany);
  tags->GetAnchor(0)->SetRoleName("orders");
  EXPECT_TRUE(
      Has(Code(tags, tag, 35), "<field name=\"orders\" persistence-modifier=\"persistent\" table=\"Tag_orders\">"));
  EXPECT_TRUE(
      Has(Code(tags, order, 35), "<field name=\"tags\" persistence-modifier=\"persistent\"  mapped-by=\"orders\">"));

  // The complete Order file, now holding three relationship fields, must still parse.
  const std::string text = jdo->MappingFileText(*order);
  EXPECT_TRUE(ParsesAsXml(text, false)) << text;
}

// A map without a join table is keyed through an attribute named role plus "Key" on the target
// class. While that attribute is missing, each generation also raises a warning box.
TEST_F(JdoGeneratorTest, MapWithoutJoinTableAsksForTheKey) {
  AssociationChain* toItems = Associate(order, item, kCard0ToMany, "lineItems", 0xC1);
  // Associate already regenerated code and may have shown boxes, so the count starts from zero
  // here.
  boxes.Clear();  // what the new association's regeneration said
  EXPECT_EQ(Code(toItems, order, 35),
            "\n        <field name=\"lineItems\" persistence-modifier=\"persistent\">\n"
            "            <map key-type=\"java.lang.String\" value-type=\"shop.LineItem\"/>\n"
            "            <key mapped-by=\"lineItemsKey\" />\n"
            "        </field>");
  // Exactly one warning comes from this one generation.
  ASSERT_EQ(boxes.Count(), 1u);
  EXPECT_EQ(boxes.Last().caption, "Please add key attribute");
  EXPECT_EQ(boxes.Last().icon, MbIcon::Exclamation);
  EXPECT_TRUE(Has(boxes.Last().text, "from 'Order' to 'LineItem' and you are not using a joining table.\n"));
  EXPECT_TRUE(Has(boxes.Last().text, "called 'lineItemsKey', to the 'LineItem' class"));
  // Each time the mapping is generated, until the key is there.
  Code(toItems, order, 35);
  // A second generation without the key warns again, which makes two boxes.
  EXPECT_EQ(boxes.Count(), 2u);
  AddData(item, "String", "lineItemsKey");
  Code(toItems, order, 35);
  // Once LineItem has a String lineItemsKey, generation stays quiet and the count remains 2.
  EXPECT_EQ(boxes.Count(), 2u);
}

// Table-driven: for each flavour, the parts the root's text must hold, the parts the subclass's
// text must hold, and parts that may appear in neither.
TEST_F(JdoGeneratorTest, EachVendorsDistinguishingOutput) {
  CClass* special = Add("SpecialOrder", "shop", {0, 600, 300, 700});
  special->SetClassNumber(13);
  Inherit(special, order);
  struct Case {
    int vendor;
    std::vector<std::string> rootHas, subHas, neither;
  };
  // Flavours 0 and 1 use the 2.2 schema with inheritance and version elements. Flavours 2 to 4 use
  // the 1.0 schema. Flavours 2 and 3 name the superclass as an attribute, and 3 and 4 carry class
  // ids as vendor extensions.
  const std::vector<Case> cases = {
      {0,
       {"jdo_2_2.xsd", "<inheritance strategy=\"new-table\">",
        "<version strategy=\"version-number\" column=\"VERSION\" />"},
       {"<inheritance strategy=\"superclass-table\">"},
       {"persistence-capable-superclass", "<extension"}},
      {1,
       {"jdo_2_2.xsd", "<inheritance strategy=\"new-table\">", "<version strategy=\"version-number\""},
       {"<discriminator value=\"13\">"},
       {"persistence-capable-superclass", "<extension"}},
      {2,
       {"jdo_1_0.xsd"},
       {"persistence-capable-superclass=\"shop.Order\""},
       {"<inheritance", "<version", "<extension"}},
      {3,
       {"jdo_1_0.xsd", "<extension vendor-name=\"kodo\" key=\"jdbc-class-ind-value\" value=\"11\" />",
        "        <extension vendor-name=\"kodo\" key=\"jdbc-version-ind\" value=\"version-number\"> \n"
        "            <extension vendor-name=\"kodo\" key=\"column\" value=\"VERSION\" />\n"
        "        </extension>\n"},
       {"<extension vendor-name=\"kodo\" key=\"jdbc-class-ind-value\" value=\"13\" />",
        "persistence-capable-superclass=\"shop.Order\""},
       {"<inheritance", "<version", "versant"}},
      {4,
       {"jdo_1_0.xsd",
        "<extension vendor-name=\"versant\" key=\"jdbc-inheritance\" value=\"vertical\" />\n"
        "            <extension vendor-name=\"versant\" key=\"jdbc-class-id\" value=\"11\" />\n"},
       {"            <extension vendor-name=\"versant\" key=\"jdbc-class-id\" value=\"13\" />\n"},
       {"<inheritance", "<version", "kodo"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.vendor);
    UseVendor(c.vendor);
    const std::string root = jdo->MappingFileText(*order);
    const std::string sub = jdo->MappingFileText(*special);
    for (const std::string& part : c.rootHas) EXPECT_TRUE(Has(root, part)) << part << "\n" << root;
    for (const std::string& part : c.subHas) EXPECT_TRUE(Has(sub, part)) << part << "\n" << sub;
    for (const std::string& part : c.neither) EXPECT_FALSE(Has(root + sub, part)) << part;
    EXPECT_TRUE(ParsesAsXml(root, false)) << root;
    EXPECT_TRUE(ParsesAsXml(sub, false)) << sub;
  }
  // Versant with a column for the identity, and a class that needs no class id.
  UseVendor(4);
  // The third directive text becomes the datastore-identity column. Inheritance mapping 1 makes
  // the class-id extension print the literal {no} in place of 11.
  order->GetPersistenceDirectives()->SetThirdText("OID");
  jdo->SetInheritanceMapping(1);
  const std::string root = jdo->MappingFileText(*order);
  EXPECT_TRUE(Has(root, "        <datastore-identity column=\"OID\" />\n")) << root;
  EXPECT_TRUE(Has(root, "key=\"jdbc-class-id\" value=\"{no}\"")) << root;
}

TEST_F(JdoGeneratorTest, ClassWithoutPackageIsWellFormed) {
  CClass* loose = Add("Loose", "", {0, 600, 300, 700});
  // Checks every flavour index from 0 up to kVendorCount.
  for (int vendor = 0; vendor < JdoGen::kVendorCount; ++vendor) {
    UseVendor(vendor);
    const std::string text = jdo->MappingFileText(*loose);
    EXPECT_TRUE(ParsesAsXml(text, false)) << text;
    // An empty package name must not leave a line holding only ">", which would show an
    // attribute-less element split across lines.
    EXPECT_FALSE(Has(text, "\n>\n")) << text;
  }
  // Names and settings that are not plain text are escaped.
  jdo->SetOptimisticLockColumn("V\"<&>");
  UseVendor(0);
  EXPECT_TRUE(ParsesAsXml(jdo->MappingFileText(*loose), false));
}

TEST_F(JdoGeneratorTest, MissingFlavourIsReportedNotFollowed) {
  jdo->SetJdoVendor(nullptr);
  jdo->SetMetaDataScope(0);
  // With no flavour, the checked write refuses, shows kNoVendorMessage once and creates no
  // Order.jdo.
  EXPECT_FALSE(jdo->WriteMappingFileChecked(*order));
  ASSERT_EQ(boxes.Count(), 1u);
  EXPECT_EQ(boxes.Last().text, OODBGen_Jdo::kNoVendorMessage);
  EXPECT_FALSE(std::filesystem::exists(project.dir + "/shop/Order.jdo"));
  // What the directives dialog shows still comes out, without the flavour's parts.
  std::ostringstream shown;
  // The unchecked class mapping still works without a flavour, since only the flavour's own parts
  // are left out.
  jdo->WriteClassMapping(*order, shown);
  EXPECT_TRUE(Has(shown.str(), "<class name=\"Order\""));
  // A diagram file whose generator has no flavour reads, and generating reports it.
  for (bool text : {false, true}) {
    // A round trip through both the binary and the text diagram encodings must keep the flavour
    // null, not replace it with the default one.
    DiagramReadResult back = ReadDiagramBytes(BuildDiagramBytes(diagram, text), text, "noflavour");
    ASSERT_EQ(back.status, DiagramReadStatus::Loaded) << back.why;
    auto* read = dynamic_cast<OODBGen_Jdo*>(back.diagram->GetGenerator());
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->GetJdoVendor(), nullptr);
  }
}

TEST_F(JdoGeneratorTest, MetadataPerClassOrPerPackageWrittenWhenChanged) {
  UseVendor(0);
  jdo->SetMetaDataScope(0);
  Associate(order, item, kCard0ToMany, "lineItems", 0xC0);
  // Generate returns 0 on success. Its second argument is true only for a class whose file does
  // not yet exist.
  for (CClass* c : {order, item}) ASSERT_EQ(Generate(c, !std::filesystem::exists(PathOf(c))), 0) << c->GetNameText();
  const std::string path = project.dir + "/shop/Order.jdo";
  const std::string text = ReadBytes(path);
  EXPECT_TRUE(Has(text, "<field name=\"lineItems\"")) << text;
  EXPECT_TRUE(ParsesAsXml(text, false)) << text;
  EXPECT_TRUE(std::filesystem::exists(project.dir + "/shop/LineItem.jdo"));
  EXPECT_FALSE(std::filesystem::exists(project.dir + "/shop/package.jdo"));
  // Unchanged: not touched again.
  std::filesystem::last_write_time(path, std::filesystem::last_write_time(path) - std::chrono::hours(1));
  const auto backdated = std::filesystem::last_write_time(path);
  ASSERT_EQ(Generate(order, false), 0);
  EXPECT_EQ(std::filesystem::last_write_time(path), backdated);

  // Per package: one file holding both classes, no class files.
  std::filesystem::remove(path);
  // Scope 1 collects both classes into shop/package.jdo, and the removed Order.jdo is not written
  // again.
  jdo->SetMetaDataScope(1);
  ASSERT_EQ(Generate(order, false), 0);
  EXPECT_FALSE(std::filesystem::exists(path));
  const std::string package = ReadBytes(project.dir + "/shop/package.jdo");
  EXPECT_TRUE(Has(package, "<class name=\"Order\"") && Has(package, "<class name=\"LineItem\"")) << package;
  EXPECT_TRUE(ParsesAsXml(package, false)) << package;
}

TEST_F(JdoGeneratorTest, Manifest) {
  // Printer, added with false, gets no manifest entry. Customer, which has no package, is listed
  // at the project root as "Customer.jdo".
  Add("Printer", "", {0, 600, 300, 700}, false);
  Add("Customer", "", {0, 900, 300, 1000});
  std::string message;
  // The manifest is named after the diagram file, "shop.qdm" giving "shop.jdo_manifest.xml", and
  // holds one mapping line per class file.
  ASSERT_TRUE(jdo->GenerateManifestFor(Icons(), project.dir + "/shop.qdm", message));
  const std::string manifest = ReadBytes(project.dir + "/shop.jdo_manifest.xml");
  EXPECT_EQ(manifest,
            "        <mapping resource=\"shop/Order.jdo\"/>\n"
            "        <mapping resource=\"shop/LineItem.jdo\"/>\n"
            "        <mapping resource=\"Customer.jdo\"/>\n");
  EXPECT_TRUE(ParsesAsXml(manifest, true));
  EXPECT_TRUE(Has(message, "shop.jdo_manifest.xml' has just been generated.")) << message;
  // When the diagram's directory does not exist, generation fails and the message carries no
  // success text.
  EXPECT_FALSE(jdo->GenerateManifestFor(Icons(), project.dir + "/missing/shop.qdm", message));
  EXPECT_FALSE(Has(message, "has just"));
}

// A static member (a constant, a counter) is no JDO field, in a class's file or a package's; a
// persistent interface has no metadata file, so the manifest names none for it.
TEST_F(JdoGeneratorTest, StaticMembersAreNoFieldsAndTheManifestNamesNoInterface) {
  UseVendor(0);
  CClass* priced = Add("Priced", "shop", {0, 600, 300, 700});
  // Priced becomes an interface and Order's supertype, so Order's file must still compile and the
  // interface must get no metadata.
  priced->SetFlags(priced->GetFlags() | kClassFlagInterface);
  Inherit(order, priced);
  // The two static members, MAX_LINES and created, must be absent in both scopes, while the plain
  // count becomes a field.
  AddData(order, "int", "MAX_LINES", "10", kAccessPublic, true, true);
  AddData(order, "int", "created", "0", kAccessPrivate, true);
  AddData(order, "int", "count");
  // Runs class scope, then package scope, into the same project directory.
  for (uint8_t scope : {0, 1}) {
    SCOPED_TRACE(static_cast<int>(scope));
    jdo->SetMetaDataScope(scope);
    for (CClass* c : {priced, order, item})
      ASSERT_EQ(Generate(c, !std::filesystem::exists(PathOf(c))), 0) << c->GetNameText();
    const std::string text = ReadBytes(project.dir + (scope == 0 ? "/shop/Order.jdo" : "/shop/package.jdo"));
    EXPECT_TRUE(ParsesAsXml(text, false)) << text;
    EXPECT_TRUE(Has(text, "<field name=\"count\">")) << text;
    EXPECT_FALSE(Has(text, "MAX_LINES")) << text;
    EXPECT_FALSE(Has(text, "created")) << text;
  }
  std::string message;
  ASSERT_TRUE(jdo->GenerateManifestFor(Icons(), project.dir + "/shop.qdm", message));
  const std::string manifest = ReadBytes(project.dir + "/shop.jdo_manifest.xml");
  // The manifest still names the per-class files for Order and LineItem only, with nothing for the
  // interface Priced.
  EXPECT_EQ(manifest,
            "        <mapping resource=\"shop/Order.jdo\"/>\n"
            "        <mapping resource=\"shop/LineItem.jdo\"/>\n");
  EXPECT_TRUE(ParsesAsXml(manifest, true));
  // The three generated Java sources must compile together into the classes directory.
  EXPECT_EQ(Javac({PathOf(priced), PathOf(order), PathOf(item)}, project.dir + "/classes"), 0);
}

// A record older than the flavours takes the Versant Open Access one.
TEST(JdoGeneratorRecord, OlderFormatTakesVersantFlavour) {
  // The old record is built and read in both the binary and the text encoding.
  for (bool text : {false, true}) {
    auto buffer = std::make_unique<BufferOutputStream>(text);
    BufferOutputStream* raw = buffer.get();
    std::string bytes;
    {
      // The stream is stamped with VersionManager(5, 546), and the fields that follow form the
      // generator's record from before flavours existed: a string, an int16, two uint32 values and
      // a null object.
      ObjOutputStream out(std::move(buffer), 0x7ABBFAB0, std::make_unique<VersionManager>(5, 546));
      out.WriteString("db");
      out << int16_t{7} << uint32_t{0} << uint32_t{0};
      out.WriteObject(nullptr);
      // The bytes are taken while out is still alive, because raw points into the buffer that out
      // owns and destroys.
      bytes = raw->Contents();
    }
    ObjInputStream in(std::make_unique<MemoryInputStream>(bytes, text), 0x7ABBFAB0);
    // The generator is built from the stream and then reads its fields. Since the old record names
    // no flavour, it must end up with VoaJdoGen, not nullptr.
    OODBGen_Jdo g(&in);
    g.Read(in);
    ASSERT_NE(g.GetJdoVendor(), nullptr);
    EXPECT_EQ(g.GetJdoVendor()->GetClassId(), VoaJdoGen::kClassId);
  }
}

// CClass: construction, attribute texts, cascade placement, working copies, the record in every
// format version, the class-number fix-up, damaged records and base-class cycles.
#include <gtest/gtest.h>

#include "model/classmodel/CClass.h"
#include "model/classmodel/PtrArrayStream.h"
#include "model/elements/IconManager.h"
#include "model/projectseams/ProjectSeams.h"
#include "tests/model/classmodel/ClassModelTestUtil.h"
#include "zeps/ClassRegistry.h"

namespace {

// A code injector as the code writers define them; only its id matters to the class.
class FakeInjector : public Pobject {
public:
  // The id is registered by the fixture's SetUp, so a reader meeting it in a record can make one.
  // The value is the only payload written and read, which lets the round-trip and layout tests see
  // 77 or 5 come back.
  static constexpr int16_t kClassId = 14150;
  explicit FakeInjector(int32_t v = 0) : value(v) {}
  // The stream constructor leaves value at zero; Read fills it in afterwards.
  explicit FakeInjector(ObjInputStream*) {}
  int16_t GetClassId() const override { return kClassId; }
  const char* GetClassName() const override { return "FakeInjector"; }
  void Write(ObjOutputStream& out) override { out << value; }
  Pobject* Read(ObjInputStream& in) override {
    in >> value;
    return this;
  }
  int32_t value = 0;
};

class FakeContext : public ClassModelContext {
public:
  std::string GetDefaultPackage() override { return "com/acme"; }
  // Pre-increment from 5000, so the first class a test makes draws 5001, as the defaults test
  // expects.
  uint32_t NextClassNumber() override { return ++issued; }
  std::string GetHeaderExtension() override { return "hpp"; }
  std::string GetSourceExtension() override { return "java"; }
  // Records which diagram asked, so the fix-up test can check that the owner set on the class
  // reaches here. The returned 1000 is added to old stored numbers: -2 + 1000 = 998.
  uint16_t GetFirstClassId(Pobject* diagram) override {
    lastDiagram = diagram;
    return firstClassId;
  }
  // Aspect 2 gives "aspect2", the mapping element name the defaults test checks.
  std::string GetMappingAspectName(int aspect) override { return "aspect" + std::to_string(aspect); }
  uint32_t issued = 5000;
  uint16_t firstClassId = 1000;
  Pobject* lastDiagram = nullptr;
};

class FakeUi : public ClassModelUi {
public:
  // Counts layout recalculations. In the defaults test only the full constructor triggers one.
  void RecalcLayout(CClass&) override { ++recalcs; }
  int recalcs = 0;
};

class FakeSurface : public SlateAccess {
public:
  // Keeps every zoom, so a test can see where a newly placed class was shown.
  void ZoomToRect(const Rect& r) override { zoomed.push_back(r); }
  std::vector<Rect> zoomed;
};

class Classes : public ClassModelTest {
protected:
  // The base SetUp runs first so that seams exists. The fakes are wired in before any CClass is
  // built, because the constructors take their defaults from the context.
  void SetUp() override {
    ClassModelTest::SetUp();
    RegisterPersistentClass(FakeInjector::kClassId, &MakePersistent<FakeInjector>);
    seams->classModel = &context;
    seams->classModelUi = &ui;
    seams->slate = &surface;
  }
  FakeContext context;
  FakeUi ui;
  FakeSurface surface;
};

// Builds a class with the full constructor, placed by the cascade; the caller owns it. Each call
// moves the next cascade position on.
CClass* ProgramClass(const char* name, bool isInterface = false) {
  return new CClass(nullptr, name, "File.java", "pkg", "desc", false, true, false, "h", "java", isInterface, nullptr);
}

TEST_F(Classes, NewClassesTakeTheirDefaults) {
  // The rectangle constructor takes its package, header extension and number from the context:
  // "com/acme", "hpp" and 5001.
  CClass drawn(nullptr, "Drawn", Rect{1, 2, 3, 4});
  EXPECT_EQ(drawn.GetName(), "Drawn");
  EXPECT_EQ(drawn.GetFileName(), "RENAME");
  EXPECT_EQ(drawn.GetPackage(), "com/acme");
  EXPECT_EQ(drawn.GetDescription(), "Describe here");
  EXPECT_EQ(drawn.GetAccess(), 1);
  EXPECT_EQ(drawn.GetClassNumber(), 5001u);
  EXPECT_EQ(drawn.GetHeaderExtension(), "hpp");
  EXPECT_TRUE(drawn.IsPersistent());
  EXPECT_FALSE(drawn.IsLibraryClass());
  EXPECT_TRUE(drawn.IsCodeManaged());
  EXPECT_EQ(drawn.GetPhase(), 0);
  EXPECT_EQ(drawn.RectValue(), (Rect{1, 2, 3, 4}));
  EXPECT_FALSE(drawn.GetBaseLinks()->OwnsElements());
  EXPECT_TRUE(drawn.GetDataMembers()->OwnsElements());
  EXPECT_TRUE(drawn.GetMethods()->OwnsElements());
  EXPECT_TRUE(drawn.GetCodeInjectors()->OwnsElements());
  EXPECT_FALSE(drawn.HasPersistenceDirectives());
  EXPECT_EQ(drawn.GetTypeCode(), 276);
  EXPECT_STREQ(drawn.GetTypeName(), "CClass");
  EXPECT_EQ(drawn.GetColour(), 0xFFFFFFu);
  EXPECT_EQ(drawn.GetClassId(), 11);

  // Unlike the rectangle constructor, this one places the class by cascade, recalculates its
  // layout once and zooms to it at the first cascade slot.
  std::unique_ptr<CClass> made(
      new CClass(nullptr, "Made", "Made.java", "p", "d", true, false, true, "h", "jav", true, nullptr));
  EXPECT_EQ(made->GetModifierKind(), kModifierAbstract);
  EXPECT_FALSE(made->IsPersistent());
  EXPECT_FALSE(made->IsCodeManaged());
  EXPECT_EQ(made->GetFlags(), kClassFlagInterface);
  EXPECT_EQ(made->GetTemplateParameters(), "");
  EXPECT_EQ(made->GetPhase(), 4);
  EXPECT_EQ(ui.recalcs, 1);
  ASSERT_EQ(surface.zoomed.size(), 1u);
  EXPECT_EQ(surface.zoomed[0], (Rect{10, 10, 310, 110}));

  // The directives interface.
  EXPECT_EQ(drawn.GetHelpContextId(), 47);
  // These names come from the context's GetMappingAspectName with aspects 2 and 3.
  EXPECT_EQ(drawn.GetMappingElementName(), "aspect2");
  EXPECT_EQ(drawn.GetMappingSubelementName(), "aspect3");
  // Setting a text is what turns HasPersistenceDirectives true here.
  drawn.GetPersistenceDirectives()->SetThirdText("OID");
  EXPECT_TRUE(drawn.HasPersistenceDirectives());
}

TEST_F(Classes, NamesAreKeptToEightyCharacters) {
  // Both the constructor and SetFileName cut to 80 characters; a short name is kept whole.
  std::string longName(100, 'n');
  CClass c(nullptr, longName.c_str(), Rect{});
  EXPECT_EQ(c.GetName().size(), 80u);
  c.SetFileName(std::string(90, 'f'));
  EXPECT_EQ(c.GetFileName().size(), 80u);
  c.SetName("Short");
  EXPECT_EQ(c.GetName(), "Short");
}

TEST_F(Classes, AttributeTexts) {
  std::unique_ptr<CClass> c(ProgramClass("Shape"));
  c->SetHeaderExtension("hh");
  c->SetTemplateParameters("T");
  struct {
    int index;
    const char* text;
  } cases[] = {{0, "Shape"}, {1, "File.java"}, {2, "pkg"},         {3, "hh"},   {4, "java"},
               {5, "desc"},  {10, "f"},        {11, "persistent"}, {12, "f"},   {14, "f"},
               {15, "T"},    {6, "***"},       {13, "***"},        {-1, "***"}, {16, "***"}};
  for (auto& k : cases) EXPECT_EQ(c->GetFieldText(k.index), k.text) << k.index;
  c->SetModifierKind(kModifierAbstract);
  c->SetPersistent(false);
  c->SetLibraryClass(true);
  c->SetFlags(kClassFlagTemplate);
  // After its setter, each flag reads "t" and the persistence text reads "transient".
  EXPECT_EQ(c->GetFieldText(10), "t");
  EXPECT_EQ(c->GetFieldText(11), "transient");
  EXPECT_EQ(c->GetFieldText(12), "t");
  EXPECT_EQ(c->GetFieldText(14), "t");
  // Setting final replaces abstract, so index 10 drops back to "f".
  c->SetModifierKind(kModifierFinal);
  EXPECT_EQ(c->GetFieldText(10), "f") << "a final class is not abstract";
}

TEST_F(Classes, ModifierKindTextsStrategyNamesAndImportAttributes) {
  std::unique_ptr<CClass> c(ProgramClass("Shape"));
  // The text must match exactly, case included; kind 2 is final.
  c->SetModifierKindFromText("Final - can not be overridden");
  EXPECT_EQ(c->GetModifierKind(), 2);
  c->SetModifierKindFromText("final - can not be overridden");
  EXPECT_EQ(c->GetModifierKind(), 2) << "exact comparison: no match leaves the kind";
  EXPECT_EQ(CClass::GetInheritanceStrategyName(0), "Use project's strategy");
  EXPECT_EQ(CClass::GetInheritanceStrategyName(3), "Store fields in subclass table");

  // "DESCRIBE HERE" counts as unwritten and is replaced by "Round" below, while "Round" then
  // survives the next call.
  c->SetDescription("DESCRIBE HERE");
  c->SetAttributes(nullptr, "Circle", "Circle.java", "geo", "Round", true, false, true, "h", "java", true, "T");
  EXPECT_EQ(c->GetName(), "Circle");
  EXPECT_EQ(c->GetPackage(), "geo");
  EXPECT_EQ(c->GetDescription(), "Round");
  EXPECT_EQ(c->GetModifierKind(), 1);
  EXPECT_TRUE(c->IsInterface());
  EXPECT_EQ(c->GetTemplateParameters(), "T");
  // A null template text clears the parameters to "", while the interface bit set before stays.
  c->SetAttributes(nullptr, "Circle", "Circle.java", "geo", "Other", false, true, false, "h", "java", false, nullptr);
  EXPECT_EQ(c->GetDescription(), "Round") << "a written description stays";
  EXPECT_TRUE(c->IsInterface()) << "the interface bit is never cleared";
  EXPECT_EQ(c->GetTemplateParameters(), "");
}

TEST_F(Classes, CascadePlacementStaysOnTheSurface) {
  std::vector<Rect> rects;
  // Placements step 700 across and 1000 down, 29 to a row. The last left edge in a row is 10 + 28
  // × 700 = 19610.
  for (int i = 0; i < 2000; ++i) {
    std::unique_ptr<CClass> c(ProgramClass("C"));
    rects.push_back(c->RectValue());
  }
  EXPECT_EQ(rects[0], (Rect{10, 10, 310, 110}));
  EXPECT_EQ(rects[1], (Rect{710, 10, 1010, 110}));
  EXPECT_EQ(rects[28].left, 19610);
  EXPECT_EQ(rects[29], (Rect{10, 1010, 310, 1110})) << "the next row";
  // All 2000 placements must lie inside the surface bounds.
  for (std::size_t i = 0; i < rects.size(); ++i) {
    const Rect& r = rects[i];
    ASSERT_TRUE(r.left >= 0 && r.top >= 0 && r.right <= kSlateSurfaceSize && r.bottom <= kSlateSurfaceSize)
        << i << ": " << r.left << "," << r.top;
  }
  // Once the rows reach the bottom they start again at the top, shifted so that they show.
  auto wrapped =
      std::adjacent_find(rects.begin(), rects.end(), [](const Rect& a, const Rect& b) { return b.top < a.top; });
  // A top that decreases marks where the rows wrapped back up.
  ASSERT_NE(wrapped, rects.end());
  // This moves to the first rectangle after the wrap.
  ++wrapped;
  EXPECT_LT(wrapped->top, 1000);
  EXPECT_NE(wrapped->left, rects[0].left);
}

TEST_F(Classes, WorkingCopyAndDestruction) {
  // The class and its lists must leave the link alive, so live icons are counted before and after.
  int iconsBefore = Icon::GetLiveCount();
  auto* link = new Icon(nullptr, nullptr);
  {
    std::unique_ptr<CClass> c(ProgramClass("Orig"));
    c->SetTemplateParameters("K, V");
    c->SetPhase(2);
    c->SetEstimate(10);
    c->AddDataMember(new Data(c.get()));
    c->AddMethod(new FConstructor(c.get()));
    // The link is listed as a base link and attached both ways; the link's attached count of 1 is
    // checked below.
    c->GetBaseLinks()->Add(link);
    c->Attach(link);
    c->SetCodeInjector(new FakeInjector(1));
    c->GetPersistenceDirectives();
    {
      // The copy keeps the names, the template text and the phase. It gets no estimate, number,
      // member lists, directives or attachments.
      CClass copy(*c);
      EXPECT_EQ(copy.GetName(), "Orig");
      EXPECT_EQ(copy.GetTemplateParameters(), "K, V");
      EXPECT_EQ(copy.GetPhase(), 2);
      EXPECT_EQ(copy.GetEstimate(), 0);
      EXPECT_EQ(copy.GetClassNumber(), 0u);
      EXPECT_EQ(copy.GetDataMembers(), nullptr);
      EXPECT_EQ(copy.GetMethods(), nullptr);
      EXPECT_FALSE(copy.HasPersistenceDirectives());
      // The copy shares none of the original's lists: dying, it takes nothing with it.
      EXPECT_EQ(copy.GetAttachedCount(), 0);
      EXPECT_TRUE(copy.GetChildren().empty());
    }
    // The copy's death left the original's attachment in place.
    EXPECT_EQ(c->GetAttachedCount(), 1);
    EXPECT_EQ(link->GetAttachedCount(), 1);
    // The link is detached before the class dies, so the class does not reach the link from its
    // end.
    c->Detach(link);
    EXPECT_EQ(c->GetDataMembers()->size(), 1u);
    EXPECT_EQ(c->GetTemplateParameters(), "K, V");
    EXPECT_EQ(c->GetDataMembers()->At(0)->GetOwnerClass(), c.get());
  }
  // Members, methods and injectors went with the class; the base link is the diagram's.
  EXPECT_EQ(Icon::GetLiveCount(), iconsBefore + 1);
  delete link;
}

// A class with one of every list entry, written and read in both forms.
TEST_F(Classes, RecordRoundTripsByteExactInBothForms) {
  // Binary first, then text.
  for (bool text : {false, true}) {
    SCOPED_TRACE(text ? "text" : "binary");
    Icon diagram(nullptr, nullptr);  // stands in for the owning diagram
    Icon link(nullptr, nullptr);
    std::unique_ptr<CClass> c(ProgramClass("Order"));
    // An owner is set so that the record carries one; the read below must create it anew.
    c->SetOwnerObject(&diagram);
    c->SetFlags(kClassFlagTemplate);
    c->SetTemplateParameters("T extends Item");
    c->SetAccess(4);
    c->SetModifierKind(kModifierFinal);
    c->SetEstimate(-3);
    c->SetProgress(75);
    c->SetInheritanceStrategy(2);
    c->SetPhase(3);
    // The number goes beyond 16 bits, so all 32 bits must survive.
    c->SetClassNumber(0x89ABCDEF);
    c->AddDataMember(new Data(c.get(), "int", "qty", "Quantity", false, false, 3, "1"));
    c->AddDataMember(new Data(c.get(), "String", "id", "", true, true, 1, nullptr));
    c->AddMethod(new Function(c.get(), "int", "total", "int x = 2", "", kKindMethod, false, false, false, true, false,
                              false, 1, nullptr));
    c->AddMethod(new MessageResponse(c.get()));
    c->AddMethod(new FDestructor(c.get()));
    c->GetBaseLinks()->Add(&link);
    c->GetPersistenceDirectives()->SetFirstText("table=\"ORDERS\"");
    c->SetCodeInjector(new FakeInjector(77));

    // Write, read and write again. Equal bytes show that every field and list entry reaches the
    // record and returns.
    std::string bytes = WriteRoots({c.get()}, text);
    auto back = ReadRoot<CClass>(bytes, text);
    ASSERT_TRUE(back);
    EXPECT_EQ(WriteRoots({back.get()}, text), bytes);

    EXPECT_EQ(back->GetName(), "Order");
    EXPECT_EQ(back->GetTemplateParameters(), "T extends Item");
    EXPECT_EQ(back->GetAccess(), 4);
    EXPECT_EQ(back->GetModifierKind(), 2);
    EXPECT_EQ(back->GetEstimate(), -3);
    EXPECT_EQ(back->GetProgress(), 75);
    EXPECT_EQ(back->GetInheritanceStrategy(), 2);
    EXPECT_EQ(back->GetClassNumber(), 0x89ABCDEFu);
    // A number stored in the current format needs no fix-up.
    EXPECT_FALSE(back->IsClassNumberFixPending());
    ASSERT_EQ(back->GetDataMembers()->size(), 2u);
    ASSERT_EQ(back->GetMethods()->size(), 3u);
    for (Data* d : *back->GetDataMembers()) EXPECT_EQ(d->GetOwnerClass(), back.get());
    for (Function* f : *back->GetMethods()) EXPECT_EQ(f->GetOwnerClass(), back.get());
    // The list order is kept: the MessageResponse stays second of the three methods.
    EXPECT_STREQ(back->GetMethods()->At(1)->GetClassName(), "MessageResponse");
    EXPECT_EQ(back->GetPersistenceDirectives()->GetFirstText(), "table=\"ORDERS\"");
    ASSERT_EQ(back->GetCodeInjectors()->size(), 1u);
    EXPECT_EQ(static_cast<FakeInjector*>(back->GetCodeInjector(0))->value, 77);
    // The owner and the base link are objects of the diagram, not of the class.
    ASSERT_NE(back->GetOwnerObject(), nullptr);
    ASSERT_EQ(back->GetBaseLinks()->size(), 1u);
    // The read made a new owner and a new link that nothing else frees; these unique_ptrs take
    // them.
    std::unique_ptr<Pobject> owner(back->GetOwnerObject());
    std::unique_ptr<Icon> readLink(back->GetBaseLinks()->At(0));
  }
}

// The record's layout in the current format, written field by field.
void WriteClassRecord(ObjOutputStream& out, int16_t v, const std::string& name, const std::string& sourceExt,
                      const std::function<void(ObjOutputStream&)>& members = {}) {
  Icon iconPart(nullptr, nullptr);
  iconPart.Write(out);
  // From 565 on, the record has an owner object slot; a null here reads back as no owner.
  if (v >= 565) out.WriteObject(nullptr);
  // The member default, read back as 6.
  out << static_cast<uint8_t>(6);
  // From 568 on, the number is 32 bits. Before that, an int16 -2 reads as 0xFFFFFFFE with a fix-up
  // pending.
  if (v >= 568)
    out << static_cast<uint32_t>(0x00012345);
  else
    out << static_cast<int16_t>(-2);
  out.WriteString(name);
  out.WriteString("Old.java");
  out.WriteString("old/pkg");
  out.WriteString("An old class");
  out.WriteString("h");
  out.WriteString(sourceExt);
  out << static_cast<int16_t>(kClassFlagInterface);
  out.WriteString("");
  // The last int16 is the phase, 2, which the old-format test expects.
  out << true << static_cast<int16_t>(1) << static_cast<int16_t>(1) << false << true << static_cast<int16_t>(2);
  // From 569 on, the estimate 40 and the progress 50 follow; older records read both as zero.
  if (v >= 569) out << static_cast<uint16_t>(40) << static_cast<uint16_t>(50);
  // From 547 on, the inheritance strategy 3 follows; before that it reads as 0.
  if (v >= 547) out << static_cast<uint8_t>(3);
  WritePointerArray<Icon>(out, nullptr);
  // The caller may write the member list itself; otherwise the list is empty.
  if (members) {
    members(out);
  } else {
    WritePointerArray<Data>(out, nullptr);
  }
  WritePointerArray<Function>(out, nullptr);
  // From 533 on, a directives object with first text "x" follows, so HasPersistenceDirectives
  // reads true.
  if (v >= 533) {
    PersistenceDirectives directives;
    directives.SetFirstText("x");
    out.WriteObject(&directives);
  }
  // From 552 on, an injector list with one FakeInjector of value 5 follows.
  if (v >= 552) {
    PtrArray<Pobject> injectors(1, 3, false);
    FakeInjector injector(5);
    injectors.Add(&injector);
    WritePointerArray(out, &injectors);
  }
}

TEST_F(Classes, CurrentLayoutMatchesTheHandWrittenRecord) {
  for (bool text : {false, true}) {
    HandRecord hand(CClass::kClassId, "CClass",
                    [](ObjOutputStream& out) { WriteClassRecord(out, 576, "Old", "java"); });
    std::string bytes = WriteRoots({&hand}, text);
    auto back = ReadRoot<CClass>(bytes, text);
    ASSERT_TRUE(back);
    EXPECT_EQ(WriteRoots({back.get()}, text), bytes) << text;
  }
}

TEST_F(Classes, OldFormatsReadIntoTheRightFields) {
  for (bool text : {false, true}) {
    // The versions sit on both sides of the gates at 533, 547, 552, 565, 568 and 569.
    for (int16_t v : {514, 532, 546, 551, 564, 567, 568, 576}) {
      SCOPED_TRACE(std::to_string(v) + (text ? " text" : " binary"));
      HandRecord hand(CClass::kClassId, "CClass", [v](ObjOutputStream& out) {
        WriteClassRecord(out, v, "Old", "java", [v](ObjOutputStream& o) {
          // One data member in the layout of the same format.
          if (o.IsText())
            o.WriteBrace(true);
          else
            o << static_cast<uint16_t>(1);
          HandRecord member(Data::kClassId, "Data", [v](ObjOutputStream& m) {
            m << static_cast<int16_t>(3) << false << false;
            m.WriteString("int");
            m.WriteString("n");
            m.WriteString("");
            m << static_cast<int16_t>(0) << true;
            // After 514, two bytes follow; the second is read as Reserved2 (2). Without them,
            // Reserved2 reads 127.
            if (v > 514) m << static_cast<uint8_t>(1) << static_cast<uint8_t>(2);
            m << true << true;
            m.WriteString("5");
            // From 546 on, an object slot follows. From 532 to 545, a string follows that becomes
            // the member's first directive text.
            if (v >= 546)
              m.WriteObject(nullptr);
            else if (v >= 532)
              m.WriteString("attr");
          });
          o.WriteObject(&member);
          if (o.IsText()) o.WriteBrace(false);
        });
      });
      // The version is passed to both the writer and the reader so that the stream header and the
      // read agree.
      auto c = ReadRoot<CClass>(WriteRoots({&hand}, text, v), text, v);
      ASSERT_TRUE(c);
      EXPECT_EQ(c->GetName(), "Old");
      EXPECT_EQ(c->GetPackage(), "old/pkg");
      EXPECT_EQ(c->GetMemberDefault(), 6);
      EXPECT_TRUE(c->IsInterface());
      EXPECT_TRUE(c->GetReservedFlag());
      EXPECT_EQ(c->GetPhase(), 2);
      EXPECT_EQ(c->GetOwnerObject(), nullptr);
      // An int16 -2 widens to 0xFFFFFFFE.
      EXPECT_EQ(c->GetClassNumber(), v >= 568 ? 0x12345u : 0xFFFFFFFEu) << "a short number widens with its sign";
      EXPECT_EQ(c->IsClassNumberFixPending(), v < 568);
      EXPECT_EQ(c->GetEstimate(), v >= 569 ? 40 : 0);
      EXPECT_EQ(c->GetProgress(), v >= 569 ? 50 : 0);
      EXPECT_EQ(c->GetInheritanceStrategy(), v >= 547 ? 3 : 0);
      EXPECT_EQ(c->HasPersistenceDirectives(), v >= 533);
      EXPECT_EQ(c->GetCodeInjectors()->size(), v >= 552 ? 1u : 0u);
      ASSERT_EQ(c->GetDataMembers()->size(), 1u);
      Data* d = c->GetDataMembers()->At(0);
      EXPECT_EQ(d->GetOwnerClass(), c.get());
      EXPECT_STREQ(d->GetInitialValue(), "5");
      EXPECT_EQ(d->GetReserved2(), v > 514 ? 2 : 127);
      EXPECT_EQ(d->GetPersistenceDirectives()->GetFirstText(), v >= 532 && v < 546 ? "attr" : "");
    }
  }
}

TEST_F(Classes, SourceExtensionAlwaysReadsAsJavaAndLongNamesAreCut) {
  for (bool text : {false, true}) {
    // The stored extension is ignored: "jav", empty, "JAVA" and "cpp" all read back as "java".
    for (const char* ext : {"jav", "", "JAVA", "cpp"}) {
      HandRecord hand(CClass::kClassId, "CClass",
                      [ext](ObjOutputStream& out) { WriteClassRecord(out, 576, std::string(100, 'N'), ext); });
      auto c = ReadRoot<CClass>(WriteRoots({&hand}, text), text);
      ASSERT_TRUE(c) << ext;
      EXPECT_EQ(c->GetSourceExtension(), "java") << ext;
      // A 100-character stored name is cut to 80 on read.
      EXPECT_EQ(c->GetName(), std::string(80, 'N'));
    }
  }
}

TEST_F(Classes, OldClassNumbersAreFixedOnceAfterTheRead) {
  Icon diagram(nullptr, nullptr);
  for (int16_t v : {560, 567, 568}) {
    HandRecord hand(CClass::kClassId, "CClass", [v](ObjOutputStream& out) { WriteClassRecord(out, v, "Old", "java"); });
    auto c = ReadRoot<CClass>(WriteRoots({&hand}, false, v), false, v);
    ASSERT_TRUE(c);
    c->SetOwnerObject(&diagram);  // older files get their owner from the diagram reader
    uint32_t before = c->GetClassNumber();
    // 567 and 568 go through FixUpAfterRead. The second call shows that the cleared pending flag
    // stops a second addition.
    if (v >= 567) {
      c->FixUpAfterRead(v);
      c->FixUpAfterRead(v);
    } else {
      // The diagram reader runs no icon fix-ups for such files; it fixes the numbers alone.
      c->FixUpClassNumber();
      c->FixUpClassNumber();
    }
    // For 560 and 567, 0xFFFFFFFE + 1000 wraps to 998; 568 keeps the number it read.
    EXPECT_EQ(c->GetClassNumber(), v < 568 ? static_cast<uint32_t>(-2 + 1000) : before) << v;
    EXPECT_FALSE(c->IsClassNumberFixPending());
    if (v < 568) {
      // The owner set above is the diagram handed to GetFirstClassId.
      EXPECT_EQ(context.lastDiagram, &diagram);
    }
  }
}

TEST_F(Classes, DamagedRecordsEndTheReadWithAnException) {
  for (bool text : {false, true}) {
    // One member listed under two classes.
    Data shared(nullptr, "int", "x", "", false, false, 1, nullptr);
    auto listShared = [&](ObjOutputStream& o) {
      if (o.IsText())
        o.WriteBrace(true);
      else
        o << static_cast<uint16_t>(1);
      o.WriteObject(&shared);
      if (o.IsText()) o.WriteBrace(false);
    };
    HandRecord first(CClass::kClassId, "CClass",
                     [&](ObjOutputStream& out) { WriteClassRecord(out, 576, "A", "java", listShared); });
    HandRecord second(CClass::kClassId, "CClass",
                      [&](ObjOutputStream& out) { WriteClassRecord(out, 576, "B", "java", listShared); });
    auto both = std::make_unique<BufferOutputStream>(text);
    // The raw pointer keeps the buffer after ownership moves into out; the contents are taken
    // while out lives.
    BufferOutputStream* raw = both.get();
    ObjOutputStream out(std::move(both), kDiagramMagic, std::make_unique<VersionManager>(5, 576));
    out.WriteObject(&first);
    out.WriteObject(&second);
    std::string bytes = raw->Contents();
    {
      FormatVersionScope scope(576);
      auto in = OpenStream(bytes, text);
      // The first class reads whole and is freed by the unique_ptr.
      std::unique_ptr<Pobject> a(in->ReadObject());
      TESSARY_LSAN_DISABLE();  // the half-read second class belongs to nobody
      // The second listing of the same member throws while the second class is half built.
      EXPECT_THROW(in->ReadObject(), ZepsException) << text;
      TESSARY_LSAN_ENABLE();
    }

    // Truncated anywhere inside the record.
    std::unique_ptr<CClass> c(ProgramClass("Whole"));
    c->AddDataMember(new Data(c.get()));
    c->AddMethod(new FConstructor(c.get()));
    std::string record = WriteRoots({c.get()}, text);
    std::size_t n = record.size();
    // The cuts fall at half, two thirds, three quarters and just short of the end: 30 characters
    // for text, one byte for binary.
    for (std::size_t cut : {n / 2, n * 2 / 3, n * 3 / 4, n - (text ? 30 : 1)})
      EXPECT_TRUE(ReadThrows(record.substr(0, cut), text)) << text << " cut " << cut;
  }
}

TEST_F(Classes, BaseClassWalksStopOnACycle) {
  std::unique_ptr<CClass> a(ProgramClass("A")), b(ProgramClass("B")), c(ProgramClass("C")), d(ProgramClass("D"));
  std::vector<std::unique_ptr<Icon>> links;
  // Each link is attached to both classes and listed as a base link of the subclass.
  auto extend = [&](CClass* sub, CClass* base) {
    links.push_back(std::make_unique<Icon>(nullptr, nullptr));
    Icon* link = links.back().get();
    link->Attach(sub);
    link->Attach(base);
    sub->GetBaseLinks()->Add(link);
  };
  extend(a.get(), b.get());
  extend(b.get(), c.get());
  extend(c.get(), a.get());  // a cycle only a damaged file can hold
  // With false, only direct bases count: a reaches b but not c.
  EXPECT_TRUE(a->InheritsFrom(b.get(), false));
  EXPECT_FALSE(a->InheritsFrom(c.get(), false));
  // With true, the walk follows the chain. It stops on the cycle and still finds a itself through
  // c.
  EXPECT_TRUE(a->InheritsFrom(c.get(), true));
  EXPECT_FALSE(a->InheritsFrom(d.get(), true));
  EXPECT_TRUE(a->InheritsFrom(a.get(), true));
  // Only a lists a link whose base is b.
  EXPECT_EQ(b->GetSubclasses(), std::vector<CClass*>{a.get()});
  // d has no subclasses, so only d is selected.
  d->SelectWithSubclasses(true);
  EXPECT_EQ(GetSelection().Size(), 1u);
  GetSelection().ClearSelection();
  // With false, only c is selected, though b extends it.
  c->SelectWithSubclasses(false);
  EXPECT_EQ(GetSelection().Size(), 1u);
  GetSelection().ClearSelection();
  b->SelectWithSubclasses(true);  // b <- a <- c <- b: each once
  EXPECT_EQ(GetSelection().Size(), 3u);
  EXPECT_TRUE(a->IsSelected() && b->IsSelected() && c->IsSelected());
  GetSelection().ClearSelection();
  // Detaching a link drops it from the base links.
  a->Detach(links[0].get());
  EXPECT_TRUE(a->GetBaseLinks()->IsEmpty());
  EXPECT_FALSE(a->InheritsFrom(b.get(), true));
  // The attachments made by extend are undone, so none are left when the classes and links are
  // freed.
  for (auto& link : links) {
    link->Detach(a.get());
    link->Detach(b.get());
    link->Detach(c.get());
  }
}

}  // namespace

#include "model/project/Diagram.h"
#include "model/project/DiagramFile.h"

namespace {

// The class-number fix-up runs only for diagram files of format 567 and later; older files keep
// the numbers they stored (the discriminators their mappings were generated with).
TEST_F(Classes, ClassNumbersOfFilesBefore567AreKeptAsStored) {
  // 564, 567 and 568 bracket the format that runs the fix-up.
  for (int16_t v : {564, 567, 568}) {
    SCOPED_TRACE(v);
    HandRecord cls(CClass::kClassId, "CClass", [v](ObjOutputStream& out) { WriteClassRecord(out, v, "Old", "java"); });
    // A diagram record holds four strings, an icon list holding the class, an int16 100, a
    // package, an int16 1 and a null object.
    HandRecord diagram(ClassDiagram::kClassId, "ClassDiagram", [&](ObjOutputStream& out) {
      for (const char* s : {"name", "description", "notes", "analyst"}) out.WriteString(s);
      if (out.IsText()) {
        out.WriteBrace(true);
        out.WriteObject(&cls);
        out.WriteBrace(false);
      } else {
        out << static_cast<uint16_t>(1);
        out.WriteObject(&cls);
      }
      out << static_cast<int16_t>(100);
      out.WriteString("pkg");
      out << static_cast<int16_t>(1);
      out.WriteObject(nullptr);
    });
    // The diagram is written as text and read back as text below.
    auto buffer = std::make_unique<BufferOutputStream>(true);
    BufferOutputStream* raw = buffer.get();
    std::string bytes;
    {
      ObjOutputStream out(std::move(buffer), kDiagramMagic, std::make_unique<VersionManager>(5, v));
      // The top-level count: one diagram follows.
      out << static_cast<uint16_t>(1);
      out.WriteObject(&diagram);
      bytes = raw->Contents();
    }
    DiagramReadResult result = ReadDiagramBytes(bytes, true, "old.qdm");
    ASSERT_EQ(result.status, DiagramReadStatus::Loaded) << result.why;
    auto* read = dynamic_cast<CClass*>((*result.diagram->GetIcons())[0]);
    ASSERT_NE(read, nullptr);
    const uint32_t stored = v >= 568 ? 0x12345u : 0xFFFFFFFEu;
    // Only 567 adds the first class id: 0xFFFFFFFE + 1000 wraps to 998. 564 keeps 0xFFFFFFFE and
    // 568 keeps 0x12345.
    EXPECT_EQ(read->GetClassNumber(), v == 567 ? stored + context.firstClassId : stored);
  }
}

}  // namespace

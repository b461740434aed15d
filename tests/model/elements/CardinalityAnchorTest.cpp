// CardinalityAnchor: placement facing a point and in corner sectors, flush ends kept through a
// class growing, label placement, the record and every version gate of older files.
#include <gtest/gtest.h>

#include "model/classmodel/ClassModelState.h"
#include "model/elements/DragState.h"
#include "model/project/DiagramFile.h"
#include "tests/model/elements/RelationshipTestSupport.h"
#include "zeps/ZepsException.h"

namespace {

class CardinalityAnchorTest : public RelationshipTest {
protected:
  // Writes the whole diagram and reads it back as a diagram file holds it, so that every icon
  // has its owner; gives the association read back.
  std::unique_ptr<ClassDiagram> ReadBackDiagram(bool text, AssociationChain*& association) {
    const std::string bytes = StreamBytes(text, [&](ObjOutputStream& out) { out.WriteObject(diagram.get()); });
    auto in = OpenStream(bytes, text);
    std::unique_ptr<ClassDiagram> back(in->ReadObjectAs<ClassDiagram>());
    association = nullptr;
    if (!back) return back;
    in->HandOver();
    for (std::size_t i = 0; i < back->GetIcons()->size(); ++i)
      if (auto* a = dynamic_cast<AssociationChain*>((*back->GetIcons())[i])) association = a;
    return back;
  }
};

TEST_F(CardinalityAnchorTest, AnEndDraggedPastACornerTakesTheSideOfThatSector) {
  CClass* a = Class("A", {0, 0, 400, 100});
  CClass* b = Class("B", {1000, 0, 1200, 100});
  AssociationChain* assoc = Associate(a, b, 0);
  CardinalityAnchor* end = assoc->GetAnchor(0);
  struct Case {
    Point p;
    int side;
    bool straight;  // true: beside a side; false: in a corner region
  };
  const Case cases[] = {
      {{200, -10}, 0, true},   {{200, 110}, 2, true},   {{-10, 50}, 3, true},
      {{410, 50}, 1, true},    {{500, 0}, 1, false},    {{500, -30}, 0, false},
      {{450, -300}, 0, false}, {{-300, 150}, 3, false}, {{-100, 500}, 2, false},
  };
  for (const Case& c : cases) {
    Rect r{0, 0, 20, 20};
    uint8_t side = kNoSide;
    EXPECT_EQ(end->PlaceFacing(c.p.x, c.p.y, r, side), c.straight) << c.p.x << "," << c.p.y;
    EXPECT_EQ(side, c.side) << c.p.x << "," << c.p.y;
    EXPECT_EQ(end->GetSide(), c.side);
  }
  // Flush outside the side it sits on, slid into the class's extent.
  Rect r{0, 0, 20, 20};
  uint8_t side = kNoSide;
  end->PlaceFacing(395, -5, r, side);
  EXPECT_EQ(r, (Rect{380, -20, 400, 0}));
  Point link;
  end->SetRect(r);
  end->SetSide(0);
  end->GetLinkPoint(link);
  EXPECT_EQ(link, (Point{390, -20}));
}

TEST_F(CardinalityAnchorTest, DraggingAnEndAroundACornerMovesItAndTheLineToTheNewSide) {
  CClass* a = Class("A", {0, 0, 400, 100});
  CClass* b = Class("B", {1000, 0, 1200, 100});
  AssociationChain* assoc = Associate(a, b, 2);
  CardinalityAnchor* end = assoc->GetAnchor(0);
  ASSERT_EQ(end->GetSide(), 1);
  const Rect start = end->RectValue();
  DragState& drag = GetDragState();
  drag.buttonState = 2;
  // Dragged from the right side round the corner to below the class.
  end->TrackDrag(300, 160, 0, 0, 0, -100, 120, kTrackDraw);
  EXPECT_EQ(drag.outlines[end].size(), 2u);
  EXPECT_EQ(end->RectValue(), start);  // nothing moves before the commit
  end->TrackDrag(300, 160, 0, -100, 120, -100, 120, kTrackErase | kTrackCommit);
  EXPECT_EQ(end->GetSide(), 2);
  EXPECT_EQ(end->RectValue().top, 100);
  Point p;
  end->GetLinkPoint(p);
  EXPECT_EQ(assoc->GetFirstPoint(), p);
  EXPECT_EQ(drag.outlines.count(end), 0u);
}

TEST_F(CardinalityAnchorTest, FlushEndsSurviveTheClassGrowing) {
  CClass* a = Class("A", {0, 0, 400, 100});
  CClass* b = Class("B", {1000, 0, 1200, 100});
  AssociationChain* assoc = Associate(a, b, 2);
  CardinalityAnchor* atA = assoc->GetAnchor(0);
  CardinalityAnchor* atB = assoc->GetAnchor(1);
  atA->SetSide(0);
  atA->SetRect(Rect{0, -20, 20, 0});  // flush with the left end of A's top side
  atB->SetSide(2);
  atB->SetRect(Rect{1180, 100, 1200, 120});  // flush with the right end of B's bottom side
  const std::string location = StreamBytes(false, [&](ObjOutputStream& out) { atA->WriteLocation(out); });
  const std::string header = StreamBytes(false, [](ObjOutputStream&) {});
  EXPECT_EQ(location.substr(header.size()), std::string("\x80\0\0\0", 4));

  for (bool text : {false, true}) {
    AssociationChain* back = nullptr;
    std::unique_ptr<ClassDiagram> read = ReadBackDiagram(text, back);
    ASSERT_NE(read, nullptr);
    ASSERT_NE(back, nullptr);
    back->GetSource()->SetRect(Rect{-200, -50, 400, 100});
    back->GetTarget()->SetRect(Rect{1000, 0, 1500, 300});
    back->FixUpAfterRead(kCurrentFormatVersion);
    EXPECT_EQ(back->GetAnchor(0)->RectValue(), (Rect{-200, -70, -180, -50}));
    EXPECT_EQ(back->GetAnchor(1)->RectValue(), (Rect{1480, 300, 1500, 320}));
    Point p;
    back->GetAnchor(0)->GetLinkPoint(p);
    EXPECT_EQ(back->GetFirstPoint(), p);
    EXPECT_EQ(back->GetAnchor(1)->GetRoleText()->GetAnchor(), back->GetAnchor(1));
  }
}

TEST_F(CardinalityAnchorTest, LabelsSitBesideTheLinkPointOfEachSide) {
  CClass* a = Class("Order", {0, 0, 400, 100});
  CClass* b = Class("LineItem", {1000, 0, 1200, 100});
  AssociationChain* assoc = Associate(a, b, 2);
  CardinalityAnchor* end = assoc->GetAnchor(1);
  RoleText* label = end->GetRoleText();
  ASSERT_NE(label, nullptr);
  // The label measures 160 by 25 ("lineItems 0..*" at 10 units a character, plus margins).
  label->RecalcBounds();
  ASSERT_EQ(label->RectValue().Width(), 160);
  ASSERT_EQ(label->RectValue().Height(), 25);
  struct Case {
    uint8_t side;
    Point topLeft;
  };
  // Link point of the end at (500, 500) as 20 by 20: side 0 (510, 500), 1 (520, 510),
  // 2 (510, 520), 3 (500, 510).
  const Case cases[] = {{0, {430, 463}}, {1, {520, 473}}, {2, {430, 532}}, {3, {340, 473}}};
  for (const Case& c : cases) {
    end->SetRect(Rect{500, 500, 520, 520});
    end->SetSide(c.side);
    end->PlaceRoleText();
    EXPECT_EQ((Point{label->RectValue().left, label->RectValue().top}), c.topLeft) << int{c.side};
  }
}

// Writes an association end's record as a file of an older format held it.
class OldEndRecord : public Pobject {
public:
  explicit OldEndRecord(int16_t v) : version(v) {}
  int16_t GetClassId() const override { return CardinalityAnchor::kClassId; }
  const char* GetClassName() const override { return "OldEndRecord"; }
  void Write(ObjOutputStream& out) override {
    if (version < 567)
      out << int32_t{5} << int32_t{6} << int32_t{25} << int32_t{26};
    else
      out << int32_t{70};
    if (out.IsText()) {
      out.WriteBrace(true);
      out.WriteBrace(false);
    } else {
      out << uint16_t{0};
    }
    out << uint8_t{1} << uint16_t{1} << uint8_t{1};
    if (version >= 521) out << false;
    if (version >= 528) out << uint16_t{3};
    out << uint16_t{0x81} << uint8_t{2};
    out.WriteString("items");
    out.WriteObject(nullptr);
    out << uint8_t{0} << uint8_t{127};
    if (version == 533) out.WriteString("dropped");
    if (version >= 561) out << true << false << true << false;
    if (version >= 534) out.WriteObject(nullptr);
  }
  Pobject* Read(ObjInputStream&) override { return this; }
  int16_t version;
};

template <class WriteFn>
std::string VersionedBytes(bool text, int16_t version, WriteFn write) {
  auto buffer = std::make_unique<BufferOutputStream>(text);
  BufferOutputStream* raw = buffer.get();
  ObjOutputStream out(std::move(buffer), kTestMagic, std::make_unique<VersionManager>(5, version));
  write(out);
  return raw->Contents();
}

TEST_F(CardinalityAnchorTest, OlderRecordsReadWithTheirDefaults) {
  struct Case {
    int16_t version;
    bool answer;  // the access-methods question
    bool persistent;
    uint16_t visibility;
    bool getter, setter;
    Rect rect;
  };
  const Case cases[] = {
      {520, false, true, 1, false, false, {5, 6, 25, 26}}, {527, true, false, 1, true, true, {5, 6, 25, 26}},
      {533, true, false, 3, true, true, {5, 6, 25, 26}},   {560, false, false, 3, false, false, {5, 6, 25, 26}},
      {561, false, false, 3, true, false, {5, 6, 25, 26}}, {567, false, false, 3, true, false, {70, 0, 0, 0}},
      {576, true, false, 3, true, false, {70, 0, 0, 0}},
  };
  for (bool text : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << c.version << (text ? " text" : " binary"));
      SetAutoAccessMethodsAnswer(c.answer);
      OldEndRecord old(c.version);
      const std::string bytes = VersionedBytes(text, c.version, [&](ObjOutputStream& out) { out.WriteObject(&old); });
      auto in = OpenStream(bytes, text);
      ASSERT_TRUE(in->IsValid());
      std::unique_ptr<CardinalityAnchor> end(in->ReadObjectAs<CardinalityAnchor>());
      ASSERT_NE(end, nullptr);
      EXPECT_EQ(end->GetNavigability(), 1);
      EXPECT_EQ(end->GetCardinality(), 1);
      EXPECT_EQ(end->GetEnd(), 1);
      EXPECT_EQ(end->IsPersistent(), c.persistent);
      EXPECT_EQ(end->GetVisibility(), c.visibility);
      EXPECT_EQ(*end->GetReferenceOption(), 0x81);
      EXPECT_EQ(end->GetReferenceOptionKind(), 2);
      EXPECT_EQ(end->GetSide(), 2);
      EXPECT_EQ(end->GetRoleName(), "items");
      EXPECT_EQ(end->GetGenerateGetter(), c.getter);
      EXPECT_EQ(end->GetGenerateSetter(), c.setter);
      EXPECT_EQ(end->GetGenerateAddTo(), c.version >= 561 ? true : c.answer);
      // From 567 on the one stored value waits in the left edge for the fix-up.
      if (c.version >= 567)
        EXPECT_EQ(end->RectValue().left, c.rect.left);
      else
        EXPECT_EQ(end->RectValue(), c.rect);
      EXPECT_FALSE(end->HasPersistenceDirectives());
    }
  }
}

TEST_F(CardinalityAnchorTest, ReferenceOptionHelpers) {
  EXPECT_EQ(GetReferenceOptionKind(0x80), 2);
  EXPECT_EQ(GetReferenceOptionKind(0x05), 1);
  EXPECT_EQ(GetReferenceOptionKind(0x00), 0);
  uint16_t option = 0x1C3;
  SetReferenceOptionIndex(option, 5);
  EXPECT_EQ(option, 0x105);
  EXPECT_STREQ(GetCardinalityText(1), "0..m");
  EXPECT_STREQ(GetCardinalityText(4), "??");
  EXPECT_STREQ(CardinalityAnchor::GetKindText(2), "contains");
}

// An association names its classes and an end its role label only by reference: a file whose
// classes are not drawn on the diagram (nobody owns them) is refused, and every cut of a diagram
// with associations frees all it made (the sanitizer build's leak check sees anything left).
TEST_F(CardinalityAnchorTest, ReferencedOnlyClassesAreRefusedAndDamagedReadsFreeAll) {
  CClass* a = Class("A", {0, 0, 400, 100});
  CClass* b = Class("B", {1000, 0, 1200, 100});
  ASSERT_NE(Associate(a, b, 2), nullptr);
  for (bool text : {true, false}) {
    const std::string whole = BuildDiagramBytes(*diagram, text);
    int refused = 0;
    for (std::size_t cut = 1; cut < whole.size(); cut += text ? 7 : 3) {
      DiagramReadResult result = ReadDiagramBytes(whole.substr(0, cut), text, "cut.qdm");
      if (result.status != DiagramReadStatus::Loaded) ++refused;
    }
    EXPECT_GT(refused, 0);
    DiagramReadResult full = ReadDiagramBytes(whole, text, "whole.qdm");
    ASSERT_EQ(full.status, DiagramReadStatus::Loaded) << full.why;
    EXPECT_EQ(full.diagram->GetIcons()->size(), 3u);
  }
  // Only the association is listed; its classes are written inside it, owned by nothing.
  diagram->GetIcons()->Detach(a);
  diagram->GetIcons()->Detach(b);
  std::unique_ptr<CClass> keepA(a), keepB(b);
  for (bool text : {true, false}) {
    DiagramReadResult result = ReadDiagramBytes(BuildDiagramBytes(*diagram, text), text, "orphans.qdm");
    EXPECT_EQ(result.status, DiagramReadStatus::Damaged);
    EXPECT_NE(result.why.find("belongs to nothing"), std::string::npos) << result.why;
  }
  diagram->GetIcons()->Add(keepA.release());
  diagram->GetIcons()->Add(keepB.release());
}

// A diagram file whose root is an association end: the end and the role label it names are
// freed with the refused read (the sanitizer build's leak check sees anything left).
TEST_F(CardinalityAnchorTest, AnEndAsTheRootOfADiagramFileIsRefusedAndFreed) {
  CClass* a = Class("A", {0, 0, 400, 100});
  CClass* b = Class("B", {1000, 0, 1200, 100});
  AssociationChain* assoc = Associate(a, b, 2);
  ASSERT_NE(assoc, nullptr);
  ASSERT_NE(assoc->GetAnchor(1)->GetRoleText(), nullptr);
  for (bool text : {true, false}) {
    const std::string bytes = StreamBytes(text, [&](ObjOutputStream& out) {
      out << static_cast<uint16_t>(1);
      out.WriteObject(assoc->GetAnchor(1));
    });
    DiagramReadResult result = ReadDiagramBytes(bytes, text, "end.qdm");
    EXPECT_EQ(result.status, DiagramReadStatus::WrongRoot) << result.why;
    EXPECT_EQ(result.diagram, nullptr);
  }
}

}  // namespace

// An end never keeps a label that nothing owns: without an association there is none, and a
// label that a file names but does not give to the end's association is dropped.
TEST_F(CardinalityAnchorTest, AnEndKeepsOnlyALabelItsAssociationOwns) {
  const int before = Icon::GetLiveCount();
  {
    CardinalityAnchor loose(nullptr, nullptr, 0, 1, kNavNone, false);
    loose.CreateRoleText(nullptr);
    EXPECT_EQ(loose.GetRoleText(), nullptr);
  }
  EXPECT_EQ(Icon::GetLiveCount(), before);

  CClass* a = Class("A", {0, 0, 400, 100});
  CClass* b = Class("B", {1000, 0, 1200, 100});
  Associate(a, b, 0);
  std::string bytes = StreamBytes(true, [&](ObjOutputStream& out) { out.WriteObject(diagram.get()); });
  // The association's child list names both labels after its two ends; leave the first out.
  const std::string children = "/ObjIdx/ 02 00000005 /ObjIdx/ 02 00000007";
  const std::size_t at = bytes.find(children);
  ASSERT_NE(at, std::string::npos);
  bytes.replace(at, children.size(), "/ObjIdx/ 02 00000007");
  std::unique_ptr<ClassDiagram> back;
  try {
    auto in = OpenStream(bytes, true);
    back.reset(in->ReadObjectAs<ClassDiagram>());
    if (back) in->HandOver();
  } catch (const ZepsException&) {
    return;  // refused as damaged: as good
  }
  ASSERT_NE(back, nullptr);
  for (Icon* icon : *back->GetIcons())
    if (auto* association = dynamic_cast<AssociationChain*>(icon)) {
      EXPECT_EQ(association->GetAnchor(0)->GetRoleText(), nullptr);
      ASSERT_NE(association->GetAnchor(1)->GetRoleText(), nullptr);
      // What loaded saves again without touching a freed label.
      StreamBytes(true, [&](ObjOutputStream& out) { out.WriteObject(back.get()); });
    }
}

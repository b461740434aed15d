// A diagram holding an inheritance link, an association with both ends and a dependency is saved
// and opened again in both file forms, and saved again byte for byte the same.
#include "ProjectTestSupport.h"
#include "model/classmodel/CardinalityAnchor.h"
#include "model/classmodel/Relationship.h"
#include "model/project/DiagramFile.h"

namespace {

// Fixture run once per file form; the parameter is true for the text form and false for the binary
// one.
class LinkDiagramTest : public ProjectTest, public ::testing::WithParamInterface<bool> {
protected:
  // Drawn from the centre of a to the centre of b, as the slate draws it.
  static AssociationChain* Associate(ClassDiagram& d, CClass* a, CClass* b, int kind, bool bidirectional) {
    // The temporary chain starts at a's centre and takes b's centre as its second point; Make
    // turns it into an association ending at b, and release hands ownership to the diagram through
    // AddIcon, so the returned pointer stays owned by d.
    const Point pa = GetRectCentre(a->RectValue()), pb = GetRectCentre(b->RectValue());
    LinkChain drawn(nullptr, a, pa.x, pa.y);
    drawn.SetPoint(1, pb);
    AssociationChain* made = AssociationChain::Make(nullptr, drawn, b, kind, bidirectional).release();
    d.AddIcon(made);
    return made;
  }
};

// Collects only the icons of the diagram's own list that are of type T, in list order; children of
// icons are not searched.
template <class T>
std::vector<T*> IconsOf(ClassDiagram& d) {
  std::vector<T*> found;
  for (Icon* icon : *d.GetIcons())
    if (auto* t = dynamic_cast<T*>(icon)) found.push_back(t);
  return found;
}

TEST_P(LinkDiagramTest, LinksSurviveSaveAndReopen) {
  const bool text = GetParam();
  ClassDiagram d;
  CurrentDiagramScope current(&d);
  // Classes are added in this order, so after the read the class list runs Order, LineItem,
  // Entity, Printer, which the indexes below rely on.
  CClass* order = AddClass(d, "shop", "Order", 1);
  CClass* item = AddClass(d, "shop", "LineItem", 0);
  CClass* entity = AddClass(d, "shop", "Entity", 0);
  CClass* printer = AddClass(d, "shop", "Printer", 0);
  // Order sits top left, LineItem top right, Entity below Order and Printer below LineItem, so
  // each link runs straight between two boxes.
  order->SetRect(Rect{0, 0, 300, 200});
  item->SetRect(Rect{800, 0, 1100, 200});
  entity->SetRect(Rect{0, 700, 300, 900});
  printer->SetRect(Rect{800, 700, 1100, 900});
  BaseClassRef* inherit = order->AddBaseClass(entity, 1, false).release();
  ASSERT_NE(inherit, nullptr);
  d.AddIcon(inherit);
  // x 150 is the middle of both Order's and Entity's widths and y 450 lies between Order's bottom
  // (200) and Entity's top (700).
  ASSERT_TRUE(inherit->AddBend(150, 450, 0, false));  // a bend is kept in the file
  inherit->Reroute(false, false);
  AssociationChain* assoc = Associate(d, order, item, 2, true);
  assoc->GetAnchor(0)->SetRoleName("order");
  assoc->GetAnchor(1)->SetVisibility(kVisPrivate);
  AssociationChain* depends = Associate(d, order, printer, 6, false);
  ASSERT_TRUE(assoc && depends);
  EXPECT_EQ(depends->GetPenStyle(), 1);

  const std::string path = Proj(text ? "links.qdm" : "links.qdw");
  // These bytes are the reference for the final check that the diagram read back writes the same
  // file.
  ASSERT_TRUE(IsSaved(SaveDiagramFile(d, path)));
  const std::string bytes = ReadBytes(path);
  DiagramReadResult back = ReadDiagramBytes(bytes, text, "links");
  ASSERT_EQ(back.status, DiagramReadStatus::Loaded) << back.why;
  ClassDiagram& r = *back.diagram;
  CurrentDiagramScope readCurrent(&r);

  std::vector<CClass*> classes = IconsOf<CClass>(r);
  ASSERT_EQ(classes.size(), 4u);
  CClass* rOrder = classes[0];
  std::vector<BaseClassRef*> bases = IconsOf<BaseClassRef>(r);
  std::vector<AssociationChain*> assocs = IconsOf<AssociationChain>(r);
  ASSERT_EQ(bases.size(), 1u);
  ASSERT_EQ(assocs.size(), 2u);
  EXPECT_EQ(bases[0]->GetSubclass(), rOrder);
  EXPECT_EQ(bases[0]->GetBaseClass(), classes[2]);
  EXPECT_EQ(rOrder->GetBaseLinks()->At(0), bases[0]);
  EXPECT_TRUE(rOrder->InheritsFrom(classes[2], false));
  ASSERT_EQ(bases[0]->GetPointCount(), inherit->GetPointCount());
  for (int i = 0; i < inherit->GetPointCount(); ++i) EXPECT_EQ(bases[0]->GetPoint(i), inherit->GetPoint(i)) << i;

  // The associations come back in the order they were added, so assocs[0] pairs with assoc and
  // assocs[1] with depends.
  const AssociationChain* originals[2] = {assoc, depends};
  for (int k = 0; k < 2; ++k) {
    AssociationChain* a = assocs[static_cast<std::size_t>(k)];
    EXPECT_EQ(a->GetSource(), rOrder);
    EXPECT_EQ(a->GetEnd(0), rOrder);
    EXPECT_EQ(a->GetEnd(1), classes[k == 0 ? 1 : 3]);
    ASSERT_EQ(a->GetPointCount(), originals[k]->GetPointCount());
    EXPECT_EQ(a->GetFirstPoint(), originals[k]->GetFirstPoint());
    EXPECT_EQ(a->GetLastPoint(), originals[k]->GetLastPoint());
    for (int e = 0; e < 2; ++e) {
      CardinalityAnchor* was = originals[k]->GetAnchor(e);
      CardinalityAnchor* now = a->GetAnchor(e);
      ASSERT_TRUE(was && now);
      EXPECT_EQ(now->RectValue(), was->RectValue());
      EXPECT_EQ(now->GetSide(), was->GetSide());
      EXPECT_EQ(now->GetRoleName(), was->GetRoleName());
      EXPECT_EQ(now->GetVisibility(), was->GetVisibility());
      EXPECT_EQ(*now->GetReferenceOption(), *was->GetReferenceOption());
      ASSERT_NE(now->GetRoleText(), nullptr);
      EXPECT_EQ(now->GetRoleText()->RectValue(), was->GetRoleText()->RectValue());
    }
  }
  // The test never sets this role name; the original anchor already held it, so the check shows
  // the value comes through the file.
  EXPECT_EQ(assocs[0]->GetAnchor(1)->GetRoleName(), "lineItems");
  EXPECT_EQ(assocs[1]->GetPenStyle(), 1);
  std::vector<CClass*> related;
  rOrder->GetRelatedClasses(related);
  // Entity as base, LineItem and Printer through the two associations.
  EXPECT_EQ(related.size(), 3u);

  // The diagram read back writes the very same bytes.
  EXPECT_EQ(BuildDiagramBytes(r, text), bytes);
  // The file on disk already holds these bytes, so the save reports it as unchanged.
  EXPECT_EQ(SaveDiagramFile(r, path), DiagramSaveOutcome::Unchanged);
}

// Names the two instances Binary and Text after their parameter.
INSTANTIATE_TEST_SUITE_P(BothForms, LinkDiagramTest, ::testing::Values(false, true),
                         [](const auto& paramInfo) { return paramInfo.param ? "Text" : "Binary"; });

}  // namespace

// Relationships: the association kinds, reference-code templates and their expansion, clipping
// to class borders, inheritance links with their refusals, re-laying, and construction that fails.
#include <gtest/gtest.h>

#include <algorithm>

#include "model/seams/ModelServices.h"
#include "model/elements/ContextMenu.h"
#include "model/projectseams/ProjectSeams.h"
#include "model/classmodel/JavaRules.h"
#include "tests/model/elements/RelationshipTestSupport.h"

namespace {

// Each row gives a kind as passed to Associate and what it should produce: the cardinality of each
// end, the navigability at the source end, the reference option of each end, and the association's
// pen. The fixture's generator answers 1 as the default option. The end at the target is navigable
// in every row.
TEST_F(RelationshipTest, KindTableGivesCardinalitiesNavigabilityOptionsAndPens) {
  struct Row {
    int kind;
    bool bidirectional;
    uint16_t card0, card1;
    uint8_t nav0;
    uint16_t option0, option1;
    int pen;
  };
  const Row rows[] = {
      {0, false, 2, 0, 0, 0, 1, 0}, {1, false, 2, 2, 0, 0, 1, 0}, {2, false, 2, 1, 0, 0, 1, 0},
      {3, false, 1, 0, 0, 0, 1, 0}, {4, false, 1, 2, 0, 0, 1, 0}, {5, true, 1, 1, 1, 1, 1, 0},
      {6, false, 2, 2, 0, 0, 0, 1}, {6, true, 2, 2, 0, 0, 0, 1},  // depends is never bidirectional
  };
  for (const Row& r : rows) {
    // Fresh classes are made for every row, A left of B at the same height, so the end at A sits
    // on side 1 and the end at B on side 3.
    CClass* a = Class("A", {0, 0, 200, 100});
    CClass* b = Class("B", {600, 0, 800, 100});
    AssociationChain* assoc = Associate(a, b, r.kind, r.bidirectional);
    ASSERT_NE(assoc, nullptr);
    CardinalityAnchor* e0 = assoc->GetAnchor(0);
    CardinalityAnchor* e1 = assoc->GetAnchor(1);
    ASSERT_TRUE(e0 && e1);
    SCOPED_TRACE(r.kind);
    EXPECT_EQ(e0->GetCardinality(), r.card0);
    EXPECT_EQ(e1->GetCardinality(), r.card1);
    EXPECT_EQ(e0->GetNavigability(), r.nav0);
    EXPECT_EQ(e1->GetNavigability(), 1);
    EXPECT_EQ(*e0->GetReferenceOption(), r.option0);
    EXPECT_EQ(*e1->GetReferenceOption(), r.option1);
    EXPECT_EQ(assoc->GetPenStyle(), r.pen);
    EXPECT_EQ(e1->IsDependency(), r.kind == 6);
    // Children: both ends, then both labels; attached: source, target.
    ASSERT_EQ(assoc->GetChildCount(), 4);
    // Children are ordered end 0, end 1, then their labels, so index 2 is end 0's label.
    EXPECT_EQ(assoc->GetChildren()[2], e0->GetRoleText());
    EXPECT_EQ(assoc->GetEnd(0), a);
    EXPECT_EQ(assoc->GetEnd(1), b);
    // The chain's first point is end 0's link point.
    EXPECT_EQ(assoc->GetFirstPoint(), [&] {
      Point p;
      e0->GetLinkPoint(p);
      return p;
    }());
    EXPECT_EQ(e0->GetSide(), 1);
    EXPECT_EQ(e1->GetSide(), 3);
  }
}

TEST_F(RelationshipTest, RoleNamesFollowTheClassNameAndTheCardinality) {
  CClass* order = Class("Order", {0, 0, 200, 100});
  CClass* item = Class("LineItem", {600, 0, 800, 100});
  AssociationChain* assoc = Associate(order, item, 2);
  // The role comes from the target class name with a lowercase first letter, plus "s" for kind 2's
  // 0..m cardinality: "LineItem" gives "lineItems".
  EXPECT_EQ(assoc->GetAnchor(1)->GetRoleName(), "lineItems");
  // Not navigable: no role is shown, though none was stored either.
  EXPECT_EQ(assoc->GetAnchor(0)->GetRoleName(), "");
  // This end is built while the generator still answers option 1. With a 1..many cardinality the
  // derived name has no plural "s".
  CardinalityAnchor oneOrMore(nullptr, assoc, 1, kCard1ToMany, kNavUses, true);
  EXPECT_EQ(oneOrMore.GetRoleName(), "lineItem");
  // With the default option 0, no role is derived at all.
  generator->option = 0;
  CardinalityAnchor noOption(nullptr, assoc, 1, kCard0ToMany, kNavUses, true);
  EXPECT_EQ(noOption.GetRoleName(), "");
  // Taking navigability away hides the role but keeps the stored one.
  oneOrMore.SetNavigability(kNavNone);
  EXPECT_EQ(oneOrMore.GetRoleName(), "");
  EXPECT_EQ(oneOrMore.GetStoredRoleName(), "lineItem");
  // The description names the class at the other end, this end's cardinality and its role. A
  // non-navigable end reads "does not relate to".
  EXPECT_EQ(assoc->GetAnchor(1)->DescribeRelationship(), "Order uses 0..m lineItems");
  EXPECT_EQ(assoc->GetAnchor(0)->DescribeRelationship(), "LineItem does not relate to Order");
  CClass* printer = Class("Printer", {0, 600, 200, 700});
  // Kind 6 reads "depends on" and names the class, not a role.
  EXPECT_EQ(Associate(order, printer, 6)->GetAnchor(1)->DescribeRelationship(), "Order depends on Printer");
}

// These cases show the codes. %c and %C name the other class and this class, %r and %R give the
// role at this end and at the other end, and %u gives the role with a capital. %s writes a
// semicolon, %% a percent sign, %t four spaces and %p the package as a dotted prefix. %i writes an
// import line and %d a delete.
TEST_F(RelationshipTest, TemplatesExpandEveryCode) {
  CClass* a = Class("A", {0, 0, 200, 100}, "com/shop");
  CClass* b = Class("B", {600, 0, 800, 100}, "org\\parts");
  CClass* bare = Class("Bare", {0, 600, 200, 700});
  AssociationChain* assoc = Associate(a, b, 2, true);
  CardinalityAnchor* atB = assoc->GetAnchor(1);
  atB->SetRoleName("parts");
  assoc->GetAnchor(0)->SetRoleName("owner");
  struct Case {
    const char* templ;
    CClass* other;
    const char* expected;  // without the leading line end and indentation; null: nothing written
  };
  const Case cases[] = {
      {"%c %r%s", b, "B parts;"},
      {"%C has %R, %u%%", b, "A has owner, Parts%"},
      {"%t%p%c", b, "    org.parts.B"},
      {"%i", b, "\nimport org.parts.B;"},
      {"%p", bare, nullptr},
      {"%i", bare, nullptr},
      {"", b, nullptr},
      {"%d", b, "delete parts;"},
      {"a%qb", b, "ab"},
  };
  // Every written result starts with a line end and four spaces. An empty template writes nothing
  // at all, and so does a %p or %i that meets a class without a package; the leading line end is
  // dropped too.
  for (const Case& c : cases) {
    std::ostringstream out;
    assoc->ExpandReferenceCode(out, c.templ, a, c.other, atB);
    EXPECT_EQ(out.str(), c.expected ? std::string("\n    ") + c.expected : std::string()) << c.templ;
  }
  // Only the unknown %q raised a message. It names the character and the whole template, and the
  // character itself is dropped from the output.
  ASSERT_EQ(boxes.Count(), 1u);
  EXPECT_EQ(boxes.Last().text, "Illegal special character: 'q' in reference code generation string: a%qb");
  EXPECT_EQ(boxes.Last().caption, "Warning");

  // Without a project naming a binding class, %I writes the warning.
  std::ostringstream warn;
  assoc->ExpandReferenceCode(warn, "%I", a, b, atB);
  EXPECT_NE(warn.str().find("\nimport Please specify a detachable a GUI/Model binding class"), std::string::npos);

  // A class derived from "Subject" is released through destroy().
  CClass* subject = Class("Subject", {0, 900, 200, 1000});
  // Once B derives from a class named Subject, %d writes a guarded destroy() and resets the role
  // to 0, instead of a delete.
  ASSERT_NE(Inherit(b, subject), nullptr);
  std::ostringstream release;
  assoc->ExpandReferenceCode(release, "%d", a, b, atB);
  EXPECT_EQ(release.str(), "\n    if ( parts)\n  {\n    parts->destroy();\n    parts = 0;\n  }");
}

// Code for a class uses the end at the other class: for A that is end 1, the end at B.
TEST_F(RelationshipTest, ReferenceCodeTakesTheEndTheClassRefersTo) {
  CClass* a = Class("A", {0, 0, 200, 100});
  CClass* b = Class("B", {600, 0, 800, 100});
  // Only these two sections have templates. Any other section gets no text from the generator and
  // writes nothing.
  generator->templates[kCodeMemberDeclaration] = "%c %r%s";
  generator->templates[kCodeStreamIn] = "in(%r)";
  AssociationChain* assoc = Associate(a, b, 2);
  // A's view writes the visibility, protected unless set, before the declaration, with an extra
  // line end and indentation ahead of it. B's view below has neither.
  EXPECT_EQ(Code(assoc, a, kCodeMemberDeclaration), "\n    \n    protected B bs;");
  assoc->GetAnchor(1)->SetVisibility(kVisPrivate);
  EXPECT_EQ(Code(assoc, a, kCodeMemberDeclaration), "\n    \n    private B bs;");
  // B's view: the end at A is not navigable, so no visibility and no role.
  EXPECT_EQ(Code(assoc, b, kCodeMemberDeclaration), "\n    A ;");
  EXPECT_EQ(Code(assoc, a, kCodeStreamIn), "\n    in(bs)");
  // A non-persistent end writes no stream code.
  assoc->GetAnchor(1)->SetPersistent(false);
  EXPECT_EQ(Code(assoc, a, kCodeStreamIn), "");
  EXPECT_EQ(Code(assoc, a, kCodeNullInitialisation), "");
  EXPECT_EQ(Code(assoc, a, kCodeImportLines), "");  // the generator has no template: no code

  // A class associated with itself gives end 1's code first, then end 0's.
  CClass* node = Class("Node", {0, 600, 200, 700});
  AssociationChain* self = Associate(node, node, 5, true);
  ASSERT_NE(self, nullptr);
  self->GetAnchor(1)->SetRoleName("children");
  self->GetAnchor(0)->SetRoleName("parents");
  EXPECT_EQ(Code(self, node, kCodeStreamIn), "\n    in(children)");
  EXPECT_EQ(Code(self, node, kCodeStreamIn), "\n    in(parents)");
}

TEST_F(RelationshipTest, ClipToRectBorderLeavesThroughTheRightEdge) {
  // Clipping runs from the rectangle's centre, here (50, 25), toward the target and returns where
  // the line crosses the border. Toward (250, 75) the right edge is met 12.5 below the centre,
  // kept as 37. Toward (0, -75) the top is met 12.5 left of the centre, kept as 38. A target at
  // the centre leaves through the right edge.
  const Rect r{0, 0, 100, 50};
  struct Case {
    Point target, expected;
  };
  const Case cases[] = {
      {{200, 25}, {100, 25}}, {{-10, 25}, {0, 25}},   {{50, 100}, {50, 50}}, {{50, -5}, {50, 0}},
      {{150, 75}, {100, 50}}, {{250, 75}, {100, 37}}, {{0, -75}, {38, 0}},   {{50, 25}, {100, 25}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(BaseClassRef::ClipToRectBorder(c.target, r), c.expected) << c.target.x << "," << c.target.y;
  // A nearly flat line from the centre of a tall rectangle: where it would meet the bottom edge
  // lies far beyond the int range; it leaves through the side.
  const Rect tall{-10000000, 0, 10000000, 20000000};
  // From the centre (0, 10000000) the line moves about one unit up or down across nearly 10000000,
  // so the side is met about one unit off the centre's height.
  EXPECT_EQ(BaseClassRef::ClipToRectBorder({9999999, 10000001}, tall), (Point{10000000, 10000001}));
  EXPECT_EQ(BaseClassRef::ClipToRectBorder({-9999999, 9999999}, tall), (Point{-10000000, 9999998}));
}

TEST_F(RelationshipTest, InheritanceLinksAndTheirRefusals) {
  CClass* animal = Class("Animal", {0, 0, 200, 100});
  CClass* dog = Class("Dog", {0, 600, 200, 700});
  CClass* pet = Class("Pet", {600, 0, 800, 100});
  pet->SetFlags(kClassFlagInterface);
  // Dog inherits from Animal and then from the interface Pet, so Pet's link gets base index 1 and
  // pen 1.
  BaseClassRef* toAnimal = Inherit(dog, animal);
  BaseClassRef* toPet = Inherit(dog, pet);
  ASSERT_TRUE(toAnimal && toPet);
  EXPECT_EQ(boxes.Count(), 0u);
  EXPECT_EQ(toAnimal->GetSubclass(), dog);
  EXPECT_EQ(toAnimal->GetBaseClass(), animal);
  EXPECT_EQ(toAnimal->GetEnd(0), dog);
  EXPECT_EQ(toAnimal->GetEnd(1), animal);
  EXPECT_EQ(toPet->GetBaseIndex(), 1);
  EXPECT_EQ(toAnimal->GetPenStyle(), 0);
  EXPECT_EQ(toPet->GetPenStyle(), 1);
  // The line runs between the borders: from the top of Dog to the bottom of Animal.
  EXPECT_EQ(toAnimal->GetFirstPoint(), (Point{100, 600}));
  EXPECT_EQ(toAnimal->GetLastPoint(), (Point{100, 100}));
  EXPECT_TRUE(dog->InheritsFrom(animal, false));
  EXPECT_EQ(animal->GetSubclasses(), std::vector<CClass*>{dog});
  EXPECT_EQ(dog->GetPersistentSuperclass(), animal);
  std::vector<CClass*> related;
  // Related classes list the bases in the order they were added.
  dog->GetRelatedClasses(related);
  EXPECT_EQ(related, (std::vector<CClass*>{animal, pet}));
  EXPECT_EQ(toPet->GetOtherEnd(pet), dog);

  struct Refusal {
    CClass* sub;
    CClass* base;
    std::string text;
  };
  const Refusal refusals[] = {
      {dog, dog, "A class can not extend or inherit from itself"},
      {dog, animal, "Class already directly inherits from this base class"},
      {animal, dog, "Cyclic inheritance is not allowed"},
  };
  // Each refused link shows exactly one message and adds nothing to the subclass.
  for (const Refusal& r : refusals) {
    const int attachedBefore = r.sub->GetAttachedCount();
    boxes.Clear();
    EXPECT_EQ(Inherit(r.sub, r.base), nullptr);
    ASSERT_EQ(boxes.Count(), 1u);
    EXPECT_EQ(boxes.Last().text, r.text);
    EXPECT_EQ(r.sub->GetAttachedCount(), attachedBefore);
  }

  // Removing the first link gives the second position 0.
  toAnimal->Detach(nullptr);
  EXPECT_EQ(toPet->GetBaseIndex(), 0);
  EXPECT_EQ(animal->GetAttachedCount(), 0);
  EXPECT_FALSE(dog->InheritsFrom(animal, true));
  diagram->GetIcons()->Destroy(toAnimal);

  // Template arguments are asked for only for a template base.
  struct Answer : LinkDialogs {
    DialogResult EnterText(const std::string& t, const std::string& p, std::string& text, std::size_t max) override {
      title = t + "|" + p + "|" + text + "|" + std::to_string(max);
      text = typed;
      return DialogResult::Ok;
    }
    std::string title;
    std::string typed = "T";
  } answer;
  ScopedModelServices scoped;
  scoped->linkDialogs = &answer;
  boxes.Clear();
  // A non-template base is refused with a message and yields no arguments.
  EXPECT_EQ(toPet->EditTemplateArgs(), "");
  EXPECT_EQ(boxes.Last().text, "Base class is not a template class");
  pet->SetFlags(kClassFlagInterface | kClassFlagTemplate);
  // The prompt starts empty and allows 99 characters.
  EXPECT_EQ(toPet->EditTemplateArgs(), "T");
  EXPECT_EQ(answer.title, "Pet|Enter template parameters for base class||99");
  // They are written into the extends clause: what Java refuses there is refused, the old kept.
  for (const char* refused : {"int", "T,", "Map<String"}) {
    answer.typed = refused;
    boxes.Clear();
    EXPECT_EQ(toPet->EditTemplateArgs(), "T") << refused;
    EXPECT_EQ(boxes.Last().text, JavaRules::kTypeArgumentsNotJava) << refused;
  }
  answer.typed = "";
  EXPECT_EQ(toPet->EditTemplateArgs(), "") << "no arguments: the raw type";
  answer.typed = "T";
  EXPECT_EQ(toPet->EditTemplateArgs(), "T");
  // The services are restored before the flags change. The base text appends the stored arguments
  // in angle brackets only while Pet is a template.
  scoped.Restore();
  pet->SetFlags(kClassFlagInterface);
  std::string text;
  toPet->AppendBaseClassText(text);
  EXPECT_EQ(text, "Pet");
  pet->SetFlags(kClassFlagInterface | kClassFlagTemplate);
  text.clear();
  toPet->AppendBaseClassText(text);
  EXPECT_EQ(text, "Pet<T>");
}

// Make refuses a drawn chain without a start icon ("A9") and one that starts at an icon that is
// not a class ("#6"). BaseClassRef::Make refuses a start that is not a class. None of these
// attaches anything to B.
TEST_F(RelationshipTest, FailedConstructionLeavesNothingAttached) {
  CClass* b = Class("B", {600, 0, 800, 100});
  LinkChain loose(nullptr, nullptr, 0, 0);
  EXPECT_EQ(AssociationChain::Make(nullptr, loose, b, 0, false), nullptr);
  EXPECT_EQ(boxes.Last().text, "A9");
  Icon plain(nullptr, nullptr);
  LinkChain fromPlain(nullptr, &plain, 0, 0);
  EXPECT_EQ(AssociationChain::Make(nullptr, fromPlain, b, 0, false), nullptr);
  EXPECT_EQ(boxes.Last().text, "#6");
  EXPECT_EQ(BaseClassRef::Make(fromPlain, b, 0, 1, false), nullptr);
  EXPECT_EQ(boxes.Last().text, "No derived class in Links container");
  EXPECT_EQ(b->GetAttachedCount(), 0);
  EXPECT_EQ(plain.GetAttachedCount(), 1);  // still only the drawn chain
  // The chain on the stack is detached from plain again before both go out of scope.
  fromPlain.Detach(nullptr);
}

TEST_F(RelationshipTest, ClassesMovedSideBySideAreJoinedThroughTheGap) {
  CClass* a = Class("A", {0, 0, 200, 300});
  CClass* b = Class("B", {0, -600, 200, -300});
  // B lies above A at first, so the end at A is on side 0 and the end at B on side 2.
  AssociationChain* assoc = Associate(a, b, 2);
  EXPECT_EQ(assoc->GetAnchor(0)->GetSide(), 0);
  EXPECT_EQ(assoc->GetAnchor(1)->GetSide(), 2);
  // B now lies to the right with a gap: the ends change sides, and a bend goes between the
  // class centres, into the gap shrunk by 20 (x 220 to 580, y 220 to 280); each end slides
  // onto its new side as near as it was.
  b->SetRect(Rect{600, 200, 800, 500});
  assoc->Reroute(true, true);
  EXPECT_EQ(assoc->GetAnchor(0)->GetSide(), 1);
  EXPECT_EQ(assoc->GetAnchor(1)->GetSide(), 3);
  ASSERT_EQ(assoc->GetPointCount(), 3);
  // The bend is the midpoint of the centres (100, 150) and (700, 350), which is (400, 250) and
  // lies inside the shrunk gap.
  EXPECT_EQ(assoc->GetPoint(1), (Point{400, 250}));
  EXPECT_EQ(assoc->GetFirstPoint(), (Point{220, 10}));
  EXPECT_EQ(assoc->GetLastPoint(), (Point{580, 210}));
}

TEST_F(RelationshipTest, ContextMenuOffersBothEnds) {
  CClass* a = Class("Order", {0, 0, 200, 100});
  CClass* b = Class("Item", {600, 0, 800, 100});
  AssociationChain* assoc = Associate(a, b, 2);
  // A hit on the middle of the line comes before the menu, as a right click would.
  ASSERT_NE(assoc->HitTest(400, assoc->GetFirstPoint().y), nullptr);
  ContextMenu menu;
  ASSERT_TRUE(assoc->BuildContextMenu(menu));
  // The menu holds the bend command, one more item, an entry with command 0, then the properties
  // of end 1 and of end 0, each titled by its description.
  ASSERT_EQ(menu.Items().size(), 5u);
  EXPECT_EQ(menu.Items()[0].text, "Add Bend");
  EXPECT_EQ(menu.Items()[2].command, 0);
  EXPECT_EQ(menu.Items()[3].text, "Properties of 'Order uses 0..m items' ...");
  EXPECT_EQ(menu.Items()[3].command, kCmTargetEndProperties);
  EXPECT_EQ(menu.Items()[4].text, "Properties of 'Item does not relate to Order' ...");
}

// A surface that takes icons off the test's diagram and deletes them, as the slate does.
class DeletingSurface : public RecordingSlate {
public:
  explicit DeletingSurface(ClassDiagram& d) : diagram(d) {}
  // Only an icon that could be detached from the diagram is deleted, so none is deleted twice.
  // removed keeps the pointers only for counting, since they are deleted.
  bool RemoveIcon(Icon* icon) override {
    if (!diagram.GetIcons()->Detach(icon)) return false;
    removed.push_back(icon);
    delete icon;
    return true;
  }
  ClassDiagram& diagram;
  std::vector<Icon*> removed;
};

TEST_F(RelationshipTest, RemovingRelationshipsAsksThenTakesEveryLinkOffBothClassesAndTheDiagram) {
  DeletingSurface surface(*diagram);
  CClass* order = Class("Order", {0, 0, 200, 100});
  CClass* item = Class("Item", {600, 0, 800, 100});
  CClass* entity = Class("Entity", {0, 400, 200, 500});
  CClass* alone = Class("Alone", {600, 400, 800, 500});
  AssociationChain* uses = Associate(order, item, 2);
  BaseClassRef* inherits = Inherit(order, entity);
  ASSERT_TRUE(uses && inherits);
  // The links reach the surface through the window each icon is given.
  for (Icon* icon : diagram->GetIcons()->Items()) icon->SetWindow(&surface);
  // One link is selected so the test can see the selection emptied.
  GetSelection().SetSelected(uses, true);
  const std::size_t icons = diagram->GetIcons()->size();

  // Without links nothing is asked.
  EXPECT_EQ(alone->RemoveRelationships(), -1);
  EXPECT_EQ(boxes.Count(), 0u);
  // No keeps everything.
  boxes.Script(MbAnswer::No);
  EXPECT_EQ(order->RemoveRelationships(), 0);
  ASSERT_EQ(boxes.Count(), 1u);
  EXPECT_EQ(boxes.Last().caption, "Class has relationships");
  EXPECT_EQ(boxes.Last().text,
            "This class has relationships to other classes that must be removed before the class "
            "can be deleted.\n\nAre you sure you want to remove all relationships from this class?");
  EXPECT_EQ(boxes.Last().buttons, MbButtons::YesNo);
  EXPECT_EQ(diagram->GetIcons()->size(), icons);
  EXPECT_GT(item->GetAttachedCount(), 0);
  // Yes: both links leave every class, the selection and the diagram, deleted once each.
  boxes.Script(MbAnswer::Yes);
  EXPECT_EQ(order->RemoveRelationships(), -1);
  // All three classes lose their attached links, and Order's base list empties.
  EXPECT_EQ(order->GetAttachedCount(), 0);
  EXPECT_EQ(item->GetAttachedCount(), 0);
  EXPECT_EQ(entity->GetAttachedCount(), 0);
  EXPECT_TRUE(order->GetBaseClasses().empty());
  EXPECT_EQ(surface.removed.size(), 2u);
  EXPECT_EQ(diagram->GetIcons()->size(), icons - 2);
  EXPECT_EQ(GetSelection().Size(), 0u);
}

}  // namespace

// Editing an end rewrites the files that hold the association's members: the member an end
// describes lives in the class at the other end, so both classes are regenerated, once each.
TEST_F(RelationshipTest, EditingAnEndRegeneratesTheClassesHoldingItsMembers) {
  // The dialogs answer the end dialog as scripted and cancel any text prompt. Writers records
  // which class sources are regenerated.
  struct Dialogs : LinkDialogs {
    DialogResult RunEndDetails(SlateWindow*, CardinalityAnchor&) override { return answer; }
    DialogResult EnterText(const std::string&, const std::string&, std::string&, std::size_t) override {
      return DialogResult::Cancel;
    }
    DialogResult answer = DialogResult::Ok;
  } dialogs;
  struct Writers : ProjectCodeServices {
    void RegenerateClassSource(CClass& cls) override { written.push_back(cls.GetNameText()); }
    std::vector<std::string> written;
  } writers;
  ScopedModelServices scoped;
  scoped->linkDialogs = &dialogs;
  scoped->code = &writers;
  CClass* order = Class("Order", {0, 0, 200, 100});
  CClass* item = Class("Item", {600, 0, 800, 100});
  CClass* self = Class("Node", {0, 600, 200, 700});
  struct Case {
    AssociationChain* association;
    int end;
    DialogResult answer;
    std::vector<std::string> written;
  };
  const Case cases[] = {
      // The end at Item describes Order's member.
      {Associate(order, item, 2), 1, DialogResult::Ok, {"Order", "Item"}},
      {Associate(order, item, 5, true), 0, DialogResult::Ok, {"Order", "Item"}},
      {Associate(self, self, 2), 1, DialogResult::Ok, {"Node"}},
      {Associate(order, item, 2), 1, DialogResult::Cancel, {}},
  };
  // Each case opens the end properties on its own association. Results are sorted because only the
  // set of classes is fixed. A self-association writes its one class once.
  for (const Case& c : cases) {
    ASSERT_NE(c.association, nullptr);
    writers.written.clear();
    dialogs.answer = c.answer;
    CardinalityAnchor* end = c.association->GetAnchor(c.end);
    // HandleCommand reports the command as handled even when the dialog is cancelled.
    EXPECT_TRUE(end->HandleCommand(nullptr, kCmEndProperties));
    std::vector<std::string> written = writers.written;
    std::sort(written.begin(), written.end());
    std::vector<std::string> expected = c.written;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(written, expected);
  }
}

// The rule for a further base of a class or interface: a class extends one class and implements
// any number of interfaces, an interface extends interfaces only; refusals keep no link and say
// why in a message box.
#include <gtest/gtest.h>

#include "tests/model/elements/RelationshipTestSupport.h"

namespace {

TEST_F(RelationshipTest, AClassExtendsOneClassAndAnInterfaceOnlyInterfaces) {
  // The kinds of the subclass, of its present bases and of the new base (true: interface).
  struct Case {
    const char* what;
    bool sub;
    std::vector<bool> present;
    bool added;
    const char* refusal;  // null: allowed
  };
  const Case cases[] = {
      {"second superclass", false, {false}, false, "A class can extend only one class"},
      {"superclass after interfaces and a superclass", false, {true, false, true}, false,
       "A class can extend only one class"},
      {"superclass after interfaces", false, {true, true}, false, nullptr},
      {"further interface of a class with a superclass", false, {false, true}, true, nullptr},
      {"first superclass", false, {}, false, nullptr},
      {"further interface of an interface", true, {true, true}, true, nullptr},
      {"class as base of an interface", true, {}, false, "An interface can extend only interfaces"},
      {"class as base of an interface with bases", true, {true}, false, "An interface can extend only interfaces"},
  };
  int x = 0;
  auto make = [&](const char* name, bool iface) {
    CClass* cls = Class(name, {x, 0, x + 200, 100});
    x += 300;
    if (iface) cls->SetFlags(kClassFlagInterface);
    return cls;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CClass* sub = make("Sub", c.sub);
    for (bool iface : c.present) ASSERT_NE(Inherit(sub, make("Present", iface)), nullptr);
    CClass* base = make("Added", c.added);
    const int attachedBefore = sub->GetAttachedCount();
    const std::size_t basesBefore = sub->GetBaseClasses().size();
    boxes.Clear();
    BaseClassRef* link = Inherit(sub, base);
    if (c.refusal == nullptr) {
      EXPECT_NE(link, nullptr);
      EXPECT_EQ(boxes.Count(), 0u);
      EXPECT_EQ(sub->GetBaseClasses().size(), basesBefore + 1);
      continue;
    }
    EXPECT_EQ(link, nullptr);
    ASSERT_EQ(boxes.Count(), 1u);
    EXPECT_EQ(boxes.Last().text, c.refusal);
    EXPECT_EQ(sub->GetAttachedCount(), attachedBefore);
    EXPECT_EQ(sub->GetBaseClasses().size(), basesBefore);
    EXPECT_EQ(base->GetAttachedCount(), 0);
  }
}

TEST_F(RelationshipTest, AFinalClassIsExtendedByNoClass) {
  CClass* sub = Class("Sub", {0, 0, 200, 100});
  CClass* leaf = Class("Leaf", {300, 0, 500, 100});
  leaf->SetModifierKind(kModifierFinal);
  boxes.Clear();
  EXPECT_EQ(Inherit(sub, leaf), nullptr);
  ASSERT_EQ(boxes.Count(), 1u);
  EXPECT_EQ(boxes.Last().text, "A final class cannot be extended");
  EXPECT_EQ(leaf->GetAttachedCount(), 0);
  leaf->SetModifierKind(kModifierNormal);
  EXPECT_NE(Inherit(sub, leaf), nullptr);
}

}  // namespace

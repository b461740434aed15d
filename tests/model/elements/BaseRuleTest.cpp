// The rule for a further base of a class or interface: a class extends one class and implements
// any number of interfaces, an interface extends interfaces only; refusals keep no link and say
// why in a message box.
#include <gtest/gtest.h>

#include "model/classmodel/Function.h"
#include "model/classmodel/JavaRules.h"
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

// A class that is not abstract implements every abstract method it inherits: a drawn link, a class
// made concrete and a new abstract method above a concrete class are each refused otherwise. A
// method implements another of its name and parameter types, whatever the parameters' names.
TEST_F(RelationshipTest, AConcreteClassImplementsTheAbstractMethodsItInherits) {
  auto method = [](CClass* owner, const char* type, const char* name, const char* parameters, bool isAbstract) {
    owner->AddMethod(new Function(owner, type, name, parameters, "", kKindMethod, false, false, false, true, true,
                                  isAbstract, kAccessPublic, nullptr));
  };
  CClass* shape = Class("Shape", Rect{0, 0, 100, 60});
  shape->SetFlags(static_cast<uint16_t>(shape->GetFlags() | kClassFlagInterface));
  method(shape, "double", "area", "", true);
  method(shape, "int", "scale", "final int factor, java.util.List<String> names", true);
  CClass* square = Class("Square", Rect{0, 200, 100, 260});
  CClass* figure = Class("Figure", Rect{200, 200, 300, 260});
  figure->SetModifierKind(kModifierAbstract);
  EXPECT_EQ(JavaRules::CheckImplementsAbstract(*square, *shape),
            std::string(JavaRules::kInheritsAbstractMethod) + "Square would not implement Shape.area");
  EXPECT_EQ(JavaRules::CheckImplementsAbstract(*figure, *shape), "");
  method(square, "double", "area", "", false);
  method(square, "int", "scale", "int f, java.util.List<String>  other", false);
  EXPECT_EQ(JavaRules::CheckImplementsAbstract(*square, *shape), "");
  ASSERT_NE(Inherit(square, shape), nullptr);
  ASSERT_NE(Inherit(figure, shape), nullptr);

  // Below the abstract Figure, a concrete Circle has nothing of Shape's; Figure may not become
  // concrete either.
  CClass* circle = Class("Circle", Rect{200, 400, 300, 460});
  EXPECT_EQ(JavaRules::CheckImplementsAbstract(*circle, *figure),
            std::string(JavaRules::kInheritsAbstractMethod) + "Circle would not implement Shape.area");
  EXPECT_EQ(JavaRules::UnimplementedMethod(*figure, nullptr), "Shape.area");
  method(figure, "double", "area", "", false);
  method(figure, "int", "scale", "int factor, java.util.List<String> names", false);
  EXPECT_EQ(JavaRules::UnimplementedMethod(*figure, nullptr), "");
  ASSERT_NE(Inherit(circle, figure), nullptr);

  // A new abstract method of Shape: Square and Circle (through Figure) must have it.
  EXPECT_EQ(JavaRules::CheckNewAbstractMethod(*shape, "perimeter", ""),
            std::string(JavaRules::kSubclassLacksMethod) + "Square");
  method(square, "double", "perimeter", "", false);
  EXPECT_EQ(JavaRules::CheckNewAbstractMethod(*shape, "perimeter", ""),
            std::string(JavaRules::kSubclassLacksMethod) + "Circle");
  method(figure, "double", "perimeter", "", false);
  EXPECT_EQ(JavaRules::CheckNewAbstractMethod(*shape, "perimeter", ""), "");
  EXPECT_EQ(JavaRules::CheckNewAbstractMethod(*shape, "scale", "int x, java.util.List<String> y"), "");
  EXPECT_EQ(JavaRules::CheckNewAbstractMethod(*shape, "scale", "long x, java.util.List<String> y"),
            std::string(JavaRules::kSubclassLacksMethod) + "Square");
}

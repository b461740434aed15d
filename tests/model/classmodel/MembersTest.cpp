// Class members: construction defaults, texts, modifier kinds, ordering, duplicates and records.
#include <gtest/gtest.h>

#include <sstream>

#include "model/classmodel/CClass.h"
#include "model/classmodel/Feature.h"
#include "platform/MessageBox.h"
#include "tests/model/classmodel/ClassModelTestUtil.h"

namespace {

// A class-model context whose import window always reports open, so members built while it is
// installed take the import path checked in MembersMadeDuringAnImportStartComplete.
class ImportOpen : public ClassModelContext {
public:
  bool IsImportWindowOpen() override { return true; }
};

class Members : public ClassModelTest {
protected:
  // Each class gets a null parent and a fixed 100 by 100 rectangle, and its flags are set before
  // any member is built on it. The classes_ vector keeps it alive to the end of the fixture, while
  // the test's members hold only the raw pointer.
  CClass* NewClass(uint16_t flags = 0) {
    auto* c = new CClass(nullptr, "Owner", Rect{0, 0, 100, 100});
    c->SetFlags(flags);
    classes_.emplace_back(c);
    return c;
  }
  // Owns every class made by NewClass, so members that point at a class never outlive it inside a
  // test body.
  std::vector<std::unique_ptr<CClass>> classes_;
};

// A type whose annotation leaves a literal open, or ends on its escape (as a damaged file or a
// half-typed type gives), is taken whole: the annotation reaches the end of the text.
TEST(MemberTypes, AnAnnotationWithAnOpenLiteralTakesTheRestOfTheText) {
  // Each text ends inside a literal that is never closed: a double-quoted literal ending on its
  // escape, a double-quoted literal with no closing quote, and a single-quoted literal ending on
  // its escape. In each case the whole text must count as annotation.
  for (const std::string& type : {std::string("@A(\"x\\"), std::string("@A(\"x"), std::string("@A('\\")}) {
    SCOPED_TRACE(type);
    EXPECT_EQ(LeadingAnnotationsLength(type), type.size());
  }
  // The escaped quote does not end the literal, so the annotation runs to the real closing quote
  // and parenthesis. The annotation itself is 10 characters, and 11 shows that the space after it
  // is counted too, leaving only "int".
  EXPECT_EQ(LeadingAnnotationsLength("@A(\"x\\\"y\") int"), 11u);
}

TEST_F(Members, SpecialMethodsStartWithTheirFixedTexts) {
  CClass* c = NewClass();
  struct Case {
    std::unique_ptr<Function> f;
    const char* type;
    const char* name;
    const char* params;
    const char* description;
    int32_t kind;
    bool overridable;
  };
  // Each row gives the constructor's arguments, then the type, name, parameters, description, kind
  // and overridable flag it must set. Only the third and fifth rows pass texts of their own; the
  // others rely on fixed defaults.
  Case cases[] = {
      {std::make_unique<FConstructor>(c), "", "Constructor", "", "Constructs the object", 0, false},
      {std::make_unique<FConstructor>(c, 5), "", "Constructor (strm)", "StreamableInit s",
       "Constructs prior to stream input", 5, true},
      {std::make_unique<FConstructor>(c, "int a", "d", true, 2, "t"), "", "Constructor", "int a", "d", 0, false},
      {std::make_unique<FDestructor>(c), "", "Destructor", "", "Destructs the object", 1, true},
      {std::make_unique<FDestructor>(c, "", "bye", false, false, 3), "", "Destructor", "", "bye", 1, false},
      {std::make_unique<MessageResponse>(c), "void", "MessageResponse", "RTMessage Msg",
       "Reponse to the window message", 4, false},
      {std::make_unique<FReadWrite>(c), "Pvoid", "read", "Ripstream is", "Reads data in from the stream", 6, true},
      {std::make_unique<FReadWrite>(c, 1), "void", "write", "Ropstream os", "Writes data out to the stream", 7, true},
  };
  // Whatever the arguments, every special method belongs to c, is shown in the icon and starts
  // without body text.
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    EXPECT_STREQ(k.f->GetType(), k.type);
    EXPECT_STREQ(k.f->GetName(), k.name);
    EXPECT_STREQ(k.f->GetParameters(), k.params);
    EXPECT_STREQ(k.f->GetDescription(), k.description);
    EXPECT_EQ(k.f->GetKind(), k.kind);
    EXPECT_EQ(k.f->IsOverridable(), k.overridable);
    EXPECT_EQ(k.f->GetOwnerClass(), c);
    EXPECT_TRUE(k.f->IsShownInIcon());
    EXPECT_EQ(k.f->GetBodyText(), nullptr);
  }
  // Only the third case was given an access and the inline flag, so only it is checked for them;
  // the default constructor starts with access 1.
  EXPECT_EQ(cases[2].f->GetAccess(), 2);
  EXPECT_TRUE(cases[2].f->IsInline());
  EXPECT_EQ(cases[0].f->GetAccess(), 1);
  EXPECT_STREQ(static_cast<MessageResponse*>(cases[5].f.get())->GetMessageIds(), "WM_X, CM_X, ID_X");
}

TEST_F(Members, DataDefaultsFollowTheClass) {
  CClass* plain = NewClass();
  Data d(plain);
  EXPECT_EQ(d.GetAccess(), kAccessPrivate);
  EXPECT_STREQ(d.GetType(), "int");
  EXPECT_STREQ(d.GetName(), "NoName");
  EXPECT_STREQ(d.GetDescription(), "NoDesc");
  // A new data member starts marked persistent and as data, with reserved2 at 127, phase 0 and no
  // persistence directives.
  EXPECT_TRUE(d.GetPersistentFlag());
  EXPECT_TRUE(d.GetDataFlag());
  EXPECT_EQ(d.GetReserved2(), 127);
  EXPECT_FALSE(d.HasPersistenceDirectives());
  EXPECT_EQ(d.GetPhase(), 0);

  // An interface's fields are public static constants, its methods public and abstract.
  CClass* iface = NewClass(kClassFlagInterface);
  // The private access and the false static and const arguments are overridden because the class
  // carries the interface flag. The null initial value reads back as an empty string.
  Data k(iface, "int", "MAX", "", false, false, kAccessPrivate, nullptr);
  EXPECT_EQ(k.GetAccess(), kAccessPublic);
  EXPECT_TRUE(k.IsStatic());
  EXPECT_TRUE(k.IsConst());
  EXPECT_STREQ(k.GetInitialValue(), "");
  // No abstract flag is passed; the interface flag alone makes the method abstract and public.
  Function m(iface, "void", "run", "", "", kKindMethod, false, false, false, false, false, false, kAccessPrivate,
             nullptr);
  EXPECT_TRUE(m.IsAbstract());
  EXPECT_EQ(m.GetAccess(), kAccessPublic);

  // A template class's methods are inline.
  CClass* generic = NewClass(kClassFlagTemplate);
  // The template flag alone makes this method inline; only the fourth (overridable) flag is set
  // among the six booleans.
  Function g(generic, "T", "get", "", "", kKindMethod, false, false, false, true, false, false, 1, nullptr);
  EXPECT_TRUE(g.IsInline());

  // Persistence needs the class's too.
  plain->SetPersistent(false);
  // The member's own persistent flag stays true from construction; IsPersistent answers true only
  // while the owning class is persistent too.
  EXPECT_FALSE(d.IsPersistent());
  plain->SetPersistent(true);
  EXPECT_TRUE(d.IsPersistent());
}

TEST_F(Members, MembersMadeDuringAnImportStartComplete) {
  ImportOpen importing;
  // While the scoped services hold ImportOpen as the class model, new members start at phase 4
  // instead of 0.
  ScopedModelServices scoped;
  scoped->classModel = &importing;
  CClass* c = NewClass();
  EXPECT_EQ(Data(c).GetPhase(), 4);
  EXPECT_EQ(FConstructor(c).GetPhase(), 4);
  // Restore puts the earlier services back before the scope ends, so the last member is built in
  // the usual context and starts at phase 0.
  scoped.Restore();
  EXPECT_EQ(Data(c).GetPhase(), 0);
}

TEST_F(Members, NamesTypesAndDeclarations) {
  CClass* c = NewClass();
  Data d(c, "char", "buf[10]", "", true, false, 1, "x");
  // Only the first character is capitalised, and the array suffix is kept as it is.
  EXPECT_EQ(d.GetCapitalizedName(), "Buf[10]");
  d.SetName("");
  // An empty name on this static member reads back as "static init".
  EXPECT_STREQ(d.GetName(), "static init");

  std::ostringstream decl;
  Data s(c, "String", "title", "", true, false, 1, nullptr);
  s.WriteDeclaration(decl);
  // The data declaration is "static", the type and the name; access and initial value are left
  // out.
  EXPECT_EQ(decl.str(), "static String title");
  std::ostringstream m;
  Function f(c, "int", "size", "int a", "", kKindMethod, false, true, false, true, false, true, 1, nullptr);
  f.WriteDeclaration(m);
  // A function declaration is name(parameters) : type, followed by bracketed flags in the order
  // Const, Pure, Virtual. Those come from the second, sixth and fourth booleans.
  EXPECT_EQ(m.str(), "size(int a) : int [Const] [Pure] [Virtual]");

  struct {
    const char* type;
    const char* name;
    int kind;
  } strings[] = {{"char*", "p", 0}, {"char *", "p", 0}, {"LPSTR", "p", 0}, {"char", "b[3]", 1},
                 {"char", "c", 2},  {"char**", "p", 2}, {"String", "s", 2}};
  for (auto& k : strings) {
    Data x(c, k.type, k.name, "", false, false, 1, nullptr);
    EXPECT_EQ(x.GetCStringKind(), k.kind) << k.type << " " << k.name;
  }
}

TEST_F(Members, AccessAndModifierTexts) {
  // Access names are looked up by index; indexes past 4, or below 0, give "?".
  EXPECT_STREQ(Feature::GetAccessName(0), "non member");
  EXPECT_STREQ(Feature::GetAccessName(4), "package");
  EXPECT_STREQ(Feature::GetAccessName(5), "?");
  EXPECT_STREQ(Feature::GetAccessName(-1), "?");
  EXPECT_EQ(Feature::GetAccessFromName("protected"), 2);
  // The reverse lookup compares exactly, so a differently capitalised name falls back to 0.
  EXPECT_EQ(Feature::GetAccessFromName("Protected"), 0) << "exact comparison";
  EXPECT_STREQ(Feature::GetModifierKindName(2), "Final - can not be overridden");
  EXPECT_STREQ(Feature::GetModifierKindName(3), "?");

  MessageBoxRecorder boxes;
  // The all-capitals spelling is still recognised as kind 1, and no message box is shown for it.
  EXPECT_EQ(Feature::GetModifierKindFromName("ABSTRACT - must be overridden"), 1);
  EXPECT_EQ(boxes.Count(), 0u);
  EXPECT_EQ(Feature::GetModifierKindFromName("Sealed"), 0);
  // An unknown modifier name answers 0 and shows exactly one message box.
  ASSERT_EQ(boxes.Count(), 1u);
  EXPECT_EQ(boxes.Last().text, "E23");
}

TEST_F(Members, ModifierKindsAndTheChangeMask) {
  CClass* c = NewClass();
  struct Case {
    bool overridable, isAbstract;
    int set;
    int kindAfter;
    int mask;
  } cases[] = {
      {true, true, 2, 2, kChangedOverridable | kChangedAbstract},
      {true, false, 1, 1, kChangedAbstract},
      {false, false, 0, 0, kChangedOverridable},
      {true, false, 0, 0, 0},
      {true, true, 7, 1, 0},  // not a kind: nothing changes
  };
  for (const Case& k : cases) {
    // The change mask is global and accumulates across members, so it is cleared before each case
    // to see only that case's bits.
    ClearMemberChangeMask();
    Function f(c, "void", "m", "", "", kKindMethod, false, false, false, k.overridable, false, k.isAbstract, 1,
               nullptr);
    f.SetModifierKind(k.set);
    EXPECT_EQ(f.GetModifierKind(), k.kindAfter) << k.set;
    EXPECT_EQ(GetMemberChangeMask(), k.mask) << k.set;
  }
  Function fin(c, "void", "m", "", "", kKindMethod, false, false, false, false, false, true, 1, nullptr);
  EXPECT_EQ(fin.GetModifierKind(), kModifierFinal);
  // Built not overridable but abstract, the method reads as final (kind 2), and the abstract flag
  // does not show.
  EXPECT_FALSE(fin.IsAbstract()) << "abstract only while overridable";
  AddMemberChangeFlags(4);
  EXPECT_NE(GetMemberChangeMask() & 4, 0);
  // Resetting the class-model state also clears any bits added by hand.
  ResetClassModelState();
  EXPECT_EQ(GetMemberChangeMask(), 0);
}

TEST_F(Members, Duplicates) {
  CClass* c = NewClass();
  auto data = [&](const char* name, uint16_t access) {
    return std::make_unique<Data>(c, "int", name, "", false, false, access, nullptr);
  };
  struct DataCase {
    const char* a;
    uint16_t accessA;
    const char* b;
    uint16_t accessB;
    bool duplicate;
  } dataCases[] = {
      {"count", 1, "count", 3, true},  {"count", 1, "COUNT", 1, false},  {"count", 0, "count", 0, true},
      {"count", 0, "count", 2, false}, {"count", 2, "counts", 2, false},
  };
  for (auto& k : dataCases) {
    auto a = data(k.a, k.accessA);
    auto b = data(k.b, k.accessB);
    EXPECT_EQ(a->IsDuplicateOf(b.get()), k.duplicate) << k.a << " " << k.b;
  }
  auto method = [&](int32_t kind, const char* name, const char* params, uint16_t access) {
    return std::make_unique<Function>(c, "void", name, params, "", kind, false, false, false, true, false, false,
                                      access, nullptr);
  };
  struct MethodCase {
    int32_t kindA;
    const char* nameA;
    const char* paramsA;
    uint16_t accessA;
    int32_t kindB;
    const char* nameB;
    const char* paramsB;
    uint16_t accessB;
    bool duplicate;
  } methodCases[] = {
      {3, "put", "int a = 1", 1, 3, "put", "int  a", 3, true},
      {3, "put", "int a", 1, 3, "PUT", "int a", 1, false},  // Java names are case-sensitive
      {3, "put", "int", 1, 3, "put", "long", 1, false},
      {3, "put", "int a, String s = \"x, y\"", 1, 3, "put", "int a,String s", 1, true},
      {3, "put", "int a", 1, 3, "put", "int a, int b", 1, false},
      {3, "put", "int[] a", 1, 3, "put", "int [] a", 1, true},
      {3, "put", "int a", 1, 4, "put", "int a", 1, false},
      {3, "put", "int a", 0, 3, "put", "int a", 1, false},
      {3, "put", "char c = '", 1, 3, "put", "char c = '", 1, true},  // default dropped before tokenizing
      {3, "put", "char c, '", 1, 3, "put", "char c, '", 1, false},   // cannot be tokenized: different
  };
  for (auto& k : methodCases) {
    auto a = method(k.kindA, k.nameA, k.paramsA, k.accessA);
    auto b = method(k.kindB, k.nameB, k.paramsB, k.accessB);
    EXPECT_EQ(a->IsDuplicateOf(b.get()), k.duplicate) << k.paramsA << " | " << k.paramsB;
  }
  // A data member and a method of the same name are not duplicates in either order.
  auto d = data("put", 1);
  auto m = method(3, "put", "", 1);
  EXPECT_FALSE(d->IsDuplicateOf(m.get()));
  EXPECT_FALSE(m->IsDuplicateOf(d.get()));
}

TEST_F(Members, ListOrder) {
  CClass* c = NewClass();
  auto data = [&](const char* name, uint16_t access, bool isStatic) {
    return std::make_unique<Data>(c, "int", name, "", isStatic, false, access, nullptr);
  };
  // Static members sort first whatever their access or name. Next comes lower access: 1 before 2.
  // Then names compare without case: "alpha" before "Beta", although 'B' (66) precedes 'a' (97) in
  // byte order.
  EXPECT_TRUE(data("z", 3, true)->IsLessThan(data("a", 1, false).get()));
  EXPECT_TRUE(data("z", 1, false)->IsLessThan(data("a", 2, false).get()));
  EXPECT_TRUE(data("alpha", 1, false)->IsLessThan(data("Beta", 1, false).get()));
  EXPECT_FALSE(data("Beta", 1, false)->IsLessThan(data("alpha", 1, false).get()));

  auto method = [&](int32_t kind, const char* name, const char* params, uint16_t access, bool isStatic) {
    return std::make_unique<Function>(c, "void", name, params, "", kind, isStatic, false, false, true, false, false,
                                      access, nullptr);
  };
  EXPECT_TRUE(method(3, "z", "", 3, true)->IsLessThan(method(0, "a", "", 1, false).get()));
  EXPECT_TRUE(method(3, "z", "", 1, false)->IsLessThan(method(0, "a", "", 2, false).get()));
  // For methods, kind 0 sorts before kind 3 after the static and access tests. Then come names,
  // then parameters, both without case. "x" and "X" are therefore equal, so neither is less.
  EXPECT_TRUE(method(0, "z", "", 1, false)->IsLessThan(method(3, "a", "", 1, false).get()));
  EXPECT_TRUE(method(3, "a", "", 1, false)->IsLessThan(method(3, "B", "", 1, false).get()));
  EXPECT_TRUE(method(3, "a", "Int x", 1, false)->IsLessThan(method(3, "a", "long y", 1, false).get()));
  EXPECT_FALSE(method(3, "a", "x", 1, false)->IsLessThan(method(3, "a", "X", 1, false).get()));
}

TEST_F(Members, AttributeTexts) {
  CClass* c = NewClass();
  Data d(c, "long", "total", "The total", true, true, kAccessProtected, "0");
  d.SetPersistent(false);
  // Field 0 shows "Transient" once the member's own persistence is off. Field 1 joins the
  // modifiers with the type, and field 4 is the access name.
  EXPECT_EQ(d.GetFieldText(0), "Transient");
  EXPECT_EQ(d.GetFieldText(1), "static const long");
  EXPECT_EQ(d.GetFieldText(2), "total");
  EXPECT_EQ(d.GetFieldText(3), "The total");
  EXPECT_EQ(d.GetFieldText(4), "protected");
  EXPECT_EQ(d.GetFieldText(5), "##");
  d.SetAccess(kAccessPackage);
  // Package access shows in field 4 with the same marker text as field 5, not as an access name.
  EXPECT_EQ(d.GetFieldText(4), "##");

  Function f(c, "int", "size", "int a", "Counts", kKindMethod, false, true, false, true, false, false, kAccessPrivate,
             nullptr);
  EXPECT_EQ(f.GetFieldText(0), "size(int a) : int [Const] [Virtual]");
  EXPECT_EQ(f.GetFieldText(1), "size");
  EXPECT_EQ(f.GetFieldText(2), "int a");
  EXPECT_EQ(f.GetFieldText(3), "Counts");
  EXPECT_EQ(f.GetFieldText(4), "private");
  // For a function, field 5 joins the const flag with the return type, and package access again
  // shows the marker of field 6.
  EXPECT_EQ(f.GetFieldText(5), "const int");
  EXPECT_EQ(f.GetFieldText(6), "***");
  f.SetAccess(kAccessPackage);
  EXPECT_EQ(f.GetFieldText(4), "***");
}

TEST_F(Members, RowCells) {
  CClass* c = NewClass();
  struct {
    uint16_t access;
    bool isStatic;
    int cell;
  } cases[] = {{0, false, 3}, {0, true, 4},  {1, false, 0}, {1, true, 10}, {2, false, 1},
               {2, true, 11}, {3, false, 2}, {3, true, 12}, {4, false, 2}};
  for (auto& k : cases) {
    Data d(c, "int", "x", "", k.isStatic, false, k.access, nullptr);
    EXPECT_EQ(d.GetAccessCell(), k.cell) << k.access << k.isStatic;
  }
  Function f(c, "void", "m", "", "", kKindMethod, false, false, false, true, false, true, 1, nullptr);
  // The modifier cell is 5 plus the modifier kind: 6 for abstract, 5 for kind 0 and 7 for final.
  EXPECT_EQ(f.GetModifierCell(), 6);
  f.SetModifierKind(0);
  EXPECT_EQ(f.GetModifierCell(), 5);
  f.SetModifierKind(2);
  EXPECT_EQ(f.GetModifierCell(), 7);
  f.SetPhase(3);
  // Phase 3 maps to the phase cell 16.
  EXPECT_EQ(f.GetPhaseCell(), 16);
}

}  // namespace

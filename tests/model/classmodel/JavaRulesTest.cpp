// Java's declaration rules: types, result types and parameter lists as javac reads them, and the
// modifiers a member or a class may have in its context.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "model/classmodel/CClass.h"
#include "model/classmodel/ClassModelHooks.h"
#include "model/classmodel/Data.h"
#include "model/classmodel/Function.h"
#include "model/classmodel/JavaRules.h"
#include "model/classmodel/Relationship.h"
#include "model/seams/ModelServices.h"

namespace {

// The abstract flag given to SetAttributes follows the modifier kind, so an abstract class is
// marked both ways; the interface flag comes from isInterface.
std::unique_ptr<CClass> MakeClass(const char* name, bool isInterface, int modifierKind = kModifierNormal) {
  auto cls = std::make_unique<CClass>(nullptr, name, Rect{0, 0, 10, 10});
  cls->SetAttributes(nullptr, name, "", "", "", modifierKind == kModifierAbstract, false, false, "", "", isInterface,
                     "");
  cls->SetModifierKind(modifierKind);
  return cls;
}

}  // namespace

// Each text is checked both as a field or parameter type and as a result type: "void" and forms
// led by type parameters pass only as result types, and every plain type passes as both.
TEST(JavaRulesTest, TypesAreReadAsJavaReadsThem) {
  struct Case {
    const char* text;
    bool type;    // a field's or parameter's type
    bool result;  // a method's result type
  };
  const Case cases[] = {
      {"int", true, true},
      {"java.util.Map<String, java.util.List<int[]>>", true, true},
      {"List<? extends Number>", true, true},
      {"@Deprecated(since = \"1.2\") String", true, true},
      {"String @NonNull []", true, true},
      {"byte[][]", true, true},
      {"gr\u00f6\u00dfe.\u4e2d", true, true},
      {"void", false, true},
      {"<T extends Comparable<T>> T", false, true},
      {"<K, V> java.util.Map<K, V>", false, true},
      {"", false, false},
      {"int x", false, false},
      {"class", false, false},
      {"List<>", false, false},
      {"Map<String,", false, false},
      {"a\u2014b", false, false},
      {"C:\\users\\ada", false, false},
      {"A\\u0042", false, false},
      {"int*", false, false},
      {"String /* open", false, false},
      {"Zero\u200bWidth", false, false},
      {"<T>", false, false},
      // Words javac keeps from naming a type, wherever a type stands.
      {"sealed", false, false},
      {"var[]", false, false},
      {"java.util.List<record>", false, false},
      {"Map<String, permits>", false, false},
      {"<yield> java.util.List<yield>", false, false},
      {"non-sealed", false, false},
      {"Sealed", true, true},
  };
  // The text is streamed so a failing case names itself.
  for (const Case& c : cases) {
    EXPECT_EQ(JavaRules::IsType(c.text), c.type) << c.text;
    EXPECT_EQ(JavaRules::IsResultType(c.text), c.result) << c.text;
  }
  // The second argument lets "void" pass as a type.
  EXPECT_TRUE(JavaRules::IsType("void", true));
  // A bracketed type-parameter list alone, or nothing at all, passes; a type does not.
  EXPECT_TRUE(JavaRules::IsTypeParametersOnly("<T extends Number & Runnable>"));
  EXPECT_TRUE(JavaRules::IsTypeParametersOnly(""));
  EXPECT_FALSE(JavaRules::IsTypeParametersOnly("int"));
  // A generic class's parameters, and the arguments a base is given, without their brackets.
  EXPECT_TRUE(JavaRules::IsTypeParameterList("T extends Number"));
  EXPECT_TRUE(JavaRules::IsTypeParameterList("K extends Comparable<K>, V"));
  EXPECT_FALSE(JavaRules::IsTypeParameterList("T extends"));
  // A type variable named like a class the files name would hide it; as a bound that class is meant.
  EXPECT_FALSE(JavaRules::IsTypeParameterList("String"));
  // "Object" named as a type variable is refused just as "String" is.
  EXPECT_FALSE(JavaRules::IsTypeParameterList("K, Object extends Number"));
  // The same kind of class name passes as a bound.
  EXPECT_TRUE(JavaRules::IsTypeParameterList("T extends Comparable<String>"));
  EXPECT_FALSE(JavaRules::IsTypeParameterList("int"));
  EXPECT_FALSE(JavaRules::IsTypeParameterList(""));
  // Restricted words are refused as type variables and as bounds.
  EXPECT_FALSE(JavaRules::IsTypeParameterList("yield"));
  EXPECT_FALSE(JavaRules::IsTypeParameterList("T, var"));
  EXPECT_FALSE(JavaRules::IsTypeParameterList("T extends record"));
  // Argument lists take types, wildcards included, but not a restricted word, a trailing comma or
  // a primitive.
  EXPECT_FALSE(JavaRules::IsTypeArgumentList("sealed"));
  EXPECT_TRUE(JavaRules::IsTypeArgumentList("String, java.util.List<? super Integer>"));
  EXPECT_FALSE(JavaRules::IsTypeArgumentList("String,"));
  EXPECT_FALSE(JavaRules::IsTypeArgumentList("int"));
}

// CheckParameters returns an empty string when the list passes, else a message: kParameterNotJava
// and the bad parameter in quotes, e.g. "int a = 5" from "int a = 5, String s". Blank lists pass;
// a trailing comma quotes the empty last parameter; varargs before the last parameter and a name
// used twice get their own messages, the latter followed by the name.
TEST(JavaRulesTest, EachParameterIsATypeAndAName) {
  const std::string form = JavaRules::kParameterNotJava;
  struct Case {
    const char* text;
    std::string refusal;
  };
  const Case cases[] = {
      {"", ""},
      {"  ", ""},
      {"int a, String b", ""},
      {"final @Deprecated java.util.Map<String, Integer> map, int... rest", ""},
      {"int matrix[][], char[] c", ""},
      {"double \u00e9t\u00e9, String $s_1", ""},
      {"double x\u2014y", form + "\"double x\u2014y\""},
      {"int a = 5, String s", form + "\"int a = 5\""},
      {"int class,", form + "\"int class\""},
      {"int n,", form + "\"\""},
      {"int", form + "\"int\""},
      {"String", form + "\"String\""},
      {"int a b", form + "\"int a b\""},
      {"String C:\\users", form + "\"String C:\\users\""},
      {"int... xs, int n", JavaRules::kParameterVarargs},
      {"int x, long x", std::string(JavaRules::kParameterTwice) + "x"},
      {"int... xs[]", form + "\"int... xs[]\""},
      // A restricted word names a parameter, never its type.
      {"int record, String var", ""},
      {"record r", form + "\"record r\""},
  };
  for (const Case& c : cases) EXPECT_EQ(JavaRules::CheckParameters(c.text), c.refusal) << c.text;
}

// An empty list passes; otherwise each comma-separated entry must be a plain class name, so
// primitives, "void", arrays, generic types, a trailing comma, a name with a variable and a
// keyword are refused, while "E" passes.
TEST(JavaRulesTest, AMethodThrowsClassNamesOnly) {
  const std::pair<const char*, bool> cases[] = {
      {"", true},
      {"java.io.IOException, IllegalStateException", true},
      {"E", true},
      {"int", false},
      {"void", false},
      {"Exception[]", false},
      {"java.util.List<String>", false},
      {"Exception,", false},
      {"Exception e", false},
      {"class", false},
  };
  for (const auto& [text, taken] : cases) EXPECT_EQ(JavaRules::IsExceptionList(text), taken) << text;
}

// Three owners, a plain class, a final class and an interface; each case gives the message
// CheckMember returns for the declaration, or "" when it passes.
TEST(JavaRulesTest, AMembersModifiersFollowItsClassOrInterface) {
  using Kind = JavaRules::MemberDeclaration::Kind;
  auto cls = MakeClass("Shape", false);
  auto finalClass = MakeClass("Leaf", false, kModifierFinal);
  auto iface = MakeClass("Pump", true, kModifierAbstract);
  struct Case {
    const CClass* owner;
    Kind kind;
    uint16_t access;
    bool isStatic;
    int modifierKind;
    bool isSynchronized, isNative;
    const char* type;
    std::string refusal;
  };
  // In a class an abstract method may be public or protected but not static, private, synchronized
  // or native, and a final class has its own message. In an interface a final, synchronized or
  // native method is refused, as are constructors and initializers; a "default" result type passes
  // there but not in a class.
  const Case cases[] = {
      {cls.get(), Kind::Method, kAccessPublic, true, kModifierFinal, true, true, "int", ""},
      {cls.get(), Kind::Method, kAccessProtected, false, kModifierAbstract, false, false, "int", ""},
      {cls.get(), Kind::Method, kAccessPublic, true, kModifierAbstract, false, false, "int",
       JavaRules::kAbstractMethod},
      {cls.get(), Kind::Method, kAccessPrivate, false, kModifierAbstract, false, false, "int",
       JavaRules::kAbstractMethod},
      {cls.get(), Kind::Method, kAccessPublic, false, kModifierAbstract, true, false, "int",
       JavaRules::kAbstractMethod},
      {cls.get(), Kind::Method, kAccessPublic, false, kModifierAbstract, false, true, "int",
       JavaRules::kAbstractMethod},
      {finalClass.get(), Kind::Method, kAccessPublic, false, kModifierAbstract, false, false, "int",
       JavaRules::kFinalClassAbstractMethod},
      {cls.get(), Kind::Method, kAccessPublic, false, kModifierNormal, false, false, "", JavaRules::kReturnTypeNotJava},
      // In an interface a method is abstract unless static, and then has a body.
      {iface.get(), Kind::Method, kAccessPublic, true, kModifierAbstract, false, false, "int", ""},
      {iface.get(), Kind::Method, kAccessPrivate, false, kModifierNormal, false, false, "int", ""},
      {iface.get(), Kind::Method, kAccessPublic, false, kModifierNormal, false, false, "default int", ""},
      {cls.get(), Kind::Method, kAccessPublic, false, kModifierNormal, false, false, "default int",
       JavaRules::kReturnTypeNotJava},
      {iface.get(), Kind::Method, kAccessPublic, false, kModifierFinal, false, false, "int",
       JavaRules::kInterfaceMethod},
      {iface.get(), Kind::Method, kAccessPublic, true, kModifierNormal, true, false, "int",
       JavaRules::kInterfaceMethod},
      {iface.get(), Kind::Method, kAccessPublic, false, kModifierAbstract, false, true, "int",
       JavaRules::kInterfaceMethod},
      {iface.get(), Kind::Constructor, kAccessPublic, false, 0, false, false, "", JavaRules::kInterfaceConstructor},
      {iface.get(), Kind::Initializer, kAccessPublic, true, 0, false, false, "", JavaRules::kInterfaceInitializer},
      // A constructor keeps at most its type parameters where a method has its result type.
      {cls.get(), Kind::Constructor, kAccessPublic, false, 0, false, false, "int", JavaRules::kConstructorType},
      {cls.get(), Kind::Constructor, kAccessPublic, false, 0, false, false, "no type", ""},
      {cls.get(), Kind::Constructor, kAccessPublic, false, 0, false, false, "<T>", ""},
      {cls.get(), Kind::Constructor, kAccessPublic, false, 0, false, false, "", ""},
      {cls.get(), Kind::Field, kAccessPrivate, true, 0, false, false, "java.util.List<String>", ""},
      {cls.get(), Kind::Field, kAccessPrivate, true, 0, false, false, "void", JavaRules::kTypeNotJava},
      {iface.get(), Kind::Field, kAccessPrivate, false, 0, false, false, "int", ""},
  };
  // Each case fills a fresh declaration with its kind, access, modifiers and type; the remaining
  // fields keep their defaults.
  for (const Case& c : cases) {
    JavaRules::MemberDeclaration member;
    member.kind = c.kind;
    member.access = c.access;
    member.isStatic = c.isStatic;
    member.modifierKind = c.modifierKind;
    member.isSynchronized = c.isSynchronized;
    member.isNative = c.isNative;
    member.type = c.type;
    EXPECT_EQ(JavaRules::CheckMember(c.owner, member), c.refusal)
        << c.owner->GetNameText() << " " << static_cast<int>(c.kind) << " " << c.type;
  }
  // The parameters are checked with the method unless they stand as they were.
  JavaRules::MemberDeclaration method;
  // A parameter list with a default value makes CheckMember refuse, and clearing checkParameters
  // lets the same declaration pass.
  method.type = "void";
  method.parameters = "int a = 5";
  EXPECT_NE(JavaRules::CheckMember(cls.get(), method), "");
  method.checkParameters = false;
  EXPECT_EQ(JavaRules::CheckMember(cls.get(), method), "");
}

// InterfaceFormOf gives the access and modifier kind a method has in an interface: static becomes
// public and normal, private stays private and normal, a "default" result type gives public and
// normal, and any other becomes public and abstract whatever access was written; "defaults" is not
// the word default.
TEST(JavaRulesTest, AnInterfaceMethodHasABodyWhenStaticPrivateOrDefault) {
  struct Case {
    bool isStatic;
    uint16_t access;
    const char* type;
    uint16_t formAccess;
    int formKind;
  };
  const Case cases[] = {
      {false, kAccessProtected, "int", kAccessPublic, kModifierAbstract},
      {true, kAccessPackage, "int", kAccessPublic, kModifierNormal},
      {false, kAccessPrivate, "int", kAccessPrivate, kModifierNormal},
      {false, kAccessPublic, "default int", kAccessPublic, kModifierNormal},
      {false, kAccessPublic, "defaults", kAccessPublic, kModifierAbstract},
  };
  for (const Case& c : cases) {
    const JavaRules::InterfaceMethodForm form = JavaRules::InterfaceFormOf(c.isStatic, c.access, c.type);
    EXPECT_EQ(form.access, c.formAccess) << c.type;
    EXPECT_EQ(form.modifierKind, c.formKind) << c.type;
  }
}

// CheckClassHeader takes the access, modifier kind and whether the class is to be an interface: a
// top-level class allows public or package access only, and an interface cannot be final.
TEST(JavaRulesTest, AClassHeaderFollowsItsMembersAndItsFile) {
  auto shape = MakeClass("Shape", false);
  EXPECT_EQ(JavaRules::CheckClassHeader(*shape, kAccessPublic, kModifierFinal, false), "");
  EXPECT_EQ(JavaRules::CheckClassHeader(*shape, kAccessPackage, kModifierNormal, false), "");
  EXPECT_EQ(JavaRules::CheckClassHeader(*shape, kAccessPrivate, kModifierNormal, false), JavaRules::kTopLevelAccess);
  EXPECT_EQ(JavaRules::CheckClassHeader(*shape, kAccessProtected, kModifierNormal, true), JavaRules::kTopLevelAccess);
  EXPECT_EQ(JavaRules::CheckClassHeader(*shape, kAccessPublic, kModifierFinal, true), JavaRules::kInterfaceNotFinal);
  // With area added, as the results show, the class holds an abstract method: only the abstract
  // modifier then passes, and both normal and final are refused.
  auto* area = new Function(shape.get(), "double", "area", "", "", kKindMethod, false, false, false, true, false, true,
                            kAccessPublic, nullptr);
  shape->AddMethod(area);
  EXPECT_EQ(JavaRules::CheckClassHeader(*shape, kAccessPublic, kModifierAbstract, false), "");
  EXPECT_EQ(JavaRules::CheckClassHeader(*shape, kAccessPublic, kModifierNormal, false),
            JavaRules::kAbstractMethodsNeedAbstractClass);
  EXPECT_EQ(JavaRules::CheckClassHeader(*shape, kAccessPublic, kModifierFinal, false),
            JavaRules::kAbstractMethodsNeedAbstractClass);

  // A final class is extended by no class.
  auto leaf = MakeClass("Leaf", false, kModifierFinal);
  auto sub = MakeClass("Sub", false);
  auto pump = MakeClass("Pump", true);
  // CheckBase takes the deriving class first: extending a final class, an interface extending a
  // class and a class extending itself are refused, while a class may take an interface.
  EXPECT_EQ(JavaRules::CheckBase(*sub, leaf.get()), JavaRules::kExtendsFinal);
  EXPECT_EQ(JavaRules::CheckBase(*sub, pump.get()), "");
  EXPECT_EQ(JavaRules::CheckBase(*pump, sub.get()), JavaRules::kInterfaceExtendsClass);
  EXPECT_EQ(JavaRules::CheckBase(*sub, sub.get()), "A class can not extend or inherit from itself");
}

namespace {
// A class holding what a blank final field may need: a constructor, a static initializer, the
// setter of a field named "limit".
std::unique_ptr<CClass> ClassWith(const char* name, bool constructor, bool initializer, bool setter) {
  auto cls = MakeClass(name, false);
  // The constructor comes first in the method list, then the initializer, then the setter, the
  // order the removal test indexes.
  if (constructor) cls->AddMethod(new FConstructor(cls.get()));
  // A static void method named "static init" is what the rules below count as a static
  // initializer.
  if (initializer)
    cls->AddMethod(new Function(cls.get(), "void", "static init", "", "", kKindMethod, true, false, false, true, false,
                                false, kAccessPublic, nullptr));
  // setLimit takes "int limit"; the rules treat it as the setter of the field limit.
  if (setter)
    cls->AddMethod(new Function(cls.get(), "void", "setLimit", "int limit", "", kKindMethod, false, false, false, true,
                                false, false, kAccessPublic, nullptr));
  return cls;
}
}  // namespace

// A blank final instance field needs a constructor and a blank static final one a static
// initializer; a field with a value, or one not final, passes, and with no owner a blank final
// field is refused. An interface field without final or value is refused, a static final one with
// a value passes.
TEST(JavaRulesTest, AFinalFieldWithoutAValueNeedsWhatAssignsIt) {
  auto bare = ClassWith("Bare", false, false, false);
  auto built = ClassWith("Built", true, false, false);
  auto initialized = ClassWith("Initialized", false, true, false);
  auto iface = MakeClass("Pump", true, kModifierAbstract);
  struct Case {
    const CClass* owner;
    bool isStatic, isFinal, hasValue;
    std::string refusal;
  };
  const Case cases[] = {
      {bare.get(), false, true, false, JavaRules::kBlankFinalField},
      {bare.get(), true, true, false, JavaRules::kBlankStaticFinalField},
      {bare.get(), false, true, true, ""},
      {bare.get(), false, false, false, ""},
      {nullptr, false, true, false, JavaRules::kBlankFinalField},
      {built.get(), false, true, false, ""},
      {built.get(), true, true, false, JavaRules::kBlankStaticFinalField},
      {initialized.get(), true, true, false, ""},
      {initialized.get(), false, true, false, JavaRules::kBlankFinalField},
      {iface.get(), false, false, false, JavaRules::kInterfaceFieldValue},
      {iface.get(), true, true, true, ""},
  };
  // Each case runs twice, through CheckFieldValue and as a whole field declaration through
  // CheckMember, and both must give the same message.
  for (const Case& c : cases) {
    const std::string owner = c.owner != nullptr ? c.owner->GetNameText() : "none";
    EXPECT_EQ(JavaRules::CheckFieldValue(c.owner, c.isStatic, c.isFinal, c.hasValue), c.refusal)
        << owner << " static " << c.isStatic << " final " << c.isFinal << " value " << c.hasValue;
    // The same for a field proposed from outside the dialogs (the clipboard).
    JavaRules::MemberDeclaration field;
    field.kind = JavaRules::MemberDeclaration::Kind::Field;
    field.type = "int";
    field.isStatic = c.isStatic;
    field.modifierKind = c.isFinal ? kModifierFinal : kModifierNormal;
    field.hasInitialValue = c.hasValue;
    EXPECT_EQ(JavaRules::CheckMember(c.owner, field), c.refusal) << owner;
  }
  // DeclarationOf turns an existing final field without a value into a declaration refused the
  // same way.
  Data pasted(bare.get(), "int", "limit", "", false, true, kAccessPrivate, "");
  EXPECT_EQ(JavaRules::CheckMember(bare.get(), JavaRules::DeclarationOf(pasted)), JavaRules::kBlankFinalField);
}

// SetterNameOf puts "set" before the name with its first letter raised, so "a$b" gives "setA$b".
// CheckFinalFieldSetter names the setter of a final field, "setLimit" for limit, and is empty for
// size, which has none.
TEST(JavaRulesTest, WhatAssignsAFinalFieldStaysAndNoSetterAssignsIt) {
  auto cls = ClassWith("Counter", true, true, true);
  const std::string setter = std::string(JavaRules::kFinalFieldSetter) + "setLimit";
  EXPECT_EQ(JavaRules::SetterNameOf("a$b"), "setA$b");
  EXPECT_EQ(JavaRules::CheckFinalFieldSetter(*cls, "limit"), setter);
  EXPECT_EQ(JavaRules::CheckFinalFieldSetter(*cls, "size"), "");

  // The indexes follow the order ClassWith adds the methods.
  Function* constructor = (*cls->GetMethods())[0];
  Function* initializer = (*cls->GetMethods())[1];
  Function* setLimit = (*cls->GetMethods())[2];
  // Nothing needs them while every final field has its value.
  cls->AddDataMember(new Data(cls.get(), "int", "limit", "", false, true, kAccessPrivate, "5"));
  cls->AddDataMember(new Data(cls.get(), "int", "count", "", true, true, kAccessPrivate, "1"));
  // With both final fields given values, no method is needed and each may be removed.
  for (Function* m : {constructor, initializer, setLimit}) EXPECT_EQ(JavaRules::CheckRemovingMethod(*cls, *m), "");
  // Blank final fields: size needs the constructor and total the static initializer, so removing
  // either names the field it would leave unassigned, while removing setLimit is still allowed.
  cls->AddDataMember(new Data(cls.get(), "int", "size", "", false, true, kAccessPrivate, ""));
  cls->AddDataMember(new Data(cls.get(), "int", "total", "", true, true, kAccessPrivate, ""));
  EXPECT_EQ(JavaRules::CheckRemovingMethod(*cls, *constructor), std::string(JavaRules::kLastConstructor) + "size");
  EXPECT_EQ(JavaRules::CheckRemovingMethod(*cls, *initializer),
            std::string(JavaRules::kLastStaticInitializer) + "total");
  EXPECT_EQ(JavaRules::CheckRemovingMethod(*cls, *setLimit), "");
  // A second constructor may go.
  cls->AddMethod(new FConstructor(cls.get()));
  EXPECT_EQ(JavaRules::CheckRemovingMethod(*cls, *constructor), "");
}

// A class names another (a role, an import, a base) only where Java lets it see that class: a class
// of the default package from the default package alone, a class that is not public from its own
// package alone.
TEST(JavaRulesTest, AClassNamesOnlyClassesItsPackageSees) {
  // Each case passes the user's package, the used class's package and its access; "" is the
  // default package.
  struct Case {
    const char* user;
    const char* used;
    uint16_t access;
    const char* rule;
  };
  const Case cases[] = {
      {"org.lend", "org.lend.model", kAccessPublic, ""},
      {"", "org.lend", kAccessPublic, ""},
      {"", "", kAccessPackage, ""},
      {"org.lend", "org.lend", kAccessPackage, ""},
      {"org.lend", "", kAccessPublic, JavaRules::kUsesDefaultPackage},
      {"org.lend", "", kAccessPackage, JavaRules::kUsesDefaultPackage},
      {"org.lend", "org.lend.model", kAccessPackage, JavaRules::kUsesHiddenClass},
      {"org.lend.model", "org.lend", kAccessPackage, JavaRules::kUsesHiddenClass},
      {"", "org.lend", kAccessPackage, JavaRules::kUsesHiddenClass},
  };
  for (const Case& c : cases)
    EXPECT_EQ(JavaRules::CheckClassUse(c.user, c.used, c.access), c.rule) << c.user << " -> " << c.used;

  // The classes' own packages, as their files' package lines give them.
  auto pump = MakeClass("Pump", false);
  auto tool = MakeClass("Tool", false);
  // Packages may be written with slashes; the message appends the two class names as " (user uses
  // used)".
  tool->SetPackage("org/lend");
  EXPECT_EQ(JavaRules::CheckClassUse(*tool, *pump),
            std::string(JavaRules::kUsesDefaultPackage) + " (Tool uses Pump)");
  // A class of the default package may use one in a named package.
  EXPECT_EQ(JavaRules::CheckClassUse(*pump, *tool), "");
  // CheckBaseUse gives the same refusal for a base.
  EXPECT_EQ(JavaRules::CheckBaseUse(*tool, *pump), std::string(JavaRules::kUsesDefaultPackage) + " (Tool uses Pump)");
  // With package access Tool is hidden from the default package.
  tool->SetAccess(kAccessPackage);
  EXPECT_EQ(JavaRules::CheckBaseUse(*pump, *tool), std::string(JavaRules::kUsesHiddenClass) + " (Pump uses Tool)");
  // In one package the base is seen again.
  pump->SetPackage("org/lend");
  EXPECT_EQ(JavaRules::CheckBaseUse(*pump, *tool), "");

  // An icon of Tool that manages no file, on another diagram, says public: the file that Tool's
  // managing icon writes is what Java sees.
  auto standIn = MakeClass("Tool", false);
  standIn->SetPackage("org.lend");
  standIn->SetLibraryClass(true);
  auto user = MakeClass("Loan", false);
  user->SetPackage("org/lend/model");
  // Only the list of classes in memory is overridden.
  struct InMemory : ClassModelContext {
    std::vector<CClass*> classes;
    std::vector<CClass*> GetClassesInMemory() override { return classes; }
  } memory;
  memory.classes = {standIn.get(), tool.get(), user.get()};
  ScopedModelServices scoped;
  scoped->classModel = &memory;
  // standIn says public but is a library class; AccessOfClass takes the access of the Tool in
  // memory, package access at this point, though standIn's package is written with dots and Tool's
  // with slashes.
  EXPECT_EQ(JavaRules::AccessOfClass(*standIn), kAccessPackage);
  EXPECT_EQ(JavaRules::CheckClassUse(*user, *standIn), std::string(JavaRules::kUsesHiddenClass) + " (Loan uses Tool)");
  // Making Tool public lifts the refusal.
  tool->SetAccess(kAccessPublic);
  EXPECT_EQ(JavaRules::CheckClassUse(*user, *standIn), "");
}

namespace {
// A method's written type, parameters, access, static flag and modifier kind; unset fields give a
// public, non-static, normal method.
struct Overriding {
  const char* type;
  const char* parameters;
  uint16_t access = kAccessPublic;
  bool isStatic = false;
  int modifierKind = kModifierNormal;
};

// Base and sub both get a method named "get" built from their description.
Function* AddMethod(CClass& cls, const char* name, const Overriding& m) {
  auto* method = new Function(&cls, m.type, name, m.parameters, "", kKindMethod, m.isStatic, false, false, true, false,
                              false, m.access, nullptr);
  method->SetModifierKind(m.modifierKind);
  cls.AddMethod(method);
  return method;
}

// Fails the test if ShapeOf cannot read the method, then returns whatever it read.
JavaRules::MethodShape ShapeOf(const Function& method) {
  JavaRules::MethodShape shape;
  EXPECT_TRUE(JavaRules::ShapeOf(method, shape));
  return shape;
}
}  // namespace

// A method with the name and parameter types of one in a class or interface above its class,
// however far up: the result types agree (a model class may narrow to a subclass of it), static
// meets static, a final method stays, and access is not narrowed. Asked from either end, and of a
// base link about to join the two.
TEST(JavaRulesTest, AMethodAgreesWithTheMethodItOverrides) {
  using J = std::string;
  struct Case {
    Overriding base;
    Overriding sub;
    bool baseInterface;
    const char* rule;
  };
  const uint16_t pub = kAccessPublic, prot = kAccessProtected, pack = kAccessPackage, priv = kAccessPrivate;
  // Book extends Item and Base's T is bound by Item, so Book may narrow Item, Object or T; class
  // arrays narrow like their classes, primitive arrays do not. Different parameter types, such as
  // int and long, mean no override and nothing refused; a private base method, or an interface's
  // static one, is not inherited either.
  const Case cases[] = {
      {{"int", ""}, {"int", ""}, false, ""},
      {{"int", ""}, {" int ", ""}, true, ""},
      {{"int", ""}, {"long", ""}, false, JavaRules::kOverrideReturnType},
      {{"Item", ""}, {"double", ""}, false, JavaRules::kOverrideReturnType},
      {{"void", ""}, {"int", ""}, true, JavaRules::kOverrideReturnType},
      {{"Item", ""}, {"Book", ""}, false, ""},
      {{"Book", ""}, {"Item", ""}, false, JavaRules::kOverrideReturnType},
      {{"Item", ""}, {"String", ""}, false, JavaRules::kOverrideReturnType},
      {{"Object", ""}, {"Book", ""}, false, ""},
      {{"String", ""}, {"Book", ""}, false, JavaRules::kOverrideReturnType},
      {{"T", ""}, {"Book", ""}, false, ""},
      {{"java.util.List<String>", ""}, {"java.util.ArrayList<String>", ""}, false, ""},
      {{"int[]", ""}, {"long[]", ""}, false, JavaRules::kOverrideReturnType},
      {{"Item[]", ""}, {"Book[]", ""}, false, ""},
      {{"Item", ""}, {"Book[]", ""}, false, JavaRules::kOverrideReturnType},
      {{"<T> T", ""}, {"String", ""}, false, ""},
      // The parameter types make the signature: names and spacing do not, "..." is "[]".
      {{"int", "int a, String b"}, {"long", "int x,String  y"}, false, JavaRules::kOverrideReturnType},
      {{"int", "java.util.List< String > a"}, {"long", "final java.util.List<String> b"}, false,
       JavaRules::kOverrideReturnType},
      {{"int", "String... names"}, {"long", "String[] names"}, false, JavaRules::kOverrideReturnType},
      {{"int", "int a"}, {"long", "long a"}, false, ""},
      {{"int", "int a"}, {"long", ""}, false, ""},
      // Static meets static; a final method is not overridden.
      {{"int", "", pub, true}, {"int", ""}, false, JavaRules::kOverrideStatic},
      {{"int", ""}, {"int", "", pub, true}, false, JavaRules::kOverrideStatic},
      {{"int", "", pub, true}, {"int", "", pub, true}, false, ""},
      {{"int", "", pub, false, kModifierFinal}, {"int", ""}, false, JavaRules::kOverrideFinal},
      // Access is not narrowed; a private method is not inherited, nor an interface's static one.
      {{"int", "", pub}, {"int", "", prot}, false, JavaRules::kOverrideWeakerAccess},
      {{"int", "", prot}, {"int", "", pack}, false, JavaRules::kOverrideWeakerAccess},
      {{"int", "", pack}, {"int", "", priv}, false, JavaRules::kOverrideWeakerAccess},
      {{"int", "", pack}, {"int", "", pub}, false, ""},
      {{"int", "", priv}, {"long", "", priv, true}, false, ""},
      {{"int", "", pub}, {"int", "", pack}, true, JavaRules::kOverrideWeakerAccess},
      {{"int", "", pub, true}, {"long", ""}, true, ""},
  };
  // Every case builds its classes anew.
  for (const Case& c : cases) {
    const std::string label = J(c.base.type) + " " + c.base.parameters + " / " + c.sub.type + " " + c.sub.parameters;
    // Book extends Item; Sub extends Middle, which extends or implements Base.
    auto item = MakeClass("Item", false);
    auto book = MakeClass("Book", false);
    auto base = MakeClass("Base", c.baseInterface);
    base->SetTemplateParameters("T extends Item");
    auto middle = MakeClass("Middle", c.baseInterface);
    auto sub = MakeClass("Sub", false);
    // Links are held for the iteration and declared after the classes, so each is destroyed before
    // the classes it joins.
    std::unique_ptr<BaseClassRef> bookItem = book->AddBaseClass(item.get(), 1, false);
    std::unique_ptr<BaseClassRef> middleBase = middle->AddBaseClass(base.get(), 1, false);
    const std::vector<CClass*> classes{item.get(), book.get(), base.get(), middle.get(), sub.get()};
    Function* above = AddMethod(*base, "get", c.base);
    Function* below = AddMethod(*sub, "get", c.sub);
    // Sub extending Middle would join the two methods: the link is refused with the rule.
    const std::string refused = JavaRules::CheckBaseOverrides(*sub, *middle, classes);
    // The refusal starts with the rule and, when not empty, names both methods as Sub.get( and
    // Base.get(.
    EXPECT_EQ(refused.substr(0, J(c.rule).size()), c.rule) << label;
    EXPECT_EQ(refused.empty(), J(c.rule).empty()) << label;
    if (!refused.empty()) {
      EXPECT_NE(refused.find("Sub.get("), std::string::npos) << refused;
      EXPECT_NE(refused.find("Base.get("), std::string::npos) << refused;
    }
    // Linked first, the method proposed for either class is refused the same way.
    sub->GetMethods()->Detach(below);
    std::unique_ptr<BaseClassRef> subMiddle = sub->AddBaseClass(middle.get(), 1, false);
    ASSERT_NE(subMiddle, nullptr) << label;
    // below is out of Sub's list while the link is in place, so the check treats it as proposed
    // rather than held.
    EXPECT_EQ(JavaRules::CheckOverrides(*sub, ShapeOf(*below), classes), refused) << label;
    // Then Base's method is taken out and Sub's put back, so the proposal comes from the other
    // end.
    base->GetMethods()->Detach(above);
    sub->AddMethod(below);
    EXPECT_EQ(JavaRules::CheckOverrides(*base, ShapeOf(*above), classes), refused) << label;
    // above was taken out of Base's list, so the test deletes it.
    delete above;
  }
}

// A package method is not inherited outside its package: a method there of the same signature is
// no override.
TEST(JavaRulesTest, APackageMethodIsOverriddenOnlyInItsPackage) {
  // Base's get has package access; Sub's long result would refuse an override in the same package,
  // and from another package there is no override.
  auto base = MakeClass("Base", false);
  auto sub = MakeClass("Sub", false);
  base->SetPackage("org/lend");
  AddMethod(*base, "get", {"int", "", kAccessPackage});
  AddMethod(*sub, "get", {"long", ""});
  sub->SetPackage("org/lend");
  // CheckBaseOverrides is called here without a class list.
  EXPECT_NE(JavaRules::CheckBaseOverrides(*sub, *base), "");
  sub->SetPackage("org/lend/model");
  EXPECT_EQ(JavaRules::CheckBaseOverrides(*sub, *base), "");
}

// One simple name in two files may mean a class of each file's own package: methods whose result
// types read alike then return two classes, and the override is refused unless one extends the
// other.
TEST(JavaRulesTest, AResultTypeMeansTheClassOfItsOwnFilesPackage) {
  // Four classes in two packages, two of them named Item: each "Item" result type names the Item
  // of its own class's package.
  auto sub = MakeClass("Sub", false);
  auto base = MakeClass("Base", false);
  auto subItem = MakeClass("Item", false);
  auto baseItem = MakeClass("Item", false);
  sub->SetPackage("org/lend");
  subItem->SetPackage("org/lend");
  base->SetPackage("org/lend/model");
  baseItem->SetPackage("org/lend/model");
  const std::vector<CClass*> classes{sub.get(), base.get(), subItem.get(), baseItem.get()};
  AddMethod(*base, "get", {"Item", ""});
  AddMethod(*sub, "get", {"Item", ""});
  const std::string refused = JavaRules::CheckBaseOverrides(*sub, *base, classes);
  // Two different Items with no link between them: the result type rule refuses.
  EXPECT_EQ(refused.substr(0, std::string(JavaRules::kOverrideReturnType).size()), JavaRules::kOverrideReturnType);
  // One package: one class.
  subItem->SetPackage("org/lend/model");
  EXPECT_EQ(JavaRules::CheckBaseOverrides(*sub, *base, classes), "");
  // The sub's Item extending the base's is a result type Java takes.
  subItem->SetPackage("org/lend");
  // The sub's Item extending the base's, across packages, is a narrowing Java takes.
  std::unique_ptr<BaseClassRef> link = subItem->AddBaseClass(baseItem.get(), 1, false);
  EXPECT_EQ(JavaRules::CheckBaseOverrides(*sub, *base, classes), "");
}

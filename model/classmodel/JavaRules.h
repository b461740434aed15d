// Java's rules for the declarations the writers write: names, types and formal parameters read as
// javac reads them, and which modifiers a class or a member may have in its context. Every path
// that changes the model asks here first, so that a declaration javac refuses is never written.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <vector>

class BaseClassRef;
class CClass;
class Data;
class Function;

// What a name typed for the model must be to stand in Java text as written. javac refuses the
// others, so every name check of the dialogs goes through here.
enum class JavaNameUse { Member, Type };
// A Java identifier in UTF-8: a character Java lets start one (a letter of any script, '_', '$'
// or another currency symbol or connector), then also digits and combining marks; not a keyword,
// not true, false or null, not "_" alone. Text that is no UTF-8 and the characters Java would
// silently drop from a name (controls, format characters such as U+200B) are refused. A type's
// name is also none of the words Java keeps from naming types (var, yield, record, sealed, permits).
bool IsJavaIdentifier(const std::string& name, JavaNameUse use = JavaNameUse::Member);
// A package as the dialogs take it: Java identifiers separated by ".", "/" or "\"; empty (no
// package) passes. The packages of the Java platform itself (IsJavaPlatformPackage) and those
// java.lang's types obscure (IsObscuredPackage) do not.
bool IsJavaPackageName(const std::string& package);
// "java" or a package below it, whichever separator: Java keeps those for its own classes.
bool IsJavaPlatformPackage(const std::string& package);
// The types of java.lang, which every file sees without an import: a member typed String means
// java.lang.String, and an import of a model class of that name would take its place.
bool IsJavaLangTypeName(const std::string& name);
// A package whose first name is one of java.lang's types (Object, String...): Java reads that
// name as the type wherever the package would be named in code, so no class of it can be.
bool IsObscuredPackage(const std::string& package);

namespace JavaRules {

constexpr const char* kNameNotJava =
    "The name must be a Java identifier: letters, digits, _ and $, not beginning with a digit and not a Java keyword";
constexpr const char* kTypeNotJava =
    "The type must be a Java type, such as int, String, int[] or java.util.List<String>";
constexpr const char* kReturnTypeNotJava =
    "The return type must be void or a Java type, such as int, String, int[] or java.util.List<String>, after the "
    "method's type parameters if it has any, such as <T> T";
constexpr const char* kTypeParametersNotJava =
    "The type parameters must be Java type variables separated by commas, each with its bounds if any, such as T "
    "or K extends Comparable<K>, V";
constexpr const char* kTypeArgumentsNotJava =
    "The type arguments must be Java types separated by commas, such as String or java.util.List<Integer>";
constexpr const char* kConstructorType =
    "A constructor has no return type: leave Return Type empty (it may hold only the constructor's type parameters, "
    "such as <T>)";
// Followed by the parameter, in quotes.
constexpr const char* kParameterNotJava =
    "Each parameter must be a Java type followed by a name that is a Java identifier and no keyword, such as int "
    "count, separated by commas; Java takes no default value for a parameter: ";
constexpr const char* kParameterVarargs = "Only the last parameter may take a variable number of arguments (...)";
constexpr const char* kExceptionsNotJava =
    "The exceptions must be class names separated by commas, such as java.io.IOException or IllegalStateException";
// Followed by the name.
constexpr const char* kParameterTwice = "Two parameters have the same name: ";
constexpr const char* kAbstractMethod =
    "An abstract method has no body: it cannot also be static, private, synchronized or native";
constexpr const char* kInterfaceMethod =
    "A method of an interface cannot be final, synchronized or native";
constexpr const char* kInterfaceConstructor = "An interface has no constructors";
constexpr const char* kInterfaceInitializer = "An interface has no static initializers";
constexpr const char* kFinalClassAbstractMethod =
    "A final class cannot hold an abstract method: make the class abstract or give the method a body";
constexpr const char* kTopLevelAccess =
    "A class or interface of its own file is public or package: it cannot be protected or private";
constexpr const char* kAbstractMethodsNeedAbstractClass =
    "The class holds abstract methods: it must stay abstract, or give them bodies first";
// Followed by the subclass's name.
constexpr const char* kFinalHasSubclass = "A final class cannot be extended, and this class is extended by ";
constexpr const char* kInterfaceExtendsClass = "An interface can extend only interfaces";
constexpr const char* kExtendsFinal = "A final class cannot be extended";
constexpr const char* kInterfaceNotFinal = "An interface cannot be final";

// A type where a field or parameter declares one: annotations, then a primitive type or a
// (qualified) class name with type arguments, then array brackets. void only where allowVoid.
bool IsType(const std::string& text, bool allowVoid = false);
// Empty when text is a formal parameter list Java takes (each parameter: annotations and final,
// a type, "..." for the last one, a name; no default value, no keyword, no name twice), else the
// message naming the rule. Empty text is no parameters.
std::string CheckParameters(const std::string& text);
// The texts between the commas outside brackets (<>, (), []): a parameter list's parameters, a
// type parameter or argument list's entries.
std::vector<std::string> SplitParameters(const std::string& text);
// A throws clause's list without the word: class names separated by commas (no primitive, array
// or parameterized type, which Java cannot throw). Empty text throws nothing.
bool IsExceptionList(const std::string& text);
// A method's result type: type parameters (such as "<T extends Number>") may come first; then
// void or a type. A constructor's may hold nothing but the type parameters.
bool IsResultType(const std::string& text);
bool IsTypeParametersOnly(const std::string& text);
// The parameters of a generic class as the class dialog takes them (without the angle brackets),
// and the arguments given to a generic base in an extends clause.
bool IsTypeParameterList(const std::string& text);
bool IsTypeArgumentList(const std::string& text);

// A member as the writer will write it.
struct MemberDeclaration {
  enum class Kind { Field, Method, Constructor, Initializer };
  Kind kind = Kind::Method;
  uint16_t access = 1;  // kAccessPublic
  bool isStatic = false;
  int modifierKind = 0;  // kModifierNormal, kModifierAbstract, kModifierFinal
  bool isSynchronized = false;
  bool isNative = false;
  // A method's result type (a constructor's holds its type parameters at most); a field's type.
  std::string type;
  std::string parameters;
  // What a method or constructor throws, as its dialog's Exceptions field holds it.
  std::string exceptions;
  // The name of a field or method, checked when checkName is set (the dialogs check it first).
  std::string name;
  bool checkName = false;
  // Check the texts, not only the modifiers: a text the member already has stands as it is.
  bool checkType = true;
  bool checkParameters = true;
  bool checkExceptions = true;
  // Whether a field is given a value where it is declared.
  bool hasInitialValue = true;
};
// The declaration a member of the model makes, every text to be checked: for members that come
// from outside the dialogs (the member clipboard, a file).
MemberDeclaration DeclarationOf(const Function& method);
MemberDeclaration DeclarationOf(const Data& field);
// The form Java 17 gives a method of an interface, which the writer writes: private or public;
// with a body when it is static, private or default (its type text opens with "default"), else
// abstract.
struct InterfaceMethodForm {
  uint16_t access;
  int modifierKind;
};
InterfaceMethodForm InterfaceFormOf(bool isStatic, uint16_t access, const std::string& type);
// Gives a member proposed for an interface, or a method of one, that form (a field: public static).
void ApplyInterfaceForm(MemberDeclaration& member);
void ApplyInterfaceForm(Function& method);
// Empty when Java takes the member in the owner (a class or an interface; null: a class), else
// the message naming the rule.
std::string CheckMember(const CClass* owner, const MemberDeclaration& member);

// The class's own header as proposed: its access (of its own file), abstract or final, kind.
std::string CheckClassHeader(const CClass& cls, uint16_t access, int modifierKind, bool isInterface);
// Empty when sub may extend or implement base (none of the refusals of CClass::CheckNewBase, and
// base is no final class), else the message naming the rule.
std::string CheckBase(const CClass& sub, const CClass* base, const BaseClassRef* ignoring = nullptr);

// ----- Class names

constexpr const char* kClassNameHidesPackage =
    "A class cannot be named java, javax, String or Object: the name would hide Java's own packages (java.util, "
    "java.io...) or classes (java.lang.String, java.lang.Object) from every class of its package, and the files of "
    "those classes name them";
// Whether a class (or a type variable) of that name hides a package or a class the written files
// name from its own package.
bool HidesJavaPackage(const std::string& className);

// ----- Final data members: Java takes one only where something gives it its value.

constexpr const char* kBlankFinalField =
    "A final data member without an initial value must be assigned by the class's constructors: give it an initial "
    "value, or add a constructor to the class first and assign the member in its body";
constexpr const char* kBlankStaticFinalField =
    "A static final data member without an initial value must be assigned by a static initializer: give it an "
    "initial value, or add a static initializer to the class first and assign the member in it";
constexpr const char* kInterfaceFieldValue =
    "A data member of an interface is a constant and must have an initial value";
// Followed by the setter's name.
constexpr const char* kFinalFieldSetter =
    "A final data member cannot be assigned by a method, and the class has the member's setter: remove the setter "
    "first, ";
// Followed by the member's name.
constexpr const char* kLastConstructor =
    "The class's constructors assign its final data members that have no initial value: give them initial values "
    "first, or keep a constructor. Such a member: ";
constexpr const char* kLastStaticInitializer =
    "A static initializer assigns the class's static final data members that have no initial value: give them "
    "initial values first, or keep a static initializer. Such a member: ";

bool IsConstructor(const Function& method);
// A static method without a name of its own: the writer writes it as a static initializer.
bool IsStaticInitializer(const Function& method);
// Empty when Java takes a field of these modifiers, with or without its initial value, in owner
// (null: a class of its own, which has no constructor yet): a final one without a value needs a
// constructor (static: a static initializer) to assign it; an interface's field has a value.
std::string CheckFieldValue(const CClass* owner, bool isStatic, bool isFinal, bool hasInitialValue);
// The accessor the program offers to assign a data member of that name.
std::string SetterNameOf(const std::string& fieldName);
// Empty when a data member of that name may be final in owner: no setter of the class assigns it.
std::string CheckFinalFieldSetter(const CClass& owner, const std::string& fieldName);
// Empty when method may leave owner: the last constructor or static initializer stays while a
// final data member without a value needs it.
std::string CheckRemovingMethod(const CClass& owner, const Function& method);

// ---- Which classes a class may name: the package and the access of the class it uses ----------

constexpr const char* kUsesDefaultPackage =
    "A class of a package cannot use a class of the default package (no package): Java has no name for it there";
constexpr const char* kUsesHiddenClass =
    "A class that is not public can be used only in its own package: make it public or put both classes in one "
    "package";
// Empty when a class of userPackage may name a class of usedPackage whose access is usedAccess
// (packages as Java names them, "" for the default package), else the rule it breaks.
std::string CheckClassUse(const std::string& userPackage, const std::string& usedPackage, uint16_t usedAccess);
// The package line of the class's own file ("" for the default package).
std::string JavaPackageOf(const CClass& cls);
// The access the class's file declares: an icon that manages no file takes it from one of the
// class's icons in memory that does.
uint16_t AccessOfClass(const CClass& cls);
// Whether an icon says in which package its class is: an icon that manages no file and names no
// package (a base the import met, a class added without its package) does not.
bool SaysWhereItsClassIs(const CClass& cls);
// The packages, as Java names them, of the classes of that simple name among classes that say
// where they are: more than one, and the simple name alone means none of them.
std::set<std::string> PackagesOfClassesNamed(const std::vector<CClass*>& classes, const std::string& name,
                                             const std::string& projectDir);
// Whether user's file must name the class named (a role's class, a base) with its package: its
// simple name is user's own, or that of a class of another package in memory. An import would
// then clash with the other class's import or declaration, or change what a member's type names.
bool NamedWithItsPackage(const CClass& user, const CClass& named);
// The rule, followed by the two classes ("user uses used"), when user may not name used.
std::string CheckClassUse(const CClass& user, const CClass& used);
// A rule CheckClassUse gave, followed by the two classes as above.
std::string WithClassUse(const std::string& rule, const CClass& user, const CClass& used);
// The classes whose files name cls through its links: the subclasses, and the classes that import
// it for an association end (an end the holder navigates to, or an end an abstract or interface
// base of theirs navigates to, whose imports they repeat).
std::vector<CClass*> ClassesUsingThroughLinks(const CClass& cls);
// The classes that cls's file names through its links: its bases, and the classes at the ends
// it (or an abstract or interface base of it) navigates to.
std::vector<CClass*> ClassesUsedThroughLinks(const CClass& cls);
// The classes whose files take the association imports of holder: holder, and its subclasses
// below it while the class passed is abstract or an interface.
std::vector<CClass*> ClassesRepeatingImportsOf(const CClass& holder);
// Empty when holder may navigate to named (an association end's import and role): asked of every
// class that repeats holder's imports. Else the rule, as CheckClassUse gives it.
std::string CheckRoleUse(const CClass& holder, const CClass& named);
// Empty when sub may extend or implement base: sub names base, and takes on the association
// imports of an abstract or interface base.
std::string CheckBaseUse(const CClass& sub, const CClass& base);


// ---- Abstract methods a concrete class inherits: it declares them, or a class it extends does.

// Followed by the class and the method ("Book would not implement Shelf.count").
constexpr const char* kInheritsAbstractMethod =
    "A class that is not abstract implements every abstract method it inherits: make it abstract, or give it the "
    "method first. ";
// Followed by the subclass's name.
constexpr const char* kSubclassLacksMethod =
    "A class that is not abstract extends or implements this one and has no such method to implement this abstract "
    "one: give it the method first, or make it abstract. That class: ";
// "Class.method" of the first abstract method that cls, were it a concrete class, given extraBase as one
// base more (null: none), inherits with no body for it; empty when there is none.
std::string UnimplementedMethod(const CClass& cls, const CClass* extraBase);
// Empty when sub may extend or implement base without inheriting an abstract method it does not
// implement (a link the user draws; a stored one is read as it is).
std::string CheckImplementsAbstract(const CClass& sub, const CClass& base);
// Empty when an abstract method of that name and parameter list in owner leaves no concrete class
// below owner without a method that implements it.
std::string CheckNewAbstractMethod(const CClass& owner, const std::string& name, const std::string& parameters);
// ---- A method and the methods it overrides or hides ---------------------------------------------

constexpr const char* kOverrideReturnType =
    "A method with the name and parameter types of a method of a class or interface its class extends or implements "
    "overrides it and must return the same type (for a class type, the same class or a subclass of it)";
constexpr const char* kOverrideStatic =
    "A static method cannot hide an instance method of a class or interface its class extends or implements, nor "
    "can an instance method override a static one";
constexpr const char* kOverrideFinal = "A final method cannot be overridden or hidden";
constexpr const char* kOverrideWeakerAccess =
    "A method that overrides or hides a method of a class or interface its class extends or implements cannot have "
    "weaker access (public, then protected, then package, then private)";

// A method as far as overriding goes; constructors and static initializers have none.
struct MethodShape {
  std::string name;
  std::string parameters;
  std::string type;  // the result type as the method's dialog holds it
  uint16_t access = 1;  // kAccessPublic
  bool isStatic = false;
  bool isFinal = false;
};
// False for a constructor or a static initializer.
bool ShapeOf(const Function& method, MethodShape& out);
// The parameter types of a formal parameter list, names dropped and spacing made one, "..." read
// as "[]": two methods with the same name and these are one signature to javac.
std::vector<std::string> ParameterTypesOf(const std::string& parameters);
// Empty when method, as a method of owner, keeps Java's overriding rules with every method of
// the same signature in the classes and interfaces owner extends or implements, transitively
// through the model's links, and in those that extend or implement owner. Else the rule, naming
// the two methods. classes are the model's classes in memory: the class's twins on other diagrams
// (same name and package), whose links count too, and the classes that result types name.
std::string CheckOverrides(const CClass& owner, const MethodShape& method, const std::vector<CClass*>& classes = {});
// Empty when no method of sub or of a class below it breaks those rules with a method of base
// or of a class above it, once sub extends or implements base.
std::string CheckBaseOverrides(const CClass& sub, const CClass& base, const std::vector<CClass*>& classes = {});

}  // namespace JavaRules

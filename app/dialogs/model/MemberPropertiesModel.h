// The close checks of the data-member and method property dialogs: the names they take.
#pragma once

#include <string>
#include <utility>

#include "model/classmodel/JavaRules.h"

struct DataDialogData;
struct MethodDialogData;

namespace MemberPropertiesModel {
constexpr const char* kDataNameMissing = "The data member must have a name";
constexpr const char* kMethodNameMissing = "The method must have a name";
constexpr const char* kDataTypeMissing = "The data member must have a type";
constexpr const char* kMethodTypeMissing = "The method must have a return type (void when it returns nothing)";
constexpr const char* kInterfaceValueMissing = JavaRules::kInterfaceFieldValue;
constexpr const char* kDataNameTaken = "No duplicate data members";
// %s: the class's name.
constexpr const char* kDataNameIsRole =
    "The class %s already has an association role of this name: please give the data member a name of its own";
constexpr const char* kNameNotJava = JavaRules::kNameNotJava;

// Empty when the name entered for the data member of the record may stand, else the message
// that says why not. A new or changed name must be a Java identifier (its blanks become
// underscores when it is stored; brackets belong to the type, as the accessors offered for the
// member take the name) that the class's file does not declare already, for another data member
// or an association role; the member's current name stands as it is, unless it is empty.
std::string CheckDataName(const std::string& entered, const DataDialogData& record);
// The same for a method. A static initializer (static, without a name) stays one while its
// name is left as shown (or cleared) and it stays static.
std::string CheckMethodName(const std::string& entered, bool isStatic, const MethodDialogData& record);
// The type and initial value entered for a data member: Java takes no field without a type (nor
// one of type void), and no interface constant without its value.
std::string CheckDataType(const std::string& type);
std::string CheckDataInitialValue(const std::string& initialValue, const DataDialogData& record);
// The return type entered for a method: every method but a constructor or a static initializer
// (as CheckMethodName takes one) has one.
std::string CheckMethodType(const std::string& returnType, const std::string& enteredName, bool isStatic,
                            const MethodDialogData& record);

// The final box and the initial value entered for a data member, as Java takes them in its class:
// a final member without a value needs a constructor (static: a static initializer) to assign
// it, and a member made final (or renamed while final) has no setter in the class to assign it.
std::string CheckDataFinal(const std::string& enteredName, const std::string& initialValue, bool isStatic,
                           bool isFinal, const DataDialogData& record);

// A data member's type as Java reads it (a type the member has already stands as it is).
std::string CheckDataJavaType(const std::string& type, const DataDialogData& record);

enum class MethodField { None, Type, Parameters, Exceptions, Modifiers };
// Empty (and MethodField::None) when Java takes the method entered (the record with the
// controls' values) in its class as the writer will write it: which modifiers it may have there,
// its return type (none for a constructor) and its parameters. Else the message naming the rule
// and the field it concerns.
std::pair<std::string, MethodField> CheckMethodDeclaration(const MethodDialogData& entered,
                                                           const MethodDialogData& record);
}  // namespace MemberPropertiesModel

// Type ids of the grammar: the leaf token kinds, the token-specification type, and the production ids that
// the engine and the Java grammar's actions give a fixed meaning.
#pragma once

namespace grammar_ids {

constexpr int kReservedType = 272;
constexpr int kIdentifierType = 15001;
constexpr int kStringType = 15006;
constexpr int kIntegerType = 15003;
constexpr int kRealType = 15005;
// What every token specification answers to GetTypeId.
constexpr int kSpecType = 15010;

// The production ids the Java grammar must yield.
constexpr int kAnyToken = 12000;              // matches any one token (with refusals)
constexpr int kCompilationUnit = 12001;       // the start production
constexpr int kHeaderItem = 12005;            // package, import, annotations before a type: kept
constexpr int kClassDeclaration = 12008;      // a class with its body (never taken as any-token)
constexpr int kClassEnd = 12009;              // the "}" closing a class body
constexpr int kClassHeader = 12010;           // modifiers class Name extends implements {
constexpr int kInterfaceEnd = 12014;          // the "}" closing an interface body
constexpr int kInterfaceHeader = 12015;       // modifiers interface Name extends {
constexpr int kInterfaceDeclaration = 12018;  // an interface with its body (never any-token)
constexpr int kMethod = 12019;
constexpr int kMemberName = 12020;
constexpr int kReturnTypeSuffix = 12021;
constexpr int kMethodBody = 12022;  // a block (12023) or ";" ends every method
constexpr int kBlock = 12023;
constexpr int kConstructor = 12024;
constexpr int kThrows = 12025;
constexpr int kField = 12027;
constexpr int kDeclarator = 12028;
constexpr int kInitializer = 12029;
constexpr int kStaticInitializer = 12031;
constexpr int kBlockOpen = 12032;    // raises the brace depth
constexpr int kParameters = 12033;   // raises the brace depth
constexpr int kOtherMember = 12035;  // kept as text when the brace depth is 0
constexpr int kQualifier = 12050;    // Name "." of a qualified type
constexpr int kClassType = 12051;    // a possibly qualified class type
constexpr int kTypeParameters = 12052;
constexpr int kTypeArguments = 12053;

constexpr int kFirstIndexed = 12000;
constexpr int kLastIndexed = 12053;

}  // namespace grammar_ids

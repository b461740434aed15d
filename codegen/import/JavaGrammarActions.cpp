// The Java grammar's actions for the source import and the declaration capture visitors.
#include "codegen/import/JavaGrammarActions.h"

#include "codegen/grammar/CompositeToken.h"
#include "codegen/grammar/GrammarIds.h"
#include "codegen/grammar/TokenStack.h"
#include "codegen/import/ImportState.h"
#include "codegen/import/ImportedModel.h"
#include "codegen/source/SourceAccess.h"
#include "codegen/source/WordTable.h"
#include "model/classmodel/Feature.h"
#include "model/classmodel/Function.h"
#include "model/util/ReportMessage.h"

#include <sstream>

using namespace grammar_ids;

namespace {

int WordOf(const Token* t) {
  auto* r = dynamic_cast<const Reserved*>(t);
  return r ? r->GetIndex() : -1;
}

bool IsLiteralType(int type) { return type >= 15002 && type <= 15006; }

// Identifiers, literals and keywords: the tokens that are kept apart by a blank.
bool IsWordLike(const Token* t) {
  int type = t->GetType();
  if (type == Identifier::kType || IsLiteralType(type)) return true;
  return WordOf(t) >= kFirstKeywordWord;
}

std::string DumpText(const Token* t) {
  std::ostringstream out;
  t->Dump(out);
  return out.str();
}

bool IsAnnotationStart(const Token* t) {
  auto* s = dynamic_cast<const LiteralString*>(t);
  return s != nullptr && !s->IsMarker() && s->Text() == "Unknown";
}

// Finds the first reserved word of a tree.
class FirstWordFinder : public Beaver {
public:
  int Visit(Token* t) override {
    if (word >= 0) return 0;
    if (dynamic_cast<CompositeToken*>(t)) return 1;
    word = WordOf(t);
    return 0;
  }
  int word = -1;
};

// Whether a tree holds a token of a production.
class TypeFinder : public Beaver {
public:
  explicit TypeFinder(int type) : type_(type) {}
  int Visit(Token* t) override {
    if (found) return 0;
    if (t->GetType() == type_) found = true;
    return found ? 0 : 1;
  }
  bool found = false;

private:
  int type_;
};

}  // namespace

// ---- JavaImportGrammarTable -------------------------------------------------------------------

void JavaImportGrammarTable::DoAction(Token* t, int rest) {
  ImportState& s = GetImportState();
  s.rest = rest;
  SourceAccess* lexer = s.lexer;
  const bool all = rest == 0;
  switch (t->GetType()) {
  case kHeaderItem: {
    if (lexer == nullptr) break;
    // The managed file declares the class's package itself; a second package line would not
    // compile, so the source's own is not kept.
    FirstWordFinder first;
    t->Accept(first);
    const std::string& dest = s.destinationDirectory;
    if (first.word == kWordPackage && !dest.empty() && dest != ".") lexer->Discard(all);
    else lexer->Flush(all);
    break;
  }
  case kClassEnd:
  case kInterfaceEnd:
    DeclareImportedClass(false, nullptr, "", "", false);
    if (lexer) lexer->Discard(all);
    break;
  case kClassHeader:
  case kInterfaceHeader: {
    auto* header = dynamic_cast<TokenSequence*>(t);
    auto* name = header ? dynamic_cast<Identifier*>(header->GetChild(2)) : nullptr;
    if (name == nullptr) break;
    bool isInterface = t->GetType() == kInterfaceHeader;
    if (DeclareImportedClass(true, name->GetText(), "", "", isInterface)) {
      if (Token* extends = header->GetChild(3)) {
        BaseBeaver walker;
        extends->Accept(walker);
      }
      if (!isInterface) {
        if (Token* implements = header->GetChild(4)) {
          BaseBeaver walker;
          implements->Accept(walker);
        }
      }
      if (lexer) lexer->Discard(all);
    } else if (lexer) {
      lexer->Flush(all);
    }
    break;
  }
  case kMethod:
  case kConstructor:
  case kStaticInitializer: {
    FunctionDeclaration declaration;
    t->Accept(declaration);
    if (!declaration.CreateMembers(0, rest) && lexer) lexer->Flush(all);
    break;
  }
  case kField: {
    DataDeclaration declaration;
    t->Accept(declaration);
    if (!declaration.CreateMembers(0, rest) && lexer) lexer->Flush(all);
    break;
  }
  case kOtherMember:
    if (GetBraceDepth() == 0 && lexer) lexer->Flush(all);
    break;
  default:
    break;
  }
  // The brace-depth bookkeeping: raised by blocks and parameter lists, cleared after a method.
  JavaGrammarTable::DoAction(t, rest);
}

// ---- BaseBeaver -------------------------------------------------------------------------------

int BaseBeaver::Visit(Token* t) {
  int type = t->GetType();
  if (type == kClassType) {
    prefix_.clear();
    return 1;
  }
  // Type parameters and arguments name no base classes.
  if (type == kTypeParameters || type == kTypeArguments) return 0;
  if (type == kQualifier) {
    auto* qualifier = dynamic_cast<TokenSequence*>(t);
    if (auto* part = qualifier ? dynamic_cast<Identifier*>(qualifier->GetChild(0)) : nullptr)
      prefix_ += std::string(part->GetText()) + ".";
    return 0;
  }
  int word = WordOf(t);
  if (word == kWordExtends) GetImportState().baseKind = 0;
  if (word == kWordImplements) GetImportState().baseKind = 1;
  if (auto* id = dynamic_cast<Identifier*>(t)) {
    if (!prefix_.empty()) {
      WriteImportOutput(0, "import " + prefix_ + id->GetText() + ";\n");
      prefix_.clear();
    }
    LinkImportedBase(id->GetText(), 1, GetImportState().baseKind == 1);
    return 0;
  }
  return 1;
}

// ---- FeatureDeclaration -----------------------------------------------------------------------

int FeatureDeclaration::Visit(Token* t) {
  if (dynamic_cast<CompositeToken*>(t) != nullptr) {
    if (IsGroup(t->GetType())) return OnGroup(t);
    return 1;
  }
  int type = t->GetType();
  if (type == Identifier::kType || (type == Reserved::kType && WordOf(t) != kWordSemicolon) ||
      (type >= 15003 && type <= 15006))
    tokens_.push_back(t);
  return 0;
}

int FeatureDeclaration::OnGroup(Token* t) {
  InsertGroup(static_cast<int>(groups_.size()), static_cast<int>(tokens_.size()), t->GetType());
  return 1;
}

void FeatureDeclaration::InsertGroup(int at, int position, int id) {
  if (at < 0 || at > static_cast<int>(groups_.size())) at = static_cast<int>(groups_.size());
  groups_.insert(groups_.begin() + at, {position, id});
}

int FeatureDeclaration::GroupEnd(std::size_t g) const {
  return g + 1 < groups_.size() ? groups_[g + 1].first : static_cast<int>(tokens_.size());
}

void FeatureDeclaration::ParseModifiers(int from, int to) {
  typeText_.clear();
  const Token* previous = nullptr;
  to = std::min(to, static_cast<int>(tokens_.size()));
  for (int i = std::max(from, 0); i < to; ++i) {
    const Token* t = tokens_[static_cast<std::size_t>(i)];
    switch (WordOf(t)) {
    case kWordAbstract: classModifier_ = 1; continue;
    case kWordFinal: classModifier_ = 2; finalOrConst_ = 1; continue;
    case kWordNative: javaModifiers_ |= 2; continue;
    case kWordSynchronized: javaModifiers_ |= 1; continue;
    case kWordPrivate: access_ = kAccessPrivate; continue;
    case kWordProtected: access_ = kAccessProtected; continue;
    case kWordPublic: access_ = kAccessPublic; continue;
    case kWordStatic: static_ = 1; continue;
    case kWordTransient: persistent_ = 0; continue;
    default: break;
    }
    if (IsAnnotationStart(t)) {
      // An annotation (its name and arguments) is no part of the type.
      while (i + 1 < to && (tokens_[i + 1]->GetType() == Identifier::kType || WordOf(tokens_[i + 1]) == kWordDot)) ++i;
      if (i + 1 < to && WordOf(tokens_[i + 1]) == kWordLeftParen) {
        int depth = 0;
        for (++i; i < to; ++i) {
          int w = WordOf(tokens_[i]);
          if (w == kWordLeftParen) ++depth;
          if (w == kWordRightParen && --depth == 0) break;
        }
      }
      continue;
    }
    if (previous != nullptr) {
      int pw = WordOf(previous);
      bool afterClose = pw == kWordGreater || pw == kWordShiftRight || pw == kWordUnsignedShiftRight ||
                        pw == kWordRightBracket;
      if (pw == kWordComma || (IsWordLike(t) && (IsWordLike(previous) || afterClose))) typeText_ += ' ';
    }
    typeText_ += DumpText(t);
    previous = t;
  }
}

std::string FeatureDeclaration::JoinTokens(int from, int to, bool dropTopLevelCommas) const {
  std::string out;
  int depth = 0;
  to = std::min(to, static_cast<int>(tokens_.size()));
  for (int i = std::max(from, 0); i < to; ++i) {
    const Token* t = tokens_[static_cast<std::size_t>(i)];
    int w = WordOf(t);
    if (w == kWordRightParen || w == kWordRightBrace) --depth;
    if (w == kWordComma && depth <= 0 && dropTopLevelCommas) continue;
    // No blank after a ".": a qualified name stays one word.
    if (!out.empty() && IsWordLike(t) && out.back() != '.') out += ' ';
    out += DumpText(t);
    if (w == kWordLeftParen || w == kWordLeftBrace) ++depth;
  }
  return out;
}

std::string FeatureDeclaration::RunTogether(int from, int to, bool dropCommas) const {
  std::string out;
  to = std::min(to, static_cast<int>(tokens_.size()));
  for (int i = std::max(from, 0); i < to; ++i) {
    const Token* t = tokens_[static_cast<std::size_t>(i)];
    if (dropCommas && WordOf(t) == kWordComma) continue;
    out += DumpText(t);
  }
  return out;
}

// ---- DataDeclaration --------------------------------------------------------------------------

bool DataDeclaration::IsGroup(int type) const { return type == kDeclarator || type == kInitializer; }

bool DataDeclaration::CreateMembers(int, int) {
  if (groups_.empty()) return false;
  std::size_t start = 0;
  while (start < groups_.size() && groups_[start].second != kDeclarator) ++start;
  if (start == groups_.size()) start = groups_.size() > 1 ? 1 : 0;
  ParseModifiers(0, groups_[start].first);
  bool isConst = classModifier_ == 2;
  GetImportState().currentAccess = access_;
  bool ok = true;
  for (std::size_t g = start; g < groups_.size(); ++g) {
    if (groups_[g].second != kDeclarator) {
      ReportMessage(kLevelError, "uc grp");
      continue;
    }
    std::string name = RunTogether(groups_[g].first, GroupEnd(g), true);
    std::string value;
    if (g + 1 < groups_.size() && groups_[g + 1].second == kInitializer) {
      int from = groups_[g + 1].first;
      // The writer puts " = " before the value itself.
      if (from < static_cast<int>(tokens_.size()) && WordOf(tokens_[static_cast<std::size_t>(from)]) == kWordAssign)
        ++from;
      value = JoinTokens(from, GroupEnd(g + 1), true);
      ++g;
    }
    if (!AddImportedDataMember(nullptr, static_ != 0, isConst, typeText_.c_str(), name.c_str(), value.c_str(),
                               "Describe here", persistent_ != 0))
      ok = false;
  }
  return ok;
}

// ---- FunctionDeclaration ----------------------------------------------------------------------

bool FunctionDeclaration::IsGroup(int type) const {
  switch (type) {
  case kMemberName:
  case kReturnTypeSuffix:
  case kThrows:
  case kStaticInitializer:
  case kParameters:
  case kMethodBody:
  case kBlock:
  case kConstructor:
    return true;
  default:
    return false;
  }
}

int FunctionDeclaration::OnGroup(Token* t) {
  int type = t->GetType();
  if (type == kConstructor) {
    constructor_ = true;
    return 1;
  }
  InsertGroup(static_cast<int>(groups_.size()), static_cast<int>(tokens_.size()), type);
  if (type == kMethodBody || type == kBlock) {
    // A body is a block; a method that ends in ";" has none.
    TypeFinder block(kBlock);
    t->Accept(block);
    hasBody_ = block.found;
    return 0;
  }
  return 1;
}

bool FunctionDeclaration::CreateMembers(int, int) {
  if (groups_.empty()) return false;
  if (groups_[0].second == kStaticInitializer) {
    GetImportState().currentAccess = kAccessPublic;
    return AddImportedMethod(nullptr, true, false, true, "", kKindMethod, "", "", false, "");
  }
  int kind = constructor_ ? kKindConstructor : kKindMethod;
  std::size_t start = 0;
  while (start < groups_.size() && groups_[start].second != kMemberName) ++start;
  if (start == groups_.size()) start = groups_.size() > 1 ? 1 : 0;
  ParseModifiers(0, groups_[start].first);
  std::string name, returnType = typeText_, throwsList, parameters;
  for (std::size_t g = start; g < groups_.size(); ++g) {
    int from = groups_[g].first, to = GroupEnd(g);
    switch (groups_[g].second) {
    case kMemberName: name = RunTogether(from, to, false); break;
    case kReturnTypeSuffix: returnType = typeText_ + RunTogether(from, to, false); break;
    case kThrows: throwsList = JoinTokens(from + 1, to, false); break;
    case kParameters: parameters = JoinTokens(from + 1, to - 1, false); break;
    case kMethodBody:
    case kBlock: {
      bool overridable = classModifier_ != 2;
      abstract_ = classModifier_ == 1;
      GetImportState().currentAccess = access_;
      if (hasBody_ && !abstract_)
        return AddImportedMethod(nullptr, static_ != 0, false, overridable, returnType.c_str(), kind, name.c_str(),
                                 parameters.c_str(), false, throwsList.c_str(), javaModifiers_);
      return AddImportedBodilessMethod(static_ != 0, false, overridable, returnType.c_str(), kind, name.c_str(),
                                       parameters.c_str(), false, abstract_, throwsList.c_str(), javaModifiers_);
    }
    default: ReportMessage(kLevelError, "uc grp"); break;
    }
  }
  return false;
}

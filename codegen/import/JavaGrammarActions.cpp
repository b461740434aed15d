// The Java grammar's actions for the source import and the declaration capture visitors.
#include "codegen/import/JavaGrammarActions.h"

#include "codegen/grammar/CompositeToken.h"
#include "codegen/grammar/GrammarIds.h"
#include "codegen/grammar/TokenStack.h"
#include "codegen/import/ImportState.h"
#include "codegen/import/ImportedModel.h"
#include "codegen/java/JavaText.h"
#include "codegen/source/SourceAccess.h"
#include "codegen/source/WordTable.h"
#include "model/classmodel/CClass.h"
#include "model/classmodel/ClassModelHooks.h"
#include "model/classmodel/Data.h"
#include "model/classmodel/Feature.h"
#include "model/classmodel/Function.h"
#include "model/util/ReportMessage.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <sstream>

using namespace grammar_ids;

namespace {

int WordOf(const Token* t) {
  const Reserved* r = AsReserved(t);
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
    if (t->IsComposite()) return 1;
    word = WordOf(t);
    return 0;
  }
  int word = -1;
};

// Finds the first token of a tree.
class FirstTokenFinder : public Beaver {
public:
  int Visit(Token* t) override {
    if (word != kNone) return 0;
    if (t->IsComposite()) return 1;
    word = WordOf(t);
    return 0;
  }
  static constexpr int kNone = -2;
  int word = kNone;  // its reserved word, -1 for any other token
};

// A managed file's section markers and what stands before them are the writer's: the text after
// the last marker line.
std::string AfterLastMarker(const std::string& text) {
  std::size_t marker = text.rfind("// -[");
  if (marker == std::string::npos) return text;
  std::size_t nl = text.find('\n', marker);
  return nl == std::string::npos ? std::string() : text.substr(nl + 1);
}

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

bool IsSpaceChar(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

// A piece of source text trimmed of white space; a piece that ends in a line comment keeps a line
// end, so that what is written after it is not commented out.
std::string TrimSource(const std::string& text) {
  std::size_t b = 0, e = text.size();
  while (b < e && IsSpaceChar(text[b])) ++b;
  while (e > b && IsSpaceChar(text[e - 1])) --e;
  std::string out = text.substr(b, e - b);
  if (EndsInLineComment(out)) out += '\n';
  return out;
}

bool HasComment(const std::string& gap) {
  return gap.find("//") != std::string::npos || gap.find("/*") != std::string::npos;
}

// Initialisers and field initialisers run in their textual order, the static ones when the class
// is loaded and the instance ones with each new object. The model writes its fields before its
// methods, so when a field with an initial value follows an initialiser of its kind, that
// initialiser and every item of its kind after it (initialisers and fields with an initial
// value) are kept as text at the end of the class body, in their order, and leave the model.
// Instance initialisers are never in the model: they are kept at the end of the class body in
// any case, after every field.
void KeepInitialisationOrder(std::vector<ImportState::StaticItem> items) {
  ImportState& s = GetImportState();
  CClass* cls = s.currentClass;
  const bool managed = cls != nullptr && !s.library && cls->IsCodeManaged();
  std::size_t first = items.size();
  for (std::size_t i = 0; i < items.size() && first == items.size(); ++i)
    if (items[i].initializer)
      for (std::size_t j = i + 1; j < items.size(); ++j)
        if (!items[j].initializer) {
          first = i;
          break;
        }
  // Only what this import made can leave the model: an item merged into a member of an earlier
  // import stays where it is.
  for (std::size_t k = first; k < items.size(); ++k)
    if (!items[k].textOnly && items[k].members.empty()) first = items.size();
  if (!managed) first = items.size();
  bool detachedAny = false;
  for (std::size_t k = 0; k < items.size(); ++k) {
    if (k < first) {
      if (items[k].textOnly) s.captures[ImportState::kClassEnd] << AfterLastMarker(items[k].text);
      continue;
    }
    for (Feature* member : items[k].members) {
      bool detached = false;
      if (auto* data = dynamic_cast<Data*>(member); data && cls->GetDataMembers())
        detached = cls->GetDataMembers()->Detach(data);
      else if (auto* method = dynamic_cast<Function*>(member); method && cls->GetMethods())
        detached = cls->GetMethods()->Detach(method);
      if (detached) {
        s.methodsByName.Clear();
        delete member;
        detachedAny = true;
      }
    }
    s.captures[ImportState::kClassEnd] << AfterLastMarker(items[k].text);
  }
  if (detachedAny) GetClassModelUi().RecalcLayout(*cls);
}

void KeepInitialisationOrder() {
  ImportState& s = GetImportState();
  std::vector<ImportState::StaticItem> statics = std::move(s.staticItems);
  std::vector<ImportState::StaticItem> instances = std::move(s.instanceItems);
  s.staticItems.clear();
  s.instanceItems.clear();
  KeepInitialisationOrder(std::move(statics));
  KeepInitialisationOrder(std::move(instances));
}

// An instance initialiser runs with the field initialisers in their order (see above).
void KeepInstanceInitializer(const std::string& text) {
  ImportState::StaticItem item;
  item.initializer = true;
  item.textOnly = true;
  item.text = text;
  GetImportState().instanceItems.push_back(std::move(item));
}

}  // namespace

// ---- the declaration's own text ---------------------------------------------------------------

SourceText::SourceText(std::string text, const std::vector<Token*>& collected) : text_(std::move(text)) {
  // The declaration's tokens are those of its text in order, some left out (";"): each is the
  // first token at or after the one found for the token before it. While every one is found
  // that is decided as the text is read, keeping only the spans; a declaration of millions of
  // tokens (one huge initialiser) must not hold a second copy of each.
  map_.reserve(collected.size());
  spans_.reserve(collected.size() + 1);
  auto lexer = SourceAccess::FromText(text_, nullptr);
  lexer->SetIgnoreMarkers(true);
  while (std::unique_ptr<Token> token = lexer->NextToken()) {
    std::size_t end = lexer->ReadCount();
    while (end > lexer->LastTokenStart() && IsSpaceChar(text_[end - 1])) --end;
    if (map_.size() < collected.size() && collected[map_.size()]->Matches(token.get()))
      map_.push_back(static_cast<int>(spans_.size()));
    spans_.push_back({lexer->LastTokenStart(), end});
  }
  complete_ = map_.size() == collected.size();
  if (complete_) return;
  // A token was not found: each search then goes to the end of the text, and the next starts
  // after the last token found, so the text's tokens are read again and kept.
  std::vector<std::unique_ptr<Token>> tokens;
  tokens.reserve(spans_.size());
  auto again = SourceAccess::FromText(text_, nullptr);
  again->SetIgnoreMarkers(true);
  while (std::unique_ptr<Token> read = again->NextToken()) tokens.push_back(std::move(read));
  map_.clear();
  std::size_t next = 0;
  for (Token* token : collected) {
    std::size_t k = next;
    while (k < tokens.size() && !token->Matches(tokens[k].get())) ++k;
    if (k == tokens.size()) {
      map_.push_back(-1);
      continue;
    }
    map_.push_back(static_cast<int>(k));
    next = k + 1;
  }
}

std::size_t SourceText::Begin(int collected) const { return spans_[static_cast<std::size_t>(map_[collected])].begin; }
std::size_t SourceText::End(int collected) const { return spans_[static_cast<std::size_t>(map_[collected])].end; }

std::size_t SourceText::NextBegin(int collected) const {
  std::size_t k = static_cast<std::size_t>(map_[collected]) + 1;
  return k < spans_.size() ? spans_[k].begin : text_.size();
}

std::string SourceText::Between(std::size_t from, std::size_t to) const {
  if (to < from) return std::string();
  return text_.substr(from, to - from);
}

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
      if (first.word == kWordPackage && !dest.empty() && dest != "." && s.sectionState == 0 && !s.firstClassEnded) {
        // The comments before the package line (a licence, say) open the managed file.
        std::string pending = lexer->TakePendingText(all);
        std::size_t end = 0;
        TakeDescriptionText(pending, &end);
        std::string heading = TrimSource(pending.substr(0, end));
        if (!heading.empty()) WriteImportOutput(ImportState::kHeading, heading + "\n");
      } else {
        lexer->Flush(all);
      }
      break;
    }
    case kClassEnd:
    case kInterfaceEnd: {
      int state = s.sectionState;
      std::string pending = lexer && state == 1 ? lexer->TakePendingText(all) : std::string();
      if (state == 1) KeepInitialisationOrder();
      DeclareImportedClass(false, nullptr, "", "", false);
      if (state == 1) {
        // What stands before the closing brace (comments) stays at the end of the class body.
        std::size_t close = pending.rfind('}');
        std::string before = pending.substr(0, close == std::string::npos ? 0 : close);
        before = TrimSource(AfterLastMarker(before));
        if (!before.empty()) s.captures[ImportState::kClassEnd] << "\n" << before << "\n";
      } else if (lexer) {
        // The end of a type kept whole is kept with it.
        if (state == 2)
          lexer->Flush(all);
        else
          lexer->Discard(all);
      }
      break;
    }
    case kClassHeader:
    case kInterfaceHeader: {
      auto* header = dynamic_cast<TokenSequence*>(t);
      auto* name = header ? dynamic_cast<Identifier*>(header->GetChild(2)) : nullptr;
      if (name == nullptr) break;
      bool isInterface = t->GetType() == kInterfaceHeader;
      if (DeclareImportedClass(true, name->GetText(), "", "", isInterface)) {
        if (s.sectionState == 2) {
          // A further top-level type: kept whole as text, its bases are not linked.
          if (lexer) lexer->Flush(all);
          break;
        }
        ApplyClassHeaderText(s.currentClass, s.headerText, isInterface);
        s.basesNamed.clear();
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
      if (GetBraceDepth() == 0 && lexer) {
        // Only a member that opens with its block is an instance initialiser (a nested type's
        // body is a block too).
        FirstTokenFinder first;
        t->Accept(first);
        if (first.word == kWordLeftBrace && s.sectionState == 1) {
          KeepInstanceInitializer(lexer->TakePendingText(all));
        } else {
          lexer->Flush(all);
        }
      }
      break;
    default:
      break;
  }
  // The brace-depth bookkeeping: raised by blocks and parameter lists, cleared after a method.
  JavaGrammarTable::DoAction(t, rest);
}

// ---- the class header as written ---------------------------------------------------------------

void ApplyClassHeaderText(CClass* cls, const std::string& header, bool) {
  if (cls == nullptr || !cls->IsCodeManaged()) return;
  ClassHeaderText parsed;
  if (!ParseClassHeader(header, parsed)) return;
  cls->SetAccess(parsed.access);
  if (parsed.modifierKind != kModifierNormal) cls->SetModifierKind(parsed.modifierKind);
  if (parsed.hasTemplateParameters) {
    cls->SetTemplateParameters(parsed.templateParameters.c_str());
    cls->SetFlags(static_cast<uint16_t>(cls->GetFlags() | kClassFlagTemplate));
  }
  cls->SetSourceDeclaration(std::move(parsed.source));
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
    // A qualifier that starts with a type (Map.Entry) names no package to import from, and a base
    // named like the class itself cannot be imported beside it: the written class names such a
    // base as the source did.
    CClass* current = GetImportState().currentClass;
    bool ownName = current != nullptr && current->GetNameText() == id->GetText();
    // A second base of the same simple name (Policy.Parameters, Configuration.Parameters) is
    // another type: it is not linked to the first one's class and keeps its qualified form in
    // the clause, so no import line may claim the simple name for it.
    std::vector<std::string>& named = GetImportState().basesNamed;
    if (std::find(named.begin(), named.end(), id->GetText()) != named.end()) {
      prefix_.clear();
      return 0;
    }
    named.push_back(id->GetText());
    // A name the source wrote with its package is that package's type; where its simple name
    // would name another type in the written file it stays qualified in the clause, unlinked.
    std::string qualifier = prefix_.empty() ? std::string() : prefix_.substr(0, prefix_.size() - 1);
    if (!qualifier.empty() && !std::isupper(static_cast<unsigned char>(qualifier[0]))) {
      if (ownName || ImportedSimpleNameTaken(id->GetText(), qualifier)) {
        prefix_.clear();
        return 0;
      }
      WriteImportOutput(0, "import " + prefix_ + id->GetText() + ";\n");
    }
    prefix_.clear();
    LinkImportedBase(id->GetText(), 1, GetImportState().baseKind == 1, qualifier);
    return 0;
  }
  return 1;
}

// ---- FeatureDeclaration -----------------------------------------------------------------------

int FeatureDeclaration::Visit(Token* t) {
  if (t->IsComposite()) {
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
      case kWordAbstract:
        classModifier_ = 1;
        continue;
      case kWordFinal:
        classModifier_ = 2;
        finalOrConst_ = 1;
        continue;
      case kWordNative:
        javaModifiers_ |= 2;
        continue;
      case kWordSynchronized:
        javaModifiers_ |= 1;
        continue;
      case kWordPrivate:
        access_ = kAccessPrivate;
        continue;
      case kWordProtected:
        access_ = kAccessProtected;
        continue;
      case kWordPublic:
        access_ = kAccessPublic;
        continue;
      case kWordStatic:
        static_ = 1;
        continue;
      case kWordTransient:
        persistent_ = 0;
        continue;
      default:
        break;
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
      bool afterClose =
          pw == kWordGreater || pw == kWordShiftRight || pw == kWordUnsignedShiftRight || pw == kWordRightBracket;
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

bool FeatureDeclaration::IsModifierWord(const Token* t) {
  switch (WordOf(t)) {
    case kWordAbstract:
    case kWordFinal:
    case kWordNative:
    case kWordSynchronized:
    case kWordPrivate:
    case kWordProtected:
    case kWordPublic:
    case kWordStatic:
    case kWordTransient:
      return true;
    default:
      return false;
  }
}

std::string FeatureDeclaration::VerbatimType(const SourceText& source, int from, int to) const {
  std::string out;
  to = std::min(to, static_cast<int>(tokens_.size()));
  for (int i = std::max(from, 0); i < to; ++i) {
    const Token* t = tokens_[static_cast<std::size_t>(i)];
    std::string gap = source.Between(source.End(i), source.NextBegin(i));
    if (IsModifierWord(t)) {
      // The model writes the modifiers itself; comments between them stay.
      if (HasComment(gap)) out += gap;
      continue;
    }
    out += source.Between(source.Begin(i), source.End(i));
    if (i + 1 < to || HasComment(gap)) out += gap;
  }
  return TrimSource(out);
}

void FeatureDeclaration::KeepUnmodelledText(const std::string& pending) {
  // A declaration that the model does not take, or one of a type kept whole, stays as text.
  if (pending.empty()) return;
  CurrentCapture() << pending;
}

// ---- DataDeclaration --------------------------------------------------------------------------

bool DataDeclaration::IsGroup(int type) const { return type == kDeclarator || type == kInitializer; }

bool DataDeclaration::CreateMembers(int, int) {
  if (groups_.empty()) return false;
  std::size_t start = 0;
  while (start < groups_.size() && groups_[start].second != kDeclarator) ++start;
  if (start == groups_.size()) start = groups_.size() > 1 ? 1 : 0;
  ParseModifiers(0, groups_[start].first);
  std::string pending = TakeImportPendingText();
  SourceText source(pending, tokens_);
  std::size_t declarationStart = 0;
  ImportedMemberTexts texts;
  texts.description = TakeDescriptionText(pending, &declarationStart);
  if (source.IsComplete()) typeText_ = VerbatimType(source, 0, groups_[start].first);
  bool isConst = classModifier_ == 2;
  GetImportState().currentAccess = access_;
  bool ok = true;
  bool added = false;
  // The comments in a gap that neither the type nor an initial value holds (after a declarator's
  // name, after the comma between declarators): they go before the member they stand in.
  auto gapComments = [&](int i) {
    if (!source.IsComplete() || i < 0 || i >= static_cast<int>(tokens_.size())) return std::string();
    std::string gap = source.Between(source.End(i), source.NextBegin(i));
    return HasComment(gap) ? TrimSource(gap) : std::string();
  };
  auto addComment = [](std::string& to, std::string comment) {
    // A description is written on lines of its own.
    while (!comment.empty() && std::isspace(static_cast<unsigned char>(comment.back()))) comment.pop_back();
    if (comment.empty()) return;
    if (!to.empty()) to += '\n';
    to += comment;
  };
  CClass* cls = GetImportState().currentClass;
  ImportState::StaticItem item;
  bool anyValue = false;
  for (std::size_t g = start; g < groups_.size(); ++g) {
    if (groups_[g].second != kDeclarator) {
      ReportMessage(kLevelError, "uc grp");
      continue;
    }
    std::string lost;
    if (g > start) addComment(lost, gapComments(groups_[g].first - 1));
    for (int i = groups_[g].first; i < GroupEnd(g); ++i) {
      bool endingComma = i + 1 == GroupEnd(g) && WordOf(tokens_[static_cast<std::size_t>(i)]) == kWordComma;
      if (!endingComma) addComment(lost, gapComments(i));
    }
    if (!lost.empty())
      texts.description = texts.description == "Describe here" ? lost : texts.description + "\n" + lost;
    std::string name = RunTogether(groups_[g].first, GroupEnd(g), true);
    std::string value;
    if (g + 1 < groups_.size() && groups_[g + 1].second == kInitializer) {
      int from = groups_[g + 1].first;
      int to = GroupEnd(g + 1);
      bool assign =
          from < static_cast<int>(tokens_.size()) && WordOf(tokens_[static_cast<std::size_t>(from)]) == kWordAssign;
      // The initial value as written, comments and all; the writer puts " = " before it. A
      // comma that ends the declarator is no part of it.
      int last = to - 1;
      if (last > from && WordOf(tokens_[static_cast<std::size_t>(last)]) == kWordComma) --last;
      if (source.IsComplete() && assign && last > from)
        value = TrimSource(source.Between(source.End(from), source.NextBegin(last)));
      else
        value = JoinTokens(assign ? from + 1 : from, to, true);
      ++g;
    }
    std::size_t before = cls && cls->GetDataMembers() ? cls->GetDataMembers()->size() : 0;
    if (!AddImportedDataMember(nullptr, static_ != 0, isConst, typeText_.c_str(), name.c_str(), value.c_str(),
                               "Describe here", persistent_ != 0, &texts))
      ok = false;
    else
      added = true;
    if (cls && cls->GetDataMembers() && cls->GetDataMembers()->size() > before)
      item.members.push_back((*cls->GetDataMembers())[cls->GetDataMembers()->size() - 1]);
    anyValue = anyValue || !value.empty();
    texts.description = "Describe here";
  }
  if (!added || GetImportState().sectionState == 2) {
    KeepUnmodelledText(pending);
  } else if (anyValue && GetImportState().sectionState == 1) {
    item.text = pending;
    (static_ != 0 ? GetImportState().staticItems : GetImportState().instanceItems).push_back(std::move(item));
  }
  return added ? ok : true;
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
  std::string pending = TakeImportPendingText();
  SourceText source(pending, tokens_);
  std::size_t declarationStart = 0;
  ImportedMemberTexts texts;
  texts.description = TakeDescriptionText(pending, &declarationStart);
  // The body: from the end of the last token of the header (comments after the header stay
  // with it) through its closing brace.
  auto body = [&]() {
    if (!source.IsComplete() || tokens_.empty())
      return ExtractBraceBody(pending.substr(std::min(declarationStart, pending.size())));
    std::string rest = source.Between(source.End(static_cast<int>(tokens_.size()) - 1), pending.size());
    std::size_t b = 0;
    while (b < rest.size() && IsSpaceChar(rest[b])) ++b;
    rest.erase(0, b);
    std::size_t close = rest.rfind('}');
    if (close == std::string::npos) return std::string();
    while (close > 0 && (rest[close - 1] == ' ' || rest[close - 1] == '\t')) --close;
    return rest.substr(0, close) + "}";
  };
  bool added = false;
  if (groups_[0].second == kStaticInitializer) {
    ParseModifiers(0, static_cast<int>(tokens_.size()));
    if (static_ != 0) {
      GetImportState().currentAccess = kAccessPublic;
      texts.body = body();
      CClass* cls = GetImportState().currentClass;
      std::size_t before = cls && cls->GetMethods() ? cls->GetMethods()->size() : 0;
      added = AddImportedMethod(nullptr, true, false, true, "", kKindMethod, "", "", false, "", 0, &texts);
      if (added && GetImportState().sectionState == 1) {
        ImportState::StaticItem item;
        item.initializer = true;
        item.text = pending;
        if (cls && cls->GetMethods() && cls->GetMethods()->size() > before)
          item.members.push_back((*cls->GetMethods())[cls->GetMethods()->size() - 1]);
        GetImportState().staticItems.push_back(std::move(item));
      }
    } else if (GetImportState().sectionState == 1) {
      KeepInstanceInitializer(pending);
      return true;
    }
    if (!added || GetImportState().sectionState == 2) KeepUnmodelledText(pending);
    return true;
  }
  int kind = constructor_ ? kKindConstructor : kKindMethod;
  std::size_t start = 0;
  while (start < groups_.size() && groups_[start].second != kMemberName) ++start;
  if (start == groups_.size()) start = groups_.size() > 1 ? 1 : 0;
  ParseModifiers(0, groups_[start].first);
  if (typeText_ == "record" && kind == kKindMethod) {
    // A nested record declaration looks like a method returning "record": a nested type stays
    // text of the class.
    KeepUnmodelledText(pending);
    return true;
  }
  if (source.IsComplete()) typeText_ = VerbatimType(source, 0, groups_[start].first);
  std::string name, returnType = typeText_, throwsList, parameters;
  for (std::size_t g = start; g < groups_.size(); ++g) {
    int from = groups_[g].first, to = GroupEnd(g);
    switch (groups_[g].second) {
      case kMemberName:
        name = RunTogether(from, to, false);
        break;
      case kReturnTypeSuffix:
        returnType = typeText_ + RunTogether(from, to, false);
        break;
      case kThrows:
        throwsList = source.IsComplete() && to - 1 > from
                         ? TrimSource(source.Between(source.End(from), source.End(to - 1)))
                         : JoinTokens(from + 1, to, false);
        break;
      case kParameters:
        parameters = source.IsComplete() && to - 1 > from
                         ? TrimSource(source.Between(source.End(from), source.Begin(to - 1)))
                         : JoinTokens(from + 1, to - 1, false);
        break;
      case kMethodBody:
      case kBlock: {
        if (source.IsComplete() && !tokens_.empty()) {
          // Anything but a block or ";" after the header (a nested record's implements clause,
          // say) is no method: the declaration stays text.
          std::string rest = source.Between(source.End(static_cast<int>(tokens_.size()) - 1), pending.size());
          std::size_t end = 0;
          TakeDescriptionComment(rest, &end);
          if (end < rest.size() && rest[end] != '{' && rest[end] != ';') {
            KeepUnmodelledText(pending);
            return true;
          }
        }
        bool overridable = classModifier_ != 2;
        abstract_ = classModifier_ == 1;
        // A method without a body that is not native can only be abstract (an interface's).
        if (!hasBody_ && (javaModifiers_ & 2) == 0) abstract_ = true;
        GetImportState().currentAccess = access_;
        if (kind == kKindConstructor) texts.constructorPrefix = typeText_;
        if (hasBody_ && !abstract_) {
          texts.body = body();
          added = AddImportedMethod(nullptr, static_ != 0, false, overridable, returnType.c_str(), kind, name.c_str(),
                                    parameters.c_str(), false, throwsList.c_str(), javaModifiers_, &texts);
        } else {
          added = AddImportedBodilessMethod(static_ != 0, false, overridable, returnType.c_str(), kind, name.c_str(),
                                            parameters.c_str(), false, abstract_, throwsList.c_str(), javaModifiers_,
                                            &texts);
        }
        if (!added || GetImportState().sectionState == 2) KeepUnmodelledText(pending);
        return true;
      }
      default:
        ReportMessage(kLevelError, "uc grp");
        break;
    }
  }
  KeepUnmodelledText(pending);
  return true;
}

// The token specifications' records and the backtracking matcher over the token stack.
#include "codegen/grammar/TokenSpec.h"

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <string>
#include <unordered_map>

#include "codegen/grammar/CompositeToken.h"
#include "codegen/grammar/GrammarIds.h"
#include "codegen/seams/GrammarReport.h"
#include "codegen/grammar/GrammarTable.h"
#include "codegen/grammar/TokenStack.h"
#include "codegen/source/WordTable.h"
#include "zeps/ObjInputStream.h"
#include "zeps/ObjOutputStream.h"
#include "zeps/ZepsException.h"

using namespace grammar_ids;

namespace {

// Deep enough for any real source; a source nested deeper fails to parse instead of
// exhausting the C++ stack.
constexpr int kMaxMatchDepth = 6000;
// Matches grammar specs against the token stack by backtracking. Each spec's Match(p) tries to
// reduce tokens from stack position p and returns the reduced token or null. Leaves compare one
// token's type, and for reserved words its word index; sequences, choices and repetitions call
// their parts through MatchPart, wrap the results in composite tokens and reduce those onto the
// stack. Every Match counts one level of a shared depth, and EnterTry and LeaveTry stamp each
// spec, so left recursion, and a retry at a position that already failed in the same stack epoch,
// fail at once. Start sets built once per load let parts be skipped when the token in front cannot
// begin them. The spec records also read and write themselves through the object streams.
int matchDepth = 0;

// The guard decrements in its destructor even when it refused, so the count stays balanced. Only
// the first level past the limit reports, as a level 0 note that is never shown.
struct DepthGuard {
  bool ok;
  DepthGuard() : ok(++matchDepth <= kMaxMatchDepth) {
    if (matchDepth == kMaxMatchDepth + 1) GrammarReport(0, "Source nested too deeply");
  }
  ~DepthGuard() { --matchDepth; }
};

// Null is accepted only where mayBeNull allows it; anything else that is not a TokenSpec throws,
// which aborts the load.
TokenSpec* ReadSpec(ObjInputStream& in, bool mayBeNull) {
  Pobject* object = in.ReadObject();
  if (object == nullptr) {
    if (mayBeNull) return nullptr;
    ThrowZeps("A grammar element is missing");
  }
  auto* spec = dynamic_cast<TokenSpec*>(object);
  if (spec == nullptr) ThrowZeps("A grammar element is not a token specification");
  return spec;
}

bool IsLeafType(int id) { return id == kReservedType || (id >= 15000 && id <= kSpecType); }

// Composite tokens carry their production id as type: it must not pass for a leaf's.
void CheckCompositeId(uint16_t id, int32_t reference) {
  // A composite can be neither a reference nor have a leaf id, since BaseMatch compares token
  // types against its id.
  if (IsLeafType(id) || reference != 0) ThrowZeps("A grammar production has a bad id");
}

}  // namespace

// ---- Start sets -------------------------------------------------------------------------------

namespace {
// Key layout: a reserved word's key is its word index (valid below kWordCount), leaf types 15000
// to 15010 take keys 112 to 122, and production ids from 12000 take keys from 128 up. For example
// 15001 gives 113 and 12001 gives 129.
constexpr int kFirstLeafKey = 112;
constexpr int kFirstProductionKey = 128;
constexpr int kFirstLeafType = 15000;
constexpr int kLastLeafType = 15010;
}  // namespace

// -1 means the type has no key; addKey turns -1 into "any", so a spec whose own type has no key is
// always tried.
int StartSet::KeyOfType(int type, int word) {
  if (type == kReservedType) return word >= 0 && word < kWordCount ? word : -1;
  if (type >= kFirstLeafType && type <= kLastLeafType) return kFirstLeafKey + type - kFirstLeafType;
  if (type >= kAnyToken && type < kAnyToken + kKeys - kFirstProductionKey)
    return kFirstProductionKey + type - kAnyToken;
  return -1;
}

int StartSet::KeyOf(const Token* t) {
  int type = t->GetType();
  return KeyOfType(type, type == kReservedType ? static_cast<const Reserved*>(t)->GetIndex() : -1);
}

// Each token's key is computed once and kept on the token; kNoKey marks one not yet computed.
inline int StartSet::CachedKeyOf(const Token* t) {
  int key = t->StartKey();
  if (key == Token::kNoKey) {
    key = KeyOf(t);
    t->SetStartKey(key);
  }
  return key;
}

// sets runs parallel to specs, and at maps each spec to its slot; the sets are then grown to a
// fixed point.
void TokenSpec::BuildStartSets(const std::vector<TokenSpec*>& specs, const std::function<TokenSpec*(int)>& lookup,
                               const void* table, std::vector<StartSet>& sets) {
  sets.assign(specs.size(), StartSet{});
  std::unordered_map<const TokenSpec*, size_t> at;
  for (size_t i = 0; i < specs.size(); ++i) at.emplace(specs[i], i);
  // bits is an array of 64-bit words: key 129 sets bit 1 of word 2.
  auto addKey = [](StartSet& set, int key) {
    if (key < 0)
      set.any = true;
    else
      set.bits[key >> 6] |= uint64_t{1} << (key & 63);
  };
  // Adds what `from` can start with; true when that is anything.
  auto merge = [&](StartSet& into, const TokenSpec* from) {
    // A null part, or one outside the table, makes the set "any" and returns true, so a sequence
    // goes on past it.
    auto found = from != nullptr ? at.find(from) : at.end();
    if (found == at.end()) {
      into.any = true;  // a spec outside the table: always tried
      return true;
    }
    const StartSet& part = sets[found->second];
    into.any = into.any || part.any;
    for (size_t k = 0; k < std::size(into.bits); ++k) into.bits[k] |= part.bits[k];
    return part.any;
  };
  // A spec's own token: a leaf's kind, or a production already reduced under its id.
  for (size_t i = 0; i < specs.size(); ++i) {
    const TokenSpec* spec = specs[i];
    if (spec->IsReference()) continue;
    if (spec->GetClassId() == TokenSpec::kClassId && spec->id_ == kAnyToken)
      sets[i].any = true;
    else if (spec->GetClassId() == TokenSpec::kClassId && spec->id_ == kReservedType)
      addKey(sets[i],
             StartSet::KeyOfType(kReservedType, spec->value_ < kWordCount ? static_cast<int>(spec->value_) : -1));
    else
      addKey(sets[i], StartSet::KeyOfType(spec->id_, -1));
  }
  // What the parts can start with, until nothing changes: a sequence through its optional or
  // possibly empty leading elements, a choice through every alternative, a repetition through
  // its item, a reference through its production.
  for (bool changed = true; changed;) {
    changed = false;
    for (size_t i = 0; i < specs.size(); ++i) {
      const TokenSpec* spec = specs[i];
      StartSet set = sets[i];
      if (spec->IsReference()) {
        merge(set, lookup(spec->id_));
      } else if (auto* sequence = dynamic_cast<const TokenSequenceSpec*>(spec)) {
        // For "A? B C" the loop merges A, then B, and stops at B when B is required and cannot
        // start with anything. A sequence that can get through all its elements that way may match
        // without its first token, so it is "any".
        bool mayBeEmpty = true;
        for (const TokenSpec* element : sequence->Elements()) {
          bool anything = merge(set, element);
          if (!element->IsOptional() && !anything) {
            mayBeEmpty = false;
            break;
          }
        }
        if (mayBeEmpty) set.any = true;
      } else if (auto* choice = dynamic_cast<const TokenChoiceSpec*>(spec)) {
        for (const TokenSpec* alternative : choice->Alternatives()) merge(set, alternative);
      } else if (auto* repeat = dynamic_cast<const RepeatTokensSpec*>(spec)) {
        merge(set, repeat->GetItem());
      }
      if (set.any != sets[i].any || !std::equal(std::begin(set.bits), std::end(set.bits), std::begin(sets[i].bits))) {
        sets[i] = set;
        changed = true;
      }
    }
  }
  // The specs keep pointers into sets, so that vector must not be resized afterwards. The building
  // table is recorded so that a set is ignored while another table is current.
  for (size_t i = 0; i < specs.size(); ++i) {
    specs[i]->startSet_ = &sets[i];
    specs[i]->startSetTable_ = table;
  }
}

// No token at p gives true, so the end of the input is left for Match to handle.
inline bool TokenSpec::MayStartHere(int p) const {
  const StartSet* set = startSet_;
  if (set == nullptr || set->any || startSetTable_ != CurrentGrammarTable()) return true;
  Token* t = CurrentTokenStack()->Peek(p);
  return t == nullptr || set->Has(StartSet::CachedKeyOf(t));
}

bool TokenSpec::MayStartAt(int p) const { return MayStartHere(p); }

// A reference already resolved in the current table and generation skips Match's lookup but still
// counts its own depth level; anything else, including a stale reference, goes through Match.
inline Token* TokenSpec::MatchPart(int p) {
  if (reference_ == 0 || resolved_ == nullptr || resolvedIn_ != CurrentGrammarTable() ||
      resolvedGeneration_ != GrammarTable::Generation())
    return Match(p);
  DepthGuard depth;  // the reference's own level, as in Match
  if (!depth.ok) return nullptr;
  return resolved_->Match(p);
}

// ---- TokenSpec ------------------------------------------------------------------------------

TokenSpec::TokenSpec(uint16_t id, uint32_t value, bool optional, bool reference)
    : value_(value), optional_(optional ? 1 : 0), reference_(reference ? 1 : 0), id_(id) {}

void TokenSpec::WriteBase(ObjOutputStream& out) { out << value_ << tryStamp_ << optional_ << reference_ << id_; }

void TokenSpec::ReadBase(ObjInputStream& in) {
  in >> value_ >> tryStamp_ >> optional_ >> reference_ >> id_;
  in.CheckInput();
}

void TokenSpec::Write(ObjOutputStream& out) { WriteBase(out); }

Pobject* TokenSpec::Read(ObjInputStream& in) {
  ReadBase(in);
  return this;
}

bool TokenSpec::IsSame(const TokenSpec* other) const {
  return other != nullptr && other->GetClassId() == GetClassId() && other->GetId() == GetId() &&
         other->value_ == value_ && other->reference_ == reference_;
}

int TokenSpec::Contains(int) const { return 0; }

void TokenSpec::ResetTry() {
  resolvedIn_ = nullptr;
  tryStamp_ = -1;
  tryPosition_ = -1;
  failEpoch_ = -1;
  failPosition_ = -1;
}

// A non-reference returns itself; a reference is looked up in the current table (counted by
// FindSpec), and is null without one.
TokenSpec* TokenSpec::Resolve() {
  if (!IsReference()) return this;
  GrammarTable* table = CurrentGrammarTable();
  return table != nullptr ? table->FindSpec(id_) : nullptr;
}

int TokenSpec::GetTypeId() const { return kSpecType; }

// The resolution cache is refreshed whenever the current table or the generation differs from the
// one it was made in.
Token* TokenSpec::Match(int p) {
  DepthGuard depth;
  if (!depth.ok) return nullptr;
  if (IsReference()) {
    GrammarTable* table = CurrentGrammarTable();
    if (table == nullptr) return nullptr;
    if (resolvedIn_ != table || resolvedGeneration_ != GrammarTable::Generation()) {
      resolved_ = table->FindSpec(id_);
      resolvedIn_ = table;
      resolvedGeneration_ = GrammarTable::Generation();
    }
    return resolved_ != nullptr ? resolved_->Match(p) : nullptr;
  }
  return MatchLeaf(p);
}

// An exact type match succeeds, and for a reserved word the index must equal value_ as well.
// Otherwise only the any-token (12000) takes a token, refusing class and interface declarations,
// ";", "{" and "}", and at brace depth 0 also ",", "(" and ")".
Token* TokenSpec::MatchLeaf(int p) {
  TokenStack* stack = CurrentTokenStack();
  Token* t = stack->LookAt(p);
  if (t == nullptr) return nullptr;
  int type = t->GetType();
  if (type == id_) {
    // Only the lexer's Reserved tokens carry type 272: productions may not use leaf ids.
    if (id_ == kReservedType && static_cast<uint32_t>(static_cast<Reserved*>(t)->GetIndex()) != value_) return nullptr;
    stack->Reduce(t, p, 0);
    return t;
  }
  if (id_ != kAnyToken) return nullptr;
  if (type == kClassDeclaration || type == kInterfaceDeclaration) return nullptr;
  if (type == kReservedType) {
    int word = static_cast<Reserved*>(t)->GetIndex();
    if (word == kWordSemicolon || word == kWordLeftBrace || word == kWordRightBrace) return nullptr;
    if (GetBraceDepth() == 0 && (word == kWordComma || word == kWordLeftParen || word == kWordRightParen))
      return nullptr;
  }
  stack->Reduce(t, p, 0);
  return t;
}

// A composite spec takes a token already reduced under its own id at p, so results left on the
// stack by an earlier attempt are reused without matching again.
Token* TokenSpec::BaseMatch(int p) {
  TokenStack* stack = CurrentTokenStack();
  Token* t = stack->LookAt(p);
  if (t == nullptr || t->GetType() != id_) return nullptr;
  stack->Reduce(t, p, 0);
  return t;
}

// The previous stamp is saved so that a nested try of the same spec at another position can
// restore it; LeaveTry puts it back.
bool TokenSpec::EnterTry(int p, SavedTry& saved) {
  int32_t epoch = CurrentTokenStack()->GetEpoch();
  if (tryStamp_ == epoch && tryPosition_ == p) return false;    // left recursion
  if (failEpoch_ == epoch && failPosition_ == p) return false;  // failed here already
  saved = {tryStamp_, tryPosition_};
  tryStamp_ = epoch;
  tryPosition_ = p;
  return true;
}

// Only the last failing position in each epoch is remembered per spec.
void TokenSpec::LeaveTry(const SavedTry& saved, bool matched, int p) {
  tryStamp_ = saved.stamp;
  tryPosition_ = saved.position;
  if (!matched) {
    failEpoch_ = CurrentTokenStack()->GetEpoch();
    failPosition_ = p;
  }
}

// ---- TokenSequenceSpec ------------------------------------------------------------------------

TokenSequenceSpec::TokenSequenceSpec(uint16_t id, std::vector<TokenSpec*> elements)
    : TokenSpec(id, 0, false, false),
      elementCount_(static_cast<uint16_t>(elements.size())),
      elements_(std::move(elements)) {}

// The element count is written twice; Read rejects a record whose two counts differ.
void TokenSequenceSpec::Write(ObjOutputStream& out) {
  WriteBase(out);
  out << elementCount_ << static_cast<uint16_t>(elements_.size());
  for (TokenSpec* element : elements_) out.WriteObject(element);
}

Pobject* TokenSequenceSpec::Read(ObjInputStream& in) {
  ReadBase(in);
  CheckCompositeId(id_, reference_);
  uint16_t listCount = 0;
  in >> elementCount_ >> listCount;
  in.CheckInput();
  if (listCount != elementCount_) ThrowZeps("A grammar sequence has two different counts");
  elements_.clear();
  for (uint16_t i = 0; i < listCount; ++i) elements_.push_back(ReadSpec(in, false));
  return this;
}

// Checks only the direct elements, at any place in the sequence; Link uses it on choice
// alternatives to flag left recursion.
int TokenSequenceSpec::Contains(int id) const {
  for (const TokenSpec* element : elements_)
    if (element->GetId() == id) return -1;
  return 0;
}

void TokenSequenceSpec::CollectParts(std::vector<TokenSpec*>& parts) const {
  parts.insert(parts.end(), elements_.begin(), elements_.end());
}

// k counts the positions taken so far, and each element is tried at p + k. A result that takes no
// position is owned by this attempt until it is wrapped. On success TokenSequence is built from
// every slot, null for a missing optional, and Reduce replaces the k positions from p.
Token* TokenSequenceSpec::Match(int p) {
  DepthGuard depth;
  if (!depth.ok) return nullptr;
  if (Token* t = BaseMatch(p)) return t;
  SavedTry saved;
  if (!EnterTry(p, saved)) return nullptr;
  TokenStack* stack = CurrentTokenStack();
  // Most attempts fail on an early element: the slots live on the C++ stack until then.
  constexpr size_t kLocalSlots = 16;
  Token* local[kLocalSlots];
  std::vector<Token*> heap;
  Token** slots = local;
  if (elements_.size() > kLocalSlots) {
    heap.assign(elements_.size(), nullptr);
    slots = heap.data();
  }
  // Elements that matched nothing are owned here until reduced: one bit each.
  std::vector<bool> unplacedFar;
  // 1u << i is defined only for i below 32; later elements use the vector.
  uint32_t unplacedNear = 0;
  int k = 0;
  bool matched = true;
  size_t i = 0;
  for (; i < elements_.size(); ++i) {
    // A start set that excludes the token in front counts as no match, so an optional element is
    // skipped without a try.
    Token* r = elements_[i]->MayStartHere(p + k) ? elements_[i]->MatchPart(p + k) : nullptr;
    slots[i] = r;
    if (r == nullptr) {
      if (!elements_[i]->IsOptional()) {
        matched = false;
        break;
      }
      continue;
    }
    // An element that matched nothing takes no position.
    if (stack->Occupies(r, p + k)) {
      ++k;
    } else if (i < 32) {
      unplacedNear |= 1u << i;
    } else {
      unplacedFar.resize(elements_.size());
      unplacedFar[i] = true;
    }
  }
  if (!matched) {
    // Tokens on the stack stay there for later attempts.
    for (size_t j = 0; j < i; ++j) {
      bool unplaced = j < 32 ? (unplacedNear >> j & 1u) != 0 : j < unplacedFar.size() && unplacedFar[j];
      if (unplaced) delete slots[j];
    }
    LeaveTry(saved, false, p);
    return nullptr;
  }
  auto* sequence = new TokenSequence(id_, slots, static_cast<int>(elements_.size()));
  stack->Reduce(sequence, p, k);
  LeaveTry(saved, true, p);
  return sequence;
}

// ---- TokenChoiceSpec --------------------------------------------------------------------------

TokenChoiceSpec::TokenChoiceSpec(uint16_t id, std::vector<TokenSpec*> alternatives)
    : TokenSpec(id, 0, false, false), alternatives_(std::move(alternatives)) {}

void TokenChoiceSpec::Write(ObjOutputStream& out) {
  WriteBase(out);
  out << unused_ << leftRecursive_ << static_cast<uint16_t>(alternatives_.size());
  for (TokenSpec* alternative : alternatives_) out.WriteObject(alternative);
}

Pobject* TokenChoiceSpec::Read(ObjInputStream& in) {
  ReadBase(in);
  CheckCompositeId(id_, reference_);
  uint16_t count = 0;
  in >> unused_ >> leftRecursive_ >> count;
  in.CheckInput();
  alternatives_.clear();
  for (uint16_t i = 0; i < count; ++i) alternatives_.push_back(ReadSpec(in, false));
  return this;
}

// The first alternative whose type id equals this production's id is reported as "CL id index" and
// ends the check. Otherwise the first alternative whose resolved spec contains this id marks the
// choice left-recursive.
void TokenChoiceSpec::Link() {
  leftRecursive_ = 0;
  for (size_t i = 0; i < alternatives_.size(); ++i) {
    TokenSpec* alternative = alternatives_[i];
    if (alternative->GetTypeId() == id_) {
      char text[64];
      std::snprintf(text, sizeof text, "CL %d %d", static_cast<int>(id_), static_cast<int>(i));
      GrammarReport(5, text);
      return;
    }
    TokenSpec* resolved = alternative->Resolve();
    if (resolved != nullptr && resolved->Contains(id_) != 0) {
      leftRecursive_ = -1;
      return;
    }
  }
}

void TokenChoiceSpec::CollectParts(std::vector<TokenSpec*>& parts) const {
  parts.insert(parts.end(), alternatives_.begin(), alternatives_.end());
}

// Alternatives are tried in order and the first match wins; a result that is this production's own
// token ends the loop. The result is wrapped and reduced at p with one position. While the choice
// is left-recursive, that choice token now stands at p, so an alternative that begins with this
// production can take it through BaseMatch and extend it. A winner that took no position is
// wrapped only when nothing was matched before, and is deleted otherwise.
Token* TokenChoiceSpec::Match(int p) {
  DepthGuard depth;
  if (!depth.ok) return nullptr;
  if (Token* t = BaseMatch(p)) return t;
  SavedTry saved;
  if (!EnterTry(p, saved)) return nullptr;
  TokenStack* stack = CurrentTokenStack();
  Token* result = nullptr;
  for (;;) {
    Token* t = nullptr;
    for (TokenSpec* alternative : alternatives_)
      if (alternative->MayStartHere(p) && (t = alternative->MatchPart(p)) != nullptr) break;
    if (t == nullptr || t->GetType() == id_) break;
    if (!stack->Occupies(t, p)) {
      // An alternative that matched nothing cannot be grown on.
      if (result == nullptr) {
        result = new TokenChoice(id_, t);
        stack->Reduce(result, p, 0);
      } else {
        delete t;
      }
      break;
    }
    result = new TokenChoice(id_, t);
    stack->Reduce(result, p, 1);
    if (!IsLeftRecursive()) break;
  }
  if (result == nullptr) {
    LeaveTry(saved, false, p);
    return nullptr;
  }
  // A new epoch starts after each successful choice, so try and fail stamps from before it no
  // longer match in EnterTry.
  stack->AdvanceEpoch();
  LeaveTry(saved, true, p);
  return result;
}

// ---- RepeatTokensSpec -------------------------------------------------------------------------

RepeatTokensSpec::RepeatTokensSpec(uint16_t id, TokenSpec* item, TokenSpec* separator)
    : TokenSpec(id, 0, false, false), separator_(separator), item_(item) {}

// Read takes the four parts back in this order, each of them allowed to be null except the item.
void RepeatTokensSpec::Write(ObjOutputStream& out) {
  WriteBase(out);
  out.WriteObject(separator_);
  out.WriteObject(item_);
  out.WriteObject(unused1_);
  out.WriteObject(unused2_);
}

Pobject* RepeatTokensSpec::Read(ObjInputStream& in) {
  ReadBase(in);
  CheckCompositeId(id_, reference_);
  separator_ = ReadSpec(in, true);
  item_ = ReadSpec(in, false);
  unused1_ = ReadSpec(in, true);
  unused2_ = ReadSpec(in, true);
  return this;
}

void RepeatTokensSpec::CollectParts(std::vector<TokenSpec*>& parts) const {
  for (TokenSpec* part : {separator_, item_, unused1_, unused2_})
    if (part != nullptr) parts.push_back(part);
}

// Item and separator alternate from p, and each part taken must occupy a position. A trailing
// separator is kept: "a , b ," takes a, ",", b and "," and then stops when no item follows, a
// count of 4.
Token* RepeatTokensSpec::Match(int p) {
  DepthGuard depth;
  if (!depth.ok) return nullptr;
  if (Token* t = BaseMatch(p)) return t;
  SavedTry saved;
  if (!EnterTry(p, saved)) return nullptr;
  TokenStack* stack = CurrentTokenStack();
  // Short repetitions keep their items on the C++ stack; long ones move to the heap once.
  constexpr int kLocalItems = 16;
  Token* local[kLocalItems];
  std::vector<Token*> far;
  int count = 0;
  int next = p;
  // A part that matched nothing would repeat for ever: it ends the repetition.
  auto take = [&](TokenSpec* spec) {
    if (!spec->MayStartHere(next)) return false;
    Token* t = spec->MatchPart(next);
    if (t == nullptr) return false;
    if (!stack->Occupies(t, next)) {
      delete t;
      return false;
    }
    if (count < kLocalItems) {
      local[count] = t;
    } else {
      // When the seventeenth part arrives, far gets copies of the 16 local items first, so from
      // then on far holds them all in order.
      if (far.empty()) far.assign(local, local + kLocalItems);
      far.push_back(t);
    }
    ++count;
    ++next;
    return true;
  };
  while (take(item_)) {
    if (separator_ != nullptr && !take(separator_)) break;
  }
  if (count == 0) {
    LeaveTry(saved, false, p);
    return nullptr;
  }
  // The count items replace count positions from p.
  auto* repeat = new RepeatTokens(id_, count <= kLocalItems ? local : far.data(), count);
  stack->Reduce(repeat, p, count);
  LeaveTry(saved, true, p);
  return repeat;
}

// Sets the shared depth counter back to zero.
void ResetMatchDepth() { matchDepth = 0; }

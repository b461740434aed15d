// Token specifications: the persistent records of the grammar file and the backtracking
// matcher that each kind runs over the token stack.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "zeps/Pobject.h"

class Token;
class ObjInputStream;
class ObjOutputStream;

// The tokens that a spec's match can start with: a token of any other kind at its position makes
// it fail at once, without reducing or reading anything. Built per grammar table.
struct StartSet {
  // Tokens are keyed by word index (reserved words), leaf type or production id; "any" holds
  // for specs that may match nothing (and so act whatever follows) or match any token.
  static constexpr int kKeys = 512;
  bool any = false;
  uint64_t bits[kKeys / 64] = {};

  // The key of a token, -1 for kinds outside the key range (always tried).
  static int KeyOf(const Token* t);
  // The same, worked out once per token.
  static int CachedKeyOf(const Token* t);
  static int KeyOfType(int type, int word);
  bool Has(int key) const { return any || key < 0 || (bits[key >> 6] >> (key & 63) & 1u) != 0; }
};

// A leaf (a token type to match, for reserved words one word), a reference to a production,
// or the base of the composite specs.
class TokenSpec : public Pobject {
public:
  static constexpr int16_t kClassId = 10005;

  TokenSpec() = default;
  // A leaf spec for a token type (value: the word index for reserved words), or with
  // reference set a stand-in for the production with that id.
  TokenSpec(uint16_t id, uint32_t value, bool optional, bool reference);
  explicit TokenSpec(ObjInputStream*) {}
  ~TokenSpec() override = default;

  int16_t GetClassId() const override { return kClassId; }
  const char* GetClassName() const override { return "TokenSpec"; }
  void Write(ObjOutputStream& out) override;
  Pobject* Read(ObjInputStream& in) override;

  // The token matched at position p (now reduced on the stack at p), or null.
  virtual Token* Match(int p);
  virtual int GetId() const { return id_; }
  virtual bool IsSame(const TokenSpec* other) const;
  virtual bool IsOptional() const { return optional_ != 0; }
  // Non-zero when one of this specification's elements has that id (only a sequence has elements).
  virtual int Contains(int id) const;
  virtual void ResetTry();
  // A reference answers the production spec it names (null when absent); others themselves.
  virtual TokenSpec* Resolve();
  // Called once after the grammar is loaded.
  virtual void Link() {}
  virtual int GetTypeId() const;

  bool IsReference() const { return reference_ != 0; }
  uint32_t GetValue() const { return value_; }
  // The specs this one refers to directly (elements, alternatives, separator and item).
  virtual void CollectParts(std::vector<TokenSpec*>&) const {}

  // Computes the start sets of every spec of a table (lookup finds a production by id) and hands
  // each spec its own; they hold while that table is current.
  static void BuildStartSets(const std::vector<TokenSpec*>& specs, const std::function<TokenSpec*(int)>& lookup,
                             const void* table, std::vector<StartSet>& sets);
  // False when trying this spec at p can only fail without acting: the token there cannot
  // start it. Reads the token at p, as a match would first.
  bool MayStartAt(int p) const;
  // The same, inlined into the matcher.
  bool MayStartHere(int p) const;
  // Match(p), with a reference already resolved in the current table going straight on to its
  // production.
  Token* MatchPart(int p);

protected:
  // Steps shared by every spec: a token already reduced under this id at p matches.
  Token* BaseMatch(int p);
  struct SavedTry {
    int32_t stamp;
    int32_t position;
  };
  // The try guard of a composite spec: false when this production may not be tried at p now
  // (it is being tried at p in this epoch, or it already failed at p in this epoch).
  bool EnterTry(int p, SavedTry& saved);
  void LeaveTry(const SavedTry& saved, bool matched, int p);
  void ReadBase(ObjInputStream& in);
  void WriteBase(ObjOutputStream& out);

  uint32_t value_ = 0;
  int32_t tryStamp_ = -1;
  int32_t optional_ = 0;
  int32_t reference_ = 0;
  uint16_t id_ = 0;

private:
  Token* MatchLeaf(int p);

  // In memory only: where the stamp was taken, the attempt it replaced, and the last failure.
  int32_t tryPosition_ = -1;
  int32_t failEpoch_ = -1;
  int32_t failPosition_ = -1;
  // A reference's production, as last found in that table (looked up once per table, not at
  // every match).
  TokenSpec* resolved_ = nullptr;
  const void* resolvedIn_ = nullptr;
  uint64_t resolvedGeneration_ = 0;
  // This spec's start set and the table it was built for.
  const StartSet* startSet_ = nullptr;
  const void* startSetTable_ = nullptr;
};

class TokenSequenceSpec : public TokenSpec {
public:
  static constexpr int16_t kClassId = 10007;

  TokenSequenceSpec(uint16_t id, std::vector<TokenSpec*> elements);
  explicit TokenSequenceSpec(ObjInputStream* in) : TokenSpec(in) {}

  int16_t GetClassId() const override { return kClassId; }
  const char* GetClassName() const override { return "TokenSequenceSpec"; }
  void Write(ObjOutputStream& out) override;
  Pobject* Read(ObjInputStream& in) override;
  Token* Match(int p) override;
  int Contains(int id) const override;
  void CollectParts(std::vector<TokenSpec*>& parts) const override;
  const std::vector<TokenSpec*>& Elements() const { return elements_; }

private:
  uint16_t elementCount_ = 0;
  std::vector<TokenSpec*> elements_;
};

class TokenChoiceSpec : public TokenSpec {
public:
  static constexpr int16_t kClassId = 10008;

  TokenChoiceSpec(uint16_t id, std::vector<TokenSpec*> alternatives);
  explicit TokenChoiceSpec(ObjInputStream* in) : TokenSpec(in) {}

  int16_t GetClassId() const override { return kClassId; }
  const char* GetClassName() const override { return "TokenChoiceSpec"; }
  void Write(ObjOutputStream& out) override;
  Pobject* Read(ObjInputStream& in) override;
  Token* Match(int p) override;
  // Decides whether the choice is left-recursive.
  void Link() override;
  void CollectParts(std::vector<TokenSpec*>& parts) const override;
  bool IsLeftRecursive() const { return leftRecursive_ != 0; }
  const std::vector<TokenSpec*>& Alternatives() const { return alternatives_; }

private:
  uint16_t unused_ = 0;
  int32_t leftRecursive_ = 0;
  std::vector<TokenSpec*> alternatives_;
};

class RepeatTokensSpec : public TokenSpec {
public:
  static constexpr int16_t kClassId = 10009;

  RepeatTokensSpec(uint16_t id, TokenSpec* item, TokenSpec* separator);
  explicit RepeatTokensSpec(ObjInputStream* in) : TokenSpec(in) {}

  int16_t GetClassId() const override { return kClassId; }
  const char* GetClassName() const override { return "RepeatTokensSpec"; }
  void Write(ObjOutputStream& out) override;
  Pobject* Read(ObjInputStream& in) override;
  Token* Match(int p) override;
  void CollectParts(std::vector<TokenSpec*>& parts) const override;
  TokenSpec* GetItem() const { return item_; }
  TokenSpec* GetSeparator() const { return separator_; }

private:
  TokenSpec* separator_ = nullptr;
  TokenSpec* item_ = nullptr;
  TokenSpec* unused1_ = nullptr;
  TokenSpec* unused2_ = nullptr;
};

// Back to the start: the matcher's nesting depth 0 (a parse left by an exception may not have
// unwound it in a test that stopped halfway).
void ResetMatchDepth();

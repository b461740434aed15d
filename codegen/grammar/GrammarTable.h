// The grammar table: the token specifications read from the grammar file, the production
// index, and the grammar actions that the matcher calls once per reduced token.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "codegen/grammar/TokenSpec.h"

class Token;

class GrammarTable {
public:
  explicit GrammarTable(int capacity);
  virtual ~GrammarTable();
  GrammarTable(const GrammarTable&) = delete;
  GrammarTable& operator=(const GrammarTable&) = delete;

  // Called the first time a token is reduced; rest is the number of tokens read beyond it.
  virtual void DoAction(Token* t, int rest);
  // True when the action took from the token all that anyone will need of its children: the
  // engine deletes them right after it (the token stays, with its type, childless), so that a
  // parse holds no more than the declaration it is in. The result tree then lacks those subtrees.
  // None by default.
  virtual bool DropsChildrenAfterAction(const Token*) const { return false; }
  // The grammar file's name, looked for in the program's directory.
  virtual const char* GetFileName() { return "javagram.dat"; }

  // Reads the grammar file beside the program; nothing when already loaded. A file that is
  // missing, damaged or not a grammar is reported as "Bad grammar file" and leaves the table
  // unloaded; so does every entry point below.
  bool Load();
  bool LoadFile(const std::string& path);
  // The same from the file's bytes in memory.
  bool LoadBytes(std::string bytes);
  // Takes specs built in memory (tests, the grammar compiler) as if read from a file.
  bool Install(std::vector<TokenSpec*> specs);
  bool IsLoaded() const { return loaded_ != 0; }

  // The token specification of a production: through the index, else the first one with that id; null when
  // absent. Counts the lookups.
  TokenSpec* FindSpec(int id);
  // Before each parse: zero the lookup counter and every try stamp.
  void Reset();

  int GetCapacity() const { return capacity_; }
  int GetCount() const { return static_cast<int>(specs_.size()); }
  TokenSpec* GetSpec(int i) const { return specs_[static_cast<size_t>(i)]; }
  long GetLookupCount() const { return lookups_; }
  // Changes whenever any table's productions change or a table goes: what was looked up in a
  // table before is then looked up again.
  static uint64_t Generation() { return generation_; }

private:
  bool Adopt(std::vector<TokenSpec*> top, std::vector<TokenSpec*> all);
  void Clear();
  TokenSpec* Lookup(int id) const;

  static uint64_t generation_;
  int capacity_;
  uint8_t loaded_ = 0;
  long lookups_ = 0;
  std::vector<TokenSpec*> specs_;
  // Every spec the table owns (the top-level ones and those nested in them), each once.
  std::vector<TokenSpec*> owned_;
  // Position in specs_ of the first spec of each production id from kIndexBase on, -1 absent.
  static constexpr int kIndexBase = 12000;
  std::vector<int16_t> index_;
  // The start set of each owned spec, built once per load: the matcher skips alternatives that
  // cannot start with the token in front of it.
  std::vector<StartSet> startSets_;
};

namespace grammar_detail {
// Read at every step of the matcher, hence inline.
inline GrammarTable* currentTable = nullptr;
}  // namespace grammar_detail

// The table the matcher works with.
inline GrammarTable* CurrentGrammarTable() { return grammar_detail::currentTable; }
void SetCurrentGrammarTable(GrammarTable* table);

// Makes a table current for its lifetime and restores the one before.
class CurrentGrammarScope {
public:
  explicit CurrentGrammarScope(GrammarTable* table) : saved_(CurrentGrammarTable()) { SetCurrentGrammarTable(table); }
  ~CurrentGrammarScope() { SetCurrentGrammarTable(saved_); }
  CurrentGrammarScope(const CurrentGrammarScope&) = delete;
  CurrentGrammarScope& operator=(const CurrentGrammarScope&) = delete;

private:
  GrammarTable* saved_;
};

// Writes a grammar file: the specs in table order through a binary object stream.
std::string WriteGrammarBytes(const std::vector<TokenSpec*>& specs);

// One parse of the current token source from the start production: FindSpec(12001), Reset,
// Match(0). The result is the reduced compilation unit, null when the source does not parse
// through to its end. Needs a parse session (ParseSession) and a current table.
std::unique_ptr<Token> ParseCompilationUnit();

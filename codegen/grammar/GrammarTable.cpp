// Loading the grammar file, the production index, writing a grammar file, and one parse
// from the start production.
#include "codegen/grammar/GrammarTable.h"

#include <algorithm>
#include <unordered_set>

#include "codegen/grammar/CompositeToken.h"
#include "codegen/grammar/GrammarIds.h"
#include "codegen/seams/GrammarReport.h"
#include "codegen/grammar/TokenSpec.h"
#include "codegen/grammar/TokenStack.h"
#include "platform/SystemPaths.h"
#include "zeps/ByteStreams.h"
#include "zeps/ObjInputStream.h"
#include "zeps/ObjOutputStream.h"
#include "zeps/ZepsException.h"

using namespace grammar_ids;

namespace {

// Loads grammar specs from a binary object stream, from a file or from memory, or takes specs
// built in memory. Either way Adopt takes ownership, indexes production ids, links the top-level
// specs with the table current, and builds start sets. Clear and Adopt bump the shared generation,
// so references resolved against earlier contents resolve again. WriteGrammarBytes writes the
// layout that LoadBytes reads: a 16-bit zero, a count, then the objects. ParseCompilationUnit runs
// one parse from production 12001 over the current token stack. The magic and version key must be
// the same in WriteGrammarBytes and LoadBytes, or a written file will not load.
constexpr uint32_t kGrammarMagic = 0xBADC0FEE;
constexpr int32_t kGrammarVersionKey = 5;
// Production ids above this are not indexed (found by search).
constexpr int kIndexSpan = 4096;

// Refers to the inline global that CurrentGrammarTable reads, so the matcher sees every change
// made through it.
GrammarTable*& Current() { return grammar_detail::currentTable; }

// Level 5 has the bit of value 4, so the message shows in the Warning box.
void BadGrammarFile() { GrammarReport(5, "Bad grammar file"); }

// Makes the table current while it links, so that references resolve against it.
struct CurrentForLink {
  // Linking resolves references through CurrentGrammarTable, so the table being adopted must be
  // current while it links, even when another table is the matcher's; the previous table is
  // restored afterwards.
  GrammarTable* previous;
  explicit CurrentForLink(GrammarTable* table) : previous(Current()) { Current() = table; }
  ~CurrentForLink() { Current() = previous; }
};

}  // namespace

void SetCurrentGrammarTable(GrammarTable* table) { Current() = table; }

uint64_t GrammarTable::generation_ = 1;

GrammarTable::GrammarTable(int capacity) : capacity_(capacity) {}

// Clears the current pointer only when it points here, so the matcher never works with a deleted
// table.
GrammarTable::~GrammarTable() {
  Clear();
  if (Current() == this) Current() = nullptr;
}

// owned_ lists each spec once, so each is deleted once. The generation bump makes every reference
// resolved against the old specs resolve again.
void GrammarTable::Clear() {
  ++generation_;
  for (TokenSpec* spec : owned_) delete spec;
  owned_.clear();
  specs_.clear();
  index_.clear();
  startSets_.clear();
  loaded_ = 0;
}

void GrammarTable::DoAction(Token*, int) {}

bool GrammarTable::Load() {
  if (IsLoaded()) return true;
  return LoadFile(GetProgramDirectory() + "/" + GetFileName());
}

// The file is read whole and handed to LoadBytes, so both paths share the same checks.
bool GrammarTable::LoadFile(const std::string& path) {
  if (IsLoaded()) return true;
  auto in = std::make_unique<FileInputStream>(path, false);
  if (!in->Opened()) {
    BadGrammarFile();
    return false;
  }
  std::string bytes;
  // FileInputStream holds the whole file; read it back through the memory entry point.
  bytes.resize(in->Remaining());
  if (!bytes.empty()) in->ReadRaw(bytes.data(), static_cast<unsigned>(bytes.size()));
  return LoadBytes(std::move(bytes));
}

bool GrammarTable::LoadBytes(std::string bytes) {
  if (IsLoaded()) return true;
  ObjInputStream in(std::make_unique<MemoryInputStream>(std::move(bytes), false), kGrammarMagic, kGrammarVersionKey);
  if (!in.IsValid()) {
    BadGrammarFile();
    return false;
  }
  std::vector<TokenSpec*> top;
  try {
    uint16_t unused = 0;
    int32_t count = 0;
    in >> unused >> count;
    in.CheckInput();
    if (count < 0 || count > capacity_) ThrowZeps("Grammar file holds too many specifications");
    top.reserve(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i) {
      // Each top-level object must be a TokenSpec; a spec's nested elements are read by its own
      // Read.
      auto* spec = dynamic_cast<TokenSpec*>(in.ReadObject());
      if (spec == nullptr) ThrowZeps("Grammar file entry is not a token specification");
      top.push_back(spec);
    }
  } catch (const ZepsException&) {
    // Nothing read is linked into a table yet: the stream frees every object it made.
    in.Abandon();
    BadGrammarFile();
    return false;
  }
  // The table owns every specification the stream made (dropped ones go with the stream); an
  // object of any other kind makes the file damaged.
  std::vector<TokenSpec*> all;
  // Anything that is not a TokenSpec, or that IsOwned reports, fails the whole load before the
  // table changes.
  for (Pobject* object : in.Created()) {
    if (in.IsDropped(object)) continue;
    auto* spec = dynamic_cast<TokenSpec*>(object);
    if (spec == nullptr || in.IsOwned(object)) {
      in.Abandon();
      BadGrammarFile();
      return false;
    }
    all.push_back(spec);
  }
  return Adopt(std::move(top), std::move(all));
}

// Walks from the given specs through CollectParts with a seen set, so a spec shared by two parents
// is owned and later deleted only once. Null entries are skipped in the walk but fail the install.
// When the install fails, every reachable spec is deleted: the table takes the specs either way.
bool GrammarTable::Install(std::vector<TokenSpec*> specs) {
  // Owns every spec reachable from the given ones, each once.
  std::vector<TokenSpec*> all;
  std::unordered_set<TokenSpec*> seen;
  std::vector<TokenSpec*> work(specs.begin(), specs.end());
  while (!work.empty()) {
    TokenSpec* spec = work.back();
    work.pop_back();
    if (spec == nullptr || !seen.insert(spec).second) continue;
    all.push_back(spec);
    spec->CollectParts(work);
  }
  if (static_cast<int>(specs.size()) > capacity_ || std::find(specs.begin(), specs.end(), nullptr) != specs.end()) {
    for (TokenSpec* spec : all) delete spec;
    BadGrammarFile();
    return false;
  }
  return Adopt(std::move(specs), std::move(all));
}

// Clear frees the old contents first. The index keeps the position of the first spec of each id
// from 12000 to 16095: with id 12001 at position 0, index_[1] is 0, and a later spec with the same
// id is never found.
bool GrammarTable::Adopt(std::vector<TokenSpec*> top, std::vector<TokenSpec*> all) {
  Clear();
  specs_ = std::move(top);
  owned_ = std::move(all);
  index_.assign(kIndexSpan, -1);
  for (size_t i = 0; i < specs_.size(); ++i) {
    int slot = specs_[i]->GetId() - kIndexBase;
    if (slot >= 0 && slot < kIndexSpan && index_[static_cast<size_t>(slot)] < 0)
      index_[static_cast<size_t>(slot)] = static_cast<int16_t>(i);
  }
  ++generation_;
  CurrentForLink linking(this);
  // Only the top-level specs are linked; start sets cover every owned spec, and references reach
  // their production's set through Lookup.
  for (TokenSpec* spec : specs_) spec->Link();
  TokenSpec::BuildStartSets(
      owned_, [this](int id) { return Lookup(id); }, this, startSets_);
  // loaded_ is set only here, so every failure before Adopt leaves the table unloaded.
  loaded_ = 1;
  return true;
}

// The matcher resolves references through here, so it is counted; Adopt's start-set build calls
// Lookup directly and is not.
TokenSpec* GrammarTable::FindSpec(int id) {
  ++lookups_;
  return Lookup(id);
}

// An id in the indexed range is answered by the index alone, so a miss is null without a search.
// Other ids, such as 16200, are searched in table order. An unloaded table has an empty index and
// no specs, so every id searches nothing and gives null.
TokenSpec* GrammarTable::Lookup(int id) const {
  int slot = id - kIndexBase;
  if (slot >= 0 && slot < static_cast<int>(index_.size())) {
    int16_t at = index_[static_cast<size_t>(slot)];
    return at < 0 ? nullptr : specs_[static_cast<size_t>(at)];
  }
  for (TokenSpec* spec : specs_)
    if (spec->GetId() == id) return spec;
  return nullptr;
}

// Also clears each spec's cached reference resolution, so the first reference in the next parse
// looks up its production again.
void GrammarTable::Reset() {
  lookups_ = 0;
  for (TokenSpec* spec : owned_) spec->ResetTry();
}

// The raw pointer is kept because the buffer moves into the object stream; the contents are read
// while that stream is still alive.
std::string WriteGrammarBytes(const std::vector<TokenSpec*>& specs) {
  auto buffer = std::make_unique<BufferOutputStream>(false);
  BufferOutputStream* bytes = buffer.get();
  auto versions = std::make_unique<VersionManager>(kGrammarVersionKey, 1);
  versions->SuppressTable();
  ObjOutputStream out(std::move(buffer), kGrammarMagic, std::move(versions));
  out << static_cast<uint16_t>(0) << static_cast<int32_t>(specs.size());
  for (TokenSpec* spec : specs) out.WriteObject(spec);
  return bytes->Contents();
}

// Every parse starts with clean try stamps and brace depth 0. When the result takes position 0,
// the stack must hold only it (top 0, nothing at 1). When it takes no position, the stack must be
// empty (top -1, nothing at 0). Release(0) takes the result off the stack so that the unique_ptr
// owns it; an incomplete result is deleted when the function returns.
std::unique_ptr<Token> ParseCompilationUnit() {
  GrammarTable* table = CurrentGrammarTable();
  TokenStack* stack = CurrentTokenStack();
  if (table == nullptr || stack == nullptr) return nullptr;
  TokenSpec* start = table->FindSpec(kCompilationUnit);
  if (start == nullptr) return nullptr;
  table->Reset();
  SetBraceDepth(0);
  Token* result = start->Match(0);
  if (result == nullptr) return nullptr;
  bool placed = stack->Occupies(result, 0);
  // The source parsed only when nothing is left after the compilation unit.
  int next = placed ? 1 : 0;
  bool complete = stack->GetTop() == next - 1 && stack->LookAt(next) == nullptr;
  if (placed) stack->Release(0);
  std::unique_ptr<Token> owned(result);
  if (!complete) return nullptr;
  return owned;
}

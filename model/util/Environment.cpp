// Environment: display switches, the recent-diagram history, unique ids and the categories.
#include "model/util/Environment.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "model/util/FileUtil.h"
#include "platform/Profile.h"
#include "zeps/ObjInputStream.h"
#include "zeps/ObjOutputStream.h"

namespace {

// Each history entry is stored in this section under the keys pfnN, dfnN and dnN, with N counting
// from 0.
constexpr const char* kHistorySection = "Recent Diagram List";

// Set by the default constructor and by Read; cleared only by the destructor of the Environment it
// points at.
Environment* g_environment = nullptr;  // the program-wide Environment

struct CategorySpec {
  const char* code;
  const char* name;
  const char* description;
};

// The categories are built in this order, and the first one, DEFAULT, is what FindCategory answers
// for an unknown code.
const CategorySpec kCategories[] = {
    {"DEFAULT", "Default", "For items not yet classified"},
    {"MODEL", "Model: General", "Unclassified model objects."},
    {"MODELDOM", "Model: Domain",
     "Domain model classes are the classes that form a model that represents the domain data in "
     "your application. According to good design practices and the MVC (Model/View/Controller) "
     "design philosophy model classes should have no reference to classes in the view or "
     "controller layers."},
    {"MODELVIS", "Model: Visitors",
     "Classes implementing the visitor pattern that visit parts of the domain model to perform "
     "special functions."},
    {"MODELPAR", "Model: Parsers", "Classes that implement parsers."},
    {"MODELBND", "Model: Bindings",
     "Binding classes are used in some applications to specify how other layers bind to domain "
     "model objects."},
    {"MODELWF", "Model: Workflow",
     "Workflow classes are model classes designed to represent workflows or processes in an "
     "application."},
    {"MODELVG", "Model: View generation",
     "In some applications views are 'generated' based on the domain model classes. The "
     "generator classes themselves are not the view but they generate the markup or user "
     "interface classes that form the view."},
    {"VIEWG", "View: General",
     "Use this category if you do not wish to break down user interface diagrams into finer "
     "grained view categories"},
    {"VIEWF", "View: Forms, Dialog boxes, windows, pages etc.,",
     "Classes that implement higher level elements such as forms, windows, pages etc, "},
    {"VIEWC", "View: Controls, Widgets and other reusable UI components",
     "Classes that implement low level elements such as controls and other reusable components"},
    {"CONTROL", "Controller",
     "Class that implement the 'controller' layer in the MVC (Model/View/Controller). Controller "
     "classes act as orchestrators or mediators between the View and Model layers."},
    {"COMMS", "Comms protocol", "For classes implementing communications protocols"},
    {"INFRA", "Infrastructure", "For classes that implement aspects of the core application infrastructure"},
    {"PERMODEX", "Persistence: Model exposers - Services and Repositories",
     "For applications that use the 'exposed domain model' pattern with a transparent "
     "persistence engine for significant productivity gains"},
    {"PERDAO", "Persistence: DAO - Data Access Objects",
     "DAOs were the traditional method of providing persistence before the advent of persistence "
     "engines supporting transparent persistence."},
    {"OTHER", "Other", "For classes that don't fit any other classification"},
};

// For example, Numbered("dfn", 3) gives "dfn3".
std::string Numbered(const char* prefix, std::size_t i) { return prefix + std::to_string(i); }

}  // namespace

Environment* GetEnvironment() { return g_environment; }

// ResetFields runs first so that current_ and the category lists are empty before anything is
// filled. Registering comes before the rest so that GetEnvironment answers this object from then
// on. A missing display switch reads as 1, so it is shown; any non-zero value counts as on.
Environment::Environment() {
  ResetFields();
  g_environment = this;
  BuildCategories();
  LoadRecentDiagrams();
  ProfileFile ini = ReadPrivateProfile(kSettingsFile);
  showInheritance_ = ini.GetInt("System", "ShowInheritance", 1) != 0;
  showAssociations_ = ini.GetInt("System", "ShowAssociations", 1) != 0;
  showDepends_ = ini.GetInt("System", "ShowDepends", 1) != 0;
  EnsureCustomCodeGenRefs();
}

// Unlike the default constructor, this one neither registers itself nor builds categories, so
// FindCategory answers null on it until Read sets the All category.
Environment::Environment(ObjInputStream* in) : System(in) { ResetFields(); }

Environment::~Environment() {
  // A stream-made Environment never read the settings, so it must not overwrite them.
  if (g_environment == this) {
    UpdatePrivateProfile(kSettingsFile, [this](ProfileFile& ini) {
      ini.Set("System", "ShowInheritance", showInheritance_ ? "1" : "0");
      ini.Set("System", "ShowAssociations", showAssociations_ ? "1" : "0");
      ini.Set("System", "ShowDepends", showDepends_ ? "1" : "0");
    });
    // The switches and the history go to the same settings file in two separate updates; the
    // history is written after the switches.
    SaveRecentDiagrams();
    g_environment = nullptr;
  }
  categories_.clear();
  allCategory_.reset();
  idsInUse_.clear();
  history_.clear();
}

// current_ equal to history_.end() is the mark for "no current entry" that every history method
// tests.
void Environment::ResetFields() {
  history_.clear();
  current_ = history_.end();
  showInheritance_ = showAssociations_ = showDepends_ = true;
  randomSeeded_ = false;
  categories_.clear();
  allCategory_.reset();
}

void Environment::BuildCategories() {
  allCategory_ =
      std::make_unique<Stereotype>(kAllCategoryCode, "All", "This category contains all diagrams in the project");
  for (const CategorySpec& c : kCategories) {
    categories_.push_back(std::make_unique<Stereotype>(c.code, c.name, c.description));
  }
}

// kAllCategoryCode answers the All category; any other unknown code falls back to the first
// category, and null comes only when no categories were built.
Stereotype* Environment::FindCategory(const std::string& code) {
  if (code == kAllCategoryCode) return allCategory_.get();
  for (const auto& c : categories_) {
    if (c->GetCode() == code) return c.get();
  }
  return categories_.empty() ? nullptr : categories_.front().get();
}

// Writes the program-wide Environment and then the All category; Read must take the two objects in
// this same order.
void Environment::Write(ObjOutputStream& out) {
  out.WriteObject(GetEnvironment());
  out.WriteObject(allCategory_.get());
}

Pobject* Environment::Read(ObjInputStream& in) {
  ResetFields();
  // An Environment read from the stream becomes the program-wide one; any other object leaves
  // GetEnvironment as it was.
  if (auto* env = dynamic_cast<Environment*>(in.ReadObject())) g_environment = env;
  // Takes ownership of the category read; an object that is not a Stereotype leaves allCategory_
  // null.
  allCategory_.reset(dynamic_cast<Stereotype*>(in.ReadObject()));
  return this;
}

// ---- unique ids

void Environment::SetIdSources(Clock clock, Random random) {
  clock_ = std::move(clock);
  random_ = std::move(random);
}

// The id packs the days since kIdEpochDays into bits 18 and up, keeping their low 14 bits, then 3
// random bits, then 15 random bits. Example: one day after the epoch with draws 5 and 100 gives
// ((1 * 8 + 5) << 15) | 100 = 425984 + 100 = 426084. srand runs once per Environment and only when
// no test source is set, so installed draws are not disturbed.
uint32_t Environment::GenerateUniqueId() {
  int64_t now = clock_ ? clock_() : static_cast<int64_t>(std::time(nullptr));
  if (!randomSeeded_) {
    if (!random_) std::srand(static_cast<unsigned>(now));
    randomSeeded_ = true;
  }
  auto draw = [this] { return random_ ? random_() : std::rand(); };
  int64_t days = now / 86400 - kIdEpochDays;
  uint32_t a = static_cast<uint32_t>(draw()) & 7u;
  uint32_t b = static_cast<uint32_t>(draw()) & 0x7FFFu;
  return ((static_cast<uint32_t>(days) * 8u + a) << 15) | b;
}

// binary_search needs idsInUse_ sorted ascending, which RegisterUsedId keeps.
bool Environment::IsIdInUse(uint32_t id) const { return std::binary_search(idsInUse_.begin(), idsInUse_.end(), id); }

// Inserts at the lower bound to keep the order; an id already present is not added twice.
void Environment::RegisterUsedId(uint32_t id) {
  auto at = std::lower_bound(idsInUse_.begin(), idsInUse_.end(), id);
  if (at == idsInUse_.end() || *at != id) idsInUse_.insert(at, id);
}

uint32_t Environment::NewUniqueId() {
  uint32_t id = GenerateUniqueId();
  // A day offers 2^18 draws; should a source keep repeating itself, step to the next free id
  // rather than loop for ever.
  for (int attempt = 0; IsIdInUse(id); ++attempt) {
    // After 100000 repeated draws, the id is stepped up by one each time until a free one is
    // found.
    id = attempt < 100000 ? GenerateUniqueId() : id + 1;
  }
  // Registering the id makes later calls to NewUniqueId avoid it as well.
  RegisterUsedId(id);
  return id;
}

// ---- history

bool Environment::FindRecentDiagram(History::iterator& it, const std::string& projectFile,
                                    const std::string& diagramFile) {
  // The first entry whose two file names match exactly; the diagram name takes no part.
  it = std::find_if(history_.begin(), history_.end(), [&](const ProjectDiagramRef& e) {
    return e.GetProjectFile() == projectFile && e.GetDiagramFile() == diagramFile;
  });
  return it != history_.end();
}

// Adding the entry that is already current changes nothing; an entry found elsewhere is moved. The
// new entry goes right after the current one, so later entries stay ahead of it. Example: A B C
// with B current, then adding D gives A B D C with D current.
void Environment::AddRecentDiagram(const std::string& projectFile, const std::string& diagramFile,
                                   const std::string& diagramName) {
  History::iterator found;
  if (FindRecentDiagram(found, projectFile, diagramFile)) {
    if (found == current_) return;
    // Erasing here is safe for current_, because the found entry is not the current one.
    history_.erase(found);
  }
  History::iterator at = current_ == history_.end() ? history_.end() : std::next(current_);
  current_ = history_.emplace(at, projectFile, diagramFile, diagramName);
  // Oldest entries are dropped from the front down to kMaxHistory, but never the current one, so
  // the list can stay longer while the current entry is first.
  while (history_.size() > kMaxHistory) {
    if (history_.begin() == current_) break;
    history_.pop_front();
  }
}

void Environment::RemoveRecentDiagram(const std::string& projectFile, const std::string& diagramFile) {
  History::iterator found;
  if (!FindRecentDiagram(found, projectFile, diagramFile)) return;
  // A removed current entry hands over to the next entry when it was first, otherwise to the first
  // entry. Removing the only entry leaves no current entry.
  if (found == current_) {
    current_ = found == history_.begin() ? std::next(found) : history_.begin();
  }
  history_.erase(found);
}

bool Environment::CanGoBack() const { return current_ != history_.end() && current_ != history_.begin(); }

bool Environment::CanGoForward() const { return current_ != history_.end() && std::next(current_) != history_.end(); }

// With peek the neighbour's names are filled in but current_ stays where it was; GoForward works
// the same way.
bool Environment::GoBack(std::string& project, std::string& diagram, std::string& name, bool peek) {
  if (!CanGoBack()) return false;
  auto prev = std::prev(current_);
  project = prev->GetProjectFile();
  diagram = prev->GetDiagramFile();
  name = prev->GetDiagramName();
  if (!peek) current_ = prev;
  return true;
}

bool Environment::GoForward(std::string& project, std::string& diagram, std::string& name, bool peek) {
  if (!CanGoForward()) return false;
  auto next = std::next(current_);
  project = next->GetProjectFile();
  diagram = next->GetDiagramFile();
  name = next->GetDiagramName();
  if (!peek) current_ = next;
  return true;
}

bool Environment::GetCurrentDiagram(std::string& project, std::string& diagram) const {
  if (current_ == history_.end()) return false;
  project = current_->GetProjectFile();
  diagram = current_->GetDiagramFile();
  return true;
}

// The index is counted by walking the list from its start, so it costs one step per entry before
// the current one.
int Environment::GetCurrentIndex() const {
  if (current_ == history_.end()) return -1;
  return static_cast<int>(std::distance(history_.begin(), History::const_iterator(current_)));
}

// Searches from the current entry both forward and backward, with the current entry itself at zero
// steps in both directions. The nearer match wins and a tie goes backward. With P1 P2 [P3] P2 and
// project P2, both matches are one step away, so the earlier P2 is taken. Without a match, or
// without a current entry, diagram stays empty.
void Environment::FindLastDiagramOfProject(std::string& diagram, const std::string& project) {
  diagram.clear();
  if (current_ == history_.end()) return;
  int forwardSteps = -1;
  History::iterator forward;
  int steps = 0;
  for (auto it = current_; it != history_.end(); ++it, ++steps) {
    if (it->GetProjectFile() == project) {
      forward = it;
      forwardSteps = steps;
      break;
    }
  }
  int backwardSteps = -1;
  History::iterator backward;
  steps = 0;
  for (auto it = current_;; --it, ++steps) {
    if (it->GetProjectFile() == project) {
      backward = it;
      backwardSteps = steps;
      break;
    }
    if (it == history_.begin()) break;
  }
  if (backwardSteps >= 0 && (forwardSteps < 0 || backwardSteps <= forwardSteps)) {
    diagram = backward->GetDiagramFile();
  } else if (forwardSteps >= 0) {
    diagram = forward->GetDiagramFile();
  }
}

// At most kMaxHistory entries are written; LoadRecentDiagrams also limits Count to kMaxHistory
// when it reads.
void Environment::SaveRecentDiagrams() {
  UpdatePrivateProfile(kSettingsFile, [this](ProfileFile& ini) {
    ini.Set(kHistorySection, "Count", std::to_string(history_.size()));
    // Without a current entry an index left from an earlier run would pick a wrong one.
    ini.Set(kHistorySection, "CurrentIdx", "-1");
    std::size_t i = 0;
    for (auto it = history_.begin(); it != history_.end() && i < kMaxHistory; ++it, ++i) {
      ini.Set(kHistorySection, Numbered("pfn", i), it->GetProjectFile());
      ini.Set(kHistorySection, Numbered("dfn", i), it->GetDiagramFile());
      ini.Set(kHistorySection, Numbered("dn", i), it->GetDiagramName());
      // CurrentIdx is the entry's position in the saved list, which is what LoadRecentDiagrams
      // compares with.
      if (it == current_) ini.Set(kHistorySection, "CurrentIdx", std::to_string(i));
    }
  });
}

void Environment::LoadRecentDiagrams() {
  history_.clear();
  current_ = history_.end();
  ProfileFile ini = ReadPrivateProfile(kSettingsFile);
  int count = ini.GetInt(kHistorySection, "Count", 0);
  // A missing CurrentIdx makes the first saved entry the current one, while -1 leaves no current
  // entry.
  int currentIdx = ini.GetInt(kHistorySection, "CurrentIdx", 0);
  // The history never holds more entries than this; a larger count is damage.
  count = std::min(count, static_cast<int>(kMaxHistory));
  for (int i = 0; i < count; ++i) {
    auto n = static_cast<std::size_t>(i);
    std::string pfn = ini.GetString(kHistorySection, Numbered("pfn", n), "-", 2000);
    std::string dfn = ini.GetString(kHistorySection, Numbered("dfn", n), "-", 2000);
    std::string dn = ini.GetString(kHistorySection, Numbered("dn", n), "-", 2000);
    // Entries with an empty field or whose project file no longer exists are skipped. currentIdx
    // is still matched against the saved index i, so skipped entries do not shift it.
    if (pfn.empty() || dfn.empty() || dn.empty() || !FileExists(pfn.c_str())) continue;
    history_.emplace_back(pfn, dfn, dn);
    // A skipped entry at currentIdx leaves no current entry.
    if (i == currentIdx) current_ = std::prev(history_.end());
  }
}

void Environment::EnsureCustomCodeGenRefs() {
  // The fallback "_" is what marks a missing key; an empty value or one not starting with '_'
  // leaves the templates as they are.
  std::string first = GetPrivateProfileString(kCustomCodeGenRef1Section, "1", "_", 1000, kSettingsFile);
  if (first.empty() || first.front() != '_') return;
  UpdatePrivateProfile(kSettingsFile, [](ProfileFile& ini) {
    // Writes one template to the single-reference section and four to the many-reference section,
    // each as a name, a comma and a code pattern.
    ini.Set(kCustomCodeGenRef1Section, "1", "Object,%c %r%s");
    ini.Set(kCustomCodeGenRefMSection, "1", "Array,%c[] %r%s");
    ini.Set(kCustomCodeGenRefMSection, "2", "Vector,Vector %r%s");
    ini.Set(kCustomCodeGenRefMSection, "3", "Hashtable,Hashtable %r%s");
    ini.Set(kCustomCodeGenRefMSection, "4", "TreeSet,TreeSet %r%s");
  });
}

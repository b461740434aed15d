// The topic of the query service: parsing of execute strings and request items, the iterators,
// and the attribute texts.
#include "app/query/OODTopic.h"

#include <strings.h>
#include <algorithm>
#include <array>
#include <cctype>

#include "app/query/BaseLinkFacts.h"
#include "model/classmodel/CClass.h"
#include "model/classmodel/Data.h"
#include "model/classmodel/Function.h"
#include "model/project/Diagram.h"
#include "model/project/DiagramProject.h"

namespace {

// ParseKindName returns the position of a word in this list, and Execute and Request compare that
// position with the kind constants.
constexpr std::array<const char*, 7> kKindNames = {"model", "category", "class",   "baseClass",
                                                   "data",  "method",   "relation"};

// FindName returns the position in this list. Names before "%lastData%" are request attributes and
// names after it are commands, as ParseAttributeName decides.
constexpr std::array<const char*, OODTopic::kNameCount> kNames = {"name",
                                                                  "description",
                                                                  "designer",
                                                                  "copyright",
                                                                  "access",
                                                                  "virtual",
                                                                  "type",
                                                                  "parameters",
                                                                  "dec",
                                                                  "file",
                                                                  "hext",
                                                                  "cext",
                                                                  "isAbstract",
                                                                  "isLib",
                                                                  "isTemplate",
                                                                  "tempArgs",
                                                                  "storage",
                                                                  "phase",
                                                                  "thisCard",
                                                                  "thisRole",
                                                                  "thatClass",
                                                                  "thatCard",
                                                                  "thatRole",
                                                                  "Keep_h_Extras",
                                                                  "Keep_Class_Extras",
                                                                  "Keep",
                                                                  "Keep_cpp_Extras",
                                                                  "%lastData%",
                                                                  "next",
                                                                  "previous",
                                                                  "itCategory",
                                                                  "itClass",
                                                                  "itBaseClass",
                                                                  "itData",
                                                                  "itMethod",
                                                                  "itRelation"};

// Compares whole words without regard to case, so "CLASS" matches "class".
bool SameWord(const std::string& a, const char* b) { return ::strcasecmp(a.c_str(), b) == 0; }

// The classes of a diagram as the class list orders them: by name without regard to case,
// equal names in diagram order.

template <class T>
std::vector<const void*> IdsOf(const PtrArray<T>* array) {
  // The walks keep identities rather than live pointers. A later step looks each one up again in
  // the model, so an item removed in the meantime is skipped instead of being used.
  std::vector<const void*> ids;
  if (array)
    for (T* item : array->Items())
      if (item) ids.push_back(item);
  return ids;
}

// The live object of an array with that identity, or null.
template <class T>
T* FindIn(const PtrArray<T>* array, const void* id) {
  // Returns the item only while it is still in the array. A deleted member therefore yields null.
  if (!array || !id) return nullptr;
  for (T* item : array->Items())
    if (item == id) return item;
  return nullptr;
}

}  // namespace

// Keeps only icons that are classes. The stable sort leaves classes that IsLessThan calls equal in
// diagram order.
std::vector<CClass*> QueryModelSource::GetClassesOnShow() {
  std::vector<CClass*> classes;
  ClassDiagram* diagram = GetDiagramOnShow();
  if (diagram && diagram->GetIcons())
    for (Icon* icon : diagram->GetIcons()->Items())
      if (auto* cls = dynamic_cast<CClass*>(icon)) classes.push_back(cls);
  std::stable_sort(classes.begin(), classes.end(), [](CClass* a, CClass* b) { return a->IsLessThan(*b); });
  return classes;
}

// Remembers the diagram on show so that CheckDiagram can notice a change.
OODTopic::OODTopic(QueryModelSource& source) : source_(source) { diagram_ = source_.GetDiagramOnShow(); }

int OODTopic::ParseKindName(const std::string& word) {
  for (std::size_t i = 0; i < kKindNames.size(); ++i)
    if (SameWord(word, kKindNames[i])) return static_cast<int>(i);
  return kUnknownKind;
}

int OODTopic::FindName(const std::string& word) {
  for (std::size_t i = 0; i < kNames.size(); ++i)
    if (SameWord(word, kNames[i])) return static_cast<int>(i);
  return -1;
}

// Returns 0 for a request attribute, 1 for a command, and 2 for an unknown word or the
// "%lastData%" marker itself. For example, "name" gives 0 and "next" gives 1.
int OODTopic::ParseAttributeName(const std::string& word) {
  int index = FindName(word);
  if (index < 0 || index == kLastData) return 2;
  return index < kLastData ? 0 : 1;
}

// Phase 0 to 4 maps to "2", "4", "6", "8" and "10", so phase 3 gives "8". Any other phase gives
// "u".
std::string OODTopic::PhaseText(int phase) {
  static constexpr std::array<const char*, 5> kTexts = {"2", "4", "6", "8", "10"};
  return phase >= 0 && phase < 5 ? kTexts[static_cast<std::size_t>(phase)] : "u";
}

// Takes the first two words separated by white space and ignores the rest. "class next extra"
// gives kind "class" and name "next". Fewer than two words give false.
bool OODTopic::SplitWords(const std::string& text, std::string& kind, std::string& name) {
  std::size_t i = 0;
  auto word = [&](std::string& out) {
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    std::size_t start = i;
    while (i < text.size() && !std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    out = text.substr(start, i - start);
    return !out.empty();
  };
  return word(kind) && word(name);
}

// Clearing the current class also clears the member walks, through SetCurrentClass.
void OODTopic::Reset() {
  diagram_ = source_.GetDiagramOnShow();
  classes_ = Walk{};
  SetCurrentClass(nullptr);
}

// Called before each execute and request. If another diagram is now on show, every walk is
// dropped, so identities from the old diagram are never resolved.
ClassDiagram* OODTopic::CheckDiagram() {
  ClassDiagram* diagram = source_.GetDiagramOnShow();
  if (diagram != diagram_) Reset();
  return diagram;
}

// The base-link, data and method walks belong to the previous class, so each new current class
// starts them empty.
void OODTopic::SetCurrentClass(const void* id) {
  baseLinks_ = data_ = methods_ = Walk{};
  currentBaseLink_ = currentData_ = currentMethod_ = nullptr;
  currentClass_ = id;
}

// Resolves the stored identity against the icons of the diagram on show at every call. It gives
// null once the class is gone, or when the icon is no class.
CClass* OODTopic::GetCurrentClass() {
  ClassDiagram* diagram = CheckDiagram();
  if (!diagram || !currentClass_ || !diagram->GetIcons()) return nullptr;
  for (Icon* icon : diagram->GetIcons()->Items())
    if (icon == currentClass_) return dynamic_cast<CClass*>(icon);
  return nullptr;
}

Icon* OODTopic::GetCurrentBaseLink() {
  CClass* cls = GetCurrentClass();
  return cls ? FindIn(cls->GetBaseLinks(), currentBaseLink_) : nullptr;
}

Data* OODTopic::GetCurrentData() {
  CClass* cls = GetCurrentClass();
  return cls ? FindIn(cls->GetDataMembers(), currentData_) : nullptr;
}

Function* OODTopic::GetCurrentMethod() {
  CClass* cls = GetCurrentClass();
  return cls ? FindIn(cls->GetMethods(), currentMethod_) : nullptr;
}

// Moves past identities whose objects no longer exist. With ids A, B, C at position 0 and B
// deleted, it checks B, fails, then stops at C. At the end, position is set to the size, so later
// calls fail at once and current is null. A walk that was never started fails and leaves current
// as it was.
template <class Find>
bool OODTopic::Advance(Walk& walk, const void*& current, Find find) {
  if (!walk.exists) return false;
  while (walk.position + 1 < walk.ids.size()) {
    ++walk.position;
    if (find(walk.ids[walk.position])) {
      current = walk.ids[walk.position];
      return true;
    }
  }
  walk.position = walk.ids.size();
  current = nullptr;
  return false;
}

// Only command words pass, such as "class next" or "category itClass". For "model", only
// itCategory succeeds, and it changes no state.
bool OODTopic::Execute(const std::string& text) {
  std::string kindWord, commandWord;
  if (!SplitWords(text, kindWord, commandWord) || ParseAttributeName(commandWord) != 1) return false;
  const int command = FindName(commandWord);
  CheckDiagram();
  switch (ParseKindName(kindWord)) {
    case kModel:
      return command == kItCategory;  // there is one category
    case kCategory:
      return ExecuteCategory(command);
    case kClass:
      return ExecuteClass(command);
    case kBaseClass:
      if (command != kNext) return false;
      // GetCurrentClass is resolved again for each identity, so removing the class during a walk
      // ends the walk.
      return Advance(baseLinks_, currentBaseLink_, [this](const void* id) {
        CClass* cls = GetCurrentClass();
        return cls && FindIn(cls->GetBaseLinks(), id);
      });
    case kData:
      if (command != kNext) return false;
      return Advance(data_, currentData_, [this](const void* id) {
        CClass* cls = GetCurrentClass();
        return cls && FindIn(cls->GetDataMembers(), id);
      });
    case kMethod:
      if (command != kNext) return false;
      return Advance(methods_, currentMethod_, [this](const void* id) {
        CClass* cls = GetCurrentClass();
        return cls && FindIn(cls->GetMethods(), id);
      });
    default:
      // Relations have no commands; an unknown kind is a failed execute, never a message.
      return false;
  }
}

// Starts a class walk over the sorted classes with the first class current. It fails when no
// diagram is on show or the diagram has no classes.
bool OODTopic::ExecuteCategory(int command) {
  if (command != kItClass) return false;
  const std::vector<CClass*> classes = diagram_ ? source_.GetClassesOnShow() : std::vector<CClass*>();
  // Position 0 is the class already made current, so the first "class next" moves to the second
  // class.
  classes_ = Walk{true, {classes.begin(), classes.end()}, 0};
  SetCurrentClass(classes_.ids.empty() ? nullptr : classes_.ids.front());
  return currentClass_ != nullptr;
}

// Needs an earlier "category itClass". "next" sets the current class even when it reaches the end,
// as null, which also clears the member walks.
bool OODTopic::ExecuteClass(int command) {
  if (!classes_.exists) return false;
  if (command == kNext) {
    const void* next = nullptr;
    ClassDiagram* diagram = CheckDiagram();
    bool found = Advance(classes_, next, [diagram](const void* id) {
      if (!diagram || !diagram->GetIcons()) return false;
      const auto& icons = diagram->GetIcons()->Items();
      return std::find(icons.begin(), icons.end(), id) != icons.end();
    });
    SetCurrentClass(next);
    return found;
  }
  CClass* cls = GetCurrentClass();
  Walk* walk = nullptr;
  const void** current = nullptr;
  std::vector<const void*> ids;
  switch (command) {
    case kItBaseClass:
      walk = &baseLinks_, current = &currentBaseLink_;
      if (cls) ids = IdsOf(cls->GetBaseLinks());
      break;
    case kItData:
      walk = &data_, current = &currentData_;
      if (cls) ids = IdsOf(cls->GetDataMembers());
      break;
    case kItMethod:
      walk = &methods_, current = &currentMethod_;
      if (cls) ids = IdsOf(cls->GetMethods());
      break;
    default:
      return false;
  }
  *walk = Walk{cls != nullptr, std::move(ids), 0};
  *current = walk->ids.empty() ? nullptr : walk->ids.front();
  return *current != nullptr;
}

std::optional<std::string> OODTopic::Request(const std::string& item) {
  std::string kindWord, nameWord;
  if (!SplitWords(item, kindWord, nameWord) || ParseAttributeName(nameWord) != 0) return std::nullopt;
  const int name = FindName(nameWord);
  CheckDiagram();
  switch (ParseKindName(kindWord)) {
    case kModel:
      return RequestModel(name);
    case kCategory: {
      DiagramProject* project = source_.GetOpenProject();
      if (name == kCopyright && project) return project->GetCopyright();
      return std::nullopt;
    }
    case kClass:
      return RequestClass(name);
    case kBaseClass:
      return RequestBaseClass(name);
    case kData:
      return RequestData(name);
    case kMethod:
      return RequestMethod(name);
    default:
      // Relations answer nothing; an unknown kind is a failed request, never a message.
      return std::nullopt;
  }
}

std::optional<std::string> OODTopic::RequestModel(int name) {
  ClassDiagram* diagram = CheckDiagram();
  if (!diagram) return std::nullopt;
  if (name == kName) return diagram->GetName();
  if (name == kDesigner) return diagram->GetAnalyst();
  return std::nullopt;
}

// Maps each attribute to a field number of CClass::GetFieldText. "phase" goes through PhaseText
// instead.
std::optional<std::string> OODTopic::RequestClass(int name) {
  CClass* cls = GetCurrentClass();
  if (!cls) return std::nullopt;
  int field = -1;
  switch (name) {
    case kPhase:
      return PhaseText(cls->GetPhase());
    case kName:
      field = 0;
      break;
    case kDescription:
      field = 5;
      break;
    // "type" reads the same field as "isAbstract".
    case kType:
      field = 10;
      break;
    case kFile:
      field = 1;
      break;
    case kHext:
      field = 3;
      break;
    case kCext:
      field = 4;
      break;
    case kIsAbstract:
      field = 10;
      break;
    case kIsLib:
      field = 12;
      break;
    case kIsTemplate:
      field = 14;
      break;
    case kTempArgs:
      field = 15;
      break;
    case kStorage:
      field = 11;
      break;
    default:
      return std::nullopt;  // the Keep sections among them
  }
  return cls->GetFieldText(field);
}

// A base link that is not virtual answers an empty text rather than no answer, so the request
// still succeeds.
std::optional<std::string> OODTopic::RequestBaseClass(int name) {
  Icon* link = GetCurrentBaseLink();
  std::optional<BaseLinkFacts> facts = link ? GetBaseLinkFacts(*link) : std::nullopt;
  if (!facts) return std::nullopt;
  switch (name) {
    case kName:
      return facts->baseName;
    case kAccess:
      return std::string(facts->isPublic ? "public" : "protected");
    case kVirtual:
      return std::string(facts->isVirtual ? "virtual" : "");
    default:
      return std::nullopt;
  }
}

// Maps each attribute to a data member's field number: name 2, description 3, access 4, type 1.
std::optional<std::string> OODTopic::RequestData(int name) {
  Data* data = GetCurrentData();
  if (!data) return std::nullopt;
  switch (name) {
    case kPhase:
      return PhaseText(data->GetPhase());
    case kName:
      return data->GetFieldText(2);
    case kDescription:
      return data->GetFieldText(3);
    case kAccess:
      return data->GetFieldText(4);
    case kType:
      return data->GetFieldText(1);
    default:
      return std::nullopt;
  }
}

// Maps each attribute to a function's field number: dec 0, name 1, parameters 2, description 3,
// access 4, type 5.
std::optional<std::string> OODTopic::RequestMethod(int name) {
  Function* method = GetCurrentMethod();
  if (!method) return std::nullopt;
  switch (name) {
    case kPhase:
      return PhaseText(method->GetPhase());
    case kName:
      return method->GetFieldText(1);
    case kDescription:
      return method->GetFieldText(3);
    case kDec:
      return method->GetFieldText(0);
    case kParameters:
      return method->GetFieldText(2);
    case kAccess:
      return method->GetFieldText(4);
    case kType:
      return method->GetFieldText(5);
    default:
      return std::nullopt;
  }
}

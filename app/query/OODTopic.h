// OODTopic: one conversation of the query service "OOD". It keeps iterators over the classes of
// the diagram on the slate (in class-list order), and over the current class's base-class links,
// data members and methods; executes move them, requests answer attribute texts. It only reads.
//
// The topic never keeps a pointer it would follow later: positions are identities of model
// objects, and each request finds them again among the live objects of the diagram on show. An
// object deleted meanwhile is simply gone; a new diagram on the slate resets the topic.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "platform/QueryTransport.h"

class CClass;
class ClassDiagram;
class Data;
class DiagramProject;
class Function;
class Icon;

// What the topic reads: the diagram on the slate and the open project (either may be absent).
class QueryModelSource {
public:
  virtual ~QueryModelSource() = default;
  virtual ClassDiagram* GetDiagramOnShow() = 0;
  virtual DiagramProject* GetOpenProject() = 0;
  // The classes of the diagram on show in name order (the slate answers from its class list;
  // without one they are sorted here).
  virtual std::vector<CClass*> GetClassesOnShow();
};

class OODTopic : public QueryConversation {
public:
  enum Kind { kModel, kCategory, kClass, kBaseClass, kData, kMethod, kRelation, kUnknownKind };
  // Indices of the item and command names; below kLastData attributes, above it commands.
  enum Name {
    kName,
    kDescription,
    kDesigner,
    kCopyright,
    kAccess,
    kVirtual,
    kType,
    kParameters,
    kDec,
    kFile,
    kHext,
    kCext,
    kIsAbstract,
    kIsLib,
    kIsTemplate,
    kTempArgs,
    kStorage,
    kPhase,
    kThisCard,
    kThisRole,
    kThatClass,
    kThatCard,
    kThatRole,
    kKeepHExtras,
    kKeepClassExtras,
    kKeep,
    kKeepCppExtras,
    kLastData,
    kNext,
    kPrevious,
    kItCategory,
    kItClass,
    kItBaseClass,
    kItData,
    kItMethod,
    kItRelation,
    kNameCount
  };

  explicit OODTopic(QueryModelSource& source);

  static constexpr const char* kTopicName = "file";

  // Case-insensitive; kUnknownKind for anything else.
  static int ParseKindName(const std::string& word);
  // The index of a name (case-insensitive), or -1.
  static int FindName(const std::string& word);
  // 0 an attribute, 1 a command, 2 "%lastData%" or an unknown name.
  static int ParseAttributeName(const std::string& word);
  // Phase 0 to 4 as "2", "4", "6", "8", "10"; anything else "u".
  static std::string PhaseText(int phase);
  // Two words separated by white space: kind, then name; false when either is missing.
  static bool SplitWords(const std::string& text, std::string& kind, std::string& name);

  // QueryConversation
  bool Execute(const std::string& text) override;
  std::optional<std::string> Request(const std::string& item) override;
  void Reset() override;

  // The current objects, found again in the model (null when none or gone).
  CClass* GetCurrentClass();
  Icon* GetCurrentBaseLink();
  Data* GetCurrentData();
  Function* GetCurrentMethod();

private:
  // A walk over identities; position is the index of the current one.
  struct Walk {
    bool exists = false;
    std::vector<const void*> ids;
    std::size_t position = 0;
  };

  // The diagram on show; a different one than the topic walked resets the topic first.
  ClassDiagram* CheckDiagram();
  void SetCurrentClass(const void* id);
  // Moves to the next identity that still names a live object; false at the end.
  template <class Find>
  bool Advance(Walk& walk, const void*& current, Find find);

  bool ExecuteCategory(int command);
  bool ExecuteClass(int command);
  std::optional<std::string> RequestModel(int name);
  std::optional<std::string> RequestClass(int name);
  std::optional<std::string> RequestBaseClass(int name);
  std::optional<std::string> RequestData(int name);
  std::optional<std::string> RequestMethod(int name);

  QueryModelSource& source_;
  const ClassDiagram* diagram_ = nullptr;  // identity only
  Walk classes_, baseLinks_, data_, methods_;
  const void* currentClass_ = nullptr;
  const void* currentBaseLink_ = nullptr;
  const void* currentData_ = nullptr;
  const void* currentMethod_ = nullptr;
};

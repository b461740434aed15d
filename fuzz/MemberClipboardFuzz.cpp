// The member clipboard reader: any bytes are read as either clipboard kind without a crash or a
// leak. A clipboard that reads holds each member and each member's directives once; it is
// written and read back to the same members, and its members are then pasted into a class the
// way the members dialog pastes them (duplicates refused and freed), the class shown on a
// diagram (FuzzSlate.h), and the diagram saved and opened again with the pasted members.
#include <cstdio>
#include <cstdlib>
#include <unordered_set>

#include "codegen/java/MemberClipboard.h"
#include "fuzz/FuzzSlate.h"
#include "fuzz/FuzzSupport.h"
#include "model/classmodel/CClass.h"
#include "model/classmodel/Data.h"
#include "model/classmodel/Function.h"
#include "model/project/Diagram.h"
#include "model/project/DiagramFile.h"
#include "model/projectseams/ProjectState.h"

namespace {

[[noreturn]] void Fail(const char* what) {
  std::fprintf(stderr, "member clipboard: %s\n", what);
  std::abort();
}

// Every member and every member's directives is a distinct object.
void CheckOwnedOnce(const MemberList& members) {
  std::unordered_set<const void*> seen;
  for (const auto& member : members) {
    if (member == nullptr || !seen.insert(member.get()).second) Fail("a member is held twice or is null");
    if (auto* data = dynamic_cast<Data*>(member.get())) {
      const PersistenceDirectives* directives = data->GetPersistenceDirectives();
      if (directives != nullptr && !seen.insert(directives).second) Fail("directives are held twice");
    }
  }
}

std::size_t MemberCount(const CClass& cls) {
  return (cls.GetDataMembers() ? cls.GetDataMembers()->size() : 0) + (cls.GetMethods() ? cls.GetMethods()->size() : 0);
}

bool IsDuplicate(const CClass& cls, Feature* member) {
  if (cls.GetDataMembers())
    for (Data* d : *cls.GetDataMembers())
      if (member->IsDuplicateOf(d)) return true;
  if (cls.GetMethods())
    for (Function* f : *cls.GetMethods())
      if (member->IsDuplicateOf(f)) return true;
  return false;
}

void PasteAndSave(MemberList& members) {
  ClassDiagram diagram;
  auto* cls = new CClass(nullptr, "Pasted", Rect{20, 20, 320, 120});
  diagram.AddIcon(cls);
  for (auto& owned : members) {
    owned->SetOwnerClass(cls);
    if (IsDuplicate(*cls, owned.get())) continue;  // freed with the list
    if (auto* data = dynamic_cast<Data*>(owned.get())) {
      cls->AddDataMember(data);
    } else if (auto* method = dynamic_cast<Function*>(owned.get())) {
      cls->AddMethod(method);
      method->SetBodyText(nullptr);
    } else {
      Fail("a member of neither kind");
    }
    (void)owned.release();
  }
  members.clear();
  const std::size_t pasted = MemberCount(*cls);
  {
    CurrentDiagramScope current(&diagram);
    ShowDiagramAsTheSlateDoes(diagram);
  }
  const std::string saved = BuildDiagramBytes(diagram, false);
  DiagramReadResult again = ReadDiagramBytes(saved, false, "pasted.qdw");
  if (!again.diagram) Fail("the diagram with the pasted members does not open again");
  const CClass* read = nullptr;
  for (Icon* icon : *again.diagram->GetIcons())
    if (auto* c = dynamic_cast<CClass*>(icon)) read = c;
  if (read == nullptr || MemberCount(*read) != pasted) Fail("the pasted members do not come back");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  FuzzSetUp();
  for (MemberClipboardKind kind : {MemberClipboardKind::DataMembers, MemberClipboardKind::Methods}) {
    MemberList members;
    if (!ReadMemberClipboardBytes(FuzzBytes(data, size), kind, members)) {
      if (!members.empty()) std::abort();
      continue;
    }
    CheckOwnedOnce(members);
    std::vector<Feature*> raw;
    for (auto& m : members) raw.push_back(m.get());
    MemberList again;
    if (!ReadMemberClipboardBytes(BuildMemberClipboardBytes(kind, raw), kind, again) || again.size() != members.size())
      std::abort();
    CheckOwnedOnce(again);
    PasteAndSave(members);
  }
  return 0;
}

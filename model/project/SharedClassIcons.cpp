// Keeping the managing icons of one class on several diagrams alike.
#include "model/project/SharedClassIcons.h"

#include <memory>
#include <vector>

#include "model/classmodel/CClass.h"
#include "model/classmodel/ClassModelHooks.h"
#include "model/classmodel/ClassModelState.h"
#include "model/classmodel/Data.h"
#include "model/classmodel/Function.h"
#include "model/project/Diagram.h"
#include "model/project/DiagramFile.h"
#include "model/project/DiagramRef.h"
#include "model/project/ModelRepository.h"
#include "model/projectseams/ProjectSeams.h"
#include "model/util/FileUtil.h"
#include "platform/AtomicFile.h"
#include "zeps/ByteStreams.h"
#include "zeps/ObjInputStream.h"
#include "zeps/ObjOutputStream.h"
#include "zeps/VersionManager.h"
#include "zeps/ZepsException.h"

namespace {

constexpr uint32_t kMemberCopyMagic = 0xC1A55E1C;

// The class's members as one stream, in the newest layout: two icons hold the same members when
// their streams are equal, and reading one back gives new members that share nothing.
std::string MemberBytes(const CClass& cls) {
  auto buffer = std::make_unique<BufferOutputStream>(false);
  BufferOutputStream* raw = buffer.get();
  auto versions = std::make_unique<VersionManager>();
  versions->SetAllCurrent();
  ObjOutputStream out(std::move(buffer), kMemberCopyMagic, std::move(versions));
  const DataArray* data = cls.GetDataMembers();
  const FunctionArray* methods = cls.GetMethods();
  out << static_cast<uint32_t>(data ? data->size() : 0) << static_cast<uint32_t>(methods ? methods->size() : 0);
  for (std::size_t i = 0; data != nullptr && i < data->size(); ++i) out.WriteObject((*data)[i]);
  for (std::size_t i = 0; methods != nullptr && i < methods->size(); ++i) out.WriteObject((*methods)[i]);
  return raw->Contents();
}

struct MemberCopies {
  std::vector<std::unique_ptr<Data>> data;
  std::vector<std::unique_ptr<Function>> methods;
};

// The members of a stream made by MemberBytes, as new objects; false when it cannot be read
// (nothing is kept then).
bool ReadMembers(std::string bytes, MemberCopies& copies) {
  ObjInputStream in(std::make_unique<MemoryInputStream>(std::move(bytes), false), kMemberCopyMagic,
                    ObjInputStream::kDefaultVersionKey);
  if (!in.IsValid()) return false;
  FormatVersionScope version(VersionManager::kAllCurrentVersion);
  std::vector<Pobject*> read;
  try {
    uint32_t dataCount = 0, methodCount = 0;
    in >> dataCount >> methodCount;
    in.CheckInput();
    for (uint32_t i = 0; i < dataCount + methodCount; ++i) {
      bool made = false;
      Pobject* object = in.ReadObjectNotingMade(made);
      const bool fits = i < dataCount ? dynamic_cast<Data*>(object) != nullptr
                                      : dynamic_cast<Function*>(object) != nullptr;
      if (!made || !fits) {
        in.Abandon();
        return false;
      }
      read.push_back(object);
    }
    in.HandOver();
  } catch (const ZepsException&) {
    in.Abandon();
    return false;
  }
  for (Pobject* object : read) {
    if (auto* d = dynamic_cast<Data*>(object))
      copies.data.emplace_back(d);
    else
      copies.methods.emplace_back(static_cast<Function*>(object));
  }
  return true;
}

bool SameDeclaration(const CClass& a, const CClass& b) {
  return a.GetModifierKind() == b.GetModifierKind() && a.GetAccess() == b.GetAccess() &&
         a.IsInterface() == b.IsInterface() && a.IsTemplate() == b.IsTemplate() &&
         a.GetTemplateParameters() == b.GetTemplateParameters() &&
         a.GetDescription() == b.GetDescription() && a.IsPersistent() == b.IsPersistent();
}

bool HoldsIcon(const ClassDiagram* diagram, const CClass* cls) {
  if (diagram == nullptr || diagram->GetIcons() == nullptr) return false;
  for (Icon* icon : *diagram->GetIcons())
    if (icon == cls) return true;
  return false;
}

// The managing icons of diagram that stand for the class of cls (cls itself left out).
std::vector<CClass*> IconsOfClass(const ClassDiagram* diagram, const CClass& cls) {
  if (diagram == nullptr || diagram->GetIcons() == nullptr || !cls.IsCodeManaged()) return {};
  std::vector<CClass*> classes;
  for (Icon* icon : *diagram->GetIcons())
    if (auto* c = dynamic_cast<CClass*>(icon); c != nullptr && c->IsCodeManaged()) classes.push_back(c);
  return IconsOfClassAmong(cls, classes);
}

ModelRepository* CurrentRepository() {
  return dynamic_cast<ModelRepository*>(GetProjectController().GetCurrentProject());
}

// A spread saves diagrams and may read some in: none of that writes a class's file, but a spread
// is never started inside another.
bool g_spreading = false;

}  // namespace

bool IsSameManagedClass(const CClass& a, const CClass& b) {
  return a.IsCodeManaged() && b.IsCodeManaged() && IsSameClass(a, b);
}

bool HoldsMembers(const CClass& cls) {
  return (cls.GetDataMembers() != nullptr && !cls.GetDataMembers()->IsEmpty()) ||
         (cls.GetMethods() != nullptr && !cls.GetMethods()->IsEmpty());
}

bool TakeClassFromAnotherIcon(CClass& to, const CClass& as, bool evenUnmanaged) {
  // The icons in memory first; as may be a copy that stands for the class as it was.
  const CClass* withMembers = nullptr;
  for (const CClass* other : GetClassModelContext().GetIconsOfClass(as)) {
    if (other == &to) continue;
    if (other->IsCodeManaged()) {
      TakeClassContents(to, *other);
      return true;
    }
    if (withMembers == nullptr && HoldsMembers(*other)) withMembers = other;
  }
  // Then an icon that manages the file on a diagram not in memory, read from its file without
  // loading it.
  if (ModelRepository* project = CurrentRepository(); project != nullptr && project->GetDiagrams() != nullptr)
    for (DiagramRef* ref : *project->GetDiagrams()) {
      auto* classRef = dynamic_cast<ClassDiagramRef*>(ref);
      if (classRef == nullptr || classRef->GetClassDiagram() != nullptr) continue;
      std::string bytes;
      if (!ReadWholeFile(classRef->GetFilePath(), bytes)) continue;
      const DiagramReadResult read = ReadDiagramBytes(std::move(bytes), !IsBinaryDiagramPath(classRef->GetFileName()),
                                                      classRef->GetFileName(), true);
      if (read.diagram == nullptr || read.diagram->GetIcons() == nullptr) continue;
      for (Icon* icon : *read.diagram->GetIcons())
        if (auto* other = dynamic_cast<CClass*>(icon);
            other != nullptr && other->IsCodeManaged() && IsSameClass(*other, as)) {
          TakeClassContents(to, *other);
          return true;
        }
    }
  if (withMembers == nullptr || !evenUnmanaged) return false;
  TakeClassContents(to, *withMembers);
  return true;
}

bool TakeClassContents(CClass& to, const CClass& from) {
  if (&to == &from) return false;
  std::string bytes = MemberBytes(from);
  const bool sameMembers = bytes == MemberBytes(to);
  if (sameMembers && SameDeclaration(to, from)) return false;
  if (!sameMembers) {
    MemberCopies copies;
    if (!ReadMembers(std::move(bytes), copies)) return false;
    if (DataArray* data = to.GetDataMembers()) data->Flush();
    if (FunctionArray* methods = to.GetMethods()) methods->Flush();
    for (auto& d : copies.data) to.AddDataMember(d.release());
    for (auto& f : copies.methods) to.AddMethod(f.release());
    const int dataCount = to.GetDataMembers() ? static_cast<int>(to.GetDataMembers()->size()) : 0;
    const int methodCount = to.GetMethods() ? static_cast<int>(to.GetMethods()->size()) : 0;
    if (to.GetDataListSelection() >= dataCount) to.SetDataListSelection(dataCount > 0 ? dataCount - 1 : 0);
    if (to.GetMethodListSelection() >= methodCount) to.SetMethodListSelection(methodCount > 0 ? methodCount - 1 : 0);
  }
  to.SetModifierKind(from.GetModifierKind());
  to.SetAccess(from.GetAccess());
  // The kind too: one file declares one kind.
  constexpr uint16_t kKept = kClassFlagTemplate | kClassFlagInterface;
  to.SetFlags(static_cast<uint16_t>((to.GetFlags() & ~kKept) | (from.GetFlags() & kKept)));
  to.SetTemplateParameters(from.GetTemplateParameters().c_str());
  to.SetDescription(from.GetDescription());
  to.SetPersistent(from.IsPersistent());
  GetClassModelUi().RecalcLayout(to);
  return true;
}

void SpreadClassContents(const CClass& from) {
  if (g_spreading || !from.IsCodeManaged()) return;
  ModelRepository* project = CurrentRepository();
  if (project == nullptr || project->GetDiagrams() == nullptr) return;
  g_spreading = true;
  bool repaint = false;
  // A copy of the list: reading a diagram in never changes it, but the loop must not depend on that.
  std::vector<DiagramRef*> refs(project->GetDiagrams()->begin(), project->GetDiagrams()->end());
  for (DiagramRef* ref : refs) {
    auto* classRef = dynamic_cast<ClassDiagramRef*>(ref);
    if (classRef == nullptr) continue;
    bool changed = false;
    ClassDiagram* diagram = classRef->GetClassDiagram();
    if (diagram == nullptr) {
      // Read in only when it holds the class: the others stay as they are, unread. A diagram whose
      // file is gone or could not be read before is left to the places that tell the user so.
      if (classRef->GetLoadStatus() == DiagramLoadStatus::Unreadable) continue;
      const std::string file = classRef->GetFilePath();
      std::string bytes;
      if (!ReadWholeFile(file, bytes)) continue;
      const DiagramReadResult read =
          ReadDiagramBytes(std::move(bytes), !IsBinaryDiagramPath(classRef->GetFileName()), classRef->GetFileName(), true);
      if (read.diagram == nullptr || IconsOfClass(read.diagram.get(), from).empty()) continue;
      diagram = dynamic_cast<ClassDiagram*>(classRef->Load());
      if (diagram == nullptr) continue;
      // Reading it in gave it the contents of the icons in memory: the file still has the old ones.
      changed = true;
    }
    if (HoldsIcon(diagram, &from)) continue;
    for (CClass* other : IconsOfClass(diagram, from)) {
      changed |= TakeClassContents(*other, from);
      // The declaration text an icon keeps from the file (bases no link of its own names) is read
      // afresh from the file just written when that icon next writes: from's links changed it.
      if (!other->GetSourceDeclaration().IsEmpty()) other->SetSourceDeclaration(CClass::SourceDeclaration{});
    }
    if (changed) classRef->Save();
    repaint |= changed;
  }
  g_spreading = false;
  // An icon on show may have taken new members.
  if (repaint) GetSlateAccess().Invalidate();
}

bool CatchUpClassContents(DiagramProject* project, ClassDiagram& fresh) {
  auto* repository = dynamic_cast<ModelRepository*>(project);
  if (repository == nullptr || repository->GetDiagrams() == nullptr || fresh.GetIcons() == nullptr) return false;
  bool changed = false;
  for (Icon* icon : *fresh.GetIcons()) {
    auto* cls = dynamic_cast<CClass*>(icon);
    if (cls == nullptr || !cls->IsCodeManaged()) continue;
    for (DiagramRef* ref : *repository->GetDiagrams()) {
      auto* classRef = dynamic_cast<ClassDiagramRef*>(ref);
      ClassDiagram* loaded = classRef != nullptr ? classRef->GetClassDiagram() : nullptr;
      if (loaded == nullptr || loaded == &fresh) continue;
      const std::vector<CClass*> held = IconsOfClass(loaded, *cls);
      if (held.empty()) continue;
      changed |= TakeClassContents(*cls, *held.front());
      break;
    }
  }
  return changed;
}

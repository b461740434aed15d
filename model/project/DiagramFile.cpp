// The diagram file's envelope: writing in one or two passes, reading with the version gates.
#include "model/project/DiagramFile.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <memory>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "model/classmodel/CClass.h"
#include "model/classmodel/CardinalityAnchor.h"
#include "model/classmodel/ClassModelState.h"
#include "model/classmodel/JavaRules.h"
#include "model/classmodel/Relationship.h"
#include "model/elements/RoleText.h"
#include "model/project/Diagram.h"
#include "model/projectseams/ProjectState.h"
#include "model/util/FileUtil.h"
#include "platform/MessageBox.h"
#include "platform/SystemPaths.h"
#include "zeps/ObjInputStream.h"
#include "zeps/ObjOutputStream.h"
#include "zeps/ZepsException.h"

namespace {
// The diagram's stream, kept in the stream's own buffer: the bytes are used where they are
// rather than copied out (a copy of a large diagram costs as much as writing it).
class DiagramStream {
public:
  // Writes the diagram's stream; headerLength (when given) receives the length of the part
  // before the root object: the stream header and the product code.
  DiagramStream(ClassDiagram* diagram, bool text, UoidRefMgr* mgr, std::size_t* headerLength) {
    auto buffer = std::make_unique<BufferOutputStream>(text);
    raw_ = buffer.get();
    out_ = std::make_unique<ObjOutputStream>(std::move(buffer), kDiagramFileMagic,
                                             std::make_unique<VersionManager>(kDiagramVersionKey, kDiagramFileVersion),
                                             mgr);
    *out_ << kDiagramProductCode;
    if (headerLength) *headerLength = raw_->GetLength();
    if (diagram) out_->WriteObject(diagram);
  }

  std::string_view Bytes() const {
    return {reinterpret_cast<const char*>(raw_->Data()), static_cast<std::size_t>(raw_->GetLength())};
  }
  // Writes over the first bytes, leaving the length as it is.
  void Overwrite(std::string_view head) {
    raw_->SetPos(0);
    raw_->WriteRaw(head.data(), static_cast<unsigned>(head.size()));
  }

private:
  std::unique_ptr<ObjOutputStream> out_;
  BufferOutputStream* raw_ = nullptr;
};

// The stream of the diagram as saved: objects without a uoid get one, and the header carries
// the counter as it is after the write.
std::unique_ptr<DiagramStream> WriteDiagram(ClassDiagram& diagram, bool text, int* passes) {
  UoidRefMgr* mgr = diagram.GetUoidRefMgr();
  mgr->SetAutoAssign(true);
  const int64_t before = mgr->GetCounter();
  mgr->Reset();
  std::size_t headerLength = 0;
  auto stream = std::make_unique<DiagramStream>(&diagram, text, mgr, &headerLength);
  int count = 1;
  if (mgr->GetCounter() != before) {
    // Uoids were handed out while writing, so the header's counter is behind. Every field of
    // the header has a fixed width in both forms, and nothing after it depends on the counter:
    // the header written again with the final counter replaces the first one in place, which
    // gives the bytes of a full second pass without writing the diagram again.
    mgr->Reset();
    std::size_t length = 0;
    DiagramStream header(nullptr, text, mgr, &length);
    if (header.Bytes().size() == headerLength && length == headerLength) {
      stream->Overwrite(header.Bytes());
    } else {
      mgr->Reset();
      stream = std::make_unique<DiagramStream>(&diagram, text, mgr, nullptr);
    }
    count = 2;
  }
  mgr->Reset();
  if (passes) *passes = count;
  return stream;
}
// The base links of an old diagram become its classes' links again and icons of the diagram
// (which then owns them), each once; the upgrade's list is left empty.
void AddUpgradedBaseLinks(ClassDiagram& diagram) {
  std::vector<BaseClassRef*>& upgraded = GetUpgradedBaseLinks();
  upgraded.clear();
  IconArray* icons = diagram.GetIcons();
  if (icons == nullptr) return;
  std::vector<CClass*> classes;
  std::unordered_set<Icon*> drawn;
  for (Icon* icon : *icons) {
    drawn.insert(icon);
    if (auto* cls = dynamic_cast<CClass*>(icon)) classes.push_back(cls);
  }
  for (CClass* cls : classes) cls->UpgradeBaseClassLinks();
  for (BaseClassRef* link : upgraded)
    if (drawn.insert(link).second) diagram.AddIcon(link);
  upgraded.clear();
}
// The icons of the diagram with all their children.
std::unordered_set<const Icon*> HeldIcons(const ClassDiagram& diagram) {
  std::unordered_set<const Icon*> held;
  IconArray* icons = diagram.GetIcons();
  if (icons == nullptr) return held;
  std::vector<Icon*> pending(icons->begin(), icons->end());
  while (!pending.empty()) {
    Icon* icon = pending.back();
    pending.pop_back();
    if (icon == nullptr || !held.insert(icon).second) continue;
    for (Icon* child : icon->GetChildren()) pending.push_back(child);
  }
  return held;
}

// In a damaged file a pointer between icons can lead to an object the read then dropped (one of
// another class where a field wanted other data), which the stream frees with itself; these run
// while the stream still holds such objects. A label whose end is not an icon of the diagram
// names none.
void ForgetLabelEndsOutsideTheDiagram(const ClassDiagram& diagram) {
  const std::unordered_set<const Icon*> held = HeldIcons(diagram);
  for (const Icon* icon : held) {
    auto* label = dynamic_cast<RoleText*>(const_cast<Icon*>(icon));
    if (label == nullptr) continue;
    RoleTextAnchor* end = label->GetAnchor();
    if (end != nullptr && held.count(end->RoleLabelIcon()) == 0) label->SetAnchor(nullptr);
  }
}

// A class belongs to the diagram that holds it: an owner the file names otherwise (another
// object read with it) is not kept.
void OwnClassesByTheDiagram(ClassDiagram& diagram) {
  for (const Icon* icon : HeldIcons(diagram)) {
    auto* cls = dynamic_cast<CClass*>(const_cast<Icon*>(icon));
    if (cls != nullptr && cls->GetOwnerObject() != nullptr && cls->GetOwnerObject() != &diagram)
      cls->SetOwnerObject(&diagram);
  }
}

// The diagram's structure as the model builds it: a file may put any icon anywhere, and a delete
// frees what the structure says an icon owns. Entries of lists that name what is not theirs are
// cut here, before anything uses them; what cannot be cut refuses the file (see below).
void CutForeignEntries(const ClassDiagram& diagram) {
  IconArray* icons = diagram.GetIcons();
  if (icons == nullptr) return;
  const std::unordered_set<const Icon*> top(icons->begin(), icons->end());
  for (Icon* icon : *icons) {
    auto* cls = dynamic_cast<CClass*>(icon);
    BaseLinkArray* links = cls != nullptr ? cls->GetBaseLinks() : nullptr;
    if (links == nullptr) continue;
    // A class's base links: only its own, each once (a delete takes one entry off the list).
    std::unordered_set<const Icon*> kept;
    for (std::size_t i = 0; i < links->size();) {
      Icon* entry = (*links)[i];
      auto* link = dynamic_cast<BaseClassRef*>(entry);
      if (link == nullptr || link->GetSubclass() != cls || top.count(entry) == 0 || !kept.insert(entry).second)
        links->DetachAt(i);
      else
        ++i;
    }
  }
  for (const Icon* held : HeldIcons(diagram)) {
    auto* icon = const_cast<Icon*>(held);
    // An association's end shows a label of its own association only, and a label names an end
    // of the association that owns it.
    if (auto* anchor = dynamic_cast<CardinalityAnchor*>(icon)) anchor->DropForeignRoleText();
    auto* label = dynamic_cast<RoleText*>(icon);
    if (label == nullptr || label->GetAnchor() == nullptr) continue;
    Icon* end = label->GetAnchor()->RoleLabelIcon();
    const Icon* owner = label->GetParent();
    if (end == nullptr || owner == nullptr || end->GetParent() != owner ||
        dynamic_cast<const AssociationChain*>(owner) == nullptr)
      label->SetAnchor(nullptr);
  }
}

// Base links that drawing them would have refused (a class its own base, a cycle, a base twice,
// a second superclass, an interface extending a class, a final base) are cut, the rest kept. Each is checked
// against all the others still there, last first: a link allowed beside a larger set is allowed
// beside the set that remains, so what is kept passes the same check when the saved file is
// read again, and of two links that clash the one drawn first stays.
void CutRefusedBaseLinks(ClassDiagram& diagram) {
  IconArray* icons = diagram.GetIcons();
  if (icons == nullptr) return;
  std::vector<BaseClassRef*> links;
  for (Icon* icon : *icons)
    if (auto* link = dynamic_cast<BaseClassRef*>(icon)) links.push_back(link);
  for (auto it = links.rbegin(); it != links.rend(); ++it) {
    BaseClassRef* link = *it;
    CClass* sub = link->GetSubclass();
    CClass* base = link->GetBaseClass();
    if (sub == nullptr || base == nullptr) continue;
    if (JavaRules::CheckBase(*sub, base, link).empty()) continue;
    link->LeaveClassesQuietly();
    icons->Destroy(link);
  }
}

// Why the diagram's structure is not one the model builds, or empty when it is: every icon owned
// once (by the diagram or by one parent); only an association owns children, and those are its
// ends (one per end number) and labels; ends and labels belong to no one else; links and classes
// are icons of the diagram itself, attached to each other both ways and only to each other; a
// link's classes are those it is attached to.
std::string DiagramStructureFault(const ClassDiagram& diagram) {
  IconArray* icons = diagram.GetIcons();
  if (icons == nullptr) return {};
  std::unordered_set<const Icon*> owned;
  std::unordered_set<const Icon*> top;
  std::vector<const Icon*> pending;
  for (const Icon* icon : *icons) {
    if (icon == nullptr) continue;
    if (!owned.insert(icon).second) return "an icon is listed twice in the diagram";
    top.insert(icon);
    if (dynamic_cast<const CardinalityAnchor*>(icon) != nullptr || dynamic_cast<const RoleText*>(icon) != nullptr)
      return "an association end or role label stands outside its association";
    pending.push_back(icon);
  }
  while (!pending.empty()) {
    const Icon* icon = pending.back();
    pending.pop_back();
    const std::vector<Icon*>& children = icon->GetChildren();
    if (children.empty()) continue;
    if (dynamic_cast<const AssociationChain*>(icon) == nullptr) return "an icon holds icons it may not own";
    bool ends[2] = {false, false};
    for (const Icon* child : children) {
      if (child == nullptr) continue;
      if (!owned.insert(child).second) return "an icon is owned twice";
      if (child->GetParent() != icon) return "an icon is owned twice";
      if (auto* anchor = dynamic_cast<const CardinalityAnchor*>(child)) {
        const uint8_t end = anchor->GetEnd();
        if (end > 1 || ends[end]) return "an association has an end twice";
        ends[end] = true;
      } else if (dynamic_cast<const RoleText*>(child) == nullptr) {
        return "an association holds an icon that is not one of its ends or labels";
      }
      if (!child->GetChildren().empty()) return "an icon holds icons it may not own";
    }
  }
  auto count = [](const std::vector<Icon*>& list, const Icon* icon) { return std::count(list.begin(), list.end(), icon); };
  for (const Icon* icon : owned) {
    const std::vector<Icon*>& attached = icon->GetAttachedIcons();
    if (attached.empty()) continue;
    const bool isClass = dynamic_cast<const CClass*>(icon) != nullptr;
    const bool isLink =
        dynamic_cast<const BaseClassRef*>(icon) != nullptr || dynamic_cast<const AssociationChain*>(icon) != nullptr;
    if (!isClass && !isLink) return "an icon is attached to others";
    if (top.count(icon) == 0) return "an attached icon is not an icon of the diagram";
    for (const Icon* other : attached) {
      if (other == nullptr || top.count(other) == 0) return "a link leads to an object that is not part of the diagram";
      const bool otherIsClass = dynamic_cast<const CClass*>(other) != nullptr;
      if (otherIsClass == isClass) return "a link does not join classes";
      if (isClass && dynamic_cast<const BaseClassRef*>(other) == nullptr &&
          dynamic_cast<const AssociationChain*>(other) == nullptr)
        return "a link does not join classes";
      if (count(attached, other) != count(other->GetAttachedIcons(), icon)) return "a link and its class disagree";
    }
  }
  auto joined = [&](const Icon* link, const CClass* cls) {
    return cls == nullptr || count(link->GetAttachedIcons(), cls) != 0;
  };
  for (const Icon* icon : owned) {
    if (auto* link = dynamic_cast<const BaseClassRef*>(icon)) {
      if (top.count(icon) == 0 || !joined(icon, link->GetSubclass()) || !joined(icon, link->GetBaseClass()))
        return "a base link leads to an object that is not part of the diagram";
    } else if (auto* association = dynamic_cast<const AssociationChain*>(icon)) {
      if (top.count(icon) == 0 || !joined(icon, association->GetSource()) || !joined(icon, association->GetTarget()))
        return "an association leads to an object that is not part of the diagram";
    }
  }
  return {};
}

// Whether two managed classes of the diagram write one source file, so that a delete of either
// would remove the other's: the files their packages and names map to as the writer names them
// (two spellings of a package, a name the file name maps), in the open project's folder, compared
// case and all as the file system does.
bool TwoClassesManageOneFile(ClassDiagram& diagram) {
  IconArray* icons = diagram.GetIcons();
  if (icons == nullptr) return false;
  std::unordered_set<std::string> files;
  for (const Icon* icon : *icons) {
    auto* cls = dynamic_cast<const CClass*>(icon);
    if (cls == nullptr || !cls->IsCodeManaged()) continue;
    const ClassFilePlace place = ClassFilePlaceOf(cls->GetPackage(), cls->GetNameText());
    std::string path;
    diagram.MakeFilePath(path, place.directory, place.name, "java");
    if (path.empty()) path = (place.directory.empty() ? "" : place.directory + '/') + place.name + ".java";
    if (!files.insert(std::filesystem::path(path).lexically_normal().string()).second) return true;
  }
  return false;
}
}  // namespace

bool IsBinaryDiagramPath(const std::string& path) {
  return !path.empty() && std::toupper(static_cast<unsigned char>(path.back())) == 'W';
}

std::string BuildDiagramBytes(ClassDiagram& diagram, bool text, int* passes) {
  return std::string(WriteDiagram(diagram, text, passes)->Bytes());
}

DiagramSaveOutcome SaveDiagramFile(ClassDiagram& diagram, const std::string& path, int* passes) {
  return SaveDiagramFile(diagram, path, passes, OverwriteCheck());
}

DiagramSaveOutcome SaveDiagramFile(ClassDiagram& diagram, const std::string& path, int* passes,
                                   const OverwriteCheck& mayOverwrite) {
  // The bytes are compared first: an unchanged read-only (checked-in) file is simply left as it
  // is; a changed one waits until the user makes it writable, and is then written. A user who
  // chose not to has been asked already: nothing more is said about the file here.
  const auto stream = WriteDiagram(diagram, !IsBinaryDiagramPath(path), passes);
  switch (WriteFileIfChanged(path, stream->Bytes(), false, mayOverwrite)) {
    case WriteOutcome::Unchanged:
      return DiagramSaveOutcome::Unchanged;
    case WriteOutcome::Written:
      return DiagramSaveOutcome::Written;
    case WriteOutcome::ReadOnly:
      return DiagramSaveOutcome::ReadOnly;
    case WriteOutcome::Kept:
      return DiagramSaveOutcome::Kept;
    case WriteOutcome::Failed:
      break;
  }
  return DiagramSaveOutcome::Failed;
}

DiagramReadResult ReadDiagramBytes(std::string bytes, bool text, const std::string& title, bool quiet) {
  DiagramReadResult result;
  ObjInputStream in(std::make_unique<MemoryInputStream>(std::move(bytes), text), kDiagramFileMagic, kDiagramVersionKey);
  if (!in.IsValid()) {
    result.status = DiagramReadStatus::NotDiagram;
    result.why = "it is not a diagram file (its header is not that of a diagram file)";
    return result;
  }
  const int16_t v = in.GetVersion(-1);
  result.version = v;
  // The readers of icons and classes look at the version of the file; it is restored however the
  // read ends.
  FormatVersionScope versionScope(v);
  if (v >= 577) {
    if (!quiet)
      ShowMessageBox(
          "The diagram you are attempting to open was created with a more recent version of the software and "
          "therefore can not be opened.",
          title, MbIcon::Exclamation);
    result.status = DiagramReadStatus::Newer;
    result.why = "it was written by a newer version of the program";
    return result;
  }
  ClassDiagram* diagram = nullptr;
  try {
    if (v >= 513) {
      uint16_t product = 0;
      in >> product;
      in.CheckInput();
      if (product != kDiagramProductCode && !quiet) {
        ShowMessageBox(
            "This diagram was created with a different product. Some changes will occur to the diagram. You "
            "should back up this diagram file now before proceeding.",
            title, MbIcon::Exclamation);
      }
    }
    if (v < 561 && !quiet) {
      MbAnswer answer = ShowMessageBox(
          "A new feature has been introduced that was not available when this diagram was last saved.\n\nWould "
          "you like to turn on automatic implementation of relationship access methods (getters and setters "
          "etc.,) for all of the existing relationships in this project?\n\n(For all new relationships this "
          "feature will be turned on by default but you can turn it off in the code generation options for "
          "each relationship)",
          "New feature: Auto implementation of relationship access methods", MbIcon::Question, MbButtons::YesNo);
      SetAutoAccessMethodsAnswer(answer == MbAnswer::Yes);
    }
    diagram = in.ReadObjectAs<ClassDiagram>();
    if (diagram != nullptr) in.HandOver();
    if (diagram == nullptr) {
      result.status = DiagramReadStatus::WrongRoot;
      result.why = "its first object is not a class diagram";
    }
  } catch (const ZepsException& e) {
    in.Abandon();
    result.status = DiagramReadStatus::Damaged;
    result.why = e.GetMessage();
    diagram = nullptr;
  }
  // A damaged file: the stream frees everything it made.
  if (diagram == nullptr) return result;
  std::unique_ptr<ClassDiagram> owned(diagram);
  owned->AdoptStreamRefMgr(in);
  ForgetLabelEndsOutsideTheDiagram(*owned);
  OwnClassesByTheDiagram(*owned);
  if (v < kBaseLinkIconsVersion) AddUpgradedBaseLinks(*owned);
  if (const std::string fault = DiagramStructureFault(*owned); !fault.empty()) {
    result.status = DiagramReadStatus::Damaged;
    result.why = "Damaged data: " + fault;
    return result;
  }
  if (TwoClassesManageOneFile(*owned)) {
    result.status = DiagramReadStatus::Damaged;
    result.why = "Damaged data: two classes manage the same source file";
    return result;
  }
  CutForeignEntries(*owned);
  CutRefusedBaseLinks(*owned);
  // Older files keep their class numbers as stored: they are the discriminators their
  // mappings were generated with.
  if (v >= 567) owned->FixUpAfterRead(v);
  result.diagram = std::move(owned);
  result.status = DiagramReadStatus::Loaded;
  return result;
}

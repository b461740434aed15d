// Diagram and ClassDiagram: records in the current layout and in the layout of old files.
#include "model/project/Diagram.h"

#include "model/classmodel/CClass.h"
#include "model/classmodel/ClassModelState.h"
#include "model/classmodel/PtrArrayStream.h"
#include "model/elements/Icon.h"
#include "model/project/DiagramProject.h"
#include "model/project/OODBGenerator.h"
#include "model/project/ProjectVisitors.h"
#include "model/projectseams/ProjectSeams.h"
#include "model/util/Environment.h"
#include "zeps/ObjInputStream.h"
#include "zeps/ObjOutputStream.h"

namespace {
// These are passed as the first two arguments of every IconArray this file makes, so every icon
// list made here starts alike.
constexpr std::size_t kIconRoom = 10;
constexpr std::size_t kIconGrowth = 3;

// New diagrams use auto-assign; a stream's manager of another kind is replaced with auto-assign
// off.
std::unique_ptr<UoidRefMgr> NewDiagramRefMgr(bool autoAssign) {
  auto mgr = std::make_unique<UoidRefMgr>(autoAssign, 0);
  mgr->SetUoidMode(1);
  return mgr;
}
}  // namespace

// ---- Diagram --------------------------------------------------------------------------------

Diagram::Diagram()
    : name_("Untitled"),
      icons_(std::make_unique<IconArray>(kIconRoom, kIconGrowth, true)),
      refMgr_(NewDiagramRefMgr(true)) {}

Diagram::Diagram(ObjInputStream*) {}

Diagram::~Diagram() = default;

void Diagram::Write(ObjOutputStream& out) {
  out.WriteString(name_);
  out.WriteString(description_);
  out.WriteString(notes_);
  out.WriteString(analyst_);
  // Read takes the four texts and the icon list back in this same order.
  WritePointerArray(out, icons_);
}

void Diagram::ReadIconList(ObjInputStream& in) { ReadPointerArray(in, icons_, true); }

Pobject* Diagram::Read(ObjInputStream& in) {
  icons_ = std::make_unique<IconArray>(kIconRoom, kIconGrowth, true);
  // Before version 564 the shared fields are not stored here: the list stays empty, and
  // ReadOldLayout fills it in ClassDiagram's layout.
  if (in.GetVersion(-1) < 564) return this;
  in >> name_ >> description_ >> notes_ >> analyst_;
  ReadIconList(in);
  return this;
}

void Diagram::FixUpAfterRead(int16_t formatVersion) {
  if (icons_ == nullptr) return;
  // Entries of the list may be null and are skipped.
  for (Icon* icon : *icons_) {
    if (icon) icon->FixUpAfterRead(formatVersion);
  }
}

void Diagram::AddIcon(Icon* icon) {
  // A diagram made by the stream constructor has no list until Read runs, so one is made here.
  if (icons_ == nullptr) icons_ = std::make_unique<IconArray>(kIconRoom, kIconGrowth, true);
  icons_->Add(icon);
}

void Diagram::VisitClasses(DiagramProjectVisitor& visitor) {
  if (icons_ == nullptr) return;
  // By index: a visitor may add icons to the diagram it visits.
  for (std::size_t i = 0; i < icons_->size(); ++i) {
    // IsDone is checked before each icon, so a visitor can stop partway through the list.
    if (visitor.IsDone()) return;
    auto* cls = dynamic_cast<CClass*>((*icons_)[i]);
    if (cls == nullptr) continue;
    if (cls->IsLibraryClass() && !visitor.GetVisitLibraryClasses()) continue;
    visitor.VisitClass(cls);
  }
}

void Diagram::SetRefMgr(std::unique_ptr<RefMgr> refMgr) { refMgr_ = std::move(refMgr); }

UoidRefMgr* Diagram::GetUoidRefMgr() {
  // A manager of another kind is deleted when the new one replaces it; the returned pointer stays
  // owned by the diagram and is dangling after SetRefMgr.
  auto* uoids = dynamic_cast<UoidRefMgr*>(refMgr_.get());
  if (uoids == nullptr) {
    auto fresh = NewDiagramRefMgr(true);
    uoids = fresh.get();
    refMgr_ = std::move(fresh);
  }
  return uoids;
}

// ---- ClassDiagram ---------------------------------------------------------------------------

ClassDiagram::ClassDiagram() : generator_(std::make_unique<OODBGenerator>()) {}

ClassDiagram::ClassDiagram(ObjInputStream* in) : Diagram(in) {}

ClassDiagram::~ClassDiagram() {
  // Classes still name this diagram as their owner while they are deleted with the icon list.
  icons_.reset();
}

void ClassDiagram::Write(ObjOutputStream& out) {
  Diagram::Write(out);
  // The counter goes through int16_t, and Read casts it back, so values above 32767 survive: 40000
  // is written as -25536 and read as 40000.
  out << static_cast<int16_t>(classCounter_);
  out.WriteString(defaultPackage_);
  out << static_cast<int16_t>(containerLibrary_);
  out.WriteObject(generator_.get());
}

Pobject* ClassDiagram::Read(ObjInputStream& in) {
  Diagram::Read(in);
  // Whatever generator was held is freed before reading; the branches below make or read the new
  // one.
  generator_.reset();
  const int16_t v = in.GetVersion(-1);
  // From version 564 on, Diagram::Read has already read the texts and icons, and only the
  // class-diagram fields follow.
  if (v > 563) {
    int16_t counter = 0;
    int16_t library = 0;
    in >> counter;
    defaultPackage_ = in.ReadString();
    in >> library;
    classCounter_ = static_cast<uint16_t>(counter);
    containerLibrary_ = static_cast<uint16_t>(library);
    generator_.reset(in.ReadOwnedObjectAs<OODBGenerator>());
  } else {
    ReadOldLayout(in);
  }
  // Files before 565 do not store the class owners, so every class in the list is given this
  // diagram.
  if (v < 565) RecordOwnerOfClasses();
  return this;
}

void ClassDiagram::AdoptStreamRefMgr(ObjInputStream& in) {
  std::unique_ptr<RefMgr> mgr = in.DetachRefMgr();
  if (dynamic_cast<UoidRefMgr*>(mgr.get()) == nullptr) mgr = NewDiagramRefMgr(false);
  SetRefMgr(std::move(mgr));
}

void ClassDiagram::ReadOldLayout(ObjInputStream& in) {
  // This version is the one set by the reader for the whole file, not the stream's own version.
  const int16_t v = GetFormatVersionBeingRead();
  int16_t shortValue = 0;
  if (v > 514) {
    in >> shortValue;
    classCounter_ = static_cast<uint16_t>(shortValue);
  } else {
    // Files up to 514 lack the counter, which then starts at 100, the same value as a new diagram.
    classCounter_ = 100;
  }
  analyst_ = in.ReadString();
  // Strings read and dropped keep the stream in step with the old layout.
  in.ReadString();
  name_ = in.ReadString();
  in.ReadString();
  if (v >= 535) defaultPackage_ = in.ReadString();
  if (v >= 263) {
    in.ReadString();
    in.ReadString();
    generator_.reset(in.ReadOwnedObjectAs<OODBGenerator>());
  } else {
    generator_ = std::make_unique<OODBGenerator>();
  }
  if (v >= 520) {
    in >> shortValue;
    containerLibrary_ = static_cast<uint16_t>(shortValue);
  } else {
    // Files before 520 get container library 1, whereas a new diagram starts at 0.
    containerLibrary_ = 1;
  }
  if (v >= 266) {
    bool skipped = false;
    in >> skipped >> skipped >> skipped;
  }
  // An object these versions stored and nothing uses: later records may still refer to it,
  // so it stays registered until the whole file has been read.
  if (v >= 516 && v <= 562) in.DeleteAfterRead(in.ReadOwnedObjectAs<Pobject>());
  if (v >= 519) {
    int32_t skipped = 0;
    in >> skipped >> skipped;
  }
  // In the old layout the icon list comes after all the header fields.
  ReadIconList(in);
}

void ClassDiagram::RecordOwnerOfClasses() {
  if (icons_ == nullptr) return;
  for (Icon* icon : *icons_) {
    if (auto* cls = dynamic_cast<CClass*>(icon)) cls->SetOwnerObject(this);
  }
}

void ClassDiagram::AddIcon(Icon* icon) {
  if (auto* cls = dynamic_cast<CClass*>(icon)) cls->SetOwnerObject(this);
  Diagram::AddIcon(icon);
}

uint32_t ClassDiagram::NextClassNumber() {
  // The counter grows even without an environment, in which case the number answered is 0.
  ++classCounter_;
  Environment* env = GetEnvironment();
  return env ? env->NewUniqueId() : 0;
}

void ClassDiagram::SetGenerator(std::unique_ptr<OODBGenerator> generator) {
  generator_ = std::move(generator);
  if (generator_) generator_->Installed();
}

void ClassDiagram::MakeFilePath(std::string& out, const std::string& directory, const std::string& name,
                                const std::string& extension) {
  // The output is emptied first, so it stays empty when no project is open.
  out.clear();
  if (DiagramProject* project = GetProjectController().GetCurrentProject())
    project->MakeFilePath(out, directory, name, extension);
}

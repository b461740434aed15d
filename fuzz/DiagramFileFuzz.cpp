// The diagram file reader in both forms; the first byte picks the form. A diagram that opens is
// then treated as the program treats it: made current and shown (links shown, moved to the top
// left corner, classes laid out, every link re-routed, painted; see FuzzSlate.h), saved, opened
// again from what was saved and shown again, and must then save to the same bytes. Every link
// end, base link and association end is walked after each open, so that a pointer the read
// left dangling shows up under the address sanitizer. Between the first show and the save the
// slate's delete commands take the icons off one after another (the first byte's other bits pick
// where to start and the direction), each followed by the walk, a re-route of every link and a
// save: a delete that frees what another icon still holds shows up there. The classes' Java files
// are written first and the deletes regenerate and remove them through the program's Java writer,
// all in a folder of the fuzzer's own (nothing is written outside it), emptied after each input.
#include <cstdio>
#include <cstdlib>

#include "fuzz/FuzzSlate.h"
#include "fuzz/FuzzSupport.h"
#include "model/classmodel/CClass.h"
#include "model/classmodel/CardinalityAnchor.h"
#include "model/classmodel/Relationship.h"
#include "model/elements/RoleText.h"
#include "model/project/Diagram.h"
#include "model/project/DiagramFile.h"
#include "model/projectseams/ProjectState.h"

namespace {

[[noreturn]] void Fail(const char* what, const std::string& detail) {
  std::fprintf(stderr, "diagram round trip: %s %s\n", what, detail.c_str());
  std::abort();
}

std::size_t Touch(const Icon* icon) {
  if (icon == nullptr) return 0;
  const Rect r = icon->RectValue();
  return static_cast<std::size_t>(r.left) ^ static_cast<std::size_t>(r.bottom) ^ icon->GetChildren().size();
}

std::size_t TouchClass(const CClass* cls) { return cls == nullptr ? 0 : Touch(cls) + cls->GetNameText().size(); }

// Reads through every pointer between the diagram's icons.
std::size_t Walk(const ClassDiagram& diagram) {
  std::size_t sum = 0;
  for (Icon* icon : *diagram.GetIcons()) {
    sum += Touch(icon);
    for (Icon* end : icon->GetAttachedIcons()) sum += Touch(end);
    if (auto* link = dynamic_cast<LinkChain*>(icon)) {
      sum += Touch(link->GetEnd(0)) + Touch(link->GetEnd(1));
      for (int i = 0; i < link->GetPointCount(); ++i) sum += static_cast<std::size_t>(link->GetPoint(i).x);
    }
    if (auto* base = dynamic_cast<BaseClassRef*>(icon)) {
      sum += TouchClass(base->GetSubclass()) + TouchClass(base->GetBaseClass());
    }
    if (auto* association = dynamic_cast<AssociationChain*>(icon)) {
      sum += TouchClass(association->GetSource()) + TouchClass(association->GetTarget());
      for (int end = 0; end < 2; ++end) {
        CardinalityAnchor* anchor = association->GetAnchor(end);
        if (anchor == nullptr) continue;
        sum += Touch(anchor) + Touch(anchor->GetConnectedIcon()) + anchor->GetRoleName().size();
        sum += Touch(anchor->GetAssociation()) + Touch(anchor->GetOtherAnchor());
        if (RoleText* label = anchor->GetRoleText()) sum += Touch(label) + label->GetText().size();
      }
    }
    if (auto* cls = dynamic_cast<CClass*>(icon)) {
      if (cls->GetBaseLinks() != nullptr) {
        for (Icon* link : *cls->GetBaseLinks()) {
          sum += Touch(link);
          if (auto* base = dynamic_cast<BaseClassRef*>(link)) sum += TouchClass(base->GetBaseClass());
        }
      }
    }
  }
  return sum;
}

volatile std::size_t sink;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  FuzzSetUp();
  if (size < 1) return 0;
  const bool text = (data[0] & 1) != 0;
  DiagramReadResult first = ReadDiagramBytes(FuzzBytes(data + 1, size - 1), text, "fuzz.qdm");
  if (!first.diagram) return 0;
  sink = Walk(*first.diagram);
  static const std::string folder = [] {
    std::string made = FuzzScratchFolder("diagram-fuzz");
    WriteJavaOnlyInto(made);
    return made;
  }();
  struct Emptied {
    ~Emptied() { EmptyFolder(folder); }
  } emptied;
  InFolder in(folder);
  {
    CurrentDiagramScope current(first.diagram.get());
    sink = ShowDiagramAsTheSlateDoes(*first.diagram) + Walk(*first.diagram);
    ClassDiagram& shown = *first.diagram;
    DeleteIconsAsTheSlateDoes(shown, static_cast<unsigned>(data[0] >> 1), FuzzBoxes(), [&shown, text] {
      sink = Walk(shown);
      RerouteAsTheSlateDoes(shown);
      sink = BuildDiagramBytes(shown, text).size();
    });
    sink = ShowDiagramAsTheSlateDoes(*first.diagram) + Walk(*first.diagram);
  }
  const std::string saved = BuildDiagramBytes(*first.diagram, text);
  DiagramReadResult again = ReadDiagramBytes(saved, text, "again.qdm");
  if (!again.diagram) Fail("the saved diagram does not open again:", again.why);
  sink = Walk(*again.diagram);
  if (BuildDiagramBytes(*again.diagram, text) != saved) Fail("the diagram opened again saves to other bytes", "");
  CurrentDiagramScope current(again.diagram.get());
  sink = ShowDiagramAsTheSlateDoes(*again.diagram) + Walk(*again.diagram);
  return 0;
}

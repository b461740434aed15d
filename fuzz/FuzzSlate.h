// What the drawing surface does with a diagram it is given, for the fuzz entry points of the
// project and diagram readers: a read that leaves a pointer dangling shows up in these steps
// (as it would in the program) rather than only when the diagram is freed.
#pragma once

#include <cstddef>

#include "model/projectseams/ProjectSeams.h"

class ClassDiagram;

// Makes the diagram current and does to it what the surface does on showing it: link visibility,
// the move that brings it to the top left corner (classes dragged, the rest moved), every class
// laid out again and every link re-routed, and a paint of the whole diagram into a memory
// bitmap. The diagram fonts (and so painting and the program's text measure) need the toolkit
// started on a display (GTK): scripts/fuzz.sh runs the fuzzers under xvfb-run, as the test
// command runs its tests. Without a display the texts are measured by cells and nothing is
// painted, which the fuzzer says once on stderr. Answers how many icons were painted.
std::size_t ShowDiagramAsTheSlateDoes(ClassDiagram& diagram);

// The surface of a program without a window: a diagram reference it opens is loaded (or made,
// as the surface does) and shown as above.
class FuzzSlate : public SlateAccess {
public:
  void SetDiagram(ClassDiagram* diagram) override;
  void DetachDiagram() override { shown_ = nullptr; }
  void OpenDiagramRef(DiagramRef* ref) override;
  ClassDiagram* Shown() const { return shown_; }

private:
  ClassDiagram* shown_ = nullptr;
};

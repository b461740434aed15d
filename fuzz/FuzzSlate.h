// What the drawing surface does with a diagram it is given, for the fuzz entry points of the
// project and diagram readers: a read that leaves a pointer dangling shows up in these steps
// (as it would in the program) rather than only when the diagram is freed.
#pragma once

#include <cstddef>
#include <functional>
#include <string>

#include "model/projectseams/ProjectSeams.h"

class ClassDiagram;
class MessageBoxRecorder;

// Makes the diagram current and does to it what the surface does on showing it: link visibility,
// the move that brings it to the top left corner (classes dragged, the rest moved), every class
// laid out again and every link re-routed, and a paint of the whole diagram into a memory
// bitmap. The diagram fonts (and so painting and the program's text measure) need the toolkit
// started on a display (GTK): scripts/fuzz.sh runs the fuzzers under xvfb-run, as the test
// command runs its tests. Without a display the texts are measured by cells and nothing is
// painted, which the fuzzer says once on stderr. Answers how many icons were painted.
std::size_t ShowDiagramAsTheSlateDoes(ClassDiagram& diagram);

// Every class laid out again and every link re-routed, as the surface does after a change.
void RerouteAsTheSlateDoes(ClassDiagram& diagram);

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

// The slate's delete commands on the icons of a shown diagram, one after another: a class with
// its relationships (the user answering yes) and its managed file (unless another class of the
// project writes that file), a link or an association through its own "Delete Relationship", an
// annotation. plan picks the first icon (its value modulo the count) and the direction (bit 0:
// back to front). after runs after each delete. The diagram's icons get a surface that takes an
// icon off the diagram and frees it, as the slate does. First every managed class's file that is
// not there yet is written, as the program's project has them; the deletes then regenerate the
// classes at the other end of each link that goes and remove the deleted classes' files, through
// the Java writer that WriteJavaOnlyInto installs. Answers how many icons were deleted.
std::size_t DeleteIconsAsTheSlateDoes(ClassDiagram& diagram, unsigned plan, MessageBoxRecorder& boxes,
                                      const std::function<void()>& after);

// Puts the program's Java writer behind the model's code services (a class's file regenerated
// when one of its links goes, a class's changes carried into its file), as the program does, and
// keeps every file it and the persistence generators write, move or remove inside folder: a path
// that leads out of it is taken to the same path below folder/outside. Call after FuzzSetUp; the
// fuzzer works in folder (InFolder), so that the project's relative paths lie in it too.
void WriteJavaOnlyInto(const std::string& folder);

// Every entry of the folder removed, the folder itself kept.
void EmptyFolder(const std::string& folder);

// A folder of its own for a fuzzer's run (under /dev/shm when there is one), removed at exit.
std::string FuzzScratchFolder(const char* name);

// The program works in the project's folder (its diagram and source files are named relative to
// it); the fuzzer's own folder (its corpus, its findings) is restored afterwards.
class InFolder {
public:
  explicit InFolder(const std::string& folder);
  ~InFolder();
  InFolder(const InFolder&) = delete;
  InFolder& operator=(const InFolder&) = delete;

private:
  char previous_[4096];
};

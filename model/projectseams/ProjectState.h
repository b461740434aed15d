// Program-wide state of diagrams and projects: the current class diagram, the new-class flag of
// the drawing surface and the answer to the relationship access-methods question asked when an
// old diagram file is read.
#pragma once

class ClassDiagram;

// The diagram on the slate, or the one a diagram reference visits; null when none.
ClassDiagram* GetCurrentClassDiagram();
void SetCurrentClassDiagram(ClassDiagram* diagram);

// Makes a diagram current for its lifetime and restores the one before.
class CurrentDiagramScope {
public:
  explicit CurrentDiagramScope(ClassDiagram* diagram) : saved_(GetCurrentClassDiagram()) {
    SetCurrentClassDiagram(diagram);
  }
  ~CurrentDiagramScope() { SetCurrentClassDiagram(saved_); }
  CurrentDiagramScope(const CurrentDiagramScope&) = delete;
  CurrentDiagramScope& operator=(const CurrentDiagramScope&) = delete;

private:
  ClassDiagram* saved_;
};

// Set by the drawing surface while it creates a class and after it placed one for the import;
// read by the class writers (a new class's file is created, not synchronised) and cleared once
// the new class's file has been written or the import has taken the class.
bool IsNewClassPending();
void SetNewClassPending(bool pending);

// Yes to "New feature: Auto implementation of relationship access methods": the association
// ends read from that old file turn the feature on.
bool GetAutoAccessMethodsAnswer();
void SetAutoAccessMethodsAnswer(bool yes);

// Tests: no current diagram, no new class pending, the answer No.
void ResetProjectState();

// Program-wide state of diagrams and projects.
#include "model/projectseams/ProjectState.h"

namespace {
// The three values start as ResetProjectState leaves them: no current diagram, the answer No and
// no new class pending.
ClassDiagram* g_currentDiagram = nullptr;
bool g_autoAccessMethods = false;
bool g_newClassPending = false;
}  // namespace

ClassDiagram* GetCurrentClassDiagram() { return g_currentDiagram; }
void SetCurrentClassDiagram(ClassDiagram* diagram) { g_currentDiagram = diagram; }
bool IsNewClassPending() { return g_newClassPending; }
void SetNewClassPending(bool pending) { g_newClassPending = pending; }
bool GetAutoAccessMethodsAnswer() { return g_autoAccessMethods; }
void SetAutoAccessMethodsAnswer(bool yes) { g_autoAccessMethods = yes; }

// Gives every value its start value again, so that a current diagram or pending flag left by one
// test cannot reach the next.
void ResetProjectState() {
  g_currentDiagram = nullptr;
  g_autoAccessMethods = false;
  g_newClassPending = false;
}

// The judge's walk: random sequences of the program's own user steps, taken through the running
// program's menus, context commands and dialogs, with javac judging the project's Java after each.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class JavacClient;
class ToodApp;

enum class StepKind : int {
  NewClass,
  NewInterface,
  ShareClass,  // "Add icon for a non managed class..." naming a class of another diagram
  ClassProperties,
  NewDataMember,
  NewMethod,
  EditMember,
  CutMember,
  CopyPasteMember,
  Convert,
  Link,
  EndProperties,
  DeleteLink,
  DeleteClass,
  Injector,
  DiagramProperties,
  SwitchDiagram,
  PersistenceOptions,
  ImportFile,  // a file the project wrote, read back in
  Resynchronize,
  SaveReopen,
  kCount
};

struct Step {
  StepKind kind;
  uint32_t seed;  // every choice the step makes comes from it
};

const char* StepName(StepKind kind);
std::string DescribeSteps(const std::vector<Step>& steps);
// Steps as DescribeSteps writes them ("NewClass/4087489549 Link/1218054560").
std::vector<Step> ParseSteps(const std::string& text);
std::vector<Step> MakeSteps(uint64_t seed, int count);

// What one run of a sequence inside the program found.
struct WalkOutcome {
  int stepsRun = 0;
  int accepted = 0;  // steps that no dialog or message refused
  int javacRuns = 0;
  int failedStep = -1;           // the step after which javac refused the Java, or -1
  std::string firstError;        // the first of javac's errors there
  std::string errors;            // all of them
  std::vector<std::string> log;  // what each step did
  std::string trouble;           // the walk could not go on (no compiler answer, no project)
};

// Runs the steps in the program (inside a scenario child) on the project at projectPath, with
// javac after each; stops at the first step after which the Java does not compile.
WalkOutcome RunWalk(ToodApp& app, const std::string& projectPath, const std::vector<Step>& steps, JavacClient& javac);

// The outcome as text for the parent, and back.
std::string EncodeOutcome(const WalkOutcome& outcome);
WalkOutcome DecodeOutcome(const std::string& text);

// The area of the program an error belongs to (for the campaign's figures).
std::string ClassifyError(const std::string& error);

// MakeArgumentList: a small state machine over the parameter tokens that keeps the last
// identifier before each top-level comma (the parameter's name); and the parameter text
// without default values.
#include <memory>
#include <ostream>
#include <string>

#include "codegen/java/MemberPE.h"
#include "codegen/source/Token.h"
#include "codegen/source/TokenArray.h"
#include "model/classmodel/ClassModelHooks.h"
#include "model/classmodel/Function.h"

namespace {

struct ScanState {
  std::string result;
  std::string kept;
  bool first = true;
};

// Each handler returns the next state's index in MakeArgumentList's states array (0 start, 1 in
// declaration, 2 in default) or -1, which ends the scan; the base answers -1 to every event.
class ParserState {
public:
  virtual ~ParserState() = default;
  virtual int OnIdentifier(ScanState&, const std::string&) { return -1; }
  virtual int OnAssign(ScanState&) { return -1; }
  virtual int OnComma(ScanState&) { return -1; }
  virtual int OnEnd(ScanState&) { return -1; }
  // Appends kept, preceded by ", " after the first argument, then clears it for the next
  // parameter.
  virtual void AddArgument(ScanState& s) {
    if (!s.first) s.result += ", ";
    s.first = false;
    s.result += s.kept;
    s.kept.clear();
  }
};

// Each identifier replaces kept, so the last one before the parameter ends wins: for "List xs",
// kept becomes "List", then "xs".
class ProcessIdentState : public ParserState {
public:
  int OnIdentifier(ScanState& s, const std::string& name) override {
    s.kept = name;
    return 1;
  }
};

class StartDecState : public ProcessIdentState {};

class InDecState : public ProcessIdentState {
public:
  // A default value begins: the name is recorded now, and state 2 ignores identifier-free text
  // until the next top-level separator.
  int OnAssign(ScanState& s) override {
    AddArgument(s);
    return 2;
  }
  int OnComma(ScanState& s) override {
    AddArgument(s);
    return 0;
  }
  int OnEnd(ScanState& s) override {
    AddArgument(s);
    return -1;
  }
};

// Only OnComma resumes at state 0; an identifier or any other event here returns -1 and stops the
// scan.
class InDefState : public ParserState {
public:
  int OnComma(ScanState&) override { return 0; }
};

// Tokens that are not Reserved give -1, which matches none of the indexes tested below.
int ReservedIndex(const Token* t) {
  auto* r = dynamic_cast<const Reserved*>(t);
  return r ? r->GetIndex() : -1;
}

}  // namespace

std::string MakeArgumentList(const std::string& parameters) {
  StartDecState start;
  InDecState inDeclaration;
  InDefState inDefault;
  ParserState* states[] = {&start, &inDeclaration, &inDefault};
  ScanState scan;
  std::unique_ptr<TokenArray> tokens = TokenizeText(parameters);
  int state = 0;
  int angleDepth = 0;  // inside a generic type's angle brackets commas do not end a parameter
  for (int i = 0; i < tokens->Count() && state >= 0; ++i) {
    Token* t = tokens->Get(i);
    int index = ReservedIndex(t);
    // Identifiers are handled before the depth check, so names inside angle brackets also
    // overwrite kept; the parameter's own name, which follows, replaces them.
    if (auto* id = dynamic_cast<Identifier*>(t)) {
      state = states[state]->OnIdentifier(scan, id->Text());
    } else if (index == 52) {
      ++angleDepth;
    } else if (index == 53 || index == 49 || index == 37) {
      // The three closing tokens lower the depth by 1, 2 or 3; clamping at zero keeps an
      // unbalanced closer from making it negative.
      angleDepth -= index == 53 ? 1 : index == 49 ? 2 : 3;
      if (angleDepth < 0) angleDepth = 0;
    } else if (angleDepth > 0) {
      continue;
    } else if (index == 15) {
      state = states[state]->OnComma(scan);
    } else if (index == 57) {
      state = states[state]->OnAssign(scan);
    }
  }
  // The last parameter has no trailing separator, so OnEnd records it, and only from state 1; from
  // state 0 (empty text) nothing is added.
  if (state >= 0) states[state]->OnEnd(scan);
  return scan.result;
}

std::string MakeArgumentList(Function& method) { return MakeArgumentList(std::string(method.GetParameters())); }

// A null pointer is treated as empty text.
void WriteParametersWithoutDefaults(std::ostream& out, const char* parameters) {
  out << ParametersWithoutDefaults(parameters ? parameters : "");
}

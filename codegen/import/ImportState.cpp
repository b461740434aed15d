// The shared state of the running source import.
#include "codegen/import/ImportState.h"

#include <ostream>

void ImportState::BeginFile() {
  lexer = nullptr;
  rest = 0;
  sectionState = 0;
  baseKind = 0;
  currentClass = nullptr;
  firstClass = nullptr;
  firstFileCreated = false;
  firstFilePending = false;
  firstClassRefreshed = false;
  firstClassEnded = false;
  initializersSeen = 0;
  headerText.clear();
  staticItems.clear();
  instanceItems.clear();
  basesNamed.clear();
  methodsByName.Clear();
  for (std::ostringstream& capture : captures) capture.str(std::string());
}

ImportState& GetImportState() {
  static ImportState state;
  return state;
}

void ResetImportState() { GetImportState() = ImportState{}; }

void LogImport(const std::string& text) {
  ImportState& state = GetImportState();
  if (state.log) {
    *state.log << text;
    state.log->flush();
  }
}

void LogImportWarning(const std::string& text) {
  LogImport(text);
  GetImportState().noWarnings = false;
}

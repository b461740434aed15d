// Helpers for the lexer tests: a token described in one short string, and a reporter recorder.
#pragma once

#include <functional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "codegen/seams/CodegenServices.h"
#include "codegen/source/SourceAccess.h"
#include "codegen/seams/SourceMessages.h"
#include "codegen/source/Token.h"

// "R88" reserved word, "I:name" identifier, "N:value:text" integer, "C:value:text" character,
// "F:text" real, "S:text" string, "M:name" marker.
inline std::string Describe(const Token* token) {
  if (auto* word = dynamic_cast<const Reserved*>(token)) return "R" + std::to_string(word->GetIndex());
  if (auto* id = dynamic_cast<const Identifier*>(token)) return std::string("I:") + id->GetText();
  if (auto* integer = dynamic_cast<const LiteralInteger*>(token))
    return std::string(integer->IsCharacter() ? "C:" : "N:") + std::to_string(integer->GetValue()) + ":" +
           integer->GetText();
  if (auto* real = dynamic_cast<const LiteralReal*>(token)) return std::string("F:") + real->GetText();
  if (auto* text = dynamic_cast<const LiteralString*>(token))
    return std::string(text->IsMarker() ? "M:" : "S:") + text->GetText();
  return "?";
}

inline std::vector<std::string> Lex(const std::string& text, const std::function<void(SourceAccess&)>& setUp = {}) {
  auto lexer = SourceAccess::FromText(text, nullptr);
  if (setUp) setUp(*lexer);
  std::vector<std::string> tokens;
  while (std::unique_ptr<Token> token = lexer->NextToken()) tokens.push_back(Describe(token.get()));
  return tokens;
}

// Records every report for its lifetime.
class ReportRecorder {
public:
  ReportRecorder() {
    scoped_->sourceReporter = [this](int level, const std::string& text) { reports.emplace_back(level, text); };
  }
  std::vector<std::pair<int, std::string>> reports;

private:
  ScopedCodegenServices scoped_;
};

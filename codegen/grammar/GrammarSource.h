// The grammar description language: readable grammar source turned into token specifications.
//
//   # a comment
//   Name 12010 = seq  Mods? "class" IDENT Tail? "{" ;
//   Item       = choice  Block | ";" | ANY ;
//   List       = repeat  Item  sep "," ;
//
// A production is a sequence, a choice or a repetition (with an optional separator). Its id is
// given after the name, or handed out from 12100 upwards. Elements: another production's name,
// a word of the lexer's word table in double quotes, or a leaf kind: IDENT, STRING, INTEGER,
// REAL, ANY (any one token). "?" after an element of a sequence makes it optional.
#pragma once

#include <string>
#include <vector>

class TokenSpec;

struct CompiledGrammar {
  // The productions in source order (the grammar file's table order); the caller owns them.
  std::vector<TokenSpec*> specs;
  // Names and ids, for diagnostics and tests.
  std::vector<std::pair<std::string, int>> names;
  std::string error;  // empty when the source compiled
};

CompiledGrammar CompileGrammar(const std::string& source);

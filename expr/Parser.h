// The recursive-descent parser that evaluates while it reads.
#pragma once

#include "expr/SymbolTable.h"
#include "expr/Tokenizer.h"

namespace vt {

// The state of one evaluation of one text.
struct TParseState : TTextCursor {
  TParseState(std::string_view text, TSymbolTable& table, bool valueRequired)
    : TTextCursor{text, 1}, Table(table), ValueRequired(valueRequired) {}

  TSymbolTable& Table;
  bool ValueRequired;
};

// Reads one expression up to and including the character that ends it (")" or ";"), or to the end of the
// text, and returns its value. A missing closing parenthesis is accepted: "(2+3" is 5.
long double ParseExpression(TParseState& state);

} // namespace vt

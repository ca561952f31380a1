// Safety limits of the evaluator, so that pasted or generated text ends in an error message instead of
// exhausting the stack or freezing the program.
//
// Depth: every nested expression (parentheses, function arguments, the value of a definition, and the text
// of every expression symbol, function or solver trial evaluated on the way) takes one level; 256 levels
// are far beyond anything typed by hand and far below what the stack holds.
//
// Work: the texts parsed for one top-level evaluation are counted in characters. Symbols may refer to each
// other as a tree that doubles at every level (":b()=a+a; :c()=b+b; ..."), and solvers nested in solvers
// multiply their trial runs, so the work is not bounded by the length of the text. The budget of 10^8
// characters is a fraction of a second and covers a solver run over a long expression many times over.
#pragma once

#include <cstddef>

namespace vt {

constexpr unsigned kMaxNestingDepth = 256;
constexpr size_t kMaxParsedCharacters = 100'000'000;

// Takes one nesting level for its lifetime; raises EExpressionLimit at position when none is left.
class TNestingLevel {
public:
  explicit TNestingLevel(size_t position);
  ~TNestingLevel();
  TNestingLevel(const TNestingLevel&) = delete;
  TNestingLevel& operator=(const TNestingLevel&) = delete;
};

// Charges the parsing of a text of that length to the current top-level evaluation (a new one starts
// when nothing is nested); raises EExpressionLimit when the budget is spent.
void ChargeEvaluation(size_t textLength);

} // namespace vt

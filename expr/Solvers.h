// The numeric solvers num.argmin, num.min, num.root and num.solve, written as "num.root(x^2-2, x)".
//
// All four run the same pattern search from the value of num.Guess: step from the best point found so far
// by +step, then -step; a better point grows the step by 1.1 (and turns it round when it lay behind), two
// failures halve it. The search ends when the step no longer changes the point in extended arithmetic, or
// after 5000 rounds. A root is the minimum of the absolute value, and must come within 1e-5 of zero.
#pragma once

#include "expr/SymbolTable.h"

#include <cstdint>

namespace vt {

enum class TOptimizationMode : uint8_t { ArgMin = 0, Min = 1, Root = 2, Solve = 3 };

class TOptimizationFunction final : public TSymbolicFunction {
public:
  explicit TOptimizationFunction(TOptimizationMode mode) : Mode(mode) {}
  long double EvaluateCall(std::string_view text, size_t& position, TSymbolTable& table) override;
  std::string ParameterText() const override;
  std::string Description() const override;

  const TOptimizationMode Mode;
};

// The starting point of the solvers, offered for change by the evaluator window.
constexpr long double kDefaultGuess = 0.500000001L;

// Adds the four solvers and num.Guess.
void AddSolvers(TSymbolTable& table);

} // namespace vt

// plot(expression, x): the symbolic function that opens the plot window for expression in x over the range
// last used (-10..10 at first), and ends the evaluation that called it with the message "Plot", which is
// what the evaluator window then shows as its result. A plot inside a plot ends its evaluation quietly
// (an empty message) without opening a second window.
#pragma once

#include "expr/Symbols.h"

#include <functional>

namespace vt {

class TExpressionPlotForm;

class TPlotFunction final : public TSymbolicFunction {
public:
  // Runs the window modally; tests replace it to drive the window themselves.
  using TShowWindow = std::function<void(TExpressionPlotForm& form)>;
  static void SetShowWindow(TShowWindow show);

  long double EvaluateCall(std::string_view text, size_t& position, TSymbolTable& table) override;
  std::string ParameterText() const override { return "expression,x"; }
  std::string Description() const override;

  long double RangeMin = -10;
  long double RangeMax = 10;

private:
  bool busy_ = false;
};

// Makes "plot" one of the standard symbols of every table (at program start, with a user interface).
void RegisterPlotFunction();

} // namespace vt

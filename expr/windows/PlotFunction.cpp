/*
 * Implements plot as a symbolic function: it reads its argument as text instead of a value and
 * opens a plot window on it. EvaluateCall binds the variable, shows the window through a
 * replaceable function, and remembers the final range for the next call on the same object. It
 * then always throws, so plot never yields a number to the surrounding expression.
 */
#include "expr/windows/PlotFunction.h"

#include "expr/BusyMark.h"
#include "expr/EvaluationLimits.h"
#include "expr/ExpressionArgument.h"
#include "expr/ExpressionError.h"
#include "expr/ExpressionEval.h"
#include "expr/SymbolTable.h"
#include "expr/windows/ExpressionPlotForm.h"
#include "foundation/TextFormat.h"

#include <memory>

namespace vt {
namespace {

TPlotFunction::TShowWindow& ShowWindow()
{
  // By default the window runs modally; SetShowWindow replaces this for all TPlotFunction objects.
  static TPlotFunction::TShowWindow show = [](TExpressionPlotForm& form) { form.exec(); };
  return show;
}

} // namespace

void TPlotFunction::SetShowWindow(TShowWindow show)
{
  ShowWindow() = std::move(show);
}

long double TPlotFunction::EvaluateCall(std::string_view text, size_t& position, TSymbolTable& table)
{
  // A plot inside a plot ends its evaluation quietly.
  const TBusyMark busy(busy_, std::string());
  const TExpressionArgument argument = ReadExpressionArgument(text, position);
  {
    // The order of these locals matters: they are destroyed in reverse, so the form goes before
    // the binding it refers to.
    TTemporaryBinding variable(table, argument.Name, 0);
    const TDetachedEvaluations detached;
    TExpressionPlotForm form(std::string(argument.Expression), table, variable, RangeMin, RangeMax);
    ShowWindow()(form);
    // Read before the form is destroyed at the end of the block.
    RangeMin = form.RangeMin();
    RangeMax = form.RangeMax();
  }
  // Thrown outside the block, when window and binding are already gone. Position 0 makes the
  // evaluator window show the text without moving the caret.
  throw EExpressionError(LookupString("Plot"), 0);
}

std::string TPlotFunction::Description() const
{
  return LookupString("Plot graph of expression in x");
}

void RegisterPlotFunction()
{
  RegisterSymbolicFunction("plot", [] { return std::make_unique<TPlotFunction>(); });
}

} // namespace vt

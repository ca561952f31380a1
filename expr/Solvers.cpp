#include "expr/Solvers.h"

#include "expr/EvaluationLimits.h"
#include "expr/ExpressionArgument.h"
#include "expr/ExpressionEval.h"
#include "expr/ExpressionTree.h"
#include "expr/FloatingPoint.h"
#include "foundation/TextFormat.h"

#include <cmath>
#include <limits>
#include <string>

namespace vt {
namespace {

// A round evaluates at most twice, so a search costs up to 10000 evaluations after the one at the
// guess.
constexpr int kMaxIterations = 5000;
// Measured on the expression's absolute value, not on the distance in x.
constexpr long double kRootTolerance = 1e-5L;

// The expression to search over, and the variable it is searched in.
class TSearch {
public:
  TSearch(std::string_view expression, TSymbolTable& table, TTemporaryBinding& variable, bool absolute)
    : expression_(expression), table_(table), variable_(variable), absolute_(absolute) {}

  // From now on the trial points are evaluated from the expression read once, where it can be (see
  // ExpressionTree.h); each still counts as an evaluation of the text against the work limit.
  void ReadExpressionOnce()
  {
    tree_ = TExpressionTree::Build(expression_, table_);
    // The tree expects a clear flag, and the search keeps it so: a failed trial clears it (below), and the
    // search compares without raising it.
    ClearInvalidOperation();
  }

  long double ValueAt(long double x)
  {
    variable_.SetValue(x);
    long double value;
    if (tree_) {
      ChargeEvaluation(expression_.size(), table_.WorkLimit);
      value = tree_->Evaluate();
    } else {
      value = Evaluate(expression_, &table_, true);
    }
    return absolute_ ? std::fabs(value) : value;
  }

  // A point where the expression cannot be evaluated is no better than the best one so far.
  long double ValueOrNoBetter(long double x, long double best)
  {
    try {
      return ValueAt(x);
    } catch (const EExpressionLimit&) {
      // Swallowing a limit here would let the search carry on through its remaining rounds.
      throw;
    } catch (const Exception&) {
      // The failed evaluation may leave the flag set, and the next checked operation would be
      // blamed for it.
      ClearInvalidOperation();
      return best;
    }
  }

private:
  std::string_view expression_;
  TSymbolTable& table_;
  TTemporaryBinding& variable_;
  bool absolute_;
  std::unique_ptr<TExpressionTree> tree_;
};

struct TSearchResult {
  long double xbest;
  long double best;
};

TSearchResult PatternSearch(TSearch& search, long double x0, long double best)
{
  long double xbest = x0;
  long double step = 1;
  for (int iteration = 0; iteration < kMaxIterations; ++iteration) {
    long double trial = xbest + step;
    if (trial == xbest) break;
    long double value = search.ValueOrNoBetter(trial, best);
    // isgreater is ">" without the invalid-operation flag for a NaN.
    if (std::isgreater(best, value)) {
      xbest = trial;
      best = value;
      step *= 1.1L;
      continue;
    }
    trial = xbest - step;
    value = search.ValueOrNoBetter(trial, best);
    if (std::isgreater(best, value)) {
      xbest = trial;
      best = value;
      step *= -1.1L;
    } else {
      step /= 2;
    }
  }
  return {xbest, best};
}

// A search that ran away (the minimum of -x) ends at some huge point, and one that homed in on zero at
// some tiny one; both are reported as what they stand for.
long double SnapToLimits(long double g)
{
  constexpr long double kInfinity = std::numeric_limits<long double>::infinity();
  // A runaway gets well past this bound: growing by 1.1 for 5000 rounds takes the step to about
  // 1e207. Not-a-number is reported as infinity too.
  if (std::isnan(g) || g > 1e100L) return kInfinity;
  if (g < -1e100L) return -kInfinity;
  return std::fabs(g) < 1e-100L ? 0 : g;
}

} // namespace

long double TOptimizationFunction::EvaluateCall(std::string_view text, size_t& position, TSymbolTable& table)
{
  const TExpressionArgument argument = ReadExpressionArgument(text, position);
  std::string_view expression = argument.Expression;
  const size_t expressionStart = argument.ExpressionStart;
  const size_t nameStart = argument.NameStart;
  const std::string_view name = argument.Name;

  const TSymbol* guess = table.Find("num.Guess");
  if (!guess || guess->Kind() != TSymbolKind::Value)
    throw EExpressionError(LookupString("Guess undefined"), position);
  const long double x0 = static_cast<const TSymbolValue*>(guess)->Value;
  TTemporaryBinding variable(table, name, x0);

  std::string equation;
  size_t rewriteOffset = 0;  // characters the rewritten equation puts before the right-hand side
  if (Mode == TOptimizationMode::Solve) {
    // L=R is searched as the root of (L)-(R); positions in R keep pointing at the original text.
    const size_t equals = expression.find('=');
    if (equals == std::string_view::npos)
      throw EExpressionError(FormatText(LookupString("%s not found"), {"="}), nameStart - 2);
    const std::string_view right = expression.substr(equals + 1);
    if (const size_t extra = right.find('='); extra != std::string_view::npos)
      throw EExpressionError(LookupString("Extra = found"), expressionStart + equals + 1 + extra);
    equation.append("(").append(expression.substr(0, equals)).append(")-(").append(right).append(")");
    expression = equation;
    rewriteOffset = 3;
  }

  const bool absolute = Mode == TOptimizationMode::Root || Mode == TOptimizationMode::Solve;
  TSearch search(expression, table, variable, absolute);
  long double best;
  try {
    best = search.ValueAt(x0);
  } catch (const EExpressionLimit&) {
    throw;
  } catch (const EExpressionError& e) {
    const size_t at = expressionStart + e.Position();
    throw EExpressionError(LookupString("Unable to evaluate guess:") + " " + e.Message(),
                           at > rewriteOffset ? at - rewriteOffset : 0);
  }
  // The guess was evaluated from the text, so that its errors keep their messages and positions.
  search.ReadExpressionOnce();
  const TSearchResult result = PatternSearch(search, x0, best);

  if (Mode == TOptimizationMode::Min) return SnapToLimits(result.best);
  if (absolute && !(result.best <= kRootTolerance))
    throw EExpressionError(LookupString("No solution found, try changing starting guess"), position);
  return SnapToLimits(result.xbest);
}

std::string TOptimizationFunction::ParameterText() const
{
  return Mode == TOptimizationMode::Solve ? "equation,x" : "expression,x";
}

std::string TOptimizationFunction::Description() const
{
  switch (Mode) {
  case TOptimizationMode::ArgMin: return LookupString("Find x that minimizes expression");
  case TOptimizationMode::Min: return LookupString("Minimum value for expression in x");
  case TOptimizationMode::Root: return LookupString("Root of expression in x");
  case TOptimizationMode::Solve: return LookupString("Solve equation in x");
  }
  return {};
}

// The solvers share one class and differ only in mode; EvaluateCall refuses to run unless
// num.Guess is present as a value symbol.
void AddSolvers(TSymbolTable& table)
{
  table.Define("num.argmin", std::make_shared<TOptimizationFunction>(TOptimizationMode::ArgMin));
  table.Define("num.min", std::make_shared<TOptimizationFunction>(TOptimizationMode::Min));
  table.Define("num.root", std::make_shared<TOptimizationFunction>(TOptimizationMode::Root));
  table.Define("num.solve", std::make_shared<TOptimizationFunction>(TOptimizationMode::Solve));
  table.Define("num.Guess", std::make_shared<TParameterValue>(kDefaultGuess));
}

} // namespace vt

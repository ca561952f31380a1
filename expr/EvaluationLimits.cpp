#include "expr/EvaluationLimits.h"

#include "expr/ExpressionError.h"
#include "foundation/TextFormat.h"

namespace vt {
namespace {

// Per thread: evaluations on different threads, each with its own table, do not share a budget.
struct TEvaluationLoad {
  unsigned depth = 0;
  unsigned allowanceBase = 0;  // the depth at which an evaluation starts a new allowance
  size_t workLeft = 0;
};
thread_local TEvaluationLoad load;

} // namespace

TNestingLevel::TNestingLevel(size_t position)
{
  if (load.depth == kMaxNestingDepth)
    throw EExpressionLimit(LookupString("Expression nested too deeply"), position);
  ++load.depth;
}

TNestingLevel::~TNestingLevel()
{
  --load.depth;
}

void ChargeEvaluation(size_t textLength, size_t workLimit)
{
  if (load.depth == load.allowanceBase) load.workLeft = workLimit;
  const size_t work = textLength + kWorkPerEvaluation;
  if (work > load.workLeft) throw EExpressionLimit(LookupString("Expression too complex to evaluate"), 0);
  load.workLeft -= work;
}

TDetachedEvaluations::TDetachedEvaluations() : outerBase_(load.allowanceBase), outerWorkLeft_(load.workLeft)
{
  load.allowanceBase = load.depth;
}

TDetachedEvaluations::~TDetachedEvaluations()
{
  load.allowanceBase = outerBase_;
  load.workLeft = outerWorkLeft_;
}

TSharedWorkAllowance::TSharedWorkAllowance(size_t workLimit) : outerWorkLeft_(load.workLeft)
{
  load.workLeft = workLimit;
}

TSharedWorkAllowance::~TSharedWorkAllowance()
{
  load.workLeft = outerWorkLeft_;
}

} // namespace vt

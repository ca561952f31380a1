#include "expr/EvaluationLimits.h"

#include "expr/ExpressionError.h"
#include "foundation/TextFormat.h"

namespace vt {
namespace {

// Per thread: evaluations on different threads, each with its own table, do not share a budget.
struct TEvaluationLoad {
  unsigned depth = 0;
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
  if (load.depth == 0) load.workLeft = workLimit;
  const size_t work = textLength + kWorkPerEvaluation;
  if (work > load.workLeft) throw EExpressionLimit(LookupString("Expression too complex to evaluate"), 0);
  load.workLeft -= work;
}

} // namespace vt

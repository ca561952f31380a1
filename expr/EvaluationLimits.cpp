#include "expr/EvaluationLimits.h"

#include "expr/ExpressionError.h"
#include "foundation/TextFormat.h"

namespace vt {
namespace {

// Per thread: evaluations on different threads, each with its own table, do not share a budget.
struct TEvaluationLoad {
  unsigned depth = 0;
  size_t parsedCharacters = 0;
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

void ChargeEvaluation(size_t textLength)
{
  if (load.depth == 0) load.parsedCharacters = 0;
  load.parsedCharacters += textLength;
  if (load.parsedCharacters > kMaxParsedCharacters)
    throw EExpressionLimit(LookupString("Expression too complex to evaluate"), 0);
}

} // namespace vt

#include "editor/ZoomText.h"

#include "expr/ExpressionEval.h"
#include "foundation/Errors.h"

#include <cmath>

namespace vt {

double ZoomFactorFromText(const QString& text)
{
  const QString expression = text.section(QLatin1Char('%'), 0, 0);
  const double factor = static_cast<double>(Evaluate(expression.toStdString(), &GlobalSymbolTable()) / 100);
  // Written so that not-a-number fails too.
  if (!(factor >= 0.0001 && factor <= 100)) throw Exception("Invalid numeric value");
  return factor;
}

QString ZoomPercentText(double factor) { return QString::number(std::lrint(factor * 100)) + QLatin1Char('%'); }

} // namespace vt
